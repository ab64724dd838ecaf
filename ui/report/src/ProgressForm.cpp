/*
 * Builds the dialog that runs one report export or preview and shows how far it has come. Clicks
 * go to the presenter; its signals come back to redraw the buttons, the bars and the title. Unless
 * the window itself is closed, the end comes through the presenter's Finished signal: Finish shows
 * a message or the notes, then accepts or rejects. Cancelling therefore only asks the presenter,
 * and the dialog stays until the worker has ended.
 */
#include "tavix/ui/report/ProgressForm.h"

#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavix {

// The window's rows in the order they show (the file, the raw-data choice, the
// progress bars, the warning, the buttons), then the connections to the
// presenter, which does the work.
TS_ProgressFrm::TS_ProgressFrm(TExportProgressPresenter::TJob job, std::filesystem::path file,
                               std::string language, QWidget* parent)
    : TLanguageFrm(parent), Language_(language) {
    setObjectName(QStringLiteral("TS_ProgressFrm"));
    setWindowTitle(QStringLiteral("报告输出进度"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Presenter_ = new TExportProgressPresenter(std::move(job), std::move(file), language, this);
    ShowMessage = [this](const std::string& text, const std::string& caption) {
        ShowMessageDialog(this, text, caption, Language_, "MB_OK");
    };
    AskReplace = [this](const std::string& question) {
        return ShowMessageDialog(this, question, GetMessageText("message1", Language_), Language_,
                                 "MB_YESNO") == IdYes;
    };
    // The hooks look up AskReplace and ShowMessage when called, so a replacement set on the form
    // later takes effect here too.
    Presenter_->ConfirmReplace = [this](const std::string& q) { return AskReplace(q); };
    Presenter_->ShowError = [this](const std::string& text) {
        ShowMessage(text, GetMessageText("message1", Language_));
    };

    auto* top = new QVBoxLayout(this);
    auto* setting = new QGroupBox(QStringLiteral("文件保存路径"), this);
    setting->setObjectName(QStringLiteral("SettingGBox"));
    auto* path = new QHBoxLayout(setting);
    FilePathEdit_ = new QLineEdit(setting);
    FilePathEdit_->setObjectName(QStringLiteral("FilePathEdit"));
    FilePathEdit_->setMinimumWidth(420);
    FilePathEdit_->setText(ToQString(Presenter_->FilePath().string()));
    FileButton_ = new QToolButton(setting);
    FileButton_->setObjectName(QStringLiteral("FilePathButton"));
    FileButton_->setText(QStringLiteral("…"));
    path->addWidget(FilePathEdit_);
    path->addWidget(FileButton_);
    top->addWidget(setting);
    RawDataChoice_ = new QComboBox(this);
    RawDataChoice_->setObjectName(QStringLiteral("RawDataChoice"));
    RawDataChoice_->hide();
    top->addWidget(RawDataChoice_);

    auto* bars = new QWidget(this);
    bars->setObjectName(QStringLiteral("pnl1"));
    auto* grid = new QVBoxLayout(bars);
    auto addBar = [&](const char* labelName, const QString& caption, const char* barName) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(caption, bars);
        label->setObjectName(QString::fromLatin1(labelName));
        auto* bar = new QProgressBar(bars);
        bar->setObjectName(QString::fromLatin1(barName));
        // A range of 0 to 0 would make Qt draw a busy indicator; 0 to 1 shows an empty bar.
        bar->setRange(0, 1);
        bar->setValue(0);
        row->addWidget(label);
        row->addWidget(bar, 1);
        grid->addLayout(row);
        return bar;
    };
    SaveProgress_ = addBar("Label1", QStringLiteral("进度："), "SaveProgress");
    TotalProgress_ = addBar("Label2", QStringLiteral("完成："), "TotalProgress");
    top->addWidget(bars);

    auto* warning =
        new QLabel(QStringLiteral("在报告输出过程中，请勿进行任何Word文档操作！"), this);
    warning->setObjectName(QStringLiteral("cxlbl1"));
    warning->setAlignment(Qt::AlignCenter);
    warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    top->addWidget(warning, 1);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("pnl2"));
    auto* row = new QHBoxLayout(buttons);
    row->addStretch(1);
    PauseBtn_ = new QPushButton(QStringLiteral("暂停"), buttons);
    PauseBtn_->setObjectName(QStringLiteral("PauseBtn"));
    CancelBtn_ = new QPushButton(QStringLiteral("取消"), buttons);
    CancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    ExportBtn_ = new QPushButton(QStringLiteral("导出"), buttons);
    ExportBtn_->setObjectName(QStringLiteral("ExportBtn"));
    for (QPushButton* b : {PauseBtn_, CancelBtn_, ExportBtn_}) {
        // Otherwise Enter in the path field would press one of these buttons, as push buttons in a
        // QDialog are auto-default.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    top->addWidget(buttons);

    connect(FileButton_, &QToolButton::clicked, this, &TS_ProgressFrm::ChooseFile);
    // textEdited comes from typing only; setText, used by ChooseFile, does not send it.
    connect(FilePathEdit_, &QLineEdit::textEdited, this, [this] { PathTyped_ = true; });
    // A path set into the field and ended there counts as typed too.
    connect(FilePathEdit_, &QLineEdit::editingFinished, this, [this] {
        if (FilePathEdit_->text() != ToQString(Presenter_->FilePath().string())) {
            PathTyped_ = true;
        }
    });
    connect(ExportBtn_, &QPushButton::clicked, this, &TS_ProgressFrm::ExportClick);
    connect(PauseBtn_, &QPushButton::clicked, this, [this] { Presenter_->PauseOrResume(); });
    connect(CancelBtn_, &QPushButton::clicked, this, [this] { Presenter_->Cancel(); });
    connect(Presenter_, &TExportProgressPresenter::StateChanged, this, &TS_ProgressFrm::ShowState);
    connect(Presenter_, &TExportProgressPresenter::Finished, this, &TS_ProgressFrm::Finish);
    connect(Presenter_, &TExportProgressPresenter::StatusChanged, this,
            [this](const QString& text) { setWindowTitle(text); });
    connect(Presenter_, &TExportProgressPresenter::SaveProgressChanged, this,
            [this](int position, int maximum) {
                // A maximum of 0 is raised to 1, again to keep Qt from drawing a busy indicator.
                SaveProgress_->setRange(0, std::max(1, maximum));
                SaveProgress_->setValue(position);
            });
    connect(Presenter_, &TExportProgressPresenter::TotalProgressChanged, this,
            [this](int position, int maximum) {
                TotalProgress_->setRange(0, std::max(1, maximum));
                TotalProgress_->setValue(position);
            });
    // No StateChanged has come yet, so the look of the first state is set by hand.
    ShowState();
}

// Export: the preview, or the file (a path typed into the field is the file,
// a .docx one) with the raw-data choice taken first.
void TS_ProgressFrm::ExportClick() {
    // A preview goes to a temporary file, so the path and the raw-data choice are skipped.
    if (Preview_) {
        Presenter_->Preview();
        return;
    }
    std::filesystem::path typed(ToUtf8(FilePathEdit_->text().trimmed()));
    // An untouched or emptied field leaves the presenter's path as it was. A typed " D:/r/well.v2
    // " is trimmed and, its extension being ".v2", becomes "D:/r/well.v2.docx".
    if (PathTyped_ && !typed.empty()) {
        if (typed.extension() != ".docx") {
            typed += ".docx";
        }
        Presenter_->SetFilePath(typed);
        FilePathEdit_->setText(ToQString(typed.string()));
    }
    // The callback is empty unless OfferRawDataChoice has set it. If it throws ETavixError nothing
    // has started, so the user can choose again.
    if (RawDataChosen_) {
        try {
            RawDataChosen_(ShownRawDataChoice());
        } catch (const ETavixError& e) {
            ShowMessage(e.what(), GetMessageText("message1", Language_));
            return;
        }
    }
    Presenter_->Export();
}

// Call this before OfferRawDataChoice, which reads Preview_ to decide whether the choice is
// visible; ShowState only enables or disables it.
void TS_ProgressFrm::SetPreview(bool preview) {
    Preview_ = preview;
    FilePathEdit_->setEnabled(!preview);
    ShowState();
}

void TS_ProgressFrm::OfferRawDataChoice(TRawDataChoice offered, int points, int thinnedPoints,
                                        std::function<void(TRawDataChoice)> chosen) {
    // With 5000 points and 400 thinned ones the list has three entries; with 0 thinned ones it has
    // two, and an offered Thinned then falls back to None.
    RawDataChoice_->clear();
    const auto add = [this](const std::string& text, TRawDataChoice choice) {
        // The choice's own text is kept as item data, so it can be found and read back whatever
        // language the caption is in.
        RawDataChoice_->addItem(ToQString(text), ToQString(RawDataChoiceText(choice)));
    };
    add(GetMessageText("message5960", Language_) + std::to_string(points), TRawDataChoice::All);
    if (thinnedPoints > 0) {
        add(GetMessageText("message5964", Language_) + std::to_string(thinnedPoints),
            TRawDataChoice::Thinned);
    }
    add(GetMessageText("message5965", Language_), TRawDataChoice::None);
    if (!ShowRawDataChoice(offered)) {
        ShowRawDataChoice(TRawDataChoice::None);
    }
    RawDataChoice_->setVisible(!Preview_);
    RawDataChosen_ = std::move(chosen);
}

TRawDataChoice TS_ProgressFrm::ShownRawDataChoice() const {
    // Data that does not parse counts as All.
    return ParseRawDataChoice(ToUtf8(RawDataChoice_->currentData().toString()))
        .value_or(TRawDataChoice::All);
}

bool TS_ProgressFrm::ShowRawDataChoice(TRawDataChoice choice) {
    const int at = RawDataChoice_->findData(ToQString(RawDataChoiceText(choice)));
    if (at < 0) {
        return false;
    }
    RawDataChoice_->setCurrentIndex(at);
    return true;
}

void TS_ProgressFrm::ChooseFile() {
    const std::filesystem::path current = Presenter_->FilePath();
    const auto chosen =
        AskSaveFile(this, ToQString(GetMessageText("message288", Language_)),
                    QStringLiteral("Word (*.docx)"), QStringLiteral("docx"), current);
    // A dialog left without a choice changes neither the path nor the field.
    if (chosen) {
        Presenter_->SetFilePath(*chosen);
        FilePathEdit_->setText(ToQString(chosen->string()));
    }
}

// Runs on each StateChanged and from SetPreview. The file button and the raw-data choice work in
// Idle only, pausing needs a live worker, and Ending disables both Pause and Cancel because the
// cancel has been asked for already.
void TS_ProgressFrm::ShowState() {
    using S = TExportProgressPresenter::TState;
    const S state = Presenter_->State();
    ExportBtn_->setEnabled(state == S::Idle);
    RawDataChoice_->setEnabled(state == S::Idle);
    FileButton_->setEnabled(state == S::Idle && !Preview_);
    PauseBtn_->setEnabled(state == S::Running || state == S::Paused);
    PauseBtn_->setText(Presenter_->PauseCaption());
    CancelBtn_->setEnabled(state != S::Ending && state != S::Closed);
    // The screenshot and scenario runs wait while an export works.
    setProperty("WorkRunning", state == S::Running || state == S::Paused || state == S::Ending);
    if (state == S::Running) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

void TS_ProgressFrm::Finish() {
    const TExportResult& r = Presenter_->Result();
    const std::string caption = GetMessageText("message1", Language_);
    // A message, such as the text of an exception caught in the worker, takes precedence over the
    // notes. Notes are shown only for a written file, one to a line under its path.
    if (Presenter_->State() == TExportProgressPresenter::TState::Closed && !r.Message.empty()) {
        ShowMessage(r.Message, caption);
    } else if (r.Written() && !r.Notes.empty()) {
        std::string text =
            GetMessageText("message4276", Language_) + Presenter_->FilePath().string();
        for (const std::string& note : r.Notes) {
            text += "\n" + note;
        }
        ShowMessage(text, caption);
    }
    // QDialog::reject is named in full because this class's reject only asks the presenter to
    // cancel and would not close the dialog.
    r.Written() ? accept() : QDialog::reject();
}

void TS_ProgressFrm::reject() {
    // Esc arrives here as well. In Idle the presenter emits Finished at once and the dialog
    // closes; during a run it closes when the worker ends.
    Presenter_->Cancel();
}

void TS_ProgressFrm::closeEvent(QCloseEvent* event) {
    using S = TExportProgressPresenter::TState;
    if (Presenter_->State() == S::Running || Presenter_->State() == S::Paused ||
        Presenter_->State() == S::Ending) {
        // Blocks until the worker is done, so the window does not go while the job still runs. How
        // long this takes depends on how soon the job heeds the cancel.
        Presenter_->CancelAndWait();
    }
    event->accept();
}

} // namespace tavix
