#include "tavix/families/common/VerticalSeries.h"

#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace tavix::families {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Gauss-Legendre nodes and weights on [-1, 1], 16 points (the positive half).
constexpr std::array<double, 8> GaussNodes = {
    0.0950125098376374401853193, 0.2816035507792589132304605, 0.4580167776572273863424194,
    0.6178762444026437484466718, 0.7554044083550030338951012, 0.8656312023878317438804679,
    0.9445750230732325760779884, 0.9894009349916499325961542};
constexpr std::array<double, 8> GaussWeights = {
    0.1894506104550684962853967, 0.1826034150449235888667637, 0.1691565193950025381893121,
    0.1495959888165767320815017, 0.1246289712555338720524763, 0.0951585116824927848099251,
    0.0622535239386478928628438, 0.0271524594117540948517806};

// The Euler transform of an oscillating rest takes up to this many differences;
// it is used where M |1 - e^(i theta)| reaches EulerReach, so that its terms
// fall like j!/EulerReach^j to about 1e-10 of the first.
constexpr int EulerOrders = 24;
constexpr double EulerReach = 24.0;
// Euler-Maclaurin's integral: at most this much phase in one Gauss panel, and
// at most this many panels before M doubles instead.
constexpr double PanelPhase = 8.0;
constexpr int PanelBudget = 512;
constexpr int StartTerms = 32;

// One harmonic of a_n nu_n^2: Coefficient cos(n Theta + Phi).
struct THarmonic {
    double Coefficient = 0.0;
    double Theta = 0.0; // reduced to [-pi, pi]
    double Phi = 0.0;
};

struct TSeriesTerms {
    const TOpenInterval& Interval;
    TRadialTerm Radial;
    double S;
    double Shift; // nu = n - Shift
    double Scale; // lambda = nu Scale

    double Argument(double nu) const {
        const double lambda = nu * Scale;
        return std::sqrt(lambda * lambda + S);
    }
    // g(x) = R(eps)/nu^2 at a real x.
    double G(double x) const {
        const double nu = x - Shift;
        return Radial(Argument(nu)) / (nu * nu);
    }
    // a_n nu_n^2 exactly (the direct terms).
    double Weight(int n) const {
        const double lambda = (n - Shift) * Scale;
        const double z1 = lambda * Interval.Z1D;
        const double z2 = lambda * Interval.Z2D;
        const double d = Interval.Top == TFace::NoFlow ? std::sin(z2) - std::sin(z1)
                                                       : std::cos(z2) - std::cos(z1);
        return d * d;
    }
};

std::array<THarmonic, 5> Harmonics(const TOpenInterval& iv, double shift) {
    // (sin A - sin B)^2 = 1 - cos2A/2 - cos2B/2 - cos(A-B) + cos(A+B);
    // (cos A - cos B)^2 = 1 + cos2A/2 + cos2B/2 - cos(A-B) - cos(A+B).
    const double sign = iv.Top == TFace::NoFlow ? -1.0 : 1.0;
    const std::array<std::pair<double, double>, 5> parts = {{{1.0, 0.0},
                                                             {0.5 * sign, 2.0 * iv.Z2D},
                                                             {0.5 * sign, 2.0 * iv.Z1D},
                                                             {-1.0, iv.Z2D - iv.Z1D},
                                                             {-sign, iv.Z1D + iv.Z2D}}};
    std::array<THarmonic, 5> out{};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const double theta = Pi * parts[k].second / iv.HD;
        out[k] = {.Coefficient = parts[k].first,
                  .Theta = std::remainder(theta, 2.0 * Pi),
                  .Phi = -shift * theta};
    }
    return out;
}

struct TTail {
    double Value = 0.0;
    double Error = 0.0;
    bool Ready = true; // false: M must grow
};

// Sum over n > M of cos(n theta + phi) g(n) by Euler-Maclaurin: the integral from
// M (Gauss-Legendre on t = (M - shift)/(x - shift), panels halving towards 0),
// less f(M)/2, f'(M)/12, plus f'''(M)/720, the derivatives from differences of f at
// M-2 .. M+2 (f' to fourth order: its error enters as f^(5)/360).
TTail EulerMaclaurin(const TSeriesTerms& terms, const THarmonic& h, int m,
                     const std::array<double, 5>& g, double scale) {
    const auto f = [&](int offset) {
        return std::cos((m + offset) * h.Theta + h.Phi) * g[static_cast<std::size_t>(offset + 2)];
    };
    const double u = m - terms.Shift;
    double integral = 0.0;
    int panels = 0;
    double hi = 1.0;
    for (int level = 0; level < 200; ++level) {
        const double lo = 0.5 * hi;
        // The integrand is largest at the panel's upper end; stop once the rest is negligible.
        const double bound = std::abs(terms.Radial(terms.Argument(u / hi))) * hi / u;
        if (level > 2 && bound < 1e-3 * scale) {
            break;
        }
        const double phase = std::abs(h.Theta) * u * (1.0 / lo - 1.0 / hi);
        const int pieces = std::max(1, static_cast<int>(std::ceil(phase / PanelPhase)));
        panels += pieces;
        if (panels > PanelBudget) {
            return {.Ready = false};
        }
        // Equal pieces in x = u/t, where the phase is linear.
        const double xa = u / hi;
        const double xb = u / lo;
        for (int p = 0; p < pieces; ++p) {
            const double a = xa + (xb - xa) * p / pieces;
            const double b = xa + (xb - xa) * (p + 1) / pieces;
            const double mid = 0.5 * (a + b);
            const double half = 0.5 * (b - a);
            for (std::size_t k = 0; k < GaussNodes.size(); ++k) {
                for (const double side : {-1.0, 1.0}) {
                    const double nu = mid + side * half * GaussNodes[k];
                    const double value = terms.Radial(terms.Argument(nu)) / (nu * nu);
                    integral += GaussWeights[k] * half *
                                std::cos((nu + terms.Shift) * h.Theta + h.Phi) * value;
                }
            }
        }
        hi = lo;
    }
    const double d1 = (8.0 * (f(1) - f(-1)) - (f(2) - f(-2))) / 12.0;
    const double d3 = 0.5 * (f(2) - 2.0 * f(1) + 2.0 * f(-1) - f(-2));
    const double value = integral - 0.5 * f(0) - d1 / 12.0 + d3 / 720.0;
    // The last term taken stands for the error (the differences' own error and the
    // next term are smaller once it is small).
    return {.Value = value, .Error = std::abs(d3) / 720.0};
}

// Sum over n > M of cos(n theta + phi) g(n) by the Euler transform:
// sum_{n >= N} z^n g(n) = z^N/(1 - z) sum_j (z/(1 - z))^j Delta^j g(N), N = M + 1,
// taken to its smallest term.
TTail EulerTransform(const THarmonic& h, int m, const std::array<double, EulerOrders + 1>& ahead) {
    const std::complex<double> z = std::polar(1.0, h.Theta);
    const std::complex<double> ratio = z / (1.0 - z);
    std::array<double, EulerOrders + 1> diff = ahead;
    std::complex<double> sum = 0.0;
    std::complex<double> power = 1.0;
    double smallest = HUGE_VAL;
    for (int j = 0; j <= EulerOrders; ++j) {
        const std::complex<double> term = power * diff[0];
        if (std::abs(term) > smallest) {
            break;
        }
        smallest = std::abs(term);
        sum += term;
        power *= ratio;
        for (int k = 0; k + j < EulerOrders; ++k) {
            diff[static_cast<std::size_t>(k)] =
                diff[static_cast<std::size_t>(k + 1)] - diff[static_cast<std::size_t>(k)];
        }
    }
    const std::complex<double> lead = std::polar(1.0, (m + 1) * h.Theta + h.Phi) / (1.0 - z);
    const double scale = std::abs(lead);
    return {.Value = (lead * sum).real(), .Error = scale * smallest};
}

} // namespace

TOpenInterval IntervalFromDepths(double z1D, double z2D, double b, TFace top, TFace bottom) {
    return {.HD = (z2D - z1D) / b, .Z1D = z1D, .Z2D = z2D, .Top = top, .Bottom = bottom};
}

TKernelResult CheckOpenInterval(const TOpenInterval& iv) {
    if (!IsPositive(iv.HD)) {
        return OutOfRange("layer thickness hD not a positive number");
    }
    const double b = iv.Penetration();
    if (!(b > 0.0 && b <= 1.0 + 1e-12)) {
        return OutOfRange("penetration b outside (0, 1]");
    }
    const double slack = 1e-12 * iv.HD;
    if (!(iv.Z1D >= -slack && iv.Z2D <= iv.HD + slack)) {
        return OutOfRange("open interval outside the layer");
    }
    return KernelValue(0.0);
}

double LineSourceK0(double x) {
    if (x > 745.0) {
        return 0.0;
    }
    return ScaledBesselK0(x) * std::exp(-x);
}

double CylinderSource(double e) {
    return 1.0 / (e * BesselK1OverK0Accurate(e));
}

double CylinderSourceAt(double e, double d) {
    const double decay = (d - 1.0) * e;
    if (decay > 745.0) {
        return 0.0;
    }
    return ScaledBesselK0(d * e) / (e * ScaledBesselK1(e)) * std::exp(-decay);
}

TVerticalSeriesValue VerticalSeries(double s, const TOpenInterval& iv, TRadialTerm radial,
                                    const TVerticalSeriesLimits& limits) {
    if (const TKernelResult check = CheckOpenInterval(iv); !check) {
        return {check};
    }
    const bool zeroMode = limits.ZeroMode && iv.Top == TFace::NoFlow && iv.Bottom == TFace::NoFlow;
    if (!(s > 0.0 || (s == 0.0 && !zeroMode)) || !std::isfinite(s)) {
        return {OutOfRange("Laplace variable not a positive number")};
    }
    const double shift = iv.Top == iv.Bottom ? 0.0 : 0.5;
    const TSeriesTerms terms{iv, radial, s, shift, Pi / iv.HD};
    const double b = iv.Penetration();
    const double factor = 2.0 / (b * Pi * b * Pi);
    const double zero = zeroMode ? radial(std::sqrt(s)) : 0.0;
    const auto harmonics = Harmonics(iv, shift);

    double direct = 0.0;
    std::array<double, 3> last{}; // g(M-2), g(M-1), g(M)
    int m = 0;
    int target = StartTerms;
    while (true) {
        for (; m < target; ++m) {
            const int n = m + 1;
            const double g = terms.G(n);
            direct += terms.Weight(n) * g;
            last = {last[1], last[2], g};
        }
        if (!std::isfinite(direct)) {
            return {NoValue(TKernelStatus::NotFinite), m};
        }
        std::array<double, EulerOrders + 1> ahead{};
        for (int k = 0; k <= EulerOrders; ++k) {
            ahead[static_cast<std::size_t>(k)] = terms.G(m + 1 + k);
        }
        const std::array<double, 5> around = {last[0], last[1], last[2], ahead[0], ahead[1]};
        const double estimate = std::abs(zero + factor * direct);
        const double scale = limits.Tolerance * estimate / factor;
        double tail = 0.0;
        double error = 0.0;
        bool ready = true;
        for (const THarmonic& h : harmonics) {
            const bool oscillates = 2.0 * std::abs(std::sin(0.5 * h.Theta)) * m >= EulerReach;
            const TTail part = oscillates ? EulerTransform(h, m, ahead)
                                          : EulerMaclaurin(terms, h, m, around, scale);
            if (!part.Ready) {
                ready = false;
                break;
            }
            tail += h.Coefficient * part.Value;
            error += std::abs(h.Coefficient) * part.Error;
        }
        const double value = zero + factor * (direct + tail);
        if (ready && std::isfinite(value) &&
            factor * error <= limits.Tolerance * std::abs(value) + 1e-300) {
            return {FiniteOrNoValue(value), m};
        }
        if (target >= limits.Cap) {
            return {NoValue(TKernelStatus::NoConvergence, "vertical series reached its term bound"),
                    m};
        }
        target = std::min(2 * target, limits.Cap);
    }
}

TVerticalSeriesValue PartialPenetrationPseudoSkin(const TOpenInterval& interval,
                                                  const TVerticalSeriesLimits& limits) {
    TVerticalSeriesLimits noZero = limits;
    noZero.ZeroMode = false;
    const auto k0 = [](double x) { return LineSourceK0(x); };
    return VerticalSeries(0.0, interval, k0, noZero);
}

} // namespace tavix::families
