// Changing-storage factor and the storage/skin wellbore terms, against the
// formulas written out with Boost.Math's Bessel functions and std::erfc.

#include "tavix/core/ChangingStorage.h"

#include <boost/math/special_functions/bessel.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

using boost::math::cyl_bessel_k;

// exp(y^2) erfc(y) without overflow for the moderate y used here.
double ScaledErfc(double y) {
    return std::exp(y * y) * std::erfc(y);
}

TEST(ChangingStorageFactor, EqualStoragesGiveOne) {
    for (const char* kind : {"F", "H"}) {
        for (const char* base : {"tD", "tD/CD"}) {
            for (double s : {1e-6, 1.0, 1e6}) {
                EXPECT_EQ(ChangingStorageFactor(kind, base, s, 100.0, 5.0, 100.0), 1.0);
            }
        }
    }
}

TEST(ChangingStorageFactor, MatchesTheWrittenOutForms) {
    const double C = 1000.0;
    const double C0 = 100.0;
    const double alpha = 20.0;
    const double rF = (C - C0) * alpha / (C * C0);
    const double rH = (C - C0) * alpha / (2.0 / std::sqrt(M_PI) * C * C0);
    for (double s : {1e-4, 0.01, 0.3, 2.0}) {
        EXPECT_NEAR(ChangingStorageFactor("F", "tD", s, C, alpha, C0),
                    1.0 + s * C * rF / (alpha * s + 1.0), 1e-12);
        EXPECT_NEAR(ChangingStorageFactor("F", "tD/CD", s, C, alpha, C0),
                    1.0 + s * C * rF / (alpha * s + C), 1e-12);
        const double h = s * C * rH * ScaledErfc(alpha * s / 2.0);
        EXPECT_NEAR(ChangingStorageFactor("H", "tD", s, C, alpha, C0), 1.0 + h, 1e-6 * h);
        const double hc = s * rH * ScaledErfc(alpha * s / (2.0 * C));
        EXPECT_NEAR(ChangingStorageFactor("H", "tD/CD", s, C, alpha, C0), 1.0 + hc, 1e-6 * hc);
    }
    // Exponential kind on tD: C/C0 at early times (s large), 1 at late times.
    EXPECT_NEAR(ChangingStorageFactor("F", "tD", 1e12, C, alpha, C0), C / C0, 1e-9);
    EXPECT_NEAR(ChangingStorageFactor("F", "tD", 1e-12, C, alpha, C0), 1.0, 1e-9);
    // Error-function kind at alpha s = 0: exp(0) erfc(0) = 1.
    EXPECT_NEAR(ChangingStorageFactor("H", "tD", 1e-3, C, 0.0, C0), 1.0, 1e-15);
}

TEST(ChangingStorageFactor, UnknownKindOrTimeBaseGivesNaN) {
    EXPECT_TRUE(std::isnan(ChangingStorageFactor("f", "tD", 1.0, 2.0, 1.0, 1.0)));
    EXPECT_TRUE(std::isnan(ChangingStorageFactor("F ", "tD", 1.0, 2.0, 1.0, 1.0)));
    EXPECT_TRUE(std::isnan(ChangingStorageFactor("F", "td", 1.0, 2.0, 1.0, 1.0)));
    EXPECT_TRUE(std::isnan(ChangingStorageFactor("", "", 1.0, 1.0, 1.0, 1.0)));
}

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
