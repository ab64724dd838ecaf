#pragma once
// The scaled variables every optimiser searches in. A parameter that a
// reservoir holds positive (permeability, storage, the storativity ratio and
// interporosity coefficient, distances, half-lengths, conductivities, radii) is
// searched on the logarithm of its value (from a positive floor where its
// lower bound is 0: SearchScaleOf in StartEstimate.h), a changing storage's
// amplitude on the logarithm of its size on its start's side of 0, every
// other one linearly; either way its interval [lower, upper] becomes the unit
// interval:
//   logarithmic  u = ln(x / lower) / ln(upper / lower)
//   linear       u = (x - lower) / (upper - lower)
// A search in these variables treats a permeability of 1e-3 and one of 10 alike,
// and a finite-difference step is relative to the variable instead of absolute.

namespace tavix {

struct TParameterScale {
    double Lower = 0;
    double Upper = 1;
    bool Logarithmic = false;

    // The scale for finite bounds with lower < upper (the caller checks them):
    // logarithmic for positive bounds that span more than a decade.
    static TParameterScale ForBounds(double lower, double upper);
    // The logarithmic scale of a positive value, 0 < lower < upper.
    static TParameterScale ForPositive(double lower, double upper);
    // The logarithmic scale of a negative value's size, lower < upper < 0:
    // u = ln(x / lower) / ln(upper / lower) runs from 0 at lower to 1 at upper.
    static TParameterScale ForNegative(double lower, double upper);
    // |ln(upper / lower)| of a logarithmic scale: the decades it spans, in e-folds.
    double LogSpan() const;

    double ToUnit(double x) const;
    double FromUnit(double u) const;
    // dx/du at u.
    double Slope(double u) const;
    // The change of u that changes x by the fraction `relative` of itself (of a
    // hundredth of the interval's width where x is near 0 on a linear scale).
    double Step(double u, double relative) const;
};

} // namespace tavix
