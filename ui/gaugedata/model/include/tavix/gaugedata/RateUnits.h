#pragma once
// The units in which the rate-history editor and the point-rate dialog show
// rates and pressures, and the conversions between them. The document keeps
// rates in m3/d and pressures in MPa.
//
// The field units convert with the unit files' factors (the field system's
// entries of the oil rate "32.4", the gas rate "32.6" and the pressure "32.2"),
// the same factors every other window, plot and report uses, so that 250 STB/d
// typed here is 250 STB/d wherever it is shown again. 1000 kPa and 10.19716213
// at (98066.5 Pa, the technical atmosphere) make a MPa by definition. A rate
// in t/d is the rate in m3/d times the liquid density in g/cm3 (base
// parameter "3.1").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

enum class TRateUnit { CubicMetres, Tonnes, Barrels, ThousandCubicFeet };
enum class TPressureUnit { MPa, KPa, Psi, At };

// The factors: STB per m3, psi per MPa and Mscf per m3 of the field unit file
// (its definitions when the file lacks the entry).
double BarrelsPerCubicMetre();
double PsiPerMPa();
double MscfPerCubicMetre();
inline constexpr double kKPaPerMPa = 1000;
inline constexpr double kAtPerMPa = 1e6 / 98066.5;

// The unit texts as the dialogs list them: "m^3/d", "t/d", "STB/d", "Mscf/d" and "MPa",
// "KPa", "psi", "at"; and back (nothing for any other text).
std::string_view RateUnitText(TRateUnit unit);
std::string_view PressureUnitText(TPressureUnit unit);
std::optional<TRateUnit> RateUnitNamed(std::string_view text);
std::optional<TPressureUnit> PressureUnitNamed(std::string_view text);
// In list order.
std::vector<TRateUnit> RateUnits();
// The units the rate editor opens in for a unit system: those whose text is the
// unit system's label of the rate (gas rate "32.6" for a gas well, else oil
// rate "32.4") and of the pressure ("32.2"); m3/d and MPa when none is.
TRateUnit RateUnitOfSystem(std::string_view unitSystem, bool gas);
TPressureUnit PressureUnitOfSystem(std::string_view unitSystem);
std::vector<TPressureUnit> PressureUnits();

// Whether a liquid density (g/cm3) can convert between t/d and m3/d: a finite
// number above 0. Water and brine (1 g/cm3 and more) are densities too.
bool IsValidDensity(double density);
// Whether converting between the two units goes through the density.
bool NeedsDensity(TRateUnit from, TRateUnit to);

// A rate shown in From as shown in To, the operations done left to right as
// the unit dialog does them (b = BarrelsPerCubicMetre()):
//   m3/d -> t/d  x d            m3/d  -> STB/d  x b
//   t/d  -> m3/d / d (5 dec.)   t/d   -> STB/d  / d x b (5 decimals)
//   STB/d -> m3/d / b           STB/d -> t/d    / b x d
// Mscf/d converts through m3/d (x or / MscfPerCubicMetre()).
// Density is used only where the table names it; the caller checks it first.
double ConvertRate(double rate, TRateUnit from, TRateUnit to, double density);
// A pressure shown in From as shown in To: divided by From's factor per MPa,
// then multiplied by To's (MPa itself skips its step).
double ConvertPressure(double pressure, TPressureUnit from, TPressureUnit to);

// The rate given in the point-rate dialog in m3/d: t/d divided by the density
// and rounded to 5 decimals; STB/d and Mscf/d through the unit file's factors
// (not rounded: they come back as typed); m3/d as given. Nothing when the unit
// is t/d and the density is not valid.
std::optional<double> PointRateInCubicMetres(double rate, TRateUnit unit, double density);

// What the point-rate dialog holds when OK is pressed. A field whose text is no
// number is nothing.
struct TPointRateEntry {
    std::optional<double> Rate; // in Unit; negative for injection, 0 for a shut-in
    TRateUnit Unit = TRateUnit::CubicMetres;
    double Density = 0;              // g/cm3, read for t/d only
    bool WithGorAndWaterCut = false; // fluid kinds 4 and 5
    std::optional<double> Gor;       // scf/STB, read with the flag only
    std::optional<double> WaterCut;  // fraction, read with the flag only
};
enum class TPointRateField { None, Rate, Density, Gor, WaterCut };
struct TPointRateCheck {
    std::optional<double> Rate; // m3/d (PointRateInCubicMetres); nothing when refused
    std::string MessageKey;     // the refusal's message; empty when accepted
    TPointRateField Field = TPointRateField::None; // the field the refusal names
};
// The dialog's values checked in field order: a rate that is a finite number
// (message4861); for t/d a density strictly between 0 and 2 g/cm3 (message4862:
// no liquid of a well is denser); with the flag a water cut in [0, 1]
// (message4863) and a gas-oil ratio of at least 0 (message4864).
TPointRateCheck CheckPointRate(const TPointRateEntry& entry);

} // namespace tavix
