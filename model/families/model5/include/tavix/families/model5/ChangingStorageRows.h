#pragma once
// The rows of the two changing-storage families (model5: F-type, model6:
// H-type): a vertical well with skin in a homogeneous reservoir whose wellbore
// storage changes from an early value CaD to the late value CD, infinite or
// bounded by a fault, two parallel faults, a U, a wedge of 30, 60, 90 or 120
// degrees, a circle or a rectangle. The two families differ in the storage law
// only (and, in their analyses, in whether the start values set bounds); both
// build their 32 rows with ChangingStorageMembers from their class names.
//
// Lists of every member, computing and descriptor alike: the dimensionless
// list "9.1" CD, "17.2" S, "60.8" CaD, "60.9" alphaD (the time of the change on
// the tD base), then the distances. The computing members fit k, S, C, "21.5"
// (the early storage, converted like C) and "21.4" (the time of the change in
// hours, made dimensionless with the model's own time factor, permeability
// included); the descriptors fit "17.25", S, C and the dimensionless "60.8" and
// "60.9" themselves. Boundaries are the shared image fields coupled inside
// storage and skin, at the root's tD; the circles are exact at the physical
// radius.

#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tavix::model5 {

using families::TMemberSpec;
using families::TStorageKind;

inline constexpr std::size_t MemberCount = 32;
// The class names of a family's rows in this order (the F family's shown):
// 5, 511 512, 521 522 523, 531 to 536, 541 542 543, 551 552 553, 561 562,
// 571 572 573, 581 582 583, 591 to 596.
using TMemberNames = std::array<std::string_view, MemberCount>;
// The homogeneous family's class of each row, the constant-storage sibling.
inline constexpr TMemberNames ConstantStorageSiblings = {
    "TModel1",   "TModel111", "TModel112", "TModel121", "TModel122", "TModel123", "TModel131",
    "TModel132", "TModel138", "TModel134", "TModel135", "TModel136", "TModel141", "TModel142",
    "TModel143", "TModel151", "TModel152", "TModel153", "TModel161", "TModel162", "TModel171",
    "TModel172", "TModel173", "TModel181", "TModel182", "TModel183", "TModel191", "TModel192",
    "TModel195", "TModel193", "TModel194", "TModel196"};

namespace detail {

using namespace families;

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
constexpr TListEntry SecondHead[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"},
                                     {"17.2"}, {"9.1"},  {"9.14"}, {"9.16"},  {"17.20"}};

constexpr auto C = TConversion::Storage;
constexpr auto C2 = TConversion::StorageNoThickness;
constexpr auto Copy = TConversion::Copy;
// The computing members convert the early storage like C and the time of the
// change with the time factor; the descriptors fit both dimensionless.
inline constexpr std::array<TConversionRule, 4> ComputingHead = {
    {{C, "17.1", "9.1"},
     {Copy, "17.2", "17.2"},
     {C, "21.5", "60.8"},
     {TConversion::StorageTime, "21.4", "60.9"}}};
inline constexpr std::array<TConversionRule, 4> DescriptorHead = {
    {{C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Copy, "60.8", "60.8"}, {Copy, "60.9", "60.9"}}};
inline constexpr std::array<TConversionRule, 2> SecondConversion = {
    {{C2, "17.1", "9.1"}, {Copy, "17.2", "17.2"}}};

using ComputingRows = TBoundaryRows<ComputingHead, SecondConversion>;
using DescriptorRows = TBoundaryRows<DescriptorHead, SecondConversion>;

// The analyses: the F family's start values set their bounds, the H family's
// do not.
constexpr TStartBounds BoundsOf(TStorageKind kind) {
    return kind == TStorageKind::F ? TStartBounds::AroundValue : TStartBounds::Unchanged;
}

template <TStorageKind Kind>
constexpr TMemberSpec Root(std::string_view cls, std::string_view root, bool computing) {
    TMemberSpec spec{.ClassName = cls};
    spec.FluidKindPermeability = computing;
    spec.Dimensionless.Parts[0] = Head;
    spec.Dimensionless.Parts[1] = ChangingStorageDim;
    spec.Second.Parts[0] = SecondHead;
    spec.Conversion = computing ? std::span<const TConversionRule>(ComputingHead)
                                : std::span<const TConversionRule>(DescriptorHead);
    spec.SecondConversion = SecondConversion;
    spec.Kernel = {.Laplace = &HomogeneousWell, .Inputs = WellInputs};
    spec.Storage = {.Key =
                        Kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                    .Apply = &EarlyLateStorage<Kind>,
                    .Inputs = ChangingStorageInputs,
                    .NeedsPositive = "9.1",
                    .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
    spec.Segments = RootSegments;
    spec.Estimate = &StartThenRoot<BoundsOf(Kind)>;
    // The storage change is more than eight Stehfest terms follow to 0.3 % (a
    // hump of the F law, the error-function law's early change); twelve do, on
    // kernels accurate to about 1e-12.
    spec.StehfestTerms = 12;
    spec.Invariants = {.Late = TLate::Radial,
                       .InfiniteSibling = root,
                       .EarlyStorage = "60.8",
                       .Humps = true}; // the default CaD is below CD
    return spec;
}

// The family as TFamilyRows reads it.
template <TStorageKind Kind>
struct TFamily {
    using Computing = ComputingRows;
    using Descriptor = DescriptorRows;
    static constexpr TMemberSpec Root(std::string_view cls, std::string_view root, bool computing) {
        // The descriptors invert in the program with their root's twelve terms:
        // eight miss the storage hump by up to 0.4 % (TModel591 at its defaults).
        // The Python road inverts the same Laplace-space function with its
        // engine's fixed eight terms, so near the hump the two roads' curves
        // differ by that much (model/families/README.md).
        return detail::Root<Kind>(cls, root, computing);
    }
    static constexpr TEstimateStrategy FaultEstimate = &StartThenFault<BoundsOf(Kind)>;
    static constexpr TEstimateStrategy WedgeEstimate = &StartThenWedge<BoundsOf(Kind)>;
    static constexpr TEstimateStrategy ChannelEstimate = &StartThenChannel<BoundsOf(Kind)>;
    static constexpr TEstimateStrategy UEstimate = &StartThenU<BoundsOf(Kind)>;
};

} // namespace detail

// The 32 rows of a changing-storage family. Side kinds follow the display
// names, as the homogeneous family's rows have them ('N' no-flow, 'P' constant
// pressure).
template <TStorageKind Kind>
constexpr std::array<TMemberSpec, MemberCount> ChangingStorageMembers(const TMemberNames& n) {
    const families::TFamilyRows<detail::TFamily<Kind>> r{.RootName = n[0]};
    std::array<TMemberSpec, MemberCount> rows = {
        detail::Root<Kind>(n[0], {}, true),
        r.Line(n[1], "N"),
        r.Line(n[2], "P"),
        r.Channel(n[3], "NN", true),
        r.Channel(n[4], "PP", false),
        r.Channel(n[5], "NP", false),
        r.UShape(n[6], "NNN", false),
        r.UShape(n[7], "PPP", false),
        r.UShape(n[8], "NNP", false),
        r.UShape(n[9], "NPN", false),
        r.UShape(n[10], "NPP", false),
        r.UShape(n[11], "PNN", true),
        r.Wedge(n[12], 30, "NN", true),
        r.Wedge(n[13], 30, "PP", false),
        r.Wedge(n[14], 30, "NP", false),
        r.Wedge(n[15], 60, "NN", true),
        r.Wedge(n[16], 60, "PP", false),
        r.Wedge(n[17], 60, "NP", false),
        r.Circle(n[18], "N"),
        r.Circle(n[19], "P"),
        r.Wedge(n[20], 90, "NN", true),
        r.Wedge(n[21], 90, "PP", false),
        r.Wedge(n[22], 90, "NP", true),
        r.Wedge(n[23], 120, "NN", true),
        r.Wedge(n[24], 120, "PP", true),
        r.Wedge(n[25], 120, "NP", true),
        r.Rectangle(n[26], "NNNN", false),
        r.Rectangle(n[27], "PPPP", false),
        r.Rectangle(n[28], "NPNP", false),
        r.Rectangle(n[29], "NPPP", false),
        r.Rectangle(n[30], "PNNN", true),
        r.Rectangle(n[31], "NNPP", false),
    };
    rows[0].Invariants.InfiniteSibling = {};
    // The neutral storage makes the homogeneous family's member; the rows compare
    // with it where both invert with as many terms: the computing members with a
    // constant-pressure side (twelve; the homogeneous descriptors keep eight).
    for (std::size_t i = 0; i < MemberCount; ++i) {
        const TMemberSpec& row = rows[i];
        const bool computing = row.Segments.size() > 1;
        const bool twelveInSibling = row.Boundary.Placement == families::TPlacement::Coupled &&
                                     row.Boundary.Sides.find('P') != std::string_view::npos;
        if (computing && twelveInSibling) {
            rows[i].Invariants.ConstantStorageSibling = ConstantStorageSiblings[i];
        }
    }
    return rows;
}

} // namespace tavix::model5
