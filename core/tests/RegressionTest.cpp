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

TEST(Regression, SolveLinearSystemPivots) {
    Tary2Double a{{}, {0, 2, 1}, {0, 4, 3}};
    TaryDouble b{0, 3, 7}, x;
    SolveLinearSystem(a, b, x);
    EXPECT_NEAR(x[1], 1, 1e-15);
    EXPECT_NEAR(x[2], 1, 1e-15);
    // Row 2 was the pivot: A and B now hold the triangular system.
    EXPECT_EQ(a[1][1], 4);
    EXPECT_EQ(a[2][1], 0);
    EXPECT_EQ(b[1], 7);

    Tary2Double zero{{}, {0, 0, 0}, {0, 0, 0}};
    TaryDouble zb{0, 1, 2};
    SolveLinearSystem(zero, zb, x);
    EXPECT_EQ(x, (TaryDouble{0, 0, 0}));

    Tary2Double none;
    TaryDouble nb;
    SolveLinearSystem(none, nb, x);
    EXPECT_EQ(x, (TaryDouble{0}));

    Tary2Double ragged{{}, {0, 1}, {0, 1, 2}};
    TaryDouble rb{0, 1, 2};
    EXPECT_THROW(SolveLinearSystem(ragged, rb, x), std::out_of_range);
}

TEST(Regression, SolveLinearSystemRecoversAKnownSolution) {
    // B = A * x for a chosen x; the solver must give that x back.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {1, 3, 8}) {
        const auto size = static_cast<size_t>(n);
        Tary2Double a(size + 1, TaryDouble(size + 1, 0.0));
        TaryDouble truth(size + 1, 0.0), b(size + 1, 0.0), x;
        for (size_t i = 1; i <= size; ++i) {
            truth[i] = static_cast<double>(i) - 2.5;
            for (size_t j = 1; j <= size; ++j) {
                a[i][j] = u(rng) + (i == j ? n : 0); // diagonally dominant
            }
        }
        for (size_t i = 1; i <= size; ++i) {
            for (size_t j = 1; j <= size; ++j) {
                b[i] += a[i][j] * truth[j];
            }
        }
        SolveLinearSystem(a, b, x);
        ASSERT_EQ(x.size(), size + 1);
        for (size_t i = 1; i <= size; ++i) {
            EXPECT_NEAR(x[i], truth[i], 1e-12) << "n " << n << " i " << i;
        }
    }
}

TEST(Regression, FindPivotRow) {
    const Tary2Double a{{}, {0, 1}, {0, -5}, {0, 5}, {0, 2}};
    EXPECT_EQ(FindPivotRow(a, 1, 4, 1), 3); // ties take the later row: row 3
    EXPECT_EQ(FindPivotRow(a, 3, 4, 1), 1);
    EXPECT_EQ(FindPivotRow(a, 4, 3, 1), 1);
    EXPECT_THROW(FindPivotRow(a, 1, 9, 1), std::out_of_range);
}

} // namespace
} // namespace tavix
