#pragma once
// What the test-data windows share: their message boxes (the plain box under
// "提示", "message3202", and the program's box under a caption), message texts
// in the active language, named buttons and labels, and the filter of the data
// export dialogs.

#include "tavix/core/MessageText.h"
#include "tavix/gaugedata/ReceptionPrompt.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QString>

class QWidget;

namespace tavix {

inline std::string Msg(const char* key) {
    return GetMessageText(key, ActiveLanguage());
}

inline QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

inline QLabel* MakeLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

class TBoxPrompt : public IReceptionPrompt {
public:
    explicit TBoxPrompt(QWidget* parent) : Parent_(parent) {}
    void Inform(const std::string& text, const std::string& caption) override {
        ShowMessageDialog(Parent_, text, caption.empty() ? Msg("message3202") : caption,
                          ActiveLanguage(), "MB_OK");
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        return ShowMessageDialog(Parent_, text, caption, ActiveLanguage(), "MB_YESNO") == IdYes;
    }
    bool AskOkCancel(const std::string& text, const std::string& caption) override {
        return ShowMessageDialog(Parent_, text, caption, ActiveLanguage(), "MB_OKCANCEL") == IdOk;
    }

private:
    QWidget* Parent_;
};

} // namespace tavix
