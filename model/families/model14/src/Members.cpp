// The member table of the uniform-flux fracture family: one row per class, on
// the families' generic composition, with the shared fracture sources. Every
// member reads its fracture where the root does, at the well (the fracture's
// centre): the bounded members are the root's fracture with their boundary,
// and a boundary moved far away gives the root's curve. (Read at 0.732
// half-lengths the same source is the infinite-conductivity equivalent, the
// fracture of model13 and of the descriptors' infinite-conductivity blocks.)
//
// Storage: TModel1413 and TModel1414 take the early/late law of their second
// storage "21.5" and its time "21.4" (made dimensionless with the model's own
// time factor, as tD is); the bounded F and H members the amplitude law of their
// "60.8" and "60.9", entered dimensionless and copied.

#include "tavix/families/common/FractureAnalysis.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/model14/Models.h"

#include <cmath>

namespace tavix::model14 {

namespace {

using namespace families;

// ---- Kernels ------------------------------------------------------------------------

// In: CD, S. The fracture read at its centre.
TKernelResult Root(double s, const TKernelCall& call) {
    const double u = std::sqrt(s);
    return FiniteOrNoValue(StorageSkin(s, UniformFluxFracture(u, 0.0), call.In[0], call.In[1]));
}

// In: CD, S, reD. Read at the centre, with the circle's outer term (exact
// there: only the circle's axially symmetric field reaches the centre).
TKernelResult Circle(double s, const TKernelCall& call) {
    const double u = std::sqrt(s);
    const bool closed = call.Spec.Boundary.Sides[0] == 'N';
    const double sp = UniformFluxFracture(u, 0.0) + CircleCorrection(u, call.In[2], 0.0, closed);
    return FiniteOrNoValue(StorageSkin(s, sp, call.In[0], call.In[1]));
}

// In: CD, S, LD. Read at the centre, with the image fracture beyond the line.
TKernelResult Line(double s, const TKernelCall& call) {
    const double u = std::sqrt(s);
    const int sign = call.Spec.Boundary.Sides[0] == 'N' ? 1 : -1;
    const double sp = UniformFluxFracture(u, 0.0) + sign * CollinearImage(u, call.In[2], 0.0);
    return FiniteOrNoValue(StorageSkin(s, sp, call.In[0], call.In[1]));
}

// ---- Lists ---------------------------------------------------------------------------

constexpr double DefaultStorage = 10.0;
constexpr double DefaultSkin = 0.1;

constexpr TListEntry RootDim[] = {
    {.Code = "9.1", .Default = DefaultStorage, .Domain = TDomain::NonNegative, .Label = "CD"},
    FaceSkinEntry("27.2", DefaultSkin)};
constexpr TListEntry CircleDim[] = {{.Code = "9.8",
                                     .Default = 3000.0,
                                     .Domain = TDomain::AboveOne,
                                     .Label = "the circle's radius"}};
constexpr TListEntry LineDim[] = {
    {.Code = "9.3", .Default = 50.0, .Domain = TDomain::AboveOne, .Label = "the line's distance"}};
constexpr TListEntry CircleAmplitudeDim[] = {
    {.Code = "9.14", .Default = -0.2, .Label = "CphiD"},
    {.Code = "9.16", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "alphaD"}};
constexpr TListEntry LineAmplitudeDim[] = {
    {.Code = "21.1", .Default = -0.2, .Label = "CphiD"},
    {.Code = "21.2", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "alphaD"}};

constexpr TListEntry SecondA[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"},
                                  {"27.2"}, {"17.1"}, {"27.3"}, {"17.20"}};
constexpr TListEntry LineSecond[] = {{"11.1"}};

constexpr std::string_view RootInputs[] = {"9.1", "27.2"};
constexpr std::string_view CircleInputs[] = {"9.1", "27.2", "9.8"};
constexpr std::string_view LineInputs[] = {"9.1", "27.2", "9.3"};
constexpr std::string_view CircleCodes[] = {"9.8"};
constexpr std::string_view LineCodes[] = {"9.3"};
constexpr std::string_view EarlyLateInputs[] = {"9.1", "60.8", "60.9"};
constexpr std::string_view CircleAmplitudeInputs[] = {"9.1", "9.14", "9.16"};
constexpr std::string_view LineAmplitudeInputs[] = {"9.1", "21.1", "21.2"};

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto L = TConversion::Length;
constexpr TConversionRule RootConversion[] = {{C, "17.1", "9.1"}, {Copy, "27.1", "27.2"}};
constexpr TConversionRule EarlyLateConversion[] = {{C, "17.1", "9.1"},
                                                   {Copy, "27.1", "27.2"},
                                                   {C, "21.5", "60.8"},
                                                   {TConversion::StorageTime, "21.4", "60.9"}};
constexpr TConversionRule CircleConversion[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "27.2"}, {L, "60.4", "9.8"}};
constexpr TConversionRule CircleAmplitudeConversion[] = {{C, "17.1", "9.1"},
                                                         {Copy, "17.2", "27.2"},
                                                         {L, "60.4", "9.8"},
                                                         {Copy, "60.8", "9.14"},
                                                         {Copy, "60.9", "9.16"}};
constexpr TConversionRule LineConversion[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "27.2"}, {L, "60.19", "9.3"}};
constexpr TConversionRule LineAmplitudeConversion[] = {{C, "17.1", "9.1"},
                                                       {Copy, "17.2", "27.2"},
                                                       {L, "60.19", "9.3"},
                                                       {Copy, "60.8", "21.1"},
                                                       {Copy, "60.9", "21.2"}};
constexpr TConversionRule SecondConversion[] = {{TConversion::StorageNoThickness, "17.1", "9.1"},
                                                {Copy, "27.2", "27.2"}};

constexpr int Segments[] = {1, 14, 18};

// ---- Rows ------------------------------------------------------------------------------

constexpr TMemberSpec Base(std::string_view cls, std::string_view lengthCode) {
    TMemberSpec spec{.ClassName = cls};
    spec.Dimensionless.Parts[0] = RootDim;
    spec.Second.Parts[0] = SecondA;
    spec.Skin = "27.2";
    spec.Length = {lengthCode};
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {lengthCode}};
    spec.Conversion = RootConversion;
    spec.SecondConversion = SecondConversion;
    spec.Kernel = {.Laplace = &Root, .Inputs = RootInputs};
    spec.Segments = Segments;
    spec.Invariants = {.Late = TLate::Radial};
    return spec;
}

constexpr TMemberSpec RootMember() {
    TMemberSpec spec = Base("TModel14", "27.3");
    spec.FluidKindPermeability = true;
    return spec;
}

template <TStorageKind Kind>
constexpr TMemberSpec EarlyLate(std::string_view cls) {
    TMemberSpec spec = RootMember();
    spec.ClassName = cls;
    spec.Dimensionless.Parts[1] = EarlyLateStorageDim;
    spec.Conversion = EarlyLateConversion;
    spec.Storage = {.Key =
                        Kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                    .Apply = &EarlyLateStorage<Kind>,
                    .Inputs = EarlyLateInputs,
                    .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
    spec.Invariants.ConstantStorageSibling = "TModel14";
    spec.Invariants.EarlyStorage = "60.8";
    return spec;
}

void EstimateCircle(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    EstimateFracture(model, well,
                     {.RadialSegment = 18,
                      .SkinCode = "17.2",
                      .HalfLengthCode = "25.2",
                      .Bounds = TFractureAnalysis::TBounds::Widen,
                      .SkinFromLinearLine = true});
}

constexpr TMemberSpec CircleMember(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Base(cls, "25.2");
    spec.Dimensionless.Parts[1] = CircleDim;
    spec.Conversion = CircleConversion;
    spec.SecondConversion = {};
    spec.Kernel = {.Laplace = &Circle, .Inputs = CircleInputs};
    spec.Boundary = {.Geometry = TGeometry::Circle,
                     .Sides = sides,
                     .Codes = CircleCodes,
                     .Placement = TPlacement::InKernel};
    spec.Invariants = {.Late = sides == "N" ? TLate::UnitSlope : TLate::LevelsOff,
                       .InfiniteSibling = "TModel14"};
    return spec;
}

constexpr TMemberSpec LineMember(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Base(cls, "25.2");
    spec.Dimensionless.Parts[1] = LineDim;
    spec.Second.Parts[0] = LineSecond;
    spec.Conversion = LineConversion;
    spec.SecondConversion = {};
    spec.Kernel = {.Laplace = &Line, .Inputs = LineInputs};
    spec.Boundary = {.Geometry = TGeometry::Line,
                     .Sides = sides,
                     .Codes = LineCodes,
                     .Placement = TPlacement::InKernel};
    spec.Segments = {};
    spec.Invariants = {.Late = sides == "N" ? TLate::Radial : TLate::LevelsOff,
                       .DerivativeLevel = 1.0,
                       .InfiniteSibling = "TModel14"};
    return spec;
}

// The changing-storage twin of a bounded member: the amplitude law of its copied
// "60.8" and "60.9".
template <TStorageKind Kind>
constexpr TMemberSpec Amplitude(TMemberSpec spec, std::string_view cls, std::string_view sibling) {
    const bool circle = spec.Boundary.Geometry == TGeometry::Circle;
    spec.ClassName = cls;
    spec.Dimensionless.Parts[2] = circle ? CircleAmplitudeDim : LineAmplitudeDim;
    spec.Conversion = circle ? std::span<const TConversionRule>(CircleAmplitudeConversion)
                             : std::span<const TConversionRule>(LineAmplitudeConversion);
    spec.Storage = {.Key =
                        Kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                    .Apply = &AmplitudeStorage<Kind>,
                    .Inputs = circle ? std::span<const std::string_view>(CircleAmplitudeInputs)
                                     : std::span<const std::string_view>(LineAmplitudeInputs),
                    .Neutral = {.Code = circle ? "9.14" : "21.1", .Value = 0.0}};
    spec.Estimate = nullptr;
    spec.Invariants.InfiniteSibling = {};
    spec.Invariants.ConstantStorageSibling = sibling;
    return spec;
}

constexpr TMemberSpec WithEstimate(TMemberSpec spec) {
    spec.Estimate = &EstimateCircle;
    return spec;
}

constexpr auto F = TStorageKind::F;
constexpr auto H = TStorageKind::H;

constexpr TMemberSpec Members[] = {
    RootMember(),
    EarlyLate<F>("TModel1413"),
    EarlyLate<H>("TModel1414"),
    WithEstimate(CircleMember("TModel1401", "N")),
    Amplitude<F>(CircleMember("", "N"), "TModel1401F", "TModel1401"),
    Amplitude<H>(CircleMember("", "N"), "TModel1401H", "TModel1401"),
    CircleMember("TModel1402", "P"),
    Amplitude<F>(CircleMember("", "P"), "TModel1402F", "TModel1402"),
    Amplitude<H>(CircleMember("", "P"), "TModel1402H", "TModel1402"),
    LineMember("TModel1411", "N"),
    Amplitude<F>(LineMember("", "N"), "TModel1411F", "TModel1411"),
    Amplitude<H>(LineMember("", "N"), "TModel1411H", "TModel1411"),
    LineMember("TModel1415", "P"),
    Amplitude<F>(LineMember("", "P"), "TModel1415F", "TModel1415"),
    Amplitude<H>(LineMember("", "P"), "TModel1415H", "TModel1415"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model14
