#include "tavix/families/common/VerticalSeries.h"

#include "tavix/families/common/EulerTail.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// The Euler transform of an oscillating rest (EulerTail.h) is used where
// M |1 - e^(i theta)| reaches EulerTailReach; its first EulerFirst differences
// are made at once, the rest where a transform has not ended by then.
constexpr std::size_t EulerFirst = 14;
// Euler-Maclaurin's integral: at most this much phase in one Gauss panel, and
// at most this many panels before M doubles instead.
constexpr double PanelPhase = 8.0;
constexpr int PanelBudget = 512;
constexpr int StartTerms = 32;
constexpr double SmoothPanelRatio = 2.0;
constexpr int EagerTerms = 512;

// One harmonic of a_n nu_n^2: Coefficient cos(n Theta + Phi).
struct THarmonic {
    double Coefficient = 0.0;
    double Theta = 0.0; // reduced to [-pi, pi]
    double Phi = 0.0;
};

// The radial term far out, eps >= FarArgument, from a Chebyshev interpolant of
// eps R(eps) in y = 1/eps on [0, 1/FarArgument]: FarNodes evaluations of R serve
// every far term, node and difference of one series. eps R(eps) is smooth there
// for the radial terms of a well (K0(e)/K1(e) = 1 - y/2 + 3y^2/8 ...; e K0(e) and
// the images' e^-(d-1)e vanish with all their derivatives at y = 0); where the
// interpolant's last coefficients show it is not, R is called at every term.
constexpr double FarArgument = 2.0;
constexpr int FarNodes = 16;

struct TChebyshevTable {
    std::array<double, FarNodes> Y{};                         // the nodes in y
    std::array<std::array<double, FarNodes>, FarNodes> Cos{}; // cos(j theta_k)
};

const TChebyshevTable& ChebyshevTable() {
    static const TChebyshevTable table = [] {
        TChebyshevTable t;
        for (int k = 0; k < FarNodes; ++k) {
            const double theta = Pi * (2 * k + 1) / (2 * FarNodes);
            t.Y[static_cast<std::size_t>(k)] = 0.5 * (1.0 + std::cos(theta)) / FarArgument;
            for (int j = 0; j < FarNodes; ++j) {
                t.Cos[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] =
                    std::cos(j * theta);
            }
        }
        return t;
    }();
    return table;
}

class TFarRadial {
public:
    // Interpolates R; false when eps R is not smooth enough (or has no value) there.
    bool Build(TRadialTerm radial, double tolerance) {
        const TChebyshevTable& table = ChebyshevTable();
        std::array<double, FarNodes> values{};
        for (std::size_t k = 0; k < values.size(); ++k) {
            const double y = table.Y[k];
            values[k] = radial(1.0 / y) / y;
            if (!std::isfinite(values[k])) {
                return false;
            }
        }
        double largest = 0.0;
        for (std::size_t j = 0; j < Coefficients_.size(); ++j) {
            double sum = 0.0;
            for (std::size_t k = 0; k < values.size(); ++k) {
                sum += table.Cos[j][k] * values[k];
            }
            Coefficients_[j] = (j == 0 ? 1.0 : 2.0) * sum / FarNodes;
            largest = std::max(largest, std::abs(Coefficients_[j]));
        }
        const double rest =
            std::abs(Coefficients_[FarNodes - 1]) + std::abs(Coefficients_[FarNodes - 2]);
        if (!(rest <= tolerance * largest)) {
            return false;
        }
        // And one call between the nodes, which a term the nodes miss would show.
        const double between = 1.5 * FarArgument;
        return std::abs((*this)(between)-radial(between)) * between <= tolerance * largest;
    }
    // R(eps) for eps >= FarArgument (Clenshaw's recurrence in x = 2 FarArgument y - 1).
    double operator()(double eps) const {
        const double y = 1.0 / eps;
        const double x = 2.0 * FarArgument * y - 1.0;
        double b1 = 0.0;
        double b2 = 0.0;
        for (std::size_t j = Coefficients_.size() - 1; j > 0; --j) {
            const double b0 = 2.0 * x * b1 - b2 + Coefficients_[j];
            b2 = b1;
            b1 = b0;
        }
        return (x * b1 - b2 + Coefficients_[0]) * y;
    }

private:
    std::array<double, FarNodes> Coefficients_{};
};

struct TSeriesTerms {
    const TOpenInterval& Interval;
    TRadialTerm Callback;
    double S;
    double Shift; // nu = n - Shift
    double Scale; // lambda = nu Scale
    double Tolerance;
    // The far interpolant, built at the first far argument.
    mutable TFarRadial Far{};
    mutable int FarState = 0; // 0 not built, 1 in use, -1 not usable

    double Radial(double eps) const {
        if (eps >= FarArgument) {
            if (FarState == 0) {
                FarState = Far.Build(Callback, Tolerance) ? 1 : -1;
            }
            if (FarState == 1) {
                return Far(eps);
            }
        }
        return Callback(eps);
    }
    bool FarInUse() const {
        Radial(FarArgument);
        return FarState == 1;
    }
    double Argument(double nu) const {
        const double lambda = nu * Scale;
        return std::sqrt(lambda * lambda + S);
    }
    // g(x) = R(eps)/nu^2 at a real x.
    double G(double x) const {
        const double nu = x - Shift;
        return Radial(Argument(nu)) / (nu * nu);
    }
};

// a_n nu_n^2 for n = first, first + 1, ...: the two angles lambda z1D and
// lambda z2D advanced by rotation, started afresh from sin and cos every
// WeightRestart terms so that the rotation's rounding never adds up.
class TWeights {
public:
    TWeights(const TSeriesTerms& terms, int first) : Terms_(terms), N_(first) {}

    double Next() {
        if ((N_ - 1) % WeightRestart == 0 || !Started_) {
            Start();
        }
        const double d = Terms_.Interval.Top == TFace::NoFlow ? S2_ - S1_ : C2_ - C1_;
        Advance(C1_, S1_, Step1C_, Step1S_);
        Advance(C2_, S2_, Step2C_, Step2S_);
        ++N_;
        return d * d;
    }

private:
    static constexpr int WeightRestart = 64;

    static void Advance(double& c, double& s, double stepC, double stepS) {
        const double next = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = next;
    }
    void Start() {
        const double lambda = (N_ - Terms_.Shift) * Terms_.Scale;
        S1_ = std::sin(lambda * Terms_.Interval.Z1D);
        C1_ = std::cos(lambda * Terms_.Interval.Z1D);
        S2_ = std::sin(lambda * Terms_.Interval.Z2D);
        C2_ = std::cos(lambda * Terms_.Interval.Z2D);
        if (!Started_) {
            Step1S_ = std::sin(Terms_.Scale * Terms_.Interval.Z1D);
            Step1C_ = std::cos(Terms_.Scale * Terms_.Interval.Z1D);
            Step2S_ = std::sin(Terms_.Scale * Terms_.Interval.Z2D);
            Step2C_ = std::cos(Terms_.Scale * Terms_.Interval.Z2D);
            Started_ = true;
        }
    }

    const TSeriesTerms& Terms_;
    int N_;
    bool Started_ = false;
    double S1_ = 0.0, C1_ = 0.0, S2_ = 0.0, C2_ = 0.0;
    double Step1S_ = 0.0, Step1C_ = 0.0, Step2S_ = 0.0, Step2C_ = 0.0;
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
        const THarmonic h{.Coefficient = parts[k].first,
                          .Theta = std::remainder(theta, 2.0 * Pi),
                          .Phi = -shift * theta};
        // One harmonic per oscillation: an interval from a face gives two alike
        // (that then cancel or add).
        const auto same = std::find_if(
            out.begin(), out.begin() + static_cast<std::ptrdiff_t>(k), [&](const THarmonic& o) {
                return o.Coefficient != 0.0 && o.Theta == h.Theta &&
                       std::abs(std::remainder(o.Phi - h.Phi, 2.0 * Pi)) < 1e-12;
            });
        if (same != out.begin() + static_cast<std::ptrdiff_t>(k)) {
            same->Coefficient += h.Coefficient;
        } else {
            out[k] = h;
        }
    }
    return out;
}

// The first M: StartTerms, doubled while a harmonic would need a few more terms
// before its rest oscillates fast enough for the Euler transform (fewer direct
// terms than the slow harmonic's panels would cost); a harmonic that would need
// more than EagerTerms keeps its panels.
int FirstTerms(const std::array<THarmonic, 5>& harmonics, int cap) {
    int start = StartTerms;
    for (const THarmonic& h : harmonics) {
        const double reach = 2.0 * std::abs(std::sin(0.5 * h.Theta));
        if (h.Coefficient == 0.0 || h.Theta == 0.0 || EulerTailReach > EagerTerms * reach) {
            continue;
        }
        while (start * reach < EulerTailReach) {
            start *= 2;
        }
    }
    return std::min(start, cap);
}

struct TTail {
    double Value = 0.0;
    double Error = 0.0;
    bool Ready = true; // false: M must grow
};

// g at M-3 .. M+3.
using TAround = std::array<double, 7>;

// Sum over n > M of f(n) = cos(n theta + phi) g(n) by Euler-Maclaurin, given the
// integral of f from M to infinity: less f(M)/2, f'(M)/12, plus f'''(M)/720, the
// derivatives from central differences of f at M-3 .. M+3 (f' to sixth order,
// f''' to fourth). The error is of the order of the fifth derivative's term and
// of the differences' own, taken with a margin as f^(5)/720.
TTail EulerMaclaurinEnds(const THarmonic& h, int m, const TAround& g, double integral) {
    const auto f = [&](int offset) {
        return std::cos((m + offset) * h.Theta + h.Phi) * g[static_cast<std::size_t>(offset + 3)];
    };
    const double o1 = f(1) - f(-1);
    const double o2 = f(2) - f(-2);
    const double o3 = f(3) - f(-3);
    const double d1 = (45.0 * o1 - 9.0 * o2 + o3) / 60.0;
    const double d3 = (-13.0 * o1 + 8.0 * o2 - o3) / 8.0;
    const double d5 = (5.0 * o1 - 4.0 * o2 + o3) / 2.0;
    const double value = integral - 0.5 * f(0) - d1 / 12.0 + d3 / 720.0;
    return {.Value = value, .Error = std::abs(d5) / 720.0};
}

// Gauss-Legendre, 8 points on [-1, 1] (the positive half).
constexpr std::array<double, 4> Gauss8Nodes = {
    0.1834346424956498049394761, 0.5255324099163289858177390, 0.7966664774136267395915539,
    0.9602898564975362316835609};
constexpr std::array<double, 4> Gauss8Weights = {
    0.3626837833783619829651504, 0.3137066458778872873379622, 0.2223810344533744705443560,
    0.1012285362903762591525314};

// The integral from M to infinity of g(x) = R(eps)/nu^2, which does not
// oscillate: in t = (M - shift)/(x - shift) it is the integral of R(eps(t)) over
// (0, 1], divided by M - shift. Panels halve from t = 1 down to where eps has
// passed 16 times its value at M and t has passed below half the bend t0 =
// lambda_M/sqrt(s) (where eps turns from sqrt(s) to lambda), then one panel takes
// the rest to 0; 8-point Gauss-Legendre on each. A halving panel spans a factor 2
// in t, so the integrand's singularities (t = +-i t0, and R's own at eps = 0,
// t = infinity) lie at least three half-widths from its middle.
double SmoothIntegral(const TSeriesTerms& terms, int m) {
    const double u = m - terms.Shift;
    const double a = u * terms.Scale;
    const double bend = terms.S > 0.0 ? a / std::sqrt(terms.S) : HUGE_VAL;
    // Far out, where the far interpolant serves, the integrand is a polynomial in
    // y = 1/eps, itself close to t/lambda_M: one panel from where eps passes
    // FarArgument; otherwise eps passes 16 times its value at M first (R may fall
    // like e^-eps).
    const double last = std::min({0.25, a / (terms.FarInUse() ? FarArgument : 16.0), 0.5 * bend});
    const auto panel = [&](double lo, double hi) {
        const double mid = 0.5 * (lo + hi);
        const double half = 0.5 * (hi - lo);
        double sum = 0.0;
        for (std::size_t k = 0; k < Gauss8Nodes.size(); ++k) {
            for (const double side : {-1.0, 1.0}) {
                const double t = mid + side * half * Gauss8Nodes[k];
                sum += Gauss8Weights[k] * terms.Radial(terms.Argument(u / t));
            }
        }
        return sum * half;
    };
    double integral = 0.0;
    double hi = 1.0;
    while (hi > last) {
        integral += panel(hi / SmoothPanelRatio, hi);
        hi /= SmoothPanelRatio;
    }
    integral += panel(0.0, hi);
    return integral / u;
}

// The integrals from M to infinity of cos(x theta + phi) g(x) for the harmonics
// that oscillate too slowly for the Euler transform, all on one set of nodes so
// that each radial value serves every harmonic: in t = (M - shift)/(x - shift),
// panels halving towards 0, each cut into equal pieces in x with at most
// PanelPhase of the fastest harmonic's phase, 16-point Gauss-Legendre on each,
// until the integrand's bound is negligible. False when the pieces run past their
// budget (M must grow).
bool OscillatingIntegrals(const TSeriesTerms& terms, const THarmonic* const* harmonics,
                          std::size_t count, int m, double scale, double* integrals) {
    const double u = m - terms.Shift;
    double fastest = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        fastest = std::max(fastest, std::abs(harmonics[i]->Theta));
        integrals[i] = 0.0;
    }
    int panels = 0;
    double hi = 1.0;
    for (int level = 0; level < 200; ++level) {
        const double lo = 0.5 * hi;
        // The integrand is largest at the panel's upper end; stop once the rest is negligible.
        const double bound = std::abs(terms.Radial(terms.Argument(u / hi))) * hi / u;
        if (level > 2 && bound < 1e-3 * scale) {
            break;
        }
        const double phase = fastest * u * (1.0 / lo - 1.0 / hi);
        const int pieces = std::max(1, static_cast<int>(std::ceil(phase / PanelPhase)));
        panels += pieces;
        if (panels > PanelBudget) {
            return false;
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
                    const double value =
                        GaussWeights[k] * half * terms.Radial(terms.Argument(nu)) / (nu * nu);
                    for (std::size_t i = 0; i < count; ++i) {
                        const THarmonic& h = *harmonics[i];
                        integrals[i] += std::cos((nu + terms.Shift) * h.Theta + h.Phi) * value;
                    }
                }
            }
        }
        hi = lo;
    }
    return true;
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
    return 1.0 / (e * BesselK1OverK0(e));
}

double CylinderSourceAt(double e, double d) {
    const double decay = (d - 1.0) * e;
    if (decay > 745.0) {
        return 0.0;
    }
    return ScaledBesselK0(d * e) / (e * ScaledBesselK1(e)) * std::exp(-decay);
}

double CylinderSourceInCircle(double e, double reD, TOuterBoundary outer) {
    if (outer == TOuterBoundary::Infinite || (reD - 1.0) * e > CircleReach) {
        return CylinderSource(e);
    }
    return 1.0 / RadialAdmittance(e, OuterCircleCoefficient(outer, reD * e, e));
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
    const TSeriesTerms terms{iv, radial, s, shift, Pi / iv.HD, 0.1 * limits.Tolerance};
    const double b = iv.Penetration();
    const double factor = 2.0 / (b * Pi * b * Pi);
    const double zero = zeroMode ? radial(std::sqrt(s)) : 0.0;
    const auto harmonics = Harmonics(iv, shift);

    double direct = 0.0;
    std::array<double, 4> last{}; // g(M-3) .. g(M)
    int m = 0;
    int target = FirstTerms(harmonics, limits.Cap);
    while (true) {
        TWeights weights(terms, m + 1);
        for (; m < target; ++m) {
            const int n = m + 1;
            const double g = terms.G(n);
            direct += weights.Next() * g;
            last = {last[1], last[2], last[3], g};
        }
        if (!std::isfinite(direct)) {
            return {NoValue(TKernelStatus::NotFinite), m};
        }
        // g(M + 1) ... for the Euler transforms' differences: the first EulerFirst,
        // all EulerTailOrders + 1 where a transform has not ended by then.
        TForwardDifferences ahead{};
        std::size_t have = EulerFirst;
        for (std::size_t k = 0; k < have; ++k) {
            ahead[k] = terms.G(m + 1 + static_cast<int>(k));
        }
        const TAround around = {last[0], last[1], last[2], last[3], ahead[0], ahead[1], ahead[2]};
        const double estimate = std::abs(zero + factor * direct);
        const double scale = limits.Tolerance * estimate / factor;
        // The harmonics by how their rest is summed: by the Euler transform where
        // they oscillate fast enough over it, else by Euler-Maclaurin, the ones
        // that do not oscillate at all on one smooth integral, the others on one
        // set of oscillating panels.
        std::array<const THarmonic*, 5> fast{};
        std::array<const THarmonic*, 5> slow{};
        std::size_t fastCount = 0;
        std::size_t slowCount = 0;
        double smoothCoefficient = 0.0;
        for (const THarmonic& h : harmonics) {
            if (h.Coefficient == 0.0) {
                continue;
            }
            if (h.Theta == 0.0) {
                smoothCoefficient += h.Coefficient * std::cos(h.Phi);
            } else if (2.0 * std::abs(std::sin(0.5 * h.Theta)) * m >= EulerTailReach) {
                fast[fastCount++] = &h;
            } else {
                slow[slowCount++] = &h;
            }
        }
        double tail = 0.0;
        double error = 0.0;
        while (fastCount > 0) {
            const TForwardDifferences differences = ForwardDifferences(ahead, have);
            double fastTail = 0.0;
            double fastError = 0.0;
            bool ended = true;
            for (std::size_t i = 0; i < fastCount; ++i) {
                const TEulerTail part =
                    EulerTail(fast[i]->Theta, fast[i]->Phi, m, differences, have, 1e-2 * scale);
                fastTail += fast[i]->Coefficient * part.Value;
                fastError += std::abs(fast[i]->Coefficient) * part.Error;
                ended = ended && part.Ready;
            }
            if (ended || have == ahead.size()) {
                tail += fastTail;
                error += fastError;
                break;
            }
            for (; have < ahead.size(); ++have) {
                ahead[have] = terms.G(m + 1 + static_cast<int>(have));
            }
        }
        if (smoothCoefficient != 0.0) {
            const TTail part = EulerMaclaurinEnds({}, m, around, SmoothIntegral(terms, m));
            tail += smoothCoefficient * part.Value;
            error += std::abs(smoothCoefficient) * part.Error;
        }
        bool ready = true;
        if (slowCount > 0) {
            std::array<double, 5> integrals{};
            ready = OscillatingIntegrals(terms, slow.data(), slowCount, m, scale, integrals.data());
            for (std::size_t i = 0; ready && i < slowCount; ++i) {
                const TTail part = EulerMaclaurinEnds(*slow[i], m, around, integrals[i]);
                tail += slow[i]->Coefficient * part.Value;
                error += std::abs(slow[i]->Coefficient) * part.Error;
            }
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
