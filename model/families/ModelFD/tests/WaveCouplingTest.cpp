// The well-cave system with wave-flow coupling (TModelFD11 closed circle,
// TModelFD12 constant-pressure circle, TModelFD13 infinite, each with constant,
// F and H storage): the Laplace-space values it is known by, the finite-radius
// well it reduces to without cave and wave (against the C++ library's own
// Bessel functions), curves against mpmath's inversion of the transcription with
// exact Bessel functions and Gamma (tools/oracles/caves.py), the lists and their
// conversions, and inputs outside the kernel's domain.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "MemberInputChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using namespace tavix::test;

const char* const kExample =
    "5.3=100 5.4=10 5.9=2 5.8=0.5 5.5=0.5 5.13=5 5.7=1.5 5.6=0.2 5.8#2=0.1";

// m(s) from pwD(s) = m/(s + CD s^2 m).
double Sandface(double s, double cd, double pwd) {
    return s * pwd / (1.0 - cd * s * s * pwd);
}

TEST(ModelFDWave, KnownLaplaceValues) {
    struct TCase {
        const char* Class;
        double S;
        double M;   // 0: not given
        double PwD; // pwD(s)
    };
    const TCase cases[] = {
        {"TModelFD13", 0.01, 3.665462, 78.56590},  {"TModelFD11", 0.01, 3.750024, 78.94748},
        {"TModelFD12", 0.01, 3.616936, 78.34061},  {"TModelFD13", 1.0, 0.0, 0.009955385},
        {"TModelFD11", 1.0, 0.0, 0.009955385},     {"TModelFD12", 1.0, 0.0, 0.009955385},
        {"TModelFD11F", 0.01, 3.750024, 112.7821}, {"TModelFD11F", 1.0, 0.0, 0.08462077},
        {"TModelFD11H", 0.01, 0.0, 0.0},           {"TModelFD13H", 1.0, 0.0, 0.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + " at s " + std::to_string(c.S));
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(kExample));
        if (FindEntry(*model, "5.10") != nullptr) {
            Set(*model, "5.10", 20.0);
        }
        if (FindEntry(*model, "60.8") != nullptr) {
            Set(*model, "60.8", 10.0);
            Set(*model, "60.9", 5.0);
        }
        const double pwd = model->LaplaceSolution(c.S);
        if (c.PwD > 0.0) {
            EXPECT_NEAR(pwd, c.PwD, 1e-6 * c.PwD);
        }
        if (c.M > 0.0 && FindEntry(*model, "60.8") == nullptr) {
            EXPECT_NEAR(Sandface(c.S, 100.0, pwd), c.M, 1e-6 * c.M);
        }
        // The early/late factor of the changing-storage members, against the
        // constant-storage sibling: 1 + CD r s/(1 + tauD s) for F, r = (CD -
        // CphiD) tauD/(CD CphiD) (1.4285714 at s 0.01, 8.5 at s 1), and
        // 1 + erfcx(tauD s/2) CD (sqrt(pi)/2) r s for H.
        if (FindEntry(*model, "60.8") != nullptr) {
            const std::string name = c.Class;
            auto sibling = Make(name.substr(0, name.size() - 1));
            SetAll(*sibling, ParseValues(kExample));
            if (FindEntry(*sibling, "5.10") != nullptr) {
                Set(*sibling, "5.10", 20.0);
            }
            const double r = (100.0 - 10.0) * 5.0 / (100.0 * 10.0);
            const double x = 5.0 * c.S / 2.0;
            const double factor = name.back() == 'F'
                                      ? 1.0 + 100.0 * r * c.S / (1.0 + 5.0 * c.S)
                                      : 1.0 + std::exp(x * x) * std::erfc(x) * 100.0 *
                                                  (std::sqrt(M_PI) / 2.0) * r * c.S;
            const double expected = factor * sibling->LaplaceSolution(c.S);
            EXPECT_NEAR(pwd, expected, 1e-13 * expected);
        }
    }
    EXPECT_NEAR(1.0 + 100.0 * 0.45 * 0.01 / 1.05, 1.4285714, 1e-7);
    EXPECT_NEAR(1.0 + 100.0 * 0.45 / 6.0, 8.5, 1e-12);
}

// beta, pD, CcD and hD all 0: S + K0(sig)/(sig K1(sig)), the finite-radius well
// (4.463068 at s 0.01 and 2.699484 at s 1 for S = 2), with or without a circle
// once it is far, whatever the cave's radius; against libstdc++'s Bessel functions.
TEST(ModelFDWave, WithoutCaveAndWaveTheFiniteRadiusWell) {
    for (const char* cls : {"TModelFD13", "TModelFD11", "TModelFD12"}) {
        auto model = Make(cls);
        SetAll(*model, ParseValues("5.3=0 5.4=0 5.9=2 5.8=0 5.5=0 5.13=7 5.6=0"));
        if (FindEntry(*model, "5.10") != nullptr) {
            Set(*model, "5.10", 1e6);
        }
        for (double s : {1e-2, 1.0, 1e-5, 30.0, 900.0}) {
            const double q = std::sqrt(s);
            const double m = 2.0 + std::cyl_bessel_k(0.0, q) / (q * std::cyl_bessel_k(1.0, q));
            EXPECT_NEAR(s * model->LaplaceSolution(s), m, 1e-12 * m) << cls << " s " << s;
        }
        EXPECT_NEAR(1e-2 * model->LaplaceSolution(1e-2), 4.463068, 1e-6);
        EXPECT_NEAR(model->LaplaceSolution(1.0), 2.699484, 1e-6);
    }
}

// Curves against mpmath's inversion (30 digits) of the transcription: constant,
// F and H storage, all three outer boundaries, within 0.3 % from tD 1 to 1e6;
// skins of -1 and -2 as the well of the effective radius e^-S in the well's face
// term, without skin.
TEST(ModelFDWave, CurvesAgainstMpmathInversion) {
    ExpectCurvesOfTable("wave_curves.csv", 32, 3e-3);
}

// hD = 1 takes the wellbore's ratio out of the denominator: the well's own
// radial solution no longer matters, so moving the circle (which changes w but
// not c when the cave is far inside it) changes nothing but c's own share.
TEST(ModelFDWave, FullHeightCaveTakesTheWellOut) {
    auto a = Make("TModelFD13");
    SetAll(*a, ParseValues(kExample));
    Set(*a, "5.5", 1.0);
    Set(*a, "5.9", 0.0);
    Set(*a, "5.3", 0.0);
    for (double s : {1e-3, 0.1, 10.0}) {
        // m = s N/D with w gone: D = s^1.5 (CcD sig - (CcD beta s + 1) rcD c).
        const double q = std::sqrt(s);
        const double c = -std::cyl_bessel_k(1.0, 5.0 * q) / std::cyl_bessel_k(0.0, 5.0 * q);
        const double x = 0.2 * std::tgamma(1.5) * std::pow(s + 0.1, -1.5) * s * q;
        const double load = (10.0 * 0.5 * s + 1.0) * 5.0 * c;
        const double n = 1.0 - 0.5 * 5.0 * q * c - x * (load - 10.0 * q);
        const double d = s * q * (10.0 * q - load);
        EXPECT_NEAR(s * a->LaplaceSolution(s), s * n / d, 1e-9 * std::abs(s * n / d)) << s;
    }
}

TEST(ModelFDWave, ListsAndConversions) {
    auto model = Make("TModelFD11F");
    EXPECT_EQ(ParamCodes(model->Params),
              (std::vector<std::string>{"17.3", "5.12", "5.4", "21.5", "21.4", "5.5", "5.13",
                                        "5.10", "5.6", "5.7", "5.9", "5.8", "5.11", "17.20"}));
    EXPECT_EQ(ParamCodes(model->DimensionlessParams),
              (std::vector<std::string>{"5.3", "5.4", "60.8", "60.9", "5.9", "5.8", "5.5", "5.13",
                                        "5.10", "5.7", "5.6", "5.8"}));
    EXPECT_EQ(ParamCodes(model->SecondParams),
              (std::vector<std::string>{"17.3", "5.3", "5.4", "5.5", "56.5", "47.4", "5.6", "5.7",
                                        "2.6", "5.8"}));
    EXPECT_EQ(ParamCodes(Make("TModelFD13")->Params),
              (std::vector<std::string>{"17.3", "5.12", "5.4", "5.5", "5.13", "5.6", "5.7", "5.9",
                                        "5.8", "5.11", "17.20"}));

    const TWellDataRecord well = ContractWellData();
    const std::vector<double> fit = {0.05, 0.2, 0.02, 0.05, 3.0, 4.0, 0.6,
                                     80.0, 0.3, 1.7,  1.5,  0.4, 0.25};
    for (std::size_t i = 0; i < fit.size(); ++i) {
        model->Params[static_cast<int>(i)].Value = fit[i];
    }
    model->ToDimensionless(well);
    const double e = 2.0 * M_PI * well.phi() * well.Ct() * well.h() * well.rw() * well.rw();
    const double pf = model->PressureFactor(well);
    const double tf = model->TimeFactor(well);
    EXPECT_NEAR(pf, 0.05 * well.h() / (0.001842 * 20.0 * well.mu() * well.B()), 1e-12 * pf);
    EXPECT_NEAR(tf, 3.6 * 0.05 / (well.phi() * well.mu() * well.Ct() * 0.01), 1e-12 * tf);
    const std::vector<std::pair<const char*, double>> expected = {
        {"5.3", 0.2 / e},     {"5.4", 0.02 / e}, {"60.8", 0.05 / e},      {"60.9", 3.0 * tf},
        {"5.9", 1.5},         {"5.8", 0.4},      {"5.5", 4.0 / well.h()}, {"5.13", 0.6 / 0.1},
        {"5.10", 80.0 / 0.1}, {"5.7", 1.7},      {"5.6", 0.3 * pf},       {"5.8#2", 0.25 / tf}};
    for (const auto& [code, value] : expected) {
        EXPECT_NEAR(FindEntry(*model, code)->Value, value, 1e-12 * value) << code;
    }
    // Back: every fit value but the permeability, the two "5.8" entries apart.
    for (int i = 1; i < model->Params.Count() - 1; ++i) {
        model->Params[i].Value = -1.0;
    }
    model->FromDimensionless(well);
    for (std::size_t i = 1; i < fit.size(); ++i) {
        EXPECT_NEAR(model->Params[static_cast<int>(i)].Value, fit[i], 1e-12 * fit[i])
            << model->Params[static_cast<int>(i)].Code;
    }
    // The second list converts the storages only and never writes the fit list.
    model->SecondFromDimensionless(well);
    for (std::size_t i = 1; i < fit.size(); ++i) {
        EXPECT_NEAR(model->Params[static_cast<int>(i)].Value, fit[i], 1e-12 * fit[i]);
    }
    EXPECT_NEAR(model->SecondParams[1].Value, 0.2 / well.h(), 1e-12);
}

TEST(ModelFDWave, InputsOutsideTheDomainHaveNoValue) {
    const TNoValueCase cases[] = {
        {"TModelFD13", "5.5=1.5", "hD"},       {"TModelFD11", "5.13=30 5.10=20", "reD"},
        {"TModelFD12", "5.10=1", "reD"},       {"TModelFD13", "5.7=0", "alpha"},
        {"TModelFD13F", "5.8#2=-0.5", "lamD"}, {"TModelFD11H", "60.8=0", "C2"},
        {"TModelFD13", "5.13=0", "rcD"},
    };
    ExpectNoValueAndWhy(cases);
}

} // namespace
