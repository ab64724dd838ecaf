#include "tavix/ui/common/FileDialogs.h"

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/QtText.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>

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

// The dialogs' "type" column in the program's language: Qt's own Chinese
// texts leave the folders' and the files' kinds in English ("Folder", "txt
// File", "unknown" from the system's file types).
class TFileKindNames : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        const bool chinese = ActiveLanguage() == "chinese";
        if (info.isDir()) {
            return chinese ? QStringLiteral("文件夹") : QStringLiteral("Folder");
        }
        const QString suffix = info.suffix().toUpper();
        if (info.isFile() && !suffix.isEmpty()) {
            return chinese ? suffix + QStringLiteral(" 文件") : suffix + QStringLiteral(" file");
        }
        return chinese ? QStringLiteral("文件") : QStringLiteral("File");
    }
};

void UseFileKindNames(QFileDialog& dialog) {
    static TFileKindNames names;
    dialog.setIconProvider(&names);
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
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    UseFileKindNames(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return fs::path(ToUtf8(dialog.selectedFiles().front()));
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
    UseFileKindNames(dialog);
    if (!suggestion.empty()) {
        dialog.selectFile(ToQString(suggestion.string()));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return fs::path(ToUtf8(dialog.selectedFiles().front()));
}

} // namespace tavix
