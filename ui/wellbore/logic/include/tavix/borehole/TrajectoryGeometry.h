#pragma once
// The geometry of the well trajectory chart: a schematic vertical section of the
// well with the casing and tubing strings as pairs of wall lines along the path,
// the perforated intervals as marks on the casing walls, and the spaces the
// flow path fills. Depths in m; the walls lie at half the strings' diameters in
// mm on either side of the path (a schematic, not to scale across).

#include "tavix/wellbore/WellboreConfig.h"

#include <optional>
#include <utility>
#include <vector>

namespace tavix {

struct TPlanePoint {
    double X = 0.0; // horizontal displacement (m), plus wall offsets (mm numbers)
    double Y = 0.0; // vertical depth, m
    bool operator==(const TPlanePoint&) const = default;
};
using TPolyline = std::vector<TPlanePoint>;

struct TSurveyStation {
    double Md = 0.0;
    double Tvd = 0.0;
    bool operator==(const TSurveyStation&) const = default;
};

struct TWalls {
    TPolyline Left;
    TPolyline Right;
};

// The stations ordered by vertical depth (then measured depth), starting at the
// surface and ending exactly at the measured depth `depth`: extended along the
// last interval or cut in the interval that holds it. No station: a vertical well.
std::vector<TSurveyStation> PrepareSurveyToDepth(std::vector<TSurveyStation> stations,
                                                 double depth);

// The path (H, V) of the stations, from (0, 0); it ends before the first station
// whose vertical step exceeds its measured step.
TPolyline VerticalSectionFromSurvey(const std::vector<TSurveyStation>& survey);

// The left and right offsets of the path at half the diameter, corners at the
// intersections of the neighbouring segments' offset lines.
TWalls OffsetPath(const TPolyline& path, double diameter);

// The intersection of the line through a1, a2 with the line through b1, b2;
// nothing for parallel lines.
std::optional<TPlanePoint> IntersectLines(TPlanePoint a1, TPlanePoint a2, TPlanePoint b1,
                                          TPlanePoint b2);

// The telescoping walls of strings with the given bottom depths (m along the
// hole) and diameters (mm), in their order.
TWalls BuildStringWalls(const std::vector<TSurveyStation>& survey, const TPolyline& path,
                        const std::vector<std::pair<double, double>>& strings);

// The marks of each perforated interval (top, bottom along the hole) on the
// casing walls; an interval outside the walls has no marks.
std::vector<TWalls> BuildPerforationMarks(const TWalls& casing,
                                          const std::vector<std::pair<double, double>>& intervals);

// Half the width of the horizontal axis: A = the larger of the casing walls'
// outermost offsets, A itself when A exceeds ten times the smaller one, else 10 A.
double HorizontalHalfWidth(const TWalls& casing);

// Which spaces the flow path (0 Tubing, 1 Annulus, 2 Both, 3 Casing) fills, each
// a closed polygon between two walls; the casing flow path draws no tubing.
struct TWellProfile {
    TPolyline Path;
    TWalls Casing;
    TWalls Tubing;
    std::vector<TWalls> Perforations;
    std::vector<TPolyline> Fills;
    double HalfWidth = 0.0;
    double Depth = 0.0; // the deepest casing bottom, m
};
TWellProfile BuildWellProfile(const TWellboreRecord& record);

} // namespace tavix
