// The member table of the horizontal wells in a slab, their kernel and their
// geometry conversions.

#include "tavix/core/StraightLineWellData.h"
#include "tavix/families/Model39/Rows.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/SlabWell.h"
#include "tavix/families/model24/FracturedKernels.h"
#include "tavix/families/model24/Models.h"

#include <cmath>
#include <limits>
#include <span>
#include <utility>

namespace tavix::model24 {

using namespace families;

namespace {

// Kernel variants: the faces below and above the well.
constexpr int ClosedFaces = 0;
constexpr int OpenFaces = 1;
constexpr int ClosedBelow = 2;
constexpr int ClosedAbove = 3;

TSlabFaces FacesOf(int variant) {
    switch (variant) {
    case OpenFaces:
        return TSlabFaces::ConstantPressure;
    case ClosedBelow:
        return TSlabFaces::ClosedBelow;
    case ClosedAbove:
        return TSlabFaces::ClosedAbove;
    default:
        return TSlabFaces::Closed;
    }
}

// In: CD, S, hD, LD, zwD, zD, then omega and lambda for the dual-porosity
// medium. The line source at u = s f(s) seen from the well's face as the field
// of a cylinder of the well's radius, r = |zD - zwD| hD in the isotropic frame:
// G / (x K1(x)), x = r sqrt(u). Late (x small) it is the line source itself;
// early it keeps the pressure at the face rising with the flow the well takes,
// so that the storage dominates there (the bare line source's pressure is
// exponentially small until its signal has crossed r, and the storage then
// never shows). Then the skin's S/(2 LD) at the well and the storage once.
// A skin below 0 is the well of the effective radius rw e^-S without skin: the
// pressure point, one well radius from the axis, moves to e^-S radii (a drop
// below 0 at the face would start the curve below 0 and, with the storage,
// put a pole on the positive axis).
TKernelResult SlabWellKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    double u = s;
    if (in.size() > 6) {
        const TKernelResult f = TPseudoSteadyDualPorosity{in[6], in[7]}(s);
        if (!f) {
            return f;
        }
        u = s * f.Value;
    }
    if (!std::isfinite(in[1])) {
        return OutOfRange("skin not a finite number");
    }
    double skin = in[1], zD = in[5];
    if (skin < 0.0) {
        zD = in[4] + (in[5] - in[4]) * std::exp(-skin);
        skin = 0.0;
        if (!(zD > 0.0 && zD < 1.0)) {
            return OutOfRange("the skin S so negative that the well's effective radius rw e^-S "
                              "reaches a face of the layer");
        }
    }
    const TSlabWell well{FacesOf(call.Spec.Kernel.Variant), in[2], in[3], in[4], zD};
    const TKernelResult g = SlabLineSource(well, u);
    if (!g) {
        return g;
    }
    const double x = std::abs(zD - in[4]) * in[2] * std::sqrt(u);
    // x K1(x) is 1 to double precision below 1e-9. Beyond x = 600 (where e^-x
    // leaves the doubles) the well's own cylinder is all that is left of the
    // response: K0(x)/(x K1(x)) / (2 LD) from the scaled functions.
    const double atFace = x > 600.0  ? ScaledBesselK0(x) / (x * ScaledBesselK1(x)) / (2.0 * in[3])
                          : x < 1e-9 ? g.Value
                                     : g.Value / (x * ScaledBesselK1(x) * std::exp(-x));
    return StorageClosure(s, (atFace + skin / (2.0 * in[3])) / s, in[0]);
}

// -ln(1 - gamma pD)/gamma, the shared pressure-sensitive transform: rising
// without a turn to its limit gamma pD = 1 (no value beyond), and pD itself at
// gamma = 0. In: gamma.
TKernelResult LowPermeability(double p, std::span<const double> in) {
    return PressureSensitiveTransform(p, in[0]);
}

// ---- Lists ---------------------------------------------------------------------------

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "9.13", .Default = 200.0, .Domain = TDomain::Positive, .Label = "hD"},
    {.Code = "37.2", .Default = 2.0, .Domain = TDomain::Positive, .Label = "LD"},
    {.Code = "37.3", .Default = 0.5, .Domain = TDomain::OpenFraction, .Label = "zwD"},
    {.Code = "37.4", .Default = 0.505, .Domain = TDomain::OpenFraction, .Label = "zD"},
};
constexpr TListEntry MediumDim[] = {
    {.Code = "20.4", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"},
    {.Code = "20.5", .Default = 1e-6, .Domain = TDomain::NonNegative, .Label = "lambda"},
};
// The early/late law's early storage and the time of the change (ChangingStorageDim's
// codes and meanings, with a start nearer to CD's).
constexpr TListEntry EarlyLateDim[] = {
    {.Code = "60.8", .Default = 100.0, .Domain = TDomain::Positive, .Label = "CaD"},
    {.Code = "60.9", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};
constexpr TListEntry GammaDim[] = {
    {.Code = "30.1", .Default = 0.0, .Domain = TDomain::NonNegative, .Label = "gamma"},
};

constexpr std::string_view WellInputs[] = {"9.1", "17.2", "9.13", "37.2", "37.3", "37.4"};
constexpr std::string_view DualInputs[] = {"9.1",  "17.2", "9.13", "37.2",
                                           "37.3", "37.4", "20.4", "20.5"};
constexpr std::string_view GammaInputs[] = {"30.1"};

// The fit codes whose meaning here has its own entry.
constexpr TKeyOverride DescriptorKeys[] = {{"60.8", "60.8@CphiD"}, {"60.9", "60.9@alphaD"}};
constexpr TKeyOverride GammaKeys[] = {{"30.1", "30.1@gamma"}};

// ---- Conversions (the geometry is the family's own, SlabToDimensionless) ------------------

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr TConversionRule Rules[] = {{C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}};
constexpr TConversionRule DescriptorAmplitudeRules[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Copy, "60.8", "9.14"}, {Copy, "60.9", "9.16"}};
constexpr TConversionRule AmplitudeRules[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};
constexpr TConversionRule DualRules[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Copy, "20.4", "20.4"}, {Copy, "20.5", "20.5"}};
constexpr TConversionRule DualAmplitudeRules[] = {{C, "17.1", "9.1"},     {Copy, "17.2", "17.2"},
                                                  {Copy, "20.4", "20.4"}, {Copy, "20.5", "20.5"},
                                                  {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};
constexpr TConversionRule GammaRules[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Copy, "30.1", "30.1"}};
// The early/late law's second storage and its time (hours on the model's own
// TimeFactor, as tD is).
constexpr TConversionRule EarlyLateRules[] = {{C, "17.1", "9.1"},
                                              {Copy, "17.2", "17.2"},
                                              {C, "21.5", "60.8"},
                                              {TConversion::StorageTime, "21.4", "60.9"},
                                              {Copy, "30.1", "30.1"}};

// Storage, vertical radial, linear and pseudo-radial flow.
constexpr int Segments[] = {1, 25, 26, 27};
constexpr int OneDot[] = {1};

// ---- Row builders -----------------------------------------------------------------------

constexpr bool HasOpenFace(int faces) {
    return faces != ClosedFaces;
}

// The faces below and above as the boundary's side kinds (the selection look-up's key).
constexpr std::string_view SidesOf(int faces) {
    constexpr std::string_view sides[] = {"NN", "PP", "NP", "PN"};
    return sides[faces];
}

constexpr TMemberSpec Slab(std::string_view cls, int faces, bool dots = true) {
    TMemberSpec spec{.ClassName = cls};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = Head;
    spec.Segments = Segments;
    if (dots) {
        spec.CharacterDots = OneDot;
        spec.ZhtzDots = OneDot;
    }
    spec.Conversion = Rules;
    spec.Kernel = {.Laplace = &SlabWellKernel, .Inputs = WellInputs, .Variant = faces};
    spec.Boundary = {
        .Geometry = TGeometry::Other, .Sides = SidesOf(faces), .Placement = TPlacement::InKernel};
    spec.Estimate = &EstimateHorizontal;
    spec.Invariants = {.Late = HasOpenFace(faces) ? TLate::LevelsOff : TLate::Radial};
    // Near the steady state of an open face the derivative is small and eight
    // terms' error on it is not.
    spec.StehfestTerms = HasOpenFace(faces) ? 12 : 8;
    return spec;
}

// The changing-storage twin (the amplitude law) of a member.
template <TStorageKind Kind>
constexpr TMemberSpec Amplitude(TMemberSpec spec, std::string_view constantSibling,
                                std::span<const TConversionRule> rules) {
    spec.Dimensionless.Parts[2] = AmplitudeDim;
    spec.Conversion = rules;
    spec.FitKeys = AmplitudeKeys;
    spec.Storage = AmplitudeLaw<Kind>();
    spec.Invariants.ConstantStorageSibling = constantSibling;
    spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    return spec;
}

constexpr TMemberSpec Dual(TMemberSpec spec) {
    spec.Kind = "dual porosity";
    spec.Dimensionless.Parts[1] = MediumDim;
    spec.Kernel.Inputs = DualInputs;
    spec.Conversion = DualRules;
    return spec;
}

constexpr TMemberSpec Descriptor(TMemberSpec spec) {
    spec.FluidKindPermeability = false; // kh "60.15" whatever the fluid
    return spec;
}

template <TStorageKind Kind>
constexpr TMemberSpec DescriptorAmplitude(std::string_view cls) {
    TMemberSpec spec =
        Amplitude<Kind>(Descriptor(Slab(cls, ClosedFaces)), "TModel24", DescriptorAmplitudeRules);
    spec.FitKeys = DescriptorKeys;
    return spec;
}

template <TStorageKind Kind>
constexpr TMemberSpec DualAmplitude(std::string_view cls, int faces, std::string_view sibling) {
    return Amplitude<Kind>(Dual(Slab(cls, faces)), sibling, DualAmplitudeRules);
}

constexpr TMemberSpec LowPermeabilityMember(std::string_view cls) {
    TMemberSpec spec = Slab(cls, ClosedFaces);
    spec.Kind = "low permeability";
    spec.Dimensionless.Parts[3] = GammaDim;
    spec.Conversion = GammaRules;
    spec.FitKeys = GammaKeys;
    spec.Transform = {.Apply = &LowPermeability, .Inputs = GammaInputs};
    return spec;
}

template <TStorageKind Kind>
constexpr TMemberSpec LowPermeabilityChanging(std::string_view cls) {
    TMemberSpec spec = LowPermeabilityMember(cls);
    spec.Dimensionless.Parts[2] = EarlyLateDim;
    spec.Conversion = EarlyLateRules;
    spec.Storage = {.Key = ChangingStorageKey(Kind),
                    .Apply = &EarlyLateStorage<Kind>,
                    .Inputs = ChangingStorageInputs,
                    .NeedsPositive = "9.1",
                    .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
    spec.Invariants.ConstantStorageSibling = "TModel2417";
    spec.Invariants.EarlyStorage = "60.8";
    spec.Invariants.Humps = true; // the default CaD is below CD
    return spec;
}

// ---- The fractured horizontal wells (FracturedKernels.h) -----------------------------------
//
// Every length on its member's reference length (the fracture half-length xf,
// or L), tD and CD on it, pD on kh h; the skin a pressure drop at the well
// (the face skin of the rectangles inside the fracture's flux). The fracture
// count and spacings come from the model context: the multi-stage well reads
// the count and the spacings (one for every gap, or one for all), the others
// the one spacing of their equally spaced fractures.

constexpr TListEntry StorageOnLength = {
    .Code = "9.1", .Default = 1.0, .Domain = TDomain::NonNegative, .Label = "CD"};
constexpr TListEntry SkinEntry = FaceSkinEntry("17.2", 0.0);
constexpr TListEntry GammaEntry[] = {{.Code = "38.9", .Default = 0.0, .Label = "gamma"}};
// A half-length or reference length in metres (it scales the context's spacings).
constexpr TListEntry HalfLength(std::string_view code, std::string_view label) {
    return {.Code = code, .Default = 50.0, .Domain = TDomain::Positive, .Label = label};
}
constexpr TListEntry FcD(std::string_view code) {
    return {
        .Code = code, .Default = 10.0, .Domain = TDomain::Positive, .Label = "FCD", .Key = "52.3"};
}
constexpr TListEntry Ratio(std::string_view code, std::string_view label, double value = 1.0) {
    return {.Code = code, .Default = value, .Domain = TDomain::Positive, .Label = label};
}
constexpr TListEntry Coupling(std::string_view code, std::string_view label) {
    return {.Code = code, .Default = 1.0, .Domain = TDomain::NonNegative, .Label = label};
}

constexpr std::string_view EarlyLateInputs[] = {"9.1", "60.8", "60.9"};
// The head of the early/late law's twins: CD well above the law's early
// storage (the shared entries' C2 20, its change at 10), so that the early
// unit slope shows before the fractures respond and the change is over
// before the late flow.
constexpr TListEntry EarlyLateHeadOnLength[] = {
    {.Code = "9.1", .Default = 200.0, .Domain = TDomain::NonNegative, .Label = "CD"}, SkinEntry};
// The multi-stage well's storage: each fracture takes a share of the rate, so
// the storage shows longer.
constexpr TListEntry StagesStorage = {
    .Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"};
constexpr std::string_view GammaInput[] = {"38.9"};
constexpr int StorageSegment[] = {1};
constexpr auto Len = TConversion::Length;

// The multi-stage well.
constexpr TListEntry StagesDim[] = {StagesStorage, SkinEntry, HalfLength("27.3", "xf")};
constexpr std::string_view StagesInputs[] = {"9.1", "17.2", "27.3"};
constexpr TConversionRule StagesRules[] = {{C, "17.1", "9.1"},
                                           {Copy, "17.2", "17.2"},
                                           {Copy, "27.3", "27.3"},
                                           {Copy, "21.1", "9.14"},
                                           {Copy, "21.2", "9.16"}};

// The single trilinear fracture.
constexpr TListEntry TrilinearDim[] = {StorageOnLength,
                                       SkinEntry,
                                       {.Code = "39.7",
                                        .Default = 10.0,
                                        .Domain = TDomain::Positive,
                                        .Label = "yeD",
                                        .Key = "39.7@yeD"},
                                       Ratio("52.2", "CRD"),
                                       FcD("52.3"),
                                       Ratio("52.4", "etaFD", 1e4),
                                       Ratio("52.5", "etaOD")};
constexpr std::string_view TrilinearInputs[] = {"9.1",  "17.2", "39.7", "52.2",
                                                "52.3", "52.4", "52.5"};
constexpr TConversionRule TrilinearRules[] = {
    {C, "17.1", "9.1"},     {Copy, "25.1", "17.2"}, {Len, "39.7", "39.7"},  {Copy, "52.2", "52.2"},
    {Copy, "52.3", "52.3"}, {Copy, "52.4", "52.4"}, {Copy, "52.5", "52.5"}, {Copy, "38.9", "38.9"},
    {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};
constexpr TKeyOverride TrilinearKeys[] = {
    {"39.7", "39.7@ye"}, {"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};

// The fractures with a threshold gradient: bilinear, and trilinear with the
// outer region closed at X/2 ("37.30" is X/L; xeD = X/(2 L)).
constexpr TListEntry LambdaEntry = {.Code = "30.1",
                                    .Default = 0.01,
                                    .Domain = TDomain::NonNegative,
                                    .Label = "lambdaD",
                                    .Key = "30.2"};
constexpr TListEntry BilinearDim[] = {FcD("37.23"), LambdaEntry, HalfLength("27.3", "L")};
constexpr TListEntry LowVelocityTrilinearDim[] = {{.Code = "37.30",
                                                   .Default = 10.0,
                                                   .Domain = TDomain::Positive,
                                                   .Label = "X/L",
                                                   .Key = "37.30@XD"},
                                                  Ratio("37.21", "eta"),
                                                  Coupling("37.22", "kappa"),
                                                  FcD("37.23"),
                                                  LambdaEntry,
                                                  HalfLength("27.3", "L")};
constexpr TListEntry HeadOnLength[] = {StorageOnLength, SkinEntry};
constexpr std::string_view BilinearInputs[] = {"9.1", "17.2", "37.23", "30.1", "27.3"};
constexpr std::string_view LowVelocityTrilinearInputs[] = {"9.1",   "17.2",  "37.30", "37.21",
                                                           "37.22", "37.23", "30.1",  "27.3"};
constexpr TConversionRule LowVelocityRules[] = {{C, "17.1", "9.1"},
                                                {Copy, "25.1", "17.2"},
                                                {C, "21.5", "60.8"},
                                                {TConversion::StorageTime, "21.4", "60.9"},
                                                {Len, "37.30", "37.30"},
                                                {Copy, "37.21", "37.21"},
                                                {Copy, "37.22", "37.22"},
                                                {TConversion::Conductivity, "37.23", "37.23"},
                                                {TConversion::PressureGradient, "30.1", "30.1"},
                                                {Copy, "38.9", "38.9"},
                                                {Copy, "27.3", "27.3"}};

// The linear-composite rectangles: xf in metres, X and w in xf.
constexpr TListEntry RectangleWidth = {
    .Code = "37.30", .Default = 10.0, .Domain = TDomain::Positive, .Label = "X", .Key = "37.30@XD"};
constexpr TListEntry XfDim[] = {HalfLength("37.24", "xf")};
constexpr TListEntry XfWidthDim[] = {HalfLength("37.24", "xf"), RectangleWidth};
constexpr TListEntry TwoZoneDim[] = {FcD("37.23")};
constexpr TListEntry ThreeZoneDim[] = {Ratio("37.21", "eta"), Coupling("37.22", "lambda"),
                                       FcD("37.23")};
constexpr TListEntry FiveZoneDim[] = {
    {.Code = "37.25", .Default = 0.5, .Domain = TDomain::Positive, .Label = "w", .Key = "37.25@wD"},
    Ratio("37.34", "etaO2"),
    Ratio("37.21", "etaO1"),
    Ratio("37.27", "eta2"),
    Coupling("37.28", "lambda2"),
    Coupling("37.22", "lambda1"),
    Coupling("37.29", "M"),
    FcD("37.23")};
constexpr std::string_view TwoZoneInputs[] = {"9.1", "17.2", "37.24", "37.23"};
constexpr std::string_view ThreeZoneInputs[] = {"9.1", "17.2", "37.24", "37.21", "37.22", "37.23"};
constexpr std::string_view ThreeZoneWidthInputs[] = {"9.1",   "17.2",  "37.24", "37.30",
                                                     "37.21", "37.22", "37.23"};
constexpr std::string_view FiveZoneInputs[] = {"9.1",   "17.2",  "37.24", "37.25", "37.34", "37.21",
                                               "37.27", "37.28", "37.22", "37.29", "37.23"};
constexpr std::string_view FiveZoneWidthInputs[] = {"9.1",   "17.2",  "37.24", "37.30",
                                                    "37.25", "37.34", "37.21", "37.27",
                                                    "37.28", "37.22", "37.29", "37.23"};
constexpr TConversionRule RectangleRules[] = {
    {C, "17.1", "9.1"},       {Copy, "16.7", "17.2"},
    {C, "21.5", "60.8"},      {TConversion::StorageTime, "21.4", "60.9"},
    {Copy, "37.24", "37.24"}, {Len, "37.30", "37.30"},
    {Len, "37.25", "37.25"},  {Copy, "37.34", "37.34"},
    {Copy, "37.21", "37.21"}, {Copy, "37.27", "37.27"},
    {Copy, "37.28", "37.28"}, {Copy, "37.22", "37.22"},
    {Copy, "37.29", "37.29"}, {TConversion::Conductivity, "37.23", "37.23"}};

enum class TStore : unsigned char { Constant, F, H };

constexpr TStorageKind KindOf(TStore store) {
    return store == TStore::F ? TStorageKind::F : TStorageKind::H;
}

constexpr TMemberSpec Fractured(std::string_view cls, std::string_view kind,
                                std::string_view length) {
    TMemberSpec spec{.ClassName = cls, .Kind = kind};
    spec.FluidKindPermeability = true;
    spec.Length = {length};
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {length}};
    spec.Segments = Segments;
    return spec;
}

// The amplitude law of the horizontal wells' wrap ("21.1", "21.2" copied).
constexpr TMemberSpec WithAmplitude(TMemberSpec spec, TStore store, std::string_view sibling) {
    if (store != TStore::Constant) {
        spec.Dimensionless.Parts[3] = AmplitudeDim;
        spec.Storage = AmplitudeStorageLaw(KindOf(store), AmplitudeInputs);
        spec.Invariants.ConstantStorageSibling = sibling;
        spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    }
    return spec;
}

// The early/late law ("21.5", "21.4" converted); twelve terms follow its change.
constexpr TMemberSpec WithEarlyLate(TMemberSpec spec, TStore store) {
    if (store != TStore::Constant) {
        spec.Dimensionless.Parts[0] = EarlyLateHeadOnLength;
        spec.Dimensionless.Parts[3] = EarlyLateStorageDim;
        spec.Storage = EarlyLateStorageLaw(KindOf(store), EarlyLateInputs);
        spec.StehfestTerms = 12;
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true;
    }
    return spec;
}

constexpr TMemberSpec Stages(std::string_view cls, TStore store) {
    TMemberSpec spec = Fractured(cls, "multi-stage fractured", "27.3");
    spec.FluidKindPermeability = false;
    spec.Segments = StorageSegment;
    spec.Dimensionless.Parts[0] = StagesDim;
    spec.Conversion = StagesRules;
    spec.FitKeys = AmplitudeKeys;
    spec.Context = {.Entries = ceFractureCount | ceFractureSpacings, .MaxFractures = MaxStages};
    spec.Kernel = {.Laplace = &MultiFractureKernel, .Inputs = StagesInputs};
    spec.Invariants.Late = TLate::Radial;
    return WithAmplitude(spec, store, "TModel2412");
}

constexpr TMemberSpec SingleFracture(std::string_view cls, TStore store) {
    TMemberSpec spec = Fractured(cls, "trilinear fracture", "27.3");
    spec.Dimensionless.Parts[0] = TrilinearDim;
    spec.Dimensionless.Parts[1] = GammaEntry;
    spec.Conversion = TrilinearRules;
    spec.FitKeys = TrilinearKeys;
    spec.Kernel = {.Laplace = &TrilinearKernel, .Inputs = TrilinearInputs};
    spec.Transform = {.Apply = &LowPermeability, .Inputs = GammaInput};
    spec.Invariants.Late = TLate::HalfSlope; // the outer region's linear flow
    return WithAmplitude(spec, store, "TModel2409");
}

constexpr TMemberSpec LowVelocity(std::string_view cls, bool trilinear, TStore store) {
    TMemberSpec spec =
        Fractured(cls, trilinear ? "trilinear low velocity" : "bilinear low velocity", "27.3");
    spec.Dimensionless.Parts[0] = HeadOnLength;
    spec.Dimensionless.Parts[1] = trilinear ? std::span<const TListEntry>(LowVelocityTrilinearDim)
                                            : std::span<const TListEntry>(BilinearDim);
    spec.Dimensionless.Parts[2] = GammaEntry;
    spec.Conversion = LowVelocityRules;
    spec.Context = {.Entries = ceFractureSpacings, .MaxFractures = 1};
    spec.Kernel = {.Laplace = &LowVelocityKernel,
                   .Inputs = trilinear
                                 ? std::span<const std::string_view>(LowVelocityTrilinearInputs)
                                 : std::span<const std::string_view>(BilinearInputs)};
    spec.Transform = {.Apply = &LowPermeability, .Inputs = GammaInput};
    // Closed halfway to the next fracture (and beyond the tips).
    spec.Invariants.Late = TLate::UnitSlope;
    return WithEarlyLate(spec, store);
}

// The rectangles: zones 2, 3 or 5; the side facing the fracture tips.
constexpr TMemberSpec Rectangle(std::string_view cls, int zones, TTipSide side, TStore store) {
    TMemberSpec spec = Fractured(cls,
                                 zones == 2   ? "two-zone linear composite"
                                 : zones == 3 ? "three-zone linear composite"
                                              : "five-zone linear composite",
                                 "37.24");
    const bool width = side != TTipSide::Infinite;
    spec.Dimensionless.Parts[0] = HeadOnLength;
    spec.Dimensionless.Parts[1] =
        width ? std::span<const TListEntry>(XfWidthDim) : std::span<const TListEntry>(XfDim);
    spec.Dimensionless.Parts[2] = zones == 2   ? std::span<const TListEntry>(TwoZoneDim)
                                  : zones == 3 ? std::span<const TListEntry>(ThreeZoneDim)
                                               : std::span<const TListEntry>(FiveZoneDim);
    spec.Conversion = RectangleRules;
    spec.Context = {.Entries = ceFractureSpacings, .MaxFractures = 1};
    spec.Kernel.Variant = static_cast<int>(side);
    if (zones == 2) {
        spec.Kernel = {.Laplace = &TwoZoneKernel, .Inputs = TwoZoneInputs};
    } else if (zones == 3) {
        spec.Kernel = {.Laplace = &ThreeZoneKernel,
                       .Inputs = width ? std::span<const std::string_view>(ThreeZoneWidthInputs)
                                       : std::span<const std::string_view>(ThreeZoneInputs),
                       .Variant = static_cast<int>(side)};
    } else {
        spec.Kernel = {.Laplace = &FiveZoneKernel,
                       .Inputs = width ? std::span<const std::string_view>(FiveZoneWidthInputs)
                                       : std::span<const std::string_view>(FiveZoneInputs),
                       .Variant = static_cast<int>(side)};
    }
    switch (side) {
    case TTipSide::Infinite:
        spec.Boundary = {
            .Geometry = TGeometry::U, .Sides = "NNN", .Placement = TPlacement::InKernel};
        spec.Invariants.Late = TLate::HalfSlope;
        break;
    case TTipSide::ConstantPressure:
        spec.Boundary = {
            .Geometry = TGeometry::Rectangle, .Sides = "NNNP", .Placement = TPlacement::InKernel};
        spec.Invariants.Late = TLate::LevelsOff;
        spec.StehfestTerms = 12;
        break;
    case TTipSide::Closed:
        spec.Boundary = {
            .Geometry = TGeometry::Rectangle, .Sides = "NNNN", .Placement = TPlacement::InKernel};
        spec.Invariants.Late = TLate::UnitSlope;
        break;
    }
    if (store != TStore::Constant) {
        spec.Segments = StorageSegment;
    }
    return WithEarlyLate(spec, store);
}

// The multi-stage wells of equal spacing with changing storage and a Python
// identifier: the multi-stage family's kernel of their fractures (infinite
// conductivity for the F member, finite for the H member, as their names and
// identifiers say), on its lists, with the horizontal wells' segments.
constexpr TMemberSpec MultiStage(std::string_view cls, Model39::TKind kind, Model39::TStore store,
                                 std::string_view sibling) {
    const Model39::TShape shape{kind, Model39::TSpacing::Snapshot, false, 0};
    TMemberSpec spec =
        Model39::Identified(Model39::MultiStageRow(cls, shape, store, sibling), shape);
    spec.Segments = Segments;
    return spec;
}

constexpr auto Inf = TTipSide::Infinite;
constexpr auto CP = TTipSide::ConstantPressure;
constexpr auto CD = TTipSide::Closed;
constexpr auto K = TStore::Constant;
constexpr auto KF = TStore::F;
constexpr auto KH = TStore::H;

constexpr auto F = TStorageKind::F;
constexpr auto H = TStorageKind::H;

// The mixed members: "C" codes are no-flow below the well (z = 0) and at
// constant pressure above, "D" codes the mirror image.
constexpr TMemberSpec Members[] = {
    Descriptor(Slab("TModel24", ClosedFaces)),
    DescriptorAmplitude<F>("TModel24F"),
    DescriptorAmplitude<H>("TModel24H"),
    Slab("TModel2401", ClosedBelow, false),
    Amplitude<F>(Slab("TModel2401F", ClosedBelow, false), "TModel2401", AmplitudeRules),
    Amplitude<H>(Slab("TModel2401H", ClosedBelow, false), "TModel2401", AmplitudeRules),
    Slab("TModel2402", ClosedAbove, false),
    Amplitude<F>(Slab("TModel2402F", ClosedAbove, false), "TModel2402", AmplitudeRules),
    Amplitude<H>(Slab("TModel2402H", ClosedAbove, false), "TModel2402", AmplitudeRules),
    Slab("TModel2403", OpenFaces),
    Amplitude<F>(Slab("TModel2403F", OpenFaces), "TModel2403", AmplitudeRules),
    Amplitude<H>(Slab("TModel2403H", OpenFaces), "TModel2403", AmplitudeRules),
    Dual(Slab("TModel2413", ClosedFaces)),
    Dual(Slab("TModel2414", ClosedBelow, false)),
    Dual(Slab("TModel2416", OpenFaces)),
    DualAmplitude<F>("TModel2405F", ClosedFaces, "TModel2413"),
    DualAmplitude<H>("TModel2405H", ClosedFaces, "TModel2413"),
    DualAmplitude<F>("TModel2404F", OpenFaces, "TModel2416"),
    DualAmplitude<H>("TModel2404H", OpenFaces, "TModel2416"),
    DualAmplitude<F>("TModel2406F", ClosedAbove, ""),
    DualAmplitude<H>("TModel2406H", ClosedAbove, ""),
    DualAmplitude<F>("TModel2407F", ClosedBelow, "TModel2414"),
    DualAmplitude<H>("TModel2407H", ClosedBelow, "TModel2414"),
    LowPermeabilityMember("TModel2417"),
    LowPermeabilityChanging<F>("TModel2417F"),
    LowPermeabilityChanging<H>("TModel2417H"),
    Stages("TModel2412", K),
    Stages("TModel2412F", KF),
    Stages("TModel2412H", KH),
    SingleFracture("TModel2409", K),
    SingleFracture("TModel2409F", KF),
    SingleFracture("TModel2409H", KH),
    LowVelocity("TModel2410", false, K),
    LowVelocity("TModel2410F", false, KF),
    LowVelocity("TModel2410H", false, KH),
    LowVelocity("TModel2411", true, K),
    LowVelocity("TModel2411F", true, KF),
    LowVelocity("TModel2411H", true, KH),
    Rectangle("TModel24082", 2, CD, K),
    Rectangle("TModel24082F", 2, CD, KF),
    Rectangle("TModel24082H", 2, CD, KH),
    Rectangle("TModel2408", 3, Inf, K),
    Rectangle("TModel2408CP", 3, CP, K),
    Rectangle("TModel2408CD", 3, CD, K),
    Rectangle("TModel2408FF", 3, Inf, KF),
    Rectangle("TModel2408HH", 3, Inf, KH),
    Rectangle("TModel2408CPF", 3, CP, KF),
    Rectangle("TModel2408CPH", 3, CP, KH),
    Rectangle("TModel2408CDF", 3, CD, KF),
    Rectangle("TModel2408CDH", 3, CD, KH),
    Rectangle("TModel24081", 5, Inf, K),
    Rectangle("TModel24081CP", 5, CP, K),
    Rectangle("TModel24081CD", 5, CD, K),
    Rectangle("TModel24081F", 5, Inf, KF),
    Rectangle("TModel24081H", 5, Inf, KH),
    Rectangle("TModel24081CPF", 5, CP, KF),
    Rectangle("TModel24081CPH", 5, CP, KH),
    Rectangle("TModel24081CDF", 5, CD, KF),
    Rectangle("TModel24081CDH", 5, CD, KH),
    MultiStage("TModel2408F", Model39::TKind::InfiniteConductivity, Model39::TStore::F,
               "TModel3903"),
    MultiStage("TModel2408H", Model39::TKind::FiniteConductivity, Model39::TStore::H, "TModel3906"),
};

// ---- Geometry ---------------------------------------------------------------------------

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const TParam* FirstOf(const TParamItems& list, std::span<const std::string_view> codes) {
    for (std::string_view code : codes) {
        if (const TParam* p = list.FindByCode(code)) {
            return p;
        }
    }
    return nullptr;
}

TParam* FirstOf(TParamItems& list, std::span<const std::string_view> codes) {
    return const_cast<TParam*>(FirstOf(std::as_const(list), codes));
}

constexpr std::string_view VerticalCodes[] = {"60.16", "31.2", "50.7"};
constexpr std::string_view LengthCodes[] = {"60.23", "1.9"};
constexpr std::string_view ElevationCodes[] = {"60.24", "37.3"};

void Set(TParamItems& list, std::string_view code, double value) {
    if (TParam* p = list.FindByCode(code)) {
        p->Value = value;
    }
}

double Positive(double x) {
    return x > 0.0 && std::isfinite(x) ? x : NaN;
}

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

// kh is the first fit value (the horizontal permeability, read so both ways). A
// length, thickness, radius or permeability that is not positive makes the
// entries NaN, so that the curve says the parameters are out of range instead of
// computing with old values.
void SlabToDimensionless(TModel& model, const TWellDataRecord& well) {
    const TParam* kv = FirstOf(model.Params, VerticalCodes);
    const TParam* length = FirstOf(model.Params, LengthCodes);
    const TParam* elevation = FirstOf(model.Params, ElevationCodes);
    if (model.Params.Empty() || kv == nullptr || length == nullptr || elevation == nullptr) {
        return;
    }
    const double kh = Positive(model.Params[0].Value);
    const double h = Positive(well.h()), rw = Positive(well.rw());
    const double anisotropy = std::sqrt(kh / Positive(kv->Value));
    TParamItems& dim = model.DimensionlessParams;
    Set(dim, "9.13", h / rw * anisotropy);
    Set(dim, "37.2", 0.5 * Positive(length->Value) / (h * anisotropy));
    Set(dim, "37.3", elevation->Value);
    Set(dim, "37.4", elevation->Value + rw / h);
}

void SlabFromDimensionless(TModel& model, const TWellDataRecord& well) {
    const TParam* kv = FirstOf(model.Params, VerticalCodes);
    TParam* length = FirstOf(model.Params, LengthCodes);
    TParam* elevation = FirstOf(model.Params, ElevationCodes);
    const TParam* lD = model.DimensionlessParams.FindByCode("37.2");
    const TParam* zwD = model.DimensionlessParams.FindByCode("37.3");
    if (model.Params.Empty() || kv == nullptr || length == nullptr || elevation == nullptr ||
        lD == nullptr || zwD == nullptr) {
        return;
    }
    length->Value = 2.0 * well.h() * lD->Value * std::sqrt(model.Params[0].Value / kv->Value);
    elevation->Value = zwD->Value;
}

} // namespace tavix::model24

namespace tavix {

void TModel2401::DefineParams() {
    TComputingMember::DefineParams();
    const int at = Params.IndexOfCode("31.2");
    if ((FluidKind != 4 && FluidKind != 5) || at < 0) {
        return;
    }
    TParamItems list;
    for (int i = 0; i < Params.Count(); ++i) {
        list.Add(i == at ? std::string_view("50.7") : std::string_view(Params[i].Code),
                 Params[i].Key);
    }
    Params = std::move(list);
}

void TModel2401::ToDimensionless(const TWellDataRecord& well) {
    TComputingMember::ToDimensionless(well);
    model24::SlabToDimensionless(*this, well);
}

void TModel2401::FromDimensionless(const TWellDataRecord& well) {
    TComputingMember::FromDimensionless(well);
    model24::SlabFromDimensionless(*this, well);
}

void THorizontalDescriptor::ToDimensionless(const TWellDataRecord& well) {
    TDescriptorMember::ToDimensionless(well);
    model24::SlabToDimensionless(*this, well);
}

void THorizontalDescriptor::FromDimensionless(const TWellDataRecord& well) {
    TDescriptorMember::FromDimensionless(well);
    model24::SlabFromDimensionless(*this, well);
}

} // namespace tavix
