/*
 * Maps a quantity to its numeric range with a display unit, and a unit label to its quantity.
 * Chaining the two gives the limits for a labelled value: "m2" finds Area, whose range is 0 to
 * 1e12 in "m^2". A label that is not in the table gives None, and None has no range.
 */
#include "tavix/core/PhysicalRanges.h"

#include <array>
#include <utility>

namespace tavix {

std::optional<TPhysicalRange> PhysicalRangeOf(TQuantity quantity) {
    switch (quantity) {
    case TQuantity::None:
        return std::nullopt;
    case TQuantity::Pressure:
        return TPhysicalRange{0, 500, "MPa"};
    case TQuantity::Temperature:
        return TPhysicalRange{-60, 500, "℃"};
    case TQuantity::Rate:
        return TPhysicalRange{-1e8, 1e8, "m3/d"};
    case TQuantity::Length:
        return TPhysicalRange{0, 1e5, "m"};
    case TQuantity::WellRadius:
        // A label alone cannot lead here, because "m" is listed as Length with its limit of 1e5;
        // the caller has to name this quantity itself.
        return TPhysicalRange{0, 10, "m"};
    case TQuantity::Area:
        return TPhysicalRange{0, 1e12, "m^2"};
    case TQuantity::Permeability:
        return TPhysicalRange{0, 1e4, "um2"};
    case TQuantity::Viscosity:
        return TPhysicalRange{0, 1e7, "mPa.s"};
    case TQuantity::Compressibility:
        return TPhysicalRange{0, 100, "1/MPa"};
    case TQuantity::Time:
        return TPhysicalRange{0, 1e6, "h"};
    case TQuantity::Fraction:
        return TPhysicalRange{0, 1, ""};
    case TQuantity::VolumeRatio:
        return TPhysicalRange{0, 1e6, "m^3/m^3"};
    case TQuantity::Dimensionless:
        return TPhysicalRange{0, 1e4, ""};
    }
    // Reached only by a value without a case above; with no default case, a compiler can warn when
    // a new enumerator is left out.
    return std::nullopt;
}

TQuantity QuantityOfUnit(std::string_view label) {
    static constexpr std::array<std::pair<std::string_view, TQuantity>, 13> units{{
        {"MPa", TQuantity::Pressure},
        {"℃", TQuantity::Temperature},
        {"m3/d", TQuantity::Rate},
        {"m^3/d", TQuantity::Rate},
        {"m", TQuantity::Length},
        {"m2", TQuantity::Area},
        {"m^2", TQuantity::Area},
        {"um2", TQuantity::Permeability},
        {"mPa.s", TQuantity::Viscosity},
        {"1/MPa", TQuantity::Compressibility},
        {"h", TQuantity::Time},
        {"m^3/m^3", TQuantity::VolumeRatio},
        {"小数", TQuantity::Fraction},
    }};
    for (const auto& [unit, quantity] : units)
        if (unit == label)
            return quantity;
    return TQuantity::None;
}

} // namespace tavix
