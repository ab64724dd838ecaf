// Where the routines of ISpecialFunctions change their method: the two sides of
// every join agree within the error of the approximations, and the values the
// library defines at the ends of its ranges and for bad arguments hold.

#include "SpecfunTestSupport.h"
#include "tavix/specfun/ISpecialFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace tavix {
namespace {

using test::RelativeJump;

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TJoin {
    std::string Name;
    double Point; // the first argument of the upper branch
    double Tolerance;
    std::function<double(ISpecialFunctions&, double)> F;
};

// f just below the join against f at the join.
TEST(FennickBranches, ContinuousAtEveryJoin) {
    auto f = NewFennick();
    const double c = 1e-3; // exp(y - x) sqrt(y/x) is not needed for continuity
    const TJoin joins[] = {
        {"BesselI0", 3.75, 1e-6, [](ISpecialFunctions& s, double x) { return s.BesselI0(x); }},
        {"BesselI0", -3.75, 1e-6, [](ISpecialFunctions& s, double x) { return s.BesselI0(x); }},
        {"BesselI1", 3.75, 1e-6, [](ISpecialFunctions& s, double x) { return s.BesselI1(x); }},
        {"BesselI1", -3.75, 1e-6, [](ISpecialFunctions& s, double x) { return s.BesselI1(x); }},
        {"BesselK0", 2.0, 3e-7, [](ISpecialFunctions& s, double x) { return s.BesselK0(x); }},
        {"BesselK1", 2.0, 3e-7, [](ISpecialFunctions& s, double x) { return s.BesselK1(x); }},
        {"IntegralK0", 15.0, 1e-9, [](ISpecialFunctions& s, double x) { return s.IntegralK0(x); }},
        {"IntegralI0", 10.0, 6e-6, [](ISpecialFunctions& s, double x) { return s.IntegralI0(x); }},
        {"ExpIntegralE1", 1.0, 5e-5,
         [](ISpecialFunctions& s, double x) { return s.ExpIntegralE1(x); }},
        {"Erfc", 0.0, 1e-12, [](ISpecialFunctions& s, double x) { return s.Erfc(x); }},
        {"ErfcScaled", 20.0, 1e-6, [](ISpecialFunctions& s, double x) { return s.ErfcScaled(x); }},
        {"GammaP(0.5)", 1.5, 1e-6, [](ISpecialFunctions& s, double x) { return s.GammaP(0.5, x); }},
        {"GammaQ(0.5)", 1.5, 1e-6, [](ISpecialFunctions& s, double x) { return s.GammaQ(0.5, x); }},
        {"GammaP(4)", 5.0, 1e-6, [](ISpecialFunctions& s, double x) { return s.GammaP(4, x); }},
        {"GammaQ(4)", 5.0, 1e-6, [](ISpecialFunctions& s, double x) { return s.GammaQ(4, x); }},
        // Above x = 100 the products take only the leading term of K.
        {"K0TimesL1", 100.0, 5e-3, [](ISpecialFunctions& s, double x) { return s.K0TimesL1(x); }},
        {"K1TimesL0", 100.0, 5e-3, [](ISpecialFunctions& s, double x) { return s.K1TimesL0(x); }},
        {"BesselIntegralCombination1", 300.0, 1e-5,
         [c](ISpecialFunctions& s, double x) {
             return s.BesselIntegralCombination1(x, 0.9 * x, c, 1.5, 0.75);
         }},
        {"BesselIntegralCombination2", 300.0, 2e-4,
         [c](ISpecialFunctions& s, double x) {
             return s.BesselIntegralCombination2(x, 0.9 * x, c, 1.5, 0.75);
         }},
    };
    for (const auto& j : joins) {
        // Points are on the upper branch; the lower branch ends just before.
        const double below = std::nextafter(j.Point, -std::numeric_limits<double>::infinity());
        const double above = std::nextafter(j.Point, std::numeric_limits<double>::infinity());
        const bool upperIsAbove = j.Point > 0 || j.Name == "Erfc";
        const double lower = j.F(*f, upperIsAbove ? below : above);
        const double upper = j.F(*f, j.Point);
        EXPECT_LE(RelativeJump(lower, upper), j.Tolerance)
            << j.Name << " at " << j.Point << ": " << lower << " against " << upper;
    }
}

TEST(FennickBranches, ValuesAtTheEndsOfTheRange) {
    auto f = NewFennick();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Past 600 the Bessel functions keep their values (mpmath), at a double's
    // accuracy, until e^x overflows (I) or e^-x underflows (K); never 0 or a
    // cap in place of a value.
    const struct {
        double X, I0, I1, K0, K1;
    } far[] = {
        {600, 6.1463054039368448e+258, 6.1411813450668919e+258, 1.3558285309948524e-262,
         1.3569579181128061e-262},
        {700, 1.5295933476718737e+302, 1.5285003902339007e+302, 4.6697764316853769e-306,
         4.6731107967079661e-306},
    };
    for (const auto& c : far) {
        EXPECT_NEAR(f->BesselI0(c.X) / c.I0, 1.0, 4e-15) << c.X;
        EXPECT_NEAR(f->BesselI0(-c.X) / c.I0, 1.0, 4e-15) << -c.X;
        EXPECT_NEAR(f->BesselI1(c.X) / c.I1, 1.0, 4e-15) << c.X;
        EXPECT_NEAR(f->BesselI1(-c.X) / c.I1, -1.0, 4e-15) << -c.X;
        EXPECT_NEAR(f->BesselK0(c.X) / c.K0, 1.0, 4e-15) << c.X;
        EXPECT_NEAR(f->BesselK1(c.X) / c.K1, 1.0, 4e-15) << c.X;
    }
    EXPECT_EQ(f->BesselI0(710), kInf);
    EXPECT_EQ(f->BesselI1(-1e300), -kInf);
    EXPECT_EQ(f->BesselK0(800), 0.0);
    EXPECT_EQ(f->BesselK1(kInf), 0.0);
    // The poles of K at 0; no real value below.
    EXPECT_EQ(f->BesselK0(0), kInf);
    EXPECT_EQ(f->BesselK1(0), kInf);
    EXPECT_TRUE(std::isnan(f->BesselK0(-1)));
    EXPECT_TRUE(std::isnan(f->BesselK1(-1)));
    // I1 is odd, I0 even.
    EXPECT_NEAR(f->BesselI1(3.75), 7.7800152298244159, 1e-14);
    EXPECT_EQ(f->BesselI1(-3.75), -f->BesselI1(3.75));
    EXPECT_EQ(f->BesselI0(-5), f->BesselI0(5));

    EXPECT_NEAR(f->AsymptoticSeries(1, 0, 1000), 1 + 1.0 / 8000, 1e-7);
    EXPECT_NEAR(f->AsymptoticSeries(0, 0, 1000), 1 - 1.0 / 8000, 1e-7);

    EXPECT_NEAR(f->IntegralK0(15), kPi / 2, 1e-6);
    EXPECT_NEAR(f->IntegralK0(15.0001), kPi / 2, 1e-6);
    EXPECT_TRUE(std::isnan(f->IntegralK0(0)));
    EXPECT_TRUE(std::isnan(f->IntegralK0(-1)));
    EXPECT_EQ(f->IntegralI0(0), 0.0);

    // E1 is below the smallest double from 10000 on; its pole at 0 is +inf, not
    // a value, and it is not real below.
    EXPECT_EQ(f->ExpIntegralE1(10000), 0.0);
    EXPECT_EQ(f->ExpIntegralE1(0), kInf);
    EXPECT_TRUE(std::isnan(f->ExpIntegralE1(-1)));

    EXPECT_DOUBLE_EQ(f->LnGammaHalf(0), 0.5 * std::log(kPi));
    EXPECT_NEAR(f->LnGammaHalf(1), std::log(std::sqrt(kPi) / 2), 1e-15);
    EXPECT_EQ(f->Erfc(0), 1.0);
    EXPECT_EQ(f->Erf(0), 0.0);
    EXPECT_EQ(f->GammaP(2, 0), 0.0);

    // The limits of the Struve products at 0, where their series have no terms.
    EXPECT_EQ(f->K1TimesL0(0), 2 / kPi);
    EXPECT_EQ(f->K0TimesL1(0), 0.0);
    EXPECT_EQ(f->StruveL1(0), 0.0);
    EXPECT_EQ(f->StruveL1Series(0), 0.0);
    EXPECT_EQ(f->BesselIPowerSeriesSum(0.3, 0), 1.0);
}

// NaN and arguments outside a routine's domain end in NaN within the step
// limits: no routine loops for ever.
TEST(FennickBranches, BadArgumentsGiveNaN) {
    auto f = NewFennick();
    const std::function<double(double)> routines[] = {
        [&](double x) { return f->BesselI0(x); },
        [&](double x) { return f->BesselK0(x); },
        [&](double x) { return f->BesselI1(x); },
        [&](double x) { return f->BesselK1(x); },
        [&](double x) { return f->AsymptoticSeries(1, 2, x); },
        [&](double x) { return f->IntegralK0(x); },
        [&](double x) { return f->IntegralI0(x); },
        [&](double x) { return f->ExpIntegralE1(x); },
        [&](double x) { return f->LnGamma(x); },
        [&](double x) { return f->StruveL1Series(x); },
        [&](double x) { return f->StruveL1(x); },
        [&](double x) { return f->K0TimesL1(x); },
        [&](double x) { return f->K1TimesL0(x); },
        [&](double x) { return f->BesselIPowerSeries(0.3, x); },
        [&](double x) { return f->Erf(x); },
        [&](double x) { return f->Erfc(x); },
        [&](double x) { return f->ErfcScaled(x); },
        [&](double x) { return f->GammaP(0.5, x); },
        [&](double x) { return f->GammaQ(0.5, x); },
        [&](double x) { return f->BesselIntegralCombination1(x, 20, 0.1, 1, 1); },
        [&](double x) { return f->BesselIntegralCombination2(x, 20, 0.1, 1, 1); },
    };
    int index = 0;
    for (const auto& routine : routines) {
        EXPECT_TRUE(std::isnan(routine(kNaN))) << "routine " << index;
        ++index;
    }
    EXPECT_TRUE(std::isnan(f->StruveL1(-1)));
    EXPECT_TRUE(std::isnan(f->K0TimesL1(-1)));
    EXPECT_TRUE(std::isnan(f->K1TimesL0(-1)));
    EXPECT_TRUE(std::isnan(f->GammaP(0.5, -1)));
    // A sum that cannot converge: StruveL1Series overflows long before its step
    // limit.
    EXPECT_TRUE(std::isnan(f->StruveL1Series(5000)));
}

// The incomplete-gamma iterations have 100 steps; where that is not enough the
// result is NaN, not a partial sum that looks like a value.
TEST(FennickBranches, IncompleteGammaOutOfStepsIsNaN) {
    auto f = NewFennick();
    double value = 0;
    double gln = 0;
    f->GammaSeries(value, gln, 1000, 999);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_NEAR(gln, std::lgamma(1000.0), 1e-6);
    EXPECT_TRUE(std::isnan(f->GammaP(1000, 999)));
    EXPECT_TRUE(std::isnan(f->GammaQ(1000, 999)));
    // Where both iterations converge the two halves add up to 1.
    EXPECT_NEAR(f->GammaP(30, 29) + f->GammaQ(30, 29), 1.0, 1e-15);
}

} // namespace
} // namespace tavix
