#include "tavix/families/common/DoublePermeability.h"

#include "tavix/core/BesselRatios.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"

#include <cmath>

namespace tavix::families {

namespace {

bool IsRatio(double x) {
    return x > 0.0 && x < 1.0;
}

TKernelResult CheckInputs(double s, const TDoublePermeability& m, double skin) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (!IsRatio(m.Omega)) {
        return OutOfRange("omega outside (0, 1)");
    }
    if (!IsRatio(m.Kappa)) {
        return OutOfRange("kappa outside (0, 1)");
    }
    if (!IsNonNegative(m.Lambda)) {
        return OutOfRange("lambda negative or not a finite number");
    }
    if (!std::isfinite(skin)) {
        return OutOfRange("skin not a finite number");
    }
    return KernelValue(0.0);
}

// The two modes of the layer system at s: roots and eigenvectors E[layer][mode].
// The larger root comes from the sum (no cancellation), the smaller from the
// determinant over it, and each eigenvector from the row that keeps its digits
// as lambda goes to 0. The matrix is taken times kappa (1 - kappa), which scales
// the eigenvectors alone (the well's weights and sources do not see their
// scale) and keeps the division by it off the chain the roots wait for. The
// modes, the well coupling and the admittance are forced inline into the well
// terms, which take them at every Laplace value: there the roots' chain
// overlaps the rest of the term (a two-layer root's curve 4 % faster).
struct TModeVectors {
    double Sigma[2];
    double E[2][2];
};

[[gnu::always_inline]] inline TModeVectors ModeVectors(const TLayerExchange& x, double kappa) {
    const double k1 = kappa;
    const double k2 = 1.0 - kappa;
    const double a11 = (x.First + x.Coupling) * k2;
    const double a12 = -x.Coupling * k2;
    const double a21 = -x.Coupling * k1;
    const double a22 = (x.Second + x.Coupling) * k1;
    const double delta = a11 - a22;
    const double disc = std::sqrt(delta * delta + 4.0 * (a12 * a21));
    const double unscale = 1.0 / (k1 * k2);
    TModeVectors v{};
    if (disc == 0.0) {
        // lambda = 0 with equal layer diffusivities: the layers are one medium.
        v.Sigma[0] = a11 * unscale;
        v.Sigma[1] = a22 * unscale;
        v.E[0][0] = v.E[1][1] = 1.0;
        return v;
    }
    const double h = 0.5 * (std::abs(delta) + disc);
    const double larger = 0.5 * (a11 + a22 + disc);
    v.Sigma[0] = larger * unscale;
    // The smaller root: (First + C)(Second + C) - C^2, without the cancellation,
    // over the scaled matrix's larger root.
    v.Sigma[1] = (x.Coupling * (x.First + x.Second) + x.First * x.Second) / larger;
    if (delta >= 0.0) {
        v.E[0][0] = h;
        v.E[1][0] = a21;
        v.E[0][1] = a12;
        v.E[1][1] = -h;
    } else {
        v.E[0][0] = a12;
        v.E[1][0] = h;
        v.E[0][1] = -h;
        v.E[1][1] = a21;
    }
    return v;
}

[[gnu::always_inline]] inline TModeVectors ModeVectors(double s, const TDoublePermeability& m) {
    return ModeVectors({.First = m.Omega * s, .Second = (1.0 - m.Omega) * s, .Coupling = m.Lambda},
                       m.Kappa);
}

// Layer-pressure difference and total flux weight of each mode, and the weights of
// the well admittance Y = W0 z0 K1/K0 + W1 z1 K1/K0 (equal layer pressures at the
// well face).
struct TWellCoupling {
    double D[2];
    double M[2];
    double W[2];
};

[[gnu::always_inline]] inline TWellCoupling WellCoupling(const TModeVectors& v, double kappa) {
    TWellCoupling c{};
    for (int k = 0; k < 2; ++k) {
        c.D[k] = v.E[0][k] - v.E[1][k];
        c.M[k] = kappa * v.E[0][k] + (1.0 - kappa) * v.E[1][k];
    }
    const double inverse = 1.0 / (v.E[0][0] * c.D[1] - v.E[0][1] * c.D[0]);
    c.W[0] = c.D[1] * c.M[0] * inverse;
    c.W[1] = -c.D[0] * c.M[1] * inverse;
    return c;
}

// The well's admittance: each mode meets the circle (if any) on its own.
[[gnu::always_inline]] inline double Admittance(const TModeVectors& v, double kappa, double skin,
                                                double reD, TOuterBoundary outer) {
    const TWellCoupling c = WellCoupling(v, kappa);
    const double face = std::exp(-skin);
    double y = 0.0;
    for (int k = 0; k < 2; ++k) {
        if (c.W[k] == 0.0) {
            continue; // a mode the well does not draw (kappa = omega)
        }
        const double q = std::sqrt(v.Sigma[k]);
        if (outer == TOuterBoundary::Infinite) {
            // The rational fit of K1/K0 (within 1e-9), as TwoModes: the exact
            // ratio's series below 2 was most of the cost of an evaluation.
            y += c.W[k] * q * face * BesselK1OverK0Fit(q * face);
            continue;
        }
        y += c.W[k] * RadialAdmittance(q * face, OuterCircleCoefficient(outer, q * reD, q * face));
    }
    return y;
}

} // namespace

TKernelResult TwoModes(double s, const TDoublePermeability& medium, double skin, TTwoModes& modes) {
    modes = TTwoModes{};
    if (const TKernelResult check = CheckInputs(s, medium, skin); !check) {
        return check;
    }
    const TModeVectors v = ModeVectors(s, medium);
    const TWellCoupling c = WellCoupling(v, medium.Kappa);
    const double face = std::exp(-skin);
    // Each mode's flux per unit pressure at the well face, z K1(z)/K0(z) (the
    // infinite well's admittance takes the same ratio), and its flux per unit
    // amplitude of K0, z K1(z) e^z, for the images.
    double r[2];
    for (int k = 0; k < 2; ++k) {
        const double z = std::sqrt(v.Sigma[k]) * face;
        r[k] = z * BesselK1OverK0Fit(z);
        modes.Flux[k] = z * ScaledBesselK1(z);
    }
    // Mode fluxes that give equal layer pressures at the well face and the total
    // rate 1/s; b_k is then the line source's amplitude.
    const double t = 1.0 / (s * (c.D[1] * r[0] * c.M[0] - c.D[0] * r[1] * c.M[1]));
    const double b[2] = {t * c.D[1] * r[0], -t * c.D[0] * r[1]};
    // Layer rate fractions (sum 1), which also weigh the layer pressures.
    const double w0 = s * medium.Kappa * (b[0] * v.E[0][0] + b[1] * v.E[0][1]);
    const double w1 = s * (1.0 - medium.Kappa) * (b[0] * v.E[1][0] + b[1] * v.E[1][1]);
    for (int k = 0; k < 2; ++k) {
        modes.Root[k] = v.Sigma[k];
        modes.Weight[k] = c.W[k];
        modes.Source[k] = b[k] * (w0 * v.E[0][k] + w1 * v.E[1][k]);
        modes.Well += b[k] * v.E[0][k] / r[k]; // the face pressure of mode k
    }
    return FiniteOrNoValue(modes.Source[0] + modes.Source[1] + modes.Well);
}

TKernelResult DoublePermWellTerm(double s, const TDoublePermeability& medium, double cd,
                                 double skin) {
    return DoublePermCircleWellTerm(s, medium, cd, skin, INFINITY, TOuterBoundary::Infinite);
}

TKernelResult DoublePermCircleWellTerm(double s, const TDoublePermeability& medium, double cd,
                                       double skin, double reD, TOuterBoundary outer) {
    if (const TKernelResult check = CheckInputs(s, medium, skin); !check) {
        return check;
    }
    const TLayerExchange exchange{
        .First = medium.Omega * s, .Second = (1.0 - medium.Omega) * s, .Coupling = medium.Lambda};
    return DoublePermCircleWellTerm(s, exchange, medium.Kappa, cd, skin, reD, outer);
}

TKernelResult DoublePermCircleWellTerm(double s, const TLayerExchange& exchange, double kappa,
                                       double cd, double skin, double reD, TOuterBoundary outer) {
    if (!IsPositive(exchange.First) || !IsPositive(exchange.Second) ||
        !IsNonNegative(exchange.Coupling)) {
        return OutOfRange("layer storage not positive or coupling negative");
    }
    // kappa, s and the skin as the two-layer system checks them.
    if (const TKernelResult check = CheckInputs(s, {.Kappa = kappa}, skin); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    if (outer == TOuterBoundary::Closed || outer == TOuterBoundary::ConstantPressure) {
        if (!(reD > 1.0 && reD > std::exp(-skin) && std::isfinite(reD))) {
            return OutOfRange("outer radius not beyond the well's (effective) radius");
        }
    } else if (outer != TOuterBoundary::Infinite) {
        return OutOfRange("outer boundary not infinite, closed or constant pressure");
    }
    const double y = Admittance(ModeVectors(exchange, kappa), kappa, skin, reD, outer);
    return FiniteOrNoValue(1.0 / (s * (y + cd * s)));
}

TKernelResult DoublePermLineSource(const TTwoModes& modes, double r) {
    if (!IsPositive(r)) {
        return OutOfRange("distance not a positive number");
    }
    double p = 0.0;
    for (int k = 0; k < 2; ++k) {
        if (modes.Source[k] != 0.0) {
            const double x = std::sqrt(modes.Root[k]) * r;
            p += modes.Source[k] * ScaledBesselK0(x) * std::exp(-x);
        }
    }
    return FiniteOrNoValue(p);
}

TKernelResult DoublePermBoundedWellTerm(double s, const TDoublePermeability& medium, double cd,
                                        double skin, TImageFieldRef field) {
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    TTwoModes modes;
    if (const TKernelResult check = TwoModes(s, medium, skin, modes); !check) {
        return check;
    }
    const double face = std::exp(-skin);
    double p = modes.Well;
    for (int k = 0; k < 2; ++k) {
        if (modes.Source[k] == 0.0) {
            continue; // a mode the well does not draw
        }
        const TKernelResult images = field(modes.Root[k]);
        if (!images) {
            return images;
        }
        if (images.Value == 0.0) {
            continue; // every image beyond reach at this s
        }
        // K0(q d)/(u K1(u)), the face's e^-u taken out of the scaled flux.
        const double u = std::sqrt(modes.Root[k]) * face;
        p += modes.Source[k] * images.Value * std::exp(u) / modes.Flux[k];
    }
    return StorageClosure(s, p, cd);
}

} // namespace tavix::families
