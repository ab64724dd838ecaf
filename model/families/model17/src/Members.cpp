// The member table of the power-law fluid family: the infinite well, its
// straight and circular boundaries, the two composites and the easy-flow
// reservoir with constant storage; their F- and H-type twins, the early/late
// law on the infinite well, the circles and the composites, the amplitude law
// on the lines, the easy-flow reservoir and the composite TModel17011F/H.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/model17/Models.h"
#include "tavix/families/model17/PowerLaw.h"

#include <array>
#include <cmath>

namespace tavix::model17 {

namespace {

using namespace families;

// ---- Kernels --------------------------------------------------------------------------------
// In: CD, S, n (E for the easy-flow reservoir), then the member's geometry.

TKernelResult Well(double s, const TKernelCall& call, const TKernelResult& impedance) {
    return impedance ? PowerLawWell(s, call.In[0], impedance.Value) : impedance;
}

TKernelResult Infinite(double s, const TKernelCall& call) {
    return Well(s, call, InfiniteImpedance(*call.Bessel, s, call.In[2], call.In[1]));
}

TKernelResult Line(double s, const TKernelCall& call) {
    return Well(s, call,
                LineImpedance(*call.Bessel, s, call.In[2], call.In[1], call.In[3],
                              call.Spec.Boundary.Sides[0]));
}

TKernelResult Circle(double s, const TKernelCall& call) {
    return Well(s, call,
                CircleImpedance(*call.Bessel, s, call.In[2], call.In[1], call.In[3],
                                call.Spec.Boundary.Sides[0]));
}

// In: CD, S, n, RD, M.
TKernelResult PowerLawInside(double s, const TKernelCall& call) {
    return Well(
        s, call,
        PowerLawInsideImpedance(*call.Bessel, s, call.In[2], call.In[1], call.In[3], call.In[4]));
}

// In: CD, S, n, RD, M, etaD.
TKernelResult NewtonianInside(double s, const TKernelCall& call) {
    return Well(s, call,
                NewtonianInsideImpedance(*call.Bessel, s, call.In[2], call.In[1], call.In[3],
                                         call.In[4], call.In[5]));
}

// In: CD, S, E. The easy-flow reservoir: index n = e^E - 1 and diffusivity 1/E
// from its one parameter (E = ln 2: Darcy flow with the diffusivity 1/ln 2).
TKernelResult EasyFlow(double s, const TKernelCall& call) {
    const double e = call.In[2];
    if (!(e > 0.0) || !std::isfinite(e)) {
        return OutOfRange("the easy-flow parameter E not above 0");
    }
    return Well(s, call, InfiniteImpedance(*call.Bessel, s, std::expm1(e), call.In[1], 1.0 / e));
}

// ---- Lists ----------------------------------------------------------------------------------

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
constexpr TListEntry Index = {
    .Code = "34.1", .Default = 0.6, .Domain = TDomain::UpToOne, .Label = "n"};
constexpr TListEntry RootOwn[] = {Index};
constexpr TListEntry LineOwn[] = {Index, DistanceEntry("9.3", 100.0)};
constexpr TListEntry CircleOwn[] = {Index,
                                    {.Code = "9.8",
                                     .Default = 1000.0,
                                     .Domain = TDomain::AboveOne,
                                     .Label = "the circle's radius"}};
constexpr TListEntry InnerRadius = {
    .Code = "9.12", .Default = 10.0, .Domain = TDomain::AboveOne, .Label = "RD"};
constexpr TListEntry Mobility = {
    .Code = "18.5", .Default = 2.0, .Domain = TDomain::Positive, .Label = "M"};
constexpr TListEntry CompositeOwn[] = {Index, InnerRadius, Mobility};
constexpr TListEntry OuterOwn[] = {
    Index,
    InnerRadius,
    Mobility,
    {.Code = "38.6", .Default = 1.0, .Domain = TDomain::Positive, .Label = "etaD"}};
constexpr TListEntry EasyFlowOwn[] = {
    {.Code = "38.9", .Default = 0.5, .Domain = TDomain::Positive, .Label = "E", .Key = "38.9@E"}};
constexpr TListEntry AmplitudeDim[] = {
    {.Code = "9.14", .Default = -0.2, .Label = "CphiD"},
    {.Code = "9.16", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};

constexpr std::string_view RootInputs[] = {"9.1", "17.2", "34.1"};
constexpr std::string_view LineInputs[] = {"9.1", "17.2", "34.1", "9.3"};
constexpr std::string_view CircleInputs[] = {"9.1", "17.2", "34.1", "9.8"};
constexpr std::string_view CompositeInputs[] = {"9.1", "17.2", "34.1", "9.12", "18.5"};
constexpr std::string_view OuterInputs[] = {"9.1", "17.2", "34.1", "9.12", "18.5", "38.6"};
constexpr std::string_view EasyFlowInputs[] = {"9.1", "17.2", "38.9"};
constexpr std::string_view AmplitudeInputs[] = {"9.1", "9.14", "9.16"};

constexpr TKeyOverride AmplitudeKeys[] = {{"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};
constexpr TKeyOverride EasyFlowKeys[] = {{"38.9", "38.9@E"}};
constexpr TKeyOverride EasyFlowAmplitudeKeys[] = {
    {"38.9", "38.9@E"}, {"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};

// ---- Conversions ----------------------------------------------------------------------------

template <std::size_t... N>
constexpr auto Join(const std::array<TConversionRule, N>&... parts) {
    std::array<TConversionRule, (N + ...)> all{};
    std::size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + i), i += N), ...);
    return all;
}

constexpr auto Copy = TConversion::Copy;
constexpr std::array<TConversionRule, 3> HeadRules = {
    {{TConversion::Storage, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Copy, "34.1", "34.1"}}};
constexpr std::array<TConversionRule, 2> HeadNoIndex = {
    {{TConversion::Storage, "17.1", "9.1"}, {Copy, "17.2", "17.2"}}};
// The early storage like C; the time of the change with the model's own time
// factor, as tD = TimeFactor t (the mobility members' time factor has no
// viscosity, the others' the permeability and viscosity).
constexpr std::array<TConversionRule, 2> EarlyLateRules = {
    {{TConversion::Storage, "21.5", "60.8"}, {TConversion::StorageTime, "21.4", "60.9"}}};
constexpr std::array<TConversionRule, 2> AmplitudeRules = {
    {{Copy, "21.1", "9.14", true}, {Copy, "21.2", "9.16", true}}};
constexpr std::array<TConversionRule, 1> LineRules = {{{TConversion::Length, "11.1", "9.3"}}};
constexpr std::array<TConversionRule, 1> CircleRules = {{{TConversion::Length, "10.1", "9.8"}}};
// RD both ways, M = lambda1/lambda2 one way (not while lambda2 is 0).
constexpr std::array<TConversionRule, 2> CompositeRules = {
    {{TConversion::Length, "18.4", "9.12"}, {TConversion::Ratio, "18.13", "18.5", true}}};
constexpr std::array<TConversionRule, 1> EtaRules = {{{Copy, "38.6", "38.6"}}};
constexpr std::array<TConversionRule, 1> EasyFlowRules = {{{Copy, "38.9", "38.9", true}}};

constexpr auto RootConstant = HeadRules;
constexpr auto RootEarly = Join(HeadRules, EarlyLateRules);
constexpr auto LineConstant = Join(HeadRules, LineRules);
constexpr auto LineAmplitude = Join(HeadRules, LineRules, AmplitudeRules);
constexpr auto CircleConstant = Join(HeadRules, CircleRules);
constexpr auto CircleEarly = Join(HeadRules, EarlyLateRules, CircleRules);
constexpr auto CompositeConstant = Join(HeadRules, CompositeRules);
constexpr auto CompositeEarly = Join(HeadRules, EarlyLateRules, CompositeRules);
constexpr auto CompositeAmplitude = Join(HeadRules, CompositeRules, AmplitudeRules);
constexpr auto OuterConstant = Join(HeadRules, CompositeRules, EtaRules);
constexpr auto OuterEarly = Join(HeadRules, EarlyLateRules, CompositeRules, EtaRules);
constexpr auto EasyFlowConstant = Join(HeadNoIndex, EasyFlowRules);
constexpr auto EasyFlowAmplitude = Join(HeadNoIndex, EasyFlowRules, AmplitudeRules);

// ---- Rows -----------------------------------------------------------------------------------

// The storage of a row: constant, the early/late law (CaD, alphaD after S) or
// the amplitude law (CphiD, alphaD at the end).
enum class TStore : unsigned char { Constant, EarlyF, EarlyH, AmplitudeF, AmplitudeH };

// What a kind of member is: its own list part, kernel, conversions by storage,
// geometry and analysis.
struct TShape {
    std::span<const TListEntry> Own{};
    TLaplaceKernel Kernel = nullptr;
    std::span<const std::string_view> Inputs{};
    std::span<const TConversionRule> Constant{}, Early{}, Amplitude{};
    TGeometry Geometry = TGeometry::Infinite;
    std::span<const std::string_view> Codes{};
    TEstimateStrategy Estimate = nullptr;
    TFactor Factor = TFactor::Base;
    std::string_view Kind{};
};

constexpr int RootSegments17[] = {1, 2};
constexpr int StorageSegment[] = {1};

constexpr TMemberSpec Make(std::string_view cls, const TShape& shape, TStore store,
                           std::string_view sides = {}, std::string_view constantTwin = {}) {
    TMemberSpec spec{.ClassName = cls, .Kind = shape.Kind};
    spec.FluidKindPermeability = shape.Factor == TFactor::Base || shape.Kernel == &EasyFlow;
    spec.Factors.Kind = shape.Factor;
    spec.Dimensionless.Parts[0] = Head;
    spec.Dimensionless.Parts[2] = shape.Own;
    spec.Kernel = {.Laplace = shape.Kernel, .Inputs = shape.Inputs};
    spec.Segments = shape.Factor == TFactor::Base || shape.Kernel == &EasyFlow
                        ? std::span<const int>(RootSegments17)
                        : std::span<const int>(StorageSegment);
    spec.Estimate = shape.Estimate;
    spec.Conversion = shape.Constant;
    spec.FitKeys = shape.Kernel == &EasyFlow ? std::span<const TKeyOverride>(EasyFlowKeys)
                                             : std::span<const TKeyOverride>{};
    if (shape.Geometry != TGeometry::Infinite) {
        spec.Boundary = {.Geometry = shape.Geometry,
                         .Sides = sides,
                         .Codes = shape.Codes,
                         .Placement = TPlacement::InKernel};
        spec.Invariants.InfiniteSibling = "TModel17";
        spec.Invariants.Late = shape.Geometry == TGeometry::Circle
                                   ? LateOf(sides, TLate::UnitSlope)
                                   : LateOf(sides, TLate::Unchecked);
        spec.StehfestTerms = StehfestTermsOf(sides);
    }
    if (shape.Factor == TFactor::Mobility && shape.Kernel != &EasyFlow) {
        // The handover between the zones is more than eight terms follow (0.13 %
        // off the high-precision curve at RD 20, 6e-5 with twelve).
        spec.StehfestTerms = 12;
    }
    const bool early = store == TStore::EarlyF || store == TStore::EarlyH;
    const TStorageKind kind =
        store == TStore::EarlyF || store == TStore::AmplitudeF ? TStorageKind::F : TStorageKind::H;
    if (early) {
        spec.Dimensionless.Parts[1] = ChangingStorageDim;
        spec.Conversion = shape.Early;
        spec.Storage = {.Key = kind == TStorageKind::F ? TStorageKey::ChangingF
                                                       : TStorageKey::ChangingH,
                        .Apply = kind == TStorageKind::F ? &EarlyLateStorage<TStorageKind::F>
                                                         : &EarlyLateStorage<TStorageKind::H>,
                        .Inputs = ChangingStorageInputs,
                        .NeedsPositive = "9.1",
                        .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
        spec.Invariants.EarlyStorage = "60.8";
        // Twelve terms follow the storage's early change (eight leave 0.3 % at
        // CaD = CD/10); the constant-storage sibling, inverted with its own
        // terms, is compared in Laplace space by the family's tests.
        spec.StehfestTerms = 12;
    } else if (store != TStore::Constant) {
        spec.Dimensionless.Parts[3] = AmplitudeDim;
        spec.Conversion = shape.Amplitude;
        spec.FitKeys = shape.Kernel == &EasyFlow
                           ? std::span<const TKeyOverride>(EasyFlowAmplitudeKeys)
                           : std::span<const TKeyOverride>(AmplitudeKeys);
        spec.Storage = {.Key = kind == TStorageKind::F ? TStorageKey::ChangingF
                                                       : TStorageKey::ChangingH,
                        .Apply = kind == TStorageKind::F ? &AmplitudeStorage<TStorageKind::F>
                                                         : &AmplitudeStorage<TStorageKind::H>,
                        .Inputs = AmplitudeInputs,
                        .Neutral = {.Code = "9.14", .Value = 0.0}};
    }
    if (store != TStore::Constant) {
        spec.Invariants.ConstantStorageSibling = early ? std::string_view{} : constantTwin;
        spec.Invariants.Humps = true;
        spec.Invariants.InfiniteSibling = {};
    }
    return spec;
}

constexpr auto Bounded = &StartThenRoot<TStartBounds::Unchanged>;

constexpr TShape Root{.Own = RootOwn,
                      .Kernel = &Infinite,
                      .Inputs = RootInputs,
                      .Constant = RootConstant,
                      .Early = RootEarly,
                      .Estimate = &EstimateRadialAndStorage};
constexpr TShape LineShape{.Own = LineOwn,
                           .Kernel = &Line,
                           .Inputs = LineInputs,
                           .Constant = LineConstant,
                           .Amplitude = LineAmplitude,
                           .Geometry = TGeometry::Line,
                           .Codes = LineCodes,
                           .Estimate = Bounded};
constexpr TShape CircleShape{.Own = CircleOwn,
                             .Kernel = &Circle,
                             .Inputs = CircleInputs,
                             .Constant = CircleConstant,
                             .Early = CircleEarly,
                             .Geometry = TGeometry::Circle,
                             .Codes = CircleCodes,
                             .Estimate = Bounded};
constexpr TShape PowerLawInsideShape{.Own = CompositeOwn,
                                     .Kernel = &PowerLawInside,
                                     .Inputs = CompositeInputs,
                                     .Constant = CompositeConstant,
                                     .Early = CompositeEarly,
                                     .Amplitude = CompositeAmplitude,
                                     .Factor = TFactor::Mobility,
                                     .Kind = "power-law inner zone"};
constexpr TShape NewtonianInsideShape{.Own = OuterOwn,
                                      .Kernel = &NewtonianInside,
                                      .Inputs = OuterInputs,
                                      .Constant = OuterConstant,
                                      .Early = OuterEarly,
                                      .Factor = TFactor::Mobility,
                                      .Kind = "power-law outer zone"};
constexpr TShape EasyFlowShape{.Own = EasyFlowOwn,
                               .Kernel = &EasyFlow,
                               .Inputs = EasyFlowInputs,
                               .Constant = EasyFlowConstant,
                               .Amplitude = EasyFlowAmplitude,
                               .Factor = TFactor::Mobility,
                               .Kind = "easy flow"};

// TModel17011F/H: the composite of TModel1701F/H with the amplitude law.
constexpr TMemberSpec WithAmplitude(TMemberSpec spec) {
    spec.Kind = "power-law inner zone, storage amplitude";
    return spec;
}

constexpr auto EF = TStore::EarlyF;
constexpr auto EH = TStore::EarlyH;
constexpr auto AF = TStore::AmplitudeF;
constexpr auto AH = TStore::AmplitudeH;
constexpr auto C = TStore::Constant;

constexpr TMemberSpec Members[] = {
    Make("TModel17", Root, C),
    Make("TModel1711", LineShape, C, "P"),
    Make("TModel1721", LineShape, C, "N"),
    Make("TModel1731", CircleShape, C, "P"),
    Make("TModel1741", CircleShape, C, "N"),
    Make("TModel1701", PowerLawInsideShape, C),
    Make("TModel17012", NewtonianInsideShape, C),
    Make("TModel1751", EasyFlowShape, C),

    Make("TModel17F", Root, EF, {}, "TModel17"),
    Make("TModel1711F", LineShape, AF, "P", "TModel1711"),
    Make("TModel1721F", LineShape, AF, "N", "TModel1721"),
    Make("TModel1731F", CircleShape, EF, "P", "TModel1731"),
    Make("TModel1741F", CircleShape, EF, "N", "TModel1741"),
    Make("TModel1701F", PowerLawInsideShape, EF, {}, "TModel1701"),
    WithAmplitude(Make("TModel17011F", PowerLawInsideShape, AF, {}, "TModel1701")),
    Make("TModel17012F", NewtonianInsideShape, EF, {}, "TModel17012"),
    Make("TModel1751F", EasyFlowShape, AF, {}, "TModel1751"),

    Make("TModel17H", Root, EH, {}, "TModel17"),
    Make("TModel1711H", LineShape, AH, "P", "TModel1711"),
    Make("TModel1721H", LineShape, AH, "N", "TModel1721"),
    Make("TModel1731H", CircleShape, EH, "P", "TModel1731"),
    Make("TModel1741H", CircleShape, EH, "N", "TModel1741"),
    Make("TModel1701H", PowerLawInsideShape, EH, {}, "TModel1701"),
    WithAmplitude(Make("TModel17011H", PowerLawInsideShape, AH, {}, "TModel1701")),
    Make("TModel17012H", NewtonianInsideShape, EH, {}, "TModel17012"),
    Make("TModel1751H", EasyFlowShape, AH, {}, "TModel1751"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model17
