#pragma once
// The program's own message box, whose button captions follow the active
// language, and the table behind it (style name x language -> buttons).
//
// Styles: "MB_OK", "MB_OKCANCEL", "MB_YES", "MB_YESNO", "MB_YESNOCANCEL". For the
// languages "chinese" and "english" the listed buttons get their captions and
// the others are hidden; for any other language or style the three buttons keep
// their design captions ("OK", "Cancel", "&Help") and stay visible. Results are
// the standard dialog codes: 1 OK, 2 Cancel, 6 Yes, 7 No. Escape and the box's
// close button give Cancel (2) where a Cancel button is shown, else the second
// button's result; closing the box any other way gives 2. No caller takes 2 as
// consent, and a question whose No drops something offers Cancel.

#include <QDialog>

#include <array>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;

namespace tavix {

inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

struct TMessageBoxButton {
    bool Visible = true;
    std::string Caption;
    int Result = 0; // 0: the button gives no result (the help button)
    int Slot = 0;   // position 0..2 from the left; hidden buttons keep theirs
};

using TMessageBoxButtons = std::array<TMessageBoxButton, 3>;

// The buttons of a style in a language, placed: visible buttons move to the
// right edge when the third one is hidden.
TMessageBoxButtons MessageBoxButtons(std::string_view language, std::string_view style);

// The dialog itself (a thin view over MessageBoxButtons).
class Tzzmessagebox : public QDialog {
    Q_OBJECT
public:
    explicit Tzzmessagebox(QWidget* parent = nullptr);
    void showmessageboxs(const std::string& text, const std::string& caption,
                         const std::string& language, const std::string& style);
    QPushButton* Button(int index) const { return Buttons_[static_cast<size_t>(index)]; }
    QLabel* Label() const { return Label_; }
    // The result of the pressed button (IdCancel until one is pressed).
    int Result() const { return Result_; }

public Q_SLOTS:
    void reject() override;

private:
    QLabel* Label_ = nullptr;
    std::array<QPushButton*, 3> Buttons_{};
    TMessageBoxButtons Layout_{};
    int Result_ = IdCancel;
};

// Shows the box modally and returns the pressed button's result.
int ShowMessageDialog(QWidget* parent, const std::string& text, const std::string& caption,
                      const std::string& language, const std::string& style);

} // namespace tavix
