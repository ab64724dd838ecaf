#include "tavix/wellbore/CondensateConversion.h"

#include "WellboreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix;
using namespace tavix::testing;

namespace {

// The synthetic well of tests/data/generate_condensate_reference.py.
TCondensateInputs Well() {
    TCondensateInputs in;
    in.Depth = 3000;
    in.GasRate = 1e5;
    in.OilRate = 5;
    in.GasGravity = 0.65;
    in.OilGravity = 0.75;
    in.Viscosity = 0.015;
    in.TubingDiameter = 0.062;
    in.SurfaceTemperature = 20;
    in.DepthTemperature = 110;
    in.WellboreRadius = 0.1;
    in.JouleThomson = 0;
    return in;
}

} // namespace

TEST(CondensateConversion, MarchAgreesWithTheAverageTemperatureAndZRelation) {
    // The one-step relation with DAK's z is good to about 1 % over 3000 m; the
    // polynomial z fits are within a few per cent of DAK.
    for (const auto& r : ReadCsv(WellboreData("condensate_reference.csv"))) {
        const bool flowing = r[0] != 0;
        const double p = CondensateMarch(Well(), r[2], flowing, r[1]);
        EXPECT_NEAR(p, r[3], 0.01 * r[3]) << (flowing ? "flowing " : "shut in ") << r[2];
    }
}

TEST(CondensateConversion, ZFitsRegionsAndFriction) {
    struct Case {
        double ppr, tpr;
        int region;
    };
    for (const Case& c : {Case{1.4, 1.1, 2}, Case{5, 2, 1}, Case{1.0, 1.0, 6}, Case{3, 1.1, 3},
                          Case{7, 2, 4}, Case{12, 2, 5}}) {
        EXPECT_EQ(CondensateZRegion(c.ppr, c.tpr), c.region) << c.ppr << " " << c.tpr;
    }
    // Against DAK (tests/data/dak_reference.csv) where the first fit holds, and
    // an ideal gas at low pressure.
    const double gamma = 0.65;
    const double ppc = 4.778 - 0.2482 * gamma;
    const double tpc = 92.222 + 176.6667 * gamma;
    int compared = 0;
    for (const auto& r : ReadCsv(WellboreData("dak_reference.csv"))) {
        if (CondensateZRegion(r[1], r[0]) == 1) {
            EXPECT_NEAR(CondensateZFactor(gamma, r[1] * ppc, r[0] * tpc), r[2], 0.03 * r[2])
                << r[0] << " " << r[1];
            ++compared;
        }
    }
    EXPECT_GE(compared, 6);
    EXPECT_NEAR(CondensateZFactor(gamma, 0.01, 400), 1.0, 0.01);
    // Jain's factor against the Colebrook-White equation (Darcy = 4 Fanning).
    for (const auto& r : ReadCsv(WellboreData("colebrook_reference.csv"))) {
        if (r[1] < 1e-6 || r[1] > 0.01 || r[0] < 1e4) {
            continue;
        }
        const double d = 1.524e-5 / r[1];
        const double q = r[0] * d * 0.015 / (1.776e-2 * gamma);
        EXPECT_NEAR(CondensateFriction(q, gamma, d, 0.015), 4 * r[2], 0.02 * 4 * r[2])
            << r[0] << " " << r[1];
    }
}

TEST(CondensateConversion, PeriodsComeFromTheCallerAndNoPointIsDropped) {
    TaryDouble times;
    TaryDouble pressures;
    for (double t = 90; t <= 170; t += 5) {
        times.push_back(t);
        // Flowing at 15 MPa to 110 h, then building up from 14 MPa.
        pressures.push_back(t <= 110 ? 15.0 : 14.0 + 0.05 * (t - 110));
    }
    const TCondensatePeriods periods{100, 110, 160};
    const auto r = ConvertCondensateRecord(times, pressures, Well(), periods);
    ASSERT_TRUE(r);
    // Flowing 105, 110; shut in 115 ... 160: every point.
    ASSERT_EQ(r->Times.size(), 2u + 10u);
    EXPECT_EQ(r->Times[0], 105);
    EXPECT_EQ(r->Times[3], 119.999) << "the point recorded at 120 h";
    // Shut-in points below the last flowing pressure are listed, not raised.
    ASSERT_FALSE(r->BelowFlowing.empty());
    EXPECT_EQ(r->BelowFlowing.front(), 114.999);
    EXPECT_LT(r->Pressures[2], r->Pressures[1]);
    // A record without a shut-in point after the flowing period: nothing.
    EXPECT_FALSE(ConvertCondensateRecord(times, pressures, Well(), {100, 170, 200}));
    EXPECT_FALSE(ConvertCondensateRecord(times, pressures, Well(), {180, 190, 200}));
}
