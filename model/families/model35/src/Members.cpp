// The member table of the changing-pressure boundary family: the homogeneous,
// low-velocity radial and low-velocity fractured wells with the term M tD (the
// composition's linear term, added to the well's whole response), and the F-
// and H-type twins of the radial ones with the amplitude law acting on both.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/model15/LowVelocity.h"
#include "tavix/families/model29/ThresholdKernels.h"
#include "tavix/families/model35/Models.h"

namespace tavix::model35 {

namespace {

using namespace families;

// ---- Kernels in the shapes the rows name ----------------------------------------------

// In: CD, S, lambdaD (per well radius). The threshold-gradient well (tD on rw),
// its Bessel values from the member's Fennick object.
TKernelResult LowVelocityWell(double s, const TKernelCall& call) {
    return model15::LowVelocityWellTerm(s, call.In[0], call.In[1], call.In[2], {}, call.Special);
}

// In: CD, Sf, FcD, etafD, lambdaD (all on xf; Variant 0 trilinear, 1 bilinear).
TKernelResult Fracture(double s, const TKernelCall& call) {
    const model29::TThresholdFracture f{.Storage = call.In[0],
                                        .FaceSkin = call.In[1],
                                        .Conductivity = call.In[2],
                                        .Diffusivity = call.In[3],
                                        .Lambda = call.In[4]};
    const model29::TFractureFlow flow = call.Spec.Kernel.Variant == 0
                                            ? model29::TFractureFlow::Trilinear
                                            : model29::TFractureFlow::Bilinear;
    return model29::ThresholdFractureWell(s, flow, model29::TFractureSide::None, f);
}

// ---- Lists ------------------------------------------------------------------------------

// M: any finite number (a negative M is an outer pressure that rises); 0, the
// inner problem alone, is where a fit starts.
constexpr TListEntry RateEntry = {.Code = "46.5", .Default = 0.0, .Label = "M", .Key = "46.5@M"};
constexpr TKeyOverride RateKeys[] = {{"46.5", "46.5@M"}};
constexpr TKeyOverride RateAmplitudeKeys[] = {
    {"46.5", "46.5@M"}, {"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};
constexpr TListEntry Storage = {
    .Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"};
constexpr TListEntry Skin = {.Code = "17.2", .Default = 0.0, .Label = "S"};
constexpr TListEntry RadialLambda = {
    .Code = "30.1", .Default = 1e-3, .Domain = TDomain::NonNegative, .Label = "lambdaD"};

constexpr TListEntry HomogeneousHead[] = {Storage, Skin, RateEntry};
constexpr TListEntry LowVelocityHead[] = {Storage, Skin, RadialLambda, RateEntry};
constexpr TListEntry FractureHead[] = {
    {.Code = "9.1", .Default = 0.01, .Domain = TDomain::NonNegative, .Label = "CD"},
    FaceSkinEntry("25.4", 0.1, "Sf"),
    {.Code = "25.3", .Default = 10.0, .Domain = TDomain::Positive, .Label = "FcD"},
    {.Code = "25.6", .Default = 1e4, .Domain = TDomain::Positive, .Label = "etafD"},
    {.Code = "30.2", .Default = 0.01, .Domain = TDomain::NonNegative, .Label = "lambdaD"},
    RateEntry};

// Second lists: the homogeneous and fractured members', the low-velocity radial ones'.
constexpr TListEntry SecondA[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                  {"17.5"}, {"17.4"}, {"17.13"}};
constexpr TListEntry SecondB[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"},
                                  {"17.1"}, {"17.2"}, {"30.1"}, {"17.20"}};

constexpr std::string_view LowVelocityInputs[] = {"9.1", "17.2", "30.1"};
constexpr std::string_view FractureInputs[] = {"9.1", "25.4", "25.3", "25.6", "30.2"};

// ---- Conversions --------------------------------------------------------------------------
//
// Each both ways from one rule (the inverse derived from it), so a round trip
// keeps every value: C on rw (the fractures' on xf), lambdaD = lambda L k h /
// (0.001842 |q| mu B) with L = rw or xf, M and the amplitude law's values
// copied (M and the law's values one way: matching leaves them as fitted).

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto Gradient = TConversion::PressureGradient;
constexpr TConversionRule Rate = {Copy, "46.5", "46.5", true};
constexpr TConversionRule CphiD = {Copy, "21.1", "9.14", true};
constexpr TConversionRule AlphaD = {Copy, "21.2", "9.16", true};
constexpr TConversionRule HomogeneousRules[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, Rate, CphiD, AlphaD};
constexpr TConversionRule LowVelocityRules[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Gradient, "30.1", "30.1"}, Rate, CphiD, AlphaD};
constexpr TConversionRule FractureRules[] = {{C, "17.1", "9.1"},         {Copy, "25.4", "25.4"},
                                             {Copy, "25.3", "25.3"},     {Copy, "25.6", "25.6"},
                                             {Gradient, "30.1", "30.2"}, Rate};
constexpr TConversionRule FractureAmplitudeRules[] = {{C, "17.1", "9.1"},
                                                      {Copy, "25.4", "25.4"},
                                                      {Copy, "25.3", "25.3"},
                                                      {Copy, "25.6", "25.6"},
                                                      {Gradient, "30.1", "30.2"},
                                                      Rate,
                                                      CphiD,
                                                      AlphaD};
constexpr TConversionRule RootSecond[] = {{TConversion::StorageNoThickness, "17.1", "9.1"},
                                          {Copy, "17.2", "17.2"}};

// ---- Rows -------------------------------------------------------------------------------

constexpr int RootSegments[] = {1, 2};
constexpr int StorageSegment[] = {1};
constexpr int Dots[] = {1};
constexpr int ZhtzDots[] = {1, 2, 3};
constexpr std::string_view DotResults[] = {"17.1", "17.3", "17.2", "17.3", "17.2"};

enum class TStore : unsigned char { Constant, F, H };

// What every row shares: the permeability by fluid kind, the term M tD.
constexpr TMemberSpec Base(std::string_view cls, std::string_view kind) {
    TMemberSpec spec{.ClassName = cls, .Kind = kind};
    spec.FluidKindPermeability = true;
    spec.LinearTerm = "46.5";
    spec.FitKeys = RateKeys;
    return spec;
}

// The amplitude law behind the member's own list; it multiplies M tD too.
constexpr void AddAmplitude(TMemberSpec& spec, TStore store, std::string_view sibling) {
    if (store == TStore::Constant) {
        return;
    }
    spec.Dimensionless.Parts[1] = AmplitudeDim;
    spec.FitKeys = RateAmplitudeKeys;
    spec.Storage =
        store == TStore::F ? AmplitudeLaw<TStorageKind::F>() : AmplitudeLaw<TStorageKind::H>();
    spec.Invariants.ConstantStorageSibling = sibling;
    spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
}

// The homogeneous well: the root's analysis (characteristic points, storage and
// radial lines); with M = 0 it is the homogeneous family's root.
constexpr TMemberSpec Homogeneous(std::string_view cls, TStore store) {
    TMemberSpec spec = Base(cls, "homogeneous");
    spec.Dimensionless.Parts[0] = HomogeneousHead;
    spec.Second.Parts[0] = SecondA;
    spec.Conversion = HomogeneousRules;
    spec.SecondConversion = RootSecond;
    spec.Kernel = {.Laplace = &HomogeneousWell, .Inputs = WellInputs};
    spec.Segments = RootSegments;
    spec.CharacterDots = Dots;
    spec.ZhtzDots = ZhtzDots;
    spec.DotResults = DotResults;
    spec.Estimate = &EstimateRoot;
    spec.Invariants = {.Late = TLate::Radial};
    AddAmplitude(spec, store, "TModel35");
    return spec;
}

// The threshold-gradient well: the storage start value only.
constexpr TMemberSpec LowVelocity(std::string_view cls, TStore store) {
    TMemberSpec spec = Base(cls, "low-velocity");
    spec.FirstUpperBound = 0.05;
    spec.Dimensionless.Parts[0] = LowVelocityHead;
    spec.Second.Parts[0] = SecondB;
    spec.Conversion = LowVelocityRules;
    spec.Kernel = {.Laplace = &LowVelocityWell, .Inputs = LowVelocityInputs, .UsesFennick = true};
    spec.Segments = StorageSegment;
    spec.Estimate = &EstimateStorageOnly;
    AddAmplitude(spec, store, "TModel3501");
    return spec;
}

// The fractured wells, tD on the half-length.
constexpr TMemberSpec Fractured(std::string_view cls, model29::TFractureFlow flow) {
    const bool trilinear = flow == model29::TFractureFlow::Trilinear;
    TMemberSpec spec = Base(cls, trilinear ? "trilinear" : "bilinear");
    spec.FirstUpperBound = 0.05;
    spec.Length = {"25.2"};
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"25.2"}};
    spec.Dimensionless.Parts[0] = FractureHead;
    spec.Second.Parts[0] = SecondA;
    spec.Conversion = FractureRules;
    spec.Kernel = {.Laplace = &Fracture, .Inputs = FractureInputs, .Variant = trilinear ? 0 : 1};
    spec.Segments = StorageSegment;
    spec.CharacterDots = Dots;
    spec.Estimate = &EstimateStorageOnly;
    return spec;
}

// The fractured wells with F- or H-type changing storage: the amplitude law on
// the fracture's CD (on xf) multiplies the constant-storage member's whole
// response, M tD included.
constexpr TMemberSpec FracturedAmplitude(std::string_view cls, model29::TFractureFlow flow,
                                         TStore store, std::string_view sibling) {
    TMemberSpec spec = Fractured(cls, flow);
    AddAmplitude(spec, store, sibling);
    spec.Conversion = FractureAmplitudeRules;
    return spec;
}

constexpr auto K = TStore::Constant;
constexpr auto F = TStore::F;
constexpr auto H = TStore::H;

constexpr TMemberSpec Members[] = {
    Homogeneous("TModel35", K),
    LowVelocity("TModel3501", K),
    Fractured("TModel3502", model29::TFractureFlow::Trilinear),
    Fractured("TModel3503", model29::TFractureFlow::Bilinear),
    Homogeneous("TModel3504", F),
    Homogeneous("TModel3505", H),
    LowVelocity("TModel3506", F),
    LowVelocity("TModel3507", H),
    FracturedAmplitude("TModel3508", model29::TFractureFlow::Trilinear, F, "TModel3502"),
    FracturedAmplitude("TModel3509", model29::TFractureFlow::Trilinear, H, "TModel3502"),
    FracturedAmplitude("TModel3510", model29::TFractureFlow::Bilinear, F, "TModel3503"),
    FracturedAmplitude("TModel3511", model29::TFractureFlow::Bilinear, H, "TModel3503"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model35
