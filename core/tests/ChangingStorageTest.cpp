// The storage/skin wellbore terms, against the formulas written out with
// Boost.Math's Bessel functions.

#include "tavix/core/ChangingStorage.h"

#include <boost/math/special_functions/bessel.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

using boost::math::cyl_bessel_k;

TEST(StorageSkinTerms, MatchTheWrittenOutForms) {
    for (double s : {1e-6, 1e-2, 1.0, 50.0}) {
        for (double S : {-2.0, 0.0, 5.0}) {
            const double u = std::sqrt(s);
            const double uk1 = u * cyl_bessel_k(1, u);
            const double den = uk1 / (S * uk1 + cyl_bessel_k(0, u)) + s * 10.0;
            EXPECT_NEAR(StorageSkinDenominator(s, 10.0, S) / den, 1.0, 5e-7) << s << " " << S;
            EXPECT_NEAR(StorageSkinDifference(s, 3.0, 10.0, S), 3.0 / s - 1.0 / (s * den),
                        5e-7 / (s * den));
        }
    }
    // Without storage and skin 1/(s value) is K0(u)/(s u K1(u)).
    const double u = 0.1;
    EXPECT_NEAR(1.0 / (0.01 * StorageSkinDenominator(0.01, 0.0, 0.0)) /
                    (cyl_bessel_k(0, u) / (0.01 * u * cyl_bessel_k(1, u))),
                1.0, 5e-7);
}

TEST(StorageSkinTerms, ThermalCouplingTerm) {
    const double s = 0.5;
    const double b[12] = {0, 0, 2.0, 100.0, 1.5, 3.0, 4.0, 80.0, 20.0, 0.5, 2.0, 1.2};
    const double a = StorageSkinDenominator(s, b[3], b[4]);
    const double k = 2.0 * M_PI * b[6] / (b[9] * b[10] * b[11]);
    const double x = k * (b[7] - b[8]) / b[5];
    const double expected =
        std::exp(-a / (k * b[2])) * StorageSkinDifference(s, x, b[3], b[4]) + 1.0 / (s * a);
    EXPECT_NEAR(
        ThermalCouplingLaplaceTerm(s, b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11]),
        expected, 1e-7 * std::fabs(expected));
}

} // namespace
} // namespace tavix
