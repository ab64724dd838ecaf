// The rate and pressure unit conversions of the rate-history editor and the
// point-rate dialog: the field units are the unit file's, checked against the
// units' definitions (1 bbl = 0.158987294928 m3, 1 psi = 6894.757293168 Pa,
// 1 ft = 0.3048 m, 1 at = 98066.5 Pa), a rate typed in them comes back as typed
// wherever the unit file shows it, and every pair of units goes there and back.

#include "tavix/gaugedata/RateUnits.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/model/Units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

constexpr double BarrelsPerM3 = 1 / 0.158987294928;
constexpr double PsiPerMPaDefined = 1e6 / 6894.757293168;
constexpr double MscfPerM3 = 1 / (0.3048 * 0.3048 * 0.3048) / 1000;

// The editor's factors are the unit file's, not its own: a rate typed in
// STB/d (or Mscf/d, or a pressure in psi) is the same number in the report,
// which shows the stored value through the unit file.
TEST(RateUnits, TheFieldFactorsAreTheUnitFilesAndComeBackAsTyped) {
    struct TCase {
        const char* Code; // the unit file's entry the report reads
        double Factor;    // the editor's
        double Defined;   // the unit's definition
        double Typed;
    };
    const TCase cases[] = {
        {"32.3", BarrelsPerCubicMetre(), BarrelsPerM3, 250},
        {"32.4", BarrelsPerCubicMetre(), BarrelsPerM3, 1234.5},
        {"32.6", MscfPerCubicMetre(), MscfPerM3, 3500},
        {"32.2", PsiPerMPa(), PsiPerMPaDefined, 4352.02},
    };
    for (const TCase& c : cases) {
        const TParamUnitRecord unit = UnitOf(c.Code, "FieldUnit");
        EXPECT_EQ(c.Factor, unit.UnitFactor) << c.Code;
        // The unit file keeps 7 digits of the definition.
        EXPECT_NEAR(c.Factor, c.Defined, 5e-7 * c.Defined) << c.Code;
        const double stored = std::string_view(c.Code) == "32.2"
                                  ? ConvertPressure(c.Typed, TPressureUnit::Psi, TPressureUnit::MPa)
                                  : *PointRateInCubicMetres(c.Typed,
                                                            std::string_view(c.Code) == "32.6"
                                                                ? TRateUnit::ThousandCubicFeet
                                                                : TRateUnit::Barrels,
                                                            0);
        EXPECT_NEAR(Show(unit, stored).Value(), c.Typed, 1e-12 * c.Typed) << c.Code;
        EXPECT_EQ(ShownText(unit, stored, 2, false), FormatNumber(ShownDecimals(unit, 2), c.Typed))
            << c.Code;
    }
    // 250 STB/d typed in the editor's rate column is 39.7469 m3/d stored.
    EXPECT_NEAR(ConvertRate(250, TRateUnit::Barrels, TRateUnit::CubicMetres, 0),
                250 * 0.158987294928, 1e-5);
}

TEST(RateUnits, TheConversionMatrixWithWorkedExamples) {
    constexpr double d = 0.85;
    const double b = BarrelsPerCubicMetre();
    using R = TRateUnit;
    using P = TPressureUnit;
    struct TRate {
        double Value;
        R From, To;
        double Expected;
        double Within;
    };
    const std::vector<TRate> rates = {
        {62.8981, R::Barrels, R::CubicMetres, 10, 1e-5},
        {8.5, R::Tonnes, R::CubicMetres, 10, 1e-9},
        {85, R::Tonnes, R::CubicMetres, 100, 1e-9},
        {100, R::CubicMetres, R::Barrels, 628.981, 1e-3},
        {100, R::CubicMetres, R::Tonnes, 85, 1e-9},
        {62.8981, R::Barrels, R::Tonnes, 8.5, 1e-5},
        {8.5, R::Tonnes, R::Barrels, 10 * b, 1e-5},
        // t/d divided by the density is rounded to 5 decimals: 10 / 0.85.
        {10, R::Tonnes, R::CubicMetres, 11.76471, 1e-9},
        {-100, R::CubicMetres, R::Barrels, -628.981, 1e-3},
        {1000, R::CubicMetres, R::ThousandCubicFeet, 35.3147, 1e-4},
    };
    for (const TRate& c : rates) {
        EXPECT_NEAR(ConvertRate(c.Value, c.From, c.To, d), c.Expected, c.Within)
            << c.Value << " " << RateUnitText(c.From) << " -> " << RateUnitText(c.To);
    }
    struct TPressure {
        double Value;
        P From, To;
        double Expected;
    };
    const std::vector<TPressure> pressures = {
        {145.0377, P::Psi, P::MPa, 1},    {20000, P::KPa, P::At, 203.943},
        {1, P::MPa, P::KPa, 1000},        {1, P::MPa, P::Psi, 145.0377},
        {10.19716, P::At, P::MPa, 1},     {145.0377, P::Psi, P::KPa, 1000},
        {1000, P::KPa, P::Psi, 145.0377}, {30, P::MPa, P::MPa, 30},
    };
    for (const TPressure& c : pressures) {
        EXPECT_NEAR(ConvertPressure(c.Value, c.From, c.To), c.Expected, 1e-3)
            << c.Value << " " << PressureUnitText(c.From) << " -> " << PressureUnitText(c.To);
    }

    // There and back through every pair gives the value again (within the 5
    // decimals a conversion out of t/d keeps).
    for (R from : RateUnits()) {
        for (R to : RateUnits()) {
            const double back = ConvertRate(ConvertRate(123.456, from, to, d), to, from, d);
            EXPECT_NEAR(back, 123.456, 1e-4) << RateUnitText(from) << " <-> " << RateUnitText(to);
        }
    }
    for (P from : PressureUnits()) {
        for (P to : PressureUnits()) {
            const double back = ConvertPressure(ConvertPressure(25.5, from, to), to, from);
            EXPECT_NEAR(back, 25.5, 1e-12)
                << PressureUnitText(from) << " <-> " << PressureUnitText(to);
        }
    }
}

TEST(RateUnits, UnitTextsAndTheDensityRule) {
    for (TRateUnit unit : RateUnits()) {
        EXPECT_EQ(RateUnitNamed(RateUnitText(unit)), unit);
    }
    for (TPressureUnit unit : PressureUnits()) {
        EXPECT_EQ(PressureUnitNamed(PressureUnitText(unit)), unit);
    }
    EXPECT_EQ(RateUnitNamed("m3/d"), std::nullopt);
    EXPECT_EQ(PressureUnitNamed("kPa"), std::nullopt) << "the dialog's text is \"KPa\"";
    // Water and brine are liquids too.
    for (double density : {0.85, 1.0, 1.2}) {
        EXPECT_TRUE(IsValidDensity(density)) << density;
    }
    for (double density : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(IsValidDensity(density)) << density;
    }
    EXPECT_TRUE(NeedsDensity(TRateUnit::Barrels, TRateUnit::Tonnes));
    EXPECT_FALSE(NeedsDensity(TRateUnit::Barrels, TRateUnit::CubicMetres));
    EXPECT_FALSE(NeedsDensity(TRateUnit::Tonnes, TRateUnit::Tonnes));
}

TEST(RateUnits, APointRateIsGivenBackInCubicMetres) {
    EXPECT_NEAR(*PointRateInCubicMetres(628.9811, TRateUnit::Barrels, 0), 100, 1e-9);
    EXPECT_NEAR(*PointRateInCubicMetres(85, TRateUnit::Tonnes, 0.85), 100, 1e-12);
    EXPECT_NEAR(*PointRateInCubicMetres(100, TRateUnit::Tonnes, 1.02), 98.03922, 1e-12);
    EXPECT_NEAR(*PointRateInCubicMetres(1, TRateUnit::Barrels, 0), 0.158987294928, 1e-7);
    EXPECT_EQ(*PointRateInCubicMetres(12.3456789, TRateUnit::CubicMetres, 0), 12.3456789);
    EXPECT_EQ(PointRateInCubicMetres(85, TRateUnit::Tonnes, 0), std::nullopt);
    EXPECT_EQ(PointRateInCubicMetres(85, TRateUnit::Tonnes, -0.85), std::nullopt);
}

TEST(RateUnits, APointRateIsCheckedBeforeItIsConverted) {
    // 85 t/d at 0.85 g/cm3 is 100 m3/d; 0 and 2 g/cm3 are outside (0, 2).
    TPointRateEntry e{85.0, TRateUnit::Tonnes, 0.85, false, std::nullopt, std::nullopt};
    EXPECT_NEAR(*CheckPointRate(e).Rate, 100, 1e-12);
    for (double d : {0.0, -1.0, 2.0, double(NAN), double(INFINITY)}) {
        e.Density = d;
        const TPointRateCheck c = CheckPointRate(e);
        EXPECT_FALSE(c.Rate) << d;
        EXPECT_EQ(c.MessageKey, "message4862") << d;
        EXPECT_EQ(c.Field, TPointRateField::Density) << d;
    }
    // The density is not read for volume units.
    e.Unit = TRateUnit::Barrels;
    EXPECT_NEAR(*CheckPointRate(e).Rate, 85 * 0.158987294928, 1e-5);
    e.Rate.reset();
    EXPECT_EQ(CheckPointRate(e).Field, TPointRateField::Rate);
}

} // namespace
} // namespace tavix
