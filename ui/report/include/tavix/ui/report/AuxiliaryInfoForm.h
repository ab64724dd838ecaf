#pragma once
// The additional report information: three panels (cover, test-well
// information, test situation) of ticked values, kept in the user's
// Additional_Info.ini and content file. All three panels are read when the
// window opens; OK writes them all, or reports why it could not and keeps the
// input. Enter moves to the next field; it never saves or closes.

#include "tavix/reportwindow/AdditionalInfo.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QStackedWidget;

namespace tavix {

class TDocumentSession;

class TAuxiliaryInforFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // The files of the report kind's template set for the document's fluid kind.
    TAuxiliaryInforFrm(TDocumentSession& session, int reportKind, QWidget* parent = nullptr);
    ~TAuxiliaryInforFrm() override;

    TAdditionalInfo& Info() { return Info_; }
    // Shows a message; a message box unless replaced.
    std::function<void(const std::string&)> ShowMessage;
    // The help button: the report's help page unless replaced.
    std::function<void()> ShowHelp;

    void ShowPanel(int panel);
    void SelectAll(bool checked);
    // Takes the controls' values, writes both files and closes; a value that does
    // not read or a file that cannot be written is reported and the window stays.
    void OKbtnClick();

    // The check box and the editor of an item.
    QCheckBox* CheckOf(int panel, std::string_view key) const;
    QComboBox* EditorOf(int panel, std::string_view key) const;

    QPushButton* ConvertBtn = nullptr;
    QPushButton* TestInforBtn = nullptr;
    QPushButton* TestBtn = nullptr;
    QPushButton* OKbtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BtnShow = nullptr;

protected:
    // Enter moves the focus to the next field.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct TControl {
        int Panel;
        std::string Key;
        QCheckBox* Check;
        QComboBox* Editor; // none for the flag-only items
    };
    std::string Text(std::string_view key) const;
    void TakeControls();

    TDocumentSession& Session_;
    TAdditionalInfo Info_;
    std::optional<TReportStateFile> Additional_, Content_;
    std::vector<TControl> Controls_;
    QStackedWidget* Panels_ = nullptr;
};

} // namespace tavix
