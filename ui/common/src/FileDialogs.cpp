#include "tavix/ui/common/FileDialogs.h"

#include "tavix/ui/common/QtText.h"

#include <QFileDialog>

#include <deque>

namespace fs = std::filesystem;

namespace tavix {
namespace {

std::deque<fs::path>& Answers() {
    static std::deque<fs::path> answers;
    return answers;
}

std::optional<fs::path> TakeAnswer() {
    if (Answers().empty()) {
        return std::nullopt;
    }
    fs::path answer = Answers().front();
    Answers().pop_front();
    return answer;
}

} // namespace

void QueueFileDialogAnswer(const fs::path& path) {
    Answers().push_back(path);
}

void ClearFileDialogAnswers() {
    Answers().clear();
}

std::vector<fs::path> QueuedFileDialogAnswers() {
    return {Answers().begin(), Answers().end()};
}

std::optional<fs::path> AskOpenFile(QWidget* parent, const QString& caption,
                                    const QString& filter) {
    if (auto answer = TakeAnswer()) {
        return answer;
    }
    const QString name = QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return fs::path(ToUtf8(name));
}

std::optional<fs::path> AskSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                                    const QString& defaultSuffix, const fs::path& suggestion) {
    if (auto answer = TakeAnswer()) {
        return answer;
    }
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(defaultSuffix);
    if (!suggestion.empty()) {
        dialog.selectFile(ToQString(suggestion.string()));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return fs::path(ToUtf8(dialog.selectedFiles().front()));
}

} // namespace tavix
