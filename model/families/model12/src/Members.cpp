// The member table of the finite-conductivity fracture family: one row per
// class on the families' generic composition.
//
// One length per member. The members whose fit list holds the half-length
// ("25.2") refer CD, the time factor and every conversion to it; the
// dual-porosity closed forms, which have none, to the well radius. The line
// members' distance is in half-lengths, as the image fracture reads it.
// Changing storage: the members with "21.5" and "21.4" take the early/late law
// (the second storage made dimensionless on the member's length, its time with
// the member's own time factor, as tD is); those with "21.1" and "21.2" (or the
// Python-identified members' "60.8" and "60.9") the amplitude law, copied.
// Parameters are read by code, never by list position.

#include "Kernels.h"
#include "tavix/families/common/FractureAnalysis.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/model12/Models.h"

#include <cmath>

namespace tavix::model12 {

namespace {

using namespace families;

// ---- Kernels in the shapes the rows name ---------------------------------------------------

// In: CD, S, FCD.
TKernelResult Root(double s, const TKernelCall& call) {
    const TKernelResult sp = FiniteConductivityFracture(s, call.In[2]);
    return sp ? FiniteOrNoValue(StorageSkin(s, sp.Value, call.In[0], call.In[1])) : sp;
}

// In: CD, S, FCD, LD.
TKernelResult Line(double s, const TKernelCall& call) {
    const TFractureLine line{
        .Present = true, .LD = call.In[3], .Sign = call.Spec.Boundary.Sides[0] == 'N' ? 1 : -1};
    const TKernelResult sp = FiniteConductivityFracture(s, call.In[2], line);
    return sp ? FiniteOrNoValue(StorageSkin(s, sp.Value, call.In[0], call.In[1])) : sp;
}

// Kernel variants: 0 single porosity, 1 dual porosity (lambda, omega), 2 adsorption
// (lambda, a, b).
double OmegaOf(const TKernelCall& call) {
    return call.Spec.Kernel.Variant == 2 ? AdsorptionOmega(call.In[5], call.In[6]) : call.In[5];
}

// In: CD, Sf, CfD, eta [, lambda, omega | lambda, a, b].
TKernelResult BilinearKernel(double s, const TKernelCall& call) {
    double f = 1.0;
    if (call.Spec.Kernel.Variant != 0) {
        const TKernelResult transfer = DualPorosityTransfer(s, OmegaOf(call), call.In[4]);
        if (!transfer) {
            return transfer;
        }
        f = transfer.Value;
    }
    return Bilinear(s, call.In[0], call.In[1], call.In[2], call.In[3], f);
}

TKernelResult TrilinearKernel(double s, const TKernelCall& call) {
    if (call.Spec.Kernel.Variant == 0) {
        return TrilinearSingle(s, call.In[0], call.In[1], call.In[2], call.In[3]);
    }
    const TKernelResult transfer = DualPorosityTransfer(s, OmegaOf(call), call.In[4]);
    if (!transfer) {
        return transfer;
    }
    return TrilinearDual(s, call.In[0], call.In[1], call.In[2], call.In[3], transfer.Value);
}

// In: CD, S, CfD, lambda, omega. The finite-conductivity fracture in a
// dual-porosity reservoir of pseudo-steady transfer: the fracture's segments see
// the fissures' Laplace variable s f(s) (the fracture itself has no storage), so
// that the fracture's bilinear and linear flow in the fissures, the transition
// and the pseudo-radial flow of the whole reservoir follow one another.
TKernelResult DualPorosityFracture(double s, const TKernelCall& call) {
    const TKernelResult transfer = DualPorosityTransfer(s, call.In[4], call.In[3]);
    if (!transfer) {
        return transfer;
    }
    if (!(transfer.Value > 0.0)) {
        return OutOfRange("omega and lambda both 0: the fissures neither store nor receive fluid");
    }
    const TKernelResult sp = FiniteConductivityFracture(s * transfer.Value, call.In[2]);
    return sp ? FiniteOrNoValue(StorageSkin(s, sp.Value, call.In[0], call.In[1])) : sp;
}

// In: CD, S, M, eta, RD.
TKernelResult TwoZones(double s, const TKernelCall& call) {
    TZones zones;
    zones.Count = 2;
    zones.Radii[0] = call.In[4];
    zones.Mobilities[1] = call.In[2];
    zones.Diffusivities[1] = call.In[3];
    const TKernelResult sp = CompositeUniformFlux(s, zones);
    return sp ? FiniteOrNoValue(StorageSkin(s, sp.Value, call.In[0], call.In[1])) : sp;
}

// In: CD, S, r1D, r2D, M2, M3, eta2, eta3.
TKernelResult ThreeZones(double s, const TKernelCall& call) {
    const auto in = call.In;
    if (!(in[3] > in[2])) {
        return OutOfRange("the second zone's radius is not beyond the first's");
    }
    TZones zones;
    zones.Count = 3;
    zones.Radii[0] = in[2];
    zones.Radii[1] = in[3];
    zones.Mobilities[1] = in[4];
    zones.Mobilities[2] = in[5];
    zones.Diffusivities[1] = in[6];
    zones.Diffusivities[2] = in[7];
    const TKernelResult sp = CompositeUniformFlux(s, zones);
    return sp ? FiniteOrNoValue(StorageSkin(s, sp.Value, call.In[0], call.In[1])) : sp;
}

// ---- Lists ---------------------------------------------------------------------------------

constexpr double Storage = 10.0;
constexpr double Skin = 0.1;

constexpr auto NonNegative = TDomain::NonNegative;
constexpr auto Positive = TDomain::Positive;

constexpr TListEntry CD = {.Code = "9.1", .Default = Storage, .Domain = NonNegative, .Label = "CD"};
constexpr TListEntry S = FaceSkinEntry("25.4", Skin);
constexpr TListEntry FCD = {.Code = "25.7", .Default = 10.0, .Domain = Positive, .Label = "FCD"};
constexpr TListEntry CfD = {.Code = "25.3", .Default = 10.0, .Domain = Positive, .Label = "CfD"};
constexpr TListEntry Eta = {.Code = "25.6", .Default = 0.0, .Domain = NonNegative, .Label = "eta"};
constexpr TListEntry Lambda = {
    .Code = "19.3", .Default = 0.01, .Domain = NonNegative, .Label = "lambda"};
constexpr TListEntry Omega = {
    .Code = "19.2", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"};
constexpr TListEntry AdsorptionA = {
    .Code = "39.4", .Default = 0.5, .Domain = NonNegative, .Label = "a"};
constexpr TListEntry AdsorptionB = {
    .Code = "39.5", .Default = 0.5, .Domain = NonNegative, .Label = "b"};
constexpr TListEntry Gamma = {.Code = "38.9", .Default = 1e-5, .Label = "gamma"};
constexpr TListEntry Ca = SecondStorageEntry;
constexpr TListEntry Alpha = StorageChangeTimeEntry;
constexpr TListEntry Amp = {.Code = "9.14", .Default = -0.2, .Label = "CphiD"};
constexpr TListEntry AmpTime = {
    .Code = "9.16", .Default = 1000.0, .Domain = NonNegative, .Label = "alphaD"};
constexpr TListEntry LD = {
    .Code = "9.3", .Default = 50.0, .Domain = TDomain::AboveOne, .Label = "the line's distance"};

constexpr TListEntry RootDim[] = {CD, S, FCD};
constexpr TListEntry RootEarlyLateDim[] = {CD, S, Ca, Alpha, FCD};
constexpr TListEntry LineDim[] = {LD};
constexpr TListEntry BilinearDim[] = {CD, S, CfD, Eta};
constexpr TListEntry DualDim[] = {CD, S, CfD, Eta, Lambda, Omega};
constexpr TListEntry DualFractureDim[] = {CD, S, CfD, Lambda, Omega};
constexpr TListEntry AdsorptionDim[] = {CD, S, CfD, Eta, Lambda, AdsorptionA, AdsorptionB};
constexpr TListEntry SensitiveDim[] = {CD, S, CfD, Eta, Gamma};
constexpr TListEntry SensitiveEarlyLateDim[] = {CD, S, Ca, Alpha, CfD, Eta, Gamma};
constexpr TListEntry GammaDim[] = {Gamma};
constexpr TListEntry AmplitudeDim[] = {Amp, AmpTime};
constexpr TListEntry TwoZoneDim[] = {
    CD,
    S,
    {.Code = "50.9", .Default = 2.0, .Domain = Positive, .Label = "M"},
    {.Code = "25.6", .Default = 1.0, .Domain = Positive, .Label = "eta"},
    {.Code = "18.4", .Default = 5.0, .Domain = TDomain::AboveOne, .Label = "RD"}};
constexpr TListEntry TwoZoneEarlyLateDim[] = {
    CD,
    S,
    Ca,
    Alpha,
    {.Code = "18.5", .Default = 2.0, .Domain = Positive, .Label = "M"},
    {.Code = "25.6", .Default = 1.0, .Domain = Positive, .Label = "eta"},
    {.Code = "18.4", .Default = 5.0, .Domain = TDomain::AboveOne, .Label = "RD"}};
constexpr TListEntry ThreeZoneDim[] = {
    {.Code = "17.1", .Default = Storage, .Domain = NonNegative, .Label = "CD"},
    FaceSkinEntry("25.1", Skin),
    {.Code = "58.4", .Default = 5.0, .Domain = TDomain::AboveOne, .Label = "r1D"},
    {.Code = "58.5", .Default = 20.0, .Domain = TDomain::AboveOne, .Label = "r2D"},
    {.Code = "58.7", .Default = 2.0, .Domain = Positive, .Label = "M2"},
    {.Code = "58.8", .Default = 4.0, .Domain = Positive, .Label = "M3"},
    {.Code = "59.0", .Default = 1.0, .Domain = Positive, .Label = "eta2"},
    {.Code = "59.1", .Default = 1.0, .Domain = Positive, .Label = "eta3"}};

constexpr TListEntry Second[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"25.4"},
                                 {"17.1"}, {"25.2"}, {"25.3"}, {"25.6"},  {"17.20"}};
constexpr TListEntry LineSecond[] = {{"11.1"}};

// ---- Inputs ----------------------------------------------------------------------------------

constexpr std::string_view RootInputs[] = {"9.1", "25.4", "25.7"};
constexpr std::string_view LineInputs[] = {"9.1", "25.4", "25.7", "9.3"};
constexpr std::string_view LineCodes[] = {"9.3"};
constexpr std::string_view SingleInputs[] = {"9.1", "25.4", "25.3", "25.6"};
constexpr std::string_view DualInputs[] = {"9.1", "25.4", "25.3", "25.6", "19.3", "19.2"};
constexpr std::string_view DualFractureInputs[] = {"9.1", "25.4", "25.3", "19.3", "19.2"};
constexpr std::string_view AdsorptionInputs[] = {"9.1",  "25.4", "25.3", "25.6",
                                                 "19.3", "39.4", "39.5"};
constexpr std::string_view TwoZoneInputs[] = {"9.1", "25.4", "50.9", "25.6", "18.4"};
constexpr std::string_view TwoZoneEarlyLateInputs[] = {"9.1", "25.4", "18.5", "25.6", "18.4"};
constexpr std::string_view ThreeZoneInputs[] = {"17.1", "25.1", "58.4", "58.5",
                                                "58.7", "58.8", "59.0", "59.1"};
constexpr std::string_view EarlyLateInputs[] = {"9.1", "60.8", "60.9"};
constexpr std::string_view AmplitudeInputs[] = {"9.1", "9.14", "9.16"};
constexpr std::string_view ThreeZoneAmplitudeInputs[] = {"17.1", "9.14", "9.16"};
constexpr std::string_view GammaInputs[] = {"38.9"};

// ---- Conversions -----------------------------------------------------------------------------

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto Len = TConversion::Length;
constexpr auto Time = TConversion::StorageTime;

constexpr TConversionRule RootConversion[] = {
    {C, "17.1", "9.1"}, {Copy, "25.1", "25.4"}, {TConversion::Conductivity, "25.7", "25.7"}};
constexpr TConversionRule RootEarlyLateConversion[] = {{C, "17.1", "9.1"},
                                                       {Copy, "25.1", "25.4"},
                                                       {C, "21.5", "60.8"},
                                                       {Time, "21.4", "60.9"},
                                                       {TConversion::Conductivity, "25.7", "25.7"}};
constexpr TConversionRule LineConversion[] = {{C, "17.1", "9.1"},
                                              {Copy, "25.1", "25.4"},
                                              {TConversion::Conductivity, "25.7", "25.7"},
                                              {Len, "11.1", "9.3"}};
constexpr TConversionRule LineEarlyLateConversion[] = {{C, "17.1", "9.1"},
                                                       {Copy, "25.1", "25.4"},
                                                       {C, "21.5", "60.8"},
                                                       {Time, "21.4", "60.9"},
                                                       {TConversion::Conductivity, "25.7", "25.7"},
                                                       {Len, "11.1", "9.3"}};
constexpr TConversionRule SingleConversion[] = {
    {C, "17.1", "9.1"}, {Copy, "25.1", "25.4"}, {Copy, "25.3", "25.3"}, {Copy, "25.6", "25.6"}};
constexpr TConversionRule SingleAmplitudeConversion[] = {
    {C, "17.1", "9.1"},     {Copy, "25.1", "25.4"}, {Copy, "25.3", "25.3"},
    {Copy, "25.6", "25.6"}, {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};
constexpr TConversionRule SensitiveConversion[] = {{C, "17.1", "9.1"},
                                                   {Copy, "25.1", "25.4"},
                                                   {Copy, "25.3", "25.3"},
                                                   {Copy, "25.6", "25.6"},
                                                   {Copy, "38.9", "38.9"}};
constexpr TConversionRule SensitiveEarlyLateConversion[] = {
    {C, "17.1", "9.1"},     {Copy, "25.1", "25.4"}, {C, "21.5", "60.8"},   {Time, "21.4", "60.9"},
    {Copy, "25.3", "25.3"}, {Copy, "25.6", "25.6"}, {Copy, "38.9", "38.9"}};
constexpr TConversionRule DualConversion[] = {
    {C, "17.1", "9.1"},     {Copy, "25.1", "25.4"}, {Copy, "25.3", "25.3"},
    {Copy, "25.6", "25.6"}, {Copy, "19.3", "19.3"}, {Copy, "19.2", "19.2"},
    {Copy, "38.9", "38.9"}, {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};
constexpr TConversionRule AdsorptionConversion[] = {
    {C, "17.1", "9.1"},     {Copy, "25.1", "25.4"}, {Copy, "25.3", "25.3"},
    {Copy, "25.6", "25.6"}, {Copy, "19.3", "19.3"}, {Copy, "39.4", "39.4"},
    {Copy, "39.5", "39.5"}, {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};
// The Python-identified members, by code: "60.12" CfD, "60.17" lambda, "60.18"
// omega; the changing storage's "60.8" and "60.9" the amplitude law's.
constexpr TConversionRule IdentifiedConversion[] = {
    {C, "17.1", "9.1"},      {Copy, "17.2", "25.4"},  {Copy, "60.12", "25.3"},
    {Copy, "60.17", "19.3"}, {Copy, "60.18", "19.2"}, {Copy, "60.8", "9.14"},
    {Copy, "60.9", "9.16"}};
constexpr TConversionRule TwoZoneConversion[] = {{C, "17.1", "9.1"},
                                                 {Copy, "25.1", "25.4"},
                                                 {Copy, "50.9", "50.9"},
                                                 {Copy, "25.6", "25.6"},
                                                 {Len, "18.4", "18.4"}};
constexpr TConversionRule TwoZoneEarlyLateConversion[] = {
    {C, "17.1", "9.1"},     {Copy, "25.1", "25.4"}, {C, "21.5", "60.8"},  {Time, "21.4", "60.9"},
    {Copy, "50.9", "18.5"}, {Copy, "25.6", "25.6"}, {Len, "18.4", "18.4"}};
constexpr TConversionRule ThreeZoneConversion[] = {
    {C, "17.1", "17.1"},    {Copy, "25.1", "25.1"}, {Len, "58.4", "58.4"},  {Len, "58.5", "58.5"},
    {Copy, "58.7", "58.7"}, {Copy, "58.8", "58.8"}, {Copy, "59.0", "59.0"}, {Copy, "59.1", "59.1"},
    {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};
constexpr TConversionRule SecondConversion[] = {{TConversion::StorageNoThickness, "17.1", "9.1"},
                                                {Copy, "25.4", "25.4"}};

// ---- Segments, points, analysis --------------------------------------------------------------

constexpr int Segments[] = {1, 15, 14, 17};
// The closed forms treat the fracture as one of infinite extent and never turn
// pseudo-radial, so they offer no pseudo-radial segment. The bilinear form ends
// in the formation's linear flow into the fracture (pD tends to pi/(2 s^1.5),
// f(s) tending to 1 in a dual-porosity formation or one with adsorption),
// whatever CD, Sf, CfD and eta. The trilinear form ends in bilinear flow, the
// formation beyond feeding the formation next to the fracture linearly (alpha
// and beta tend to s^(1/4), pD to pi/(2 s^(5/4))), and shows the fracture's own
// linear flow first where eta is above 0, so it keeps the linear segment. The
// changing-storage factors tend to 1 late, and the pressure-sensitive transform
// only steepens the late line.
constexpr int ClosedFormSegments[] = {1, 15, 14};
constexpr int RootZhtzDots[] = {1, 4};

void Estimate(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    EstimateFracture(model, well,
                     {.RadialSegment = 17, .SkinCode = "25.1", .HalfLengthCode = "25.2"});
}

// ---- Row builders ----------------------------------------------------------------------------

// What every row shares; lengthCode empty for the members on the well radius.
constexpr TMemberSpec Base(std::string_view cls, std::string_view lengthCode) {
    TMemberSpec spec{.ClassName = cls};
    spec.FluidKindPermeability = true;
    spec.Second.Parts[0] = Second;
    spec.Segments = Segments;
    spec.Skin = "25.4";
    spec.Length = {lengthCode};
    if (!lengthCode.empty()) {
        spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {lengthCode}};
    }
    spec.SecondConversion = SecondConversion;
    spec.Invariants = {.Late = TLate::Radial};
    return spec;
}

template <TStorageKind Kind>
constexpr TStorageSpec EarlyLateLaw() {
    return {.Key = Kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
            .Apply = &EarlyLateStorage<Kind>,
            .Inputs = EarlyLateInputs,
            .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
}

template <TStorageKind Kind>
constexpr TStorageSpec AmplitudeLaw(std::span<const std::string_view> inputs = AmplitudeInputs) {
    return {.Key = Kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
            .Apply = &AmplitudeStorage<Kind>,
            .Inputs = inputs,
            .Neutral = {.Code = "9.14", .Value = 0.0}};
}

// Roots and lines: storage 0 constant, 1 F, 2 H.
constexpr TMemberSpec Segmented(std::string_view cls, int storage, std::string_view sides) {
    TMemberSpec spec = Base(cls, "25.2");
    const bool line = !sides.empty();
    spec.Dimensionless.Parts[0] = storage == 0 ? std::span<const TListEntry>(RootDim)
                                               : std::span<const TListEntry>(RootEarlyLateDim);
    spec.Kernel = line ? TKernelSpec{.Laplace = &Line, .Inputs = LineInputs}
                       : TKernelSpec{.Laplace = &Root, .Inputs = RootInputs};
    spec.Conversion = storage == 0
                          ? (line ? std::span<const TConversionRule>(LineConversion)
                                  : std::span<const TConversionRule>(RootConversion))
                          : (line ? std::span<const TConversionRule>(LineEarlyLateConversion)
                                  : std::span<const TConversionRule>(RootEarlyLateConversion));
    spec.ZhtzDots = RootZhtzDots;
    spec.Estimate = &Estimate;
    if (line) {
        spec.Dimensionless.Parts[1] = LineDim;
        spec.Second.Parts[1] = LineSecond;
        spec.Boundary = {.Geometry = TGeometry::Line,
                         .Sides = sides,
                         .Codes = LineCodes,
                         .Placement = TPlacement::InKernel};
        spec.Invariants = {.Late = sides == "N" ? TLate::Radial : TLate::LevelsOff,
                           .DerivativeLevel = 1.0,
                           .InfiniteSibling = storage == 0 ? "TModel12" : ""};
    }
    if (storage != 0) {
        spec.Storage =
            storage == 1 ? EarlyLateLaw<TStorageKind::F>() : EarlyLateLaw<TStorageKind::H>();
        spec.Invariants.ConstantStorageSibling =
            !line ? "TModel12" : (sides == "N" ? "TModel1211" : "TModel1212");
        spec.Invariants.EarlyStorage = "60.8";
    }
    return spec;
}

constexpr TStorageSpec AmplitudeOf(int storage,
                                   std::span<const std::string_view> inputs = AmplitudeInputs) {
    return storage == 1 ? AmplitudeLaw<TStorageKind::F>(inputs)
                        : AmplitudeLaw<TStorageKind::H>(inputs);
}

// Closed forms. Flow 0 bilinear, 1 trilinear; medium 0 single, 1 dual, 2 adsorption.
constexpr TMemberSpec ClosedForm(std::string_view cls, int flow, int medium,
                                 std::string_view lengthCode) {
    TMemberSpec spec = Base(cls, lengthCode);
    const std::span<const std::string_view> inputs =
        medium == 0 ? std::span<const std::string_view>(SingleInputs)
                    : (medium == 1 ? std::span<const std::string_view>(DualInputs)
                                   : std::span<const std::string_view>(AdsorptionInputs));
    spec.Kernel = {.Laplace = flow == 0 ? &BilinearKernel : &TrilinearKernel,
                   .Inputs = inputs,
                   .Variant = medium};
    spec.Dimensionless.Parts[0] = medium == 0
                                      ? std::span<const TListEntry>(BilinearDim)
                                      : (medium == 1 ? std::span<const TListEntry>(DualDim)
                                                     : std::span<const TListEntry>(AdsorptionDim));
    spec.Conversion = medium == 0
                          ? std::span<const TConversionRule>(SingleConversion)
                          : (medium == 1 ? std::span<const TConversionRule>(DualConversion)
                                         : std::span<const TConversionRule>(AdsorptionConversion));
    constexpr std::string_view kinds[2][3] = {
        {"bilinear", "bilinear, dual porosity", "bilinear, adsorption"},
        {"trilinear", "trilinear, dual porosity", "trilinear, adsorption"}};
    spec.Kind = kinds[flow][medium];
    spec.Segments = ClosedFormSegments;
    // Bilinear flow ends in the formation's linear flow; trilinear flow in its
    // quarter slope: neither reaches a radial line.
    spec.Invariants = {.Late = flow == 0 ? TLate::HalfSlope : TLate::Unchecked};
    return spec;
}

// The amplitude law on a closed form ("21.1", "21.2" copied to "9.14", "9.16").
constexpr TMemberSpec Amplitude(TMemberSpec spec, int storage, std::string_view sibling) {
    spec.Dimensionless.Parts[2] = spec.Dimensionless.Parts[1];
    spec.Dimensionless.Parts[1] = AmplitudeDim;
    spec.Storage = AmplitudeOf(storage);
    spec.Invariants.ConstantStorageSibling = sibling;
    return spec;
}

// The pressure-sensitive transform of "38.9" after the inversion.
constexpr TMemberSpec Sensitive(TMemberSpec spec) {
    spec.Transform = {.Apply = &PressureSensitive, .Inputs = GammaInputs};
    spec.Kind = spec.Kind == "bilinear"    ? "bilinear, pressure-sensitive"
                : spec.Kind == "trilinear" ? "trilinear, pressure-sensitive"
                : spec.Kind == "bilinear, dual porosity"
                    ? "bilinear, dual porosity, pressure-sensitive"
                    : "trilinear, dual porosity, pressure-sensitive";
    // The transform steepens whatever late line the kernel reaches.
    spec.Invariants.Late = TLate::Unchecked;
    return spec;
}

// Single-porosity pressure-sensitive closed forms on the half-length: storage 0
// constant, else the early/late law.
constexpr TMemberSpec SensitiveSingle(std::string_view cls, int flow, int storage,
                                      std::string_view sibling) {
    TMemberSpec spec = Sensitive(ClosedForm(cls, flow, 0, "25.2"));
    spec.Dimensionless.Parts[0] = storage == 0 ? std::span<const TListEntry>(SensitiveDim)
                                               : std::span<const TListEntry>(SensitiveEarlyLateDim);
    spec.Conversion = storage == 0 ? std::span<const TConversionRule>(SensitiveConversion)
                                   : std::span<const TConversionRule>(SensitiveEarlyLateConversion);
    if (storage != 0) {
        spec.Storage =
            storage == 1 ? EarlyLateLaw<TStorageKind::F>() : EarlyLateLaw<TStorageKind::H>();
        spec.Invariants.ConstantStorageSibling = sibling;
        spec.Invariants.EarlyStorage = "60.8";
    }
    return spec;
}

// Dual-porosity pressure-sensitive closed forms on the well radius: "38.9" joins
// the dimensionless list for the transform.
constexpr TMemberSpec SensitiveDual(std::string_view cls, int flow, int storage,
                                    std::string_view sibling) {
    TMemberSpec spec = Sensitive(ClosedForm(cls, flow, 1, ""));
    spec.Dimensionless.Parts[1] = GammaDim;
    if (storage != 0) {
        spec = Amplitude(spec, storage, sibling);
    }
    return spec;
}

// The Python-identified members: the finite-conductivity fracture in a
// dual-porosity reservoir (single permeability, pseudo-steady transfer), as
// their names say, on the half-length.
constexpr TMemberSpec Identified(std::string_view cls, int storage) {
    TMemberSpec spec = Base(cls, "25.2");
    spec.FluidKindPermeability = false;
    spec.Kind = "finite conductivity, dual porosity, by identifier";
    spec.Dimensionless.Parts[0] = DualFractureDim;
    spec.Kernel = {.Laplace = &DualPorosityFracture, .Inputs = DualFractureInputs};
    spec.Conversion = IdentifiedConversion;
    if (storage != 0) {
        spec = Amplitude(spec, storage, "TModel1219");
    }
    return spec;
}

constexpr TMemberSpec TwoZone(std::string_view cls, int storage) {
    TMemberSpec spec = Base(cls, "25.2");
    spec.Dimensionless.Parts[0] = storage == 0 ? std::span<const TListEntry>(TwoZoneDim)
                                               : std::span<const TListEntry>(TwoZoneEarlyLateDim);
    spec.Kind = "two zones";
    spec.Kernel = {.Laplace = &TwoZones,
                   .Inputs = storage == 0
                                 ? std::span<const std::string_view>(TwoZoneInputs)
                                 : std::span<const std::string_view>(TwoZoneEarlyLateInputs)};
    spec.Conversion = storage == 0 ? std::span<const TConversionRule>(TwoZoneConversion)
                                   : std::span<const TConversionRule>(TwoZoneEarlyLateConversion);
    spec.ZhtzDots = RootZhtzDots;
    spec.Estimate = &Estimate;
    // The outer zone's radial flow: 1/2 over the mobility ratio (2 by default).
    spec.Invariants = {.Late = TLate::Radial, .DerivativeLevel = 0.25};
    if (storage != 0) {
        spec.Storage =
            storage == 1 ? EarlyLateLaw<TStorageKind::F>() : EarlyLateLaw<TStorageKind::H>();
        spec.Invariants.ConstantStorageSibling = "TModel1201";
        spec.Invariants.EarlyStorage = "60.8";
    }
    return spec;
}

constexpr TMemberSpec ThreeZone(std::string_view cls, int storage) {
    TMemberSpec spec = Base(cls, "25.2");
    spec.Dimensionless.Parts[0] = ThreeZoneDim;
    spec.Kind = "three zones";
    spec.Kernel = {.Laplace = &ThreeZones, .Inputs = ThreeZoneInputs};
    spec.Conversion = ThreeZoneConversion;
    spec.SecondConversion = {};
    spec.Skin = "25.1";
    spec.ZhtzDots = RootZhtzDots;
    spec.Estimate = &Estimate;
    // The outermost zone's radial flow: 1/2 over its mobility ratio (4 by default).
    spec.Invariants = {.Late = TLate::Radial, .DerivativeLevel = 0.125};
    if (storage != 0) {
        spec.Dimensionless.Parts[1] = AmplitudeDim;
        spec.Storage = AmplitudeOf(storage, ThreeZoneAmplitudeInputs);
        spec.Invariants.ConstantStorageSibling = "TModel1202";
    }
    return spec;
}

constexpr TMemberSpec Members[] = {
    Segmented("TModel12", 0, ""),
    Segmented("TModel12F", 1, ""),
    Segmented("TModel12H", 2, ""),
    Segmented("TModel1211", 0, "N"),
    Segmented("TModel1212", 0, "P"),
    Segmented("TModel1231", 1, "N"),
    Segmented("TModel1232", 1, "P"),
    Segmented("TModel1251", 2, "N"),
    Segmented("TModel1252", 2, "P"),
    ClosedForm("TModel1217", 0, 0, "25.2"),
    Amplitude(ClosedForm("TModel1237", 0, 0, "25.2"), 1, "TModel1217"),
    Amplitude(ClosedForm("TModel1257", 0, 0, "25.2"), 2, "TModel1217"),
    SensitiveSingle("TModel1214", 0, 0, ""),
    SensitiveSingle("TModel1234", 0, 1, "TModel1214"),
    SensitiveSingle("TModel1254", 0, 2, "TModel1214"),
    ClosedForm("TModel1218", 0, 1, ""),
    Amplitude(ClosedForm("TModel1238", 0, 1, ""), 1, "TModel1218"),
    Amplitude(ClosedForm("TModel1258", 0, 1, ""), 2, "TModel1218"),
    SensitiveDual("TModel1213", 0, 0, ""),
    SensitiveDual("TModel1233", 0, 1, "TModel1213"),
    SensitiveDual("TModel1253", 0, 2, "TModel1213"),
    ClosedForm("TModel1220", 0, 2, ""),
    Amplitude(ClosedForm("TModel1240", 0, 2, ""), 1, "TModel1220"),
    Amplitude(ClosedForm("TModel1260", 0, 2, ""), 2, "TModel1220"),
    ClosedForm("TModel1221", 1, 2, ""),
    Amplitude(ClosedForm("TModel1241", 1, 2, ""), 1, "TModel1221"),
    Amplitude(ClosedForm("TModel1261", 1, 2, ""), 2, "TModel1221"),
    SensitiveSingle("TModel1215", 1, 0, ""),
    SensitiveSingle("TModel1235", 1, 1, "TModel1215"),
    SensitiveSingle("TModel1255", 1, 2, "TModel1215"),
    SensitiveDual("TModel1216", 1, 0, ""),
    SensitiveDual("TModel1236", 1, 1, "TModel1216"),
    SensitiveDual("TModel1256", 1, 2, "TModel1216"),
    Identified("TModel1219", 0),
    Identified("TModel1239", 1),
    Identified("TModel1259", 2),
    TwoZone("TModel1201", 0),
    TwoZone("TModel1201F", 1),
    TwoZone("TModel1201H", 2),
    ThreeZone("TModel1202", 0),
    ThreeZone("TModel1202F", 1),
    ThreeZone("TModel1202H", 2),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model12
