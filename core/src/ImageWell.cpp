// Image-well geometry and image terms.

#include "tavix/core/ImageWell.h"

#include "BesselSupport.h"
#include "tavix/core/BesselFunctions.h"
#include "tavix/core/ExpIntegral.h"

#include <algorithm>
#include <cmath>

namespace tavix {

using specfun_detail::kNaN;
using specfun_detail::kPi;

double ImageDistanceX1(int n, double A, double B) {
    return A * ((n + 1) / 2) + B * (n / 2);
}
double ImageDistanceY1(int n, double A, double B) {
    return ImageDistanceX1(n, A, B);
}
double ImageDistanceX2(int n, double A, double B) {
    return B * ((n + 1) / 2) + A * (n / 2);
}
double ImageDistanceY2(int n, double A, double B) {
    return ImageDistanceX2(n, A, B);
}
double RectImageDistanceX1(int n, double A, double B) {
    return ImageDistanceX1(n, A, B);
}
double RectImageDistanceX2(int n, double A, double B) {
    return ImageDistanceX1(n, A, B);
}
double RectImageDistanceY1(int n, double A, double B) {
    return ImageDistanceX1(n, A, B);
}
double RectImageDistanceY2(int n, double A, double B) {
    return ImageDistanceX1(n, A, B);
}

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

double CompositeImageTerm(double tD, double a, double b, double c, double d) {
    const double o = (a / b) * d * d / (4.0 * tD);
    const double t = -c * c * (1.0 - a / b) / (4.0 * tD);
    if (std::isnan(o) || std::isnan(t)) {
        return kNaN;
    }
    if (o <= 300.0 && t <= 300.0) {
        return 0.5 * b * ExpIntegralE1(o) * std::exp(t);
    }
    if (o > 300.0 && std::fabs(o - t) <= 300.0) {
        // x e^x E1(x), so that E1(o) e^t never under- or overflows.
        const double r = specfun::ExpIntegralE1Scaled(o);
        return 0.5 * b * r / (o * std::exp(o - t));
    }
    return 0.0;
}

double DualPorosityLineSource(double s, double rD, double omega, double lambda) {
    const double f = (omega * (1.0 - omega) * s + lambda) / (lambda + (1.0 - omega) * s);
    return BesselK0(rD * std::sqrt(s * f)) / s;
}

namespace {

// K0(z)/(z K1(z)), with the large-argument form from z = 300 and 1 at z = 0.
double ImageRatio(double z) {
    if (z == 0.0) {
        return 1.0;
    }
    if (z >= 300.0) {
        return (1.0 - 1.0 / (8.0 * z)) / (z * (1.0 + 3.0 / (8.0 * z)));
    }
    return BesselK0(z) / (z * BesselK1(z));
}

} // namespace

double DualPermImageTermLaplace(double s, double r, double /*p3*/, double /*p4*/, double lambda,
                                double omega, double kappa) {
    const double o = ((1.0 - omega) * s + lambda) / (1.0 - kappa);
    const double q = (omega * s + lambda) / kappa;
    const double w = std::sqrt((o - q) * (o - q) + 4.0 * lambda * lambda / (kappa * (1.0 - kappa)));
    const double u1 = 0.5 * (o + q + w);
    const double u2 = 0.5 * (o + q - w);
    const double b1 = ImageRatio(r * std::sqrt(u1));
    const double b2 = ImageRatio(r * std::sqrt(std::fabs(u2)));
    const double e1 = ((1.0 - omega) * s - (1.0 - kappa) * u1) / lambda + 1.0;
    const double e2 = ((1.0 - omega) * s - (1.0 - kappa) * u2) / lambda + 1.0;
    return (e1 - e2) / (s * ((kappa * e1 + 1.0 - kappa) * (1.0 - e2) / b1 -
                             (kappa * e2 + 1.0 - kappa) * (1.0 - e1) / b2));
}

double DualPermImageTerm(double tD, double r, double p3, double p4, double lambda, double omega,
                         double kappa) {
    if (!(tD > 0.0)) {
        return kNaN;
    }
    // Stehfest weights for N = 8.
    static constexpr double v[] = {-1.0 / 3.0,     145.0 / 3.0, -906.0,         16394.0 / 3.0,
                                   -43130.0 / 3.0, 18730.0,     -35840.0 / 3.0, 8960.0 / 3.0};
    const double step = std::log(2.0) / tD;
    double sum = 0.0;
    for (int i = 1; i <= 8; ++i) {
        sum += v[i - 1] * DualPermImageTermLaplace(i * step, r, p3, p4, lambda, omega, kappa);
    }
    return step * sum;
}

double ImageK0Integrand(double t, double R, double theta, double s) {
    const double dx = 2.0 * R * std::sin(theta) - t;
    const double dy = 2.0 * R * std::cos(theta);
    return BesselK0(std::sqrt(s) * std::sqrt(dx * dx + dy * dy));
}

void ImageK0TrapezoidStep(double& Result, int n, double a, double b, double R, double theta,
                          double s) {
    if (n < 1 || n > 20) {
        Result = kNaN;
        return;
    }
    if (n == 1) {
        Result =
            0.5 * (b - a) * (ImageK0Integrand(a, R, theta, s) + ImageK0Integrand(b, R, theta, s));
        return;
    }
    const int points = 1 << (n - 2);
    const double spacing = (b - a) / points;
    double x = a + 0.5 * spacing;
    double sum = 0.0;
    for (int j = 0; j < points; ++j, x += spacing) {
        sum += ImageK0Integrand(x, R, theta, s);
    }
    Result = 0.5 * (Result + (b - a) * sum / points);
}

void ImageK0TrapezoidIntegral(double& Result, double a, double b, double R, double theta,
                              double s) {
    double previous = -1e30;
    for (int n = 1; n <= 10; ++n) {
        ImageK0TrapezoidStep(Result, n, a, b, R, theta, s);
        if (std::fabs(Result - previous) < 1e-8 * std::fabs(previous)) {
            return;
        }
        previous = Result;
    }
}

double LinearInterpolate(double x, double x1, double y1, double x2, double y2) {
    if (x1 == x2) {
        return kNaN;
    }
    return (y1 * (x2 - x) + y2 * (x - x1)) / (x2 - x1);
}

} // namespace tavix
