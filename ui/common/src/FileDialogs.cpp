#include "tavix/ui/common/FileDialogs.h"

#include "tavix/core/MessageText.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>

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

// The save dialog, taking a typed name whole. Qt's own dialog reads a name
// with double quotes as a list of names ("a "q" b" saves "q"); a file name here
// may hold quotes, spaces and any script, so a typed name with a quote is
// taken as it stands, in the dialog's folder, and asked about as Qt asks when
// it names a file that exists.
class TSaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The typed name whole, when accept() took it past Qt's reading.
    std::optional<fs::path> Typed;

    void accept() override {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString text = edit ? edit->text() : QString();
        if (!text.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        QString path = QDir(directory()).absoluteFilePath(text);
        if (QFileInfo(path).suffix().isEmpty() && !defaultSuffix().isEmpty()) {
            path += QLatin1Char('.') + defaultSuffix();
        }
        const QFileInfo info(path);
        const std::string language = ActiveLanguage();
        if (info.isDir() || !info.dir().exists()) {
            ShowMessageDialog(this, GetMessageText("message7161", language) + ToUtf8(path),
                              GetMessageText("message1", language), language, "MB_OK");
            return;
        }
        if (info.exists() &&
            ShowMessageDialog(this, GetMessageText("message7162", language) + ToUtf8(path),
                              GetMessageText("message1", language), language,
                              "MB_YESNO") != IdYes) {
            return;
        }
        Typed = fs::path(ToUtf8(path));
        done(QDialog::Accepted);
    }
};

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
    TSaveFileDialog dialog(parent, caption);
    // Qt's own dialog, whose typed name the program reads itself.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(defaultSuffix);
    UseFileKindNames(dialog);
    if (!suggestion.empty()) {
        dialog.selectFile(ToQString(suggestion.string()));
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    if (dialog.Typed) {
        return dialog.Typed;
    }
    if (dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return fs::path(ToUtf8(dialog.selectedFiles().front()));
}

} // namespace tavix
