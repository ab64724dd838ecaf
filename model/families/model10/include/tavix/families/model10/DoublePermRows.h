#pragma once
// The member rows every double-permeability family shares: the root, its line,
// channel, U, wedge, circle and rectangle members, each with constant storage or
// a changing-storage law. A family names its scheme (its head lists, fit
// conversions, factors, storage laws, analyses and circle rows) and takes its
// 32 rows from TDoublePermRows, so a boundary is written once for all of them.
//
// Scheme (a type) provides:
//   using Rows = families::TBoundaryRows<HeadRules, SecondHeadRules>;
//   static constexpr families::TMemberSpec Root(std::string_view cls, TStore store);
//   static constexpr families::TMemberSpec Circle(std::string_view cls, TStore store,
//                                                 std::string_view sides);
//   static constexpr std::string_view RootName(TStore store);
//   static constexpr families::TEstimateStrategy FaultEstimate, WedgeEstimate,
//                                                ChannelEstimate, UEstimate;

#include "tavix/families/common/DoublePermeability.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/model10/Estimates.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace tavix::model10 {

enum class TStore : unsigned char { Constant, F, H };

// The two-layer well, in: CD, S, lambda, omega, kappa. With the row's boundary
// coupled, its images join the well's reservoir response inside storage and skin.
families::TKernelResult DoublePermWell(double s, const families::TKernelCall& call);

// The medium of the kernels' inputs lambda, omega, kappa (In[2], In[3], In[4]).
inline families::TDoublePermeability DoublePermMediumOf(const families::TKernelCall& call) {
    return {.Omega = call.In[3], .Kappa = call.In[4], .Lambda = call.In[2]};
}

// Storage, radial flow, total-system radial flow; a member adds its boundary's.
inline constexpr int TwoLineSegments[] = {1, 2, 13};
template <int Own>
inline constexpr int BoundedSegments[] = {1, 2, 13, Own};

// The family root and its 31 members' class names, in the model table's order.
struct TNames {
    std::array<std::string_view, 32> Class;
};

template <class Scheme>
struct TDoublePermRows {
    using Rows = typename Scheme::Rows;

    // A bounded member: the infinite root as its sibling, its own segment, twelve
    // Stehfest terms with a constant-pressure side (or where its root takes them).
    static constexpr families::TMemberSpec Bounded(families::TMemberSpec spec, TStore store,
                                                   std::span<const int> segments) {
        spec.Invariants.InfiniteSibling = Scheme::RootName(store);
        spec.StehfestTerms =
            std::max(spec.StehfestTerms, families::StehfestTermsOf(spec.Boundary.Sides));
        spec.Segments = segments;
        return spec;
    }

    static constexpr families::TMemberSpec Line(std::string_view cls, TStore store,
                                                std::string_view sides) {
        families::TMemberSpec spec =
            Bounded(Rows::Line(Scheme::Root(cls, store), sides), store, BoundedSegments<3>);
        spec.Results = FaultResultEntries;
        spec.Estimate = Scheme::FaultEstimate;
        return spec;
    }

    static constexpr families::TMemberSpec Channel(std::string_view cls, TStore store,
                                                   std::string_view sides) {
        families::TMemberSpec spec =
            Bounded(Rows::Channel(Scheme::Root(cls, store), sides), store, BoundedSegments<5>);
        spec.Estimate = Scheme::ChannelEstimate;
        return spec;
    }

    // The sides upper, closing (the middle of the U), lower.
    static constexpr families::TMemberSpec UShape(std::string_view cls, TStore store,
                                                  std::string_view sides) {
        families::TMemberSpec spec =
            Bounded(Rows::UShape(Scheme::Root(cls, store), sides), store, BoundedSegments<6>);
        spec.Estimate = Scheme::UEstimate;
        return spec;
    }

    // The first side (L1) and the second (L2); at 120 degrees the well on the
    // bisector, L1 from each side (L2 carried and converted, without effect).
    template <int Degrees>
    static constexpr families::TMemberSpec Wedge(std::string_view cls, TStore store,
                                                 std::string_view sides) {
        constexpr int own = Degrees == 30 ? 4 : Degrees == 60 ? 22 : Degrees == 90 ? 23 : 24;
        constexpr int layout = Degrees == 120 ? families::OnTheBisector : 0;
        families::TMemberSpec spec =
            Bounded(Rows::Wedge(Scheme::Root(cls, store), Degrees, sides, layout), store,
                    BoundedSegments<own>);
        spec.Results = WedgeResultEntries;
        spec.Estimate = Scheme::WedgeEstimate;
        return spec;
    }

    // The sides upper, left, lower, right: upper and lower face each other. A
    // constant-pressure rectangle levels off into steady flow (its segment "8").
    static constexpr families::TMemberSpec Rectangle(std::string_view cls, TStore store,
                                                     std::string_view sides) {
        return Bounded(Rows::Rectangle(Scheme::Root(cls, store), sides), store,
                       sides.find('P') == std::string_view::npos ? BoundedSegments<7>
                                                                 : BoundedSegments<8>);
    }

    static constexpr families::TMemberSpec Circle(std::string_view cls, TStore store,
                                                  std::string_view sides) {
        families::TMemberSpec spec = Scheme::Circle(cls, store, sides);
        spec.Invariants.Late = families::LateOf(sides, families::TLate::UnitSlope);
        return spec;
    }

    // The family root and its 31 members, in the model table's order, for one storage law.
    static constexpr std::array<families::TMemberSpec, 32> Family(TStore s, const TNames& n) {
        return {
            Scheme::Root(n.Class[0], s),       Line(n.Class[1], s, "N"),
            Line(n.Class[2], s, "P"),          Channel(n.Class[3], s, "NN"),
            Channel(n.Class[4], s, "PP"),      Channel(n.Class[5], s, "NP"),
            UShape(n.Class[6], s, "NNN"),      UShape(n.Class[7], s, "PPP"),
            UShape(n.Class[8], s, "NPP"),      UShape(n.Class[9], s, "PNN"),
            UShape(n.Class[10], s, "NPN"),     UShape(n.Class[11], s, "PNP"),
            Wedge<30>(n.Class[12], s, "NN"),   Wedge<30>(n.Class[13], s, "PP"),
            Wedge<30>(n.Class[14], s, "NP"),   Wedge<60>(n.Class[15], s, "NN"),
            Wedge<60>(n.Class[16], s, "PP"),   Wedge<60>(n.Class[17], s, "NP"),
            Circle(n.Class[18], s, "N"),       Circle(n.Class[19], s, "P"),
            Wedge<90>(n.Class[20], s, "NN"),   Wedge<90>(n.Class[21], s, "PP"),
            Wedge<90>(n.Class[22], s, "NP"),   Wedge<120>(n.Class[23], s, "NN"),
            Wedge<120>(n.Class[24], s, "PP"),  Wedge<120>(n.Class[25], s, "NP"),
            Rectangle(n.Class[26], s, "NNNN"), Rectangle(n.Class[27], s, "PPPP"),
            Rectangle(n.Class[28], s, "NPPP"), Rectangle(n.Class[29], s, "PNNN"),
            Rectangle(n.Class[30], s, "NPNP"), Rectangle(n.Class[31], s, "NNPP"),
        };
    }

    // A changing-storage family's rows, each with its constant-storage twin where
    // both invert with as many terms: with the law made neutral every row gives
    // its twin's curve (the families' tests hold the others to their twins).
    static constexpr std::array<families::TMemberSpec, 32> WithTwins(TStore s, const TNames& n,
                                                                     const TNames& constant) {
        std::array<families::TMemberSpec, 32> rows = Family(s, n);
        const std::array<families::TMemberSpec, 32> twins = Family(TStore::Constant, constant);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].StehfestTerms == twins[i].StehfestTerms) {
                rows[i].Invariants.ConstantStorageSibling = constant.Class[i];
            }
        }
        return rows;
    }
};

} // namespace tavix::model10
