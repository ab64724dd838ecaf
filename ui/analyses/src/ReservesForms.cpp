/*
 * Provides the windows for average pressure and reserves: ten selectable pressure methods, a line
 * fit on two linked plots, and a material balance from a typed radius. The windows gather input
 * and show results, while presenters and free functions do the computing. In the plot window
 * LoadPlots draws the record and gives the plotted points to the presenter; clicks and drags on
 * the log-log plot change the presenter's band, and the presenter's change callback leads to
 * ShowFit, which redraws the line, the note and the grids. Numbers stay in internal units, and the
 * fields, axes and grids convert them for display. Results are also left as properties on the
 * windows, for checks from outside.
 */
#include "tavix/ui/analyses/ReservesForms.h"

#include "BandView.h"
#include "WindowPanels.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

// A number field for positive values of a quantity (a typed 0 is the window's
// to refuse).
TNumberBox* PositiveBox(QWidget* parent, const char* name, double value, TQuantity quantity) {
    auto* box = new TNumberBox(parent);
    box->setObjectName(name);
    // The upper bound is only a wide limit; a caller with a narrower range sets its own maximum
    // afterwards, as the saturation field does with 1.
    box->setRange(0, 1e15);
    box->SetQuantity(quantity);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// Enter in an edit ends its edit and moves the focus to a button. A number
// field's edit ends here, not on the focus change, which reaches no field of
// a window that is not the active one; a refused text keeps the focus there.
bool EnterMovesTo(QObject* watched, QEvent* event, QWidget* edit, QWidget* button) {
    if (event->type() != QEvent::KeyPress)
        return false;
    // The key may arrive at the number field or at the line edit inside it, so both count as
    // inside. For the same reason the windows install their filter on both objects.
    const bool inside = watched == edit || (edit && watched && watched->parent() == edit);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (inside && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The key is consumed even when the text is refused. Passed on, Enter would reach the
        // dialog and could press its default button with the old value still in the field.
        auto* box = qobject_cast<TNumberBox*>(edit);
        if (!box || box->EndEdit())
            button->setFocus();
        return true;
    }
    return false;
}

} // namespace

// ---- TInputPavgFrm -----------------------------------------------------------

TInputPavgFrm::TInputPavgFrm(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName("InputPavgFrm");
    setWindowTitle(QStringLiteral("输入Pavg值"));
    Label1 = new QLabel(QStringLiteral("请输入Pavg值："), this);
    Label1->setObjectName("Label1");
    PavgEdit = PositiveBox(this, "PavgEdit", 30, TQuantity::Pressure);
    PavgEdit->installEventFilter(this);
    PavgEdit->Edit()->installEventFilter(this);
    Label2 = new QLabel(QStringLiteral("MPa"), this);
    Label2->setObjectName("Label2");
    UnitLabelOf(Label2, "2.8");
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(PavgEdit, 1);
    row->addWidget(Label2);
    QHBoxLayout* buttons = OkCancelHelpRow(this, OkBtn, CancelBtn, Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, "64.htm"); });
}

// The value is in the internal unit whatever unit the field shows, and SetValue expects the same.
double TInputPavgFrm::GetValue() const {
    return PavgEdit->InternalValue();
}

void TInputPavgFrm::SetValue(double value) {
    PavgEdit->SetInternalValue(value);
}

// Changes the unit of the field and, after SetPrompt, the unit in the label too. Call it after
// SetPrompt: before it there is no prompt to change, and the unit text given there would replace
// this one.
void TInputPavgFrm::SetUnit(const TParamUnitRecord& unit) {
    PavgEdit->SetUnit(unit);
    if (Prompt_ && !unit.UnitLabel.empty()) {
        // A reference into the stored prompt, so that ApplyLanguage later writes the new unit and
        // not the one first given.
        QString& label = (*Prompt_)[2];
        // What follows the slash is kept and only the pressure part is replaced: "MPa/h" with the
        // unit psi becomes "psi/h", and a plain "MPa" becomes "psi".
        const int rate = label.indexOf(QLatin1Char('/'));
        const QString per = rate >= 0 ? label.mid(rate) : QString();
        label = ToQString(unit.UnitLabel) + per;
        Label2->setProperty("tavixUnitSuffix", per);
        Label2->setText(label);
    }
}

// Replaces the window's own texts for good: they are stored, and ApplyLanguage writes them again
// at each change of language. The caller must therefore pass them already translated.
void TInputPavgFrm::SetPrompt(const QString& caption, const QString& prompt, const QString& unit) {
    Prompt_ = {caption, prompt, unit};
    ApplyLanguage(ActiveLanguage());
}

void TInputPavgFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    // Written after the base class has done its part, so the caller's texts are the ones that
    // stay.
    if (Prompt_) {
        setWindowTitle((*Prompt_)[0]);
        Label1->setText((*Prompt_)[1]);
        Label2->setText((*Prompt_)[2]);
    }
}

bool TInputPavgFrm::eventFilter(QObject* watched, QEvent* event) {
    if (EnterMovesTo(watched, event, PavgEdit, OkBtn))
        return true;
    return TLanguageFrm::eventFilter(watched, event);
}

// ---- TPressureSelectFrm ------------------------------------------------------

TPressureSelectFrm::TPressureSelectFrm(TDocumentSession* session, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session) {
    setObjectName("PressureSelectFrm");
    setWindowTitle(QStringLiteral("压力选择"));
    // Without a session there is no presenter, and the window opens but Button1Click stops after
    // clearing the old results.
    if (Session_)
        Presenter_ = std::make_unique<TPressureSelectPresenter>(*Session_);
    Language_ = ActiveLanguage();
    Label1 = new QLabel(QStringLiteral("方法选择"), this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(QStringLiteral("计算结果"), this);
    Label2->setObjectName("Label2");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("计算"), this);
    Button1->setObjectName("Button1");
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(Label1);
    const auto& methods = TenMethods();
    // The position in TenMethods is the method's number everywhere in this window: box i,
    // ticked[i], captions[i] and the Method of a result line all mean the same one.
    for (size_t i = 0; i < methods.size(); ++i) {
        Methods[i] = new QCheckBox(QString::fromUtf8(methods[i].Caption), this);
        Methods[i]->setObjectName(methods[i].Box);
        Methods[i]->setChecked(true);
        boxes->addWidget(Methods[i]);
    }
    boxes->addStretch(1);
    boxes->addWidget(Button1);
    auto* results = new QVBoxLayout;
    results->addWidget(Label2);
    results->addWidget(Memo1, 1);
    BalanceLabel = new QLabel(this);
    BalanceLabel->setObjectName("BalanceLabel");
    BalanceLabel->setWordWrap(true);
    results->addWidget(BalanceLabel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(results, 1);
    resize(720, 380);

    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    // Asks until the rate is above zero or the user cancels; an empty result means cancelled. The
    // evaluation receives this function and calls it itself, so a dialog may open in the middle of
    // a calculation.
    AskRmdp = [this]() -> std::optional<double> {
        for (;;) {
            // A new dialog for each attempt, so after a refused value the proposal below is back
            // in the field.
            TInputPavgFrm dialog(this);
            dialog.SetPrompt(ToQString(GetMessageText("message4918", Language_)),
                             ToQString(GetMessageText("message4917", Language_)),
                             QStringLiteral("MPa/h"));
            // The build-up rate, per hour as the help page gives it: in the unit
            // system's pressure per hour.
            dialog.SetUnit(UnitOf("2.8", ActiveUnitSystem()));
            // 0.01 per day expressed per hour, about 0.000417, set in the internal unit; the field
            // converts it to the unit chosen above.
            dialog.SetValue(0.01 / 24);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            if (dialog.GetValue() > 0)
                return dialog.GetValue();
            ShowMessage(GetMessageText("message4903", Language_));
        }
    };
    connect(Button1, &QPushButton::clicked, this, &TPressureSelectFrm::Button1Click);
}

void TPressureSelectFrm::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    // Lines already in the memo are not translated here; the next calculation writes them in the
    // new language.
    Language_ = language;
}

void TPressureSelectFrm::Button1Click() {
    // Everything from the last run is cleared before the first return, so a run that stops early
    // cannot leave old numbers that look like new ones.
    Memo1->clear();
    // The property names count from 1 and the methods from 0: method 0 is found under Pavg1 and
    // method 9 under Pavg10.
    for (int i = 1; i <= 10; ++i)
        setProperty(("Pavg" + std::to_string(i)).c_str(), NAN);
    setProperty("PavgBalance", NAN);
    BalanceLabel->clear();
    if (!Presenter_)
        return;
    // The material balance needs no line and holds on any period.
    const TBalancePressure balance = Presenter_->EvaluateBalance();
    BalanceLabel->setText(ToQString(Presenter_->BalanceText(balance, Language_)));
    setProperty("PavgBalance", balance.Value);
    // The line may have been fitted since the window opened.
    if (!Presenter_->Load()) {
        // A failed Load leaves the message key in Problem. The balance shown above stays, as it
        // does not depend on the line.
        ShowMessage(GetMessageText(Presenter_->Problem, Language_));
        return;
    }
    std::array<bool, 10> ticked{};
    std::array<std::string, 10> captions;
    for (size_t i = 0; i < Methods.size(); ++i) {
        ticked[i] = Methods[i]->isChecked();
        captions[i] = Methods[i]->text().toStdString();
    }
    try {
        // Evaluate hands over its lines together. If it throws, none has been appended, and the
        // user sees an empty memo with one general message.
        for (const auto& line : Presenter_->Evaluate(ticked, captions, AskRmdp, Language_)) {
            Memo1->appendPlainText(ToQString(line.Text));
            // Each value for the scenario checks (NaN: not computed).
            setProperty(("Pavg" + std::to_string(line.Method + 1)).c_str(), line.Value);
        }
    } catch (const std::exception&) {
        ShowMessage(GetMessageText("message4915", Language_));
    }
}

// ---- TPressParamInFrm --------------------------------------------------------

TPressParamInFrm::TPressParamInFrm(TReservesPresenter& presenter, QWidget* parent)
    : TLanguageFrm(parent), Presenter_(presenter) {
    setObjectName("PressParamInFrm");
    setWindowTitle(QStringLiteral("储量计算时参数输入"));
    Language_ = ActiveLanguage();
    lbl1 = new QLabel(QStringLiteral("请输入 PVT压力："), this);
    lbl1->setObjectName("lbl1");
    lbl2 = new QLabel(QStringLiteral("含油饱和度："), this);
    lbl2->setObjectName("lbl2");
    lbl3 = new QLabel(QStringLiteral("MPa"), this);
    lbl3->setObjectName("lbl3");
    lbl4 = new QLabel(QStringLiteral("小数    "), this);
    lbl4->setObjectName("lbl4");
    // The fields start from what the presenter has stored. The dialog holds the presenter by
    // reference, so the presenter must outlive it.
    const TReserveParameters p = Presenter_.Parameters();
    edt1 = PositiveBox(this, "edt1", p.StaticPressure, TQuantity::Pressure);
    // The PVT pressure in the unit system's pressure unit.
    edt1->SetUnit(UnitOf("2.8", ActiveUnitSystem()));
    UnitLabelOf(lbl3, "2.8");
    edt2 = PositiveBox(this, "edt2", p.Saturation, TQuantity::Fraction);
    // Narrows the field to 0 to 1, since a saturation is a fraction. A typed 0 still gets through
    // and is left to the check on OK.
    edt2->setMaximum(1);
    btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName("btn1");
    auto* grid = new QGridLayout;
    grid->addWidget(lbl1, 0, 0);
    grid->addWidget(edt1, 0, 1);
    grid->addWidget(lbl3, 0, 2);
    grid->addWidget(lbl2, 1, 0);
    grid->addWidget(edt2, 1, 1);
    grid->addWidget(lbl4, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    connect(btn1, &QPushButton::clicked, this, &TPressParamInFrm::btn1Click);
}

void TPressParamInFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    Language_ = language;
    // Kinds 0 and 1 have a label of their own. A negative kind means that no saturation is asked
    // for: the field is disabled, and btn1Click leaves the stored value alone.
    const int kind = Presenter_.Parameters().SaturationKind;
    if (kind == 0)
        lbl2->setText(ToQString(GetMessageText("message235", language)));
    else if (kind == 1)
        lbl2->setText(ToQString(GetMessageText("message377", language)));
    edt2->setEnabled(kind >= 0);
}

void TPressParamInFrm::btn1Click() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    // Begins with a copy of the stored parameters, so members that have no field here keep their
    // values when the whole set is stored.
    TReserveParameters p = Presenter_.Parameters();
    p.StaticPressure = edt1->InternalValue();
    if (p.SaturationKind >= 0)
        p.Saturation = edt2->value();
    const std::string problem = Presenter_.CheckParameters(p);
    // The check returns the key of a message, or an empty string when both values pass. Two of the
    // keys concern the saturation and put the focus there; for the others it goes to the pressure.
    if (!problem.empty()) {
        // Nothing is stored until both values pass.
        ShowMessage(GetMessageText(problem, Language_));
        (problem == "message400" || problem == "message376" ? edt2 : edt1)->setFocus();
        return;
    }
    // Stored before the dialog closes, because the reserves window asks the presenter afterwards
    // whether anything is still needed and does not look at the dialog's result.
    Presenter_.StoreParameters(p);
    accept();
}

// ---- TReservesFrm ------------------------------------------------------------

TReservesFrm::TReservesFrm(TDocumentSession* session, bool buildup, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session), Buildup_(buildup) {
    // The buildup flag decides the object name, the title, the kind of the second plot, how that
    // plot is scaled and whether there is a side pane. It is set once here and the members test it
    // later.
    setObjectName(buildup ? "Cljs_Ylhf_YcFrm" : "Cljs_yljlFrm");
    setWindowTitle(buildup ? QStringLiteral("储量计算_压力恢复 '压差曲线法'")
                           : QStringLiteral("储量计算_压力降落[Y函数法]"));
    if (Session_)
        Presenter_ = std::make_unique<TReservesPresenter>(*Session_, buildup);
    Language_ = ActiveLanguage();
    // The charts get the address of this context, so the language has to be in it before
    // MakePlots, and ApplyLanguage changes it in place.
    Context_.Language = Language_;

    DCSplitPanel1 = FillingSplitter(this);
    Panel11 = Panel(DCSplitPanel1, "Panel11");
    Panel12 = Panel(DCSplitPanel1, "Panel12");

    // Must exist before MakePlots, which hands the menu to the mouse handling of the log-log plot.
    PopupMenu = BandPopupMenu(this, QStringLiteral("删除"), &TReservesFrm::DeleteBandClick);

    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    // The presenter decides the outcome, not the button that closed the dialog. Closing it without
    // storing leaves the parameters missing, and the answer is false.
    AskParameters = [this] {
        if (!Presenter_)
            return false;
        TPressParamInFrm dialog(*Presenter_, this);
        dialog.exec();
        return !Presenter_->NeedsParameters();
    };
    if (Presenter_)
        Presenter_->OnChanged = [this] { ShowFit(); };
    // Two plots side by side need the whole area.
    setProperty("OpenMaximized", true);
    MakePlots();
    // The grids and their button exist for the drawdown method only. In the build-up window the
    // pointers stay unset, which ShowGrids and showEvent test for.
    if (!Buildup_)
        MakeSidePane();
}

namespace {

QTableWidget* ValueGrid(QWidget* parent, const char* name) {
    auto* grid = new QTableWidget(0, 3, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The values and units always whole; the names take what is left.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    return grid;
}

void FillGrid(QTableWidget& grid, const std::vector<std::array<std::string, 3>>& rows) {
    // Sets the exact number of rows, so a shorter result leaves no rows of the last one. Items in
    // the remaining cells are replaced, and the table deletes the old ones.
    grid.setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < 3; ++j)
            grid.setItem(static_cast<int>(i), static_cast<int>(j),
                         new QTableWidgetItem(ToQString(rows[i][j])));
    // A stretched first column takes its width from the grid. Only a grid without that mode, such
    // as the one of the material balance window, has its names column fitted to the text.
    if (grid.horizontalHeader()->sectionResizeMode(0) != QHeaderView::Stretch)
        grid.resizeColumnToContents(0);
}

} // namespace

void TReservesFrm::MakeSidePane() {
    Panel13 = Panel(DCSplitPanel1, "Panel13");
    // The cast is unchecked and relies on Panel giving its widget a vertical box layout.
    auto* layout = static_cast<QVBoxLayout*>(Panel13->layout());
    layout->setContentsMargins(4, 4, 4, 4);
    Button1 = new QPushButton(QStringLiteral("从记录计算"), Panel13);
    Button1->setObjectName("Button1");
    Label1 = new QLabel(QStringLiteral("输入参数"), Panel13);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(QStringLiteral("计算结果"), Panel13);
    Label2->setObjectName("Label2");
    InputGrid = ValueGrid(Panel13, "InputGrid");
    ResultGrid = ValueGrid(Panel13, "ResultGrid");
    layout->addWidget(Button1);
    layout->addWidget(Label1);
    layout->addWidget(InputGrid, 2);
    layout->addWidget(Label2);
    layout->addWidget(ResultGrid, 3);
    // The shares 3, 3 and 2 are the same proportions that showEvent sets at first, so the panes
    // keep them when the window is resized.
    DCSplitPanel1->setStretchFactor(0, 3);
    DCSplitPanel1->setStretchFactor(1, 3);
    DCSplitPanel1->setStretchFactor(2, 2);
    connect(Button1, &QPushButton::clicked, this, &TReservesFrm::Button1Click);
}

// Does nothing without a presenter or without the side pane, so ShowFit and ApplyLanguage can call
// it in either mode.
void TReservesFrm::ShowGrids() {
    if (!Presenter_ || !InputGrid)
        return;
    const std::string units = ActiveUnitSystem();
    FillGrid(*InputGrid, Presenter_->InputRows(Language_, units));
    FillGrid(*ResultGrid, Presenter_->ResultRows(Language_, units));
}

// Returns true when the fit has the parameters it needs, asking for them if necessary. The caller
// must have tested Presenter_ before. False means that the user gave none, and the caller then
// leaves the band as it is.
bool TReservesFrm::EnsureParameters() {
    if (!Presenter_->NeedsParameters())
        return true;
    const TReserveParameters p = Presenter_->Parameters();
    // The message is for a pressure that was given but is not above the largest one of the record:
    // 25 against a largest of 27.3 brings it up. A missing pressure, 0, goes straight to the
    // dialog without it.
    if (p.StaticPressure > 0 && !(p.StaticPressure > Presenter_->LargestPressure()))
        ShowMessage(GetMessageText("message139", Language_));
    if (!AskParameters || !AskParameters())
        return false;
    // The plots and the band's points are built again with the parameters just stored, before the
    // caller goes on to change the band.
    LoadPlots();
    return true;
}

void TReservesFrm::Button1Click() {
    if (!Presenter_ || !EnsureParameters())
        return;
    // On failure the presenter leaves the message key in Problem. The band is drawn again in both
    // cases, so the plot shows what the presenter holds.
    if (!Presenter_->UsePseudoSteadyRange())
        ShowMessage(GetMessageText(Presenter_->Problem, Language_));
    SyncBand();
}

TReservesFrm::~TReservesFrm() {
    // The series were built on the charts, and the charts are child widgets that live until the
    // base class is destroyed. Clearing here, first of all, takes the series away while charts and
    // context still exist.
    Series_.clear();
}

void TReservesFrm::MakePlots() {
    LogLogChart = new TYYCSDSTChart(Panel11, &Context_);
    // LoadPlots and ShowFit test the type of this chart by a cast before they remove line series,
    // so a different chart class here affects them too.
    if (Buildup_)
        SecondChart = new TBDSTChart_new(Panel12, &Context_);
    else
        SecondChart = new TPPDChart(Panel12, &Context_);
    for (const auto& [panel, chart] : {std::pair<QWidget*, TBaseChart*>{Panel11, LogLogChart},
                                       std::pair<QWidget*, TBaseChart*>{Panel12, SecondChart}}) {
        panel->layout()->addWidget(chart);
        chart->ApplyCompactFontSizes();
        // The copy chart = chart is needed because C++17 does not let a lambda capture a
        // structured binding by its name.
        connect(chart, &TBaseChart::mouseDoubleClick, this, [this, chart = chart](QMouseEvent*) {
            Maximizer_.Toggle(*this, *DCSplitPanel1, chart);
        });
    }
    // Named for the screenshot and scenario steps that click on them.
    LogLogChart->setObjectName("LogLogChart");
    SecondChart->setObjectName("SecondChart");
    LogLogChart->yAxis2->setVisible(false);
    // The selection is passed as a function and not as a pointer, so that it is looked up when
    // needed and is null when there is no presenter.
    ConnectBandMouse(
        *LogLogChart,
        [this]() -> const TBandSelection* { return Presenter_ ? &Presenter_->Band : nullptr; },
        [this](double x) { LogLogClick(x); }, PopupMenu);
    // The selection changes when a drag ends, not on each mouse move, so the fit is not repeated
    // all the way along.
    LogLogChart->ColorBand->OnEndDrag = [this](TCustomBand&) { BandEdgeDragged(); };
}

void TReservesFrm::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    // Loading and sizing belong to the first show. Later shows, as after hiding the window, keep
    // the user's pane widths and the band.
    if (!Shown_) {
        Shown_ = true;
        if (Buildup_)
            if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
                frame->showMaximized();
        // The two plots three eighths of the width each, the side pane the rest.
        if (Panel13) {
            // The splitter may still be narrow at this point, so at least 600 is assumed. A width
            // of 1200 gives 450, 450 and 300, and the minimum gives 225, 225 and 150.
            const int w = std::max(DCSplitPanel1->width(), 600);
            DCSplitPanel1->setSizes({w * 3 / 8, w * 3 / 8, w / 4});
        }
        LoadPlots();
    }
}

void TReservesFrm::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    Context_.Language = language;
    if (QAction* remove = PopupMenu->findChild<QAction*>("DeleteBand"))
        remove->setText(language == "english" ? QStringLiteral("Delete") : QStringLiteral("删除"));
    ShowGrids();
    // Titles and axis labels are made in LoadPlots, so a new language needs a full reload. Before
    // the first show this is left to showEvent, which loads in the language stored above.
    if (Shown_)
        LoadPlots();
}

// Rebuilds both plots from the record. The old series go first, so a failed Load leaves empty
// plots, and ShowFit then clears the line, the note and the results to match. The band's points
// are handed over at the end because they come from the series drawn here.
void TReservesFrm::LoadPlots() {
    if (auto* semilog = dynamic_cast<TBDSTChart*>(SecondChart))
        semilog->RemoveLineSeries();
    Series_.clear();
    if (!Presenter_ || !Presenter_->Load()) {
        ShowFit();
        return;
    }
    const TData& r = Presenter_->Record();
    // Styles, names and fills a new series and moves it into Series_, which owns it. The returned
    // reference is to the series itself and not to its pointer, so it stays good after the move
    // and while further series are added.
    const auto add = [this](auto made, const TaryDouble& x, const TaryDouble& y) -> TBaseSeries& {
        TBaseSeries& series = *made;
        series.ApplyStyle();
        series.SetTitle(ReadSeriesName(std::to_string(series.Kind()), Language_));
        series.AddPoints(x, y);
        Series_.push_back(std::move(made));
        return series;
    };
    TBaseSeries& measured =
        add(std::make_unique<TActualCurveSeries>(*LogLogChart, "COORDDT;COORDDP", 3), r.COORDDT,
            r.COORDDP);
    add(std::make_unique<TActualDerivatCurveSeries>(*LogLogChart, "COORDDT;DPDT_DT", 4), r.COORDDT,
        r.DPDT_DT);
    add(std::make_unique<TActualCurveSeries>(*SecondChart, Buildup_ ? "" : "DT;PPD", 2),
        Presenter_->SecondX, Presenter_->SecondY);

    const TDataManager* d = Session_->DataManager();
    const std::string well = d ? d->BaseData.WellBaseInfo.WellName : std::string();
    const std::string date = d ? d->BaseData.TestDate : std::string();
    const std::string subtitle = GetMessageText("message137", Language_) + ":" + well +
                                 std::string(15, ' ') + GetMessageText("message138", Language_) +
                                 ":" + date;
    LogLogChart->SetTitleText(ToQString(
        (Buildup_ ? GetMessageText("message392", Language_) + " " : std::string()) + subtitle));
    SecondChart->SetTitleText(ToQString((Buildup_ ? GetMessageText("message243", Language_)
                                                  : GetMessageText("message6110", Language_)) +
                                        " " + subtitle));
    // Pseudo-pressure analyses (method 0) plot the pseudo-pressure change.
    const bool pressure = !d || d->BaseData.TestInfos.LiquidAMethod != 0;
    // The points are in MPa; the axis shows the unit system's pressure.
    const TParamUnitRecord shownPressure = UnitOf("32.2", ActiveUnitSystem());
    SetAxisUnit(LogLogChart->yAxis, shownPressure);
    SetAxisUnit(LogLogChart->yAxis2, shownPressure);
    LogLogChart->yAxis->setLabel(
        (pressure ? QStringLiteral("△p,(d△p’/d△t)*△t, ") : QStringLiteral("△m,△m＇*△t, ")) +
        ToQString(shownPressure.UnitLabel));
    LogLogChart->xAxis->setLabel(QStringLiteral("△t, h"));
    // Pf - Pws, a pressure; dp/dt, a pressure per hour: both in the unit
    // system's pressure unit.
    SetAxisUnit(SecondChart->yAxis, shownPressure);
    SecondChart->yAxis->setLabel(
        Buildup_
            ? QStringLiteral("Log10 ( Pf - Pws ), ") + ToQString(shownPressure.UnitLabel)
            : QStringLiteral("△p’, ") + ToQString(shownPressure.UnitLabel) + QStringLiteral("/h"));
    SecondChart->xAxis->setLabel(QStringLiteral("△t, h"));

    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    // A logarithmic axis cannot start at zero or below, so the lower end is held at 1e-5 or more.
    // The y range comes before the x range in this call.
    if (LogLogChart->GetActualDataExtents(xMin, xMax, yMin, yMax))
        LogLogChart->SetLogAxesRange(std::max(yMin, 1e-5), yMax, xMin, xMax);
    // The second plot from its points: the smallest non-zero to the largest.
    double sx0 = INFINITY, sx1 = -INFINITY, sy0 = INFINITY, sy1 = -INFINITY;
    // The first point is left out, and points that are not finite are skipped. The limits start at
    // plus and minus infinity, so they stay infinite when no point qualifies.
    for (size_t i = 1; i < Presenter_->SecondX.size(); ++i) {
        const double x = Presenter_->SecondX[i], y = Presenter_->SecondY[i];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (x > 0)
            sx0 = std::min(sx0, x);
        sx1 = std::max(sx1, x);
        // Only positive values count for the y limits, since zero and negative ones have no place
        // on a logarithmic scale.
        if (y > 0) {
            sy0 = std::min(sy0, y);
            sy1 = std::max(sy1, y);
        }
    }
    // A finite lower limit means that at least one point was found, which makes the matching upper
    // limit finite as well. Otherwise the axes keep the range they had.
    if (std::isfinite(sx0) && std::isfinite(sy0)) {
        if (Buildup_) {
            // Whole hours around the points. Times from 3 to 23.4 give 2 to 24: the small step of
            // 0.01 moves a start that falls on a whole hour down to the one before, so the point
            // does not sit on the frame. The range does not go below 0.
            SecondChart->xAxis->setRange(std::floor(std::max(sx0 - 0.01, 0.0)),
                                         std::floor(sx1) + 1);
            // Whole decades around the points: values from 0.03 to 4.2 give an axis from 0.01 to
            // 10.
            SecondChart->yAxis->setRange(std::pow(10, std::floor(std::log10(sy0))),
                                         std::pow(10, std::ceil(std::log10(sy1))));
        } else {
            SecondChart->SetLogAxesRange(sy0, sy1, sx0, sx1);
        }
    }
    // Pairs the plotted points with their index in the source data, so that a band chosen among
    // plotted points can be traced back to the record even where the two are numbered differently.
    std::vector<int> points;
    for (int i = 0; i < static_cast<int>(measured.XValues().size()); ++i)
        points.push_back(measured.SourceIndex(i));
    Presenter_->SetBandPoints(measured.XValues(), points);
    ShowFit();
}

void TReservesFrm::LogLogClick(double x) {
    if (!Presenter_)
        return;
    // The static pressure and the saturation come first.
    if (!EnsureParameters())
        return;
    // Comes after EnsureParameters, which may reload the plots and set the band's points anew; a
    // click handed over earlier would meet the old points. The click may return a message, and the
    // band is drawn in either case.
    const TBandSelection::TClick click = Presenter_->Band.Click(x);
    if (!click.MessageKey.empty())
        ShowMessage(GetMessageText(click.MessageKey, Language_));
    SyncBand();
}

void TReservesFrm::BandEdgeDragged() {
    if (!Presenter_)
        return;
    // The drawn edge is taken into the selection first, and SyncBand then draws the selection. In
    // the other order the drag would be overwritten by the old position.
    DragBandEdge(Presenter_->Band, *LogLogChart->ColorBand);
    SyncBand();
}

void TReservesFrm::DeleteBandClick() {
    if (Presenter_)
        Presenter_->Band.Restore();
    SyncBand();
}

// Goes one way, from the presenter's selection to the band on the log-log plot. Change the
// selection and then call this; a change made only to the drawn band is lost at the next call.
void TReservesFrm::SyncBand() {
    ShowBand(*LogLogChart->ColorBand, Presenter_ ? &Presenter_->Band : nullptr);
    LogLogChart->replot();
}

// Brings the second plot, the note, the grids and the window's properties in line with the
// presenter's current result. It runs after each load and whenever the presenter reports a change,
// so it must cope with no presenter and with no fit, and it removes the old line before anything
// else.
void TReservesFrm::ShowFit() {
    if (auto* semilog = dynamic_cast<TBDSTChart*>(SecondChart))
        semilog->RemoveLineSeries();
    SecondChart->FittedLines.DeleteLines();
    TChartNote* note = SecondChart->ResultAnnotation;
    const bool fitted = Presenter_ && Presenter_->Result().Fitted;
    TCustomBand* band = SecondChart->ColorBand;
    if (fitted) {
        const TReserves& r = Presenter_->Result();
        // The build-up line has a slope and an intercept. The drawdown result is a constant level,
        // drawn as a line of slope 0.
        if (Buildup_)
            SecondChart->AddFitLine(r.Slope, r.Intercept);
        else
            SecondChart->AddFitLine(0, r.Level);
        note->setText(ToQString(Presenter_->Note(Language_, ActiveUnitSystem())));
        // The band's points on the second plot: by elapsed time.
        const TData& rec = Presenter_->Record();
        // The first and last point of the fit are indexes into the record, and the second plot
        // needs their times. The smaller time becomes the start below: 12 and 5 give a band from 5
        // to 12.
        const double a = rec.DT[size_t(Presenter_->FirstRecordPoint())];
        const double b = rec.DT[size_t(Presenter_->LastRecordPoint())];
        if (band) {
            band->SetStartValue(std::min(a, b));
            band->SetEndValue(std::max(a, b));
            // This band only mirrors the choice made on the log-log plot, so the user cannot move
            // it here.
            band->SetAllowDrag(false);
            band->SetVisible(true);
        }
    } else if (band) {
        band->Reset();
        band->SetVisible(false);
        if (Presenter_ && !Presenter_->Result().Problem.empty())
            ShowMessage(GetMessageText(Presenter_->Result().Problem, Language_));
    }
    // The results for the scenario checks (NaN: none).
    const TReserves none;
    // Without a fit this refers to the empty result, which lives until the end of the method. The
    // properties are then NaN and not 0, so that no result can be told from a result of zero.
    const TReserves& shown = fitted ? Presenter_->Result() : none;
    setProperty("PoreVolume", fitted ? shown.PoreVolume : NAN);
    setProperty("Area", fitted ? shown.Area : NAN);
    setProperty("Reserve", fitted ? shown.Reserve : NAN);
    setProperty("SurfaceReserve", fitted ? shown.SurfaceReserve : NAN);
    setProperty("LinePoreVolume", fitted ? shown.LinePoreVolume : NAN);
    ShowGrids();
    note->setVisible(fitted && !note->text().isEmpty());
    SecondChart->SelectorActive = fitted;
    // Redraws the log-log plot only; the second plot is drawn once by the last line, after all its
    // parts have been changed.
    SyncBand();
    SecondChart->replot();
}

// ---- TCljs_WzphFrm -----------------------------------------------------------

TCljs_WzphFrm::TCljs_WzphFrm(TDocumentSession* session, QWidget* parent)
    : TLanguageFrm(parent), Session_(session) {
    setObjectName("Cljs_WzphFrm");
    setWindowTitle(QStringLiteral("储量计算_物质平衡法"));
    Language_ = ActiveLanguage();
    Label2 = new QLabel(QStringLiteral("请输入井供给半径："), this);
    Label2->setObjectName("Label2");
    Edit1 = PositiveBox(this, "Edit1", 0, TQuantity::Length);
    Edit1->installEventFilter(this);
    Edit1->Edit()->installEventFilter(this);
    Label3 = new QLabel(QStringLiteral("m"), this);
    Label3->setObjectName("Label3");
    // The drainage radius in the unit system's length unit.
    Edit1->SetUnit(UnitOf("11.1", ActiveUnitSystem()));
    UnitLabelOf(Label3, "11.1");
    StringGrid = new QTableWidget(0, 3, this);
    StringGrid->setObjectName("StringGrid");
    StringGrid->horizontalHeader()->hide();
    StringGrid->verticalHeader()->hide();
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->setColumnWidth(0, 160);
    StringGrid->setColumnWidth(1, 115);
    StringGrid->setColumnWidth(2, 121);
    StringGrid->horizontalHeader()->setStretchLastSection(true);
    Button1 = new QPushButton(QStringLiteral("计算"), this);
    Button1->setObjectName("Button1");
    auto* row = new QHBoxLayout;
    row->addWidget(Label2);
    row->addWidget(Edit1, 1);
    row->addWidget(Label3);
    row->addWidget(Button1);
    // The radius of the matched closed circle, offered.
    RadiusNote = new QLabel(this);
    RadiusNote->setObjectName("RadiusNote");
    RadiusNote->setWordWrap(true);
    RadiusNote->hide();
    // Offers the radius from the matched closed circle when there is one. A result that is not
    // finite means there is none: the field stays at 0, which Button1Click refuses, and the note
    // stays hidden.
    if (Session_) {
        const double re = MatchedClosedRadius(*Session_);
        if (std::isfinite(re)) {
            Edit1->SetInternalValue(re);
            RadiusNote->setText(ToQString(GetMessageText("message7316", Language_)));
            RadiusNote->show();
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(RadiusNote);
    layout->addWidget(StringGrid, 1);
    resize(540, 260);
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    connect(Button1, &QPushButton::clicked, this, &TCljs_WzphFrm::Button1Click);
}

void TCljs_WzphFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    Language_ = language;
    // A text in the note marks that a radius was offered, so an empty note is left empty and not
    // filled by a change of language.
    if (RadiusNote && !RadiusNote->text().isEmpty())
        RadiusNote->setText(ToQString(GetMessageText("message7316", language)));
    // The rows are made again from the stored result, without a new calculation, so the radius
    // typed since then has no effect on them.
    if (Result_.Computed)
        ShowRows();
}

void TCljs_WzphFrm::ShowRows() {
    FillGrid(*StringGrid, MaterialBalanceRows(Result_, Language_, ActiveUnitSystem()));
}

bool TCljs_WzphFrm::eventFilter(QObject* watched, QEvent* event) {
    if (EnterMovesTo(watched, event, Edit1, Button1))
        return true;
    return TLanguageFrm::eventFilter(watched, event);
}

void TCljs_WzphFrm::Button1Click() {
    StringGrid->setRowCount(0);
    // Reset together with the grid. Otherwise a change of language after a refused input would
    // bring back the rows of the result before it.
    Result_ = {};
    if (!Session_ || !Session_->DataManager())
        return;
    try {
        const double re = Edit1->InternalValue();
        // Written as a negation so that NaN is refused along with zero and negative values.
        if (!(re > 0)) {
            ShowMessage(GetMessageText("message4904", Language_));
            return;
        }
        double rw = 0, tp = 0;
        // Also fills rw and tp, which are passed by reference and go into the balance below.
        const TReservesInputs in = MaterialBalanceInputs(*Session_, rw, tp);
        const int kind = ReserveSaturationKind(in.FluidKind);
        // Kinds 0 and 1 each need a saturation above zero and have their own message for a missing
        // one. Other kinds go on without this check.
        if (kind == 0 && !(in.Saturation > 0)) {
            ShowMessage(GetMessageText("message4912", Language_));
            return;
        }
        if (kind == 1 && !(in.Saturation > 0)) {
            ShowMessage(GetMessageText("message4913", Language_));
            return;
        }
        const TMaterialBalance r = MaterialBalanceReserves(re, rw, tp, in);
        // Problem has two uses. When nothing was computed it is the reason, and the run ends here;
        // with a computed result it is a remark, shown at the end after the rows.
        if (!r.Computed) {
            ShowMessage(GetMessageText(r.Problem, Language_));
            return;
        }
        Result_ = r;
        setProperty("PoreVolume", r.PoreVolume);
        setProperty("Reserve", r.Reserve);
        setProperty("SurfaceReserve", r.SurfaceReserve);
        // The rows are shown before the result is filed, so if filing throws they stay visible
        // beside the general message.
        ShowRows();
        FileMaterialBalance(*Session_, r);
        if (!r.Problem.empty())
            ShowMessage(GetMessageText(r.Problem, Language_));
    } catch (const std::exception&) {
        ShowMessage(GetMessageText("message4914", Language_));
    }
}

} // namespace tavix
