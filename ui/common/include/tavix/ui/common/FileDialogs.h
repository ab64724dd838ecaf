#pragma once
// The one road by which windows ask the user for file names. A scripted run of
// the program (the screenshot option) queues answers beforehand: the next
// dialog then takes the first queued answer instead of showing itself, so that
// a window opens its files as it does for the user.

#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

class QWidget;

namespace tavix {

// A file to open; nothing when the dialog was cancelled.
std::optional<std::filesystem::path> AskOpenFile(QWidget* parent, const QString& caption,
                                                 const QString& filter);
// A file to write, with the suffix added to a name without one and the
// suggestion preselected; nothing when the dialog was cancelled.
std::optional<std::filesystem::path> AskSaveFile(QWidget* parent, const QString& caption,
                                                 const QString& filter,
                                                 const QString& defaultSuffix,
                                                 const std::filesystem::path& suggestion = {});

// Answers for the next file dialogs, in order; each is taken once.
void QueueFileDialogAnswer(const std::filesystem::path& path);
void ClearFileDialogAnswers();
// The answers queued that no dialog has taken yet, in order.
std::vector<std::filesystem::path> QueuedFileDialogAnswers();

} // namespace tavix
