#pragma once
// The fractured-well descriptors' well blocks: a vertical well cut by a
// fracture of uniform flux, infinite or finite conductivity, fully penetrating
// or partially opened, plugged into the descriptor rows read from the Python
// identifiers (DescriptorRows.h), which give their storage (constant, F-type,
// H-type or none), one or two radial zones and a laterally infinite layer or a
// closed or constant-pressure circle. One kernel per block over the fractures
// of FractureReservoirs.h.
//
// Lengths are in fracture half-lengths (the block's first own code, "25.2"), tD
// and CD on it; the vertical ones are scaled by sqrt(kh/kv) (the first two fit
// values). The blocks' own fit codes, after the head:
//   "25.2"   xf, the reference length
//   "60.12"  CfD = kf w/(k xf), dimensionless (copied), finite conductivity
//   "60.13"  depth from the layer's top to the top of the open part (m), and
//   "60.14"  the open fraction b of the height, 0 < b <= 1 (copied), partially opened
// then, by role: the zone boundary's radius ("10.1", "60.4"), zone 2's
// mobility ratio ("37.29", "50.9": its radial line at 1/(2M)) and diffusivity
// ratio ("60.3"), the circle's radius ("10.1", "60.4", "60.5" about two zones).

#include "tavix/families/common/DescriptorRows.h"
#include "tavix/families/common/FractureReservoirs.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/families/common/MemberSpec.h"

#include <span>
#include <string_view>

namespace tavix {
class TModel;
struct TWellDataRecord;
} // namespace tavix

namespace tavix::families {

// The six fracture blocks: own entries "60.12" CfD (finite conductivity),
// "51.1" z1D, "51.2" z2D = z1D + b hD and "51.3" b (partially opened); the
// radii's defaults in half-lengths (the zone boundary at 5, the circle at 50).
extern const TDescriptorWell UniformFluxFractureWell;
extern const TDescriptorWell InfiniteConductivityFractureWell;
extern const TDescriptorWell FiniteConductivityFractureWell;
extern const TDescriptorWell PartialUniformFluxFractureWell;
extern const TDescriptorWell PartialInfiniteConductivityFractureWell;
extern const TDescriptorWell PartialFiniteConductivityFractureWell;

// The open part's depths "51.1" z1D and "51.2" z2D = z1D + b hD (b the list's
// "51.3"), in half-lengths scaled by sqrt(kh/kv): from the fit list's first value
// (kh), "60.16" (kv), "60.13" (the depth of the open part's top) and "25.2" (xf),
// and the record's thickness; one way. A value that is not positive writes NaN,
// which the member then reports. Nothing for a list without "51.2".
void ConvertFractureDepths(TModel& model, const TWellDataRecord& well);

namespace fracture_rows {

inline constexpr TListEntry EarlyStorage = {
    .Code = "60.8", .Default = 20.0, .Domain = TDomain::Positive, .Label = "CaD"};
inline constexpr TListEntry ChangeTime = {
    .Code = "60.9", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "alphaD"};
inline constexpr TListEntry StorageLaw[] = {EarlyStorage, ChangeTime};
inline constexpr int StorageSegment[] = {1};

} // namespace fracture_rows

// ---- The finite-conductivity fracture in a closed circle ------------------------------------
//
// The finite-conductivity fracture in a closed circle (the shared segmented
// fracture of FractureInReservoir, converged, with the circle's reflected
// field), with the lists of the closed-circle members without a Python
// identifier: fit "17.3" k, "17.2" S, "17.1" C, ["21.5" the second storage, "21.4"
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
    FaceSkinEntry("17.2", 0.1)};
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

// The row of the closed circle's fracture member; storage Constant, ChangingF
// or ChangingH (the changing ones equal constantSibling with the second storage
// at CD).
constexpr TMemberSpec ClosedCircleFractureRow(std::string_view className, TStorageKey storage,
                                              std::string_view constantSibling = {}) {
    namespace rows = fracture_rows;
    TMemberSpec spec{.ClassName = className};
    spec.Kind = "finite conductivity in a closed circle";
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
