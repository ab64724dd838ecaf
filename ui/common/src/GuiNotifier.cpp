#include "tavix/ui/common/GuiNotifier.h"

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace tavix {

bool ShowNotifierBox(const std::string& caption, const std::string& text, TMessageKind kind) {
    const bool question = kind == TMessageKind::OkCancel;
    int result = ShowMessageDialog(QApplication::activeWindow(), text, caption, ActiveLanguage(),
                                   question ? "MB_OKCANCEL" : "MB_OK");
    return !question || result == IdOk;
}

TGuiNotifier::TGuiNotifier(QObject* parent, TShowBox show)
    : QObject(parent), Show_(show ? std::move(show) : TShowBox(ShowNotifierBox)) {}

bool TGuiNotifier::ShowHere(const std::string& caption, const std::string& text,
                            TMessageKind kind) {
    return Show_(caption, text, kind);
}

bool TGuiNotifier::ShowMessageBox(std::string_view caption, std::string_view text,
                                  TMessageKind kind) {
    std::string c(caption);
    std::string t(text);
    if (QThread::currentThread() == thread()) {
        return ShowHere(c, t, kind);
    }
    if (QCoreApplication::instance() == nullptr || QCoreApplication::closingDown()) {
        // No GUI thread to show it: the message goes to the error stream and a
        // question is answered Cancel.
        std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
        return kind != TMessageKind::OkCancel;
    }
    bool answer = false;
    QMetaObject::invokeMethod(
        this, [this, &c, &t, kind] { return ShowHere(c, t, kind); }, Qt::BlockingQueuedConnection,
        &answer);
    return answer;
}

std::optional<std::string> AskInputBox(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) {
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(caption));
    box.setLabelText(QString::fromStdString(prompt));
    box.setTextValue(QString::fromStdString(initial));
    // Named buttons, so that a scripted run (the screenshot steps) can answer.
    // The box makes its buttons when it is first shown.
    box.setObjectName(QStringLiteral("InputBox"));
    QTimer::singleShot(0, &box, [&box] {
        if (auto* edit = box.findChild<QLineEdit*>())
            edit->setObjectName(QStringLiteral("InputEdt"));
        if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setObjectName(QStringLiteral("OKBtn"));
            if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
                cancel->setObjectName(QStringLiteral("CancelBtn"));
        }
    });
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue().toStdString();
}

TGuiNumberPrompt::TGuiNumberPrompt(QObject* parent, TAskBox ask)
    : QObject(parent), Ask_(ask ? std::move(ask) : TAskBox(AskInputBox)) {}

std::optional<std::string> TGuiNumberPrompt::AskText(std::string_view caption,
                                                     std::string_view prompt,
                                                     std::string_view initial) {
    const std::string c(caption), p(prompt), i(initial);
    if (QThread::currentThread() == thread()) {
        return Ask_(c, p, i);
    }
    if (QCoreApplication::instance() == nullptr || QCoreApplication::closingDown()) {
        return std::nullopt; // no GUI thread to ask: Cancel
    }
    std::optional<std::string> answer;
    QMetaObject::invokeMethod(
        this, [this, &c, &p, &i, &answer] { answer = Ask_(c, p, i); },
        Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace tavix
