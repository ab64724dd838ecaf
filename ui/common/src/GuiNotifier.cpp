#include "tavix/ui/common/GuiNotifier.h"

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QThread>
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
    bool ok = false;
    const QString text = QInputDialog::getText(
        QApplication::activeWindow(), QString::fromStdString(caption),
        QString::fromStdString(prompt), QLineEdit::Normal, QString::fromStdString(initial), &ok);
    return ok ? std::optional<std::string>(text.toStdString()) : std::nullopt;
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
