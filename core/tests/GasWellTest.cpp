#include "tavix/core/GasWell.h"

#include "tavix/core/Errors.h"

#include "GasCorrelationTestData.h"

#include <gtest/gtest.h>

using namespace tavix;
using tavix::testing::ReadPvtCsv;

namespace {

// The column of the reference tables: 0.7 gravity sweet gas, 60 C at the head,
// 110 C at 3000 m, tubing of 0.062 m.
TGasPressureConRecord Profile(double pHead, double gasRate, int points) {
    TGasPressureConRecord r;
    GasPressureProfile({pHead}, {60.0}, {gasRate}, {0.0}, 110.0, 3000.0, 0.0, 0.062, 0.7, 0.0, 0.0,
                       0.0, points, false, r, MetricStandardConditions);
    return r;
}

} // namespace

TEST(GasWellProfile, StaticColumnMatchesIntegratedGradient) {
    // A shut-in well holds the weight of its gas column.
    for (const auto& row : ReadPvtCsv("static_column_reference.csv")) {
        const auto r = Profile(row[0], 0.0, 31);
        EXPECT_NEAR(r.Pressures[0].back(), row[1], 0.002 * row[1]) << "head " << row[0];
    }
}

TEST(GasWellProfile, FlowingColumnMatchesIntegratedGradient) {
    for (const auto& row : ReadPvtCsv("flowing_column_reference.csv")) {
        const auto r = Profile(row[0], row[1], 31);
        EXPECT_NEAR(r.Pressures[0].back(), row[2], 0.01 * row[2])
            << "head " << row[0] << " rate " << row[1];
    }
}

TEST(GasWellProfile, TwoPointsIsOneStep) {
    const auto r = Profile(10.0, 1.0e5, 2);
    ASSERT_EQ(r.Depths.size(), 2u);
    EXPECT_EQ(r.Depths[0], 0.0);
    EXPECT_EQ(r.Depths[1], 3000.0);
    ASSERT_EQ(r.Temperatures[0].size(), 2u);
    EXPECT_DOUBLE_EQ(r.Temperatures[0][0], 60.0 + 273.15);
    EXPECT_DOUBLE_EQ(r.Temperatures[0][1], 110.0 + 273.15);
    EXPECT_EQ(r.Pressures[0][0], 10.0);
    double z = 0.0;
    const double one =
        GasWellBottomholePressure(false, 100, z, 333.15, 383.15, 0.7, 1.0, 3000.0, 0.0, 0.062, 0.0,
                                  1.0e5, 10.0, 0.0, 0.0, 0.0, MetricStandardConditions);
    EXPECT_DOUBLE_EQ(r.Pressures[0][1], one);
    EXPECT_GT(r.Densities[0][1], r.Densities[0][0]);
}

TEST(GasWellProfile, TemperaturesRunLinearlyWithDepth) {
    const auto r = Profile(10.0, 1.0e5, 7);
    ASSERT_EQ(r.Depths.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        EXPECT_NEAR(r.Depths[k], 500.0 * k, 1e-9);
        EXPECT_NEAR(r.Temperatures[0][k], 333.15 + 50.0 * k / 6.0, 1e-9);
        if (k > 0) {
            EXPECT_GT(r.Pressures[0][k], r.Pressures[0][k - 1]);
        }
    }
}

TEST(GasWellBottomhole, IterationLimitsAndInjection) {
    double z = 0.0;
    // No iteration allowed: the top pressure is returned.
    EXPECT_EQ(GasWellBottomholePressure(false, 0, z, 330.0, 360.0, 0.7, 1.0, 2000.0, 0.0, 0.062,
                                        0.0, 1.0e5, 12.0, 0.0, 0.0, 0.0, MetricStandardConditions),
              12.0);
    // Injection: friction works against the weight, so the bottom pressure lies
    // below that of the static column.
    const double still =
        GasWellBottomholePressure(false, 100, z, 330.0, 360.0, 0.7, 1.0, 2000.0, 0.0, 0.062, 0.0,
                                  0.0, 12.0, 0.0, 0.0, 0.0, MetricStandardConditions);
    const double injecting =
        GasWellBottomholePressure(false, 100, z, 330.0, 360.0, 0.7, 1.0, 2000.0, 0.0, 0.062, 0.0,
                                  -2.0e5, 12.0, 0.0, 0.0, 0.0, MetricStandardConditions);
    const double producing =
        GasWellBottomholePressure(false, 100, z, 330.0, 360.0, 0.7, 1.0, 2000.0, 0.0, 0.062, 0.0,
                                  2.0e5, 12.0, 0.0, 0.0, 0.0, MetricStandardConditions);
    EXPECT_GT(still, 12.0);
    EXPECT_LT(injecting, still);
    EXPECT_GT(producing, still);
    // Water produced with the gas makes the column heavier.
    const double wet =
        GasWellBottomholePressure(false, 100, z, 330.0, 360.0, 0.7, 1.0, 2000.0, 0.0, 0.062, 10.0,
                                  2.0e5, 12.0, 0.0, 0.0, 0.0, MetricStandardConditions);
    EXPECT_GT(wet, producing);
    EXPECT_GT(z, 0.5);
    EXPECT_LT(z, 1.2);
}

TEST(GasWellProfile, BadInputIsRejected) {
    TGasPressureConRecord r;
    EXPECT_THROW(GasPressureProfile({10.0}, {60.0}, {0.0}, {0.0}, 110.0, 3000.0, 0.0, 0.062, 0.7, 0,
                                    0, 0, 1, false, r, MetricStandardConditions),
                 ETavixError);
    EXPECT_THROW(GasPressureProfile({10.0, 11.0}, {60.0}, {0.0}, {0.0}, 110.0, 3000.0, 0.0, 0.062,
                                    0.7, 0, 0, 0, 5, false, r, MetricStandardConditions),
                 ETavixError);
    EXPECT_THROW(GasPressureProfile({10.0}, {60.0}, {0.0}, {0.0}, 110.0, 0.0, 0.0, 0.062, 0.7, 0, 0,
                                    0, 5, false, r, MetricStandardConditions),
                 ETavixError);
}
