#pragma once
// The columns of an imported gauge file assigned by their captions, without a
// click: the last header line with one caption per data field names each
// column's quantity and unit ("Time(h) Pressure(MPa)", "t_h p_MPa",
// "时间（小时） 压力（MPa） 温度（℃）"), by the lists of Config/IsHeaderRowChars.ini
// ([Column_Names]: code = names; [Unit_Names]: unit = other spellings). A
// caption without a unit takes its quantity's unit of the unit system; a caption
// of no known name, or with a unit its quantity does not offer, leaves its
// column as it was (unassigned). The user can change every column afterwards.

#include "tavix/core/ArrayTypes.h"

#include <string>
#include <string_view>

namespace tavix {

class TDataColumns;

// A caption split into its name and its unit: "Pressure(MPa)", "压力（MPa）",
// "Time [h]", "p_MPa"; a caption without brackets or underscore is all name.
struct TCaption {
    std::string Name;
    std::string Unit;
};
TCaption SplitCaption(std::string_view caption);

// Assigns the data columns (1 .. count − 1) of an import by the header lines;
// returns how many were assigned. Columns already assigned stay as they are.
int AssignColumnsByCaption(TDataColumns& columns, const TaryString& headerLines,
                           const std::string& language, const std::string& unitSystem);

} // namespace tavix
