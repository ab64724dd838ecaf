#include "tavix/core/Regression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

namespace tavix {
namespace {

TEST(Regression, LeastSquaresAgainstTheClosedForm) {
    // x = 1..5, y = 2, 4, 5, 4, 5: the normal equations give slope 0.6 and intercept 2.2.
    const TaryDouble x{0, 1, 2, 3, 4, 5}, y{0, 2, 4, 5, 4, 5};
    EXPECT_NEAR(RegressionSlope(5, x, y), 0.6, 1e-14);
    EXPECT_NEAR(RegressionIntercept(5, x, y), 2.2, 1e-14);
    double slope = 0, intercept = 0;
    EXPECT_TRUE(FitStraightLine(x, y, 0, slope, intercept));
    EXPECT_NEAR(slope, 0.6, 1e-13);
    EXPECT_NEAR(intercept, 2.2, 1e-13);

    // Large abscissas (hours since the start of a long test) on an exact line.
    TaryDouble bx(21), by(21);
    for (size_t i = 1; i <= 20; ++i) {
        bx[i] = 1e6 + 0.5 * static_cast<double>(i);
        by[i] = -3 * bx[i] + 7;
    }
    EXPECT_NEAR(RegressionSlope(20, bx, by), -3, 1e-9);
    EXPECT_TRUE(FitStraightLine(bx, by, 0, slope, intercept));
    EXPECT_NEAR(slope, -3, 1e-9);
    EXPECT_NEAR(intercept, 7, 1e-3);
}

TEST(Regression, FitKinds) {
    const TaryDouble x{0, 1, 2, 4}, y{0, 3, 5, 10};
    double slope = 0, intercept = 0;
    FitStraightLine(x, y, 1, slope, intercept);
    EXPECT_EQ(slope, 0);
    EXPECT_NEAR(intercept, 6, 1e-14);
    FitStraightLine(x, y, 2, slope, intercept);
    EXPECT_NEAR(slope, 18.0 / 7, 1e-14); // sum(Y)/sum(X)
    EXPECT_EQ(intercept, 0);
    slope = 11, intercept = 12;
    EXPECT_TRUE(FitStraightLine(x, y, 9, slope, intercept));
    EXPECT_EQ(slope, 11);
    EXPECT_EQ(intercept, 12);
    // Points that do not fix the line: the fit fails and leaves both values.
    const TaryDouble same{0, 2, 2, 2}, zeroSum{0, -1, 1};
    struct TCase {
        TaryDouble X, Y;
        int Kind;
    };
    for (const TCase& c : {TCase{{0}, {0}, 0}, TCase{{0}, {0}, 1}, TCase{same, y, 0},
                           TCase{{0, 5}, {0, 1}, 0}, TCase{zeroSum, {0, 1, 2}, 2}}) {
        slope = 11, intercept = 12;
        EXPECT_FALSE(FitStraightLine(c.X, c.Y, c.Kind, slope, intercept)) << c.Kind;
        EXPECT_EQ(slope, 11);
        EXPECT_EQ(intercept, 12);
    }
    // All x equal: no slope, by the floating-point model rather than an exception.
    EXPECT_TRUE(std::isnan(RegressionSlope(3, TaryDouble{0, 2, 2, 2}, y)));
    EXPECT_THROW(RegressionSlope(5, x, y), std::out_of_range);
}

} // namespace
} // namespace tavix
