#pragma once
// The wellbore configuration: the well's completion (casing, tubing and
// perforation tables), the pressure-drop settings, the temperature profile and
// the deviation survey, kept in the document as one compact JSON text
// {"Base":{...},"Temperature":{...},"Borehole":[...]}. Every table is one flat
// array of numbers, row after row (widths below). One reader and one writer
// serve the configuration dialog, the trajectory chart and the conversion run.
//
// The text comes from the document file, so it is read as outside input: a text
// that is not such an object, an array that is not numbers or whose length is
// not a whole number of rows, or a number that is not finite is refused whole
// (the caller says so and keeps the stored text); a key that is missing reads as
// an empty table or 0.

#include "tavix/core/ArrayTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavix {

// Numbers per row of each table.
inline constexpr int CasingRowWidth =
    4; // top depth m, bottom depth m, inner diameter mm, roughness mm
inline constexpr int TubingRowWidth =
    4; // bottom depth m, inner diameter mm, outer diameter mm, roughness mm
inline constexpr int PerforationRowWidth =
    5; // top m, bottom m, mid-depth m, flow ratio, flow share %
inline constexpr int TemperatureRowWidth = 3; // measured depth m, temperature C, gradient C/100 m
inline constexpr int SurveyRowWidth = 3; // measured depth m, vertical depth m, inclination degrees

struct TWellboreRecord {
    TaryDouble Casing;
    TaryDouble Tubing;
    TaryDouble Perforation;
    TaryDouble XXSZ;     // the detailed temperature table
    TaryDouble Borehole; // the deviation survey
    int LTLJ = 0;        // flow path 0 Tubing, 1 Annulus, 2 Both, 3 Casing
    int YJMX = 0;        // pressure-drop model 0 Beggs & Brill, 1 Gray, 2 Hagedorn & Brown
    int Type = 0;        // 1 linear temperature profile (JKWD, JDWD), 0 the table XXSZ
    double CCZS = 0.0;   // reservoir mid-depth, m
    double FJYJ = 0.0;   // additional pressure drop, MPa
    double JTFD = 0.0;   // number of segments of the traverse
    double JKWD = 0.0;   // wellhead temperature, C
    double JDWD = 0.0;   // bottom-hole temperature, C
    bool operator==(const TWellboreRecord&) const = default;
};

// What a new configuration starts from: Tubing, Beggs & Brill, mid-depth 0, no
// additional drop, 50 segments, the linear profile at 10 C top and bottom, no rows.
TWellboreRecord DefaultWellboreRecord();

// The record of a configuration text; nothing when the text is refused (above).
// With "Type" 1 the table "XXSZ" is not read, with 0 "JKWD" and "JDWD" stay 0.
std::optional<TWellboreRecord> ParseWellboreJson(std::string_view text);

// The compact text of a record; numbers in their shortest exact form, so that
// reading the text back gives the same record. Non-finite numbers are not
// written as numbers (JSON has none): the writer throws ETavixError, and the
// dialog refuses such cells at entry.
std::string BuildWellboreJson(const TWellboreRecord& record);

// The rows of a flat table, each of the given width.
Tary2Double WellboreRows(const TaryDouble& flat, int width);

} // namespace tavix
