// The scaled Bessel functions and the integrals of K0 against Boost.Math, and
// erfcx against mpmath.

#include "TestSupport.h"
#include "tavix/families/common/Erfcx.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/common/ScaledBessel.h"

#include <boost/math/quadrature/exp_sinh.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavix::families;
using tavix::BesselK1OverK0;

namespace {

// Relative error of ours against Boost times exp(-+x), from 1e-6 to 700 (Boost's
// unscaled K underflows beyond), on 2,000 points evenly spaced in ln x, and at the
// piece boundaries from both sides; the ratio K1/K0 with them, the quotients
// K1/I1 and K0/I0 the same doubles as those of the single functions, and the
// two-zone kernels' forms (unscaled below 2, by powers above) as accurate.
TEST(ScaledBessel, AgainstBoostMath) {
    double worst = 0.0;
    const auto check = [&](double x) {
        const double e = std::exp(x);
        const double expected[] = {
            boost::math::cyl_bessel_i(0, x) / e, boost::math::cyl_bessel_i(1, x) / e,
            boost::math::cyl_bessel_k(0, x) * e, boost::math::cyl_bessel_k(1, x) * e};
        const TScaledBessel b = ScaledBessel(x);
        const double mine[] = {b.I0, b.I1, b.K0, b.K1};
        for (int k = 0; k < 4; ++k) {
            const double error = std::abs(mine[k] / expected[k] - 1.0);
            worst = std::max(worst, error);
            EXPECT_LT(error, 3e-15) << "function " << k << " at " << x;
        }
        const double ratio = BesselK1OverK0(x) / (expected[3] / expected[2]);
        EXPECT_LT(std::abs(ratio - 1.0), 4e-15) << "K1/K0 at " << x;
        const double admittance = BesselXK1OverK0(x * x) / (x * expected[3] / expected[2]);
        EXPECT_LT(std::abs(admittance - 1.0), 4e-15) << "x K1/K0 from x^2 at " << x;
        EXPECT_EQ(ScaledBesselK1OverI1(x), ScaledBesselK1(x) / ScaledBesselI1(x)) << x;
        EXPECT_EQ(ScaledBesselK0OverI0(x), ScaledBesselK0(x) / ScaledBesselI0(x)) << x;
        // The same functions unscaled from ln(x/2) below 2, by powers above.
        const TScaledBessel other =
            x <= 2.0 ? SmallBessel(x, std::log(0.5 * x)) : ScaledBesselByPowers(x);
        const double scale = x <= 2.0 ? e : 1.0;
        const double theirs[] = {other.I0 / scale, other.I1 / scale, other.K0 * scale,
                                 other.K1 * scale};
        for (int k = 0; k < 4; ++k) {
            EXPECT_LT(std::abs(theirs[k] / expected[k] - 1.0), 3e-15)
                << "function " << k << " at " << x << (x <= 2.0 ? " (small)" : " (powers)");
        }
    };
    for (int i = 0; i <= 2000; ++i) {
        check(1e-6 * std::pow(7e8, i / 2000.0));
    }
    for (double edge : {0.125, 0.5, 2.0, 3.0, 4.5, 7.0, 11.0, 17.0}) {
        check(std::nextafter(edge, 0.0));
        check(std::nextafter(edge, 100.0));
    }
    RecordProperty("worst", std::to_string(worst));
    EXPECT_NEAR(BesselK1OverK0(1e6), 1.0 + 0.5e-6, 1e-12);
}

// The integral of K0 and its scaled tail against Boost.Math's double-exponential
// quadratures of K0, on both sides of the switch at 2; and the value at 1 of the
// fracture kernels' older fit (1.24250985, the core's).
TEST(IntegralK0, AgainstBoostQuadrature) {
    const auto k0 = [](double t) { return boost::math::cyl_bessel_k(0, t); };
    boost::math::quadrature::tanh_sinh<double> finite;
    boost::math::quadrature::exp_sinh<double> infinite;
    for (const double x :
         {1e-8, 1e-3, 0.05, 0.5, 1.0, 1.9999, 2.0, 2.0001, 4.0, 11.0, 30.0, 99.99, 100.0, 400.0}) {
        SCOPED_TRACE(x);
        const double integral = finite.integrate(k0, 0.0, x);
        EXPECT_NEAR(IntegralK0Accurate(x), integral, 2e-15 * integral);
        if (x >= 2.0) {
            const double tail = infinite.integrate(
                [x](double t) { return boost::math::cyl_bessel_k(0, x + t) * std::exp(x); }, 0.0,
                std::numeric_limits<double>::infinity());
            EXPECT_NEAR(ScaledIntegralK0Tail(x), tail, 1e-14 * tail);
        }
    }
    // Far out, the asymptotic series sqrt(pi/2x) (1 - 5/(8x) + 129/(128x^2) ...).
    const double x = 1e12;
    const double far = std::sqrt(3.14159265358979 / (2.0 * x)) * (1.0 - 5.0 / (8.0 * x));
    EXPECT_NEAR(ScaledIntegralK0Tail(x), far, 1e-15 * far);
    EXPECT_EQ(ScaledIntegralK0Tail(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(IntegralK0Accurate(0.0), 0.0);
    EXPECT_TRUE(std::isnan(IntegralK0Accurate(-1.0)));
    EXPECT_TRUE(std::isnan(ScaledIntegralK0Tail(1.0)));
    EXPECT_NEAR(IntegralK0Accurate(1.0), 1.24250985, 5e-9);
}

// A uniform-flux fracture's image across a line perpendicular to its axis, LD
// half-lengths from its centre, read at x0: half the integral of K0(u (2 LD + x0
// + t)) over the image fracture, t in [-1, 1], against Boost's adaptive
// Gauss-Kronrod rule. Near images (LD just above 1, read at the tip next to the
// line) and far ones, small and large u, on both sides of IntegralK0Between's
// switch from the tails at 2.
TEST(IntegralK0, AFracturesImageAcrossALineIsItsIntegralOfK0) {
    using boost::math::quadrature::gauss_kronrod;
    int checked = 0;
    for (const double u : {1e-4, 0.01, 0.3, 1.0, 3.0, 20.0}) {
        for (const double ld : {1.05, 2.0, 10.0}) {
            for (const double x0 : {0.0, 0.732, 1.0}) {
                SCOPED_TRACE(testing::Message() << "u " << u << " LD " << ld << " x0 " << x0);
                const auto k0 = [&](double t) {
                    return 0.5 * boost::math::cyl_bessel_k(0, u * (2.0 * ld + x0 + t));
                };
                const double image = gauss_kronrod<double, 61>::integrate(k0, -1.0, 1.0, 15, 1e-14);
                EXPECT_NEAR(CollinearImage(u, ld, x0), image, 1e-12 * image);
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 54);
}

TEST(ScaledBessel, EndsOfTheDomain) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ScaledBesselI0(0.0), 1.0);
    EXPECT_EQ(ScaledBesselI1(0.0), 0.0);
    EXPECT_EQ(ScaledBesselK0(0.0), inf);
    EXPECT_EQ(ScaledBesselK1(0.0), inf);
    EXPECT_EQ(ScaledBesselK0(inf), 0.0);
    EXPECT_EQ(ScaledBesselI1(inf), 0.0);
    EXPECT_EQ(BesselK1OverK0(inf), 1.0);
    EXPECT_EQ(BesselXK1OverK0(inf), inf);
    // x^2 below the smallest normal double: x K1/K0 from its square root, about
    // -1/ln(x/2) there (x = 1e-160: 1/(ln 2e160 - Euler's gamma)).
    EXPECT_NEAR(BesselXK1OverK0(1e-320), 1.0 / (std::log(2e160) - 0.5772156649015329), 1e-5);
    // sqrt(pi/(2x)) for K0e and 1/sqrt(2 pi x) for I0e, far out.
    EXPECT_NEAR(ScaledBesselK0(1e12) * std::sqrt(2e12 / M_PI), 1.0, 1e-12);
    EXPECT_NEAR(ScaledBesselI0(1e12) * std::sqrt(2e12 * M_PI), 1.0, 1e-12);
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(ScaledBesselI0(bad)));
        EXPECT_TRUE(std::isnan(ScaledBesselI1(bad)));
        EXPECT_TRUE(std::isnan(ScaledBesselK0(bad)));
        EXPECT_TRUE(std::isnan(ScaledBesselK1(bad)));
    }
}

// erfcx within 1e-13 of mpmath from 1e-3 to 1e8 (221 points, 20 a decade) and at a
// few negative arguments.
TEST(Erfcx, AgainstMpmath) {
    const auto table = test::ReadTable("erfcx.csv");
    ASSERT_GT(table.Rows.size(), 220u);
    for (const auto& row : table.Rows) {
        const double x = row.Number("x");
        const double expected = row.Number("value");
        EXPECT_NEAR(Erfcx(x), expected, 1e-13 * expected) << "x = " << x;
    }
}

TEST(Erfcx, SpecialValues) {
    EXPECT_NEAR(Erfcx(0.0), 1.0, 1e-14);
    EXPECT_NEAR(Erfcx(1.0), 0.42758357615580700442, 1e-14);
    EXPECT_EQ(Erfcx(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(Erfcx(-30.0), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(Erfcx(std::numeric_limits<double>::quiet_NaN())));
    // 1/(x sqrt(pi)) (1 - 1/(2x^2)) far out, without overflow in the tail's powers.
    const double x = 1e200;
    EXPECT_NEAR(Erfcx(x) * x * std::sqrt(M_PI), 1.0, 1e-15);
}

} // namespace
