#pragma once
// The values a typed number may take by its physics, in the internal units
// (MPa, degrees C, m3/d, m, m2, um2, mPa.s, 1/MPa, h, fractions). The number
// fields refuse a value outside its quantity's range where it is typed, with a
// message that names the field and the range, so that an absurd value (an
// average pressure of 1e23 MPa, a well radius of 1e-320 m) never reaches a
// computation. The bounds are wide, beyond what any well or laboratory
// measures, so that no real value is refused.

#include <optional>
#include <string_view>

namespace tavix {

enum class TQuantity {
    None,
    Pressure,        // MPa, absolute: 0 to 500
    Temperature,     // degrees C: -60 to 500
    Rate,            // m3/d, an injection negative: -1e8 to 1e8
    Length,          // m (thicknesses, distances, radii of drainage): 0 to 1e5
    WellRadius,      // m: 0 to 10
    Area,            // m2: 0 to 1e12
    Permeability,    // um2: 0 to 1e4
    Viscosity,       // mPa.s: 0 to 1e7
    Compressibility, // 1/MPa: 0 to 100
    Time,            // h: 0 to 1e6
    Fraction,        // porosity, saturation, water cut: 0 to 1
    VolumeRatio,     // formation volume factors, gas-oil and condensate ratios: 0 to 1e6
    Dimensionless,   // relative densities, deviation factors, shape factors: 0 to 1e4
};

struct TPhysicalRange {
    double Min = 0, Max = 0;
    std::string_view Unit; // the internal unit's label ("MPa", "℃" ...); empty for none
};

// The range of a quantity; nothing for TQuantity::None.
std::optional<TPhysicalRange> PhysicalRangeOf(TQuantity quantity);

// The quantity whose internal unit has this label in the unit files and the
// forms ("MPa", "℃", "m", "m^2", "m3/d", "um2", "mPa.s", "1/MPa", "h",
// "m^3/m^3", "小数"); None for any other label (a field unit, or a label that
// names no one quantity).
TQuantity QuantityOfUnit(std::string_view label);

} // namespace tavix
