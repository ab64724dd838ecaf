// The member table of the low-velocity (threshold-gradient) family: the
// fractured wells (trilinear, bilinear, bilinear beside one straight boundary)
// and the two-zone composites (infinite, closed or constant-pressure circle),
// each with constant storage and its F- and H-type twins.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/model29/Models.h"
#include "tavix/families/model29/ThresholdKernels.h"

#include <array>

namespace tavix::model29 {

namespace {

using namespace families;
using G = TGeometry;

// ---- Kernels in the shapes the rows name ----------------------------------------------

// In: CD, Sfs, FcD, lambdaD (the infinite fractures; Variant: 0 trilinear, 1
// bilinear).
TKernelResult Fracture(double s, const TKernelCall& call) {
    const TThresholdFracture f{.Storage = call.In[0],
                               .FaceSkin = call.In[1],
                               .Conductivity = call.In[2],
                               .Lambda = call.In[3]};
    const TFractureFlow flow =
        call.Spec.Kernel.Variant == 0 ? TFractureFlow::Trilinear : TFractureFlow::Bilinear;
    return ThresholdFractureWell(s, flow, TFractureSide::None, f);
}

// In: CD, Sfs, FcD, etafD, lambdaD, LD: the bilinear fracture beside the line.
TKernelResult FractureBesideLine(double s, const TKernelCall& call) {
    const TThresholdFracture f{.Storage = call.In[0],
                               .FaceSkin = call.In[1],
                               .Conductivity = call.In[2],
                               .Diffusivity = call.In[3],
                               .Lambda = call.In[4],
                               .Distance = call.In[5]};
    const TFractureSide side = call.Spec.Boundary.Sides[0] == 'N' ? TFractureSide::NoFlow
                                                                  : TFractureSide::ConstantPressure;
    return ThresholdFractureWell(s, TFractureFlow::Bilinear, side, f);
}

// In: CD, S, M, eta, r1D, lambdaD, then a circle's reD.
TKernelResult Composite(double s, const TKernelCall& call) {
    const TLowPermeabilityZones zones{.Storage = call.In[0],
                                      .Skin = call.In[1],
                                      .Mobility = call.In[2],
                                      .Diffusivity = call.In[3],
                                      .Radius = call.In[4],
                                      .Lambda = call.In[5]};
    const TBoundarySpec& b = call.Spec.Boundary;
    if (b.Geometry != G::Circle) {
        return LowPermeabilityCompositeWell(s, zones);
    }
    const TOuterBoundary outer =
        b.Sides[0] == 'N' ? TOuterBoundary::Closed : TOuterBoundary::ConstantPressure;
    return LowPermeabilityCompositeWell(s, zones, outer, call.In[6]);
}

// ---- Lists ------------------------------------------------------------------------------

constexpr TListEntry Storage = {
    .Code = "9.1", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "CD"};
constexpr TListEntry FaceSkin = FaceSkinEntry("25.4", 0.0, "Sfs");
constexpr TListEntry LambdaD = {.Code = "30.1",
                                .Default = 0.01,
                                .Domain = TDomain::NonNegative,
                                .Label = "lambdaD",
                                .Key = "30.2"};
// The infinite fractures carry FcD under the fit code of the conductivity.
constexpr TListEntry Conductivity = {
    .Code = "25.7", .Default = 10.0, .Domain = TDomain::Positive, .Label = "FcD", .Key = "25.3"};
constexpr TListEntry InfiniteHead[] = {Storage, FaceSkin, Conductivity, LambdaD};
constexpr TListEntry EarlyLateHead[] = {
    Storage,
    FaceSkin,
    {.Code = "60.8", .Default = 1.0, .Domain = TDomain::Positive, .Label = "CaD"},
    {.Code = "60.9", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "tauD"},
    Conductivity,
    LambdaD};
constexpr TListEntry LineHead[] = {
    Storage,
    FaceSkin,
    {.Code = "25.3", .Default = 10.0, .Domain = TDomain::Positive, .Label = "FcD"},
    {.Code = "25.6", .Default = 1e4, .Domain = TDomain::Positive, .Label = "etafD"},
    {.Code = "30.2", .Default = 0.01, .Domain = TDomain::NonNegative, .Label = "lambdaD"},
    {.Code = "9.3", .Default = 5.0, .Domain = TDomain::Positive, .Label = "the distance"}};
constexpr TListEntry CompositeHead[] = {
    {.Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "18.5", .Default = 0.5, .Domain = TDomain::Positive, .Label = "M"},
    {.Code = "25.6", .Default = 0.5, .Domain = TDomain::Positive, .Label = "eta"},
    {.Code = "18.4", .Default = 50.0, .Domain = TDomain::AboveOne, .Label = "r1D"},
    {.Code = "30.2", .Default = 1e-3, .Domain = TDomain::NonNegative, .Label = "lambdaD"}};
constexpr TListEntry CircleDim[] = {{.Code = "9.8",
                                     .Default = 2000.0,
                                     .Domain = TDomain::AboveOne,
                                     .Label = "the circle's radius"}};
constexpr TListEntry Second[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                 {"17.5"}, {"17.4"}, {"17.13"}};

constexpr std::string_view InfiniteInputs[] = {"9.1", "25.4", "25.7", "30.1"};
constexpr std::string_view LineInputs[] = {"9.1", "25.4", "25.3", "25.6", "30.2", "9.3"};
constexpr std::string_view LineCodes[] = {"9.3"};
constexpr std::string_view CompositeInputs[] = {"17.1", "17.2", "18.5", "25.6", "18.4", "30.2"};
constexpr std::string_view CircleInputs[] = {"17.1", "17.2", "18.5", "25.6", "18.4", "30.2", "9.8"};
constexpr std::string_view CircleCodes[] = {"9.8"};
constexpr std::string_view EarlyLateInputs[] = {"9.1", "60.8", "60.9"};
constexpr std::string_view CompositeAmplitudeInputs[] = {"17.1", "9.14", "9.16"};

// ---- Conversions ------------------------------------------------------------------------
//
// Both ways from one rule each (the inverse derived from it), so a round trip
// keeps every value. The fractures' lengths are on xf ("25.2"): CD, CaD, LD, FcD
// and lambdaD = lambda xf k h/(0.001842 |q| mu B); the changing storage's time
// by the model's own TimeFactor. The composites' radii in effective well radii,
// lambdaD = lambda rw k h/(0.001842 |q| mu B): the kernel takes it to the
// effective radius (lambdaD e^-S), the skin entering once.

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto Gradient = TConversion::PressureGradient;
constexpr auto E = TConversion::RadiusWithSkin;
constexpr TConversionRule InfiniteRules[] = {
    {C, "17.1", "9.1"},         {Copy, "25.4", "25.4"}, {TConversion::Conductivity, "25.7", "25.7"},
    {Gradient, "30.1", "30.1"}, {C, "21.5", "60.8"},    {TConversion::StorageTime, "21.4", "60.9"}};
constexpr TConversionRule LineRules[] = {
    {C, "17.1", "9.1"},     {Copy, "25.4", "25.4"},     {Copy, "25.3", "25.3"},
    {Copy, "25.6", "25.6"}, {Gradient, "30.1", "30.2"}, {TConversion::Length, "11.1", "9.3"},
    {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};
constexpr TConversionRule CompositeRules[] = {
    {C, "17.1", "17.1"},    {Copy, "17.2", "17.2"}, {Copy, "18.5", "18.5"},
    {Copy, "25.6", "25.6"}, {E, "18.4", "18.4"},    {Gradient, "30.1", "30.2"},
    {E, "10.1", "9.8"},     {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};

// ---- Rows -------------------------------------------------------------------------------

enum class TStore : unsigned char { Constant, F, H };

constexpr int StorageSegment[] = {1};
constexpr int Dots[] = {1};

// What every row shares: the permeability by fluid kind with its upper bound,
// the second list, the storage segment and its start value.
constexpr TMemberSpec Base(std::string_view cls, std::string_view kind) {
    TMemberSpec spec{.ClassName = cls, .Kind = kind};
    spec.FluidKindPermeability = true;
    spec.FirstUpperBound = 0.05;
    spec.Second.Parts[0] = Second;
    spec.Segments = StorageSegment;
    spec.CharacterDots = Dots;
    spec.Estimate = &EstimateRadialAndStorage;
    return spec;
}

// The amplitude law: its values behind the member's own list.
constexpr void AddAmplitude(TMemberSpec& spec, TStore store, std::string_view sibling,
                            std::span<const std::string_view> inputs) {
    if (store == TStore::Constant) {
        return;
    }
    for (auto& part : spec.Dimensionless.Parts) {
        if (part.empty()) {
            part = AmplitudeDim;
            break;
        }
    }
    spec.FitKeys = AmplitudeKeys;
    spec.Storage =
        AmplitudeStorageLaw(store == TStore::F ? TStorageKind::F : TStorageKind::H, inputs);
    spec.Invariants.ConstantStorageSibling = sibling;
    spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
}

// The fractured wells in an infinite formation (tD on xf); the changing-storage
// twins with the early/late law.
constexpr TMemberSpec Infinite(std::string_view cls, TFractureFlow flow, TStore store) {
    TMemberSpec spec = Base(cls, flow == TFractureFlow::Trilinear ? "trilinear" : "bilinear");
    spec.Length = {"25.2"};
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"25.2"}};
    spec.Dimensionless.Parts[0] = store == TStore::Constant
                                      ? std::span<const TListEntry>(InfiniteHead)
                                      : std::span<const TListEntry>(EarlyLateHead);
    spec.Conversion = InfiniteRules;
    spec.Kernel = {.Laplace = &Fracture,
                   .Inputs = InfiniteInputs,
                   .Variant = flow == TFractureFlow::Trilinear ? 0 : 1};
    if (store != TStore::Constant) {
        spec.Storage = EarlyLateStorageLaw(store == TStore::F ? TStorageKind::F : TStorageKind::H,
                                           EarlyLateInputs);
        spec.StehfestTerms = 12;
        // Twelve terms against its sibling's eight: the neutral twin is tested on its own.
        spec.Invariants = {.EarlyStorage = "60.8", .Humps = true};
    }
    return spec;
}

// The bilinear fracture beside one straight line; the twins with the amplitude law.
constexpr TMemberSpec BesideLine(std::string_view cls, std::string_view sides, TStore store,
                                 std::string_view sibling) {
    TMemberSpec spec = Base(cls, "bilinear");
    spec.Length = {"25.2"};
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"25.2"}};
    spec.Dimensionless.Parts[0] = LineHead;
    spec.Conversion = LineRules;
    spec.Kernel = {.Laplace = &FractureBesideLine, .Inputs = LineInputs};
    spec.Boundary = {
        .Geometry = G::Line, .Sides = sides, .Codes = LineCodes, .Placement = TPlacement::InKernel};
    if (sides == "P") {
        spec.StehfestTerms = 12;
    }
    AddAmplitude(spec, store, sibling, AmplitudeInputs);
    return spec;
}

// The two-zone composites (tD on rw); the twins with the amplitude law.
constexpr TMemberSpec TwoZones(std::string_view cls, std::string_view sides, TStore store,
                               std::string_view sibling) {
    TMemberSpec spec = Base(cls, "two zones");
    spec.Dimensionless.Parts[0] = CompositeHead;
    spec.Conversion = CompositeRules;
    spec.Kernel = {.Laplace = &Composite, .Inputs = CompositeInputs};
    if (!sides.empty()) {
        spec.Dimensionless.Parts[1] = CircleDim;
        spec.Kernel.Inputs = CircleInputs;
        spec.Boundary = {.Geometry = G::Circle,
                         .Sides = sides,
                         .Codes = CircleCodes,
                         .Placement = TPlacement::InKernel};
        spec.Invariants.InfiniteSibling = store == TStore::Constant ? "TModel2291"
                                          : store == TStore::F      ? "TModel2291F"
                                                                    : "TModel2291H";
        if (sides == "P") {
            spec.StehfestTerms = 12;
        }
    }
    AddAmplitude(spec, store, sibling, CompositeAmplitudeInputs);
    return spec;
}

constexpr auto Tri = TFractureFlow::Trilinear;
constexpr auto Bi = TFractureFlow::Bilinear;
constexpr auto K = TStore::Constant;
constexpr auto F = TStore::F;
constexpr auto H = TStore::H;

constexpr TMemberSpec Members[] = {
    Infinite("TModel29", Tri, K),
    Infinite("TModel291", Bi, K),
    BesideLine("TModel2922", "N", K, {}),
    BesideLine("TModel2933", "P", K, {}),
    Infinite("TModel29F", Tri, F),
    Infinite("TModel291F", Bi, F),
    BesideLine("TModel292F", "N", F, "TModel2922"),
    BesideLine("TModel293F", "P", F, "TModel2933"),
    Infinite("TModel29H", Tri, H),
    Infinite("TModel291H", Bi, H),
    BesideLine("TModel292H", "N", H, "TModel2922"),
    BesideLine("TModel293H", "P", H, "TModel2933"),
    TwoZones("TModel2291", "", K, {}),
    TwoZones("TModel2292", "N", K, {}),
    TwoZones("TModel2293", "P", K, {}),
    TwoZones("TModel2291F", "", F, "TModel2291"),
    TwoZones("TModel2292F", "N", F, "TModel2292"),
    TwoZones("TModel2293F", "P", F, "TModel2293"),
    TwoZones("TModel2291H", "", H, "TModel2291"),
    TwoZones("TModel2292H", "N", H, "TModel2292"),
    TwoZones("TModel2293H", "P", H, "TModel2293"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model29
