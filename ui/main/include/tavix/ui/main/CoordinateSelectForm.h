#pragma once
// "坐标选择": the coordinate system (the clock) the analysis plots are drawn in,
// opened by the button "坐标变量" (SpeedButton15). One entry per coordinate
// system of the document's list (for a threshold-gradient model systems 0 and 2
// only), each its symbol and name with a note of what the clock is for; a click
// on another entry switches the plots at once through
// TMainFrm::SwitchCoordinateSystem, which keeps the match, its pictures and the
// results and refuses, with the reason, a clock the period cannot be read on.
// The dialog keeps no state of its own; its choice logic is
// OfferedCoordinateSystems and ChooseCoordinateEntry (ui/automatch/logic
// CoordinateSelect.h). For a gas well on pseudo-pressure the box
// "GasPseudoTimeChk" reads the shut-ins on the gas's pseudo-time
// (TMainFrm::SwitchGasPseudoTime), checked as the document has it (as the
// program proposes when no choice was made), with a note of what it does and
// how deep the record's drawdown goes.
//
// Picture (docs/screenshots/coordinate-select-*.png):
//
//   tools/demo-document /tmp/A-1.tavix --state model
//   tools/screenshot coordinate-select --document /tmp/A-1.tavix SpeedButton15

#include "tavix/ui/common/LanguageForm.h"

#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavix {

class TDataManager;
class TDocumentSession;
class TMainFrm;
class TWindowRegistry;

class TCoordinateSelectFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TCoordinateSelectFrm(TMainFrm& main, TDocumentSession* session, QWidget* parent = nullptr);

    QGroupBox* CoordinateSelectRad() const { return Group_; }
    // The entries shown (objectName "CoordinateSelectRad<i>", i from 0) and the
    // coordinate system each stands for.
    std::vector<QRadioButton*> Entries() const { return Entries_; }
    const std::vector<int>& OfferedSystems() const { return Offered_; }
    // The pseudo-time box (hidden but for a gas well on pseudo-pressure).
    QCheckBox* GasPseudoTimeChk() const { return PseudoTime_; }

    // Fills the entries from the document's list and checks the current one.
    void FormShow();
    // A click on entry i: the plots switch to its system (nothing for the
    // current one); an entry whose switch the user declined or that failed is
    // unchecked again.
    void CoordinateSelectRadClick(int entry);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CheckCurrent();
    void ShowGasPseudoTime(const TDataManager& document, const std::string& language);

    TMainFrm& Main_;
    TDocumentSession* Session_;
    QGroupBox* Group_ = nullptr;
    QButtonGroup* Buttons_ = nullptr;
    std::vector<QRadioButton*> Entries_;
    std::vector<QLabel*> Notes_; // what each clock is, under its entry
    std::vector<int> Offered_;
    QPushButton* Button1_ = nullptr;
    QPushButton* Button3_ = nullptr;
    QCheckBox* PseudoTime_ = nullptr;
    QLabel* PseudoTimeNote_ = nullptr;
};

// Registers the dialogs of the main window itself ("TCoordinateSelectFrm"); the
// program calls it with the window libraries' registrations.
void RegisterMainWindowDialogs(TWindowRegistry& windows);

} // namespace tavix
