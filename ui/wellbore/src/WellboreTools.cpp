/*
 * Turns a wellbore configuration and a list of wellhead readings into a conversion run under a
 * modal progress window, and opens the wellbore dialogs on a document or on a bare text. A
 * conversion is first planned from the document's well data; a refused plan is reported and no
 * window appears. Otherwise the progress window owns the job, polls it with a timer and holds the
 * results until the caller fetches them. An empty optional means that nothing was converted or
 * edited. The message, progress and density steps are replaceable callbacks, so a caller can run
 * the same path without the standard dialogs.
 */
#include "tavix/ui/wellbore/WellboreTools.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/wellbore/CondensateFrm.h"
#include "tavix/ui/wellbore/TrajectoryChart.h"
#include "tavix/ui/wellbore/WellBoreFrm.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix {

namespace {

std::string Msg(const char* key) {
    return GetMessageText(key, ActiveLanguage());
}

} // namespace

TPTPBFrm::TPTPBFrm(std::unique_ptr<TWellheadConversionJob> job, QWidget* parent)
    : TLanguageFrm(parent), Job_(std::move(job)) {
    setObjectName("PTPBFrm");
    setWindowTitle(ToQString(Msg("message4372")));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    Bar_ = new QProgressBar(this);
    // The maximum is at least 1 because Qt shows a bar with the range 0 to 0 as a busy indicator.
    // A job of 249 points gives 0 to 249, an empty one 0 to 1.
    Bar_->setRange(0, std::max(1, Job_->Total()));
    Bar_->setValue(0);
    Label_ = new QLabel(this);
    Label_->setObjectName("lblProgress");
    Cancel_ = new QPushButton(QStringLiteral("取 消"), this);
    Cancel_->setObjectName("btnCancel");
    layout->addWidget(Label_);
    layout->addWidget(Bar_);
    layout->addWidget(Cancel_, 0, Qt::AlignHCenter);
    // Connected to the override below, so the button asks the same question as Escape, which
    // QDialog also sends to reject.
    connect(Cancel_, &QPushButton::clicked, this, &TPTPBFrm::reject);
    ConfirmStop = [this] {
        return ShowMessageDialog(this, Msg("message487"), Msg("message16"), ActiveLanguage(),
                                 "MB_OKCANCEL") == IdOk;
    };
    Timer_.setInterval(50);
    connect(&Timer_, &QTimer::timeout, this, &TPTPBFrm::Tick);
    // The timer runs in the window's own event loop, so that a job that ends
    // before the window shows still closes it.
    Timer_.start();
    resize(360, 110);
    Label_->setText(ToQString(Msg("message486") + "：0 / " + std::to_string(Job_->Total())));
}

TPTPBFrm::~TPTPBFrm() = default;

// Polls the job every 50 ms and closes the window once it has finished: accepted with results,
// rejected without.
void TPTPBFrm::Tick() {
    const int done = Job_->Done();
    Bar_->setValue(std::min(done, Bar_->maximum()));
    Label_->setText(ToQString(Msg("message486") + "：" + std::to_string(done) + " / " +
                              std::to_string(Job_->Total())));
    if (Job_->Finished()) {
        Timer_.stop();
        Results_ = Job_->Wait();
        if (Results_) {
            accept();
        } else {
            // The base version is called on purpose: this class's reject would see a finished job
            // and call Tick again, without end.
            QDialog::reject();
        }
    }
}

void TPTPBFrm::reject() {
    // A job that finished just before the click keeps its results: Tick collects them and closes
    // the window without asking.
    if (Job_->Finished()) {
        Tick();
        return;
    }
    // The run goes on while the question is open; a confirmed stop ends it and
    // keeps nothing of it.
    if (ConfirmStop && ConfirmStop()) {
        Job_->Stop();
        Timer_.stop();
        Job_->Wait();
        Results_.reset();
        QDialog::reject();
    }
}

TWellboreTools::TWellboreTools(QWidget* window, TDocumentSession* session,
                               std::unique_ptr<IReceptionPressureTools> others)
    : Window_(window), Session_(session), Others_(std::move(others)) {
    Inform = [this](const std::string& text) {
        ShowMessageDialog(Window_, text, Msg("message1"), ActiveLanguage(), "MB_OK");
    };
    RunProgress = [](TPTPBFrm& window) { window.exec(); };
    // The engine is looked up at each call, not here, so the tools can be built before it exists;
    // the exception comes only when a density is asked for.
    WaterDensity = [](bool withGas, double salinity) {
        TdmModel* dm = TdmModel::Instance();
        if (!dm) {
            throw ETavixError("The property engine is not running.");
        }
        return WaterDensityFrom(*dm)(withGas, salinity);
    };
}

void TWellboreTools::SayUnavailable() {
    Inform(Msg("message3114"));
}

std::optional<TDepthCorrectionResult>
TWellboreTools::CorrectToMidDepth(const TDepthCorrectionInput& input) {
    // Without a delegate, this and the next two calculations tell the user and return empty.
    if (Others_) {
        return Others_->CorrectToMidDepth(input);
    }
    SayUnavailable();
    return std::nullopt;
}

std::optional<TFluidLevelResult> TWellboreTools::ConvertFluidLevel(const TFluidLevelInput& input) {
    if (Others_) {
        return Others_->ConvertFluidLevel(input);
    }
    SayUnavailable();
    return std::nullopt;
}

std::optional<std::string> TWellboreTools::CalculateGradient(const TGradientInput& input) {
    if (Others_) {
        return Others_->CalculateGradient(input);
    }
    SayUnavailable();
    return std::nullopt;
}

std::optional<std::string> TWellboreTools::EditWellbore(const std::string& wellboreJson) {
    TfmWellBore dialog(Window_);
    dialog.SetWellboreJson(wellboreJson);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.WellboreJson();
}

std::optional<TWellheadConversionResult>
TWellboreTools::ConvertWellhead(const TWellheadConversionInput& input) {
    const TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    TConversionWellData well = doc ? ConversionWellData(*doc) : TConversionWellData{};
    // The caller's fluid kind replaces the document's. With no session or document, the other well
    // data keep their defaults and the plan decides whether that is enough.
    well.FluidKind = input.FluidKind;
    const TConversionPlan plan = PrepareConversion(input.WellboreJson, well, WaterDensity);
    if (!plan) {
        Inform(ConversionRefusalText(plan, ActiveLanguage()));
        return std::nullopt;
    }
    std::vector<TWellheadReading> readings;
    readings.reserve(input.Points.size());
    for (const TWellheadPoint& p : input.Points) {
        readings.push_back({p.Pressure, p.GasRate, p.WaterRate});
    }
    // Kind 1 means casing head; any other value is taken as tubing head.
    const TPressureKind kind =
        input.Kind == 1 ? TPressureKind::CasingHead : TPressureKind::TubingHead;
    TPTPBFrm progress(
        std::make_unique<TWellheadConversionJob>(plan.Input, kind, std::move(readings)), Window_);
    RunProgress(progress);
    // Empty when the run was stopped or the job gave no results.
    return progress.Results();
}

std::unique_ptr<IReceptionPressureTools> MakeWellboreTools(QWidget* window,
                                                           TDocumentSession* session) {
    return std::make_unique<TWellboreTools>(window, session);
}

namespace {

// The configuration dialog as the main window opens it: the document's text in,
// the edited text back into the document on OK.
class TDocumentWellBoreFrm : public TfmWellBore {
public:
    TDocumentWellBoreFrm(TDocumentSession* session, QWidget* parent)
        : TfmWellBore(parent), Session_(session) {
        if (TDataManager* doc = Session_ ? Session_->DataManager() : nullptr) {
            SetWellboreJson(doc->BaseData.MultiphaseSettings.TWellboreJson);
        }
    }
    // QDialog's accept and reject both end here, so one override covers every way of closing. The
    // text is stored before the base call, which hides the dialog and signals its end. OK marks
    // the document modified even if nothing was edited.
    void done(int result) override {
        TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
        if (result == QDialog::Accepted && doc) {
            doc->BaseData.MultiphaseSettings.TWellboreJson = WellboreJson();
            Session_->SetModified(true);
        }
        TfmWellBore::done(result);
    }

private:
    TDocumentSession* Session_;
};

} // namespace

void RegisterWellboreWindows(TWindowRegistry& windows) {
    windows.Register("TfmWellBore", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        return std::make_unique<TDocumentWellBoreFrm>(c.Session, c.Parent);
    });
    // The condensate conversion of the data set the document has selected.
    windows.Register("TTestNXQzsFrm", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        // Without a session the table name is empty.
        return std::make_unique<TTestNXQzsFrm>(
            c.Session, c.Session ? c.Session->CurrentState.CurrentTableName : std::string(),
            c.Parent);
    });
}

} // namespace tavix
