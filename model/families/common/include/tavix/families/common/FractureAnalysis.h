#pragma once
// EstimateFromAnalysis of the fractured-well families: start values from the
// straight lines of the flow segments. The pseudo-radial line gives the
// permeability k; the bilinear line the fracture conductivity; the fracture's
// linear line its half-length and its skin (the dimensionless pressure of the
// line's intercept); the storage line C. Segments are found by their kind, so a
// member that lacks one counts it as not calculated; a result is selected only
// when it is a finite number other than 0. The permeability is the first fit
// entry, in the internal unit whatever its code ("17.3", "17.25" ...).

#include "tavix/families/common/MemberSpec.h"

#include <string_view>

namespace tavix::families {

// The codes a member's analysis writes and how it sets the bounds.
struct TFractureAnalysis {
    int RadialSegment = 17;            // 17 pseudo-radial or 18 late pseudo-radial
    std::string_view SkinCode{};       // the fracture skin's fit code ("25.1", "26.1" ...)
    std::string_view HalfLengthCode{}; // the half-length's fit code ("25.2", "26.3")
    // Bounds: ten times and a tenth of each start value (Always) or only where the
    // value lies outside them (Widen); none when k is 0.
    enum class TBounds : unsigned char { Always, Widen } Bounds = TBounds::Always;
    bool SkinFromLinearLine = false; // the skin from the linear line, not the radial one
};

void EstimateFracture(TModel& model, const TWellDataRecord& well, const TFractureAnalysis& how);

} // namespace tavix::families
