// The wedge's image wells against geometry built here independently, and the
// straight-line interpolation.

#include "tavix/core/ImageWell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace tavix {
namespace {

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

TEST(LinearInterpolate, LineAndDegenerateInterval) {
    EXPECT_DOUBLE_EQ(LinearInterpolate(1.5, 1.0, 10.0, 2.0, 20.0), 15.0);
    EXPECT_DOUBLE_EQ(LinearInterpolate(3.0, 1.0, 10.0, 2.0, 20.0), 30.0);
    EXPECT_TRUE(std::isnan(LinearInterpolate(1.0, 2.0, 1.0, 2.0, 5.0)));
}

} // namespace
} // namespace tavix
