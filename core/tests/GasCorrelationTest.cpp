#include "tavix/core/GasCorrelation.h"

#include "GasCorrelationTestData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix;
using tavix::testing::ReadPvtCsv;

TEST(GasCorrelationPseudoCritical, SweetAndSourGas) {
    // Sweet gas of gravity 0.7, natural-gas branch: 659.111 psia and 381.517 R.
    double ppc = 0.0;
    double tpc = 0.0;
    GasPseudoCritical(false, ppc, tpc, 0.7, 0.0, 0.0, 0.0);
    EXPECT_NEAR(ppc, 4.5444022, 1e-6);
    EXPECT_NEAR(tpc, -61.196111, 1e-5);

    // Sour gas with 5 % CO2 and 10 % H2S: the Wichert-Aziz correction is 20.735 R
    // (the published worked example); with 2 % N2 and gravity 0.8 the hydrocarbon
    // gravity is 0.70732.
    GasPseudoCritical(false, ppc, tpc, 0.8, 0.02, 0.05, 0.10);
    EXPECT_NEAR(ppc, 4.8294160, 1e-6);
    EXPECT_NEAR(tpc, -52.784114, 1e-5);
}

TEST(GasCorrelationPseudoCritical, GravityIsClampedAndOnlyCorrectedBelowAllInerts) {
    struct TCritical {
        double Ppc = 0.0;
        double Tpc = 0.0;
    };
    const auto critical = [](bool condensate, double gamma, double yN2) {
        TCritical c;
        GasPseudoCritical(condensate, c.Ppc, c.Tpc, gamma, yN2, 0.0, 0.0);
        return c;
    };
    for (bool condensate : {false, true}) {
        EXPECT_DOUBLE_EQ(critical(condensate, 0.5, 0).Ppc, critical(condensate, 0.55, 0).Ppc);
        EXPECT_DOUBLE_EQ(critical(condensate, 4.0, 0).Tpc, critical(condensate, 3.7, 0).Tpc);
    }
    // Pure nitrogen: no hydrocarbon part, Kay's rule gives nitrogen's own values.
    EXPECT_NEAR(critical(false, 0.967, 1.0).Ppc, 493.0 / 145.038, 1e-12);
    EXPECT_NEAR(critical(false, 0.967, 1.0).Tpc, 227.0 / 1.8 - 273.15, 1e-9);
}

TEST(GasCorrelationZFactor, MatchesPublishedFitsOfTheStandingKatzChart) {
    const auto rows = ReadPvtCsv("z_reference.csv");
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        const double tpr = r[0];
        const double ppr = r[1];
        const double z = GasZFactorDPR(tpr, ppr);
        // The Newton steps stop at a reduced-density change of 0.001.
        EXPECT_NEAR(z, r[2], 2e-4 * r[2]) << "Tpr " << tpr << " ppr " << ppr;
        // DPR and DAK agree with each other (and the chart) to about 1 %.
        EXPECT_NEAR(z, r[3], 0.012) << "Tpr " << tpr << " ppr " << ppr;
    }
    EXPECT_EQ(GasZFactorDPR(1.5, 0.0), 1.0);
}

TEST(GasCorrelationZFactor, CompressibilityIsTheDerivativeOfTheEquationOfState) {
    const auto rows = ReadPvtCsv("z_reference.csv");
    const double ppc = 4.6;
    for (const auto& r : rows) {
        const double cg = GasCompressibilityDPR(r[0], r[1], ppc, r[2]);
        EXPECT_NEAR(cg * ppc, r[4], 1e-6 * std::fabs(r[4]) + 1e-8)
            << "Tpr " << r[0] << " ppr " << r[1];
    }
    // An ideal gas at low pressure: cg = 1/p.
    EXPECT_NEAR(GasCompressibilityDPR(2.0, 0.01, 4.6, GasZFactorDPR(2.0, 0.01)), 1.0 / 0.046, 0.01);
}

TEST(GasCorrelationViscosity, PublishedWorkedExample) {
    // Sweet gas of gravity 0.7 at 180 F and 4613 psia with Ppc = 668 psia and
    // Tpc = 389.14 R: mu1 = 0.011957 cp and mu = 0.025091 cp.
    const double tpr = (180.0 + 459.67) / 389.14;
    const double ppr = 4613.0 / 668.0;
    const double T = (180.0 - 32.0) / 1.8;
    // The example evaluates Dempsey's fit with coefficients rounded to four
    // digits, which moves ln(mu Tpr / mu1) by 0.009.
    EXPECT_NEAR(GasViscosityCKB(0.7, T, tpr, ppr, 0.0, 0.0, 0.0), 0.025091, 0.012 * 0.025091);
}

TEST(GasCorrelationViscosity, AgreesWithLeeGonzalezEakin) {
    const auto rows = ReadPvtCsv("viscosity_reference.csv");
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        const double mu = GasViscosityCKB(r[0], r[1], r[2], r[3], 0.0, 0.0, 0.0);
        // Two independent correlations of the same data: they agree within a few
        // percent near 60 C; at 150 C Lee-Gonzalez-Eakin runs up to 12 % higher,
        // mostly in the low-pressure viscosity.
        EXPECT_NEAR(mu, r[4], 0.12 * r[4]) << "gamma " << r[0] << " T " << r[1] << " ppr " << r[3];
        if (r[1] < 70.0) {
            EXPECT_NEAR(mu, r[4], 0.075 * r[4]) << "gamma " << r[0] << " ppr " << r[3];
        }
    }
}

TEST(GasCorrelationViscosity, InertsRaiseTheLowPressureViscosity) {
    const double sweet = GasViscosityCKB(0.7, 80.0, 1.6, 2.0, 0.0, 0.0, 0.0);
    EXPECT_GT(GasViscosityCKB(0.7, 80.0, 1.6, 2.0, 0.1, 0.0, 0.0), sweet);
    EXPECT_GT(GasViscosityCKB(0.7, 80.0, 1.6, 2.0, 0.0, 0.1, 0.0), sweet);
    EXPECT_GT(GasViscosityCKB(0.7, 80.0, 1.6, 2.0, 0.0, 0.0, 0.1), sweet);
}

TEST(GasCorrelationDensity, AirAtStandardConditions) {
    // Dry air at 60 F and 14.696 psia: 0.0764 lb/ft3 = 0.001224 g/cm3.
    EXPECT_NEAR(GasDensity(1.0, 15.5556, 0.101325, 1.0), 0.001224, 0.000003);
    // Proportional to p / z.
    EXPECT_NEAR(GasDensity(0.7, 90.0, 20.0, 0.9) / GasDensity(0.7, 90.0, 10.0, 0.8),
                2.0 * 0.8 / 0.9, 1e-12);
}
