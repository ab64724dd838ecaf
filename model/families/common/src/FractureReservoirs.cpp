// A vertical fracture at the centre of a radially symmetric reservoir, fully
// penetrating or partially opened (see FractureReservoirs.h).

#include "tavix/families/common/FractureReservoirs.h"

#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/DenseSolve.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <unordered_map>

namespace tavix::families {

namespace {

constexpr double Pi = std::numbers::pi;

// exp(x) for the reflected terms' exponents, all at most 0; 0 far below.
double Fade(double x) {
    return x < -745.0 ? 0.0 : std::exp(x);
}

// W I0-integral's part: w Ii(y) e^(-2e) = w Iie(y) e^(y - 2e), for 0 <= y <= 2e.
double ReflectedIntegral(double w, double y, double e) {
    return w == 0.0 ? 0.0 : w * ScaledIntegralI0(y) * Fade(y - 2.0 * e);
}

bool Beyond(double radius, double inner) {
    return radius > inner && std::isfinite(radius);
}

} // namespace

TKernelResult CheckFractureReservoir(const TFractureReservoir& r) {
    double inner = 1.0;
    if (r.TwoZones) {
        if (!Beyond(r.ZoneRadius, 1.0)) {
            return OutOfRange("the zone boundary's radius is not beyond the fracture's tip");
        }
        if (!IsPositive(r.Mobility) || !IsPositive(r.Diffusivity)) {
            return OutOfRange("the zones' mobility or diffusivity ratio is not a positive number");
        }
        inner = r.ZoneRadius;
    }
    if (r.Outer != TOuterBoundary::Infinite && !Beyond(r.OuterRadius, inner)) {
        return r.TwoZones ? OutOfRange("the circle's radius is not beyond the zone boundary")
                          : OutOfRange("the circle's radius is not beyond the fracture's tip");
    }
    return KernelValue(0.0);
}

double FractureReflection(double e, double e2, const TFractureReservoir& r) {
    if (!r.TwoZones) {
        // K0(e r) + W I0(e r) with the circle's coefficient, scaled at r = 1.
        return r.Outer == TOuterBoundary::Infinite
                   ? 0.0
                   : OuterCircleCoefficient(r.Outer, e * r.OuterRadius, e);
    }
    // Zone 2's coefficient at its inner radius, then zone 1's at the interface:
    // pressure and mobility times flux continuous (RadialComposite.h's transfer).
    const double rd = r.ZoneRadius;
    const double c2 = r.Outer == TOuterBoundary::Infinite
                          ? 0.0
                          : OuterCircleCoefficient(r.Outer, e2 * r.OuterRadius, e2 * rd);
    const double y = e * rd;
    const double v = r.Mobility * RadialAdmittance(e2 * rd, c2) / y;
    const TScaledBessel b = ScaledBessel(y);
    const double atInterface = (b.K1 - v * b.K0) / (b.I1 + v * b.I0);
    return atInterface * Fade(-2.0 * e * (rd - 1.0));
}

double ReflectedUniformFlux(double e, double x0, double w) {
    const double a = e * (1.0 + x0);
    const double b = e * (1.0 - x0);
    double sp = UniformFluxFracture(e, x0);
    if (w != 0.0) {
        sp += (ReflectedIntegral(w, a, e) + ReflectedIntegral(w, b, e)) / (2.0 * e);
    }
    return sp;
}

double ReadPoint(TFractureKind kind) {
    return kind == TFractureKind::InfiniteConductivity ? EquivalentReadPoint : 0.0;
}

namespace {

TKernelResult CheckFracture(double s, TFractureKind kind, double cfd,
                            const TFractureReservoir& reservoir) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (kind == TFractureKind::FiniteConductivity && !IsPositive(cfd)) {
        return OutOfRange("the fracture conductivity is not above 0");
    }
    return CheckFractureReservoir(reservoir);
}

// The second zone's argument of a vertical mode: sqrt(lambda^2 + s/eta) (the
// zones share the anisotropy, so lambda is the layer's); lambda = 0 for the
// plane's.
double ModeSecondArgument(double lambda2, double s, const TFractureReservoir& r) {
    return r.TwoZones ? std::sqrt(lambda2 + s / r.Diffusivity) : 0.0;
}

// The plane's primitive Ki(u x) with the reflected field's w Ii(u x) e^(-2u), at
// (k + 1/2) h.
void PlanePrimitive(double u, double w, double h, int count, double* out) {
    IntegralK0HalfSteps(h * u, count, out);
    if (w != 0.0) {
        for (int k = 0; k < count; ++k) {
            out[k] += ReflectedIntegral(w, (k + 0.5) * h * u, u);
        }
    }
}

} // namespace

TKernelResult FractureInReservoir(double s, TFractureKind kind, double cfd,
                                  const TFractureReservoir& reservoir) {
    if (const TKernelResult check = CheckFracture(s, kind, cfd, reservoir); !check) {
        return check;
    }
    const double u = std::sqrt(s);
    const double w = FractureReflection(u, ModeSecondArgument(0.0, s, reservoir), reservoir);
    if (kind != TFractureKind::FiniteConductivity) {
        return FiniteOrNoValue(ReflectedUniformFlux(u, ReadPoint(kind), w));
    }
    const auto primitive = [u, w](double h, int count, double* out) {
        PlanePrimitive(u, w, h, count, out);
        return KernelValue(0.0);
    };
    return FiniteConductivityFracture(s, cfd, primitive);
}

namespace {

// Beyond e x = 34 the integral of K0 from e x to infinity is below 1e-15 of the
// entries: a segment's panel no longer changes those of the segments that far.
constexpr double FarPanel = 34.0;
// A point's modes summed one by one up to this many; a point that more modes
// reach takes its sum from the vertical series (whose cost does not grow with
// the layer's thickness).
constexpr int DirectModes = 192;
// A reflected field below e^-44 of the fracture's own no longer counts.
constexpr double FarReflection = 44.0;
// The most vertical modes a reflected field is summed over.
constexpr int MaxModes = 1 << 20;

// T(x) = pi/2 - Ki(x) at x_k = (k + 1/2) h for first <= k < count: below 10 from the
// core's integral of K0, from 10 on its large-argument form itself,
// sqrt(pi/(2x)) e^-x (1 - 0.625/x + 1.0078125/x^2 - 2.5927734375/x^3 +
// 9.186859130859375/x^4), with e^-x carried from point to point (the same
// values as pi/2 less the core's integral, without its cancellation).
// 1/(k + 1/2) and its square root for the points of a fracture's segments,
// which every mode's tail takes at its own h: sqrt(pi/(2x)) = sqrt(pi/(2h)) /
// sqrt(k + 1/2) and 1/x = (1/h)/(k + 1/2), no root or division a point.
struct THalfStepFactors {
    std::array<double, 2 * SegmentsPerWing> Inverse{}, InverseRoot{};
};
const THalfStepFactors& HalfStepFactors() {
    static const THalfStepFactors factors = [] {
        THalfStepFactors f;
        for (std::size_t k = 0; k < f.Inverse.size(); ++k) {
            f.Inverse[k] = 1.0 / (static_cast<double>(k) + 0.5);
            f.InverseRoot[k] = std::sqrt(f.Inverse[k]);
        }
        return f;
    }();
    return factors;
}

void TailHalfSteps(double h, int first, int count, double* out) {
    int k = first;
    for (; k < count && (k + 0.5) * h < 10.0; ++k) {
        out[k] = 0.5 * Pi - IntegralK0((k + 0.5) * h);
    }
    if (k == count) {
        return;
    }
    const double step = std::exp(-h);
    double fade = std::exp(-(k + 0.5) * h);
    const THalfStepFactors& factors = HalfStepFactors();
    const double root = std::sqrt(0.5 * Pi / h);
    const double inverse = 1.0 / h;
    for (; k < count; ++k) {
        const bool tabled = k < static_cast<int>(factors.Inverse.size());
        const auto at = static_cast<std::size_t>(k);
        const double r = tabled ? inverse * factors.Inverse[at] : 1.0 / ((k + 0.5) * h);
        const double front = tabled ? root * factors.InverseRoot[at] : std::sqrt(0.5 * Pi * r);
        out[k] =
            front * fade *
            (1.0 + r * (-0.625 + r * (1.0078125 + r * (-2.5927734375 + r * 9.186859130859375))));
        fade *= step;
    }
}

// The layer's vertical modes: lambda_n = nu_n pi/hD, nu_n = n - shift, and the
// weight 2/(b pi)^2 (f(lambda z2) - f(lambda z1))^2 / nu_n^2 of each (f = sin
// below a no-flow top, cos below a constant-pressure top), as the vertical
// series weighs them.
struct TModes {
    const TOpenInterval& Interval;
    double Shift;
    double Factor;

    explicit TModes(const TOpenInterval& iv)
        : Interval(iv), Shift(iv.Top == iv.Bottom ? 0.0 : 0.5),
          Factor(2.0 / (Pi * Pi * iv.Penetration() * iv.Penetration())) {}

    double Lambda(int n) const { return (n - Shift) * Pi / Interval.HD; }
    double Weight(int n) const {
        const double nu = n - Shift;
        const double lambda = Lambda(n);
        const double d = Interval.Top == TFace::NoFlow
                             ? std::sin(lambda * Interval.Z2D) - std::sin(lambda * Interval.Z1D)
                             : std::cos(lambda * Interval.Z2D) - std::cos(lambda * Interval.Z1D);
        return Factor * d * d / (nu * nu);
    }
};

// The partially opened finite-conductivity fracture's primitive: u times
//   [zero mode] Ki(u x)/u + reflection, and over the modes n >= 1
//   sum w_n (Ki(e_n x) + reflection)/e_n
// = u (pi/2) P - u sum w_n T(e_n x)/e_n + ..., with P = sum w_n/e_n (one vertical
// series) and T = pi/2 - Ki, which falls as e^(-e x): a point's modes are summed
// until their panels no longer reach it, one by one from a table of the first
// modes (built once for the Laplace value), or, where more modes reach the
// point, by the vertical series of T(e x)/e.
struct TPartialPrimitive {
    double S;
    double U;
    const TFractureReservoir& Reservoir;
    const TOpenInterval& Interval;
    const TModes& Modes;
    bool ZeroMode;
    double ZeroReflection;
    double Common;          // (pi/2) P
    double ReflectionReach; // the modes whose e is below it reflect a field that counts
    // The first modes: e_n and u w_n/e_n.
    std::array<double, DirectModes> E{};
    std::array<double, DirectModes> Weight{};

    TPartialPrimitive(double s, const TFractureReservoir& reservoir, const TOpenInterval& interval,
                      const TModes& modes, bool zeroMode, double common)
        : S(s), U(std::sqrt(s)), Reservoir(reservoir), Interval(interval), Modes(modes),
          ZeroMode(zeroMode), Common(common) {
        ZeroReflection = FractureReflection(U, ModeSecondArgument(0.0, s, reservoir), reservoir);
        // The reflected field of a mode fades as e^(-2 e (R - 1)), R the nearest
        // radius beyond the tip.
        const double nearest = !reservoir.TwoZones ? reservoir.OuterRadius : reservoir.ZoneRadius;
        ReflectionReach = reservoir.TwoZones || reservoir.Outer != TOuterBoundary::Infinite
                              ? FarReflection / (2.0 * (nearest - 1.0))
                              : 0.0;
        // The weights' angles lambda_n z1 and lambda_n z2 advanced by rotation.
        const double theta = Pi / interval.HD;
        const double first = (1.0 - modes.Shift) * theta;
        double c1 = std::cos(first * interval.Z1D), s1 = std::sin(first * interval.Z1D);
        double c2 = std::cos(first * interval.Z2D), s2 = std::sin(first * interval.Z2D);
        const double dc1 = std::cos(theta * interval.Z1D), ds1 = std::sin(theta * interval.Z1D);
        const double dc2 = std::cos(theta * interval.Z2D), ds2 = std::sin(theta * interval.Z2D);
        const bool noFlowTop = interval.Top == TFace::NoFlow;
        for (int n = 1; n <= DirectModes; ++n) {
            const double nu = n - modes.Shift;
            const double lambda = nu * theta;
            const double e = std::sqrt(lambda * lambda + s);
            const double d = noFlowTop ? s2 - s1 : c2 - c1;
            E[static_cast<std::size_t>(n - 1)] = e;
            Weight[static_cast<std::size_t>(n - 1)] = modes.Factor * d * d / (nu * nu) * U / e;
            const double c1n = c1 * dc1 - s1 * ds1;
            s1 = s1 * dc1 + c1 * ds1;
            c1 = c1n;
            const double c2n = c2 * dc2 - s2 * ds2;
            s2 = s2 * dc2 + c2 * ds2;
            c2 = c2n;
        }
    }

    // The mode n's reflected field at the points, u w_n W_n Ii(e x) e^(-2e)/e.
    void Reflect(double e, double weight, double h, int count, double* out) const {
        const double lambda2 = e * e - S;
        const double w =
            FractureReflection(e, ModeSecondArgument(lambda2, S, Reservoir), Reservoir);
        for (int k = 0; k < count; ++k) {
            out[k] += weight * ReflectedIntegral(w, (k + 0.5) * h * e, e);
        }
    }

    TKernelResult operator()(double h, int count, double* out) const {
        if (ZeroMode) {
            PlanePrimitive(U, ZeroReflection, h, count, out);
        } else {
            for (int k = 0; k < count; ++k) {
                out[k] = 0.0;
            }
        }
        for (int k = 0; k < count; ++k) {
            out[k] += U * Common;
        }
        // How many modes reach each point: e_n (k + 1/2) h < FarPanel. Points far
        // out are reached by fewer modes; the first points by the most.
        std::array<double, 2 * SegmentsPerWing> ki{};
        int direct = 0; // the first point summed one by one
        while (direct < count) {
            const double c = (direct + 0.5) * h;
            if (E[DirectModes - 1] * c >= FarPanel) {
                break;
            }
            // More than the table's modes reach it: by the vertical series.
            const auto tail = [c](double e) { return (0.5 * Pi - IntegralK0(e * c)) / e; };
            TVerticalSeriesLimits limits;
            limits.ZeroMode = false;
            const TVerticalSeriesValue v = VerticalSeries(S, Interval, tail, limits);
            if (!v.Sum) {
                return v.Sum;
            }
            out[direct] -= U * v.Sum.Value;
            ++direct;
        }
        for (int n = 1; n <= DirectModes; ++n) {
            const double e = E[static_cast<std::size_t>(n - 1)];
            const double weight = Weight[static_cast<std::size_t>(n - 1)];
            const double reach = FarPanel / (e * h) - 0.5; // points k < reach
            const int near = reach <= 0.0 ? 0 : std::min(count, static_cast<int>(reach) + 1);
            if (near > direct) {
                TailHalfSteps(e * h, direct, near, ki.data());
                for (int k = direct; k < near; ++k) {
                    out[k] -= weight * ki[static_cast<std::size_t>(k)];
                }
            }
            if (e < ReflectionReach) {
                Reflect(e, weight, h, count, out);
            } else if (near <= direct) {
                break; // e grows with n: no later mode reaches a point or reflects
            }
        }
        // Modes beyond the table whose reflected field still counts (a boundary at
        // the tip's very edge).
        for (int n = DirectModes + 1;; ++n) {
            if (n > MaxModes) {
                return NoValue(TKernelStatus::NoConvergence,
                               "the fracture's vertical modes did not converge");
            }
            const double lambda = Modes.Lambda(n);
            const double e = std::sqrt(lambda * lambda + S);
            if (e >= ReflectionReach) {
                break;
            }
            Reflect(e, Modes.Weight(n) * U / e, h, count, out);
        }
        return KernelValue(0.0);
    }
};

TKernelResult ComputePartiallyOpenedFracture(double s, TFractureKind kind, double cfd,
                                             const TFractureReservoir& reservoir,
                                             const TOpenInterval& interval) {
    if (const TKernelResult check = CheckFracture(s, kind, cfd, reservoir); !check) {
        return check;
    }
    if (const TKernelResult check = CheckOpenInterval(interval); !check) {
        return check;
    }
    const bool noFlowLayer = interval.Top == TFace::NoFlow && interval.Bottom == TFace::NoFlow;
    const double b = interval.Penetration();
    if (noFlowLayer && b >= 1.0) {
        return FractureInReservoir(s, kind, cfd, reservoir);
    }
    if (kind != TFractureKind::FiniteConductivity) {
        const double x0 = ReadPoint(kind);
        const auto radial = [s, x0, &reservoir](double e) {
            const double w = FractureReflection(
                e, ModeSecondArgument(std::max(0.0, e * e - s), s, reservoir), reservoir);
            return ReflectedUniformFlux(e, x0, w);
        };
        const TVerticalSeriesValue v = VerticalSeries(s, interval, radial);
        return v.Sum ? FiniteOrNoValue(v.Sum.Value) : v.Sum;
    }
    const TModes modes(interval);
    // P = sum w_n/e_n; in a no-flow layer with its zero mode 1/u beside it, so
    // that the series' relative tolerance holds where P itself is nearly 0 (b
    // near 1).
    const double u = std::sqrt(s);
    const auto inverse = [](double e) { return 1.0 / e; };
    const TVerticalSeriesValue p = VerticalSeries(s, interval, inverse);
    if (!p.Sum) {
        return p.Sum;
    }
    const double modesP = noFlowLayer ? p.Sum.Value - 1.0 / u : p.Sum.Value;
    const TPartialPrimitive primitive(s, reservoir, interval, modes, noFlowLayer,
                                      0.5 * Pi * modesP);
    // The flow inside the fracture over its open height only.
    return FiniteConductivityFracture(s, b * cfd, primitive);
}

// The values this thread computed last, by every input bit for bit. A drag of
// the storage or the skin in the matching window (and a fit's step in either)
// asks again for the same s points with the same fracture, reservoir and
// interval: those values are read back, the same doubles, and only the storage
// and skin about them are computed again. Emptied when it holds MaxRemembered
// values (some ten buildup curves, 2.5 MB).
class TRememberedValues {
public:
    using TKey = std::array<double, 14>;

    static TKey Key(double s, TFractureKind kind, double cfd, const TFractureReservoir& r,
                    const TOpenInterval& iv) {
        return {s,
                static_cast<double>(kind),
                cfd,
                r.TwoZones ? 1.0 : 0.0,
                r.ZoneRadius,
                r.Mobility,
                r.Diffusivity,
                static_cast<double>(r.Outer),
                r.OuterRadius,
                iv.HD,
                iv.Z1D,
                iv.Z2D,
                static_cast<double>(iv.Top),
                static_cast<double>(iv.Bottom)};
    }

    const TKernelResult* Find(const TKey& key) const {
        const auto at = Values_.find(key);
        return at == Values_.end() ? nullptr : &at->second;
    }

    void Keep(const TKey& key, const TKernelResult& value) {
        if (Values_.size() >= MaxRemembered) {
            Values_.clear();
        }
        Values_.emplace(key, value);
    }

private:
    static constexpr std::size_t MaxRemembered = 1 << 14;

    struct TBits {
        std::size_t operator()(const TKey& key) const {
            std::uint64_t h = 0xcbf29ce484222325ULL;
            for (double x : key) {
                h = (h ^ std::bit_cast<std::uint64_t>(x)) * 0x100000001b3ULL;
                h ^= h >> 29;
            }
            return static_cast<std::size_t>(h);
        }
    };
    // Equal keys bit for bit (a NaN equal to itself, -0 and 0 apart).
    struct TSameBits {
        bool operator()(const TKey& a, const TKey& b) const {
            return std::memcmp(a.data(), b.data(), sizeof(TKey)) == 0;
        }
    };
    std::unordered_map<TKey, TKernelResult, TBits, TSameBits> Values_;
};

} // namespace

TKernelResult PartiallyOpenedFracture(double s, TFractureKind kind, double cfd,
                                      const TFractureReservoir& reservoir,
                                      const TOpenInterval& interval) {
    thread_local TRememberedValues remembered;
    const TRememberedValues::TKey key = TRememberedValues::Key(s, kind, cfd, reservoir, interval);
    if (const TKernelResult* known = remembered.Find(key)) {
        return *known;
    }
    const TKernelResult value = ComputePartiallyOpenedFracture(s, kind, cfd, reservoir, interval);
    remembered.Keep(key, value);
    return value;
}

} // namespace tavix::families
