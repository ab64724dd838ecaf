#pragma once
// The printed form of a unit label. The unit files keep their labels in ASCII
// ("um2", "um2.m/(mPa.s)", "m3/d", "10^4 m3/d"); a document an engineer signs
// shows them as they are written by hand: "µm²", "µm²·m/(mPa·s)", "m³/d",
// "10⁴ m³/d". Only the label's form changes, never the unit.

#include <string>
#include <string_view>

namespace tavix {

// "um" becomes "µm"; a 2 or 3 after a length ("m2", "ft3", "cm3") a superscript;
// "^4", "^-3" superscripts; a dot between two units ("mPa.s", "W/(m.K)") a middle
// dot. A label in that form already, or without any of these, is returned as it is.
std::string ShownUnitLabel(std::string_view label);

// A title with its unit in brackets ("压力(MPa)", "Rate (m3/d)"): the brackets'
// text in its printed form, the rest as it is.
std::string ShownUnitsInTitle(std::string_view title);

// Whether a table's column title names its column of units ("单位", "Unit",
// "Units", blanks around it allowed): that column's cells are unit labels.
bool IsUnitColumnTitle(std::string_view title);

} // namespace tavix
