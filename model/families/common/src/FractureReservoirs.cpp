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
#include <cmath>
#include <numbers>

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

// Beyond e x = 36 the integral of K0 from e x to infinity is below 1e-16: a
// segment's panel no longer changes the entries of the segments that far away.
constexpr double FarPanel = 36.0;
// The most vertical modes the finite-conductivity fracture sums one by one.
constexpr int MaxModes = 1 << 20;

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
// series) and T = pi/2 - Ki, which falls as e^(-e x): each point's modes are
// summed until their panels no longer reach it.
struct TPartialPrimitive {
    double S;
    double U;
    const TFractureReservoir& Reservoir;
    const TModes& Modes;
    bool ZeroMode;
    double ZeroReflection;
    double Common; // (pi/2) P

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
        std::array<double, 2 * SegmentsPerWing> ki{};
        for (int n = 1;; ++n) {
            if (n > MaxModes) {
                return NoValue(TKernelStatus::NoConvergence,
                               "the fracture's vertical modes did not converge");
            }
            const double lambda = Modes.Lambda(n);
            const double e = std::sqrt(lambda * lambda + S);
            // Points (k + 1/2) h with e (k + 1/2) h below the reach.
            const double reach = FarPanel / (e * h) - 0.5;
            const int near = reach <= 0.0 ? 0 : std::min(count, static_cast<int>(reach) + 1);
            double w = 0.0;
            if (Reservoir.TwoZones || Reservoir.Outer != TOuterBoundary::Infinite) {
                w = FractureReflection(e, ModeSecondArgument(lambda * lambda, S, Reservoir),
                                       Reservoir);
            }
            const bool reflects = std::abs(w) > 1e-18;
            if (near == 0 && !reflects) {
                break; // e grows with n: no later mode reaches any point
            }
            const double weight = Modes.Weight(n) * U / e;
            if (near > 0) {
                IntegralK0HalfSteps(e * h, near, ki.data());
                for (int k = 0; k < near; ++k) {
                    out[k] -= weight * (0.5 * Pi - ki[static_cast<std::size_t>(k)]);
                }
            }
            if (reflects) {
                for (int k = 0; k < count; ++k) {
                    out[k] += weight * ReflectedIntegral(w, (k + 0.5) * h * e, e);
                }
            }
        }
        return KernelValue(0.0);
    }
};

} // namespace

TKernelResult PartiallyOpenedFracture(double s, TFractureKind kind, double cfd,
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
    const TPartialPrimitive primitive{
        .S = s,
        .U = u,
        .Reservoir = reservoir,
        .Modes = modes,
        .ZeroMode = noFlowLayer,
        .ZeroReflection = FractureReflection(u, ModeSecondArgument(0.0, s, reservoir), reservoir),
        .Common = 0.5 * Pi * modesP};
    // The flow inside the fracture over its open height only.
    return FiniteConductivityFracture(s, b * cfd, primitive);
}

// ---- The segmented fracture in a closed circle ------------------------------------------

TKernelResult SegmentedFractureInClosedCircle(double s, double cfd, double reD, int perWing) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (!IsPositive(cfd)) {
        return OutOfRange("the fracture conductivity is not above 0");
    }
    if (!Beyond(reD, 1.0)) {
        return OutOfRange("the circle's radius is not beyond the fracture's tip");
    }
    if (perWing < 1 || perWing > MaxClosedCircleSegmentsPerWing) {
        return OutOfRange("segment count outside 1 to 64 a wing");
    }
    const int n = perWing;
    const double delta = 1.0 / n;
    const double u = std::sqrt(s);
    const double z = reD * u;
    // R e^(2z), and Phi(y) = Ki(y) + R Ii(y) with R Ii(y) = (R e^(2z)) Iie(y) e^(y - 2z).
    const double ratio = ScaledBesselK1OverI1(z);
    const auto phi = [&](double y) {
        return IntegralK0(y) + ratio * ScaledIntegralI0(y) * Fade(y - 2.0 * z);
    };
    // G[m]: a segment's influence at the centre of one m segments away; the first
    // below 1e-12 ends the list.
    std::array<double, 2 * MaxClosedCircleSegmentsPerWing> g{};
    for (int m = 0; m < 2 * n; ++m) {
        const double value = m == 0 ? 2.0 * phi(0.5 * delta * u) / u
                                    : (phi((m + 0.5) * delta * u) - phi((m - 0.5) * delta * u)) / u;
        g[static_cast<std::size_t>(m)] = value;
        if (std::abs(value) < 1e-12) {
            break;
        }
    }
    const auto centre = [delta](int k) { return 1.0 - (k + 0.5) * delta; };
    TDenseSystem<MaxClosedCircleSegmentsPerWing> system(n);
    const double flow = Pi / cfd;
    for (int k = 0; k < n; ++k) {
        for (int l = k; l < n; ++l) {
            // The segment nearer the well has the smaller centre (l > k).
            const double f = k == l ? flow * (2.0 * delta * centre(k) - 0.5 * delta * delta)
                                    : flow * 2.0 * delta * centre(l);
            const double a = g[static_cast<std::size_t>(l - k)] +
                             g[static_cast<std::size_t>(2 * n - 1 - k - l)] + f;
            system.A(k, l) = a;
            system.A(l, k) = a;
        }
        system.B(k) = 1.0;
    }
    if (const TKernelResult solved = system.Solve(); !solved) {
        return solved;
    }
    return FiniteOrNoValue(1.0 / (2.0 * delta * system.B.head(n).sum()));
}

} // namespace tavix::families
