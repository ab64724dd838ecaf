// Modified Bessel functions against mpmath tables (data/specfun, written by
// generate_tables.py), with Boost.Math as a second opinion, and their special values.

#include "tavix/core/BesselFunctions.h"

#include "data/specfun/ReferenceTable.h"

#include <boost/math/special_functions/bessel.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

using specfun_test::CheckAgainstTable;
using specfun_test::CheckFunction;
using specfun_test::ReadTable;
using specfun_test::TBudget;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::vector<double>> RowsOfOrder(const std::vector<std::vector<double>>& rows,
                                             bool (*keep)(double nu)) {
    std::vector<std::vector<double>> out;
    for (const auto& row : rows) {
        if (keep(row[0])) {
            out.push_back(row);
        }
    }
    return out;
}

TEST(BesselPolynomialSet, MatchesReferenceTables) {
    CheckFunction("BesselI0", ReadTable("bessel_i0.csv"), 1, BesselI0,
                  {{1e-8, 3.75, 1e-7}, {3.75, 600, 1e-6}});
    CheckFunction("BesselI1", ReadTable("bessel_i1.csv"), 1, BesselI1,
                  {{1e-8, 3.75, 5e-8}, {3.75, 600, 1e-6}});
    CheckFunction("BesselK0", ReadTable("bessel_k0.csv"), 1, BesselK0,
                  {{1e-8, 2, 2e-7}, {2, 600, 3e-7}});
    CheckFunction("BesselK1", ReadTable("bessel_k1.csv"), 1, BesselK1,
                  {{1e-8, 2, 5e-8}, {2, 600, 3e-7}});
}

TEST(BesselPolynomialSet, SymmetryCapsAndSpecialValues) {
    EXPECT_EQ(BesselI0(-5.0), BesselI0(5.0));
    EXPECT_EQ(BesselI1(-5.0), -BesselI1(5.0));
    EXPECT_EQ(BesselI1(-700.0), -6.1412e258);
    EXPECT_NEAR(BesselI1(3.75), 7.78002, 1e-4); // the large-argument form from 3.75 on
    EXPECT_EQ(BesselI0(600.0), 6.1463e258);
    EXPECT_EQ(BesselI0(1000.0), 6.1463e258);
    EXPECT_EQ(BesselI0(kInf), 6.1463e258);
    EXPECT_EQ(BesselI0(0.0), 1.0);
    EXPECT_EQ(BesselI1(0.0), 0.0);
    EXPECT_EQ(BesselK0(600.0), 0.0);
    EXPECT_EQ(BesselK1(600.0), 0.0);
    EXPECT_EQ(BesselK0(kInf), 0.0);
    EXPECT_EQ(BesselK0(0.0), kInf);
    EXPECT_EQ(BesselK1(0.0), kInf);
    EXPECT_NEAR(BesselK0(1e-300) / (-std::log(0.5e-300) - 0.5772156649015329), 1.0, 1e-9);
    EXPECT_NEAR(BesselK1(1e-300) * 1e-300, 1.0, 1e-9);
    for (double x : {-1.0, -700.0}) {
        EXPECT_TRUE(std::isnan(BesselK0(x))) << x;
        EXPECT_TRUE(std::isnan(BesselK1(x))) << x;
    }
    for (auto f : {BesselI0, BesselI1, BesselK0, BesselK1}) {
        EXPECT_TRUE(std::isnan(f(kNaN)));
    }
}

TEST(BesselFitSet, MatchesReferenceTables) {
    const std::vector<TBudget> k = {
        {1e-8, 0.32, 2e-10}, {0.32, 2.2, 2e-10}, {2.2, 25, 5e-10}, {25, 701, 1e-10}};
    CheckFunction(
        "BesselKn(0)", ReadTable("bessel_k0.csv"), 1, [](double x) { return BesselKn(0, x); }, k);
    CheckFunction(
        "BesselKn(1)", ReadTable("bessel_k1.csv"), 1, [](double x) { return BesselKn(1, x); }, k);
    const std::vector<TBudget> i = {
        {1e-8, 0.32, 5e-10}, {0.32, 2.2, 1e-9}, {2.2, 25, 2e-9}, {25, 700, 2e-10}};
    CheckFunction(
        "BesselIn(0)", ReadTable("bessel_i0.csv"), 1, [](double x) { return BesselIn(0, x); }, i);
    CheckFunction(
        "BesselIn(1)", ReadTable("bessel_i1.csv"), 1, [](double x) { return BesselIn(1, x); }, i);
}

TEST(BesselFitSet, BreakpointsCapsAndSpecialValues) {
    // The logarithmic branch ends at 0.32 and the fits meet within their error.
    EXPECT_NEAR(BesselKn(0, 0.32) / BesselKn(0, std::nextafter(0.32, 0.0)), 1.0, 1e-9);
    EXPECT_NEAR(BesselKn(1, 25.0) / BesselKn(1, std::nextafter(25.0, 26.0)), 1.0, 3e-8);
    EXPECT_EQ(BesselIn(0, 700.0), 1.5296e302);
    EXPECT_EQ(BesselIn(1, 700.0), 1.5285e302);
    EXPECT_EQ(BesselIn(0, kInf), 1.5296e302);
    EXPECT_EQ(BesselKn(0, 0.0), kInf);
    EXPECT_EQ(BesselKn(1, 0.0), kInf);
    EXPECT_EQ(BesselKn(0, kInf), 0.0);
    EXPECT_EQ(BesselIn(0, 0.0), 1.0);
    EXPECT_EQ(BesselIn(1, 0.0), 0.0);
    EXPECT_EQ(BesselIn(0, -1.5), BesselIn(0, 1.5));
    EXPECT_EQ(BesselIn(1, -1.5), -BesselIn(1, 1.5));
    EXPECT_TRUE(std::isnan(BesselKn(0, -1.0)));
    EXPECT_TRUE(std::isnan(BesselKn(2, 1.0)));
    EXPECT_TRUE(std::isnan(BesselIn(0.5, 1.0)));
    EXPECT_TRUE(std::isnan(BesselKn(0, kNaN)));
    EXPECT_TRUE(std::isnan(BesselIn(1, kNaN)));
}

TEST(BesselRealOrder, OrdersZeroAndOneAtADoublesAccuracy) {
    // Orders 0 and 1 are the scaled functions of the model kernels times their
    // exponential factor: the mpmath tables at a double's accuracy from 1e-8 to
    // 700, where the fits of BesselKn and BesselIn are only within 2e-9.
    const std::vector<TBudget> all = {{1e-8, 700.1, 4e-15}};
    CheckFunction(
        "BesselKnu(0)", ReadTable("bessel_k0.csv"), 1, [](double x) { return BesselKnu(0, x); },
        all);
    CheckFunction(
        "BesselKnu(1)", ReadTable("bessel_k1.csv"), 1, [](double x) { return BesselKnu(1, x); },
        all);
    CheckFunction(
        "BesselInu(0)", ReadTable("bessel_i0.csv"), 1, [](double x) { return BesselInu(0, x); },
        all);
    CheckFunction(
        "BesselInu(1)", ReadTable("bessel_i1.csv"), 1, [](double x) { return BesselInu(1, x); },
        all);
    // The orders within 1e-12 of 0 and 1 are those orders; K is even in its
    // order, I of order -1 is I1; I1 is odd in x.
    for (double x : {1e-6, 0.32, 2.2, 25.0, 699.0}) {
        EXPECT_EQ(BesselKnu(1e-13, x), BesselKnu(0.0, x)) << x;
        EXPECT_EQ(BesselKnu(-1.0, x), BesselKnu(1.0, x)) << x;
        EXPECT_EQ(BesselKnu(0.9999999999995, x), BesselKnu(1.0, x)) << x;
        EXPECT_EQ(BesselInu(-1.0, x), BesselInu(1.0, x)) << x;
        EXPECT_EQ(BesselInu(1.0, -x), -BesselInu(1.0, x)) << x;
        EXPECT_EQ(BesselInu(0.0, -x), BesselInu(0.0, x)) << x;
    }
    // K underflows to 0 only where e^-x does, far past the fits' 600.
    EXPECT_NEAR(BesselKnu(0.0, 740.0) / 1.9295416577411072e-323, 1.0, 0.02);
    EXPECT_EQ(BesselKnu(1.0, 800.0), 0.0);
    EXPECT_TRUE(std::isnan(BesselKnu(0.0, -1.0)));
    EXPECT_TRUE(std::isnan(BesselKnu(1.0, -1.0)));
    // No cap: I overflows where exp(x) does.
    EXPECT_EQ(BesselInu(0.0, 800.0), kInf);
    EXPECT_GT(BesselInu(0.0, 705.0), 1.5296e302);
    EXPECT_EQ(BesselKnu(0.0, 0.0), 1.79769e308);
    EXPECT_EQ(BesselKnu(0.5, 0.0), 1.79769e308);
    EXPECT_EQ(BesselInu(0.5, 0.0), 0.0);
    EXPECT_EQ(BesselInu(-0.5, 0.0), 1.79769e308);
    EXPECT_EQ(BesselKnu(0.3, kInf), 0.0);
    EXPECT_EQ(BesselInu(0.3, kInf), kInf);
    EXPECT_NEAR(BesselInu(0.3, 1e-300) / (std::pow(0.5e-300, 0.3) / std::tgamma(1.3)), 1.0, 1e-14);
    EXPECT_NEAR(BesselKnu(0.3, 1e-300) / boost::math::cyl_bessel_k(0.3, 1e-300), 1.0, 1e-13);
    EXPECT_TRUE(std::isnan(BesselKnu(0.5, -1.0)));
    EXPECT_TRUE(std::isnan(BesselInu(0.5, -1.0)));
    EXPECT_TRUE(std::isnan(BesselKnu(kNaN, 1.0)));
    EXPECT_TRUE(std::isnan(BesselInu(0.5, kNaN)));
}

TEST(BesselRealOrder, FractionalOrdersMatchReferenceTables) {
    const auto inu = ReadTable("bessel_inu.csv");
    const auto knu = ReadTable("bessel_knu.csv");
    CheckAgainstTable("BesselInu", inu, 1, 2, [](const auto& r) { return BesselInu(r[0], r[1]); },
                      {{1e-6, 2, 1e-14}, {2, 700.1, 1e-14}});
    CheckAgainstTable("BesselKnu", knu, 1, 2, [](const auto& r) { return BesselKnu(r[0], r[1]); },
                      {{1e-6, 2, 2e-14}, {2, 700.1, 1e-14}});
    // Closed forms at order one half.
    const double x = 1.0;
    EXPECT_NEAR(BesselInu(0.5, x), std::sqrt(2.0 / (M_PI * x)) * std::sinh(x), 1e-15);
    EXPECT_NEAR(BesselInu(-0.5, x), std::sqrt(2.0 / (M_PI * x)) * std::cosh(x), 1e-15);
    EXPECT_NEAR(BesselKnu(0.5, x), std::sqrt(M_PI / (2.0 * x)) * std::exp(-x), 1e-15);
    // Orders beyond one, with Boost.Math as the reference.
    for (double nu : {1.5, 2.0, 3.25}) {
        for (double xx : {0.5, 3.0, 30.0}) {
            EXPECT_NEAR(BesselKnu(nu, xx) / boost::math::cyl_bessel_k(nu, xx), 1.0, 1e-13);
            EXPECT_NEAR(BesselInu(nu, xx) / boost::math::cyl_bessel_i(nu, xx), 1.0, 1e-13);
        }
    }
}

bool NotNearInteger(double nu) {
    return std::fabs(nu) > 1e-3;
}

TEST(BesselRealOrderSeries, MatchesReferenceTables) {
    const auto inu = RowsOfOrder(ReadTable("bessel_inu.csv"), NotNearInteger);
    const auto knu = RowsOfOrder(ReadTable("bessel_knu.csv"), NotNearInteger);
    CheckAgainstTable("BesselInuSeries", inu, 1, 2,
                      [](const auto& r) { return BesselInuSeries(r[0], r[1]); },
                      {{1e-6, 20.0000001, 2e-8}, {20.0000001, 700.1, 1e-9}});
    CheckAgainstTable("BesselKnuSeries", knu, 1, 2,
                      [](const auto& r) { return BesselKnuSeries(r[0], r[1]); },
                      {{1e-6, 2, 5e-8}, {2, 20, 1e-14}, {20, 700.1, 2e-10}});
}

TEST(BesselRealOrderSeries, SpecialValues) {
    EXPECT_NEAR(BesselInuSeries(0.5, 1.0), std::sqrt(2.0 / M_PI) * std::sinh(1.0), 1e-8);
    EXPECT_EQ(BesselKnuSeries(0.0, 1.5), BesselK0(1.5));
    EXPECT_EQ(BesselKnuSeries(-1.0, 1.5), BesselK1(1.5));
    // Just below 20 the reflection formula would cancel completely.
    EXPECT_NEAR(BesselKnuSeries(0.3, 19.999) / boost::math::cyl_bessel_k(0.3, 19.999), 1.0, 1e-13);
    // The expansion with 4 nu^2 = 0.16 at x = 30.
    EXPECT_NEAR(BesselKnuSeries(0.2, 30.0) / boost::math::cyl_bessel_k(0.2, 30.0), 1.0, 1e-12);
    EXPECT_NEAR(BesselKnuSeries(2.0, 1.0) / boost::math::cyl_bessel_k(2.0, 1.0), 1.0, 1e-13);
    // Orders next to +-1, where the reflection formula would lose its digits.
    for (double nu : {0.999, -0.995, 1.01}) {
        EXPECT_NEAR(BesselKnuSeries(nu, 0.5) / boost::math::cyl_bessel_k(nu, 0.5), 1.0, 1e-13)
            << nu;
    }
    EXPECT_EQ(BesselInuSeries(0.5, 0.0), 0.0);
    EXPECT_TRUE(std::isnan(BesselKnuSeries(0.3, -1.0)));
    EXPECT_TRUE(std::isnan(BesselInuSeries(0.3, kNaN)));
}

} // namespace
} // namespace tavix
