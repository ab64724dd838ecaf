#pragma once
// The message boxes of the test-data windows: the plain box under "提示"
// ("message3202") and the program's box under a caption.

#include "tavix/core/MessageText.h"
#include "tavix/testdata/ReceptionPrompt.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"

class QWidget;

namespace tavix {

class TBoxPrompt : public IReceptionPrompt {
public:
    explicit TBoxPrompt(QWidget* parent) : Parent_(parent) {}
    void Inform(const std::string& text, const std::string& caption) override {
        ShowMessageDialog(Parent_, text,
                          caption.empty() ? GetMessageText("message3202", ActiveLanguage())
                                          : caption,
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
