// IBessel's real-order Bessel functions and large-argument sums against the
// mpmath tables, Boost.Math sweeps, the closed forms at order +-1/2 and
// continuity where the method changes.

#include "SpecfunTestSupport.h"
#include "tavix/specfun/IBessel.h"

#include <boost/math/special_functions/bessel.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

using test::Args;
using test::kInf;
using test::RelativeJump;
using test::TErrorBudget;
using test::TTable;

constexpr double kPi = 3.14159265358979323846;

class DurmontBessel : public ::testing::Test {
protected:
    TIntrusivePtr<IBessel> B = NewDurmont();

    std::pair<double, double> IK(double x, double nu) {
        double i = 0;
        double k = 0;
        B->BesselIKnu(i, k, x, nu);
        return {i, k};
    }
};

TEST_F(DurmontBessel, RealOrderAgainstTable) {
    const TTable t("bessel_real_order.csv");
    // Each iteration stops at a relative change of 1e-10; below x = 2 the
    // five-term Chebyshev sums of 1/Gamma bring the error to about 6e-9.
    TErrorBudget iBudget("BesselIKnu I", {{0, 2, 1e-8}, {2, kInf, 1e-9}});
    TErrorBudget kBudget("BesselIKnu K", {{0, 2, 1e-8}, {2, kInf, 1e-9}});
    for (const auto& r : t.Rows()) {
        const double nu = r[t.Column("nu")];
        const double x = r[t.Column("x")];
        const auto [i, k] = IK(x, nu);
        iBudget.Check(x, i, r[t.Column("i")], Args({nu, x}));
        kBudget.Check(x, k, r[t.Column("k")], Args({nu, x}));
    }
}

TEST_F(DurmontBessel, RealOrderAgainstBoost) {
    TErrorBudget iBudget("BesselIKnu I", {{0, 2, 1e-8}, {2, kInf, 1e-9}});
    TErrorBudget kBudget("BesselIKnu K", {{0, 2, 1e-8}, {2, kInf, 1e-9}});
    for (double nu = -3.0; nu <= 3.0; nu += 0.0625) {
        for (int j = 0; j <= 120; ++j) {
            const double x = 0.02 * std::pow(100.0 / 0.02, j / 120.0);
            const auto [i, k] = IK(x, nu);
            const double iRef = boost::math::cyl_bessel_i(nu, x);
            const double kRef = boost::math::cyl_bessel_k(nu, x);
            kBudget.Check(x, k, kRef, Args({nu, x}));
            if (nu >= 0) {
                iBudget.Check(x, i, iRef, Args({nu, x}));
                continue;
            }
            // I of negative order, I_|nu| + (2/pi) sin(|nu| pi) K_|nu|, passes
            // through zero: its error is relative to the two terms.
            const double terms =
                boost::math::cyl_bessel_i(-nu, x) + std::fabs(2 / kPi * std::sin(-nu * kPi) * kRef);
            EXPECT_LE(std::fabs(i - iRef), 1e-8 * terms) << Args({nu, x});
        }
    }
}

// I_{1/2} = sqrt(2/(pi x)) sinh x, I_{-1/2} = sqrt(2/(pi x)) cosh x,
// K_{+-1/2} = sqrt(pi/(2x)) exp(-x), and I_{3/2}, K_{3/2} from them. Below x = 2
// the five-term Chebyshev sums of 1/Gamma, at the end of their interval for
// |mu| = 1/2, limit the accuracy to about 5e-9.
TEST_F(DurmontBessel, ClosedFormsAtHalfOrders) {
    for (double x : {0.01, 0.3, 1.0, 1.999, 2.0, 2.5, 7.0, 40.0, 300.0}) {
        const double tol = x < 2 ? 5e-9 : 1e-9;
        const double s = std::sqrt(2 / (kPi * x));
        const double kHalf = std::sqrt(kPi / (2 * x)) * std::exp(-x);
        const auto [iPlus, kPlus] = IK(x, 0.5);
        const auto [iMinus, kMinus] = IK(x, -0.5);
        const auto [i32, k32] = IK(x, 1.5);
        EXPECT_NEAR(iPlus / (s * std::sinh(x)), 1.0, tol) << x;
        EXPECT_NEAR(iMinus / (s * std::cosh(x)), 1.0, tol) << x;
        EXPECT_NEAR(kPlus / kHalf, 1.0, tol) << x;
        EXPECT_NEAR(kMinus / kHalf, 1.0, tol) << x;
        EXPECT_NEAR(i32 / (s * (std::cosh(x) - std::sinh(x) / x)), 1.0, tol) << x;
        EXPECT_NEAR(k32 / (kHalf * (1 + 1 / x)), 1.0, tol) << x;
    }
    const auto [i, k] = IK(1.0, 0.5);
    EXPECT_NEAR(i, 0.93767488824076, 1e-9);
    EXPECT_NEAR(k, 0.46106850444789, 1e-9);
    EXPECT_NEAR(IK(1.0, -0.5).first, 1.23120021459297, 1e-9);
}

// Temme's series below x = 2, the continued fraction from 2 on; the reduced
// order mu jumps from +1/2 to -1/2 where nu passes 1/2 (and 3/2 ...); negative
// orders go through the reflection formula.
TEST_F(DurmontBessel, ContinuousWhereTheMethodChanges) {
    const double below2 = std::nextafter(2.0, 0.0);
    for (double nu : {-2.3, -1.0, -0.5, 0.0, 0.25, 0.5, 1.0, 1.5, 3.7}) {
        const auto [iLow, kLow] = IK(below2, nu);
        const auto [iHigh, kHigh] = IK(2.0, nu);
        EXPECT_LE(RelativeJump(iLow, iHigh), 5e-9) << nu;
        EXPECT_LE(RelativeJump(kLow, kHigh), 5e-9) << nu;
    }
    for (double nu : {0.5, 1.5, 2.5, 0.0}) {
        const double below = std::nextafter(nu, -kInf);
        for (double x : {0.1, 1.0, 5.0}) {
            const auto [iLow, kLow] = IK(x, below);
            const auto [iHigh, kHigh] = IK(x, nu);
            EXPECT_LE(RelativeJump(iLow, iHigh), 1e-9) << nu << ", " << x;
            EXPECT_LE(RelativeJump(kLow, kHigh), 1e-9) << nu << ", " << x;
        }
    }
}

// Integer orders (mu = 0) take the guarded factors and give I_n, K_n.
TEST_F(DurmontBessel, IntegerOrdersWithoutDivisionByZero) {
    for (int n : {0, 1, 2, -1}) {
        for (double x : {0.5, 1.0, 3.0}) {
            const auto [i, k] = IK(x, n);
            EXPECT_NEAR(i / boost::math::cyl_bessel_i(n, x), 1.0, 2e-9) << n << ", " << x;
            EXPECT_NEAR(k / boost::math::cyl_bessel_k(n, x), 1.0, 2e-9) << n << ", " << x;
        }
    }
}

TEST_F(DurmontBessel, LargeArgumentSums) {
    const TTable t("asymptotic_sums.csv");
    // The same sums in exact arithmetic; where a term sits at the 1e-9 cut, the
    // two may stop one term apart.
    TErrorBudget sum("AsymptoticSum", {{0, kInf, 1e-14, 1e-9}});
    TErrorBudget noFactorial("AsymptoticSumNoFactorial", {{0, kInf, 1e-14, 1e-9}});
    // The sum approximates the bracket of I_nu to within its first omitted term.
    TErrorBudget bracket("AsymptoticSum against I_nu", {{0, kInf, 0, 1e-9}});
    for (const auto& r : t.Rows()) {
        const double nu = r[t.Column("nu")];
        const double x = r[t.Column("x")];
        const double value = B->AsymptoticSum(nu, x);
        sum.Check(x, value, r[t.Column("sum")], Args({nu, x}));
        noFactorial.Check(x, B->AsymptoticSumNoFactorial(nu, x), r[t.Column("sum_no_factorial")],
                          Args({nu, x}));
        bracket.Check(x, value, r[t.Column("i_bracket")], Args({nu, x}));
    }
    // At order 1/2 the first factor is 0 and both sums are 1.
    EXPECT_EQ(B->AsymptoticSum(0.5, 300), 1.0);
    EXPECT_EQ(B->AsymptoticSumNoFactorial(0.5, 300), 1.0);
}

} // namespace
} // namespace tavix
