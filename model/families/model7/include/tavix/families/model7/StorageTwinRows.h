#pragma once
// The rows of the leaky-storage (model7) and fracture-storage (model8)
// families: a vertical well with storage and skin in a homogeneous reservoir,
// infinite or bounded by a fault, two parallel faults, a U, a wedge of 30, 60,
// 90 or 120 degrees, a circle or a rectangle. Every member computes its curve;
// the boundaries are the shared image fields coupled inside the storage and
// skin, at the root's tD; the circles are exact at the physical radius. The two
// families differ in their root row only (lists, storage law or kernel), which
// each names as a Family for StorageTwinMembers.

#include "tavix/families/common/HomogeneousRows.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tavix::model7 {

using families::OnTheBisector;
using families::TMemberSpec;

inline constexpr std::size_t MemberCount = 32;
// The class names of a family's rows in this order (the leaky family's shown):
// 7, 711 712, 721 722 723, 731 to 736, 741 742 743, 751 752 753, 761 762,
// 771 772 773, 781 782 783, 791 to 796.
using TMemberNames = std::array<std::string_view, MemberCount>;

// The analyses both families name: k, S and C from the lines with no bound
// changes, then the member's own line.
struct TStorageTwinAnalyses {
    using TStartBounds = families::TStartBounds;
    static constexpr families::TEstimateStrategy FaultEstimate =
        &families::StartThenFault<TStartBounds::Unchanged>;
    static constexpr families::TEstimateStrategy WedgeEstimate =
        &families::StartThenWedge<TStartBounds::Unchanged>;
    static constexpr families::TEstimateStrategy ChannelEstimate =
        &families::StartThenChannel<TStartBounds::Unchanged>;
    static constexpr families::TEstimateStrategy UEstimate =
        &families::StartThenU<TStartBounds::Unchanged>;
};

// The 32 rows of the family. Side kinds follow the display names ('N' no-flow,
// 'P' constant pressure), in the order of the distances: a U's upper side
// ("9.4"), its middle ("9.5"), its lower side ("9.6"); a rectangle's upper,
// left, lower and right sides ("9.4" to "9.7", upper facing lower). The
// 120-degree wedges hold the well on the bisector, "9.4" from each side.
template <class Family>
constexpr std::array<TMemberSpec, MemberCount> StorageTwinMembers(const TMemberNames& n) {
    const families::TFamilyRows<Family> r{.RootName = n[0]};
    std::array<TMemberSpec, MemberCount> rows = {
        Family::Root(n[0], {}, true),
        r.Line(n[1], "N"),
        r.Line(n[2], "P"),
        r.Channel(n[3], "NN", true),
        r.Channel(n[4], "PP", true),
        r.Channel(n[5], "NP", true),
        r.UShape(n[6], "NNN", true),
        r.UShape(n[7], "PPP", true),
        r.UShape(n[8], "PNP", true),
        r.UShape(n[9], "NPN", true),
        r.UShape(n[10], "NPP", true),
        r.UShape(n[11], "PNN", true),
        r.Wedge(n[12], 30, "NN", true),
        r.Wedge(n[13], 30, "PP", true),
        r.Wedge(n[14], 30, "NP", true),
        r.Wedge(n[15], 60, "NN", true),
        r.Wedge(n[16], 60, "PP", true),
        r.Wedge(n[17], 60, "NP", true),
        Family::Circle(r.Circle(n[18], "N")),
        Family::Circle(r.Circle(n[19], "P")),
        r.Wedge(n[20], 90, "NN", true),
        r.Wedge(n[21], 90, "PP", true),
        r.Wedge(n[22], 90, "NP", true),
        r.Wedge(n[23], 120, "NN", true, OnTheBisector),
        r.Wedge(n[24], 120, "PP", true, OnTheBisector),
        r.Wedge(n[25], 120, "NP", true, OnTheBisector),
        r.Rectangle(n[26], "NNNN", true),
        r.Rectangle(n[27], "PPPP", true),
        r.Rectangle(n[28], "NPNP", true),
        r.Rectangle(n[29], "NPPP", true),
        r.Rectangle(n[30], "PNNN", true),
        r.Rectangle(n[31], "NNPP", true),
    };
    rows[0].Invariants.InfiniteSibling = {};
    for (TMemberSpec& row : rows) {
        // Near a constant-pressure steady state twelve terms (see StehfestTermsOf).
        if (row.Boundary.Placement == families::TPlacement::Coupled) {
            row.StehfestTerms = families::StehfestTermsOf(row.Boundary.Sides);
        }
    }
    return rows;
}

} // namespace tavix::model7
