/*
 * Runs one report export on a worker thread and tells the window about it through signals. Export
 * and Preview check the target, then Start launches the job with a control object for pausing and
 * cancelling. The worker's progress and its end are queued to the presenter's thread, so the
 * worker code here leaves the state alone. The state goes from Idle through Running, Paused or
 * Ending to Closed; no method here leads back to Idle, so a presenter serves one run.
 */
#include "tavix/ui/report/ExportProgressPresenter.h"

#include "tavix/core/MessageText.h"
#include "tavix/ui/common/QtText.h"

#include <QMetaObject>
#include <QTemporaryFile>

#include <QDir>

namespace tavix {

// The worker's progress, passed to the presenter's thread in the order given.
class TExportProgressPresenter::TQueuedProgress : public IExportProgress {
public:
    explicit TQueuedProgress(TExportProgressPresenter* owner) : Owner_(owner) {}
    void Status(const std::string& text) override {
        // The text is copied into the queued call, since the worker's string may be gone when it
        // runs.
        const QString q = ToQString(text);
        QMetaObject::invokeMethod(
            Owner_, [o = Owner_, q] { Q_EMIT o->StatusChanged(q); }, Qt::QueuedConnection);
    }
    void SaveProgress(int position, int maximum) override {
        QMetaObject::invokeMethod(
            Owner_,
            [o = Owner_, position, maximum] { Q_EMIT o->SaveProgressChanged(position, maximum); },
            Qt::QueuedConnection);
    }
    void TotalProgress(int position, int maximum) override {
        QMetaObject::invokeMethod(
            Owner_,
            [o = Owner_, position, maximum] { Q_EMIT o->TotalProgressChanged(position, maximum); },
            Qt::QueuedConnection);
    }

private:
    TExportProgressPresenter* Owner_;
};

TExportProgressPresenter::TExportProgressPresenter(TJob job, std::filesystem::path file,
                                                   std::string language, QObject* parent)
    : QObject(parent), Job_(std::move(job)), File_(std::move(file)), Language_(std::move(language)),
      Progress_(std::make_unique<TQueuedProgress>(this)) {}

TExportProgressPresenter::~TExportProgressPresenter() {
    // The worker uses Job_, Control_ and Progress_, so it must end before they are destroyed;
    // destroying a joinable std::thread would also end the program.
    Control_.Cancel();
    if (Worker_.joinable()) {
        Worker_.join();
    }
}

QString TExportProgressPresenter::PauseCaption() const {
    return ToQString(
        GetMessageText(State_ == TState::Paused ? "message290" : "message289", Language_));
}

bool TExportProgressPresenter::Export() {
    if (State_ != TState::Idle) {
        return false;
    }
    std::error_code error;
    // A folder typed or proposed that does not exist yet is made; one that
    // cannot be made is said before anything runs.
    const std::filesystem::path folder = File_.parent_path();
    // A path ending in a separator has no file name and is refused. A bare name such as "a.docx"
    // has an empty folder and skips the folder checks.
    if (File_.filename().empty() ||
        (!folder.empty() && !std::filesystem::is_directory(folder, error) &&
         !std::filesystem::create_directories(folder, error))) {
        if (ShowError) {
            ShowError(GetMessageText("message4271", Language_) + File_.string() +
                      (error ? " (" + error.message() + ")" : std::string()));
        }
        return false;
    }
    if (std::filesystem::exists(File_, error) && ConfirmReplace &&
        !ConfirmReplace(GetMessageText("message4275", Language_) + "\n" + File_.string())) {
        return false;
    }
    Previewing_ = false;
    Start(File_);
    return true;
}

bool TExportProgressPresenter::Preview() {
    if (State_ != TState::Idle) {
        return false;
    }
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tavix-report-XXXXXX.docx"));
    // The file must outlive this QTemporaryFile: only its unique name is wanted here, and the
    // worker writes to it later.
    file.setAutoRemove(false);
    if (!file.open()) {
        return false;
    }
    PreviewFile_ = file.fileName().toStdString();
    file.close();
    Previewing_ = true;
    Start(PreviewFile_);
    return true;
}

void TExportProgressPresenter::Start(const std::filesystem::path& file) {
    SetState(TState::Running);
    // Assigning to a joinable std::thread would end the program, so callers come here from Idle
    // only.
    Worker_ = std::thread([this, file] {
        TExportResult result;
        // An exception leaving the thread function would end the program, so its text travels in
        // the result.
        try {
            result = Job_(Control_, *Progress_, file);
        } catch (const std::exception& e) {
            result.Message = e.what();
        }
        QMetaObject::invokeMethod(
            this, [this, result] { OnWorkerEnded(result); }, Qt::QueuedConnection);
    });
}

void TExportProgressPresenter::OnWorkerEnded(const TExportResult& result) {
    if (Worker_.joinable()) {
        Worker_.join();
    }
    // The result is stored before the signals go out, because their receivers read it.
    Result_ = result;
    SetState(TState::Closed);
    if (Previewing_ && result.Written() && OpenPreview) {
        OpenPreview(PreviewFile_);
    } else if (Previewing_ && !result.Written()) {
        std::error_code error;
        std::filesystem::remove(PreviewFile_, error);
    }
    Q_EMIT Finished();
}

void TExportProgressPresenter::PauseOrResume() {
    if (State_ == TState::Running) {
        Control_.Pause();
        SetState(TState::Paused);
    } else if (State_ == TState::Paused) {
        Control_.Resume();
        SetState(TState::Running);
    }
}

void TExportProgressPresenter::Cancel() {
    if (State_ == TState::Idle) {
        SetState(TState::Closed);
        Q_EMIT Finished();
    } else if (State_ == TState::Running || State_ == TState::Paused) {
        Control_.Cancel(); // a paused worker wakes to see it
        SetState(TState::Ending);
    }
}

void TExportProgressPresenter::CancelAndWait() {
    // Cancel only asks; join blocks the caller until the job returns. The queued OnWorkerEnded
    // still comes later, through the event loop.
    Cancel();
    if (Worker_.joinable()) {
        Worker_.join();
    }
}

void TExportProgressPresenter::SetState(TState state) {
    if (State_ != state) {
        State_ = state;
        Q_EMIT StateChanged();
    }
}

} // namespace tavix
