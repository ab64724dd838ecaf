/*
 * Shows and edits the reservoir and fluid properties of a well, with State_ as the one copy the
 * widgets mirror. User input goes into State_, and where it affects other widgets Refresh writes
 * the state back with Refreshing_ set, so that the change signals do nothing. Calculations and the
 * confirmation go through Start, one at a time, on a worker thread that works on a copy of the
 * state. Their results come back to the GUI thread, which alone writes State_ and the widgets. The
 * document is changed by the commit at the end of a confirmation that met no refusal.
 */
#include "tavix/ui/welldata/FluidPropertyFrm.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <future>
#include <iterator>

#include <tuple>

namespace tavix {

namespace {

using F = TFluidField;
using B = TCalcBox;

// Fixed widths in pixels, so that the edits and the units line up from row to row; AlignCaptions
// does the same for the captions, whose width depends on the language.
constexpr int EditWidth = 110;
constexpr int UnitWidth = 66;

const char* const HelpPage = "4.储层、流体类型.html";

// The kinds of a dry gas the list offers, in its order: hydrocarbon, pure CO2,
// pure N2.
constexpr const char* GasListKeys[] = {"message5651", "message5652", "message5653"};

// The offered pair of standard conditions as the unit system shows it: the
// temperature to two decimals at most, the pressure to six significant digits
// and marked as absolute ("psia").
QString StandardConditionsText(const TStandardConditions& s, const std::string& unitSystem) {
    const TParamUnitRecord temperature = UnitOf("2.9", unitSystem);
    const TParamUnitRecord pressure = UnitOf("2.8", unitSystem);
    // The renaming holds for this text alone: the unit label beside the pressure edit takes the
    // unit table's own label, set in ApplyUnitSystem.
    const std::string pressureLabel =
        pressure.UnitLabel == "psi" ? std::string("psia") : pressure.UnitLabel;
    return QStringLiteral("%1 %2, %3 %4")
        .arg(std::round(Show(temperature, s.Temperature).Value() * 100.0) / 100.0, 0, 'g', 6)
        .arg(QString::fromStdString(temperature.UnitLabel))
        .arg(Show(pressure, s.Pressure).Value(), 0, 'g', 6)
        .arg(QString::fromStdString(pressureLabel));
}

} // namespace

// The worker's side of the form: the Stop flag, and the composition dialog,
// which the GUI thread shows while the worker waits (given up when the form
// goes away).
struct TWellInformationParamFrm::THost : IFluidCalcHost {
    explicit THost(TWellInformationParamFrm* form) : Form(form) {}
    bool StopRequested() override { return StopFlag || Abandon; }
    // Runs on the worker thread and blocks it until the GUI thread has answered. The result is
    // empty when no composition dialog is set, when the user cancels the dialog and when the form
    // is being destroyed, so a calculation that calls this must cope with an absent composition.
    std::optional<TGasCompositionInput> EditComposition() override {
        if (!Form->Dialogs_.EditComposition) {
            return std::nullopt;
        }
        // The queued call holds its own share of the promise. If the worker gives up waiting and
        // returns, a call still in the queue therefore never meets a dead promise.
        auto answer = std::make_shared<std::promise<std::optional<TGasCompositionInput>>>();
        std::future<std::optional<TGasCompositionInput>> result = answer->get_future();
        TGasCompositionInput start = Form->Composition_;
        QMetaObject::invokeMethod(
            Form,
            [form = Form, answer, start]() mutable {
                std::optional<TGasCompositionInput> out;
                // The dialog edits the call's own copy of the start values, so a cancelled dialog
                // leaves no trace, and an accepted one reaches the worker through the promise and
                // not by a write to Composition_.
                if (form->Dialogs_.EditComposition(form, start)) {
                    out = start;
                }
                answer->set_value(out);
            },
            Qt::QueuedConnection);
        // The wait is cut into steps of 50 ms so that Abandon is noticed between them; a plain
        // get() would block until an answer that may no longer come.
        while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            if (Abandon) {
                return std::nullopt;
            }
        }
        return result.get();
    }
    TWellInformationParamFrm* Form;
    // Raised by StopWork and lowered by Start, so a stop ends one run and does not reach into the
    // next. It is atomic because the GUI thread writes it while the worker reads it.
    std::atomic<bool> StopFlag{false};
    // Raised by the form's destructor and not lowered again. It answers StopRequested like the
    // Stop flag and also ends the wait for the composition dialog.
    std::atomic<bool> Abandon{false};
};

TWellInformationParamFrm::TWellInformationParamFrm(TDocumentSession* session, TdmModel* python,
                                                   TdmMain* dm, QWidget* parent,
                                                   std::optional<int> fluidKind,
                                                   std::optional<int> analysisMethod)
    : TLanguageFrm(parent), Session_(session), Python_(python), Dm_(dm),
      Host_(std::make_unique<THost>(this)) {
    setObjectName(QStringLiteral("WellInformationParamFrm"));
    setWindowTitle(QStringLiteral("储层、流体性质参数"));
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    // Arguments given by the caller win over the document's values. Without a document the kind
    // falls back to -1 and the method to 0, and the other values stay as State_ was constructed.
    int kind = fluidKind.value_or(-1);
    int method = analysisMethod.value_or(0);
    if (document) {
        kind = fluidKind.value_or(document->BaseData.WellBaseInfo.LiquidType);
        method = analysisMethod.value_or(document->BaseData.TestInfos.LiquidAMethod);
        State_ = LoadFluidForm(document->BaseData, kind, method);
        Composition_ = GasCompositionOf(document->BaseData);
    } else {
        State_.FluidKind = kind;
        State_.AnalysisMethod = method;
    }
    // The form's methods report and ask through these two callables, so the choice of the dialogs
    // is made in this one place.
    ShowMessage = [this](const TFormMessage& m) { Show(m); };
    AskQuestion = [this](const std::string& text) {
        const std::string language = ActiveLanguage();
        return ShowMessageDialog(this, text, GetMessageText("message1", language), language,
                                 "MB_OKCANCEL") == IdOk;
    };
    Build();
    Refresh();
    // Refresh may replace the caption of Pb, so the captions are measured after it.
    AlignCaptions();
}

TWellInformationParamFrm::~TWellInformationParamFrm() {
    if (Worker_.joinable()) {
        // Abandon has to be raised before the join: a worker waiting for the composition dialog
        // would otherwise wait for the very thread that is waiting for it. The queued callback
        // that ends a run normally does not come any more, so the busy count is lowered here.
        Host_->Abandon = true;
        Worker_.join();
        if (Dm_) {
            Dm_->DecBusyCount();
        }
    }
}

// ---- Building

QWidget* TWellInformationParamFrm::FieldRow(F field, QWidget* parent) {
    // Caption, edit and unit take places 0, 1 and 2 of the row's layout. BuildReservoirGroup
    // counts on this when it inserts its extra widgets at place 3, right behind the unit.
    const TFluidFieldInfo& info = FieldInfo(field);
    const QString name = QString::fromLatin1(info.EditName);
    auto* row = new QWidget(parent);
    row->setObjectName(name + QStringLiteral("Row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(QString::fromUtf8(info.Caption), row);
    caption->setObjectName(name + QStringLiteral("Lbl"));
    auto* edit = new TNumberBox(row);
    edit->setObjectName(name);
    // The fields' format: computed values show seven digits, the value kept whole.
    edit->SetShownDigits(TNumberBox::ConvertedDigits);
    edit->setRange(-1e15, 1e15);
    // Each field takes the values of its physics (a unit that names no one
    // quantity, such as ppm, keeps the wide range); the relative densities and
    // the deviation factor, given as decimals, are no fractions.
    const bool fraction =
        field == F::Phi || field == F::So || field == F::Sw || field == F::Sg || field == F::Fw;
    const TQuantity quantity = QuantityOfUnit(info.Unit);
    // The five fractions are settled first, whatever their unit text says. Of the other fields,
    // one whose unit reads as a fraction becomes dimensionless, so the limits of a fraction do not
    // apply to it; the rest keep the quantity of their unit.
    edit->SetQuantity(fraction                          ? TQuantity::Fraction
                      : quantity == TQuantity::Fraction ? TQuantity::Dimensionless
                                                        : quantity);
    // A pseudo-critical temperature lies far below any reservoir's (methane's is
    // -82.6 °C): its field takes every temperature above absolute zero, so that
    // what it shows is the value the calculations use.
    if (field == F::Tc) {
        // Only the lower bound is special; the upper one remains that of a temperature.
        edit->SetInternalRange(-273.15, PhysicalRangeOf(TQuantity::Temperature)->Max);
    }
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(EditWidth);
    // Without keyboard tracking valueChanged waits for the end of the entry: typing 120 reports
    // 120, not 1, 12 and 120. The state thus never holds a half-typed number.
    edit->setKeyboardTracking(false);
    auto* unit = new QLabel(QString::fromUtf8(info.Unit), row);
    unit->setObjectName(name + QStringLiteral("Unit"));
    unit->setFixedWidth(UnitWidth);
    layout->addWidget(caption);
    layout->addWidget(edit);
    layout->addWidget(unit);
    // Refresh and ApplyUnitSystem look up each field of FluidFields() in these maps and use the
    // pointer unchecked. A field added to that table therefore needs a row built through this
    // method, even if the form keeps it hidden.
    Edits_[field] = edit;
    Captions_[field] = caption;
    Units_[field] = unit;
    Rows_[field] = row;
    // A box belongs to one row; Fw and Rsw share theirs, which sits on the Rsw row.
    if (info.Box >= 0 && field != F::Fw) {
        const auto box = static_cast<B>(info.Box);
        auto* check = new QCheckBox(QStringLiteral("计算"), row);
        check->setObjectName(QString::fromLatin1(BoxInfo(box).Name));
        layout->addWidget(check);
        Boxes_[box] = check;
        // Refresh sets the boxes too and would trigger this handler; the flag tells its changes
        // from the user's. After a real click the whole form is shown anew, since visibility and
        // enabling are worked out from the state.
        connect(check, &QCheckBox::toggled, this, [this, box](bool on) {
            if (!Refreshing_) {
                State_.SetChecked(box, on);
                Refresh();
            }
        });
    }
    layout->addStretch(1);
    connect(edit, &QDoubleSpinBox::valueChanged, this, [this, field, edit] {
        if (!Refreshing_) {
            // The value is taken in the internal unit, so State_ does not depend on the unit
            // system in which the number was typed.
            State_[field] = edit->InternalValue();
        }
    });
    return row;
}

// The standard conditions of the gas volumes: temperature (degrees C) and
// pressure (MPa), and the two pairs offered (the metric and the field one;
// "other" while the pair is neither).
QWidget* TWellInformationParamFrm::StandardConditionsRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("StdCondRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(QStringLiteral("标准状况"), row);
    caption->setObjectName(QStringLiteral("StdCondLbl"));
    layout->addWidget(caption);
    const auto edit = [&](const char* name, const char* unitName, const QString& unit) {
        auto* e = new TNumberBox(row);
        e->setObjectName(QString::fromLatin1(name));
        e->setRange(-1e15, 1e15);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Multiplying before dividing matters in integer arithmetic: 110 * 2 / 3 gives 73 pixels,
        // while 2 / 3 taken first would give 0.
        e->setFixedWidth(EditWidth * 2 / 3);
        e->setKeyboardTracking(false);
        // The two edits have no caption of their own, so assistive tools get the row's caption as
        // their name.
        e->setAccessibleName(caption->text());
        auto* u = new QLabel(unit, row);
        u->setObjectName(QString::fromLatin1(unitName));
        layout->addWidget(e);
        layout->addWidget(u);
        return e;
    };
    StandardTemperature_ = edit("StdTempEdt", "StdTempUnit", QStringLiteral("°C"));
    StandardPressure_ = edit("StdPressEdt", "StdPressUnit", QStringLiteral("MPa"));
    StandardPreset_ = new QComboBox(row);
    StandardPreset_->setObjectName(QStringLiteral("StdCondCbx"));
    // The pairs offered, the metric one and the field one, each written in the
    // unit system's units (ApplyUnitSystem), and "other".
    const std::string units(InternalUnitSystem);
    // The places are fixed: the handler below, Refresh and ApplyUnitSystem all take 0 as the
    // metric pair and 1 as the field one, and ApplyLanguage translates entry 2.
    StandardPreset_->addItems({StandardConditionsText(MetricStandardConditions, units),
                               StandardConditionsText(FieldStandardConditions, units),
                               QStringLiteral("其他")});
    layout->addWidget(StandardPreset_);
    layout->addStretch(1);
    // Both in the unit system's units (ApplyUnitSystem); the state in C and MPa.
    connect(StandardTemperature_, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!Refreshing_) {
            State_.Standard.Temperature =
                static_cast<TNumberBox*>(StandardTemperature_)->InternalValue();
            // A typed value can complete one of the offered pairs or leave it, so Refresh chooses
            // the list's entry again.
            Refresh();
        }
    });
    connect(StandardPressure_, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!Refreshing_) {
            State_.Standard.Pressure = static_cast<TNumberBox*>(StandardPressure_)->InternalValue();
            Refresh();
        }
    });
    // The activated signal comes from the user and not from setCurrentIndex, so no check of
    // Refreshing_ is needed. Choosing "other" changes nothing, as it names no pair of values.
    connect(StandardPreset_, &QComboBox::activated, this, [this](int index) {
        if (index == 0 || index == 1) {
            State_.Standard = index == 0 ? MetricStandardConditions : FieldStandardConditions;
            Refresh();
        }
    });
    return row;
}

namespace {

// A titled group box whose rows stand one under another.
QGroupBox* Panel(QWidget* parent, const char* name, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    // The casts to QVBoxLayout in the building methods rely on this layout type; changing it here
    // means changing them as well.
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(3);
    return box;
}

void Add(QGroupBox* box, QWidget* w) {
    box->layout()->addWidget(w);
}

} // namespace

// The form's widgets in the order the window shows them, one group box after
// another, then the buttons and what each control does.
void TWellInformationParamFrm::Build() {
    auto* top = new QVBoxLayout(this);
    // The fields all hang below this one widget, so SetBusy can lock them with a single call while
    // the Stop button, which lies outside, stays usable.
    Inputs_ = new QWidget(this);
    Inputs_->setObjectName(QStringLiteral("InputsPnl"));
    auto* inputs = new QVBoxLayout(Inputs_);
    inputs->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Inputs_);

    // The order of the calls counts: BuildFluidGroup also finishes ReservoirPnl_, which this call
    // creates, and ConnectControls needs the widgets of both groups.
    inputs->addWidget(BuildReservoirGroup());
    inputs->addWidget(BuildFluidGroup());
    top->addLayout(BuildButtons());
    ConnectControls();
    // Puts the form into its idle look, with the progress bar and the Stop button hidden; this
    // needs the buttons built before.
    SetBusy(false);
}

// Reservoir properties and the average conditions; the thickness's multi-layer
// switch and the total compressibility's related box beside their rows.
QGroupBox* TWellInformationParamFrm::BuildReservoirGroup() {
    auto* reservoirBanner = Panel(Inputs_, "GroupBox1", QStringLiteral("储层性质参数"));
    auto* reservoirRow = new QHBoxLayout;
    static_cast<QVBoxLayout*>(reservoirBanner->layout())->addLayout(reservoirRow);
    ReservoirPnl_ = Panel(reservoirBanner, "ReservoirPnl", QStringLiteral("储层参数"));
    reservoirRow->addWidget(ReservoirPnl_, 1);
    for (F f : {F::h, F::Phi, F::Ct, F::Cf, F::So, F::Sw, F::Sg}) {
        Add(ReservoirPnl_, FieldRow(f, ReservoirPnl_));
    }
    // h: the multi-layer switch and its dialog; Ct: the related box and its button.
    {
        // Rows_ has entries for h and Ct only after the loop above has called FieldRow for them.
        auto* hLayout = static_cast<QHBoxLayout*>(Rows_[F::h]->layout());
        MultiLayer_ = new QCheckBox(QStringLiteral("多层配置"), Rows_[F::h]);
        MultiLayer_->setObjectName(QStringLiteral("chk2"));
        LayerButton_ = new QToolButton(Rows_[F::h]);
        LayerButton_->setObjectName(QStringLiteral("btn3"));
        LayerButton_->setText(QStringLiteral("…"));
        LayerButton_->setToolTip(QStringLiteral("多层配置"));
        // Place 3 lies right behind the unit label. The button goes to 4 once the box has taken 3,
        // so the two stand side by side in this order.
        hLayout->insertWidget(3, MultiLayer_);
        hLayout->insertWidget(4, LayerButton_);
        auto* ctLayout = static_cast<QHBoxLayout*>(Rows_[F::Ct]->layout());
        CtRelated_ =
            new QCheckBox(QStringLiteral("相关参数                               "), Rows_[F::Ct]);
        CtRelated_->setObjectName(QStringLiteral("CaculateChb"));
        CtButton_ = new QPushButton(QStringLiteral("计算"), Rows_[F::Ct]);
        CtButton_->setObjectName(QStringLiteral("CalCompresBtn"));
        CtButton_->setToolTip(QStringLiteral("计算 综合压缩系数(Ct)"));
        ctLayout->insertWidget(3, CtRelated_);
        ctLayout->insertWidget(4, CtButton_);
    }
    auto* conditions = Panel(reservoirBanner, "ConditionGrp", QStringLiteral("平均地层条件"));
    Add(conditions, FieldRow(F::pF, conditions));
    Add(conditions, FieldRow(F::Tf, conditions));
    static_cast<QVBoxLayout*>(conditions->layout())->addStretch(1);
    reservoirRow->addWidget(conditions, 1);
    return reservoirBanner;
}

// Oil above water, gas beside them.
QGroupBox* TWellInformationParamFrm::BuildFluidGroup() {
    auto* fluidBanner = Panel(Inputs_, "GroupBox2", QStringLiteral("流体性质参数"));
    auto* fluidRow = new QHBoxLayout;
    static_cast<QVBoxLayout*>(fluidBanner->layout())->addLayout(fluidRow);
    OilPnl_ = Panel(fluidBanner, "OilPnl", QStringLiteral("原油"));
    for (F f : {F::Bo, F::MuO, F::Co, F::Rso, F::Pb, F::Ro}) {
        Add(OilPnl_, FieldRow(f, OilPnl_));
    }
    SeparatorButton_ = new QPushButton(OilPnl_);
    SeparatorButton_->setObjectName(QStringLiteral("BitBtn1"));
    SeparatorButton_->setText(QStringLiteral("分离器配置"));
    SeparatorButton_->setAutoDefault(false);
    SeparatorButton_->setToolTip(QStringLiteral("分离器配置"));
    static_cast<QVBoxLayout*>(OilPnl_->layout())->addWidget(SeparatorButton_, 0, Qt::AlignLeft);
    WaterPnl_ = Panel(fluidBanner, "WaterPnl", QStringLiteral("地层水"));
    for (F f : {F::Bw, F::MuW, F::Cw, F::Fw, F::Rsw, F::Ws}) {
        Add(WaterPnl_, FieldRow(f, WaterPnl_));
    }
    BuildGasPanel(fluidBanner);
    // Oil above water, gas beside them.
    auto* liquids = new QVBoxLayout;
    // The stretch has to follow the last row of a panel, hence after BuildGasPanel. It gathers the
    // rows at the top when a neighbouring panel makes this one taller; the reservoir panel gets
    // its own below, because the conditions box stands beside it.
    for (QGroupBox* p : {OilPnl_, WaterPnl_, GasPnl_}) {
        static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
    }
    liquids->addWidget(OilPnl_);
    liquids->addWidget(WaterPnl_);
    fluidRow->addLayout(liquids, 1);
    fluidRow->addWidget(GasPnl_, 1);
    static_cast<QVBoxLayout*>(ReservoirPnl_->layout())->addStretch(1);
    return fluidBanner;
}

// The gas: its kind, its properties, the standard conditions and the note on
// what a typed property stands for.
void TWellInformationParamFrm::BuildGasPanel(QGroupBox* fluidBanner) {
    GasPnl_ = Panel(fluidBanner, "GasPnl", QStringLiteral("天然气"));
    auto* gasType = new QWidget(GasPnl_);
    gasType->setObjectName(QStringLiteral("GasTypePnl"));
    auto* gasTypeLayout = new QHBoxLayout(gasType);
    gasTypeLayout->setContentsMargins(0, 0, 0, 0);
    // Being children of one parent, the two radio buttons exclude each other. The toggled signal
    // of Dry_ therefore covers both choices, and Wet_ needs no handler.
    Dry_ = new QRadioButton(QStringLiteral("干气"), gasType);
    Dry_->setObjectName(QStringLiteral("rbgjwpm"));
    Wet_ = new QRadioButton(QStringLiteral("湿气"), gasType);
    Wet_->setObjectName(QStringLiteral("rbklwpm"));
    GasList_ = new QComboBox(gasType);
    GasList_->setObjectName(QStringLiteral("GasCbx"));
    // These texts are placeholders until ApplyLanguage replaces them by position. GasIndex in the
    // state is also a position in this list, so reordering the keys changes the meaning of an
    // index already held.
    for (const char* key : GasListKeys) {
        GasList_->addItem(QString::fromStdString(GetMessageText(key, "chinese")));
    }
    gasTypeLayout->addWidget(Dry_);
    gasTypeLayout->addWidget(Wet_);
    gasTypeLayout->addWidget(GasList_);
    gasTypeLayout->addStretch(1);
    GasProfilesButton_ = new QPushButton(QStringLiteral("气的压力折算"), gasType);
    GasProfilesButton_->setObjectName(QStringLiteral("GasPressureBtn"));
    GasProfilesButton_->setAutoDefault(false);
    gasTypeLayout->addWidget(GasProfilesButton_);
    Add(GasPnl_, gasType);
    for (F f : {F::Rg, F::Pc, F::Tc, F::Zg, F::Bg, F::MuG, F::Cg, F::CGR, F::Pd}) {
        Add(GasPnl_, FieldRow(f, GasPnl_));
    }
    StandardRow_ = StandardConditionsRow(GasPnl_);
    Add(GasPnl_, StandardRow_);
    // What a typed gas property stands for in the analyses.
    TypedNote_ = new QLabel(QStringLiteral("未勾选“计算”的气体性质为原始地层压力下的值；"
                                           "拟压力表沿用相关式随压力的变化。"),
                            GasPnl_);
    TypedNote_->setObjectName(QStringLiteral("GasTypedNoteLbl"));
    TypedNote_->setWordWrap(true);
    Add(GasPnl_, TypedNote_);
    // The rows of Rg and Tc exist only after the loop above, so the button and the box that join
    // them are made here.
    CompositionButton_ = new QToolButton(Rows_[F::Rg]);
    CompositionButton_->setObjectName(QStringLiteral("GasBuildBtn"));
    CompositionButton_->setText(QStringLiteral("…"));
    CompositionButton_->setToolTip(QStringLiteral("显示天然气组成摩尔含量"));
    static_cast<QHBoxLayout*>(Rows_[F::Rg]->layout())->insertWidget(4, CompositionButton_);
    Composition_Box_ = new QCheckBox(QStringLiteral("组分"), Rows_[F::Tc]);
    Composition_Box_->setObjectName(QStringLiteral("CheckBox1"));
    static_cast<QHBoxLayout*>(Rows_[F::Tc]->layout())->insertWidget(4, Composition_Box_);
}

// The buttons under the form, each connected to its action.
QHBoxLayout* TWellInformationParamFrm::BuildButtons() {
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog Enter presses an auto-default button that has the focus or stands next to
        // it. Here Enter is meant to move between the fields, so the property is switched off, as
        // keyPressEvent also requires.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* getDefaults = button("GetDefaultBtn", QStringLiteral("调用默认值"));
    QPushButton* setDefaults = button("SetDefaultBtn", QStringLiteral("设置默认值 "));
    CalculateButton_ = button("GeneralCalBtn", QStringLiteral("计算"));
    CalculateButton_->setToolTip(QStringLiteral("计算气体性质参数"));
    BusyBar_ = new QProgressBar(this);
    BusyBar_->setObjectName(QStringLiteral("BusyBar"));
    // An empty range makes the bar show plain activity without a percentage, as the work reports
    // no progress.
    BusyBar_->setRange(0, 0);
    BusyBar_->setMaximumWidth(120);
    buttons->addWidget(BusyBar_);
    StopButton_ = new QPushButton(QStringLiteral("停止"), this);
    StopButton_->setObjectName(QStringLiteral("StopBtn"));
    StopButton_->setAutoDefault(false);
    buttons->addWidget(StopButton_);
    buttons->addStretch(1);
    QPushButton* help = button("Button1", QStringLiteral("帮助"));
    QPushButton* ok = button("Button3", QStringLiteral("确定(&O)"));
    QPushButton* cancel = button("Button4", QStringLiteral("取消(&C)"));

    connect(getDefaults, &QPushButton::clicked, this, [this] { GetDefaults(); });
    connect(setDefaults, &QPushButton::clicked, this, [this] { SetDefaults(); });
    connect(CalculateButton_, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(StopButton_, &QPushButton::clicked, this, [this] { StopWork(); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHtmlHelp(this, HelpPage); });
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    return buttons;
}

// The boxes that change the form's state, and the buttons that open a dialog.
void TWellInformationParamFrm::ConnectControls() {
    connect(CtButton_, &QPushButton::clicked, this, [this] { CalculateTotalCompressibility(); });
    // One handler serves three boxes: the member pointer says which flag of the state a box stands
    // for. A further box of this kind needs a bool in the state, a call here and a line in Refresh
    // that shows it.
    const auto onToggle = [this](QCheckBox* box, bool TFluidFormState::*member) {
        connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
            if (!Refreshing_) {
                State_.*member = on;
                Refresh();
            }
        });
    };
    onToggle(CtRelated_, &TFluidFormState::CtRelated);
    onToggle(MultiLayer_, &TFluidFormState::MultiLayer);
    onToggle(Composition_Box_, &TFluidFormState::Composition);
    connect(Dry_, &QRadioButton::toggled, this, [this](bool dry) {
        if (!Refreshing_) {
            State_.DryGas = dry;
            // The list offers pure gases of a dry gas only.
            State_.GasListEnabled = dry;
            Refresh();
        }
    });
    // Unlike the activated signal used for the standard conditions, this one also comes when
    // Refresh or other code sets the index, so the check is needed.
    connect(GasList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!Refreshing_) {
            State_.GasIndex = index;
        }
    });
    connect(SeparatorButton_, &QPushButton::clicked, this, [this] {
        // The dialog gets a copy, taken over only when it reports success, so cancelling leaves
        // the state as it was. Testing the callable first matters, because calling an empty
        // std::function throws. The composition and the layers are handled the same way.
        TSeparatorValues values = State_.Separator;
        if (Dialogs_.EditSeparator && Dialogs_.EditSeparator(this, values)) {
            State_.Separator = values;
        }
    });
    connect(CompositionButton_, &QToolButton::clicked, this, [this] {
        TGasCompositionInput c = Composition_;
        if (Dialogs_.EditComposition && Dialogs_.EditComposition(this, c)) {
            Composition_ = c;
        }
    });
    connect(GasProfilesButton_, &QPushButton::clicked, this, [this] {
        if (Dialogs_.ShowGasProfiles) {
            Dialogs_.ShowGasProfiles(this, State_[F::Rg], State_.DryGas);
        }
    });
    connect(LayerButton_, &QToolButton::clicked, this, [this] {
        double thickness = State_[F::h];
        std::string json = State_.LayerJson;
        // Thickness and layers are taken over together, so the total shown for h and the layers it
        // came from do not drift apart. Refresh is needed because h has a field of its own.
        if (Dialogs_.EditLayers && Dialogs_.EditLayers(this, thickness, json)) {
            State_[F::h] = thickness;
            State_.LayerJson = json;
            Refresh();
        }
    });
}

void TWellInformationParamFrm::SetDialogs(TFluidDialogs dialogs) {
    Dialogs_ = std::move(dialogs);
    // The buttons of the separator, composition, gas profile and layer dialogs are disabled while
    // their callables are empty, so their state is worked out again here.
    Refresh();
}

// ---- Showing the state

void TWellInformationParamFrm::Refresh() {
    // Setting a widget emits the same signals as the user does. With the flag raised the handlers
    // ignore them; otherwise they would write values back into State_ while it is being shown and
    // call Refresh again. The flag is a plain bool, not a counter: it is down when Refresh
    // returns, even if the caller had raised it.
    Refreshing_ = true;
    const TFluidFormState& s = State_;
    const int kind = s.FluidKind;
    const bool panels = PanelsShown(kind);
    for (QGroupBox* p : {ReservoirPnl_, OilPnl_, WaterPnl_, GasPnl_}) {
        p->setVisible(panels);
    }
    for (const TFluidFieldInfo& info : FluidFields()) {
        const F f = info.Field;
        Rows_[f]->setVisible(FieldShown(s, f));
        auto* edit = static_cast<TNumberBox*>(Edits_[f]);
        edit->SetInternalValue(s[f]);
        edit->setEnabled(FieldEnabled(s, f));
        // The inputs of Ct turn silver while Ct follows from them.
        edit->setStyleSheet(s.CtRelated && IsCtInput(f)
                                ? QStringLiteral("QDoubleSpinBox { background: silver; }")
                                : QString());
    }
    for (const auto& [box, check] : Boxes_) {
        check->setChecked(s.IsChecked(box));
        check->setVisible(BoxShown(s, box));
    }
    // Kind 4 shows Fw without a box, the others Rsw with it.
    Captions_[F::Pb]->setText(QString::fromStdString(CaptionText(F::Pb)));
    const QString red = CgRequired(kind) ? QStringLiteral("color: red;") : QString();
    Captions_[F::Cg]->setStyleSheet(red);
    Units_[F::Cg]->setStyleSheet(red);
    Boxes_[B::Cg]->setStyleSheet(red);
    // Adds to the sheet the loop above has just set, so a silver background and red digits can
    // appear together. As the loop sets that sheet afresh in each Refresh, the text does not grow
    // from call to call.
    Edits_[F::Cg]->setStyleSheet(
        Edits_[F::Cg]->styleSheet() +
        (red.isEmpty() ? QString() : QStringLiteral("QDoubleSpinBox { color: red; }")));
    static_cast<TNumberBox*>(StandardTemperature_)->SetInternalValue(s.Standard.Temperature);
    static_cast<TNumberBox*>(StandardPressure_)->SetInternalValue(s.Standard.Pressure);
    // The entry is derived from the pair and not stored: typed values equal to an offered pair
    // select it, and a pair that matches neither gives index 2.
    StandardPreset_->setCurrentIndex(s.Standard == MetricStandardConditions  ? 0
                                     : s.Standard == FieldStandardConditions ? 1
                                                                             : 2);
    const bool gasShown = FieldShown(s, F::Rg);
    // Rg stands here for the gas fields as a whole: where it is not shown, the standard conditions
    // and the note have nothing to refer to.
    StandardRow_->setVisible(gasShown);
    TypedNote_->setVisible(gasShown);
    CtRelated_->setChecked(s.CtRelated);
    CtButton_->setVisible(s.CtRelated);
    MultiLayer_->setChecked(s.MultiLayer);
    LayerButton_->setVisible(s.MultiLayer);
    LayerButton_->setEnabled(static_cast<bool>(Dialogs_.EditLayers));
    Dry_->setChecked(s.DryGas);
    // Both calls are needed. Qt does not let the checked button of an exclusive pair be switched
    // off by itself, so when the state changes from dry to wet the line above has no effect, and
    // checking Wet_ is what releases Dry_.
    Wet_->setChecked(!s.DryGas);
    // The parent is the whole line of the gas type. It also holds the button for the gas profiles,
    // which disappears with it when neither the dry and wet choice nor the list applies.
    Dry_->parentWidget()->setVisible(GasTypeShown(kind) || GasListShown(kind));
    Dry_->setVisible(GasTypeShown(kind));
    Wet_->setVisible(GasTypeShown(kind));
    GasList_->setVisible(GasListShown(kind));
    GasList_->setCurrentIndex(s.GasIndex);
    GasList_->setEnabled(s.GasListEnabled);
    Composition_Box_->setChecked(s.Composition);
    Composition_Box_->setVisible(CompositionBoxShown(s));
    // Two conditions meet here: the state must allow a composition, and there must be a dialog to
    // edit it.
    CompositionButton_->setEnabled(CompositionButtonEnabled(s) &&
                                   static_cast<bool>(Dialogs_.EditComposition));
    SeparatorButton_->setEnabled(static_cast<bool>(Dialogs_.EditSeparator));
    GasProfilesButton_->setEnabled(static_cast<bool>(Dialogs_.ShowGasProfiles));
    Refreshing_ = false;
}

std::string TWellInformationParamFrm::CaptionText(F field) const {
    // The dew point of kinds 8 and 9 is captioned as the (hidden) Pd field.
    if (field == F::Pb && PbIsDewPoint(State_.FluidKind)) {
        return ToUtf8(Captions_.at(F::Pd)->text());
    }
    if (field == F::Pb) {
        // The label itself cannot be asked, as it may at the moment show the caption of the dew
        // point; the text of Pb is therefore kept apart.
        return PbCaption_;
    }
    return ToUtf8(Captions_.at(field)->text());
}

TCaptionOf TWellInformationParamFrm::CaptionsNow() const {
    return [this](F f) { return CaptionText(f); };
}

void TWellInformationParamFrm::ApplyLanguage(const std::string& language) {
    // The Pb label may show the dew point's caption: the language's own text of
    // it is read from the design text.
    Captions_.at(F::Pb)->setText(QString::fromUtf8(FieldInfo(F::Pb).Caption));
    TLanguageFrm::ApplyLanguage(language);
    // This has to happen between the translation above and ApplyUnitSystem below, whose Refresh
    // writes over the label. Read later, the text could be the dew point's, and the own caption of
    // Pb would be lost for the other fluid kinds.
    PbCaption_ = ToUtf8(Captions_.at(F::Pb)->text());
    // Only the third entry is a word to translate; the first two consist of numbers and units and
    // are written by ApplyUnitSystem.
    StandardPreset_->setItemText(2,
                                 QString::fromStdString(GetMessageText("message5606", language)));
    for (int i = 0; i < GasList_->count() && i < static_cast<int>(std::size(GasListKeys)); ++i) {
        GasList_->setItemText(i, QString::fromStdString(GetMessageText(GasListKeys[i], language)));
    }
    // The unit labels of the language file are those of the internal units.
    ApplyUnitSystem(ActiveUnitSystem());
    AlignCaptions();
}

void TWellInformationParamFrm::ApplyUnitSystem(const std::string& unitSystem) {
    // A new unit can change the number an edit shows and so make it emit valueChanged. The flag
    // keeps this out of State_, whose values stay in internal units through a change of system.
    // Refresh at the end raises the flag itself and writes the values again, now shown in the new
    // unit.
    Refreshing_ = true;
    for (const TFluidFieldInfo& info : FluidFields()) {
        const TParamUnitRecord unit = UnitOf(info.Code, unitSystem);
        static_cast<TNumberBox*>(Edits_[info.Field])->SetUnit(unit);
        // A quantity without a unit keeps the language's text ("fraction").
        if (!unit.UnitLabel.empty())
            Units_[info.Field]->setText(QString::fromStdString(unit.UnitLabel));
    }
    // The standard conditions: a temperature and a pressure.
    for (auto [box, code, label] : {std::tuple(StandardTemperature_, "2.9", "StdTempUnit"),
                                    std::tuple(StandardPressure_, "2.8", "StdPressUnit")}) {
        const TParamUnitRecord unit = UnitOf(code, unitSystem);
        static_cast<TNumberBox*>(box)->SetUnit(unit);
        // These two unit labels are not kept as members, so they are found by object name; the
        // names here must match those given in StandardConditionsRow.
        if (auto* shown = findChild<QLabel*>(QString::fromLatin1(label));
            shown && !unit.UnitLabel.empty())
            shown->setText(QString::fromStdString(unit.UnitLabel));
    }
    StandardPreset_->setItemText(0, StandardConditionsText(MetricStandardConditions, unitSystem));
    StandardPreset_->setItemText(1, StandardConditionsText(FieldStandardConditions, unitSystem));
    Refreshing_ = false;
    Refresh();
}

void TWellInformationParamFrm::AlignCaptions() {
    // The captions of one panel take the width of its longest one, so that the
    // edits stand in one column.
    for (QGroupBox* panel : findChildren<QGroupBox*>()) {
        int width = 0;
        std::vector<QLabel*> captions;
        for (const auto& [field, caption] : Captions_) {
            // A caption's parent is its row, and the row's parent is the panel, so this test picks
            // the fields standing directly in the panel. The outer group boxes match no caption
            // and are passed over.
            if (caption->parentWidget() && caption->parentWidget()->parentWidget() == panel) {
                // A minimum left from an earlier language is cleared first, so that the hint
                // follows from the present text and the column can become narrower again.
                caption->setMinimumWidth(0);
                width = std::max(width, caption->sizeHint().width());
                captions.push_back(caption);
            }
        }
        for (QLabel* caption : captions) {
            // With captions of 40, 72 and 55 pixels, all three get 72. Hidden rows were measured
            // as well, so a row that appears later does not move the column.
            caption->setMinimumWidth(width);
        }
    }
}

// ---- Messages

void TWellInformationParamFrm::Show(const TFormMessage& m) {
    const std::string language = ActiveLanguage();
    const QString text = QString::fromStdString(m.Text(language));
    switch (m.Box) {
    // Despite the question icon this box has only an OK button, and no answer comes back.
    // Questions that need an answer go through AskQuestion.
    case TFormBox::Question:
        QMessageBox::question(this, QString::fromStdString(GetMessageText("message1", language)),
                              text, QMessageBox::StandardButtons(QMessageBox::Ok));
        break;
    case TFormBox::Hint:
        QMessageBox::information(
            this, QString::fromStdString(GetMessageText("message3202", language)), text);
        break;
    case TFormBox::Plain:
    case TFormBox::Keyed:
        ShowMessageDialog(this, m.Text(language), GetMessageText("message1", language), language,
                          "MB_OK");
        break;
    }
}

void TWellInformationParamFrm::ShowAll(const std::vector<TFormMessage>& messages) {
    for (const TFormMessage& m : messages) {
        ShowMessage(m);
    }
}

// ---- Work on the worker thread

void TWellInformationParamFrm::SetBusy(bool busy) {
    // The busy count moves only when the state changes, so a repeated call with the same value
    // keeps its rises and falls in pairs.
    if (Dm_ && busy != Busy_) {
        busy ? Dm_->IncBusyCount() : Dm_->DecBusyCount();
    }
    Busy_ = busy;
    Inputs_->setEnabled(!busy);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Buttons inside Inputs_ are left out because their parent already locks them, and
        // enabling them one by one would undo what Refresh decided, such as a separator button
        // disabled for want of a dialog. The Stop button has to work just while the others do not.
        if (b != StopButton_ && !Inputs_->isAncestorOf(b)) {
            b->setEnabled(!busy);
        }
    }
    BusyBar_->setVisible(busy);
    StopButton_->setVisible(busy);
}

// Runs work on the worker thread and then done on the GUI thread with the result. A call during a
// run is dropped without a message, so there is at most one worker. The callers hand their input
// over in the lambda's captures, taken before the start; changes to State_ and the widgets belong
// in done.
template <class R>
void TWellInformationParamFrm::Start(std::function<R(IFluidCalcHost&)> work,
                                     std::function<void(R&)> done) {
    if (Busy_) {
        return;
    }
    // Lowered before the thread starts; a stop left over from the last run would otherwise end
    // this one at its first check.
    Host_->StopFlag = false;
    SetBusy(true);
    Worker_ = std::thread([this, work = std::move(work), done = std::move(done)] {
        // The result is shared because the queued callback needs it after this thread function has
        // returned.
        auto result = std::make_shared<R>(work(*Host_));
        QMetaObject::invokeMethod(
            this,
            [this, result, done] {
                // Posting this callback is the last thing the thread does, so the join is short.
                // It cannot be left out: assigning a new thread to Worker_ while it is joinable
                // would terminate the program.
                Worker_.join();
                // The form is unlocked before done runs, because done may put the focus into a
                // field, and a disabled widget does not take it.
                SetBusy(false);
                done(*result);
                // A close asked for during the run is carried out now, after done has taken over
                // the result and shown its messages.
                if (CloseWhenDone_) {
                    CloseWhenDone_ = false;
                    TLanguageFrm::reject();
                }
            },
            Qt::QueuedConnection);
    });
}

void TWellInformationParamFrm::StopWork() {
    // This only raises the flag. The work ends when it next asks StopRequested, and the form stays
    // busy until the callback in Start has run.
    Host_->StopFlag = true;
}

void TWellInformationParamFrm::WaitIdle() {
    while (Busy_) {
        // Busy_ is cleared by a callback queued for this same thread, so the events have to be
        // processed; sleeping alone would never see the end of the run.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

void TWellInformationParamFrm::ApplyComposition(
    const std::optional<TGasCompositionInput>& composition) {
    // An empty value leaves the form's composition as it is.
    if (composition) {
        Composition_ = *composition;
    }
}

void TWellInformationParamFrm::Calculate() {
    // The copies are made on the GUI thread before the run. The fields stay locked until it ends,
    // so replacing State_ by the outcome's form as a whole does not lose anything typed meanwhile.
    const TFluidFormState form = State_;
    const TGasCompositionInput composition = Composition_;
    const TCaptionOf caption = CaptionsNow();
    TdmModel* python = &Python_.Get();
    Start<TFluidCalcOutcome>(
        [python, form, composition, caption](IFluidCalcHost& host) {
            return RunFluidCalculation(form, composition, *python, host, caption);
        },
        [this](TFluidCalcOutcome& out) {
            ApplyComposition(out.Composition);
            State_ = out.Form;
            Refresh();
            // The messages come last, so that they appear over a form that already shows the new
            // values.
            ShowAll(out.Messages);
        });
}

void TWellInformationParamFrm::CalculateTotalCompressibility() {
    const TFluidFormState form = State_;
    const TGasCompositionInput composition = Composition_;
    const TCaptionOf caption = CaptionsNow();
    TdmModel* python = &Python_.Get();
    Start<TFluidCalcOutcome>(
        [python, form, composition, caption](IFluidCalcHost& host) {
            return RunTotalCompressibility(form, *python, host, caption, composition);
        },
        [this](TFluidCalcOutcome& out) {
            // The gas properties Ct needed may have asked for the composition.
            ApplyComposition(out.Composition);
            State_ = out.Form;
            Refresh();
            ShowAll(out.Messages);
            // When this message leads the list, the user is taken to Co with its text selected for
            // overtyping. If Co is disabled it could not take the focus, and the step is left out.
            if (!out.Messages.empty() && out.Messages[0].Key == "message340" &&
                Edits_[F::Co]->isEnabled()) {
                Edits_[F::Co]->setFocus();
                Edits_[F::Co]->selectAll();
            }
        });
}

// Checks, prepares and stores in three steps: a refused field or an absent document ends it here,
// PrepareFluidConfirmation then runs on the worker, and FinishConfirmation decides on the GUI
// thread between showing a refusal and writing to the document.
void TWellInformationParamFrm::Confirm() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document) {
        return;
    }
    const TFluidFormState form = State_;
    const TCaptionOf caption = CaptionsNow();
    const int testWellType = document->BaseData.TestInfos.TestWellType;
    // The worker reads copies: the document is not touched until the commit.
    auto base = std::make_shared<TParamItems>(document->BaseData.BaseParams);
    const TaryInteger flags = document->BaseData.PVTCalcFlags;
    const TGasCompositionInput composition = Composition_;
    TdmModel* python = &Python_.Get();
    Start<TFluidConfirmation>(
        [python, form, caption, testWellType, base, flags, composition](IFluidCalcHost& host) {
            return PrepareFluidConfirmation(form, testWellType, *base, flags, *python, host,
                                            caption, composition);
        },
        [this](TFluidConfirmation& c) { FinishConfirmation(c); });
}

// Takes over the prepared form even when it is refused, so the user sees the state the refusal
// speaks of. A refusal leaves the document untouched and the form open; the commit and the closing
// happen only without one.
void TWellInformationParamFrm::FinishConfirmation(TFluidConfirmation& c) {
    State_ = c.Form;
    Refresh();
    if (c.Refusal) {
        ShowMessage(c.Refusal->Message);
        if (c.Refusal->Focus) {
            QDoubleSpinBox* edit = Edits_[*c.Refusal->Focus];
            // A disabled field is skipped only if the refusal asks for that; otherwise the focus
            // is requested regardless.
            if (edit->isEnabled() || !c.Refusal->FocusOnlyWhenEnabled) {
                edit->setFocus();
                edit->selectAll();
            }
        }
        return;
    }
    // Session_ is not null at this point, since Confirm starts the work only after finding a
    // document through it.
    CommitFluidConfirmation(c, *Session_);
    accept();
}

// ---- Default values

void TWellInformationParamFrm::GetDefaults() {
    TDefaultValues defaults(ActiveLanguage());
    // Only the form's state takes the defaults; the document sees them if the user confirms the
    // form.
    ReadDefaults(State_, defaults);
    Refresh();
}

void TWellInformationParamFrm::SetDefaults() {
    const std::string language = ActiveLanguage();
    // The question comes first because the values in the form are about to be written as the new
    // defaults; a refusal leaves the stored ones as they are.
    if (!AskQuestion(GetMessageText("message3412", language))) {
        return;
    }
    // Writing can throw, and an exception must not leave a slot and pass through Qt's event loop,
    // so it is shown as a message and the form stays open.
    try {
        TDefaultValues defaults(language);
        defaults.WriteFloats(DefaultValueSection, DefaultsToWrite(State_));
    } catch (const std::exception& e) {
        ShowMessage({"message3417", e.what(), TFormBox::Plain});
    }
}

// ---- Keys and closing

void TWellInformationParamFrm::keyPressEvent(QKeyEvent* event) {
    // Enter moves to the next field and never closes the form.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The event ends here and is not handed to the base class, as a QDialog answers Enter by
        // pressing its default button. Return and the keypad's Enter are separate keys in Qt,
        // hence the two tests.
        focusNextChild();
        event->accept();
        return;
    }
    TLanguageFrm::keyPressEvent(event);
}

void TWellInformationParamFrm::closeEvent(QCloseEvent* event) {
    if (Busy_) {
        // The work stops first; the form closes when it has ended.
        StopWork();
        CloseWhenDone_ = true;
        // Ignoring the event keeps the window, which the worker's callback still needs. That
        // callback finds CloseWhenDone_ and closes the form through the base class.
        event->ignore();
        return;
    }
    TLanguageFrm::closeEvent(event);
}

// Escape arrives here without a close event, so it needs the same delay as closeEvent. The Cancel
// button is disabled during a run and reaches this method only when the form is idle.
void TWellInformationParamFrm::reject() {
    if (Busy_) {
        StopWork();
        CloseWhenDone_ = true;
        return;
    }
    TLanguageFrm::reject();
}

} // namespace tavix
