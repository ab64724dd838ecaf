#pragma once
// The rows of the multi-stage fractured horizontal wells as data: a member is
// its fractures (uniform flux, infinite or finite conductivity), where its
// spacing comes from (the snapshot's one spacing, its gaps, or the fit spacing
// "39.7"), one half-length or one per fracture, the neighbour wells of a
// pattern, and its storage law. The horizontal-well family builds its two
// multi-stage rows (TModel2408F, TModel2408H) from them too.
//
// Dimensionless lists: "17.1" CD, "17.2" S; the one half-length "27.3" (or
// "52.6" for a pattern's), the fit spacing "39.7", the well radius "1.1" in
// metres (scaling the snapshot's spacings and well positions), in that order
// where the member has them; the conductivity "25.3" CfD on the half-length;
// the amplitude law's "9.14" CphiD and "9.16" alphaD; then one half-length per
// fracture ("52.6", "52.7", ...). All lengths in well radii, tD on rw.

#include "tavix/families/Model39/FractureSystems.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/MemberSpec.h"

#include <array>
#include <span>
#include <string_view>

namespace tavix::Model39 {

enum class TKind : unsigned char { UniformFlux, InfiniteConductivity, FiniteConductivity };
enum class TSpacing : unsigned char {
    Snapshot, // the snapshot's one spacing for every gap (m)
    Fitted,   // the fit spacing "39.7"
    Gaps,     // the snapshot's gaps, one each (or one for all) (m)
};
enum class TStore : unsigned char { Constant, F, H };

struct TShape {
    TKind Kind = TKind::UniformFlux;
    TSpacing Spacing = TSpacing::Snapshot;
    bool PerFracture = false;
    int Pattern = 0; // the neighbour wells a pattern holds: 4 five-spot, 6 seven-spot
};

// The kernel of every row (Kernel.Variant is ShapeVariant's). In: CD, S, then
// as the list says; TKernelCall::PerFracture the half-lengths; the snapshot's
// count, spacings, neighbour wells and well record. A pattern's call with
// IdentifierVariant g >= 1 gives the response to the neighbours of the g-th
// start time alone (Models.h, TPatternMember).
families::TKernelResult MultiStageKernel(double s, const families::TKernelCall& call);

constexpr int ShapeVariant(const TShape& shape) {
    return static_cast<int>(shape.Kind) + 4 * static_cast<int>(shape.Spacing) +
           (shape.PerFracture ? 16 : 0) + 32 * shape.Pattern;
}
constexpr TShape VariantShape(int variant) {
    return {static_cast<TKind>(variant % 4), static_cast<TSpacing>(variant / 4 % 4),
            (variant / 16) % 2 == 1, variant / 32};
}

namespace rows {

// The half-length codes of fractures 1 to 30, and the keys of those whose code
// means something else elsewhere (from fracture 15 on).
inline constexpr std::string_view HalfLengthCodes[] = {
    "52.6", "52.7", "52.8", "52.9", "53.0", "53.1", "53.2", "53.3", "53.4", "53.5",
    "53.6", "53.7", "53.8", "53.9", "54.0", "54.1", "54.2", "54.3", "54.4", "54.5",
    "54.6", "54.7", "54.8", "54.9", "55.0", "55.1", "55.2", "55.3", "55.4", "55.5"};
inline constexpr std::string_view HalfLengthKeys[] = {
    "",          "",          "",          "",          "",          "",
    "",          "",          "",          "",          "",          "",
    "",          "",          "54.0@xf15", "54.1@xf16", "54.2@xf17", "54.3@xf18",
    "54.4@xf19", "54.5@xf20", "54.6@xf21", "54.7@xf22", "54.8@xf23", "54.9@xf24",
    "55.0@xf25", "55.1@xf26", "55.2@xf27", "55.3@xf28", "55.4@xf29", "55.5@xf30"};
static_assert(std::size(HalfLengthCodes) == MaxFractures &&
              std::size(HalfLengthKeys) == MaxFractures);

using families::TConversion;
using families::TConversionRule;
using families::TDomain;
using families::TKeyOverride;
using families::TListEntry;
using families::TMemberSpec;
using families::TResultEntry;
using Codes = std::span<const std::string_view>;
using Entries = std::span<const TListEntry>;

// The storage dominates the earliest times although every fracture takes its
// share of the flow: CD on rw, large.
inline constexpr TListEntry Head[] = {
    {.Code = "17.1", .Default = 1e6, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
// A half-length of 10 m and a spacing of 100 m in well radii of 0.1 m.
inline constexpr TListEntry HalfLengthEntry = {
    .Code = "27.3", .Default = 100.0, .Domain = TDomain::Positive, .Label = "L", .Key = "27.3@LD"};
inline constexpr TListEntry PatternLengthEntry = {
    .Code = "52.6", .Default = 100.0, .Domain = TDomain::Positive, .Label = "L"};
inline constexpr TListEntry PerFractureEntry = {
    .Code = {}, .Default = 100.0, .Domain = TDomain::Positive, .Label = "the half-length"};
inline constexpr TListEntry SpacingEntry = {
    .Code = "39.7", .Default = 1000.0, .Domain = TDomain::Positive, .Label = "D", .Key = "39.7@D"};
inline constexpr TListEntry WellRadiusEntry = {
    .Code = "1.1", .Default = 0.1, .Domain = TDomain::Positive, .Label = "rw"};
inline constexpr TListEntry ConductivityDim[] = {
    {.Code = "25.3", .Default = 10.0, .Domain = TDomain::Positive, .Label = "CfD"}};

// The geometry entries, in the kernel's order: L, D, rw.
inline constexpr TListEntry LengthSnapshotDim[] = {HalfLengthEntry, WellRadiusEntry};
inline constexpr TListEntry LengthFittedDim[] = {HalfLengthEntry, SpacingEntry};
inline constexpr TListEntry SnapshotDim[] = {WellRadiusEntry};
inline constexpr TListEntry FittedDim[] = {SpacingEntry};
inline constexpr TListEntry PatternDim[] = {SpacingEntry, WellRadiusEntry};
inline constexpr TListEntry PatternLengthDim[] = {PatternLengthEntry, SpacingEntry,
                                                  WellRadiusEntry};

inline constexpr std::string_view LengthSnapshotInputs[] = {"17.1", "17.2", "27.3", "1.1"};
inline constexpr std::string_view LengthFittedInputs[] = {"17.1", "17.2", "27.3", "39.7"};
inline constexpr std::string_view SnapshotInputs[] = {"17.1", "17.2", "1.1"};
inline constexpr std::string_view FittedInputs[] = {"17.1", "17.2", "39.7"};
inline constexpr std::string_view PatternInputs[] = {"17.1", "17.2", "39.7", "1.1"};
inline constexpr std::string_view PatternLengthInputs[] = {"17.1", "17.2", "52.6", "39.7", "1.1"};
inline constexpr std::string_view LengthSnapshotCfdInputs[] = {"17.1", "17.2", "27.3", "1.1",
                                                               "25.3"};
inline constexpr std::string_view LengthFittedCfdInputs[] = {"17.1", "17.2", "27.3", "39.7",
                                                             "25.3"};
inline constexpr std::string_view SnapshotCfdInputs[] = {"17.1", "17.2", "1.1", "25.3"};
inline constexpr std::string_view FittedCfdInputs[] = {"17.1", "17.2", "39.7", "25.3"};
inline constexpr std::string_view StorageInputs[] = {"17.1", "9.14", "9.16"};

// The fit codes whose meaning here has its own entry: the spacing, the
// amplitude law's dimensionless values under "21.1", "21.2" or (the members
// with a Python identifier and changing storage) "60.8", "60.9".
inline constexpr TKeyOverride FitKeys[] = {{"39.7", "39.7@spacing"},
                                           {"21.1", "21.1@CphiD"},
                                           {"21.2", "21.2@alphaD"},
                                           {"60.8", "60.8@CphiD"},
                                           {"60.9", "60.9@alphaD"}};

inline constexpr TConversionRule Rules[] = {
    {TConversion::Storage, "17.1", "17.1"}, {TConversion::Copy, "17.2", "17.2"},
    {TConversion::Length, "27.3", "27.3"},  {TConversion::Length, "52.6", "52.6"},
    {TConversion::Length, "39.7", "39.7"},  {TConversion::WellRadius, "17.1", "1.1"},
    {TConversion::Copy, "25.3", "25.3"},    {TConversion::Copy, "60.2", "25.3"},
    {TConversion::Copy, "21.1", "9.14"},    {TConversion::Copy, "21.2", "9.16"},
    {TConversion::Copy, "60.8", "9.14"},    {TConversion::Copy, "60.9", "9.16"}};

inline constexpr TResultEntry Results[] = {{"31.1"}, {"31.3"}, {"17.5"}, {"17.3"}, {"17.2"}};
inline constexpr TListEntry SecondList[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                            {"17.5"}, {"17.4"}, {"17.13"}};
inline constexpr int StorageSegment[] = {1};
inline constexpr int OneDot[] = {1};

constexpr Entries GeometryDim(const TShape& shape) {
    if (shape.Pattern > 0) {
        return shape.PerFracture ? Entries(PatternDim) : Entries(PatternLengthDim);
    }
    const bool fitted = shape.Spacing == TSpacing::Fitted;
    if (shape.PerFracture) {
        return fitted ? Entries(FittedDim) : Entries(SnapshotDim);
    }
    return fitted ? Entries(LengthFittedDim) : Entries(LengthSnapshotDim);
}

constexpr Codes KernelInputs(const TShape& shape) {
    if (shape.Pattern > 0) {
        return shape.PerFracture ? Codes(PatternInputs) : Codes(PatternLengthInputs);
    }
    const bool fitted = shape.Spacing == TSpacing::Fitted;
    const bool cfd = shape.Kind == TKind::FiniteConductivity;
    if (shape.PerFracture) {
        return fitted ? (cfd ? Codes(FittedCfdInputs) : Codes(FittedInputs))
                      : (cfd ? Codes(SnapshotCfdInputs) : Codes(SnapshotInputs));
    }
    return fitted ? (cfd ? Codes(LengthFittedCfdInputs) : Codes(LengthFittedInputs))
                  : (cfd ? Codes(LengthSnapshotCfdInputs) : Codes(LengthSnapshotInputs));
}

// What tells a member apart in the selection look-up: its fractures, spacing
// and half-lengths; the fit spacing; the Python side's members.
constexpr std::string_view KindText(const TShape& shape) {
    if (shape.Pattern > 0) {
        const bool five = shape.Pattern == 4;
        return shape.PerFracture ? (five ? "multi-stage, five-spot, a half-length each"
                                         : "multi-stage, seven-spot, a half-length each")
                                 : (five ? "multi-stage, five-spot" : "multi-stage, seven-spot");
    }
    constexpr std::string_view texts[3][4] = {
        {"multi-stage, uniform flux", "multi-stage, uniform flux, fitted spacing",
         "multi-stage, uniform flux, a half-length each",
         "multi-stage, uniform flux, a half-length each, fitted spacing"},
        {"multi-stage, infinite conductivity", "multi-stage, infinite conductivity, fitted spacing",
         "multi-stage, infinite conductivity, a half-length each",
         "multi-stage, infinite conductivity, a half-length each, fitted spacing"},
        {"multi-stage, finite conductivity", "multi-stage, finite conductivity, fitted spacing",
         "multi-stage, finite conductivity, a half-length each",
         "multi-stage, finite conductivity, a half-length each, fitted spacing"}};
    constexpr std::string_view unequal[3] = {"multi-stage, uniform flux, unequal spacing",
                                             "multi-stage, infinite conductivity, unequal spacing",
                                             "multi-stage, finite conductivity, unequal spacing"};
    const int kind = static_cast<int>(shape.Kind);
    if (shape.Spacing == TSpacing::Gaps) {
        return unequal[kind];
    }
    return texts[kind][(shape.PerFracture ? 2 : 0) + (shape.Spacing == TSpacing::Fitted ? 1 : 0)];
}

// The same for the members the Python side fits, told apart from their twins
// computed in the program alone.
constexpr std::string_view IdentifiedKindText(const TShape& shape) {
    constexpr std::string_view equal[3] = {"multi-stage, uniform flux, Python side",
                                           "multi-stage, infinite conductivity, Python side",
                                           "multi-stage, finite conductivity, Python side"};
    constexpr std::string_view unequal[3] = {
        "multi-stage, uniform flux, unequal spacing, Python side",
        "multi-stage, infinite conductivity, unequal spacing, Python side",
        "multi-stage, finite conductivity, unequal spacing, Python side"};
    const int kind = static_cast<int>(shape.Kind);
    return shape.Spacing == TSpacing::Gaps ? unequal[kind] : equal[kind];
}

} // namespace rows

// A member's row: its shape, its storage and the constant-storage sibling its
// neutral storage equals; FitAfter is the fit code the per-fracture
// half-lengths follow (empty: the end of the row's codes).
constexpr families::TMemberSpec MultiStageRow(std::string_view cls, TShape shape, TStore store,
                                              std::string_view sibling = {},
                                              std::string_view fitAfter = {}) {
    using namespace rows;
    TMemberSpec spec{.ClassName = cls};
    spec.Kind = KindText(shape);
    spec.FluidKindPermeability = true;
    spec.FitKeys = FitKeys;
    spec.Dimensionless.Parts[0] = Head;
    spec.Dimensionless.Parts[1] = GeometryDim(shape);
    if (shape.Kind == TKind::FiniteConductivity) {
        spec.Dimensionless.Parts[2] = ConductivityDim;
    }
    if (shape.PerFracture) {
        spec.PerFracture = {.Codes = HalfLengthCodes,
                            .Keys = HalfLengthKeys,
                            .FitAfter = fitAfter,
                            .Entry = PerFractureEntry,
                            .Conversion = TConversion::Length};
    }
    spec.Second.Parts[0] = SecondList;
    spec.Results = Results;
    spec.Segments = StorageSegment;
    spec.CharacterDots = OneDot;
    spec.ZhtzDots = OneDot;
    spec.Conversion = Rules;
    unsigned entries = ceFractureCount;
    if (shape.Spacing != TSpacing::Fitted) {
        entries |= ceFractureSpacings;
    }
    if (shape.Pattern > 0) {
        entries |= ceWells | ceWellRecord;
    }
    spec.Context = {.Entries = entries, .MaxWells = shape.Pattern, .MaxFractures = MaxFractures};
    spec.Kernel = {.Laplace = &MultiStageKernel,
                   .Inputs = KernelInputs(shape),
                   .Variant = ShapeVariant(shape)};
    // The whole system's pseudo-radial flow comes once tD passes the square of
    // its extent in well radii (fractures 100 m apart: after tD 1e8); the
    // family's tests follow it on their own times.
    spec.Invariants.Late = families::TLate::Unchecked;
    if (store != TStore::Constant) {
        spec.Dimensionless.Parts[3] = families::AmplitudeDim;
        spec.Storage = families::AmplitudeStorageLaw(store == TStore::F ? families::TStorageKind::F
                                                                        : families::TStorageKind::H,
                                                     StorageInputs);
        spec.Invariants.ConstantStorageSibling = sibling;
        spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    }
    return spec;
}

// A member with a Python identifier: scheme A ("17.25" whatever the fluid), the
// spacing type (1 equal, 2 unequal) and the iterations the matching offers
// (3 for the conductive fractures).
constexpr families::TMemberSpec Identified(families::TMemberSpec spec, TShape shape) {
    spec.Kind = rows::IdentifiedKindText(shape);
    spec.FluidKindPermeability = false;
    spec.PythonType = shape.Spacing == TSpacing::Gaps ? 2 : 1;
    spec.IterationCount = shape.Kind == TKind::UniformFlux ? 100 : 3;
    return spec;
}

} // namespace tavix::Model39
