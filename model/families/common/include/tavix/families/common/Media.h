#pragma once
// The media of the vertical-well families in Laplace space, and the well term and
// the outer circle of each.
//
// A medium is described by its transfer function f(s): its pressure at the
// Laplace variable s is the homogeneous medium's at s f(s) (f = 1 homogeneous;
// Warren and Root's form for fractured media). Every function below takes f as a
// callback (TTransfer), so one well term and one circle serve every medium; the
// standard media are the small structs further down, and a family with a medium
// of its own passes its own callable.
//
// Frame: distances in well radii rw, tD on rw, s the Laplace variable of tD. The
// skin S puts the well face at the effective radius rw e^-S, so every radius (an
// outer circle, a zone interface, an image distance) stays the physical one
// divided by rw; nothing else carries e^S.
//
// Every function is pure and allocation-free; a parameter outside its domain
// gives no value with the status OutOfRange naming it (KernelStatus.h).

#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"

#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

namespace tavix::families {

// ---- Transfer functions -------------------------------------------------------------

namespace detail {

inline bool IsStorativity(double omega) {
    return omega > 0.0 && omega <= 1.0;
}

inline TKernelResult CheckFractured(double omega, double lambda) {
    if (!IsStorativity(omega)) {
        return OutOfRange("omega outside (0, 1]");
    }
    if (!IsNonNegative(lambda)) {
        return OutOfRange("lambda negative or not a finite number");
    }
    return KernelValue(0.0);
}

// The matrix blocks' B(g) of the transient medium below.
double SlabBlock(double g);
double CylinderBlock(double g);

// The sphere's 3 (g coth g - 1)/g^2, given gg = g^2 (so that 3/g^2 does not wait
// for the square root). Below g = 0.2 the Taylor series of g coth g (Bernoulli
// numbers) to g^14, whose next term is below 1e-18; above it the direct form,
// which loses less than two digits there, with coth g = (1 + e)/(1 - e),
// e = exp(-2g) (at most e^-0.4, so 1 - e keeps its digits).
inline double SphereBlock(double gg) {
    const double g = std::sqrt(gg);
    if (gg < 0.04) {
        constexpr double c[] = {
            1.0,           -1.0 / 15.0,           2.0 / 315.0,     -1.0 / 1575.0,
            2.0 / 31185.0, -1382.0 / 212837625.0, 4.0 / 6081075.0, -3617.0 / 54273594375.0};
        double r = c[7];
        for (int k = 6; k >= 0; --k) {
            r = r * gg + c[k];
        }
        return r;
    }
    const double scale = 3.0 / gg;
    if (gg > 400.0) {
        return (g - 1.0) * scale; // coth g = 1 to double precision
    }
    const double e = std::exp(-2.0 * g);
    return (g * (1.0 + e) - (1.0 - e)) * scale / (1.0 - e);
}

} // namespace detail

// A non-owning reference to any callable double -> TKernelResult giving f(s).
// It lives no longer than the call it is passed to (as std::span does).
class TTransfer {
public:
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, TTransfer> &&
             std::is_invocable_r_v<TKernelResult, const F&, double>)
        TTransfer(const F& f) // NOLINT: converts implicitly, as a function reference does
        : Object_(&f),
          Call_([](const void* object, double s) { return (*static_cast<const F*>(object))(s); }) {}

    TKernelResult operator()(double s) const { return Call_(Object_, s); }

private:
    const void* Object_;
    TKernelResult (*Call_)(const void*, double);
};

// f = 1.
struct THomogeneousMedium {
    TKernelResult operator()(double) const { return KernelValue(1.0); }
};

// Pseudo-steady interporosity flow (Warren and Root):
//   f = (lambda + omega (1 - omega) s)/(lambda + (1 - omega) s),
// omega in (0, 1] the fracture storativity ratio, lambda >= 0. omega = 1 is the
// homogeneous medium, lambda = 0 the homogeneous medium with storativity omega.
struct TPseudoSteadyDualPorosity {
    double Omega = 1;
    double Lambda = 0;
    TKernelResult operator()(double s) const {
        if (const TKernelResult check = detail::CheckFractured(Omega, Lambda); !check) {
            return check;
        }
        if (Omega == 1.0) {
            return KernelValue(1.0);
        }
        const double m = (1.0 - Omega) * s;
        return KernelValue(1.0 - (1.0 - Omega) * m / (Lambda + m));
    }
};

// Transient interporosity flow, f = omega + (1 - omega) B(g) with
//   slab      B = tanh(g)/g,                g^2 = 3 (1 - omega) s/lambda,
//   sphere    B = 3 (g coth g - 1)/g^2,     g^2 = 15 (1 - omega) s/lambda,
//   cylinder  B = 2 I1(g)/(g I0(g)),        g^2 = 8 (1 - omega) s/lambda,
// the forms (lambda/(5s))(g coth g - 1) and (lambda/(4s)) g I1/I0 of the
// families' models written so that B -> 1 as g -> 0; every shape reaches the
// pseudo-steady medium's late behaviour for the same lambda.
enum class TBlockShape : unsigned char { Slab, Sphere, Cylinder };
struct TTransientDualPorosity {
    double Omega = 1;
    double Lambda = 0;
    TBlockShape Shape = TBlockShape::Slab;
    TKernelResult operator()(double s) const {
        if (const TKernelResult check = detail::CheckFractured(Omega, Lambda); !check) {
            return check;
        }
        if (Omega == 1.0) {
            return KernelValue(1.0);
        }
        if (Lambda == 0.0) {
            return KernelValue(Omega);
        }
        const double m = s * ((1.0 - Omega) / Lambda);
        switch (Shape) {
        case TBlockShape::Slab:
            return KernelValue(Omega + (1.0 - Omega) * detail::SlabBlock(std::sqrt(3.0 * m)));
        case TBlockShape::Sphere:
            return KernelValue(Omega + (1.0 - Omega) * detail::SphereBlock(15.0 * m));
        case TBlockShape::Cylinder:
            return KernelValue(Omega + (1.0 - Omega) * detail::CylinderBlock(std::sqrt(8.0 * m)));
        }
        return OutOfRange("block shape not slab, sphere or cylinder");
    }
};

// One fracture system fed by two matrix systems, each with pseudo-steady flow:
//   f = omegaF + omega1 lambda1/(omega1 s + lambda1) + omega2 lambda2/(omega2 s + lambda2),
// omegaF in (0, 1], omega1, omega2, lambda1, lambda2 >= 0 (a matrix with omega or
// lambda 0 adds nothing).
struct TTwoMatrixTriplePorosity {
    double FractureOmega = 1;
    double Omega1 = 0;
    double Lambda1 = 0;
    double Omega2 = 0;
    double Lambda2 = 0;
    TKernelResult operator()(double s) const;
};

// Coal seams with pseudo-steady desorption: f = omega + (1 - omega) beta/(s tau + 1),
// omega in (0, 1], beta >= 0 (desorption coefficient), tau >= 0 (desorption time
// constant; +infinity switches desorption off).
struct TPseudoSteadyDesorption {
    double Omega = 1;
    double Beta = 0;
    double Tau = 0;
    TKernelResult operator()(double s) const;
};

// Coal seams with transient (spherical) desorption:
//   f = omega + (1 - omega) beta (y coth y - 1)/(s tau),  y = sqrt(s tau),
// which tends to omega + (1 - omega) beta/3 at late time.
struct TTransientDesorption {
    double Omega = 1;
    double Beta = 0;
    double Tau = 0;
    TKernelResult operator()(double s) const;
};

// Coal and shale matrices that release sorbed gas into the cleats, s f(s) =
// omega s + (1 - omega) sigma m(s), with the matrix term m(s) of the exchange,
// g^2 = s/lambda:
//   pseudo-steady  m = lambda s/(lambda + s)
//   spheres        m = 3 lambda (g coth g - 1)
//   slabs          m = 2 lambda g tanh(g/2)
//   cylinders      m = 2 lambda g I1(g)/I0(g)
// each tending to s at late time, so that the storage is then omega + sigma
// (1 - omega) of the cleats'. As f = omega + (1 - omega) sigma B with the
// blocks' B above (1 at g = 0). omega in (0, 1], sigma >= 0 (the desorption
// storage factor; 0 switches the matrix off), lambda >= 0 (0: no exchange).
// The pseudo-steady form is TPseudoSteadyDesorption with beta = sigma and tau
// = 1/lambda, the spheres' TTransientDesorption with beta = 3 sigma.
enum class TDesorptionExchange : unsigned char { PseudoSteady, Spheres, Slabs, Cylinders };
struct TDesorptionMatrix {
    double Omega = 1;
    double Sigma = 0;
    double Lambda = 0;
    TDesorptionExchange Exchange = TDesorptionExchange::PseudoSteady;
    TKernelResult operator()(double s) const;
};

// ---- Outer circles ----------------------------------------------------------------

enum class TOuterBoundary : unsigned char { Infinite, Closed, ConstantPressure };

// In a ring whose pressure is K0(q r) + c I0(q r), the coefficient c of an outer
// circle at radius R: K1(qR)/I1(qR) closed, -K0(qR)/I0(qR) constant pressure, 0
// infinite. Returned scaled to the radius r <= R where it is used, c e^(2 q r),
// from the scaled Bessel functions: g = q R, u = q r. It never overflows and
// fades smoothly to 0 as the circle moves away (no cut-off).
double OuterCircleCoefficient(TOuterBoundary outer, double g, double u);

// -r p'/p of that ring's pressure at u = q r, from the scaled coefficient c:
//   u (K1(u) - c I1(u))/(K0(u) + c I0(u)) in scaled functions.
double RadialAdmittance(double u, double scaledCoefficient);

// ---- Well terms ---------------------------------------------------------------------

// The vertical well with storage CD and skin S in the infinite medium:
//   1/(s (x K1(x)/K0(x) + CD s)),  x = sqrt(s f(s)) e^-S.
// CD >= 0, S finite, s > 0. (Inline, with the medium's own type, since every
// member of a medium calls it at each Laplace value: below.)
template <class Medium>
TKernelResult WellTerm(double s, const Medium& medium, double cd, double skin);

// The same well at the centre of a circle of radius reD well radii (physical:
// reD > 1 and reD beyond the effective radius e^-S), closed or at constant
// pressure; TOuterBoundary::Infinite gives WellTerm.
TKernelResult CircleWellTerm(double s, TTransfer medium, double cd, double skin, double reD,
                             TOuterBoundary outer);

// A non-owning reference to an image field sigma -> sum sign K0(d sqrt(sigma))
// over a boundary's image wells (Images.h).
using TImageFieldRef = TTransfer;

// The well of WellTerm with the images of its boundaries inside storage and skin:
//   p = (K0(u) + field(z^2)) / (s u K1(u)),  z = sqrt(s f(s)),  u = z e^-S,
//   pwD = p / (1 + CD s^2 p).
// (Inline, as WellTerm.)
template <class Medium>
TKernelResult BoundedWellTerm(double s, const Medium& medium, double cd, double skin,
                              TImageFieldRef field);

// ---- The inline well terms ------------------------------------------------------------

namespace detail {

// The medium's s f(s) for the Bessel arguments, with f checked.
template <class Medium>
inline TKernelResult ScaledLaplaceVariable(double s, const Medium& medium) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const TKernelResult f = medium(s);
    if (!f) {
        return f;
    }
    if (!IsPositive(f.Value)) {
        return OutOfRange("the medium's f(s) not a positive number");
    }
    return KernelValue(s * f.Value);
}

// x K1(x)/K0(x) at x = sqrt(sf) e^-S (face = e^-S): from x^2, without waiting
// for the square root, or from x where x^2 is below the smallest normal double.
inline double WellAdmittance(double sf, double face) {
    const double xx = sf * face * face;
    if (xx >= std::numeric_limits<double>::min()) {
        return BesselXK1OverK0(xx);
    }
    const double x = std::sqrt(sf) * face;
    return x * BesselK1OverK0(x);
}

} // namespace detail

template <class Medium>
inline TKernelResult WellTerm(double s, const Medium& medium, double cd, double skin) {
    // CircleWellTerm without an outer circle, its admittance taken from x^2.
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    const TKernelResult sf = detail::ScaledLaplaceVariable(s, medium);
    if (!sf) {
        return sf;
    }
    const double admittance = detail::WellAdmittance(sf.Value, std::exp(-skin));
    return FiniteOrNoValue(1.0 / (s * (admittance + cd * s)));
}

template <class Medium>
TKernelResult BoundedWellTerm(double s, const Medium& medium, double cd, double skin,
                              TImageFieldRef field) {
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    const TKernelResult sf = detail::ScaledLaplaceVariable(s, medium);
    if (!sf) {
        return sf;
    }
    const TKernelResult images = field(sf.Value);
    if (!images) {
        return images;
    }
    const double u = std::sqrt(sf.Value) * std::exp(-skin);
    // In scaled functions: (K0e(u) + field e^u) / (s u K1e(u)).
    const double scaledField = images.Value == 0.0 ? 0.0 : images.Value * std::exp(u);
    const double p = (ScaledBesselK0(u) + scaledField) / (s * u * ScaledBesselK1(u));
    return StorageClosure(s, p, cd);
}

} // namespace tavix::families
