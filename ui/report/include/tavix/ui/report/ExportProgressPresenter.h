#pragma once
// The logic of the export progress windows, without widgets: the states idle ->
// running <-> paused -> ending -> closed, the worker thread the window owns, and
// the worker's progress passed to the window's thread in the order given.
//
// Pause and cancel are flags the worker looks at between its steps
// (TExportControl); the thread is never suspended. The window cannot be closed
// under a running export: closing cancels the export and waits for the worker.

#include "tavix/report/export/ExportControl.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace tavix {

class TExportProgressPresenter : public QObject {
    Q_OBJECT
public:
    enum class TState { Idle, Running, Paused, Ending, Closed };
    // The export: writes to the file, passing the control's checkpoints and
    // reporting its progress; runs on the worker.
    using TJob = std::function<TExportResult(TExportControl&, IExportProgress&,
                                             const std::filesystem::path&)>;

    TExportProgressPresenter(TJob job, std::filesystem::path file, std::string language,
                             QObject* parent = nullptr);
    // Cancels a running export and waits for the worker.
    ~TExportProgressPresenter() override;

    TState State() const { return State_; }
    const std::filesystem::path& FilePath() const { return File_; }
    void SetFilePath(std::filesystem::path file) { File_ = std::move(file); }
    const TExportResult& Result() const { return Result_; }
    int Steps() const { return Control_.Steps(); }
    // Whether the paused worker has reached its pause (no step is under way).
    bool WorkerHeld() const { return Control_.Held(); }
    // "暂停" while running, "继续" while paused (message289, message290).
    QString PauseCaption() const;

    // Asked before an existing file is replaced (the text of message4275 and the
    // file); no answer given: replaced.
    std::function<bool(const std::string& question)> ConfirmReplace;
    // Says why an export could not start (its folder cannot be made).
    std::function<void(const std::string& text)> ShowError;
    // Opens a written preview with the desktop's viewer.
    std::function<void(const std::filesystem::path& file)> OpenPreview;

    // Starts the export to FilePath; false (nothing started) unless idle or when
    // the user keeps the existing file.
    bool Export();
    // Exports to a new temporary file and opens it when written.
    bool Preview();
    void PauseOrResume();
    // Idle: the window closes. Running or paused: the export is asked to stop.
    void Cancel();
    // Cancels a running export and waits until its worker has ended.
    void CancelAndWait();

Q_SIGNALS:
    void StatusChanged(const QString& text);
    void SaveProgressChanged(int position, int maximum);
    void TotalProgressChanged(int position, int maximum);
    void StateChanged();
    // The export ended (Result says how), or the idle window was cancelled.
    void Finished();

private:
    class TQueuedProgress;
    TJob Job_;
    std::filesystem::path File_;
    std::string Language_;
    TState State_ = TState::Idle;
    TExportControl Control_;
    std::thread Worker_;
    std::unique_ptr<TQueuedProgress> Progress_;
    TExportResult Result_;
    bool Previewing_ = false;
    std::filesystem::path PreviewFile_;

    void Start(const std::filesystem::path& file);
    void SetState(TState state);
    void OnWorkerEnded(const TExportResult& result);
};

} // namespace tavix
