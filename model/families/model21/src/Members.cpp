// The member table of the composite and special-physics family: one row per
// class on the families' generic composition, and the kernels in the shapes
// the rows name.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/model21/Kernels.h"
#include "tavix/families/model21/Models.h"

#include <cmath>

namespace tavix::model21 {

namespace {

using namespace families;

constexpr auto NonNegative = TDomain::NonNegative;
constexpr auto Positive = TDomain::Positive;
constexpr auto AboveOne = TDomain::AboveOne;

// ---- Kernels in the shapes the rows name ------------------------------------------------

// In: CD, S, M1, eta1, R1, M2, eta2, R2, M3, eta3.
TKernelResult ThreeZones(double s, const TKernelCall& call) {
    const auto& in = call.In;
    if (!(in[7] > in[4])) {
        return OutOfRange("the second zone radius not beyond the first");
    }
    return ThreeZoneWellTerm(s, {.Storage = in[0],
                                 .Skin = in[1],
                                 .Mobility1 = in[2],
                                 .Diffusivity1 = in[3],
                                 .Radius1 = in[4],
                                 .Mobility2 = in[5],
                                 .Diffusivity2 = in[6],
                                 .Radius2 = in[7],
                                 .Mobility3 = in[8],
                                 .Diffusivity3 = in[9]});
}

// ---- Lists ----------------------------------------------------------------------------------

// The defaults show every regime within the type-curve times: storage, the
// well zone's radial flow (0.5), the ring's (1), the outer zone's (2).
constexpr double DefaultOuterMobility = 0.25;

constexpr TListEntry CD = {.Code = "9.1", .Default = 100.0, .Domain = NonNegative, .Label = "CD"};
constexpr TListEntry S = {.Code = "17.2", .Default = 0.0, .Label = "S"};
constexpr TListEntry ThreeZoneDim[] = {
    {.Code = "18.5", .Default = 1.0, .Domain = Positive, .Label = "M1"},
    {.Code = "25.6", .Default = 1.0, .Domain = Positive, .Label = "eta1"},
    {.Code = "58.10", .Default = 20.0, .Domain = AboveOne, .Label = "R1"},
    {.Code = "46.2", .Default = 0.5, .Domain = Positive, .Label = "M2"},
    {.Code = "25.6", .Default = 0.5, .Domain = Positive, .Label = "eta2", .Key = "25.6@eta2"},
    {.Code = "10.1", .Default = 200.0, .Domain = AboveOne, .Label = "R2", .Key = "10.1@R2"},
    {.Code = "49.3", .Default = DefaultOuterMobility, .Domain = Positive, .Label = "M3"},
    {.Code = "49.4", .Default = 0.25, .Domain = Positive, .Label = "eta3"},
    {.Code = "10.1", .Default = 0.0, .Label = "unused", .Key = "10.1@unused"}};
constexpr TListEntry Head[] = {CD, S};
constexpr TListEntry EarlyLateHead[] = {CD, S, SecondStorageEntry, StorageChangeTimeEntry};
// The fit list's "58.4" is the second zone's outer radius here (elsewhere a
// zone's width).
constexpr TKeyOverride FitKeys[] = {{"58.4", "58.4@R2"}};

constexpr TListEntry SecondList[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                     {"17.5"}, {"17.4"}, {"17.13"}};

constexpr std::string_view ThreeZoneInputs[] = {"9.1",  "17.2",   "18.5", "25.6", "58.10",
                                                "46.2", "25.6#2", "10.1", "49.3", "49.4"};
constexpr std::string_view EarlyLateInputs[] = {"9.1", "60.8", "60.9"};

// ---- Conversions -----------------------------------------------------------------------------

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto E = TConversion::RadiusWithSkin;

// The zone radii in effective well radii; the ratios copied; the well zone's
// M1 and eta1 have no fit value. The changing storage's second storage is a
// storage, its time made dimensionless as tD is (the model's own time factor).
constexpr TConversionRule ThreeZoneConversion[] = {
    {C, "17.1", "9.1"},     {Copy, "17.2", "17.2"},   {E, "58.10", "58.10"},
    {Copy, "58.7", "46.2"}, {Copy, "59.0", "25.6#2"}, {E, "58.4", "10.1"},
    {Copy, "58.8", "49.3"}, {Copy, "59.1", "49.4"}};
constexpr TConversionRule ThreeZoneEarlyLateConversion[] = {
    {C, "17.1", "9.1"},       {Copy, "17.2", "17.2"},
    {C, "21.5", "60.8"},      {TConversion::StorageTime, "21.4", "60.9"},
    {E, "58.10", "58.10"},    {Copy, "58.7", "46.2"},
    {Copy, "59.0", "25.6#2"}, {E, "58.4", "10.1"},
    {Copy, "58.8", "49.3"},   {Copy, "59.1", "49.4"}};
constexpr TConversionRule SecondConversion[] = {{TConversion::StorageNoThickness, "17.1", "9.1"},
                                                {Copy, "17.2", "17.2"}};

// ---- Segments, points -----------------------------------------------------------------------

constexpr int RadialSegments[] = {1, 2};
constexpr int RootDots[] = {1};

// ---- Row builders ---------------------------------------------------------------------------

constexpr TMemberSpec ThreeZoneMember(std::string_view cls) {
    TMemberSpec spec{.ClassName = cls, .Kind = "three zones"};
    spec.FluidKindPermeability = true;
    spec.FitKeys = FitKeys;
    spec.Dimensionless.Parts[0] = Head;
    spec.Dimensionless.Parts[1] = ThreeZoneDim;
    spec.Second.Parts[0] = SecondList;
    spec.Segments = RadialSegments;
    spec.CharacterDots = RootDots;
    spec.ZhtzDots = RootDots;
    spec.Conversion = ThreeZoneConversion;
    spec.SecondConversion = SecondConversion;
    spec.Kernel = {.Laplace = &ThreeZones, .Inputs = ThreeZoneInputs};
    spec.Estimate = &EstimateRadialAndStorage;
    spec.Invariants = {.Late = TLate::Radial, .DerivativeLevel = 0.5 / DefaultOuterMobility};
    return spec;
}

// The changing-storage twins: the early/late law after S, twelve Stehfest
// terms for the storage's change.
template <TStorageKind Kind>
constexpr TMemberSpec EarlyLate(TMemberSpec spec, std::string_view constantSibling) {
    spec.Dimensionless.Parts[0] = EarlyLateHead;
    spec.Conversion = ThreeZoneEarlyLateConversion;
    spec.Storage = {.Key =
                        Kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                    .Apply = &EarlyLateStorage<Kind>,
                    .Inputs = EarlyLateInputs,
                    .NeedsPositive = "9.1",
                    .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
    spec.StehfestTerms = 12;
    spec.Invariants.ConstantStorageSibling = constantSibling;
    spec.Invariants.EarlyStorage = "60.8";
    return spec;
}

constexpr TMemberSpec Members[] = {
    ThreeZoneMember("TModel21"),
    EarlyLate<TStorageKind::F>(ThreeZoneMember("TModel21F"), "TModel21"),
    EarlyLate<TStorageKind::H>(ThreeZoneMember("TModel21H"), "TModel21"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model21
