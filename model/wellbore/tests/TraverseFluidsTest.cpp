#include "tavix/wellbore/TraverseFluids.h"

#include "WellboreTestSupport.h"

#include "tavix/core/Errors.h"
#include "tavix/core/GasCorrelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace tavix;
using namespace tavix::testing;

namespace {

// The pseudo-critical pressure (MPa) of a sweet natural gas of gravity g.
double SweetGasPseudoCriticalPressure(double g) {
    double ppc = 0.0;
    double tpc = 0.0;
    GasPseudoCritical(false, ppc, tpc, g, 0, 0, 0);
    return ppc;
}

double RelativeError(double value, double reference) {
    return std::fabs(value - reference) / std::fabs(reference);
}

} // namespace

TEST(TraverseMethodNames, NamesSelectMethodsAndUnknownNamesAreRefused) {
    EXPECT_EQ(ParsePseudoCriticalMethod(""), TPseudoCriticalMethod::Sutton);
    EXPECT_EQ(ParsePseudoCriticalMethod("Standing"), TPseudoCriticalMethod::Standing);
    EXPECT_EQ(ParsePseudoCriticalMethod("Composition"), TPseudoCriticalMethod::Composition);
    EXPECT_EQ(ParseZFactorMethod(""), TZFactorMethod::DPR);
    EXPECT_EQ(ParseZFactorMethod("DAK"), TZFactorMethod::DAK);
    EXPECT_EQ(ParseZFactorMethod("Standing"), TZFactorMethod::Standing);
    EXPECT_EQ(ParseZFactorMethod("HY"), TZFactorMethod::HY);
    EXPECT_EQ(ParseGasViscosityMethod(""), TGasViscosityMethod::Lee);
    EXPECT_EQ(ParseGasViscosityMethod("Carr"), TGasViscosityMethod::Carr);
    EXPECT_EQ(ParseGasViscosityMethod("YJS"), TGasViscosityMethod::YJS);
    EXPECT_EQ(ParseGasViscosityMethod("Lucas"), TGasViscosityMethod::Lucas);
    EXPECT_NO_THROW(CheckInternalGasMethod(""));
    EXPECT_NO_THROW(CheckInternalGasMethod("internal"));
    EXPECT_EQ(ParseWaterVolumeFactorMethod(2), TWaterVolumeFactorMethod::Meehan);
    EXPECT_EQ(ParseWaterViscosityMethod(2), TWaterViscosityMethod::BeggsBrill);
    EXPECT_THROW(ParseGasViscosityMethod("lucas"), ETavixError);
    EXPECT_THROW(ParsePseudoCriticalMethod("sutton"), ETavixError);
    EXPECT_THROW(ParseZFactorMethod("Papay"), ETavixError);
    EXPECT_THROW(CheckInternalGasMethod("table"), ETavixError);
    EXPECT_THROW(ParseWaterVolumeFactorMethod(3), ETavixError);
    EXPECT_THROW(ParseWaterViscosityMethod(0), ETavixError);
    EXPECT_THROW(CheckWaterCompressibilityMethod(2), ETavixError);
}

TEST(TraversePseudoCritical, TextbookExamples) {
    // Sutton (1985) for a sweet gas of gravity 0.7: Tpc = 377.59 R, ppc = 663.34 psia.
    const TPseudoCritical sutton = CalcPseudoCriticalSutton(0.7, 0.0, 0.0, 0.0);
    EXPECT_NEAR(sutton.Tpc, 377.59, 0.005);
    EXPECT_NEAR(sutton.Ppc, 663.34, 0.005);
    EXPECT_EQ(sutton.Gamma, 0.7);

    // Wichert and Aziz (1972), their worked gas with 5 % CO2 and 10 % H2S: the
    // correction is 20.735 R, and ppc moves with Tpc' / (Tpc + B (1 - B) e).
    const double yCO2 = 0.05;
    const double yH2S = 0.10;
    const double g = 0.7;
    const double yHc = 1.0 - yCO2 - yH2S;
    const double gHc = (g - 1.52 * yCO2 - 1.18 * yH2S) / yHc;
    const double tpc = yHc * (169.2 + 349.5 * gHc - 74.0 * gHc * gHc) + 548.0 * yCO2 + 672.0 * yH2S;
    const double ppc =
        yHc * (756.8 - 131.0 * gHc - 3.6 * gHc * gHc) + 1071.0 * yCO2 + 1306.0 * yH2S;
    const TPseudoCritical sour = CalcPseudoCriticalSutton(g, 0.0, yCO2, yH2S);
    EXPECT_NEAR(tpc - sour.Tpc, 20.735, 0.003);
    EXPECT_NEAR(sour.Ppc, ppc * sour.Tpc / (tpc + yH2S * (1.0 - yH2S) * 20.735), 0.01);

    // Without CO2 and H2S there is no correction: nitrogen is only mixed in.
    const TPseudoCritical withN2 = CalcPseudoCriticalStanding(0.75, 0.1, 0.0, 0.0);
    const double gN2 = (0.75 - 0.967 * 0.1) / 0.9;
    EXPECT_NEAR(withN2.Tpc, 0.9 * (187.0 + 330.0 * gN2 - 71.5 * gN2 * gN2) + 22.7, 1e-9);
    EXPECT_NEAR(withN2.Ppc, 0.9 * (706.0 - 51.7 * gN2 - 11.1 * gN2 * gN2) + 49.3, 1e-9);

    // A gas of N2, CO2 and H2S alone has no hydrocarbon gravity.
    EXPECT_THROW(CalcPseudoCriticalSutton(1.2, 0.5, 0.3, 0.2), ETavixError);
}

TEST(TraversePseudoCritical, CompositionMatchesComponentsByName) {
    // Pure methane: its own critical constants and molar mass.
    TGasComposition methane;
    methane.Hydrocarbons[0] = 1.0;
    const TPseudoCritical c1 = CalcPseudoCriticalComposition(methane);
    EXPECT_DOUBLE_EQ(c1.Ppc, 667.058);
    EXPECT_DOUBLE_EQ(c1.Tpc, 343.015);
    EXPECT_DOUBLE_EQ(c1.Gamma, 16.043 / 28.97);

    // The document lists molar masses N2, CO2, H2S, C1 ... C7+; the table lists
    // C1 ... C7+, N2, CO2, H2S. A changed nitrogen mass moves the gravity by
    // yN2 * dM / 28.97 and leaves the critical values alone.
    TGasComposition gas;
    gas.NitrogenFraction = 0.1;
    gas.CarbonDioxideFraction = 0.05;
    gas.Hydrocarbons = {0.7, 0.1, 0.05, 0, 0, 0, 0, 0, 0};
    const TPseudoCritical table = CalcPseudoCriticalComposition(gas);
    std::vector<double> masses = {30.0,   44.01,  34.081, 16.043, 30.069, 44.096,
                                  58.122, 58.122, 72.149, 72.149, 86.175, 100.202};
    gas.MolarMasses = masses;
    const TPseudoCritical document = CalcPseudoCriticalComposition(gas);
    EXPECT_NEAR(document.Gamma - table.Gamma, 0.1 * (30.0 - 28.013) / 28.97, 1e-12);
    EXPECT_EQ(document.Ppc, table.Ppc);
    EXPECT_EQ(document.Tpc, table.Tpc);
    EXPECT_NEAR(table.Ppc,
                0.7 * 667.058 + 0.1 * 706.653 + 0.05 * 616.584 + 0.1 * 492.519 + 0.05 * 1069.99,
                1e-9);
}

TEST(TraverseZFactor, PublishedFitsAgreeOnTheStandingKatzRange) {
    // Reference: DPR and DAK with their published constants, roots by brentq
    // (core/tests/data/pvt/z_reference.csv), Tpr 1.2 to 3 and ppr up to 10.
    int rows = 0;
    for (const auto& r : ReadCsv(CorePvt("z_reference.csv"))) {
        const double tpr = r[0];
        const double ppr = r[1];
        if (ppr > 10.0) {
            continue;
        }
        ++rows;
        const TZFactor dak = CalcZFactorDAK(tpr, ppr);
        const TZFactor dpr = CalcZFactorDPR(tpr, ppr);
        const TZFactor hy = CalcZFactorHY(tpr, ppr);
        ASSERT_TRUE(dak.Converged && dpr.Converged && hy.Converged) << tpr << " " << ppr;
        EXPECT_LT(RelativeError(dak.Z, r[3]), 1e-5) << "DAK at Tpr " << tpr << " ppr " << ppr;
        EXPECT_LT(RelativeError(dpr.Z, r[2]), 2e-4) << "DPR at Tpr " << tpr << " ppr " << ppr;
        // Within about 1 %; Hall-Yarborough departs by 2 % where the chart bends
        // most sharply (Tpr 1.2, ppr 2).
        const double spread = tpr == 1.2 && ppr == 2.0 ? 0.021 : 0.012;
        for (double reference : {r[2], r[3]}) {
            EXPECT_LT(RelativeError(dak.Z, reference), 0.012) << tpr << " " << ppr;
            EXPECT_LT(RelativeError(hy.Z, reference), spread) << tpr << " " << ppr;
        }
        // The explicit fit of Brill and Beggs is coarser, and made for Tpr <= 2.4.
        if (tpr <= 2.4) {
            EXPECT_LT(RelativeError(CalcZFactorStanding(tpr, ppr).Z, r[3]), 0.05)
                << tpr << " " << ppr;
        }
    }
    EXPECT_EQ(rows, 42);
}

TEST(TraverseZFactor, IdealGasAtLowPressureAndNoZeroWhenNotConverged) {
    for (auto method :
         {TZFactorMethod::DAK, TZFactorMethod::DPR, TZFactorMethod::Standing, TZFactorMethod::HY}) {
        for (double tpr : {1.3, 2.0}) {
            const TZFactor z = CalcZFactor(method, tpr, 1e-4);
            EXPECT_TRUE(z.Converged);
            EXPECT_NEAR(z.Z, 1.0, 2e-4) << static_cast<int>(method);
        }
    }
    // Far below the fits' range (or not a number) the iterations find no root:
    // reported as not converged with the last finite z reached (1 before the
    // first), never the 0 that would flow into the densities.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        TZFactorMethod method;
        double tpr, ppr, lastZ;
    };
    for (const Case& c :
         {Case{TZFactorMethod::DAK, 0.6, 0.5, 0.68056}, Case{TZFactorMethod::DPR, 0.8, 0.5, 1.0},
          Case{TZFactorMethod::Standing, 0.8, 0.5, 1.0},
          Case{TZFactorMethod::HY, 0.6, 0.7, 0.810363}}) {
        const TZFactor z = CalcZFactor(c.method, c.tpr, c.ppr);
        EXPECT_FALSE(z.Converged) << static_cast<int>(c.method);
        EXPECT_NEAR(z.Z, c.lastZ, 1e-5) << static_cast<int>(c.method);
        const TZFactor undefined = CalcZFactor(c.method, nan, 3.0);
        EXPECT_FALSE(undefined.Converged) << static_cast<int>(c.method);
        EXPECT_EQ(undefined.Z, 1.0) << static_cast<int>(c.method);
    }
}

TEST(TraverseGasProperties, CompressibilityAndVolumeFactorFollowFromZ) {
    // cg of the DAK equation against 1/p - (1/z) dz/dp by a central difference of
    // the DAK root (tests/data/dak_reference.csv).
    const double ppc = 670.0;
    for (const auto& r : ReadCsv(WellboreData("dak_reference.csv"))) {
        const double z = CalcZFactorDAK(r[0], r[1]).Z;
        EXPECT_LT(RelativeError(z, r[2]), 1e-5);
        EXPECT_LT(RelativeError(CalcGasCompressibility(r[0], r[1], ppc, z) * ppc, r[3]), 2e-4)
            << "Tpr " << r[0] << " ppr " << r[1];
    }
    // Bg at the standard conditions given: by hand, psc z T / (Tsc p) with psc
    // 0.101325 MPa = 14.6960 psia, at 1500 psia, 700 R and z 0.85, for 15 and
    // 20 degrees C (518.67 and 527.67 R).
    const struct {
        double Celsius, Bg;
    } standards[] = {{15.0, 0.011239137708947886}, {20.0, 0.011047441687986811}};
    for (const auto& c : standards) {
        EXPECT_NEAR(CalcGasVolumeFactor(1500.0, 700.0, 0.85, {c.Celsius, 0.101325}), c.Bg, 1e-15)
            << c.Celsius;
    }
    // Density: p M / (z R T) with R = 10.732 psia ft3/(lbmol R) and 62.4 lb/ft3
    // per g/cm3.
    EXPECT_NEAR(CalcGasDensity(2000.0, 600.0, 0.72, 0.85),
                28.96 * 0.72 * 2000.0 / (0.85 * 10.732 * 600.0) / 62.4, 2e-5);
}

TEST(TraverseGasProperties, LeeGonzalezEakinViscosity) {
    // The textbook example of the method: M = 20.85, 600 R, 2000 psia and a gas
    // density of 8.3 lb/ft3 give K = 119.72, X = 5.35, Y = 1.33 and 0.0173 cp.
    const double gamma = 20.85 / 28.96;
    const double z = 20.85 * 2000.0 / (8.3 * 10.732 * 600.0);
    EXPECT_NEAR(CalcGasViscosityLee(2000.0, 600.0, gamma, z), 0.0173, 0.00005);

    // The core's table: Lee-Gonzalez-Eakin with the DAK z, at the pseudo-critical
    // values of the core's gravity form.
    for (const auto& r : ReadCsv(CorePvt("viscosity_reference.csv"))) {
        const double g = r[0];
        const double p = r[3] * SweetGasPseudoCriticalPressure(g) * 145.038;
        const double t = (r[1] + 273.15) * 1.8;
        const double z = CalcZFactorDAK(r[2], r[3]).Z;
        const double mu = CalcGasViscosityLee(p, t, g, z);
        EXPECT_LT(RelativeError(mu, r[4]), 0.003) << g << " " << r[1] << " " << p;
        // Carr-Kobayashi-Burrows is the same order for a sweet gas; YJS is Lee.
        TGasComposition sweet;
        const TPseudoCritical pc{p / r[3], t / r[2], g};
        const auto viscosity = [&](TGasViscosityMethod method) {
            return CalcGasProperties(p, t, pc, sweet,
                                     {TPseudoCriticalMethod::Given, TZFactorMethod::DAK, method},
                                     MetricStandardConditions)
                .Viscosity;
        };
        EXPECT_EQ(viscosity(TGasViscosityMethod::YJS), viscosity(TGasViscosityMethod::Lee));
        EXPECT_LT(RelativeError(viscosity(TGasViscosityMethod::Carr), mu), 0.12);
    }
}

TEST(TraverseGasProperties, LucasViscosityOfTheGasItself) {
    // The worked examples of the method in Poling, Prausnitz and O'Connell, The
    // Properties of Gases and Liquids, 5th ed.: Example 9-2, methanol vapour at
    // 550 K and 1 bar, 178 micropoise (Tc 512.64 K, pc 80.97 bar, Zc 0.224, M
    // 32.042, 1.7 debye); Example 9-10, ammonia at 420 K and 300 bar, 147
    // micropoise at low pressure and 603 at 300 bar (Tc 405.5 K, pc 113.53 bar,
    // Zc 0.244, M 17.031, 1.47 debye). Both polar, so the polarity factors
    // at low and high pressure are exercised; within 2 %, the book's rounding.
    const TLucasGas methanol{32.042, 512.64, 80.97, 0.224, 1.7};
    EXPECT_LT(RelativeError(LucasViscosity(methanol, 550.0, 1.0), 178.0), 0.02);
    const TLucasGas ammonia{17.031, 405.5, 113.53, 0.244, 1.47};
    EXPECT_LT(RelativeError(LucasViscosity(ammonia, 420.0, 1.0), 147.0), 0.02);
    EXPECT_LT(RelativeError(LucasViscosity(ammonia, 420.0, 300.0), 603.0), 0.02);

    // The traverse's road takes the gas's own molar mass and pseudo-critical
    // values (not fixed nitrogen data): methane from the component table at
    // 540 R (300 K) and 14.696 psia against its measured viscosity there,
    // 0.0111 to 0.0112 cP in the standard tables; 3 %, the method's own error
    // for a non-polar gas.
    EXPECT_LT(RelativeError(CalcGasViscosityLucas(14.696, 540.0, 16.043 / 28.96, 343.015, 667.058),
                            0.0111),
              0.03);

    // Natural gases of the core's table (gravity 0.6 to 0.85, Tpr 1.4 to 2.2,
    // ppr 2 to 8): Lucas through CalcGasProperties agrees with the
    // Lee-Gonzalez-Eakin reference within 5 % there, the two correlations'
    // stated accuracy against measured data (a few per cent each); 7 % bound.
    for (const auto& r : ReadCsv(CorePvt("viscosity_reference.csv"))) {
        const double g = r[0];
        const double p = r[3] * SweetGasPseudoCriticalPressure(g) * 145.038;
        const double t = (r[1] + 273.15) * 1.8;
        const TPseudoCritical pc{p / r[3], t / r[2], g};
        const double mu = CalcGasProperties(p, t, pc, TGasComposition{},
                                            {TPseudoCriticalMethod::Given, TZFactorMethod::DAK,
                                             TGasViscosityMethod::Lucas},
                                            MetricStandardConditions)
                              .Viscosity;
        EXPECT_LT(RelativeError(mu, r[4]), 0.07) << g << " " << r[1] << " " << p;
    }

    // Outside the method's range the value is refused, naming Tr and pr: below
    // the pseudo-critical temperature, at no pressure, or past pr = 100.
    const TLucasGas gas{19.0, 200.0, 46.0};
    for (const auto& [t, p] :
         {std::pair{190.0, 10.0}, std::pair{300.0, 0.0}, std::pair{300.0, 4700.0}}) {
        try {
            LucasViscosity(gas, t, p);
            ADD_FAILURE() << t << " K, " << p << " bar gave a value";
        } catch (const ETavixError& e) {
            EXPECT_NE(std::string(e.what()).find("Tr = "), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(LucasViscosity(TLucasGas{}, 300.0, 10.0), ETavixError);
}

TEST(TraverseWaterProperties, McCainPublishedExamples) {
    // McCain, The Properties of Petroleum Fluids (1990): a brine of 74289.3 mg/L
    // and specific gravity 1.0476 (7.0914 % solids) at 3176 psia and 165 F.
    const double p = 3176.0;
    const double tf = 165.0;
    const double salinity = 74289.3 / 1.0476 / 10000.0;

    // Formation volume factor: dVwp = -0.0047241 (with his p^2 T term),
    // dVwt = 0.0270, Bw = (1 + dVwp)(1 + dVwt) = 1.0221.
    EXPECT_NEAR(CalcWaterVolumeFactorMcCain(p, tf), (1.0 - 0.0047241) * 1.0270, 2e-6);
    // Meehan's fit for gas-saturated water agrees within about 0.5 %.
    for (double pp : {1000.0, 3176.0, 5000.0}) {
        for (double t : {100.0, 165.0, 250.0}) {
            EXPECT_LT(RelativeError(CalcWaterVolumeFactorMeehan(pp, t, true),
                                    CalcWaterVolumeFactorMcCain(pp, t)),
                      0.006)
                << pp << " " << t;
        }
    }
    EXPECT_NE(CalcWaterVolumeFactorMeehan(p, tf, true), CalcWaterVolumeFactorMeehan(p, tf, false));

    // Viscosity: A = 68.8326, B = 0.984227, mu1 = 0.45 cp, pressure factor 1.1587,
    // mu = 0.52 cp. Fresh water would give 0.41 cp.
    const double mu = CalcWaterViscosityMcCain(p, tf, salinity);
    EXPECT_NEAR(mu, 0.52, 0.005);
    EXPECT_NEAR(68.83262779 * std::pow(tf, -0.984227021) * 1.1587, mu, 0.0002);
    EXPECT_NEAR(0.9994 * mu / CalcWaterViscosityMcCain(0.0, tf, salinity), 1.1587, 1e-4);
    EXPECT_LT(CalcWaterViscosityMcCain(p, tf, 0.0), 0.42);
    // Pure water at one atmosphere (Standard Handbook of Petroleum and Natural Gas
    // Engineering, Table 5-1): both correlations within 12 % from 104 to 212 F.
    struct Water {
        double tf, mu;
    };
    for (const Water& w :
         {Water{104, 0.6529}, Water{122, 0.5468}, Water{140, 0.4665}, Water{158, 0.4042},
          Water{176, 0.3547}, Water{194, 0.3147}, Water{212, 0.2818}}) {
        EXPECT_LT(RelativeError(CalcWaterViscosityMcCain(14.7, w.tf, 0.0), w.mu), 0.12) << w.tf;
        EXPECT_LT(RelativeError(CalcWaterViscosityBeggsBrill(w.tf), w.mu), 0.12) << w.tf;
    }

    // Gas solubility with McCain's published coefficients (A1 = -6.12265e-2,
    // C0 = 9.02505): at the example's conditions 15.570 scf/STB in pure water,
    // times his salinity factor 10^(-0.0840655 S Tf^-0.285854) = 0.72693 for the brine.
    EXPECT_NEAR(CalcWaterGasSolubility(p, tf, 0.0), 15.5696, 0.0005);
    EXPECT_NEAR(CalcWaterGasSolubility(p, tf, salinity) / CalcWaterGasSolubility(p, tf, 0.0),
                0.72693, 2e-5);
}

TEST(TraverseWaterProperties, WithAndWithoutGasAndTheFailureCodes) {
    const TWaterMethods mccain;
    TWaterProperties with;
    TWaterProperties without;
    ASSERT_EQ(CalcWaterProperties(3000.0, 180.0, 1.05, 2.0, true, mccain, with),
              TWaterFailure::None);
    ASSERT_EQ(CalcWaterProperties(3000.0, 180.0, 1.05, 2.0, false, mccain, without),
              TWaterFailure::None);
    EXPECT_GT(with.GasSolubility, 0.0);
    EXPECT_EQ(without.GasSolubility, 0.0);
    EXPECT_EQ(with.VolumeFactor, without.VolumeFactor); // McCain's Bw has no gas term
    EXPECT_DOUBLE_EQ(with.Compressibility,
                     without.Compressibility * (1.0 + 0.0089 * with.GasSolubility));
    EXPECT_DOUBLE_EQ(with.Density, 1.05 / with.VolumeFactor);
    // Salinity lowers the solubility and raises the viscosity; Bw does not use it.
    TWaterProperties fresh;
    CalcWaterProperties(3000.0, 180.0, 1.05, 0.0, true, mccain, fresh);
    EXPECT_LT(with.GasSolubility, fresh.GasSolubility);
    EXPECT_GT(with.Viscosity, fresh.Viscosity);
    EXPECT_EQ(with.VolumeFactor, fresh.VolumeFactor);

    // The first property that is not a usable number names the failure; the
    // properties before it stay filled.
    struct Case {
        double p, tf;
        TWaterMethods methods;
        TWaterFailure expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{nan, 180.0, mccain, TWaterFailure::Solubility},
                          Case{2e6, 180.0, mccain, TWaterFailure::VolumeFactor},
                          Case{3000.0, 0.0, mccain, TWaterFailure::Viscosity}}) {
        TWaterProperties out;
        EXPECT_EQ(CalcWaterProperties(c.p, c.tf, 1.0, 0.0, true, c.methods, out), c.expected)
            << c.p << " " << c.tf;
        if (c.expected == TWaterFailure::Viscosity) {
            EXPECT_GT(out.Density, 0.0);
        }
    }
}
