#include "tavix/matching/Scaling.h"

#include <algorithm>
#include <cmath>

namespace tavix {

TParameterScale TParameterScale::ForBounds(double lower, double upper) {
    TParameterScale scale;
    scale.Lower = lower;
    scale.Upper = upper;
    scale.Logarithmic = lower > 0 && upper > 10.0 * lower;
    return scale;
}

TParameterScale TParameterScale::ForPositive(double lower, double upper) {
    TParameterScale scale;
    scale.Lower = lower;
    scale.Upper = upper;
    scale.Logarithmic = true;
    return scale;
}

TParameterScale TParameterScale::ForNegative(double lower, double upper) {
    // A positive value's scale serves: x / lower and upper / lower are
    // positive when both ends are negative.
    return ForPositive(lower, upper);
}

double TParameterScale::LogSpan() const {
    return std::abs(std::log(Upper / Lower));
}

double TParameterScale::ToUnit(double x) const {
    if (Logarithmic) {
        return std::log(x / Lower) / std::log(Upper / Lower);
    }
    return (x - Lower) / (Upper - Lower);
}

double TParameterScale::FromUnit(double u) const {
    if (Logarithmic) {
        // The ends exactly, so that a bound reached by the search is the bound.
        return u == 0 ? Lower : u == 1 ? Upper : Lower * std::pow(Upper / Lower, u);
    }
    return Lower + u * (Upper - Lower);
}

double TParameterScale::Slope(double u) const {
    if (Logarithmic) {
        return FromUnit(u) * std::log(Upper / Lower);
    }
    return Upper - Lower;
}

double TParameterScale::Step(double u, double relative) const {
    if (Logarithmic) {
        return std::log1p(relative) / LogSpan();
    }
    const double x = FromUnit(u);
    const double size = std::max(std::abs(x), 0.01 * (Upper - Lower));
    return relative * size / (Upper - Lower);
}

} // namespace tavix
