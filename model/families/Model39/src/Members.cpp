// The member table of the multi-stage fractured horizontal wells and their
// kernel.

#include "tavix/families/Model39/FractureSystems.h"
#include "tavix/families/Model39/Models.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/KernelChecks.h"

#include <array>
#include <cmath>
#include <limits>

namespace tavix::Model39 {

using namespace families;

namespace {

// Kernel variants: the fractures' kind, where the spacing comes from, and
// whether every fracture has its own half-length.
enum class TKind : unsigned char { UniformFlux, InfiniteConductivity };
enum class TSpacing : unsigned char { Snapshot, Fitted };

constexpr int VariantOf(TKind kind, TSpacing spacing, bool perFracture) {
    return static_cast<int>(kind) + 10 * static_cast<int>(spacing) + (perFracture ? 100 : 0);
}
constexpr TKind KindOf(int variant) {
    return static_cast<TKind>(variant % 10);
}
constexpr TSpacing SpacingOf(int variant) {
    return static_cast<TSpacing>(variant / 10 % 10);
}
constexpr bool PerFractureOf(int variant) {
    return variant >= 100;
}

// In: CD, S, then the half-length L (one for all), then the well radius rw (m)
// or the spacing D (rw); the per-fracture half-lengths from the call; the
// snapshot's count and one spacing (m). The skin is a pressure drop at the
// well, the storage acts once on the whole.
TKernelResult MultiStageKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    const int variant = call.Spec.Kernel.Variant;
    if (call.Context == nullptr) {
        return OutOfRange("no fracture data");
    }
    const int n = call.Context->FractureCount;
    if (n < 1 || n > MaxFractures) {
        return OutOfRange("fracture count outside 1 to the model's 30");
    }
    if (!std::isfinite(in[1])) {
        return OutOfRange("skin not a finite number");
    }
    const bool perFracture = PerFractureOf(variant);
    const std::size_t at = perFracture ? 2 : 3;
    double spacing = in[at];
    if (SpacingOf(variant) == TSpacing::Snapshot && n > 1) {
        const auto& list = call.Context->FractureSpacings;
        if (list.size() != 1) {
            return OutOfRange("the model takes one fracture spacing for every gap");
        }
        spacing = list[0] / in[at]; // metres over the well radius in metres
    }
    if (n > 1 && !IsPositive(spacing)) {
        return OutOfRange("fracture spacing not a positive number");
    }
    if (perFracture && call.PerFracture.size() != static_cast<std::size_t>(n)) {
        return OutOfRange("a half-length for every fracture is missing");
    }
    std::array<TStage, MaxFractures> stages{};
    for (int k = 0; k < n; ++k) {
        stages[k] = {k * (n > 1 ? spacing : 0.0), perFracture ? call.PerFracture[k] : in[2]};
    }
    const std::span<const TStage> fractures(stages.data(), static_cast<std::size_t>(n));
    const TKernelResult p = KindOf(variant) == TKind::UniformFlux ? UniformFluxWell(s, fractures)
                                                                  : SegmentedWell(s, fractures);
    if (!p) {
        return p;
    }
    return StorageClosure(s, p.Value + in[1] / s, in[0]);
}

// ---- Lists ------------------------------------------------------------------------------

// The half-length codes of fractures 1 to 30, and the keys of those whose code
// means something else elsewhere (from fracture 15 on).
constexpr std::string_view HalfLengthCodes[] = {
    "52.6", "52.7", "52.8", "52.9", "53.0", "53.1", "53.2", "53.3", "53.4", "53.5",
    "53.6", "53.7", "53.8", "53.9", "54.0", "54.1", "54.2", "54.3", "54.4", "54.5",
    "54.6", "54.7", "54.8", "54.9", "55.0", "55.1", "55.2", "55.3", "55.4", "55.5"};
constexpr std::string_view HalfLengthKeys[] = {
    "",          "",          "",          "",          "",          "",
    "",          "",          "",          "",          "",          "",
    "",          "",          "54.0@xf15", "54.1@xf16", "54.2@xf17", "54.3@xf18",
    "54.4@xf19", "54.5@xf20", "54.6@xf21", "54.7@xf22", "54.8@xf23", "54.9@xf24",
    "55.0@xf25", "55.1@xf26", "55.2@xf27", "55.3@xf28", "55.4@xf29", "55.5@xf30"};
static_assert(std::size(HalfLengthCodes) == MaxFractures &&
              std::size(HalfLengthKeys) == MaxFractures);

// The storage dominates the earliest times although every fracture takes its
// share of the flow: CD on rw, large.
constexpr TListEntry Head[] = {
    {.Code = "17.1", .Default = 1e6, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
// A half-length of 10 m and a spacing of 100 m in well radii of 0.1 m.
constexpr TListEntry HalfLengthEntry = {
    .Code = "27.3", .Default = 100.0, .Domain = TDomain::Positive, .Label = "L", .Key = "27.3@LD"};
constexpr TListEntry PerFractureEntry = {
    .Code = {}, .Default = 100.0, .Domain = TDomain::Positive, .Label = "the half-length"};
constexpr TListEntry SpacingEntry = {
    .Code = "39.7", .Default = 1000.0, .Domain = TDomain::Positive, .Label = "D", .Key = "39.7@D"};
constexpr TListEntry WellRadiusEntry = {
    .Code = "1.1", .Default = 0.1, .Domain = TDomain::Positive, .Label = "rw"};

constexpr TListEntry LengthSnapshotDim[] = {HalfLengthEntry, WellRadiusEntry};
constexpr TListEntry LengthFittedDim[] = {SpacingEntry, HalfLengthEntry};
constexpr TListEntry SnapshotDim[] = {WellRadiusEntry};
constexpr TListEntry FittedDim[] = {SpacingEntry};

constexpr std::string_view LengthSnapshotInputs[] = {"17.1", "17.2", "27.3", "1.1"};
constexpr std::string_view LengthFittedInputs[] = {"17.1", "17.2", "27.3", "39.7"};
constexpr std::string_view SnapshotInputs[] = {"17.1", "17.2", "1.1"};
constexpr std::string_view FittedInputs[] = {"17.1", "17.2", "39.7"};
constexpr std::string_view StorageInputs[] = {"17.1", "9.14", "9.16"};

constexpr TKeyOverride FitKeys[] = {
    {"39.7", "39.7@spacing"}, {"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto Len = TConversion::Length;
constexpr TConversionRule Rules[] = {{C, "17.1", "17.1"},
                                     {Copy, "17.2", "17.2"},
                                     {Len, "27.3", "27.3"},
                                     {Len, "39.7", "39.7"},
                                     {TConversion::WellRadius, "17.1", "1.1"},
                                     {Copy, "21.1", "9.14"},
                                     {Copy, "21.2", "9.16"}};

constexpr TResultEntry Results[] = {{"31.1"}, {"31.3"}, {"17.5"}, {"17.3"}, {"17.2"}};
constexpr TListEntry SecondList[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                     {"17.5"}, {"17.4"}, {"17.13"}};
constexpr int StorageSegment[] = {1};
constexpr int OneDot[] = {1};

enum class TStore : unsigned char { Constant, F, H };

// A member: its fractures, its spacing, one half-length or one per fracture,
// its storage and the constant-storage sibling its neutral storage equals.
constexpr TMemberSpec Member(std::string_view cls, TKind kind, TSpacing spacing, bool perFracture,
                             TStore store, std::string_view sibling = {}) {
    TMemberSpec spec{.ClassName = cls};
    spec.Kind =
        kind == TKind::UniformFlux
            ? (perFracture ? "multi-stage, uniform-flux fractures, a half-length each"
                           : "multi-stage, uniform-flux fractures")
            : (perFracture ? "multi-stage, infinite-conductivity fractures, a half-length each"
                           : "multi-stage, infinite-conductivity fractures");
    spec.FluidKindPermeability = true;
    spec.FitKeys = FitKeys;
    spec.Dimensionless.Parts[0] = Head;
    const bool snapshot = spacing == TSpacing::Snapshot;
    if (perFracture) {
        spec.Dimensionless.Parts[1] = snapshot ? std::span<const TListEntry>(SnapshotDim)
                                               : std::span<const TListEntry>(FittedDim);
        spec.PerFracture = {.Codes = HalfLengthCodes,
                            .Keys = HalfLengthKeys,
                            .FitAfter = snapshot ? "" : "39.7",
                            .Entry = PerFractureEntry,
                            .Conversion = Len};
    } else {
        spec.Dimensionless.Parts[1] = snapshot ? std::span<const TListEntry>(LengthSnapshotDim)
                                               : std::span<const TListEntry>(LengthFittedDim);
    }
    spec.Second.Parts[0] = SecondList;
    spec.Results = Results;
    spec.Segments = StorageSegment;
    spec.CharacterDots = OneDot;
    spec.ZhtzDots = OneDot;
    spec.Conversion = Rules;
    spec.Context = {.Entries = ceFractureCount | (snapshot ? unsigned{ceFractureSpacings} : 0u),
                    .MaxFractures = MaxFractures};
    spec.Kernel = {.Laplace = &MultiStageKernel,
                   .Inputs = perFracture
                                 ? (snapshot ? std::span<const std::string_view>(SnapshotInputs)
                                             : std::span<const std::string_view>(FittedInputs))
                             : snapshot ? std::span<const std::string_view>(LengthSnapshotInputs)
                                        : std::span<const std::string_view>(LengthFittedInputs),
                   .Variant = VariantOf(kind, spacing, perFracture)};
    // The whole system's pseudo-radial flow comes once tD passes the square of
    // its extent in well radii (fractures 100 m apart: after tD 1e8); the
    // family's tests follow it on their own times.
    spec.Invariants.Late = TLate::Unchecked;
    if (store != TStore::Constant) {
        spec.Dimensionless.Parts[2] = AmplitudeDim;
        spec.Storage = AmplitudeStorageLaw(store == TStore::F ? TStorageKind::F : TStorageKind::H,
                                           StorageInputs);
        spec.Invariants.ConstantStorageSibling = sibling;
        spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    }
    return spec;
}

// The members with a Python identifier: scheme A ("17.25" whatever the fluid),
// spacing type 1.
constexpr TMemberSpec Identified(TMemberSpec spec, int iterations) {
    spec.FluidKindPermeability = false;
    spec.PythonType = 1;
    spec.IterationCount = iterations;
    return spec;
}

constexpr auto UF = TKind::UniformFlux;
constexpr auto IC = TKind::InfiniteConductivity;
constexpr auto Snap = TSpacing::Snapshot;
constexpr auto Fit = TSpacing::Fitted;
constexpr auto K = TStore::Constant;
constexpr auto F = TStore::F;
constexpr auto H = TStore::H;

constexpr TMemberSpec Members[] = {
    Identified(Member("TModel39", UF, Snap, false, K), 100),
    Member("TModel3901", UF, Snap, false, F, "TModel39"),
    Member("TModel3902", UF, Fit, false, H, "TModel39"),
    Member("TModel3909", UF, Snap, true, K),
    Member("TModel3910", UF, Fit, true, F, "TModel3909"),
    Member("TModel3911", UF, Fit, true, H, "TModel3909"),
    Identified(Member("TModel3903", IC, Snap, false, K), 3),
    Member("TModel3904", IC, Fit, false, F, "TModel3903"),
    Member("TModel3905", IC, Fit, false, H, "TModel3903"),
    Member("TModel3912", IC, Snap, true, K),
    Member("TModel3913", IC, Fit, true, F, "TModel3912"),
    Member("TModel3914", IC, Fit, true, H, "TModel3912"),
};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

std::string_view HalfLengthCode(int i) {
    return i >= 1 && i <= MaxFractures ? HalfLengthCodes[i - 1] : std::string_view{};
}

} // namespace tavix::Model39
