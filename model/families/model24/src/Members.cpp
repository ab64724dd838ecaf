// The member table of the horizontal wells in a slab, their kernel and their
// geometry conversions.

#include "tavix/core/StraightLineWellData.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/SlabWell.h"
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
    const TSlabWell well{FacesOf(call.Spec.Kernel.Variant), in[2], in[3], in[4], in[5]};
    const TKernelResult g = SlabLineSource(well, u);
    if (!g) {
        return g;
    }
    if (!std::isfinite(in[1])) {
        return OutOfRange("skin not a finite number");
    }
    const double x = std::abs(in[5] - in[4]) * in[2] * std::sqrt(u);
    // x K1(x) is 1 to double precision below 1e-9. Beyond x = 600 (where e^-x
    // leaves the doubles) the well's own cylinder is all that is left of the
    // response: K0(x)/(x K1(x)) / (2 LD) from the scaled functions.
    const double atFace = x > 600.0  ? ScaledBesselK0(x) / (x * ScaledBesselK1(x)) / (2.0 * in[3])
                          : x < 1e-9 ? g.Value
                                     : g.Value / (x * ScaledBesselK1(x) * std::exp(-x));
    return StorageClosure(s, (atFace + in[1] / (2.0 * in[3])) / s, in[0]);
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
