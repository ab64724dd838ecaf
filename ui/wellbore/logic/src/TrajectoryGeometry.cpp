/*
 * Turns a deviation survey and the casing, tubing and perforation tables into the plane outlines
 * of a well drawing. The survey is first fitted to the casing depth, then integrated into a centre
 * line of horizontal offset against vertical depth. Each string is offset from that line by half
 * its diameter and cut at its bottom depth, and perforations are located by length along the
 * finished casing walls. The order matters: the survey and path share station indices, and the
 * marks and the half width are taken from the casing outline.
 */
#include "tavix/borehole/TrajectoryGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavix {

namespace {

TPlanePoint Lerp(TPlanePoint a, TPlanePoint b, double f) {
    return {a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f};
}

double Distance(TPlanePoint a, TPlanePoint b) {
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

// The angle of a segment from the vertical.
double SegmentAngle(TPlanePoint a, TPlanePoint b) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    if (dx == 0.0) {
        return 0.0;
    }
    if (dy == 0.0) {
        return std::numbers::pi / 2.0;
    }
    return std::atan2(dx, dy);
}

std::pair<TPlanePoint, TPlanePoint> Offsets(TPlanePoint p, double a, double phi) {
    // The shift is at right angles to a segment leaning phi from the vertical. At phi = 0 and a =
    // 0.1 the point (0, 100) gives (-0.1, 100) and (0.1, 100).
    return {{p.X - a * std::cos(phi), p.Y + a * std::sin(phi)},
            {p.X + a * std::cos(phi), p.Y - a * std::sin(phi)}};
}

// The survey interval k (stations k, k + 1) holding a measured depth, and the
// fraction of it.
std::pair<std::size_t, double> Interval(const std::vector<TSurveyStation>& survey,
                                        std::size_t points, double md) {
    // The path can be shorter than the survey, so the search stays within the points both have; k
    // + 1 is then a valid index for the offset walls when there are two or more.
    const std::size_t last = std::min(survey.size(), points);
    if (last < 2) {
        return {0, 0.0};
    }
    for (std::size_t k = 0; k + 1 < last; ++k) {
        // Open above and closed below, so a match has a positive length to divide by. With
        // stations at 0, 100 and 300, a depth of 150 gives k = 1 and fraction 0.25; a depth beyond
        // the last station is held at its end.
        if (survey[k].Md < md && md <= survey[k + 1].Md) {
            return {k, (md - survey[k].Md) / (survey[k + 1].Md - survey[k].Md)};
        }
    }
    return md <= survey[0].Md ? std::pair<std::size_t, double>{0, 0.0}
                              : std::pair<std::size_t, double>{last - 2, 1.0};
}

} // namespace

std::vector<TSurveyStation> PrepareSurveyToDepth(std::vector<TSurveyStation> s, double depth) {
    if (s.empty() || (s.size() == 1 && s[0].Md == 0.0)) {
        return {{0.0, 0.0}, {depth, depth}};
    }
    std::stable_sort(s.begin(), s.end(), [](const TSurveyStation& a, const TSurveyStation& b) {
        return a.Tvd < b.Tvd || (a.Tvd == b.Tvd && a.Md < b.Md);
    });
    // The origin is added when the survey starts deeper. A lone station away from zero thus
    // becomes two, which the access to s[n - 2] below relies on.
    if (s.front().Md != 0.0) {
        s.insert(s.begin(), TSurveyStation{0.0, 0.0});
    }
    const std::size_t n = s.size();
    const TSurveyStation last = s[n - 1];
    const TSurveyStation before = s[n - 2];
    if (last.Md < depth) {
        // A survey that is too short is extended along its last slope: after (0, 0) and (1000,
        // 900) a depth of 1200 gets a vertical depth of 900 + 200 * 0.9 = 1080. Where the last two
        // measured depths do not increase, it goes on vertically.
        const double slope =
            last.Md > before.Md ? (last.Tvd - before.Tvd) / (last.Md - before.Md) : 1.0;
        s.push_back({depth, last.Tvd + (depth - last.Md) * slope});
    } else if (last.Md > depth) {
        for (std::size_t j = 0; j + 1 < n; ++j) {
            if (s[j].Md < depth && depth <= s[j + 1].Md) {
                // A survey that is too long is cut by interpolation: between (1000, 1000) and
                // (2000, 1800) a depth of 1500 gets 1400, and that point replaces the station
                // below it.
                const double tvd = s[j].Tvd + (depth - s[j].Md) * (s[j + 1].Tvd - s[j].Tvd) /
                                                  (s[j + 1].Md - s[j].Md);
                s.resize(j + 2);
                s[j + 1] = {depth, tvd};
                break;
            }
        }
    }
    return s;
}

TPolyline VerticalSectionFromSurvey(const std::vector<TSurveyStation>& survey) {
    TPolyline path{{0.0, 0.0}};
    for (std::size_t i = 1; i < survey.size(); ++i) {
        const double dMd = survey[i].Md - survey[i - 1].Md;
        const double dV = survey[i].Tvd - survey[i - 1].Tvd;
        // The path ends at the first interval that does not advance or whose vertical step exceeds
        // the measured one, so it can have fewer points than the survey.
        if (dV - dMd > 1e-12 || !(dMd > 0)) {
            break;
        }
        const double ratio = dV / dMd;
        // Rounding can lift the ratio just above 1, where acos has no value. A measured step of
        // 100 with a vertical step of 80 moves the path 60 sideways.
        const double inclination = ratio > 1 ? 0.0 : std::acos(ratio);
        path.push_back({path.back().X + dMd * std::sin(inclination), survey[i].Tvd});
    }
    return path;
}

std::optional<TPlanePoint> IntersectLines(TPlanePoint a1, TPlanePoint a2, TPlanePoint b1,
                                          TPlanePoint b2) {
    // The points define endless lines, so the crossing may lie outside both segments. Vertical
    // lines have no finite slope and are handled apart; parallel ones give no point.
    const bool aVertical = a1.X == a2.X;
    const bool bVertical = b1.X == b2.X;
    if (aVertical && bVertical) {
        return std::nullopt;
    }
    if (aVertical || bVertical) {
        const TPlanePoint v = aVertical ? a1 : b1;
        const TPlanePoint p1 = aVertical ? b1 : a1;
        const TPlanePoint p2 = aVertical ? b2 : a2;
        const double m = (p2.Y - p1.Y) / (p2.X - p1.X);
        return TPlanePoint{v.X, p1.Y + m * (v.X - p1.X)};
    }
    const double m1 = (a2.Y - a1.Y) / (a2.X - a1.X);
    const double m2 = (b2.Y - b1.Y) / (b2.X - b1.X);
    if (m1 == m2) {
        return std::nullopt;
    }
    const double c1 = a1.Y - m1 * a1.X;
    const double c2 = b1.Y - m2 * b1.X;
    const double x = (c2 - c1) / (m1 - m2);
    return TPlanePoint{x, c1 + m1 * x};
}

// Returns one left and one right point for each path point, so the callers can use path indices on
// the walls. At a bend the walls of the two neighbouring segments are extended until they meet,
// which keeps the outline free of gaps and overlaps there.
TWalls OffsetPath(const TPolyline& path, double diameter) {
    TWalls w;
    const double a = diameter / 2.0;
    const std::size_t n = path.size();
    if (n == 0) {
        return w;
    }
    std::vector<double> phi;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        phi.push_back(SegmentAngle(path[k], path[k + 1]));
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (k == 0 || k + 1 == n) {
            // The top is cut level whatever the first segment's lean, and the bottom is cut square
            // to the last segment.
            const double angle = k == 0 ? 0.0 : phi[k - 1];
            const auto [left, right] = Offsets(path[k], a, angle);
            w.Left.push_back(left);
            w.Right.push_back(right);
            continue;
        }
        const auto [l0, r0] = Offsets(path[k - 1], a, phi[k - 1]);
        const auto [l1, r1] = Offsets(path[k], a, phi[k - 1]);
        const auto [l2, r2] = Offsets(path[k], a, phi[k]);
        const auto [l3, r3] = Offsets(path[k + 1], a, phi[k]);
        // Equal angles put both offsets at the same point, so there is no corner to compute.
        if (l1 == l2) {
            w.Left.push_back(l1);
            w.Right.push_back(r1);
            continue;
        }
        // Nearly parallel walls may have no crossing although their points differ; the offset of
        // the lower segment then serves as the corner.
        w.Left.push_back(IntersectLines(l0, l1, l2, l3).value_or(l2));
        w.Right.push_back(IntersectLines(r0, r1, r2, r3).value_or(r2));
    }
    return w;
}

// Strings come as pairs of bottom depth and diameter, from the top down, and each starts where the
// one before ended. With stations at 0, 100 and 300 and bottoms at 150 and 300, the first string
// ends at k = 1, fraction 0.25, and the second starts at the same place with its own offsets,
// which draws the step in diameter.
TWalls BuildStringWalls(const std::vector<TSurveyStation>& survey, const TPolyline& path,
                        const std::vector<std::pair<double, double>>& strings) {
    TWalls walls;
    if (path.size() < 2) {
        return walls;
    }
    std::size_t previousK = 0;
    double previousF = 0.0;
    for (std::size_t s = 0; s < strings.size(); ++s) {
        const TWalls offsets = OffsetPath(path, strings[s].second);
        const auto [k, f] = Interval(survey, path.size(), strings[s].first);
        if (s == 0) {
            walls.Left.push_back(offsets.Left[0]);
            walls.Right.push_back(offsets.Right[0]);
        } else {
            walls.Left.push_back(
                Lerp(offsets.Left[previousK], offsets.Left[previousK + 1], previousF));
            walls.Right.push_back(
                Lerp(offsets.Right[previousK], offsets.Right[previousK + 1], previousF));
        }
        // Adds the bends passed on the way; a string that ends in the same interval as the
        // previous one adds none.
        for (std::size_t i = s == 0 ? 1 : previousK + 1; i <= k; ++i) {
            walls.Left.push_back(offsets.Left[i]);
            walls.Right.push_back(offsets.Right[i]);
        }
        walls.Left.push_back(Lerp(offsets.Left[k], offsets.Left[k + 1], f));
        walls.Right.push_back(Lerp(offsets.Right[k], offsets.Right[k + 1], f));
        previousK = k;
        previousF = f;
    }
    return walls;
}

std::vector<TWalls> BuildPerforationMarks(const TWalls& casing,
                                          const std::vector<std::pair<double, double>>& intervals) {
    std::vector<TWalls> marks;
    const std::size_t n = std::min(casing.Left.size(), casing.Right.size());
    if (n < 2) {
        return marks;
    }
    std::vector<double> length(n);
    TPlanePoint previous{};
    for (std::size_t k = 0; k < n; ++k) {
        const TPlanePoint centre = Lerp(casing.Left[k], casing.Right[k], 0.5);
        // Measured along the middle between the walls, so a change of diameter adds practically no
        // length.
        length[k] = (k == 0 ? 0.0 : length[k - 1]) + Distance(previous, centre);
        previous = centre;
    }
    // The segment holding a length (the last one that does), and the fraction.
    auto find = [&](double at, double slack) -> std::optional<std::pair<std::size_t, double>> {
        std::optional<std::pair<std::size_t, double>> found;
        for (std::size_t k = 0; k + 1 < n; ++k) {
            if (length[k] < at && at <= length[k + 1] + slack) {
                found = {k, std::min(1.0, (at - length[k]) / (length[k + 1] - length[k]))};
            }
        }
        return found;
    };
    for (const auto& [top, bottom] : intervals) {
        const auto start = find(top, 0.0);
        // The slack keeps a perforation that ends at the casing bottom from being lost to rounding
        // in the summed lengths; the fraction is capped at 1 to match.
        const auto end = find(bottom, 1e-10);
        TWalls m;
        if (start && end && end->first >= start->first) {
            m.Left.push_back(
                Lerp(casing.Left[start->first], casing.Left[start->first + 1], start->second));
            m.Right.push_back(
                Lerp(casing.Right[start->first], casing.Right[start->first + 1], start->second));
            for (std::size_t k = start->first + 1; k <= end->first; ++k) {
                m.Left.push_back(casing.Left[k]);
                m.Right.push_back(casing.Right[k]);
            }
            m.Left.push_back(
                Lerp(casing.Left[end->first], casing.Left[end->first + 1], end->second));
            m.Right.push_back(
                Lerp(casing.Right[end->first], casing.Right[end->first + 1], end->second));
        }
        // Pushed even when empty, so that marks keep the positions of their intervals.
        marks.push_back(std::move(m));
    }
    return marks;
}

double HorizontalHalfWidth(const TWalls& casing) {
    if (casing.Left.empty() || casing.Right.empty()) {
        return 1.0;
    }
    double left = 0.0;
    double right = 0.0;
    for (const TPlanePoint& p : casing.Left) {
        left = std::min(left, p.X);
    }
    for (const TPlanePoint& p : casing.Right) {
        right = std::max(right, p.X);
    }
    const double big = std::max(std::fabs(left), std::fabs(right));
    const double small = std::min(std::fabs(left), std::fabs(right));
    if (!(big > 0)) {
        return 1.0;
    }
    // Walls reaching over ten times further to one side belong to a deviated well and fill the
    // width. Near a vertical well the width is ten times the reach: walls at -0.1 and 0.1 give 1,
    // while -0.1 and 500.1 give 500.1.
    return small > 0 && big / small > 10 ? big : 10 * big;
}

TWellProfile BuildWellProfile(const TWellboreRecord& r) {
    TWellProfile profile;
    std::vector<std::pair<double, double>> casing;
    for (const TaryDouble& row : WellboreRows(r.Casing, CasingRowWidth)) {
        // Casing is drawn with its inner diameter and tubing, below, with its outer one, so the
        // gap between the outlines is the annulus.
        casing.emplace_back(row[1], row[2]);
    }
    std::vector<std::pair<double, double>> tubing;
    if (r.LTLJ != 3) {
        for (const TaryDouble& row : WellboreRows(r.Tubing, TubingRowWidth)) {
            tubing.emplace_back(row[0], row[2]);
        }
    }
    std::vector<std::pair<double, double>> perforations;
    for (const TaryDouble& row : WellboreRows(r.Perforation, PerforationRowWidth)) {
        perforations.emplace_back(row[0], row[1]);
    }
    std::vector<TSurveyStation> stations;
    for (const TaryDouble& row : WellboreRows(r.Borehole, SurveyRowWidth)) {
        stations.push_back({row[0], row[1]});
    }
    // The last casing row sets the depth of the whole drawing; without a positive depth only the
    // half width is filled in.
    profile.Depth = casing.empty() ? 0.0 : casing.back().first;
    if (!(profile.Depth > 0)) {
        profile.HalfWidth = 1.0;
        return profile;
    }
    const std::vector<TSurveyStation> survey = PrepareSurveyToDepth(stations, profile.Depth);
    profile.Path = VerticalSectionFromSurvey(survey);
    profile.Casing = BuildStringWalls(survey, profile.Path, casing);
    profile.Tubing = BuildStringWalls(survey, profile.Path, tubing);
    profile.Perforations = BuildPerforationMarks(profile.Casing, perforations);
    profile.HalfWidth = HorizontalHalfWidth(profile.Casing);
    // The spaces the fluid flows through, keyed by the flow path itself.
    auto band = [](const TPolyline& a, const TPolyline& b) {
        TPolyline polygon = a;
        // Down one wall and back up the other, then closed on the first point.
        polygon.insert(polygon.end(), b.rbegin(), b.rend());
        if (!polygon.empty()) {
            polygon.push_back(polygon.front());
        }
        return polygon;
    };
    const bool haveTubing = !profile.Tubing.Left.empty();
    if ((r.LTLJ == 0 || r.LTLJ == 2) && haveTubing) {
        profile.Fills.push_back(band(profile.Tubing.Left, profile.Tubing.Right));
    }
    if ((r.LTLJ == 1 || r.LTLJ == 2) && haveTubing) {
        profile.Fills.push_back(band(profile.Casing.Left, profile.Tubing.Left));
        profile.Fills.push_back(band(profile.Tubing.Right, profile.Casing.Right));
    }
    // An annulus path without tubing has no inner wall, so the full casing bore is filled.
    if (r.LTLJ == 3 || ((r.LTLJ == 1 || r.LTLJ == 2) && !haveTubing)) {
        profile.Fills.push_back(band(profile.Casing.Left, profile.Casing.Right));
    }
    return profile;
}

} // namespace tavix
