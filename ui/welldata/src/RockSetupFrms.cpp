/*
 * Lets the user set the parameters of rock adsorption and stress sensitivity and shows the
 * resulting curves over pressure. The adsorption dialog calculates through the worker, so Current_
 * tells whether Curves_ matches its fields, and OK may have to wait for a result. The stress
 * dialog has no model and recalculates at once on each change. Both read fields with a unit
 * through their internal value, so curves and stored settings do not depend on the unit shown. On
 * acceptance both leave their result in SettingsJson_.
 */
#include "tavix/ui/welldata/RockSetupFrms.h"

#include "tavix/core/MessageText.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/welldata/CurveChart.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace tavix {

namespace {

// The code whose unit the permeability modulus is shown in.
constexpr const char* GammaCode = "60.35@gamma";

// The range of a curve's values.
std::pair<double, double> Extent(const TaryDouble& values) {
    // An empty list has no smallest element to read, so a plain 0 to 1 range stands in.
    if (values.empty()) {
        return {0, 1};
    }
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return {*lo, *hi};
}

// One line in the chart's own colour, pen width 2, over the pressure grid.
void DrawRatioCurve(TCurveChart& chart, const QString& left, const QString& bottom,
                    const QString& title, const TaryDouble& grid, const TaryDouble& values) {
    // Clearing first keeps repeated draws from piling up lines.
    chart.Clear();
    chart.SetAxisTitles(left, bottom);
    chart.AddCurve(grid, values, title, {QColor(0, 0, 255), 2, false, true});
    const auto [lo, hi] = Extent(values);
    // Reads both ends of the grid, which therefore must not be empty.
    chart.SetRanges(grid.front(), grid.back(), lo, hi);
}

} // namespace

// ---- Adsorption

TfmXFXXSetup::TfmXFXXSetup(TdmModel* python, TdmMain* dm, QWidget* parent)
    : TSettingsDialog(python, dm, parent) {
    setObjectName(QStringLiteral("fmXFXXSetup"));
    setWindowTitle(QStringLiteral("吸附效应参数设置"));
    auto* top = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("模型参数设置"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* fields = new QGridLayout(group);
    Pressure_ = NumberEdit("PressureEdt");
    // The cast relies on NumberEdit creating a TNumberBox; the member itself is a plain
    // QDoubleSpinBox pointer.
    static_cast<TNumberBox*>(Pressure_)->SetQuantity(TQuantity::Pressure);
    // The Langmuir pressure in the unit system's pressure unit (psi in field units).
    static_cast<TNumberBox*>(Pressure_)->SetUnit(UnitOf("2.8", ActiveUnitSystem()));
    Volume_ = NumberEdit("VolumeEdt");
    const TAdsorptionSettings defaults;
    struct TRow {
        QDoubleSpinBox* Edit;
        const char* Name;
        QString Caption;
        const char* Unit;
        double Value;
    };
    const TRow rows[] = {
        {Pressure_, "PressureEdt", QStringLiteral("兰氏压力："), "MPa", defaults.LangmuirPressure},
        {Volume_, "VolumeEdt", QStringLiteral("兰氏体积："), "m^3/t", defaults.LangmuirVolume}};
    for (int r = 0; r < 2; ++r) {
        const TRow& row = rows[r];
        const std::string name = row.Name;
        row.Edit->setParent(group);
        // The unit of the pressure box is set before its value, and the default goes in as an
        // internal value, so the box can show it in the unit of the active system.
        static_cast<TNumberBox*>(row.Edit)->SetInternalValue(row.Value);
        row.Edit->setKeyboardTracking(true);
        QLabel* caption = Label((name + "Lbl").c_str(), row.Caption);
        QLabel* unit = Label((name + "Unit").c_str(), QString::fromUtf8(row.Unit));
        // The fixed "MPa" text is only a start: this label follows the unit system, while the
        // volume label stays as written.
        if (row.Edit == Pressure_) {
            UnitLabelOf(unit, "2.8");
        }
        caption->setParent(group);
        unit->setParent(group);
        fields->addWidget(caption, r, 0);
        fields->addWidget(row.Edit, r, 1);
        fields->addWidget(unit, r, 2);
    }
    fields->setColumnStretch(3, 1);
    top->addWidget(group);
    Chart_ = new TCurveChart(this);
    Chart_->setObjectName(QStringLiteral("ChartPnl"));
    Chart_->SetCaption(FormTextOr(Language(), "ChartPnl", QStringLiteral("吸附效应曲线")));
    top->addWidget(Chart_, 1);
    AddConfirmRow(top, [this] { Confirm(); });
    // Connected after the defaults are in place, so opening the dialog leads to the single request
    // below.
    for (QDoubleSpinBox* edit : {Pressure_, Volume_}) {
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this] {
            Current_ = false;
            RequestCurves(false, false);
        });
    }
    RequestCurves(true, false);
}

void TfmXFXXSetup::SetSettingsJson(const std::string& text) {
    SettingsJson_ = text;
    const TRestored<TAdsorptionSettings> restored = RestoreAdsorption(text);
    Refused_ = restored.Refused;
    // Both fields change under the block and one request follows, instead of one for each field
    // with a mixed pair of values in between. Refused text leaves the defaults in
    // restored.Settings, and these are then shown.
    const QSignalBlocker a(Pressure_), b(Volume_);
    static_cast<TNumberBox*>(Pressure_)->SetInternalValue(restored.Settings.LangmuirPressure);
    Volume_->setValue(restored.Settings.LangmuirVolume);
    Current_ = false;
    RequestCurves(true, false);
}

TAdsorptionSettings TfmXFXXSetup::Shown() const {
    TAdsorptionSettings s;
    // The internal value is what the model and the stored settings work with, whatever unit the
    // field displays.
    s.LangmuirPressure = static_cast<TNumberBox*>(Pressure_)->InternalValue();
    s.LangmuirVolume = Volume_->value();
    return s;
}

void TfmXFXXSetup::RequestCurves(bool now, bool confirm) {
    // The fields are read here, before the work is handed over; the calculation itself sees only
    // this copy.
    const TAdsorptionSettings shown = Shown();
    TdmModel* dm = &Python();
    Worker().Request(
        [this, shown, dm, confirm](const std::function<bool()>& stop) -> std::function<void()> {
            TAdsorptionSettings s = shown;
            std::string error;
            bool stopped = false;
            try {
                // The derivative list comes before the volume list, and both have the same type,
                // so a swap would compile unnoticed.
                CalcLangmuirCurves(*dm, RockPressureGrid(), s.DVDP, s.V, s.LangmuirVolume,
                                   s.LangmuirPressure, stop);
            } catch (const ECalculationStopped&) {
                stopped = true;
            } catch (const std::exception& e) {
                error = e.what();
            }
            return [this, s, error, stopped, confirm] {
                const std::string language = ActiveLanguage();
                // Stopping and failing end alike: no curves, not current, and a message on the
                // chart. A waiting OK is released with a message box, and the dialog stays open.
                if (stopped || !error.empty()) {
                    // A curve that could not be computed is not shown.
                    Curves_ = {};
                    Current_ = false;
                    Chart_->Clear();
                    Chart_->SetStatus(QString::fromStdString(
                        stopped ? GetMessageText("message3414", language)
                                : GetMessageText("message3708", language) + error));
                    if (confirm && Confirming()) {
                        SetConfirming(false);
                        ShowMessage(stopped ? TFormMessage{"message3414", {}, TFormBox::Plain}
                                            : TFormMessage{"message3708", error, TFormBox::Plain});
                    }
                    return;
                }
                // The copy holds the parameters together with the curves made from them, so what
                // is stored later always fits together.
                Curves_ = s;
                Current_ = true;
                Draw();
                if (confirm && Confirming()) {
                    // The flag must be cleared before Confirm is called again, or Confirm would
                    // return at its own check. With Current_ now set and the worker idle, that
                    // second call stores the settings and accepts.
                    SetConfirming(false);
                    Confirm();
                }
            };
        },
        now);
}

// Only the adsorbed amount is plotted; the derivative is calculated for the stored settings.
void TfmXFXXSetup::Draw() {
    const std::string& language = Language();
    DrawRatioCurve(*Chart_, FormTextOr(language, "AdsorptionAxis", QStringLiteral("吸附量")),
                   FormTextOr(language, "PressureAxis", QStringLiteral("压力(Mpa)")),
                   Chart_->Caption(), RockPressureGrid(), Curves_.V);
}

void TfmXFXXSetup::ApplyLanguage(const std::string& language) {
    TSettingsDialog::ApplyLanguage(language);
    // The caption comes before Draw, which uses it as the title of the series.
    Chart_->SetCaption(FormTextOr(language, "ChartPnl", QStringLiteral("吸附效应曲线")));
    // When the fields have changed since the last result, the old curve is not drawn again; the
    // pending result will draw it with the new texts.
    if (Current_) {
        Draw();
    }
}

void TfmXFXXSetup::Confirm() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    if (Confirming()) {
        return;
    }
    // OK can be pressed before the curves catch up with the fields. The dialog then remembers the
    // wish, asks for a calculation without delay and finishes when the result arrives.
    if (!Current_ || Worker().Busy()) {
        SetConfirming(true);
        RequestCurves(true, true);
        return;
    }
    // Writes the values the curves were calculated from, not a new reading of the fields.
    SettingsJson_ = AdsorptionJson(Curves_);
    accept();
}

// ---- Stress sensitivity

TfmYLMGSetup::TfmYLMGSetup(double reservoirPressure, QWidget* parent)
    : TSettingsDialog(nullptr, nullptr, parent), ReservoirPressure_(reservoirPressure) {
    setObjectName(QStringLiteral("fmYLMGSetup"));
    setWindowTitle(QStringLiteral("应力敏感参数设置"));
    auto* top = new QVBoxLayout(this);
    Pages_ = new QTabWidget(this);
    Pages_->setObjectName(QStringLiteral("PageControl1"));
    const TStressSettings defaults;
    // Builds one tab and hands its field and chart back through references to the member pointers,
    // so both pages share the same layout code.
    const auto page = [&](const char* name, const QString& caption, const char* edit,
                          const QString& label, double value, const QString& chartCaption,
                          QDoubleSpinBox*& field, TCurveChart*& chart) {
        auto* sheet = new QWidget(Pages_);
        sheet->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(sheet);
        auto* row = new QHBoxLayout;
        auto* caption_ = new QLabel(label, sheet);
        caption_->setObjectName(QString::fromLatin1(edit) + QStringLiteral("Lbl"));
        field = NumberEdit(edit);
        field->setParent(sheet);
        // The permeability modulus in the unit system's 1/pressure (1/psi in
        // field units); the Biot coefficient has no unit.
        const bool modulus = std::string_view(edit) == "GammaEdt";
        if (modulus) {
            // Set before the value, as the field needs its unit to display the internal value
            // given next.
            static_cast<TNumberBox*>(field)->SetUnit(UnitOf(GammaCode, ActiveUnitSystem()));
        }
        static_cast<TNumberBox*>(field)->SetInternalValue(value);
        field->setKeyboardTracking(true);
        row->addWidget(caption_);
        row->addWidget(field);
        if (modulus) {
            auto* unit = new QLabel(sheet);
            unit->setObjectName(QString::fromLatin1(edit) + QStringLiteral("Unit"));
            UnitLabelOf(unit, GammaCode);
            row->addWidget(unit);
        }
        row->addStretch(1);
        layout->addLayout(row);
        chart = new TCurveChart(sheet);
        chart->setObjectName(QString::fromLatin1(name) + QStringLiteral("Chart"));
        // The object name, such as "PermeabilitySheetChart", is the key of the caption;
        // ApplyLanguage spells out the same keys and has to change with it.
        chart->SetCaption(FormTextOr(Language(), ToUtf8(chart->objectName()), chartCaption));
        layout->addWidget(chart, 1);
        Pages_->addTab(sheet, caption);
    };
    page("PermeabilitySheet", QStringLiteral("渗透率属性"), "GammaEdt",
         QStringLiteral("渗透率模量："), defaults.Gamma, QStringLiteral("渗透率曲线"), Gamma_,
         KChart_);
    page("CompressibilitySheet", QStringLiteral("岩石压缩系数"), "AlphaEdt",
         QStringLiteral("Boit系数："), defaults.Alpha, QStringLiteral("岩石压缩系数曲线"), Alpha_,
         CfChart_);
    top->addWidget(Pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = AddButton(buttons, "OkBtn", QStringLiteral("确定(&O)"));
    QPushButton* cancel = AddButton(buttons, "CancelBtn", QStringLiteral("取消(&C)"));
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only when both pages exist, because Compute uses both fields and both charts
    // whichever field changed.
    for (QDoubleSpinBox* edit : {Gamma_, Alpha_}) {
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this] { Compute(); });
    }
    Compute();
}

void TfmYLMGSetup::SetSettingsJson(const std::string& text) {
    SettingsJson_ = text;
    const TRestored<TStressSettings> restored = RestoreStress(text);
    Refused_ = restored.Refused;
    // Blocked so that Compute does not run between the two assignments with one restored and one
    // old value.
    const QSignalBlocker a(Gamma_), b(Alpha_);
    static_cast<TNumberBox*>(Gamma_)->SetInternalValue(restored.Settings.Gamma);
    Alpha_->setValue(restored.Settings.Alpha);
    Compute();
}

// Runs directly in the caller and leaves Curves_ matching the fields on return, so this dialog
// needs neither a worker nor a flag for outdated curves. Both charts are redrawn even if one
// parameter changed.
void TfmYLMGSetup::Compute() {
    Curves_.Gamma = static_cast<TNumberBox*>(Gamma_)->InternalValue();
    Curves_.Alpha = Alpha_->value();
    const TaryDouble grid = RockPressureGrid();
    CalcStressSensitivityCurves(grid, Curves_.Gamma, Curves_.Alpha, ReservoirPressure_,
                                Curves_.KRatio, Curves_.CfRatio);
    // Each series is titled as its chart.
    const std::string& language = Language();
    const QString pressure = FormTextOr(language, "PressureAxis", QStringLiteral("压力(Mpa)"));
    DrawRatioCurve(*KChart_, FormTextOr(language, "PermeabilityAxis", QStringLiteral("渗透率")),
                   pressure, KChart_->Caption(), grid, Curves_.KRatio);
    DrawRatioCurve(*CfChart_,
                   FormTextOr(language, "CompressibilityAxis", QStringLiteral("岩石压缩系数")),
                   pressure, CfChart_->Caption(), grid, Curves_.CfRatio);
}

void TfmYLMGSetup::ApplyLanguage(const std::string& language) {
    TSettingsDialog::ApplyLanguage(language);
    KChart_->SetCaption(
        FormTextOr(language, "PermeabilitySheetChart", QStringLiteral("渗透率曲线")));
    CfChart_->SetCaption(
        FormTextOr(language, "CompressibilitySheetChart", QStringLiteral("岩石压缩系数曲线")));
    // Redraws the axis titles and the series in the new language, so it has to follow the two
    // captions it reads.
    Compute();
}

void TfmYLMGSetup::Confirm() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    // Brings Curves_ in line with the fields once more just before it is written.
    Compute();
    SettingsJson_ = StressJson(Curves_);
    accept();
}

} // namespace tavix
