#pragma once
// The one road of a value between the internal units and the unit system the
// user has chosen. Everything stored or computed is in the internal units (MPa,
// m3/d, h, m, mPa s, 1/MPa, um2, degrees Celsius); a value is converted only
// where it is shown or typed, by the functions here, from the unit file's entry
// of its parameter code:
//
//   shown value = internal value x factor + offset
//
// (the offset is 0 but for temperatures). Nothing here changes a stored value:
// a conversion takes an internal number and gives a shown one (TShownValue), or
// the other way round, so a value shown twice is still shown once, and a value
// read back from a box is the internal value again. Forms, tables, plot axes,
// notes, messages and report cells all convert through these functions.

#include "tavix/model/ConfigFiles.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavix {

// A number in the unit of a unit record, as the user sees or types it. Made only
// by the conversion (Show) or from what the user typed (TShownValue{v}); taken
// back to the internal unit only by Internal. It has no arithmetic, so that a
// shown number cannot end up in a stored value by accident.
class TShownValue {
public:
    explicit constexpr TShownValue(double value) : Value_(value) {}
    constexpr double Value() const { return Value_; }

private:
    double Value_;
};

// Whether a unit record can convert (a finite factor that is not 0).
bool IsUsableUnit(const TParamUnitRecord& unit);

// internal x factor + offset; a record that cannot convert leaves the number.
TShownValue Show(const TParamUnitRecord& unit, double internal);
// (shown - offset) / factor; a record that cannot convert leaves the number.
double Internal(const TParamUnitRecord& unit, TShownValue shown);

// The scale of a plot axis: the same conversion for the positions of its ticks.
// A difference of two values (a slope's rise, a band's height) converts without
// the offset.
double ShowDifference(const TParamUnitRecord& unit, double internalDifference);

// The unit of a parameter code in a unit system, read quietly (a missing code or
// file gives the internal unit: factor 1, no offset, the code's label of the
// internal system when there is one).
TParamUnitRecord UnitOf(std::string_view code, std::string_view unitSystem);
// The same with the label in the words of a given language (a note written in a
// language other than the active one: "psi/cycle" in English, "psi/周期" in
// Chinese).
TParamUnitRecord UnitOf(std::string_view code, std::string_view unitSystem,
                        std::string_view language);

// The code of a flow segment's line slope m: its unit is the plot's
// (TCoordinate::LineSlopeUnit), not the unit file's.
inline constexpr std::string_view LineSlopeCode = "17.15";

// The unit system whose numbers the program stores: "StandUnit".
inline constexpr std::string_view InternalUnitSystem = "StandUnit";
// The label of a code's internal unit ("MPa" for "32.2"; empty for a code
// without a unit or missing from the file): what a saved document writes beside
// its numbers.
std::string InternalUnitLabel(std::string_view code);

// The decimals a value shown in Unit takes for Decimals in the internal unit:
// more by the decades a factor below 1 takes off (1/psi: 3 more), so that a
// value keeps its significant digits in either system. A factor above 1 keeps
// the decimals: a typed value read back from its text keeps its digits.
int ShownDecimals(const TParamUnitRecord& unit, int decimals);
// The decimals of a value printed in Unit where nobody reads it back (a
// report's tables): ShownDecimals, and fewer by the whole decades a factor of
// 10 or more adds (mD from µm²: 3 fewer, none below 0), so that the printed
// value has the significant digits it has in the internal unit, not more.
int PrintedDecimals(const TParamUnitRecord& unit, int decimals);
// A value in the unit system of Unit as text: the number with ShownDecimals of
// Decimals decimals (FormatNumber) and, when the record has a label and
// WithLabel, a blank and the label. A value that is not finite is written as
// FormatNumber writes it.
std::string ShownText(const TParamUnitRecord& unit, double internal, int decimals,
                      bool withLabel = true);
// What the user typed into a box that shows Unit's values, read back to the
// internal unit; nothing when the text is no number.
std::optional<double> ReadShownText(const TParamUnitRecord& unit, std::string_view text);

} // namespace tavix
