#pragma once
// The fractured-well descriptors (the Python-identified vertical fractures of
// uniform flux, infinite and finite conductivity, fully penetrating or
// partially opened, in a homogeneous reservoir or two radial zones, laterally
// infinite or in a closed or constant-pressure circle, with constant, F-type,
// H-type or no storage) as rows of the generic composition, each row's recipe
// read from its model code's letters (which the model table's self-test holds
// to the identifier):
//
//   letter 5   storage: A constant, B F-type, C H-type, F none
//   letter 6   D uniform flux, C infinite conductivity, B finite conductivity;
//              H, G, F the same partially opened
//   letter 7   A homogeneous, E two radial zones
//   letters 8-9  AA infinite, KA closed circle, KB constant-pressure circle
//   letter 11  top and bottom: A both closed, B both at constant pressure,
//              C closed top over a constant-pressure bottom, D the reverse
//
// One kernel (FractureReservoirs.h) serves every row. Lengths are in fracture
// half-lengths ("25.2"), tD and CD on it; the vertical ones are scaled by
// sqrt(kh/kv) (the first two fit values). The fit codes' roles:
//   "17.25", "60.15"  the permeability the factors read (kh beside "60.16" kv)
//   "17.2" skin, "17.1" storage (absent without storage: CD 0)
//   "60.8", "60.9"    the dimensionless early storage CaD and time of the change
//                     alphaD of the early/late law (copied)
//   "60.12"           CfD = kf w/(k xf), dimensionless (copied)
//   "10.1", "60.4"    the circle's radius (homogeneous), the zone boundary's (two zones)
//   "60.5"            the circle's radius of two zones
//   "37.29", "50.9"   zone 2's mobility over zone 1's (its radial line at 1/(2M))
//   "60.3"            zone 2's diffusivity over zone 1's
//   "60.13"           depth from the layer's top to the top of the open part (m)
//   "60.14"           the open fraction b of the height, 0 < b <= 1
// A code that a row's fit list lacks is not converted; the dimensionless list
// holds what the recipe reads.

#include "tavix/families/common/FractureReservoirs.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/families/common/MemberSpec.h"

#include <array>
#include <span>
#include <string_view>

namespace tavix {
class TModel;
struct TWellDataRecord;
} // namespace tavix

namespace tavix::families {

struct TFractureRecipe {
    bool Valid = false;
    TFractureKind Fracture = TFractureKind::UniformFlux;
    bool Partial = false;
    TStorageKey Storage = TStorageKey::Constant; // Constant, ChangingF, ChangingH or None
    bool TwoZones = false;
    TOuterBoundary Outer = TOuterBoundary::Infinite;
    TFace Top = TFace::NoFlow;
    TFace Bottom = TFace::NoFlow;
};

constexpr TFractureRecipe FractureRecipeOfCode(std::string_view code) {
    TFractureRecipe r;
    if (code.size() < 10) {
        return r;
    }
    const char storage = code[4];
    const char fracture = code[5];
    const char zones = code[6];
    const std::string_view outer = code.substr(7, 2);
    const char faces = code.size() >= 11 ? code[10] : 'A';
    constexpr std::string_view Storages = "ABCF";
    constexpr std::string_view Fractures = "DCBHGF";
    if (Storages.find(storage) == std::string_view::npos ||
        Fractures.find(fracture) == std::string_view::npos || (zones != 'A' && zones != 'E') ||
        (outer != "AA" && outer != "KA" && outer != "KB") || faces < 'A' || faces > 'D') {
        return r;
    }
    constexpr TStorageKey Keys[] = {TStorageKey::Constant, TStorageKey::ChangingF,
                                    TStorageKey::ChangingH, TStorageKey::None};
    r.Storage = Keys[Storages.find(storage)];
    const auto f = Fractures.find(fracture);
    r.Fracture = static_cast<TFractureKind>(f % 3);
    r.Partial = f >= 3;
    r.TwoZones = zones == 'E';
    r.Outer = outer == "AA"   ? TOuterBoundary::Infinite
              : outer == "KA" ? TOuterBoundary::Closed
                              : TOuterBoundary::ConstantPressure;
    r.Top = faces == 'B' || faces == 'D' ? TFace::ConstantPressure : TFace::NoFlow;
    r.Bottom = faces == 'B' || faces == 'C' ? TFace::ConstantPressure : TFace::NoFlow;
    r.Valid = true;
    return r;
}

// The recipe as the kernel's variant, and back.
constexpr int RecipeVariant(const TFractureRecipe& r) {
    constexpr TStorageKey Keys[] = {TStorageKey::Constant, TStorageKey::ChangingF,
                                    TStorageKey::ChangingH, TStorageKey::None};
    int storage = 0;
    for (int i = 0; i < 4; ++i) {
        storage = Keys[i] == r.Storage ? i : storage;
    }
    return static_cast<int>(r.Fracture) | (r.Partial ? 4 : 0) | storage << 3 |
           (r.TwoZones ? 32 : 0) | static_cast<int>(r.Outer) << 6 |
           (r.Top == TFace::ConstantPressure ? 256 : 0) |
           (r.Bottom == TFace::ConstantPressure ? 512 : 0);
}

constexpr TFractureRecipe RecipeOfVariant(int v) {
    constexpr TStorageKey Keys[] = {TStorageKey::Constant, TStorageKey::ChangingF,
                                    TStorageKey::ChangingH, TStorageKey::None};
    TFractureRecipe r;
    r.Valid = true;
    r.Fracture = static_cast<TFractureKind>(v & 3);
    r.Partial = (v & 4) != 0;
    r.Storage = Keys[(v >> 3) & 3];
    r.TwoZones = (v & 32) != 0;
    r.Outer = static_cast<TOuterBoundary>((v >> 6) & 3);
    r.Top = (v & 256) != 0 ? TFace::ConstantPressure : TFace::NoFlow;
    r.Bottom = (v & 512) != 0 ? TFace::ConstantPressure : TFace::NoFlow;
    return r;
}

// In: [CD], S, [CfD], [z1D, z2D, b], [RD, M, eta], [reD], as the recipe has them.
TKernelResult FractureDescriptorKernel(double s, const TKernelCall& call);

// The open part's depths "51.1" z1D and "51.2" z2D = z1D + b hD (b the list's
// "51.3"), in half-lengths scaled by sqrt(kh/kv): from the fit list's first value
// (kh), "60.16" (kv), "60.13" (the depth of the open part's top) and "25.2" (xf),
// and the record's thickness; one way. A value that is not positive writes NaN,
// which the member then reports. Nothing for a list without "51.2".
void ConvertFractureDepths(TModel& model, const TWellDataRecord& well);

namespace fracture_rows {

inline constexpr TListEntry CD = {
    .Code = "9.1", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "CD"};
inline constexpr TListEntry Skin = {.Code = "17.2", .Default = 0.1, .Label = "S"};
// Without storage the list starts with the skin; at 0 by default, so that nothing
// reads it as a storage.
inline constexpr TListEntry NoStorageSkin = {.Code = "17.2", .Default = 0.0, .Label = "S"};
inline constexpr TListEntry EarlyStorage = {
    .Code = "60.8", .Default = 20.0, .Domain = TDomain::Positive, .Label = "CaD"};
inline constexpr TListEntry ChangeTime = {
    .Code = "60.9", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "alphaD"};
inline constexpr TListEntry Conductivity = {
    .Code = "60.12", .Default = 10.0, .Domain = TDomain::Positive, .Label = "CfD"};
inline constexpr TListEntry OpenTop = {.Code = "51.1",
                                       .Default = 0.5,
                                       .Domain = TDomain::NonNegative,
                                       .Label = "z1D (from the permeabilities, xf and thickness)",
                                       .Key = "51.1@zf1"};
inline constexpr TListEntry OpenBottom = {.Code = "51.2",
                                          .Default = 1.5,
                                          .Domain = TDomain::Positive,
                                          .Label =
                                              "z2D (from the permeabilities, xf and thickness)",
                                          .Key = "51.2@zf2"};
inline constexpr TListEntry OpenFraction = {
    .Code = "51.3", .Default = 0.5, .Domain = TDomain::UpToOne, .Label = "b"};
inline constexpr TListEntry ZoneRadius = {
    .Code = "18.4", .Default = 5.0, .Domain = TDomain::AboveOne, .Label = "RD", .Key = "18.4@rD"};
inline constexpr TListEntry Mobility = {
    .Code = "50.9", .Default = 2.0, .Domain = TDomain::Positive, .Label = "M"};
inline constexpr TListEntry Diffusivity = {.Code = "25.6",
                                           .Default = 1.0,
                                           .Domain = TDomain::Positive,
                                           .Label = "eta",
                                           .Key = "25.6@eta2"};
inline constexpr TListEntry CircleRadius = {
    .Code = "9.8", .Default = 50.0, .Domain = TDomain::AboveOne, .Label = "reD"};

inline constexpr TListEntry StorageHead[] = {CD, Skin};
inline constexpr TListEntry SkinHead[] = {NoStorageSkin};
inline constexpr TListEntry StorageLaw[] = {EarlyStorage, ChangeTime};
inline constexpr TListEntry FinitePart[] = {Conductivity};
inline constexpr TListEntry PartialPart[] = {OpenTop, OpenBottom, OpenFraction};
inline constexpr TListEntry FinitePartialPart[] = {Conductivity, OpenTop, OpenBottom, OpenFraction};
inline constexpr TListEntry CirclePart[] = {CircleRadius};
inline constexpr TListEntry ZonesPart[] = {ZoneRadius, Mobility, Diffusivity};
inline constexpr TListEntry ZonesCirclePart[] = {ZoneRadius, Mobility, Diffusivity, CircleRadius};

// The kernel's inputs of each shape: bit 0 storage, 1 finite conductivity, 2
// partially opened, 3 two zones, 4 a circle.
struct TInputList {
    std::array<std::string_view, 11> Codes{};
    std::size_t Size = 0;
};
constexpr std::array<TInputList, 32> MakeInputLists() {
    std::array<TInputList, 32> lists{};
    for (int i = 0; i < 32; ++i) {
        TInputList& l = lists[static_cast<std::size_t>(i)];
        const auto add = [&l](std::string_view code) { l.Codes[l.Size++] = code; };
        if ((i & 1) != 0) {
            add("9.1");
        }
        add("17.2");
        if ((i & 2) != 0) {
            add("60.12");
        }
        if ((i & 4) != 0) {
            add("51.1");
            add("51.2");
            add("51.3");
        }
        if ((i & 8) != 0) {
            add("18.4");
            add("50.9");
            add("25.6");
        }
        if ((i & 16) != 0) {
            add("9.8");
        }
    }
    return lists;
}
inline constexpr std::array<TInputList, 32> InputLists = MakeInputLists();

inline constexpr std::string_view StorageInputs[] = {"9.1", "60.8", "60.9"};
inline constexpr std::string_view CircleCodes[] = {"9.8"};

inline constexpr auto C = TConversion::Storage;
inline constexpr auto Copy = TConversion::Copy;
inline constexpr auto Len = TConversion::Length;
// Every code a row may hold; a code not in the row's fit list is left out.
inline constexpr TConversionRule HomogeneousConversion[] = {
    {C, "17.1", "9.1"},     {Copy, "17.2", "17.2"},   {Copy, "60.8", "60.8"},
    {Copy, "60.9", "60.9"}, {Copy, "60.12", "60.12"}, {Len, "10.1", "9.8"},
    {Len, "60.4", "9.8"},   {Copy, "60.14", "51.3"}};
inline constexpr TConversionRule TwoZoneConversion[] = {
    {C, "17.1", "9.1"},     {Copy, "17.2", "17.2"},   {Copy, "60.8", "60.8"},
    {Copy, "60.9", "60.9"}, {Copy, "60.12", "60.12"}, {Len, "10.1", "18.4"},
    {Len, "60.4", "18.4"},  {Copy, "37.29", "50.9"},  {Copy, "50.9", "50.9"},
    {Copy, "60.3", "25.6"}, {Len, "60.5", "9.8"},     {Copy, "60.14", "51.3"}};
// Two zones: the radii and ratios under their meanings here.
inline constexpr TKeyOverride TwoZoneKeys[] = {
    {"10.1", "10.1@Rzone"}, {"60.4", "60.4@Rzone"}, {"60.3", "60.3@eta21"}, {"60.5", "60.5@reZ"}};

inline constexpr int StorageSegment[] = {1};

// What tells the rows of one family apart beyond boundary and storage.
constexpr std::string_view KindOf(const TFractureRecipe& r) {
    constexpr std::string_view Kinds[48] = {
        "uniform flux",
        "uniform flux, constant-pressure top and bottom",
        "uniform flux, closed top, constant-pressure bottom",
        "uniform flux, constant-pressure top, closed bottom",
        "uniform flux, two zones",
        "uniform flux, two zones, constant-pressure top and bottom",
        "uniform flux, two zones, closed top, constant-pressure bottom",
        "uniform flux, two zones, constant-pressure top, closed bottom",
        "infinite conductivity",
        "infinite conductivity, constant-pressure top and bottom",
        "infinite conductivity, closed top, constant-pressure bottom",
        "infinite conductivity, constant-pressure top, closed bottom",
        "infinite conductivity, two zones",
        "infinite conductivity, two zones, constant-pressure top and bottom",
        "infinite conductivity, two zones, closed top, constant-pressure bottom",
        "infinite conductivity, two zones, constant-pressure top, closed bottom",
        "finite conductivity",
        "finite conductivity, constant-pressure top and bottom",
        "finite conductivity, closed top, constant-pressure bottom",
        "finite conductivity, constant-pressure top, closed bottom",
        "finite conductivity, two zones",
        "finite conductivity, two zones, constant-pressure top and bottom",
        "finite conductivity, two zones, closed top, constant-pressure bottom",
        "finite conductivity, two zones, constant-pressure top, closed bottom",
        "partially opened, uniform flux",
        "partially opened, uniform flux, constant-pressure top and bottom",
        "partially opened, uniform flux, closed top, constant-pressure bottom",
        "partially opened, uniform flux, constant-pressure top, closed bottom",
        "partially opened, uniform flux, two zones",
        "partially opened, uniform flux, two zones, constant-pressure top and bottom",
        "partially opened, uniform flux, two zones, closed top, constant-pressure bottom",
        "partially opened, uniform flux, two zones, constant-pressure top, closed bottom",
        "partially opened, infinite conductivity",
        "partially opened, infinite conductivity, constant-pressure top and bottom",
        "partially opened, infinite conductivity, closed top, constant-pressure bottom",
        "partially opened, infinite conductivity, constant-pressure top, closed bottom",
        "partially opened, infinite conductivity, two zones",
        "partially opened, infinite conductivity, two zones, constant-pressure top and bottom",
        "partially opened, infinite conductivity, two zones, closed top, constant-pressure "
        "bottom",
        "partially opened, infinite conductivity, two zones, constant-pressure top, closed "
        "bottom",
        "partially opened, finite conductivity",
        "partially opened, finite conductivity, constant-pressure top and bottom",
        "partially opened, finite conductivity, closed top, constant-pressure bottom",
        "partially opened, finite conductivity, constant-pressure top, closed bottom",
        "partially opened, finite conductivity, two zones",
        "partially opened, finite conductivity, two zones, constant-pressure top and bottom",
        "partially opened, finite conductivity, two zones, closed top, constant-pressure bottom",
        "partially opened, finite conductivity, two zones, constant-pressure top, closed bottom",
    };
    const int faces = r.Top == TFace::NoFlow ? (r.Bottom == TFace::NoFlow ? 0 : 2)
                                             : (r.Bottom == TFace::NoFlow ? 3 : 1);
    return Kinds[(r.Partial ? 24 : 0) + static_cast<int>(r.Fracture) * 8 + (r.TwoZones ? 4 : 0) +
                 faces];
}

} // namespace fracture_rows

// The members a row equals in the contract: with its circle moved far away, and
// with its changing storage made neutral.
struct TFractureSiblings {
    std::string_view Infinite{};
    std::string_view ConstantStorage{};
};

// The row of a fractured-well descriptor of this model code (a code that is not
// one of these rows is a programming error: the row then has no kernel).
constexpr TMemberSpec FractureDescriptorRow(std::string_view className, std::string_view code,
                                            TFractureSiblings siblings = {},
                                            TDefineParamsForm form = TDefineParamsForm::CodesOnly) {
    namespace rows = fracture_rows;
    const TFractureRecipe r = FractureRecipeOfCode(code);
    TMemberSpec spec{.ClassName = className};
    if (!r.Valid) {
        return spec;
    }
    spec.Kind = rows::KindOf(r);
    spec.DefineParams = form;
    const bool storage = r.Storage != TStorageKey::None;
    const bool changing =
        r.Storage == TStorageKey::ChangingF || r.Storage == TStorageKey::ChangingH;
    const bool finite = r.Fracture == TFractureKind::FiniteConductivity;
    const bool circle = r.Outer != TOuterBoundary::Infinite;
    int part = 0;
    spec.Dimensionless.Parts[part++] = storage ? std::span<const TListEntry>(rows::StorageHead)
                                               : std::span<const TListEntry>(rows::SkinHead);
    if (changing) {
        spec.Dimensionless.Parts[part++] = rows::StorageLaw;
    }
    if (finite || r.Partial) {
        spec.Dimensionless.Parts[part++] =
            finite ? (r.Partial ? std::span<const TListEntry>(rows::FinitePartialPart)
                                : std::span<const TListEntry>(rows::FinitePart))
                   : std::span<const TListEntry>(rows::PartialPart);
    }
    if (r.TwoZones || circle) {
        spec.Dimensionless.Parts[part++] =
            r.TwoZones ? (circle ? std::span<const TListEntry>(rows::ZonesCirclePart)
                                 : std::span<const TListEntry>(rows::ZonesPart))
                       : std::span<const TListEntry>(rows::CirclePart);
    }
    const rows::TInputList& inputs = rows::InputLists[static_cast<std::size_t>(
        (storage ? 1 : 0) | (finite ? 2 : 0) | (r.Partial ? 4 : 0) | (r.TwoZones ? 8 : 0) |
        (circle ? 16 : 0))];
    spec.Kernel = {.Laplace = &FractureDescriptorKernel,
                   .Inputs = {inputs.Codes.data(), inputs.Size},
                   .Variant = RecipeVariant(r)};
    spec.Segments = rows::StorageSegment;
    spec.Length = {"25.2"};
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"25.2"}};
    spec.Conversion = r.TwoZones ? std::span<const TConversionRule>(rows::TwoZoneConversion)
                                 : std::span<const TConversionRule>(rows::HomogeneousConversion);
    if (r.TwoZones) {
        spec.FitKeys = rows::TwoZoneKeys;
    }
    if (changing) {
        spec.Storage = EarlyLateStorageLaw(r.Storage == TStorageKey::ChangingF ? TStorageKind::F
                                                                               : TStorageKind::H,
                                           rows::StorageInputs);
        spec.Invariants.ConstantStorageSibling = siblings.ConstantStorage;
        spec.Invariants.EarlyStorage = "60.8";
    } else {
        spec.Storage.Key = r.Storage;
    }
    if (circle) {
        spec.Boundary = {.Geometry = TGeometry::Circle,
                         .Sides = r.Outer == TOuterBoundary::Closed ? "N" : "P",
                         .Codes = rows::CircleCodes,
                         .Placement = TPlacement::InKernel};
        spec.Invariants.InfiniteSibling = siblings.Infinite;
    }
    const bool layerOpen = r.Top == TFace::ConstantPressure || r.Bottom == TFace::ConstantPressure;
    if (layerOpen || r.Outer == TOuterBoundary::ConstantPressure) {
        spec.Invariants.Late = TLate::LevelsOff;
    } else if (circle) {
        spec.Invariants.Late = TLate::UnitSlope;
    } else {
        // Pseudo-radial flow, in the outer zone of two (its default M = 2).
        spec.Invariants.Late = TLate::Radial;
        spec.Invariants.DerivativeLevel = r.TwoZones ? 0.5 / rows::Mobility.Default : 0.5;
    }
    return spec;
}

// ---- The four-segment fracture in a closed circle -------------------------------------------
//
// The finite-conductivity fracture in a closed circle with its own small kernel
// (SegmentedFractureInClosedCircle: four segments a wing, the circle's
// single-order term), as the closed-circle members without a Python identifier
// have it: fit "17.3" k, "17.2" S, "17.1" C, ["21.5" the second storage, "21.4"
// its time, h,] "25.2" xf, "25.7" the conductivity kf w (um2 m), "10.1" the
// circle's radius; dimensionless "17.1" CD and "10.1" reD (under CD's and reD's
// names), "60.12" CfD = kf w/(k xf), ["60.8", "60.9" of the early/late law].
// Storage, time and conductivity on the half-length; the F and H members' time
// of the change with the model's own time factor, as tD is; FromDimensionless
// the inverse of every rule.

// In: CD, S, CfD, reD.
TKernelResult ClosedCircleFractureKernel(double s, const TKernelCall& call);

namespace fracture_rows {

inline constexpr TListEntry CircleHead[] = {
    {.Code = "17.1", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"},
    {.Code = "17.2", .Default = 0.1, .Label = "S"}};
inline constexpr TListEntry CircleFracture[] = {
    {.Code = "60.12", .Default = 10.0, .Domain = TDomain::Positive, .Label = "CfD"},
    {.Code = "10.1", .Default = 20.0, .Domain = TDomain::AboveOne, .Label = "reD", .Key = "9.8"}};
inline constexpr std::string_view CircleKernelInputs[] = {"17.1", "17.2", "60.12", "10.1"};
inline constexpr std::string_view CircleStorageInputs[] = {"17.1", "60.8", "60.9"};
inline constexpr std::string_view CircleRadiusCodes[] = {"10.1"};
inline constexpr TConversionRule CircleConversion[] = {
    {TConversion::Storage, "17.1", "17.1"},       {TConversion::Copy, "17.2", "17.2"},
    {TConversion::Storage, "21.5", "60.8"},       {TConversion::StorageTime, "21.4", "60.9"},
    {TConversion::Conductivity, "25.7", "60.12"}, {TConversion::Length, "10.1", "10.1"}};
inline constexpr int CircleDots[] = {1};

} // namespace fracture_rows

// The row of the four-segment fracture's member; storage Constant, ChangingF
// or ChangingH (the changing ones equal constantSibling with the second storage
// at CD).
constexpr TMemberSpec ClosedCircleFractureRow(std::string_view className, TStorageKey storage,
                                              std::string_view constantSibling = {}) {
    namespace rows = fracture_rows;
    TMemberSpec spec{.ClassName = className};
    spec.Kind = "four-segment finite conductivity";
    spec.Dimensionless.Parts[0] = rows::CircleHead;
    const bool changing = storage != TStorageKey::Constant;
    if (changing) {
        spec.Dimensionless.Parts[1] = rows::StorageLaw;
        spec.Dimensionless.Parts[2] = rows::CircleFracture;
        spec.Storage = EarlyLateStorageLaw(storage == TStorageKey::ChangingF ? TStorageKind::F
                                                                             : TStorageKind::H,
                                           rows::CircleStorageInputs);
        spec.Invariants.ConstantStorageSibling = constantSibling;
        spec.Invariants.EarlyStorage = "60.8";
    } else {
        spec.Dimensionless.Parts[1] = rows::CircleFracture;
        spec.CharacterDots = rows::CircleDots;
    }
    spec.Kernel = {.Laplace = &ClosedCircleFractureKernel, .Inputs = rows::CircleKernelInputs};
    spec.Segments = rows::StorageSegment;
    spec.Length = {"25.2"};
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"25.2"}};
    spec.Conversion = rows::CircleConversion;
    spec.Boundary = {.Geometry = TGeometry::Circle,
                     .Sides = "N",
                     .Codes = rows::CircleRadiusCodes,
                     .Placement = TPlacement::InKernel};
    spec.Invariants.Late = TLate::UnitSlope;
    return spec;
}

// The base of a family's fractured-well descriptors: the composition over the
// family's table, then the open part's depths.
template <std::span<const TMemberSpec> (*Table)()>
class TFractureDescriptor : public TDescriptorMember {
public:
    void ToDimensionless(const TWellDataRecord& well) override {
        TDescriptorMember::ToDimensionless(well);
        ConvertFractureDepths(*this, well);
    }

protected:
    explicit TFractureDescriptor(std::string_view className)
        : TDescriptorMember(Table(), className) {}
};

} // namespace tavix::families
