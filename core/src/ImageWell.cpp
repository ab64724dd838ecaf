// The image wells of a wedge, and straight-line interpolation.

#include "tavix/core/ImageWell.h"

#include "BesselSupport.h"

#include <algorithm>
#include <cmath>

namespace tavix {

using specfun_detail::kNaN;
using specfun_detail::kPi;

void WedgeImageSlots(int N, std::vector<int>& Slots) {
    if (N < 1 || N > 100000) {
        Slots.clear();
        return;
    }
    Slots.assign(2 * static_cast<std::size_t>(N) + 1, 0);
    for (int i = 1; i <= N; ++i) {
        Slots[2 * i - 1] = 2 * N - 2 * i + 1;
        Slots[2 * i] = 2 * i;
    }
    Slots[2 * N] = 0;
}

void WedgeImageDistances(int N, std::vector<double>& Distances, double D1, double D2) {
    if (N < 2 || N > 100000 || std::isnan(D1) || std::isnan(D2)) {
        Distances.assign({0.0, kNaN});
        return;
    }
    const double wedge = kPi / N;
    const double x0 = (std::cos(wedge) * D2 + D1) / std::tan(wedge) + std::sin(wedge) * D2;
    const double y0 = D1;
    const double rho = std::hypot(x0, y0);
    const double phi = std::atan2(y0, x0);

    // Polar angles of the 2N - 1 images, from index 1, in ascending order.
    std::vector<double> angles(2 * static_cast<std::size_t>(N), 0.0);
    std::size_t k = 1;
    for (int i = 1; i <= N - 1; ++i) {
        angles[k++] = phi + 2.0 * kPi * i / N;
        angles[k++] = 2.0 * kPi * i / N - phi;
    }
    angles[k] = 2.0 * kPi - phi;
    std::sort(angles.begin() + 1, angles.end());

    std::vector<int> slots;
    WedgeImageSlots(N, slots);
    Distances.assign(2 * static_cast<std::size_t>(N) + 1, 0.0);
    for (int j = 1; j <= 2 * N - 1; ++j) {
        const double theta = angles[j];
        Distances[slots[j]] = std::hypot(rho * std::cos(theta) - x0, rho * std::sin(theta) - y0);
    }
    Distances[2 * N] = 1.0;
}

double LinearInterpolate(double x, double x1, double y1, double x2, double y2) {
    if (x1 == x2) {
        return kNaN;
    }
    return (y1 * (x2 - x) + y2 * (x - x1)) / (x2 - x1);
}

} // namespace tavix
