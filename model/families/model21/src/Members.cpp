// The member table of the composite and special-physics family: one row per
// class on the families' generic composition, and the kernels in the shapes
// the rows name.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/model21/Kernels.h"
#include "tavix/families/model21/Models.h"
#include "tavix/model/FlowSegment.h"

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

// The power-law outer zone's argument g = sqrt((M / R^(1-n)) n s / omega) / b; at
// n = 1 the Darcy zone's sqrt(M s / omega).
double PowerLawArgument(double s, double n, double m, double omega, double r) {
    return std::sqrt(m / std::pow(r, 1.0 - n) * n * s / omega) / (0.5 * (3.0 - n));
}

TOuterBoundary OuterOf(const TKernelCall& call) {
    const std::string_view sides = call.Spec.Boundary.Sides;
    return sides.empty()     ? TOuterBoundary::Infinite
           : sides[0] == 'N' ? TOuterBoundary::Closed
                             : TOuterBoundary::ConstantPressure;
}

// The heat-loss well zone (Darcy, out to R) in a power-law outer zone: the
// outer zone's flux divided by M at R, the interface skin Sf R p'. In: CD, S,
// Sf, n, M, omega, R, Hl [, Re].
TKernelResult PowerLawOuter(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const TOuterBoundary outer = OuterOf(call);
    if (!IsPositive(in[4]) || !IsPositive(in[5])) {
        return OutOfRange("M or omega not a positive number");
    }
    const TCompositeZone zones[] = {
        {.Argument = std::sqrt(s),
         .OuterRadius = in[6],
         .FluxRatio = in[4],
         .InterfaceSkin = in[2]},
        {.Fluid = TZoneFluid::PowerLaw,
         .Argument = PowerLawArgument(s, in[3], in[4], in[5], in[6]),
         .Index = in[3],
         .OuterRadius = outer == TOuterBoundary::Infinite ? INFINITY : in[8]}};
    return HeatLossCompositeWellTerm(
        s, {.Storage = in[0], .Skin = in[1], .HeatLoss = in[7], .Zones = zones, .Outer = outer},
        call.Bessel);
}

// The same with a Darcy outer zone, q = sqrt(M s / omega). In: CD, S, Sf, M,
// omega, R, Hl [, Re].
TKernelResult DarcyOuter(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const TOuterBoundary outer = OuterOf(call);
    if (!IsPositive(in[3]) || !IsPositive(in[4])) {
        return OutOfRange("M or omega not a positive number");
    }
    const TCompositeZone zones[] = {
        {.Argument = std::sqrt(s),
         .OuterRadius = in[5],
         .FluxRatio = in[3],
         .InterfaceSkin = in[2]},
        {.Argument = std::sqrt(in[3] * s / in[4]),
         .OuterRadius = outer == TOuterBoundary::Infinite ? INFINITY : in[7]}};
    return HeatLossCompositeWellTerm(
        s, {.Storage = in[0], .Skin = in[1], .HeatLoss = in[6], .Zones = zones, .Outer = outer},
        call.Bessel);
}

// Two Darcy zones (the well's to R1, the ring to R2 with the argument sqrt(g s))
// and a power-law outer zone of argument sqrt(n (M23 / R2^(1-n)) M12 s / d) / b;
// M12 and M23 multiply the inner side's gradient at R1 and R2, the interface
// skin Sf R2 p' at R2. In: CD, S, Sf, d, n, Hl, g, R1, R2, M12, M23 [, Re].
TKernelResult DarcyDarcyPowerLaw(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const TOuterBoundary outer = OuterOf(call);
    const double n = in[4];
    if (!IsPositive(in[3]) || !IsPositive(in[6]) || !IsPositive(in[9]) || !IsPositive(in[10])) {
        return OutOfRange("d, g, M12 or M23 not a positive number");
    }
    if (!(in[8] > in[7])) {
        return OutOfRange("the second zone radius not beyond the first");
    }
    const double outerArgument =
        std::sqrt(n * in[10] / std::pow(in[8], 1.0 - n) * in[9] * s / in[3]) / (0.5 * (3.0 - n));
    const TCompositeZone zones[] = {
        {.Argument = std::sqrt(s), .OuterRadius = in[7], .FluxRatio = in[9]},
        {.Argument = std::sqrt(in[6] * s),
         .OuterRadius = in[8],
         .FluxRatio = in[10],
         .InterfaceSkin = in[2]},
        {.Fluid = TZoneFluid::PowerLaw,
         .Argument = outerArgument,
         .Index = n,
         .OuterRadius = outer == TOuterBoundary::Infinite ? INFINITY : in[11]}};
    return HeatLossCompositeWellTerm(
        s, {.Storage = in[0], .Skin = in[1], .HeatLoss = in[5], .Zones = zones, .Outer = outer},
        call.Bessel);
}

// The well's Darcy zone (its well face at the effective radius e^-S) out to R
// effective radii, an unbounded outer zone of diffusivity eta that flows only
// above the threshold gradient lambda; M weights the inner zone's flux at R;
// heat loss in the well's zone where the row has it. In: CD, S, R, eta,
// lambda, M [, Hl].
TKernelResult ThresholdOuter(double s, const TKernelCall& call) {
    const auto& in = call.In;
    if (!IsPositive(in[3]) || !IsPositive(in[5])) {
        return OutOfRange("eta or M not a positive number");
    }
    const double face = std::exp(-in[1]);
    const TCompositeZone zones[] = {
        {.Argument = std::sqrt(s), .OuterRadius = in[2] * face, .FluxRatio = in[5]},
        {.Fluid = TZoneFluid::Threshold, .Argument = std::sqrt(s / in[3]), .Threshold = in[4]}};
    return HeatLossCompositeWellTerm(s,
                                     {.Storage = in[0],
                                      .WellRadius = face,
                                      .HeatLoss = in.size() > 6 ? in[6] : 0.0,
                                      .Zones = zones},
                                     nullptr);
}

// The homogeneous well with heat loss and one offset well's interference w
// K0(rD u)/(s Dh), Dh = u K1(u) + CD s (K0(u) + S u K1(u)), u = sqrt(s). In: CD,
// S, rD, w, Hl.
TKernelResult HeatLossInterference(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const TCompositeZone well[] = {{.Argument = std::sqrt(s)}};
    const TKernelResult base = HeatLossCompositeWellTerm(
        s, {.Storage = in[0], .Skin = in[1], .HeatLoss = in[4], .Zones = well}, nullptr);
    if (!base) {
        return base;
    }
    const double u = std::sqrt(s);
    const TScaledBessel b = ScaledBessel(u);
    // In scaled functions: K0(rD u)/Dh = K0~(rD u) e^(-(rD - 1) u)/Dh~.
    const double dh = u * b.K1 + in[0] * s * (b.K0 + in[1] * u * b.K1);
    const TScaledBessel far = ScaledBessel(in[2] * u);
    return FiniteOrNoValue(base.Value + in[3] * far.K0 * std::exp(-(in[2] - 1.0) * u) / (s * dh));
}

// The heated zone overriding the cold oil (GravityOverrideWellTerm). In: CD, S,
// theta, Hl, eta, M, R, Hd.
TKernelResult GravityOverride(double s, const TKernelCall& call) {
    const auto& in = call.In;
    return GravityOverrideWellTerm(s, {.Storage = in[0],
                                       .Skin = in[1],
                                       .Inclination = in[2],
                                       .HeatLoss = in[3],
                                       .Diffusivity = in[4],
                                       .Mobility = in[5],
                                       .Radius = in[6],
                                       .Thickness = in[7]});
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

// The heat-loss composites' entries, in the models' list orders.
constexpr TListEntry Storage = {
    .Code = "17.1", .Default = 100.0, .Domain = NonNegative, .Label = "CD"};
constexpr TListEntry Skin17 = {.Code = "17.2", .Default = 0.0, .Label = "S"};
constexpr TListEntry Skin46 = {.Code = "46.9", .Default = 0.0, .Label = "S"};
// The skin at the front between the heated and the outer zone is a resistance
// there: below 0 it would make the flux across the front run against the
// pressure step, so it is out of range.
constexpr TListEntry InterfaceSkin = {
    .Code = "46.1", .Default = 0.0, .Domain = NonNegative, .Label = "Sf"};
constexpr TListEntry Index = {.Code = "34.1", .Default = 0.6, .Domain = Positive, .Label = "n"};
constexpr TListEntry Mobility = {.Code = "18.5", .Default = 2.0, .Domain = Positive, .Label = "M"};
constexpr TListEntry Omega = {.Code = "18.6", .Default = 1.0, .Domain = Positive, .Label = "omega"};
constexpr TListEntry Radius = {.Code = "18.4", .Default = 20.0, .Domain = AboveOne, .Label = "R"};
constexpr TListEntry Circle = {
    .Code = "18.12", .Default = 2000.0, .Domain = AboveOne, .Label = "the circle's radius"};
constexpr TListEntry HeatLoss = {
    .Code = "44.9", .Default = 1e-3, .Domain = NonNegative, .Label = "Hl"};
constexpr TListEntry Amplitude[] = {
    {.Code = "9.14", .Default = -0.2, .Label = "CphiD"},
    {.Code = "9.16", .Default = 1000.0, .Domain = NonNegative, .Label = "alphaD"}};

constexpr TListEntry PowerLawDim[] = {Storage,  Skin46, InterfaceSkin, Index,
                                      Mobility, Omega,  Radius,        HeatLoss};
constexpr TListEntry PowerLawCircleDim[] = {Storage, Skin46, InterfaceSkin, Index,   Mobility,
                                            Omega,   Radius, Circle,        HeatLoss};
// The thermal members' order; the infinite one's "18.12" is its coupling factor.
constexpr TListEntry ThermalDim[] = {Storage, Skin17,   InterfaceSkin, Index, Mobility,
                                     Omega,   HeatLoss, Radius,        Circle};
constexpr TListEntry ThermalInfiniteDim[] = {
    Storage,  Skin17,   InterfaceSkin,
    Index,    Mobility, Omega,
    HeatLoss, Radius,   {.Code = "18.12", .Default = 0.0, .Label = "X", .Key = "18.12@X"}};
constexpr TListEntry DarcyDim[] = {Storage, Skin46, InterfaceSkin, Mobility,
                                   Omega,   Radius, HeatLoss};
constexpr TListEntry DarcyCircleDim[] = {Storage, Skin46, InterfaceSkin, Mobility,
                                         Omega,   Radius, Circle,        HeatLoss};
constexpr TListEntry NonNewtonianDim[] = {
    Storage,
    Skin17,
    InterfaceSkin,
    {.Code = "18.6", .Default = 1.0, .Domain = Positive, .Label = "d", .Key = "18.6@d"},
    Index,
    HeatLoss,
    {.Code = "44.8", .Default = 1.0, .Domain = Positive, .Label = "g"},
    {.Code = "18.4", .Default = 20.0, .Domain = AboveOne, .Label = "R1"},
    {.Code = "18.12", .Default = 200.0, .Domain = AboveOne, .Label = "R2", .Key = "18.12@R2"},
    {.Code = "46.2", .Default = 1.0, .Domain = Positive, .Label = "M12", .Key = "46.2@M12"},
    {.Code = "46.3", .Default = 0.5, .Domain = Positive, .Label = "M23"}};
constexpr TListEntry NonNewtonianCircleDim[] = {
    {.Code = "10.1", .Default = 5000.0, .Domain = AboveOne, .Label = "the circle's radius"}};
constexpr TListEntry InterferenceDim[] = {
    Storage,
    Skin17,
    {.Code = "31.12", .Default = 100.0, .Domain = AboveOne, .Label = "rD", .Key = "31.12@rD"},
    {.Code = "34.1", .Default = 1.0, .Label = "w", .Key = "34.1@w"},
    HeatLoss};

constexpr std::string_view PowerLawInputs[] = {"17.1", "46.9", "46.1", "34.1",
                                               "18.5", "18.6", "18.4", "44.9"};
constexpr std::string_view PowerLawCircleInputs[] = {"17.1", "46.9", "46.1", "34.1", "18.5",
                                                     "18.6", "18.4", "44.9", "18.12"};
constexpr std::string_view ThermalInputs[] = {"17.1", "17.2", "46.1", "34.1",
                                              "18.5", "18.6", "18.4", "44.9"};
constexpr std::string_view ThermalCircleInputs[] = {"17.1", "17.2", "46.1", "34.1", "18.5",
                                                    "18.6", "18.4", "44.9", "18.12"};
constexpr std::string_view DarcyInputs[] = {"17.1", "46.9", "46.1", "18.5", "18.6", "18.4", "44.9"};
constexpr std::string_view DarcyCircleInputs[] = {"17.1", "46.9", "46.1", "18.5",
                                                  "18.6", "18.4", "44.9", "18.12"};
constexpr std::string_view NonNewtonianInputs[] = {"17.1", "17.2", "46.1",  "18.6", "34.1", "44.9",
                                                   "44.8", "18.4", "18.12", "46.2", "46.3"};
constexpr std::string_view NonNewtonianCircleInputs[] = {"17.1",  "17.2", "46.1", "18.6",
                                                         "34.1",  "44.9", "44.8", "18.4",
                                                         "18.12", "46.2", "46.3", "10.1"};
constexpr TListEntry ThresholdRadius = {
    .Code = "18.4", .Default = 20.0, .Domain = AboveOne, .Label = "R"};
constexpr TListEntry ThresholdEta = {
    .Code = "44.8", .Default = 1.0, .Domain = Positive, .Label = "eta", .Key = "44.8@eta"};
constexpr TListEntry ThresholdLambda = {
    .Code = "30.1", .Default = 1e-3, .Domain = NonNegative, .Label = "lambda"};
constexpr TListEntry ThresholdMobility = {
    .Code = "18.5", .Default = 1.0, .Domain = Positive, .Label = "M"};
constexpr TListEntry ThresholdDim[] = {Storage,      Skin17,          ThresholdRadius,
                                       ThresholdEta, ThresholdLambda, ThresholdMobility};
constexpr TListEntry ThresholdHeatDim[] = {
    Storage, Skin17, ThresholdRadius, ThresholdMobility, ThresholdEta, HeatLoss, ThresholdLambda};
constexpr std::string_view ThresholdInputs[] = {"17.1", "17.2", "18.4", "44.8", "30.1", "18.5"};
constexpr std::string_view ThresholdHeatInputs[] = {"17.1", "17.2", "18.4", "44.8",
                                                    "30.1", "18.5", "44.9"};
constexpr TListEntry OverrideDim[] = {
    Storage,
    Skin17,
    {.Code = "46.6",
     .Default = 0.5235987755982988,
     .Domain = Positive,
     .Label = "theta",
     .Key = "46.6@thetaRad"},
    HeatLoss,
    ThresholdEta,
    Mobility,
    {.Code = "18.4", .Default = 100.0, .Domain = AboveOne, .Label = "R"},
    {.Code = "18.12", .Default = 50.0, .Domain = Positive, .Label = "Hd", .Key = "18.12@Hd"}};
constexpr std::string_view OverrideInputs[] = {"17.1", "17.2", "46.6", "44.9",
                                               "44.8", "18.5", "18.4", "18.12"};
constexpr std::string_view InterferenceInputs[] = {"17.1", "17.2", "31.12", "34.1", "44.9"};
constexpr std::string_view AmplitudeInputs[] = {"17.1", "9.14", "9.16"};
constexpr std::string_view CircleCode[] = {"18.12"};
constexpr std::string_view NonNewtonianCircleCode[] = {"10.1"};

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
// The heat-loss composites: CD, the radii over rw, the rest copied (the
// amplitude law's values one way, unconverted).
constexpr auto L = TConversion::Length;
constexpr TConversionRule PowerLawConversion[] = {
    {C, "17.1", "17.1"},    {Copy, "46.9", "46.9"}, {Copy, "46.1", "46.1"}, {Copy, "34.1", "34.1"},
    {Copy, "18.5", "18.5"}, {Copy, "18.6", "18.6"}, {L, "18.4", "18.4"},    {Copy, "44.9", "44.9"}};
constexpr TConversionRule PowerLawAmplitudeConversion[] = {
    {C, "17.1", "17.1"},         {Copy, "46.9", "46.9"}, {Copy, "46.1", "46.1"},
    {Copy, "34.1", "34.1"},      {Copy, "18.5", "18.5"}, {Copy, "18.6", "18.6"},
    {L, "18.4", "18.4"},         {Copy, "44.9", "44.9"}, {Copy, "21.1", "9.14", true},
    {Copy, "21.2", "9.16", true}};
constexpr TConversionRule PowerLawCircleConversion[] = {
    {C, "17.1", "17.1"},    {Copy, "46.9", "46.9"}, {Copy, "46.1", "46.1"},
    {Copy, "34.1", "34.1"}, {Copy, "18.5", "18.5"}, {Copy, "18.6", "18.6"},
    {L, "18.4", "18.4"},    {L, "18.12", "18.12"},  {Copy, "44.9", "44.9"}};
constexpr TConversionRule ThermalCircleConversion[] = {
    {C, "17.1", "17.1"},    {Copy, "17.2", "17.2"}, {Copy, "46.1", "46.1"},
    {Copy, "34.1", "34.1"}, {Copy, "18.5", "18.5"}, {Copy, "18.6", "18.6"},
    {Copy, "44.9", "44.9"}, {L, "18.4", "18.4"},    {L, "18.12", "18.12"}};
// The coupling factor X from the fit list's "45.7" (its own meaning here).
constexpr TConversionRule ThermalConversion[] = {
    {C, "17.1", "17.1"},    {Copy, "17.2", "17.2"}, {Copy, "46.1", "46.1"},
    {Copy, "34.1", "34.1"}, {Copy, "18.5", "18.5"}, {Copy, "18.6", "18.6"},
    {Copy, "44.9", "44.9"}, {L, "18.4", "18.4"},    {Copy, "45.7", "18.12"}};
constexpr TConversionRule DarcyConversion[] = {
    {C, "17.1", "17.1"},    {Copy, "46.9", "46.9"}, {Copy, "46.1", "46.1"}, {Copy, "18.5", "18.5"},
    {Copy, "18.6", "18.6"}, {L, "18.4", "18.4"},    {Copy, "44.9", "44.9"}};
constexpr TConversionRule DarcyAmplitudeConversion[] = {
    {C, "17.1", "17.1"},    {Copy, "46.9", "46.9"},       {Copy, "46.1", "46.1"},
    {Copy, "18.5", "18.5"}, {Copy, "18.6", "18.6"},       {L, "18.4", "18.4"},
    {Copy, "44.9", "44.9"}, {Copy, "21.1", "9.14", true}, {Copy, "21.2", "9.16", true}};
constexpr TConversionRule DarcyCircleConversion[] = {
    {C, "17.1", "17.1"},    {Copy, "46.9", "46.9"}, {Copy, "46.1", "46.1"}, {Copy, "18.5", "18.5"},
    {Copy, "18.6", "18.6"}, {L, "18.4", "18.4"},    {L, "18.12", "18.12"},  {Copy, "44.9", "44.9"}};
constexpr TConversionRule NonNewtonianConversion[] = {
    {C, "17.1", "17.1"},    {Copy, "17.2", "17.2"}, {Copy, "46.1", "46.1"}, {Copy, "18.6", "18.6"},
    {Copy, "34.1", "34.1"}, {Copy, "44.9", "44.9"}, {Copy, "44.8", "44.8"}, {L, "18.4", "18.4"},
    {L, "18.12", "18.12"},  {Copy, "46.2", "46.2"}, {Copy, "46.3", "46.3"}};
constexpr TConversionRule NonNewtonianCircleConversion[] = {
    {C, "17.1", "17.1"},    {Copy, "17.2", "17.2"}, {Copy, "46.1", "46.1"}, {Copy, "18.6", "18.6"},
    {Copy, "34.1", "34.1"}, {Copy, "44.9", "44.9"}, {Copy, "44.8", "44.8"}, {L, "18.4", "18.4"},
    {L, "18.12", "18.12"},  {L, "10.1", "10.1"},    {Copy, "46.2", "46.2"}, {Copy, "46.3", "46.3"}};
// R in effective well radii; the threshold gradient made dimensionless on the
// pressure factor and the well radius (it is entered in MPa/m).
constexpr TConversionRule ThresholdConversion[] = {{C, "17.1", "17.1"},
                                                   {Copy, "17.2", "17.2"},
                                                   {E, "18.4", "18.4"},
                                                   {Copy, "44.8", "44.8"},
                                                   {TConversion::PressureGradient, "30.1", "30.1"},
                                                   {Copy, "18.5", "18.5"}};
constexpr TConversionRule ThresholdHeatConversion[] = {
    {C, "17.1", "17.1"},
    {Copy, "17.2", "17.2"},
    {E, "18.4", "18.4"},
    {Copy, "18.5", "18.5"},
    {Copy, "44.8", "44.8"},
    {Copy, "44.9", "44.9"},
    {TConversion::PressureGradient, "30.1", "30.1"}};
// The inclination from degrees; R and the well record's thickness in effective
// well radii, on the skin just copied.
constexpr TConversionRule OverrideConversion[] = {
    {C, "17.1", "17.1"},
    {Copy, "17.2", "17.2"},
    {TConversion::Degrees, "46.6", "46.6"},
    {Copy, "44.9", "44.9"},
    {Copy, "44.8", "44.8"},
    {Copy, "18.5", "18.5"},
    {E, "18.4", "18.4"},
    {TConversion::ThicknessWithSkin, "17.2", "18.12", true}};
constexpr TConversionRule InterferenceConversion[] = {{C, "17.1", "17.1"},
                                                      {Copy, "17.2", "17.2"},
                                                      {L, "18.4", "31.12"},
                                                      {Copy, "34.1", "34.1"},
                                                      {Copy, "44.9", "44.9"}};
constexpr TConversionRule SecondConversion[] = {{TConversion::StorageNoThickness, "17.1", "9.1"},
                                                {Copy, "17.2", "17.2"}};
constexpr TConversionRule SecondCopy[] = {{TConversion::StorageNoThickness, "17.1", "17.1"}};

// ---- Segments, points -----------------------------------------------------------------------

constexpr int RadialSegments[] = {1, 2};
constexpr int RootDots[] = {1};

constexpr TKeyOverride NonNewtonianKeys[] = {
    {"18.6", "18.6@d"}, {"18.12", "18.12@R2"}, {"46.2", "46.2@M12"}};
constexpr TKeyOverride AmplitudeKeys[] = {{"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};
constexpr TKeyOverride ThermalKeys[] = {{"45.7", "45.7@X"}};
constexpr TKeyOverride ThresholdKeys[] = {{"44.8", "44.8@eta"}};
constexpr TKeyOverride InterferenceKeys[] = {{"34.1", "34.1@w"}};
constexpr TKeyOverride OverrideKeys[] = {{"46.6", "46.6@theta"}, {"44.8", "44.8@eta"}};

// The thermal constant-pressure circle's analysis: S from the radial segment's
// result "17.2", C from the storage segment's "17.1", by code, whether or not
// the lines are calculated; nothing else changes.
void EstimateSkinAndStorage(TModel& model, const TMemberSpec&, const TWellDataRecord&) {
    const auto copy = [&model](std::string_view segment, std::string_view code) {
        TFlowSegment* line = FindSegment(model, segment);
        TParam* target = model.Params.FindByCode(code);
        if (line == nullptr || line->ResultParams == nullptr || target == nullptr) {
            return;
        }
        if (const TParam* result = line->ResultParams->FindByCode(code)) {
            target->Value = result->Value;
        }
    };
    copy("2", "17.2");
    copy("1", "17.1");
}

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

// The changing-storage twins: the early/late law after S.
template <TStorageKind Kind>
constexpr TMemberSpec EarlyLate(TMemberSpec spec) {
    spec.Dimensionless.Parts[0] = EarlyLateHead;
    spec.Conversion = ThreeZoneEarlyLateConversion;
    spec.Storage = EarlyLateStorageLaw(Kind, EarlyLateInputs);
    // Twelve terms follow the storage's change; the constant-storage sibling,
    // inverted with its own eight, is compared in Laplace space by the family's
    // tests.
    spec.StehfestTerms = 12;
    spec.Invariants.EarlyStorage = "60.8";
    return spec;
}

// A heat-loss member: factors on the mobility (the first fit value), storage
// and radial segments; the heat loss's 2 Hl sqrt(tD) and the power-law zones
// give no single late behaviour. The circles are their infinite sibling's
// problem with the outer zone bounded ("N" closed, "P" constant pressure).
constexpr TMemberSpec HeatLossMember(std::string_view cls, std::string_view kind,
                                     std::span<const TListEntry> dim, TLaplaceKernel kernel,
                                     std::span<const std::string_view> inputs,
                                     std::span<const TConversionRule> conversion,
                                     std::string_view skin) {
    TMemberSpec spec{.ClassName = cls, .Kind = kind};
    spec.Factors.Kind = TFactor::Mobility;
    spec.Dimensionless.Parts[0] = dim;
    spec.Second.Parts[0] = SecondList;
    spec.Segments = RadialSegments;
    spec.CharacterDots = RootDots;
    spec.ZhtzDots = RootDots;
    spec.Skin = skin;
    spec.Conversion = conversion;
    spec.SecondConversion = SecondCopy;
    spec.Kernel = {.Laplace = kernel, .Inputs = inputs};
    return spec;
}

constexpr TMemberSpec CircleOf(TMemberSpec spec, std::string_view sides,
                               std::span<const std::string_view> codes, std::string_view infinite) {
    spec.Boundary = {.Geometry = TGeometry::Circle,
                     .Sides = sides,
                     .Codes = codes,
                     .Placement = TPlacement::InKernel};
    spec.Invariants.InfiniteSibling = infinite;
    spec.StehfestTerms = sides == "P" ? 12 : 8;
    return spec;
}

template <TStorageKind Kind>
constexpr TMemberSpec AmplitudeOf(TMemberSpec spec, std::span<const TListEntry> dim,
                                  std::span<const TConversionRule> conversion,
                                  std::string_view constantTwin) {
    spec.Dimensionless.Parts[0] = dim;
    spec.Dimensionless.Parts[1] = Amplitude;
    spec.Conversion = conversion;
    spec.FitKeys = AmplitudeKeys;
    spec.Storage = AmplitudeStorageLaw(Kind, AmplitudeInputs);
    spec.Invariants.ConstantStorageSibling = constantTwin;
    spec.Invariants.Humps = true;
    return spec;
}

constexpr TMemberSpec PowerLaw(std::string_view cls) {
    return HeatLossMember(cls, "heat loss, power-law outer zone", PowerLawDim, &PowerLawOuter,
                          PowerLawInputs, PowerLawConversion, "46.9");
}
constexpr TMemberSpec PowerLawCircle(std::string_view cls, std::string_view sides) {
    return CircleOf(HeatLossMember(cls, "heat loss, power-law outer zone", PowerLawCircleDim,
                                   &PowerLawOuter, PowerLawCircleInputs, PowerLawCircleConversion,
                                   "46.9"),
                    sides, CircleCode, "TModel2104");
}
// The infinite member reads the document's thermal data for its coupling.
constexpr TMemberSpec Thermal() {
    TMemberSpec spec = HeatLossMember("TModel2101", "thermal recovery", ThermalInfiniteDim,
                                      &PowerLawOuter, ThermalInputs, ThermalConversion, "17.2");
    spec.FitKeys = ThermalKeys;
    spec.Context = {.Entries = ceThermalData};
    return spec;
}
// The circles' infinite sibling is the heat-loss power-law member (the thermal
// member's kernel, without its coupling).
constexpr TMemberSpec ThermalCircle(std::string_view cls, std::string_view sides) {
    return CircleOf(HeatLossMember(cls, "thermal recovery", ThermalDim, &PowerLawOuter,
                                   ThermalCircleInputs, ThermalCircleConversion, "17.2"),
                    sides, CircleCode, "TModel2104");
}
constexpr TMemberSpec Darcy(std::string_view cls) {
    return HeatLossMember(cls, "heat loss, Darcy outer zone", DarcyDim, &DarcyOuter, DarcyInputs,
                          DarcyConversion, "46.9");
}
constexpr TMemberSpec DarcyCircle(std::string_view cls, std::string_view sides) {
    return CircleOf(HeatLossMember(cls, "heat loss, Darcy outer zone", DarcyCircleDim, &DarcyOuter,
                                   DarcyCircleInputs, DarcyCircleConversion, "46.9"),
                    sides, CircleCode, "TModel2116");
}
constexpr TMemberSpec NonNewtonian(std::string_view cls) {
    TMemberSpec spec =
        HeatLossMember(cls, "three zones, power-law outer zone", NonNewtonianDim,
                       &DarcyDarcyPowerLaw, NonNewtonianInputs, NonNewtonianConversion, "17.2");
    spec.FitKeys = NonNewtonianKeys;
    return spec;
}
constexpr TMemberSpec NonNewtonianCircle(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = NonNewtonian(cls);
    spec.Dimensionless.Parts[1] = NonNewtonianCircleDim;
    spec.Kernel.Inputs = NonNewtonianCircleInputs;
    spec.Conversion = NonNewtonianCircleConversion;
    return CircleOf(spec, sides, NonNewtonianCircleCode, "TModel2109");
}
// The threshold gradient's outer zone: its late derivative rises with lambda.
constexpr TMemberSpec Threshold(std::string_view cls, std::string_view kind,
                                std::span<const TListEntry> dim,
                                std::span<const std::string_view> inputs,
                                std::span<const TConversionRule> conversion) {
    TMemberSpec spec = HeatLossMember(cls, kind, dim, &ThresholdOuter, inputs, conversion, "17.2");
    spec.FitKeys = ThresholdKeys;
    return spec;
}

constexpr TMemberSpec Interference() {
    TMemberSpec spec =
        HeatLossMember("TModel2112", "heat loss, interference", InterferenceDim,
                       &HeatLossInterference, InterferenceInputs, InterferenceConversion, "17.2");
    spec.FitKeys = InterferenceKeys;
    return spec;
}

constexpr TMemberSpec GravityOverrideMember() {
    TMemberSpec spec = HeatLossMember("TModel2107", "heat loss, gravity override", OverrideDim,
                                      &GravityOverride, OverrideInputs, OverrideConversion, "17.2");
    spec.FitKeys = OverrideKeys;
    spec.Kernel.Tabulated = true;
    // The staircase of rings and modes is good to about 4e-4 of the well's
    // pressure and Stehfest's eight terms to some 5e-5: a table giving F to
    // 1e-6 (its curve to some 2e-6 of the kernel's) is ample, and takes 28
    // nodes a piece in place of 48. It is also what the kernel is smooth to
    // where eta is not 1 (a ripple of some 1e-8 of its value, from the modes
    // each ring keeps), so that there too every piece is made.
    spec.Kernel.TableAccuracy = 1e-6;
    return spec;
}

constexpr TMemberSpec Members[] = {
    ThreeZoneMember("TModel21"),
    EarlyLate<TStorageKind::F>(ThreeZoneMember("TModel21F")),
    EarlyLate<TStorageKind::H>(ThreeZoneMember("TModel21H")),
    PowerLaw("TModel2104"),
    AmplitudeOf<TStorageKind::F>(PowerLaw("TModel2104F"), PowerLawDim, PowerLawAmplitudeConversion,
                                 "TModel2104"),
    AmplitudeOf<TStorageKind::H>(PowerLaw("TModel2104H"), PowerLawDim, PowerLawAmplitudeConversion,
                                 "TModel2104"),
    PowerLawCircle("TModel2102", "N"),
    PowerLawCircle("TModel2103", "P"),
    Thermal(),
    ThermalCircle("TModel2108", "N"),
    [] {
        TMemberSpec spec = ThermalCircle("TModel2113", "P");
        spec.Estimate = &EstimateSkinAndStorage;
        return spec;
    }(),
    Darcy("TModel2116"),
    AmplitudeOf<TStorageKind::F>(Darcy("TModel2116F"), DarcyDim, DarcyAmplitudeConversion,
                                 "TModel2116"),
    AmplitudeOf<TStorageKind::H>(Darcy("TModel2116H"), DarcyDim, DarcyAmplitudeConversion,
                                 "TModel2116"),
    DarcyCircle("TModel2117", "N"),
    DarcyCircle("TModel2118", "P"),
    NonNewtonian("TModel2109"),
    NonNewtonianCircle("TModel2110", "N"),
    NonNewtonianCircle("TModel2111", "P"),
    Interference(),
    Threshold("TModel2105", "threshold-gradient outer zone", ThresholdDim, ThresholdInputs,
              ThresholdConversion),
    Threshold("TModel2106", "heat loss, threshold-gradient outer zone", ThresholdHeatDim,
              ThresholdHeatInputs, ThresholdHeatConversion),
    GravityOverrideMember(),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model21
