/*
 * Runs two dialogs that change the pressure history of the open document, one by thinning its
 * points and one by smoothing it. Each hands copies of its input to a TDialogWorker, which
 * computes on its own thread and posts the reply back to the dialog's thread, where the logic
 * object applies it. Restore and Cancel go back to the earlier history, while OK asks first if
 * analysis results are on display and then marks the session as modified. The recompute function
 * given to both logic objects reaches the charts through the main window's preprocess host.
 */
#include "tavix/ui/preprocess/ThinSmoothDialogs.h"

#include "DialogParts.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/SpecialTestRequests.h"
#include "tavix/core/UnitLabel.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WaitBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix {

namespace {

QLabel* AddLabel(QHBoxLayout* row, QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    row->addWidget(l);
    return l;
}

// Gives the document's own data, not a copy. Without a document it returns one static record
// shared by all such calls, so the caller has a valid reference either way.
TAnalysisDataManager& AnalysisOf(TDocumentSession& session) {
    static TAnalysisDataManager none;
    TDataManager* doc = session.DataManager();
    return doc ? doc->AnalysisData : none;
}

// The period computed again from the start point and every plot redrawn.
std::function<bool(double, double)> RecomputeThrough(IMainWindow* main) {
    // The host is looked up on each call, not once, and without a main window or host the result
    // is false. The captured pointer is used as it is, so the main window has to outlive the
    // function.
    return [main](double t, double p) {
        IPreprocessHost* host = main ? main->PreprocessHost() : nullptr;
        return host && host->RecomputePeriod(t, p);
    };
}

// "确定" of both dialogs: with analysis results on display the user is asked
// first ("message45"); false when he declines.
bool ConfirmChange(QWidget* dialog, IMainWindow* main) {
    // Without matching results there is nothing to warn about, and the change goes through without
    // a question.
    if (!main || !main->Analysis().MatchingResults) {
        return true;
    }
    const std::string language = ActiveLanguage();
    // Only an answer of 1, the OK button, counts as consent; closing the box in another way keeps
    // the dialog open.
    if (ShowMessageDialog(dialog, GetMessageText("message45", language),
                          GetMessageText("message16", language), language, "MB_OKCANCEL") != 1) {
        return false;
    }
    if (IPreprocessHost* host = main->PreprocessHost()) {
        host->RefreshCharts();
    }
    return true;
}

void SayKey(QWidget* dialog, const char* key) {
    const std::string language = ActiveLanguage();
    ShowMessageDialog(dialog, GetMessageText(key, language), GetMessageText("message1", language),
                      language, "MB_OK");
}

} // namespace

// ---- Worker -------------------------------------------------------------------------------------

TDialogWorker::~TDialogWorker() {
    // A std::thread destroyed while joinable ends the program, hence the join. Stop comes first so
    // that work which watches the flag can return early; other work is waited for to its end.
    Stop();
    if (Thread_.joinable()) {
        Thread_.join();
    }
}

// Runs work on a new thread and done later on the owner's thread. While a run is unfinished it
// starts nothing and returns false, so callers change their buttons only on true.
bool TDialogWorker::Start(std::function<void()> work, std::function<void()> done) {
    if (!Finished_) {
        return false;
    }
    if (Thread_.joinable()) {
        // A thread stays joinable after its function has returned, and assigning a new one over it
        // would end the program. If the old work is still busy, the caller waits here.
        Thread_.join(); // a stopped run that has not come back yet
    }
    // Cleared only after the join, so an old run that was told to stop cannot see the flag drop
    // and carry on.
    Stop_ = false;
    Finished_ = false;
    if (Dm_) {
        Dm_->IncBusyCount();
    }
    BusyStop_ = AddBusyStop([this] { Stop(); });
    QPointer<QObject> owner(Owner_);
    Thread_ = std::thread([this, owner, work = std::move(work), done = std::move(done)] {
        work();
        QMetaObject::invokeMethod(
            owner.data(),
            [this, owner, done] {
                // This part runs on the owner's thread. A reply is dropped, without calling done,
                // if the owner is gone or the run was stopped.
                if (!owner || Stop_) {
                    return;
                }
                // The run is closed before done is called, so done already finds the worker idle
                // when it sets the buttons.
                Finish();
                done();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void TDialogWorker::Finish() {
    // The exchange lets only the first call of a run pass, so the busy count raised in Start is
    // lowered once, however often Finish is called.
    if (Finished_.exchange(true)) {
        return;
    }
    // Zero means that no stop function is registered.
    if (BusyStop_) {
        RemoveBusyStop(BusyStop_);
        BusyStop_ = 0;
    }
    if (Dm_) {
        Dm_->DecBusyCount();
    }
}

// ---- Thinning -----------------------------------------------------------------------------------

TDataFiltrateFrm1::TDataFiltrateFrm1(TDocumentSession& session, IMainWindow* main, TdmMain* dm,
                                     QWidget* parent, TRequest request)
    : TLanguageFrm(parent), Session_(session), Main_(main), Request_(std::move(request)),
      Worker_(this, dm) {
    setObjectName(QStringLiteral("DataFiltrateFrm1"));
    setWindowTitle(QStringLiteral("抽稀处理"));
    // A caller can pass its own thinning function. Otherwise the model instance is used, and if
    // there is none the request reports failure.
    if (!Request_) {
        Request_ = [](const TTestDataRecord& pressures, const TTestDataRecord& periods, int n,
                      TTestDataRecord& result) {
            TdmModel* model = TdmModel::Instance();
            return model != nullptr && RunDataThinning(*model, pressures, periods, n, result);
        };
    }
    // Static, so that the reference handed to the logic object stays valid after the constructor
    // when there is no document.
    static TSuctionParamRecord noSettings;
    TDataManager* doc = session.DataManager();
    Logic_ = std::make_unique<TDataThinningLogic>(AnalysisOf(session),
                                                  doc ? doc->BaseData.SuctionSettings : noSettings,
                                                  RecomputeThrough(main));

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    AddLabel(row, this, "Label1", "对数周期点数");
    CmbxDs_ = new QComboBox(this);
    CmbxDs_->setObjectName(QStringLiteral("CmbxDs"));
    // Editable, so a number outside the listed items can be typed; ThinClick reads the text and
    // not the index.
    CmbxDs_->setEditable(true);
    for (const std::string& item : ThinningCycleItems()) {
        CmbxDs_->addItem(ToQString(item));
    }
    CmbxDs_->setCurrentIndex(ThinningDefaultItem);
    row->addWidget(CmbxDs_);
    layout->addLayout(row);
    auto* row2 = new QHBoxLayout;
    ChckBxYc_ = new QCheckBox(QStringLiteral("相邻两点压差"), this);
    ChckBxYc_->setObjectName(QStringLiteral("ChckBxYc"));
    row2->addWidget(ChckBxYc_);
    // The pressure difference is shown and typed in the unit system's pressure
    // unit (0.01 MPa by default) and kept in MPa.
    Pressure_ = UnitOf("32.2", ActiveUnitSystem());
    PressEdit_ = new QLineEdit(
        QString::number(Show(Pressure_, 0.01).Value(), 'g', TNumberBox::ConvertedDigits), this);
    PressEdit_->setObjectName(QStringLiteral("PressEdit"));
    row2->addWidget(PressEdit_);
    AddLabel(row2, this, "Label2", ShownUnitLabel(Pressure_.UnitLabel).c_str());
    layout->addLayout(row2);
    auto* buttons = new QHBoxLayout;
    QPushButton* thin = AddButton(buttons, this, "BtnCxcl", "抽稀处理");
    QPushButton* restore = AddButton(buttons, this, "BtnRePicture", "还原图形");
    QPushButton* ok = AddButton(buttons, this, "BtnConfirm", "确定");
    QPushButton* cancel = AddButton(buttons, this, "BtnCancel", "取消");
    connect(AddButton(buttons, this, "BtnHelp", "帮助"), &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "5.数据预处理.html#thinning"); });
    layout->addLayout(buttons);
    connect(thin, &QPushButton::clicked, this, &TDataFiltrateFrm1::ThinClick);
    connect(restore, &QPushButton::clicked, this, [this] {
        Logic_->Restore();
        UpdateButtons();
    });
    connect(ok, &QPushButton::clicked, this, &TDataFiltrateFrm1::Confirm);
    connect(cancel, &QPushButton::clicked, this, &TDataFiltrateFrm1::reject);
    UpdateButtons();
}

TDataFiltrateFrm1::~TDataFiltrateFrm1() = default;

void TDataFiltrateFrm1::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    // "Label2" shows a unit, not a caption. It is set after the base class has handled the texts,
    // so the unit label is what remains.
    if (auto* unit = findChild<QLabel*>(QStringLiteral("Label2"))) {
        unit->setText(ToQString(ShownUnitLabel(Pressure_.UnitLabel)));
    }
}

// Callers use the result without a check, so the name must be one given to a button in the
// constructor.
QPushButton* TDataFiltrateFrm1::Button(const char* objectName) const {
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

// All three actions are off during a run because they would touch the history the reply is about
// to change. Cancel is left out and stays usable.
void TDataFiltrateFrm1::UpdateButtons() {
    const bool idle = !Worker_.Running();
    Button("BtnCxcl")->setEnabled(idle && Logic_->CanThin());
    Button("BtnRePicture")->setEnabled(idle && Logic_->CanRestore());
    Button("BtnConfirm")->setEnabled(idle && Logic_->CanConfirm());
}

void TDataFiltrateFrm1::ThinClick() {
    if (!Logic_->CanThin() || !Session_.IsOpen()) {
        return;
    }
    const std::string text = ToUtf8(CmbxDs_->currentText().trimmed());
    bool numberOk = false;
    // Text that is not a number gives 0 with numberOk false, and the reply handler then uses 0.01
    // MPa instead: "abc" thins with 0.01.
    const double difference =
        Internal(Pressure_, TShownValue(PressEdit_->text().trimmed().toDouble(&numberOk)));
    const bool differenceSwitch = ChckBxYc_->isChecked();
    // The request runs on the worker with copies; its reply is applied here.
    auto reply = std::make_shared<TTestDataRecord>();
    auto ok = std::make_shared<bool>(false);
    const TTestDataRecord backup = Logic_->Backup();
    const TTestDataRecord periods = AnalysisOf(Session_).FlowPeriods;
    const int n = ThinningPointsPerCycle(text);
    // A local copy lets the work function capture the request by value and not reach into the
    // dialog from the other thread.
    TRequest request = Request_;
    const bool started = Worker_.Start(
        [=] {
            // An exception leaving a thread's function would end the program, so it becomes an
            // ordinary failure here.
            try {
                *ok = request(backup, periods, n, *reply);
            } catch (const std::exception&) {
                *ok = false;
            }
        },
        [this, reply, ok, text, difference, differenceSwitch, numberOk] {
            // The computing is already done. Thin receives a function that merely moves the
            // finished reply out and passes on its success, so the history itself is changed on
            // the dialog's thread.
            const bool thinned = Logic_->Thin(
                [&](const TTestDataRecord&, int, TTestDataRecord& out) {
                    out = std::move(*reply);
                    return *ok;
                },
                text, numberOk ? difference : 0.01, differenceSwitch);
            UpdateButtons();
            if (!thinned) {
                Say("message4340");
            }
        });
    if (started) {
        UpdateButtons();
    }
}

// Marks the session without testing for a change, since the button that leads here is enabled only
// when CanConfirm holds.
void TDataFiltrateFrm1::Confirm() {
    if (!ConfirmChange(this, Main_)) {
        return;
    }
    Session_.SetModified(true);
    accept();
}

void TDataFiltrateFrm1::reject() {
    // Cancel and the window frame alike put back the history of the opening.
    Worker_.Stop();
    // The worker is stopped before this, so a late reply cannot be applied on top of the history
    // put back here.
    Logic_->Cancel();
    TLanguageFrm::reject();
}

void TDataFiltrateFrm1::Say(const char* key) {
    SayKey(this, key);
}

// ---- Smoothing ----------------------------------------------------------------------------------

TSmoothAlgorithmFrm::TSmoothAlgorithmFrm(TDocumentSession& session, IMainWindow* main, TdmMain* dm,
                                         QWidget* parent)
    : TLanguageFrm(parent), Session_(session), Main_(main), Worker_(this, dm) {
    setObjectName(QStringLiteral("SmoothAlgorithmFrm"));
    setWindowTitle(QStringLiteral("数据光滑处理"));
    Logic_ = std::make_unique<TDataSmoothingLogic>(AnalysisOf(session), RecomputeThrough(main));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    AddLabel(row, this, "Label1", "数据光滑系数：");
    BaseNumEdit_ = new QLineEdit(QStringLiteral("0.001"), this);
    BaseNumEdit_->setObjectName(QStringLiteral("BaseNumEdit"));
    row->addWidget(BaseNumEdit_);
    layout->addLayout(row);
    auto* hint = new QLabel(QStringLiteral("友好提示：“数据光滑系数”值越小光滑效果越好！"), this);
    hint->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    QPushButton* smooth = AddButton(buttons, this, "BtnSmooth", "光滑处理");
    QPushButton* restore = AddButton(buttons, this, "BtnRePicture", "还原图形");
    QPushButton* ok = AddButton(buttons, this, "BtnConfirm", "确定");
    QPushButton* cancel = AddButton(buttons, this, "BtnCancel", "取消");
    connect(AddButton(buttons, this, "BtnHelp", "帮助"), &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "5.数据预处理.html#smoothing"); });
    layout->addLayout(buttons);
    // There is nothing to restore until a smoothing run has been applied.
    restore->setEnabled(false);
    connect(smooth, &QPushButton::clicked, this, &TSmoothAlgorithmFrm::SmoothClick);
    connect(restore, &QPushButton::clicked, this, [this, restore] {
        Logic_->Restore();
        restore->setEnabled(false);
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // The running check comes first, so no question is asked while a result is still due.
        if (Worker_.Running() || !ConfirmChange(this, Main_)) {
            return;
        }
        // OK without any smoothing leaves the session's modified state alone.
        if (Logic_->Changed()) {
            Session_.SetModified(true);
        }
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &TSmoothAlgorithmFrm::reject);
}

TSmoothAlgorithmFrm::~TSmoothAlgorithmFrm() = default;

QPushButton* TSmoothAlgorithmFrm::Button(const char* objectName) const {
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

void TSmoothAlgorithmFrm::SmoothClick() {
    const TSmoothingCoefficient s = ReadSmoothingCoefficient(ToUtf8(BaseNumEdit_->text()));
    // The reader returns either a value or the key of the message that explains the refusal.
    if (!s.Value) {
        Say(s.MessageKey);
        return;
    }
    auto input = Logic_->Input(*s.Value);
    if (!input) {
        Say("message4341");
        return;
    }
    // Stays empty unless the run delivers a history, and the reply handler applies nothing in that
    // case.
    auto result = std::make_shared<std::optional<TTestDataRecord>>();
    // The reference points into the worker, whose destructor joins the thread, so the flag
    // outlives the work that reads it. The progress callback returns false once the flag is set,
    // which asks the run to end.
    const std::atomic<bool>& stopping = Worker_.Stopping();
    const bool started = Worker_.Start(
        [result, &stopping, in = std::move(*input)] {
            *result = TDataSmoothingLogic::Run(in, [&](int, int) { return !stopping; });
        },
        [this, result] {
            Button("BtnSmooth")->setEnabled(true);
            Button("BtnConfirm")->setEnabled(true);
            if (*result) {
                Logic_->Apply(std::move(**result));
            }
            Button("BtnRePicture")->setEnabled(Logic_->Changed());
        });
    // The reply is queued to this same thread, so it cannot enable the buttons before these lines
    // have disabled them, even if the work ends at once.
    if (started) {
        Button("BtnSmooth")->setEnabled(false);
        Button("BtnConfirm")->setEnabled(false);
    }
}

void TSmoothAlgorithmFrm::reject() {
    // Cancel and the window frame put back the history of the opening, so the
    // document stays as it was.
    Worker_.Stop();
    // Restoring is skipped when no smoothing has been applied, as the document then still holds
    // the history of the opening.
    if (Logic_->Changed()) {
        Logic_->Restore();
    }
    TLanguageFrm::reject();
}

void TSmoothAlgorithmFrm::Say(const char* key) {
    SayKey(this, key);
}

} // namespace tavix
