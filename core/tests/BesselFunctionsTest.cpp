// Modified Bessel functions against mpmath tables (data/specfun, written by
// generate_tables.py), and their special values.

#include "tavix/core/BesselFunctions.h"

#include "data/specfun/ReferenceTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavix {
namespace {

using specfun_test::CheckFunction;
using specfun_test::ReadTable;
using specfun_test::TBudget;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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

} // namespace
} // namespace tavix
