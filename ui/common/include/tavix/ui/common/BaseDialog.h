#pragma once
// The base of the small data dialogs: a language-aware dialog with a check that
// the required entries of one group box are filled and valid before it accepts.
//
// Convention on the controls of the checked box (direct children, in order):
//   property "tag" > 0     the entry is required;
//   property "invalid"     a text edit or number box holding a text it refused;
//   tool tip (hint)        the message shown when the required entry is empty.

#include "tavix/ui/common/LanguageForm.h"

#include <string>
#include <vector>

class QGroupBox;

namespace tavix {

inline constexpr std::string_view RequiredEntryText = "请输入该项必填数据！";
inline constexpr std::string_view InvalidEntryText = "输入的数据不符合规则！";
inline constexpr std::string_view CheckCaption = "提示信息";

// One control of the checked box, as the check sees it.
struct TRequiredEntry {
    int Tag = 0;
    bool Visible = true;
    bool Enabled = true;
    bool IsTextEdit = false;
    std::string Text;
    bool Invalid = false;
    std::string Hint;
};

struct TRequiredCheck {
    bool Passed = true;
    int FailedIndex = -1; // the control to focus
    std::string Message;
};

// Walks the entries in order and stops at the first failure.
TRequiredCheck CheckRequiredEntries(const std::vector<TRequiredEntry>& entries);

class TfmBase : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TfmBase(QWidget* parent = nullptr);
    // True when every entry of the box passes; otherwise shows the message of the
    // first failure under "提示信息", focuses that control and returns false.
    bool CheckRequiredInputs(QGroupBox* box);
};

} // namespace tavix
