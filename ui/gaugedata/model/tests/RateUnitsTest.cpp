// The rate and pressure unit conversions of the rate-history editor and the
// point-rate dialog: the examples worked by hand with the windows' own factors
// (6.29 STB, 1000 kPa, 145.038 psi, 10.1972 at per m3 or MPa) and round trips
// through every pair of units.

#include "tavix/gaugedata/RateUnits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

TEST(RateUnits, TheConversionMatrixWithWorkedExamples) {
    constexpr double d = 0.85;
    using R = TRateUnit;
    using P = TPressureUnit;
    struct TRate {
        double Value;
        R From, To;
        double Expected;
    };
    const std::vector<TRate> rates = {
        {62.9, R::Barrels, R::CubicMetres, 10},
        {8.5, R::Tonnes, R::CubicMetres, 10},
        {85, R::Tonnes, R::CubicMetres, 100},
        {100, R::CubicMetres, R::Barrels, 629},
        {50, R::CubicMetres, R::Barrels, 314.5},
        {100, R::CubicMetres, R::Tonnes, 85},
        {62.9, R::Barrels, R::Tonnes, 8.5},
        {8.5, R::Tonnes, R::Barrels, 62.9},
        // t/d divided by the density is rounded to 5 decimals: 10 / 0.85.
        {10, R::Tonnes, R::CubicMetres, 11.76471},
        {-100, R::CubicMetres, R::Barrels, -629},
    };
    for (const TRate& c : rates) {
        EXPECT_NEAR(ConvertRate(c.Value, c.From, c.To, d), c.Expected, 1e-9)
            << c.Value << " " << RateUnitText(c.From) << " -> " << RateUnitText(c.To);
    }
    struct TPressure {
        double Value;
        P From, To;
        double Expected;
    };
    const std::vector<TPressure> pressures = {
        {145.038, P::Psi, P::MPa, 1},    {20000, P::KPa, P::At, 203.944},
        {1, P::MPa, P::KPa, 1000},       {1, P::MPa, P::Psi, 145.038},
        {10.1972, P::At, P::MPa, 1},     {145.038, P::Psi, P::KPa, 1000},
        {1000, P::KPa, P::Psi, 145.038}, {30, P::MPa, P::MPa, 30},
    };
    for (const TPressure& c : pressures) {
        EXPECT_NEAR(ConvertPressure(c.Value, c.From, c.To), c.Expected, 1e-9)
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
    EXPECT_NEAR(*PointRateInCubicMetres(629, TRateUnit::Barrels, 0), 100, 1e-12);
    EXPECT_NEAR(*PointRateInCubicMetres(85, TRateUnit::Tonnes, 0.85), 100, 1e-12);
    EXPECT_NEAR(*PointRateInCubicMetres(100, TRateUnit::Tonnes, 1.02), 98.03922, 1e-12);
    EXPECT_NEAR(*PointRateInCubicMetres(1, TRateUnit::Barrels, 0), 0.15898, 1e-12);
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
    EXPECT_NEAR(*CheckPointRate(e).Rate, 85 / 6.29, 1e-5);
    e.Rate.reset();
    EXPECT_EQ(CheckPointRate(e).Field, TPointRateField::Rate);
}

} // namespace
} // namespace tavix
