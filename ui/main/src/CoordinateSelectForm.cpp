/*
 * Shows a dialog for choosing the time coordinate of the analysis plots, with a tick box for gas
 * pseudo-time, and carries out both choices. The dialog changes no data itself: it passes a click
 * to the main window, whose two switch methods update the document, compute the period again,
 * redraw the plots and mark the session as modified. Afterwards the dialog reads the document
 * again, so a refused choice falls back to the state in force. The radio button's id, its place in
 * Entries_ and its place in Offered_ are one and the same index.
 */
#include "tavix/ui/main/CoordinateSelectForm.h"

#include "tavix/automatch/CoordinateSelect.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelCode.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/MainWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace tavix {

namespace {

// A missing session or a session without a model counts as an ordinary model.
bool IsThresholdModel(const TDocumentSession* session) {
    return session && session->CurrentModel &&
           IsThresholdGradientModelCode(session->CurrentModel->ModelCode);
}

} // namespace

// Builds the fixed parts once; the radio buttons and notes come from FormShow, which replaces them
// at every call.
TCoordinateSelectFrm::TCoordinateSelectFrm(TMainFrm& main, TDocumentSession* session,
                                           QWidget* parent)
    : TLanguageFrm(parent), Main_(main), Session_(session) {
    setObjectName(QStringLiteral("CoordinateSelectFrm"));
    setWindowTitle(QStringLiteral("坐标选择"));
    auto* layout = new QVBoxLayout(this);
    Group_ = new QGroupBox(QStringLiteral("坐标选择"), this);
    Group_->setObjectName(QStringLiteral("CoordinateSelectRad"));
    // The layout installs itself on the group box, and FormShow reaches it through
    // Group_->layout().
    new QVBoxLayout(Group_);
    Buttons_ = new QButtonGroup(this);
    layout->addWidget(Group_, 1);
    // idClicked answers user clicks only, so checking an entry from CheckCurrent does not start
    // another switch.
    connect(Buttons_, &QButtonGroup::idClicked, this,
            &TCoordinateSelectFrm::CoordinateSelectRadClick);
    // A gas well's shut-ins on the gas's pseudo-time.
    PseudoTime_ = new QCheckBox(this);
    PseudoTime_->setObjectName(QStringLiteral("GasPseudoTimeChk"));
    PseudoTimeNote_ = new QLabel(this);
    PseudoTimeNote_->setObjectName(QStringLiteral("GasPseudoTimeNote"));
    PseudoTimeNote_->setWordWrap(true);
    PseudoTimeNote_->setIndent(24);
    layout->addWidget(PseudoTime_);
    layout->addWidget(PseudoTimeNote_);
    // The result of the switch is not needed: after a refusal FormShow sets the box back from the
    // document. FormShow deletes the radio buttons but not this box, so it can run inside the
    // box's own signal.
    connect(PseudoTime_, &QCheckBox::clicked, this, [this](bool on) {
        Main_.SwitchGasPseudoTime(on);
        FormShow(); // the clocks' titles and the box as the document now has them
    });

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* buttons = new QHBoxLayout(panel);
    buttons->addStretch(1);
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), panel);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default otherwise, and Enter would press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    // "确定" is the form's cancel button: Esc closes too; nothing is undone.
    Button1_ = button("Button1", "确定");
    Button3_ = button("Button3", "帮助");
    layout->addWidget(panel);
    connect(Button1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3_, &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "6.1坐标变换选择.html"); });
    // The width must be fixed before FormShow, which works out the height of the wrapped notes
    // from width().
    setFixedWidth(640);
    FormShow();
}

// The document, its model or the language may have changed since the form was built, so the
// entries are made anew at each show.
void TCoordinateSelectFrm::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    FormShow();
}

// Rebuilds the list from nothing. The old widgets and Offered_ are cleared before the document is
// tested, so without a document no entry of an earlier one stays behind.
void TCoordinateSelectFrm::FormShow() {
    for (QRadioButton* b : Entries_) {
        Buttons_->removeButton(b);
        delete b;
    }
    Entries_.clear();
    for (QLabel* note : Notes_)
        delete note;
    Notes_.clear();
    Offered_.clear();
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document)
        return;
    TCoordinateItems& list = document->Coordinates;
    // Offered_ holds indices into the coordinate list, not coordinate numbers. GetItem takes the
    // index, while the titles and notes below go by c.Number.
    Offered_ = OfferedCoordinateSystems(IsThresholdModel(Session_), list.Count());
    const std::string language = Session_->CurrentState.CurrentLanguageName;
    for (size_t i = 0; i < Offered_.size(); ++i) {
        const TCoordinate& c = list.GetItem(Offered_[i]);
        // The symbol in the active language (the list's systems other than the
        // current one are read once, when the period was chosen).
        const TCoordinate fresh(c.Number, language, document);
        // Each clock named and explained: its symbol, its name, what it is for.
        auto* entry =
            new QRadioButton(ToQString(fresh.Symbol + "    " +
                                       ReadCoordinateTypeName(std::to_string(c.Number), language)),
                             Group_);
        entry->setObjectName(QStringLiteral("CoordinateSelectRad%1").arg(i));
        Buttons_->addButton(entry, static_cast<int>(i));
        Group_->layout()->addWidget(entry);
        Entries_.push_back(entry);
        // Only numbers 1 to 5 have an explanation: number 3 reads "message5323". Other entries get
        // no note, so Notes_ may be shorter than Entries_ and must not be indexed by entry.
        if (c.Number >= 1 && c.Number <= 5) {
            const std::string key = "message" + std::to_string(5320 + c.Number);
            auto* note = new QLabel(ToQString(GetMessageText(key, language)), Group_);
            note->setObjectName(QStringLiteral("CoordinateSelectNote%1").arg(i));
            note->setWordWrap(true);
            note->setIndent(24);
            // As tall as its wrapped text in the dialog's width.
            note->setMinimumHeight(note->heightForWidth(width() - 60));
            Group_->layout()->addWidget(note);
            Notes_.push_back(note);
        }
    }
    CheckCurrent();
    ShowGasPseudoTime(*document, language);
    adjustSize();
}

// The box and its note appear and vanish together; when pseudo-time does not apply, their old
// texts stay unread behind the hidden widgets.
void TCoordinateSelectFrm::ShowGasPseudoTime(const TDataManager& document,
                                             const std::string& language) {
    const bool applies = document.GasPseudoTimeApplies();
    PseudoTime_->setVisible(applies);
    PseudoTimeNote_->setVisible(applies);
    if (!applies)
        return;
    const QSignalBlocker quiet(PseudoTime_);
    PseudoTime_->setText(ToQString(GetMessageText("message6301", language)));
    PseudoTime_->setChecked(document.GasPseudoTime());
    // The drawdown is a fraction: 0.25 becomes 25 before the percent sign is added.
    const std::string deepest = FormatNumber(1, 100 * document.DeepestDrawdown()) + " %";
    PseudoTimeNote_->setText(ToQString(GetMessageText("message6302", language) + "\n" +
                                       GetMessageText("message6303", language) + deepest));
    PseudoTimeNote_->setMinimumHeight(PseudoTimeNote_->heightForWidth(width() - 40));
}

// Translates the list's current index into a place in Offered_ and checks that button. In an
// exclusive group the checked button cannot be unchecked directly; checking the selected one
// releases it.
void TCoordinateSelectFrm::CheckCurrent() {
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document)
        return;
    const int selected = SelectedCoordinateEntry(Offered_, document->Coordinates.CurrentIndex);
    for (size_t i = 0; i < Entries_.size(); ++i) {
        const QSignalBlocker quiet(Entries_[i]);
        Entries_[i]->setChecked(static_cast<int>(i) == selected);
    }
}

// Ends with CheckCurrent and not FormShow, because FormShow would delete the button whose click is
// still being handled.
void TCoordinateSelectFrm::CoordinateSelectRadClick(int entry) {
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document)
        return;
    const TAnalysisContext& a = Main_.Analysis();
    const TCoordinateChoice choice =
        ChooseCoordinateEntry(Offered_, entry, document->Coordinates.CurrentIndex,
                              a.MatchingResults, a.ActiveAnalysisWindowName == "AutosimulateFrm");
    if (choice.Action != TCoordinateSwitch::None)
        Main_.SwitchCoordinateSystem(choice);
    // Declined or failed: the entry of the system the plots show stays checked.
    CheckCurrent();
}

// The checks up to the refusal change nothing in the document. A true result means that the period
// was computed in the new system and the plots were redrawn.
bool TMainFrm::SwitchCoordinateSystem(const TCoordinateChoice& choice) {
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document || !Plots_ || choice.Action == TCoordinateSwitch::None)
        return false;
    TCoordinateItems& list = document->Coordinates;
    int system = choice.System;
    // A threshold-gradient model has no system 1: its second entry is system 2.
    if (IsThresholdModel(Session_) && system == 1)
        system = 2;
    // Tested after the mapping above: with a threshold model already on system 2, a choice of 1
    // becomes 2 and ends here as no change.
    if (system < 0 || system >= list.Count() || system == list.CurrentIndex)
        return false;
    TCurrentState& state = Session_->CurrentState;
    TAnalysisDataManager& data = document->AnalysisData;
    // A clock the period cannot be read on is refused with the reason.
    if (const std::string refusal =
            CoordinateRefusal(list.GetItem(system).Number, state.CurrentPeriodType,
                              data.RateHistory, state.CurrentPeriodId);
        !refusal.empty()) {
        ShowMessage(Message("message1"), Message(refusal.c_str()), TMessageKind::Information);
        return false;
    }
    TChartSeriesManager& charts = Plots_->Charts();
    const int previous = list.CurrentIndex;
    // Keeps list.CurrentIndex and state.CurrentCoorId equal and sets the item's language and units
    // before computing. With no unit name chosen, the item keeps its own units. False means that
    // the period gave no data.
    const auto select = [&](int index) {
        list.CurrentIndex = index;
        state.CurrentCoorId = index;
        TCoordinate& c = list.GetItem(index);
        c.SetLanguage(state.CurrentLanguageName);
        if (!state.CurrentUnitName.empty())
            c.SetUnitSystem(state.CurrentUnitName);
        return data.ComputePeriodData(state.CurrentPeriodId, state.CurrentPeriodType, c.Number,
                                      Session_->AnalysisParams);
    };
    try {
        if (!select(system)) {
            // The period has no data in that system (the reason was shown): the
            // plots stay in the one they had.
            select(previous);
            return false;
        }
        // Each specialised plot is a view of the same period beside the match:
        // the match, its pictures and the stored results stay; the flow segments
        // keep their points and are read again on the new clock; the points and
        // the model's curves are drawn on it.
        charts.ValidateFlowSegments();
        // The charts come first; the matched curves, if there is a match, and the specialised
        // model curves are then added to them.
        Plots_->DrawAnalysisCharts();
        if (Analysis().MatchingResults || Analysis().AutoMatchDoneFlag)
            Windows_->Run("RedrawMatchedCurves", {this, Session_, Dm_, this});
        charts.DrawSpecialisedModelCurves();
        Session_->SetModified(true);
        UpdateActions();
        return true;
    } catch (const std::exception& e) {
        ShowMessage(Message("message35"), e.what(), TMessageKind::Error);
        return false;
    }
}

// False means that nothing was changed: pseudo-time does not apply, it already has this setting,
// or the record leaves the table's range. True means that the choice is stored, even if the redraw
// then ended in an error message.
bool TMainFrm::SwitchGasPseudoTime(bool on) {
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document || !document->GasPseudoTimeApplies() || document->GasPseudoTime() == on)
        return false;
    TCurrentState& state = Session_->CurrentState;
    // Only switching on needs the range check; switching off does not use the table.
    if (on) {
        if (const auto range = document->GasPseudoTimeOutOfRange()) {
            const TParamUnitRecord unit = UnitOf("32.2", state.CurrentUnitName);
            const auto span = [&](double low, double high) {
                return ShownText(unit, low, 4, false) + " - " + ShownText(unit, high, 4, true);
            };
            ShowMessage(Message("message1"),
                        Message("message6304") + span(range->RecordLow, range->RecordHigh) +
                            Message("message6305") + span(range->TableLow, range->TableHigh) +
                            Message("message6306"),
                        TMessageKind::Information);
            return false;
        }
    }
    // Off is stored as 2, not 0, so testing this field for non-zero does not tell on from off.
    document->BaseData.TestInfos.GasPseudoTime = on ? 1 : 2;
    Session_->SetModified(true);
    try {
        // The clocks' titles follow the choice; the period is read again on it.
        if (state.CurrentPeriodId >= 0 && document->Coordinates.Count() > 0) {
            BuildCoordinateSystems(*Session_, document->Coordinates.CurrentIndex);
            // Fetched after BuildCoordinateSystems, since a pointer taken earlier might not
            // survive the rebuilding of the list. Number 1 serves when there is no current item.
            const TCoordinate* c = document->Coordinates.Current();
            document->AnalysisData.ComputePeriodData(state.CurrentPeriodId, state.CurrentPeriodType,
                                                     c ? c->Number : 1, Session_->AnalysisParams);
        }
        // Before the plots exist only the data is updated. The drawing order is the same as in
        // SwitchCoordinateSystem.
        if (Plots_) {
            TChartSeriesManager& charts = Plots_->Charts();
            charts.ValidateFlowSegments();
            Plots_->DrawAnalysisCharts();
            if (Analysis().MatchingResults || Analysis().AutoMatchDoneFlag)
                Windows_->Run("RedrawMatchedCurves", {this, Session_, Dm_, this});
            charts.DrawSpecialisedModelCurves();
        }
    } catch (const std::exception& e) {
        ShowMessage(Message("message35"), e.what(), TMessageKind::Error);
    }
    // Runs after an error too, because the document has been modified by then.
    UpdateActions();
    return true;
}

// Registers the dialog's factory under its name, so other code can open it through the registry
// without including the form.
void RegisterMainWindowDialogs(TWindowRegistry& windows) {
    windows.Register("TCoordinateSelectFrm",
                     [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
                         // The form needs a real TMainFrm for its switch methods. With another
                         // main window, or none, the cast gives null and a stub window of the same
                         // name is returned, so the caller still receives a widget.
                         auto* main = dynamic_cast<TMainFrm*>(c.Main);
                         if (!main)
                             return std::make_unique<TStubWindowFrm>("TCoordinateSelectFrm");
                         return std::make_unique<TCoordinateSelectFrm>(*main, c.Session, c.Parent);
                     });
}

} // namespace tavix
