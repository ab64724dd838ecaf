// Image-well geometry and image terms, against geometry built here independently and
// against Boost.Math.

#include "tavix/core/ImageWell.h"

#include "tavix/core/BesselFunctions.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace tavix {
namespace {

TEST(ImageDistances, ParallelBoundaries) {
    const double x1[] = {1, 11, 12, 22};
    const double x2[] = {10, 11, 21, 22};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(ImageDistanceX1(n, 1, 10), x1[n - 1]) << n;
        EXPECT_EQ(ImageDistanceY1(n, 1, 10), x1[n - 1]) << n;
        EXPECT_EQ(ImageDistanceX2(n, 1, 10), x2[n - 1]) << n;
        EXPECT_EQ(ImageDistanceY2(n, 1, 10), x2[n - 1]) << n;
        for (auto f :
             {RectImageDistanceX1, RectImageDistanceX2, RectImageDistanceY1, RectImageDistanceY2}) {
            EXPECT_EQ(f(n, 1, 10), x1[n - 1]) << n;
        }
    }
}

TEST(WedgeImages, RightAngleSlots) {
    std::vector<double> d;
    WedgeImageDistances(2, d, 1.0, 1.0);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_NEAR(d[1], 2.0, 1e-14);
    EXPECT_NEAR(d[2], 2.0 * std::sqrt(2.0), 1e-14);
    EXPECT_NEAR(d[3], 2.0, 1e-14);
    EXPECT_EQ(d[4], 1.0);

    std::vector<int> slots;
    WedgeImageSlots(3, slots);
    EXPECT_EQ(slots, (std::vector<int>{0, 5, 2, 3, 4, 1, 0}));
}

// The images of a wedge of angle pi/N are the orbit of the well under the two
// reflections; built here by reflecting until no new point appears.
std::vector<double> ImagesByReflection(int N, double D1, double D2) {
    const double beta = M_PI / N;
    const std::complex<double> well((D2 + D1 * std::cos(beta)) / std::sin(beta), D1);
    std::vector<std::complex<double>> points{well};
    for (std::size_t i = 0; i < points.size() && points.size() < 100; ++i) {
        for (double axis : {0.0, beta}) {
            const std::complex<double> rot = std::polar(1.0, 2.0 * axis);
            const std::complex<double> q = rot * std::conj(points[i]);
            const bool known = std::any_of(points.begin(), points.end(), [&](auto p) {
                return std::abs(p - q) < 1e-9 * std::abs(well);
            });
            if (!known) {
                points.push_back(q);
            }
        }
    }
    std::vector<double> out;
    for (std::size_t i = 1; i < points.size(); ++i) {
        out.push_back(std::abs(points[i] - well));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(WedgeImages, DistancesMatchReflections) {
    for (int N : {2, 3, 4, 6}) {
        for (auto [D1, D2] : {std::pair{1.0, 1.0}, {3.0, 50.0}, {200.0, 7.5}}) {
            std::vector<double> d;
            WedgeImageDistances(N, d, D1, D2);
            ASSERT_EQ(d.size(), static_cast<std::size_t>(2 * N + 1));
            EXPECT_EQ(d[2 * N], 1.0);
            std::vector<double> images(d.begin() + 1, d.begin() + 2 * N);
            std::sort(images.begin(), images.end());
            const auto expected = ImagesByReflection(N, D1, D2);
            ASSERT_EQ(images.size(), expected.size()) << N;
            for (std::size_t i = 0; i < images.size(); ++i) {
                EXPECT_NEAR(images[i], expected[i], 1e-12 * expected.back()) << N << " " << i;
            }
        }
    }
    // The images nearest the well are the mirror images in the two faults.
    std::vector<double> d;
    WedgeImageDistances(3, d, 3.0, 50.0);
    EXPECT_NEAR(*std::min_element(d.begin() + 1, d.end() - 1), 6.0, 1e-12);
}

TEST(WedgeImages, BadArguments) {
    std::vector<double> d{1, 2, 3};
    WedgeImageDistances(1, d, 1.0, 1.0);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(std::isnan(d[1]));
    WedgeImageDistances(4, d, std::nan(""), 1.0);
    EXPECT_TRUE(std::isnan(d[1]));
    std::vector<int> slots{1};
    WedgeImageSlots(0, slots);
    EXPECT_TRUE(slots.empty());
}

TEST(ImageTerms, CompositeImageIsTheLineSource) {
    const double b = 3.0;
    for (double o : {1e-4, 0.5, 10.0, 250.0}) {
        const double d = 2.0;
        const double tD = d * d / (4.0 * o);
        EXPECT_NEAR(CompositeImageTerm(tD, b, b, 5.0, d) / (0.5 * b * boost::math::expint(1, o)),
                    1.0, 2e-7)
            << o;
    }
    EXPECT_EQ(CompositeImageTerm(1.0, b, b, 5.0, std::sqrt(4.0 * 301.0)), 0.0);
    // Beyond o = 300 the rational form keeps E1(o) exp(t) finite (a > b, so t > 0).
    const double a = 6.0;
    const double tD = 1.0;
    const double d = std::sqrt(4.0 * 350.0 * b / a); // o = 350
    const double c = std::sqrt(4.0 * 100.0);         // t = 100
    EXPECT_NEAR(CompositeImageTerm(tD, a, b, c, d) /
                    (0.5 * b * boost::math::expint(1, 350.0) * std::exp(100.0)),
                1.0, 1e-7);
    // Where the term underflows it is 0.
    EXPECT_EQ(CompositeImageTerm(tD, a, b, 1.0, std::sqrt(4.0 * 400.0 * b / a)), 0.0);
}

TEST(ImageTerms, DualPorosityLineSource) {
    // omega = 1 is the homogeneous line source K0(rD sqrt(s))/s.
    EXPECT_NEAR(DualPorosityLineSource(0.04, 3.0, 1.0, 1e-5) /
                    (boost::math::cyl_bessel_k(0, 3.0 * 0.2) / 0.04),
                1.0, 3e-7);
    const double s = 0.3, omega = 0.1, lambda = 1e-3;
    const double f = (omega * (1 - omega) * s + lambda) / (lambda + (1 - omega) * s);
    EXPECT_NEAR(DualPorosityLineSource(s, 2.0, omega, lambda) /
                    (boost::math::cyl_bessel_k(0, 2.0 * std::sqrt(s * f)) / s),
                1.0, 3e-7);
}

TEST(ImageTerms, DualPermImageIsItsStehfestSum) {
    const double v[] = {-1.0 / 3,     145.0 / 3, -906.0,       16394.0 / 3,
                        -43130.0 / 3, 18730.0,   -35840.0 / 3, 8960.0 / 3};
    for (double tD : {0.1, 10.0, 1e4}) {
        double sum = 0.0;
        for (int i = 1; i <= 8; ++i) {
            sum += v[i - 1] *
                   DualPermImageTermLaplace(i * (std::log(2.0) / tD), 20.0, 0, 0, 1e-4, 0.2, 0.6);
        }
        EXPECT_NEAR(DualPermImageTerm(tD, 20.0, 0, 0, 1e-4, 0.2, 0.6), std::log(2.0) / tD * sum,
                    1e-12 * std::fabs(sum) / tD);
    }
    EXPECT_TRUE(std::isnan(DualPermImageTerm(0.0, 20.0, 0, 0, 1e-4, 0.2, 0.6)));
    EXPECT_TRUE(std::isfinite(DualPermImageTermLaplace(0.01, 20.0, 0, 0, 1e-4, 0.2, 0.6)));
}

TEST(ImageTerms, TrapezoidIntegralOfK0) {
    const double R = 2.0, theta = 0.4, s = 0.05;
    EXPECT_DOUBLE_EQ(ImageK0Integrand(0.3, R, theta, s),
                     BesselK0(std::sqrt(s) *
                              std::hypot(2 * R * std::sin(theta) - 0.3, 2 * R * std::cos(theta))));
    const auto f = [&](double t) {
        return boost::math::cyl_bessel_k(
            0, std::sqrt(s) * std::hypot(2 * R * std::sin(theta) - t, 2 * R * std::cos(theta)));
    };
    const double exact =
        boost::math::quadrature::gauss_kronrod<double, 31>::integrate(f, -1.0, 1.0);
    double result = 0.0;
    ImageK0TrapezoidIntegral(result, -1.0, 1.0, R, theta, s);
    EXPECT_NEAR(result / exact, 1.0, 1e-6);

    // An integrand that does not settle in ten levels: the result is the tenth step.
    double manual = 0.0;
    for (int n = 1; n <= 10; ++n) {
        ImageK0TrapezoidStep(manual, n, -50.0, 50.0, 1e-3, 0.0, 400.0);
    }
    ImageK0TrapezoidIntegral(result, -50.0, 50.0, 1e-3, 0.0, 400.0);
    EXPECT_EQ(result, manual);
    ImageK0TrapezoidStep(result, 0, 0.0, 1.0, R, theta, s);
    EXPECT_TRUE(std::isnan(result));
}

TEST(LinearInterpolate, LineAndDegenerateInterval) {
    EXPECT_DOUBLE_EQ(LinearInterpolate(1.5, 1.0, 10.0, 2.0, 20.0), 15.0);
    EXPECT_DOUBLE_EQ(LinearInterpolate(3.0, 1.0, 10.0, 2.0, 20.0), 30.0);
    EXPECT_TRUE(std::isnan(LinearInterpolate(1.0, 2.0, 1.0, 2.0, 5.0)));
}

} // namespace
} // namespace tavix
