// The early-time models: TModel33's own sum against the exact homogeneous
// well (mpmath, tools/oracles/earlytime.py), its early fit and late expansion
// against z K1/K0, the switch at tc, TModel3301's curves and its zero
// threshold, the sixteen-term inversion and bad input.

#include "ContractTest.h"
#include "CsvRows.h"
#include "FennickChecks.h"
#include "MemberChecks.h"
#include "MemberInputChecks.h"
#include "tavix/families/model33/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// The threshold-gradient member holds one Fennick object for its life, from
// which its Bessel values come (its curves below are computed through it); the
// homogeneous member, with its own sums, holds none.
TEST(Model33Members, TheThresholdMemberHoldsAFennickObject) {
    test::ExpectFennickObjectsHeld({
        {"TModel3301", true},
        {"TModel33", false},
    });
}

// Both members within 1e-4 of the high-precision curves from tD 1e-2 to 1e8:
// TModel33 by its approximations, TModel3301 by sixteen terms of its kernel.
TEST(Model33Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 36u, 1e-4);
}

// The early fit where the early sum reaches (z >= 0.02) within 5e-6, the late
// expansion where the late sum reaches (z <= 0.08) within 2e-5, against
// z K1(z)/K0(z) at 30 digits.
TEST(Model33Members, EarlyFitAndLateExpansion) {
    const auto rows = test::ReadCsvRows("bessel_ratio.csv");
    ASSERT_EQ(rows.size(), 121u);
    int early = 0;
    int late = 0;
    for (const auto& row : rows) {
        const double z = std::stod(row[0]);
        const double exact = std::stod(row[1]);
        if (z >= 0.02) {
            EXPECT_NEAR(model33::EarlyBesselRatio(z), exact, 5e-6 * exact) << z;
            ++early;
        }
        if (z <= 0.08) {
            EXPECT_NEAR(model33::LateBesselRatio(z), exact, 2e-5 * exact) << z;
            ++late;
        }
    }
    EXPECT_GT(early, 50);
    EXPECT_GT(late, 20);
}

// CD = 1, S = 0: tc = 10000 ln2/4; at tc the early sum, just above it the late
// one, the two within 1e-5 of each other there.
TEST(Model33Members, SwitchesAtTc) {
    const double tc = 10000.0 * std::numbers::ln2 / 4.0;
    EXPECT_NEAR(tc, 1732.8680, 1e-4);
    auto model = Make("TModel33");
    ASSERT_TRUE(model);
    Set(*model, "9.1", 1.0);
    Set(*model, "17.2", 0.0);
    const double atTc = model->DimensionlessPressure(tc);
    const double above = model->DimensionlessPressure(std::nextafter(tc, 2.0 * tc));
    EXPECT_NE(atTc, above); // the other form
    EXPECT_NEAR(atTc, above, 1e-5 * atTc);
    EXPECT_EQ(atTc, model33::EarlyTimePressure(tc, 1.0));
}

// TModel3301 without a threshold is TModel33 (same CD, S) within 1e-4.
TEST(Model33Members, ZeroThresholdIsTheHomogeneousModel) {
    auto homogeneous = Make("TModel33");
    auto threshold = Make("TModel3301");
    ASSERT_TRUE(homogeneous && threshold);
    for (TModel* m : {homogeneous.get(), threshold.get()}) {
        Set(*m, "9.1", 300.0);
        Set(*m, "17.2", 2.0);
    }
    Set(*threshold, "30.1", 0.0);
    for (double t = 1e-2; t <= 1e8; t *= 10.0) {
        const double p = homogeneous->DimensionlessPressure(t);
        EXPECT_NEAR(threshold->DimensionlessPressure(t), p, 1e-4 * p) << t;
    }
}

// Where z = sqrt(s) e^-S reaches 300 and beyond, TModel3301's Laplace value is
// the exact expression's (mpmath at z + 40 digits, which its cancellation
// needs), through 300 without a switch of form.
TEST(Model33Members, ThresholdWellAtLargeArguments) {
    const auto rows = test::ReadCsvRows("large_argument.csv");
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& row : rows) {
        auto model = Make("TModel3301");
        ASSERT_TRUE(model);
        Set(*model, "9.1", std::stod(row[0]));
        Set(*model, "17.2", std::stod(row[1]));
        Set(*model, "30.1", std::stod(row[2]));
        const double expected = std::stod(row[4]);
        EXPECT_NEAR(model->LaplaceSolution(std::stod(row[3])), expected, 1e-9 * expected)
            << row[0] << " " << row[1] << " " << row[2] << " s " << row[3];
    }
}

// Only these two codes invert with sixteen terms (the homogeneous root with the
// fourteen of the families a fit lands on most).
TEST(Model33Members, SixteenStehfestTerms) {
    for (const char* code : {"AAAIAAAAAA", "AAAKAAAAAA"}) {
        auto model = Make(code);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->StehfestTermCount(), 16) << code;
    }
    EXPECT_EQ(Make("TModel1")->StehfestTermCount(), 14);
}

TEST(Model33Members, BadInputHasNoValue) {
    test::ExpectOutOfRange("TModel33", "9.1", 0.0);
    test::ExpectOutOfRange("TModel33", "17.2", NAN);
    test::ExpectOutOfRange("TModel3301", "30.1", -1e-3);
    test::ExpectOutOfRange("TModel3301", "9.1", -1.0);
}

} // namespace
