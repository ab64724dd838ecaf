// The member table of the fractured-vuggy family: one row per class, on the
// families' generic composition, and the family's kernels over the shared media.
//
// Every kernel is the shared well term of its medium: the fractures carry the
// flow, the vugs (and the pores) feed them by pseudo-steady exchange
// (Warren and Root's transfer function, or the two-matrix one), the
// double-permeability members draw from both flowing systems through the
// two-mode admittance, the circles are the exact circle well terms, and the
// two-zone members the shared radial composite. Storage acts once on the whole
// reservoir response, so the early line is tD/CD.

#include "tavix/families/Model34/Models.h"
#include "tavix/families/common/DoublePermeability.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/RadialComposite.h"

#include <array>
#include <cmath>

namespace tavix::Model34 {

namespace {

using namespace families;
using G = TGeometry;

// ---- Kernels ------------------------------------------------------------------------------

TOuterBoundary OuterOf(const TMemberSpec& spec) {
    if (spec.Boundary.Geometry != G::Circle) {
        return TOuterBoundary::Infinite;
    }
    return spec.Boundary.Sides[0] == 'N' ? TOuterBoundary::Closed
                                         : TOuterBoundary::ConstantPressure;
}

// The well in a medium, infinite or at the centre of the row's circle, whose
// radius (the kernel input at radiusAt) is in effective well radii; the shared
// circle takes it in physical well radii.
template <class Medium>
TKernelResult MediumWell(double s, const Medium& medium, const TKernelCall& call,
                         std::size_t radiusAt) {
    const double cd = call.In[0];
    const double skin = call.In[1];
    const TOuterBoundary outer = OuterOf(call.Spec);
    if (outer == TOuterBoundary::Infinite) {
        return WellTerm(s, medium, cd, skin);
    }
    return CircleWellTerm(s, medium, cd, skin, call.In[radiusAt] * std::exp(-skin), outer);
}

// In: CD, S, lambda, omega [, reD]: the fracture-vug medium, single permeability.
TKernelResult FractureVug(double s, const TKernelCall& call) {
    const TPseudoSteadyDualPorosity medium{.Omega = call.In[3], .Lambda = call.In[2]};
    return MediumWell(s, medium, call, 4);
}

// The three storages of the fracture-vug-pore members as shares of their sum
// (the fit values are storages on any scale; only their shares count).
struct TShares {
    double Omega1 = 0, Omega2 = 0, Omega3 = 0;
};
TKernelResult Shares(double first, double second, double fracture, TShares& shares) {
    const double sum = first + second + fracture;
    if (!IsNonNegative(first) || !IsNonNegative(second) || !IsNonNegative(fracture) ||
        !IsPositive(sum)) {
        return OutOfRange("storativities negative or not summing above 0");
    }
    shares = {first / sum, second / sum, fracture / sum};
    return KernelValue(0.0);
}

// In: CD, S, lambda1, lambda2, omega1, omega2, omega3 [, reD]: the fractures
// (omega3) fed by the vugs and the pores, each with its own exchange.
TKernelResult FractureVugPore(double s, const TKernelCall& call) {
    TShares w;
    if (const TKernelResult check = Shares(call.In[4], call.In[5], call.In[6], w); !check) {
        return check;
    }
    const TTwoMatrixTriplePorosity medium{.FractureOmega = w.Omega3,
                                          .Omega1 = w.Omega1,
                                          .Lambda1 = call.In[2],
                                          .Omega2 = w.Omega2,
                                          .Lambda2 = call.In[3]};
    return MediumWell(s, medium, call, 7);
}

// In: CD, S, lambda, omega, kappa [, reD]: fractures and vugs both flowing to
// the well, exchanging fluid with each other.
TKernelResult DoublePermFractureVug(double s, const TKernelCall& call) {
    const TDoublePermeability medium{
        .Omega = call.In[3], .Kappa = call.In[4], .Lambda = call.In[2]};
    const double cd = call.In[0];
    const double skin = call.In[1];
    const TOuterBoundary outer = OuterOf(call.Spec);
    if (outer == TOuterBoundary::Infinite) {
        return DoublePermWellTerm(s, medium, cd, skin);
    }
    return DoublePermCircleWellTerm(s, medium, cd, skin, call.In[5] * std::exp(-skin), outer);
}

// In: CD, S, lambda31, lambda12, lambda32, storages of systems 3, 2 and 1, kappa
// [, reD]: fractures (system 1) and vugs (system 2) flowing to the well, the
// pores (system 3) only exchanging fluid with both. System 3 eliminated, the
// two flowing systems exchange through
//   first  = s (omega1 + lambda31 omega3/u),  second = s (omega2 + lambda32 omega3/u),
//   coupling = lambda12 + lambda31 lambda32/u,  u = lambda31 + lambda32 + omega3 s.
TKernelResult DoublePermFractureVugPore(double s, const TKernelCall& call) {
    const double l31 = call.In[2];
    const double l12 = call.In[3];
    const double l32 = call.In[4];
    if (!IsNonNegative(l31) || !IsNonNegative(l12) || !IsNonNegative(l32)) {
        return OutOfRange("lambda negative or not a finite number");
    }
    TShares w; // Omega1 the pores, Omega2 the vugs, Omega3 the fractures
    if (const TKernelResult check = Shares(call.In[5], call.In[6], call.In[7], w); !check) {
        return check;
    }
    const double u = l31 + l32 + w.Omega1 * s;
    const double fed = u > 0.0 ? w.Omega1 / u : 0.0;
    const TLayerExchange exchange{.First = s * (w.Omega3 + l31 * fed),
                                  .Second = s * (w.Omega2 + l32 * fed),
                                  .Coupling = l12 + (u > 0.0 ? l31 * l32 / u : 0.0)};
    const double skin = call.In[1];
    const TOuterBoundary outer = OuterOf(call.Spec);
    const double reD = outer == TOuterBoundary::Infinite ? INFINITY : call.In[9] * std::exp(-skin);
    return DoublePermCircleWellTerm(s, exchange, call.In[8], call.In[0], skin, reD, outer);
}

// In: CD, S, M, rD, lambda1, lambda2, omega1, a2, b2 [, reD]: two dual-porosity
// zones about the well. The inner zone is Warren and Root's medium (omega1,
// lambda1); the outer zone's fracture and matrix storages a2 and b2 are on the
// inner zone's scale, so its f is (a2 + b2) times Warren and Root's with omega
// a2/(a2 + b2) and lambda lambda2/(a2 + b2): its diffusivity ratio is
// 1/(a2 + b2), its mobility ratio M. Radii in physical well radii.
TKernelResult TwoZone(double s, const TKernelCall& call) {
    const double a2 = call.In[7];
    const double b2 = call.In[8];
    if (!IsPositive(a2) || !IsNonNegative(b2)) {
        return OutOfRange("outer zone's storages not positive");
    }
    const double total = a2 + b2;
    const TPseudoSteadyDualPorosity inner{.Omega = call.In[6], .Lambda = call.In[4]};
    const TPseudoSteadyDualPorosity outer{.Omega = a2 / total, .Lambda = call.In[5] / total};
    const TOuterBoundary boundary = OuterOf(call.Spec);
    const std::array<TRadialZone, 2> zones = {
        TRadialZone{.Medium = inner, .OuterRadius = call.In[3]},
        TRadialZone{.Medium = outer,
                    .MobilityRatio = call.In[2],
                    .DiffusivityRatio = 1.0 / total,
                    .OuterRadius = boundary == TOuterBoundary::Infinite ? INFINITY : call.In[9]}};
    return RadialCompositeWellTerm(s, zones, boundary, call.In[0], call.In[1]);
}

// In: CD, lambda, omega, reD: the dual-porosity well without skin in the closed
// circle of its drainage radius, all on the reference radius.
TKernelResult DrainageRadius(double s, const TKernelCall& call) {
    const TPseudoSteadyDualPorosity medium{.Omega = call.In[2], .Lambda = call.In[1]};
    return CircleWellTerm(s, medium, call.In[0], 0.0, call.In[3], TOuterBoundary::Closed);
}

// ---- Lists ----------------------------------------------------------------------------------

constexpr TListEntry Storage{
    .Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"};
constexpr TListEntry Skin{.Code = "17.2", .Default = 0.0, .Label = "S"};
constexpr TListEntry Head[] = {Storage, Skin};
constexpr TListEntry ChangingHead[] = {Storage, Skin, ChangingStorageDim[0], ChangingStorageDim[1]};

constexpr TListEntry FractureVugDim[] = {
    {.Code = "49.6", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda"},
    {.Code = "49.5", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"},
};
constexpr TListEntry DoublePermDim[] = {
    {.Code = "49.6", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda"},
    {.Code = "49.5", .Default = 0.1, .Domain = TDomain::OpenFraction, .Label = "omega"},
    {.Code = "20.3", .Default = 0.5, .Domain = TDomain::OpenFraction, .Label = "kappa"},
};
// The storages as the fit list gives them (shares of their sum in the kernel).
constexpr TListEntry FractureVugPoreDim[] = {
    {.Code = "38.4", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda1"},
    {.Code = "38.5", .Default = 1e-7, .Domain = TDomain::NonNegative, .Label = "lambda2"},
    {.Code = "38.1", .Default = 0.3, .Domain = TDomain::NonNegative, .Label = "omega1"},
    {.Code = "38.2", .Default = 0.6, .Domain = TDomain::NonNegative, .Label = "omega2"},
    {.Code = "38.3", .Default = 0.1, .Domain = TDomain::NonNegative, .Label = "omega3"},
};

// The pores feeding both flowing systems: the three exchange coefficients,
// the three storages (shares of their sum), the fractures' share of k h.
constexpr TListEntry DoublePermPoreDim[] = {
    {.Code = "38.4", .Default = 1e-6, .Domain = TDomain::NonNegative, .Label = "lambda31"},
    {.Code = "38.5", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda12"},
    {.Code = "43.0", .Default = 1e-7, .Domain = TDomain::NonNegative, .Label = "lambda32"},
    {.Code = "38.1", .Default = 0.6, .Domain = TDomain::NonNegative, .Label = "omega3"},
    {.Code = "38.2", .Default = 0.3, .Domain = TDomain::NonNegative, .Label = "omega2"},
    {.Code = "38.3", .Default = 0.1, .Domain = TDomain::NonNegative, .Label = "omega1"},
    {.Code = "20.3", .Default = 0.7, .Domain = TDomain::OpenFraction, .Label = "kappa"},
};

// A circle's radius in effective well radii, under the code each member lists it by.
constexpr TListEntry RadiusEntry(std::string_view code) {
    return {.Code = code,
            .Default = 1000.0,
            .Domain = TDomain::Positive,
            .Label = "the circle's radius",
            .Key = "9.3@reD"};
}
constexpr TListEntry Radius93[] = {RadiusEntry("9.3")};
constexpr TListEntry Radius4729[] = {RadiusEntry("47.29")};

constexpr TListEntry TwoZoneDim[] = {
    {.Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"},
    Skin,
    {.Code = "50.9", .Default = 1.0, .Domain = TDomain::Positive, .Label = "M"},
    {.Code = "18.4",
     .Default = 100.0,
     .Domain = TDomain::AboveOne,
     .Label = "the inner zone's radius",
     .Key = "18.4@rD"},
    {.Code = "47.2", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda1"},
    {.Code = "47.3", .Default = 1e-6, .Domain = TDomain::NonNegative, .Label = "lambda2"},
    {.Code = "38.3", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega1"},
    {.Code = "47.0", .Default = 0.1, .Domain = TDomain::Positive, .Label = "a2"},
    {.Code = "47.1", .Default = 0.9, .Domain = TDomain::NonNegative, .Label = "b2"},
};
constexpr TListEntry OuterRadiusDim[] = {{.Code = "18.12",
                                          .Default = 1000.0,
                                          .Domain = TDomain::AboveOne,
                                          .Label = "the outer circle's radius",
                                          .Key = "9.3@reD"}};
constexpr TListEntry DrainageDim[] = {
    {.Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"},
    {.Code = "19.3", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda"},
    {.Code = "19.2", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"},
    {.Code = "47.5",
     .Default = 1000.0,
     .Domain = TDomain::AboveOne,
     .Label = "the drainage radius",
     .Key = "9.3@reD"},
};

constexpr TListEntry TenCodeSecond[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"},
                                        {"17.2"}, {"9.1"},  {"19.3"}, {"19.2"},  {"17.20"}};
constexpr TListEntry SevenCodeSecond[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                          {"17.5"}, {"17.4"}, {"17.13"}};

constexpr std::string_view FractureVugInputs[] = {"9.1", "17.2", "49.6", "49.5", "9.3"};
constexpr std::string_view FractureVugInfiniteInputs[] = {"9.1", "17.2", "49.6", "49.5"};
constexpr std::string_view DoublePermInputs[] = {"9.1", "17.2", "49.6", "49.5", "20.3"};
constexpr std::string_view DoublePermClosedInputs[] = {"9.1",  "17.2", "49.6",
                                                       "49.5", "20.3", "9.3"};
constexpr std::string_view DoublePermOpenInputs[] = {"9.1",  "17.2", "49.6",
                                                     "49.5", "20.3", "47.29"};
constexpr std::string_view PoreInputs[] = {"9.1", "17.2", "38.4", "38.5", "38.1", "38.2", "38.3"};
constexpr std::string_view PoreClosedInputs[] = {"9.1",  "17.2", "38.4", "38.5",
                                                 "38.1", "38.2", "38.3", "9.3"};
constexpr std::string_view PoreOpenInputs[] = {"9.1",  "17.2", "38.4", "38.5",
                                               "38.1", "38.2", "38.3", "47.29"};
constexpr std::string_view DoublePermPoreInputs[] = {"9.1",  "17.2", "38.4", "38.5", "43.0",
                                                     "38.1", "38.2", "38.3", "20.3"};
constexpr std::string_view DoublePermPoreCircleInputs[] = {"9.1",  "17.2", "38.4", "38.5", "43.0",
                                                           "38.1", "38.2", "38.3", "20.3", "47.29"};
constexpr std::string_view TwoZoneInputs[] = {"17.1", "17.2", "50.9", "18.4", "47.2",
                                              "47.3", "38.3", "47.0", "47.1"};
constexpr std::string_view TwoZoneBoundedInputs[] = {"17.1", "17.2", "50.9", "18.4", "47.2",
                                                     "47.3", "38.3", "47.0", "47.1", "18.12"};
constexpr std::string_view DrainageInputs[] = {"17.1", "19.3", "19.2", "47.5"};
constexpr std::string_view Radius93Codes[] = {"9.3"};
constexpr std::string_view Radius4729Codes[] = {"47.29"};
constexpr std::string_view OuterRadiusCodes[] = {"18.12"};
constexpr std::string_view DrainageCodes[] = {"47.5"};

// The fit list's "11.1" is a circle's radius where a member lists it.
constexpr TKeyOverride CircleRadiusKeys[] = {{"11.1", "11.1@re"}};

// ---- Conversions ----------------------------------------------------------------------------

constexpr auto C = TConversion::Storage;
constexpr auto C2 = TConversion::StorageNoThickness;
constexpr auto Copy = TConversion::Copy;
constexpr auto Share = TConversion::LayerShare;
constexpr auto E = TConversion::RadiusWithSkin;
constexpr auto L = TConversion::Length;

// One set for the single- and double-permeability members: a rule whose code one
// of the lists lacks converts nothing. The changing-storage time "21.4" (hours)
// becomes dimensionless with the model's own TimeFactor, permeability included,
// as tD does. kappa from whichever permeability pair the fluid kind chose; the
// circle's radius in effective well radii, whichever code the member lists it by.
constexpr TConversionRule MediumRules[] = {
    {C, "17.1", "9.1"},      {Copy, "17.2", "17.2"},
    {C, "21.5", "60.8"},     {TConversion::StorageTime, "21.4", "60.9"},
    {Copy, "49.6", "49.6"},  {Copy, "49.5", "49.5"},
    {Share, "42.8", "20.3"}, {Share, "32.12", "20.3"},
    {Copy, "38.4", "38.4"},  {Copy, "38.5", "38.5"},
    {Copy, "38.1", "38.1"},  {Copy, "38.2", "38.2"},
    {Copy, "38.3", "38.3"},  {E, "47.29", "9.3"},
    {E, "47.29", "47.29"},   {E, "11.1", "47.29"}};
constexpr TConversionRule SecondRules[] = {
    {C2, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Copy, "19.3", "49.6"}, {Copy, "19.2", "49.5"}};
// The two-zone members: radii in physical well radii.
constexpr TConversionRule TwoZoneRules[] = {
    {C, "17.1", "17.1"},    {Copy, "17.2", "17.2"}, {Copy, "50.9", "50.9"}, {L, "18.4", "18.4"},
    {Copy, "47.2", "47.2"}, {Copy, "47.3", "47.3"}, {Copy, "38.3", "38.3"}, {Copy, "47.0", "47.0"},
    {Copy, "47.1", "47.1"}, {L, "18.12", "18.12"}};
constexpr TConversionRule TwoZoneSecondRules[] = {{C2, "17.1", "17.1"}, {Copy, "17.2", "17.2"}};
// The drainage-radius member: every length on the reference radius "47.4".
constexpr TConversionRule DrainageRules[] = {
    {C, "17.1", "17.1"}, {Copy, "19.3", "19.3"}, {Copy, "19.2", "19.2"}, {L, "47.5", "47.5"}};
constexpr TConversionRule DrainageSecondRules[] = {
    {C2, "17.1", "17.1"}, {Copy, "19.3", "19.3"}, {Copy, "19.2", "19.2"}};

// ---- The frame's named variants -------------------------------------------------------------

constexpr TResultEntry SingleCodeResults[] = {{"17.15"}};
// The standard result list is the dual-porosity media's (Estimates.h).
constexpr std::span<const TResultEntry> StandardResults = DualPorosityResults;

constexpr int StorageSegment[] = {1};
// Storage, fracture-system radial flow, transition, total-system radial flow.
constexpr int CompositeSegments[] = {1, 11, 12, 13};
constexpr int StoragePoint[] = {1};

enum class TResultVariant : unsigned char { SingleCode, Standard, Base };
enum class TSecondVariant : unsigned char { TenCode, SevenCode };

struct TFrameVariants {
    TResultVariant Results = TResultVariant::Standard;
    TSecondVariant Second = TSecondVariant::TenCode;
    bool StoragePoint = false;
};

constexpr void ApplyVariants(TMemberSpec& spec, const TFrameVariants& v) {
    spec.Results = v.Results == TResultVariant::SingleCode
                       ? std::span<const TResultEntry>(SingleCodeResults)
                   : v.Results == TResultVariant::Standard ? StandardResults
                                                           : std::span<const TResultEntry>{};
    spec.Second.Parts[0] = v.Second == TSecondVariant::TenCode
                               ? std::span<const TListEntry>(TenCodeSecond)
                               : std::span<const TListEntry>(SevenCodeSecond);
    spec.CharacterDots =
        v.StoragePoint ? std::span<const int>(StoragePoint) : std::span<const int>{};
}

// ---- Row builders ---------------------------------------------------------------------------

enum class TStore : unsigned char { Constant, F, H };
enum class TOuter : unsigned char { Infinite, ConstantPressure, Closed };

// A medium's rows: its dimensionless part, kernel and inputs per boundary, the
// circle's codes per boundary, the factors.
struct TMediumRows {
    std::string_view Kind; // for the selection look-up
    std::span<const TListEntry> Medium;
    TLaplaceKernel Kernel;
    std::array<std::span<const std::string_view>, 3> Inputs; // infinite, open, closed circle
    std::array<std::span<const TListEntry>, 3> Radius;
    std::array<std::span<const std::string_view>, 3> RadiusCodes;
    TFactorSpec Factors{};
    bool LayerPermeabilities = false;
};

constexpr TMemberSpec Member(const TMediumRows& m, std::string_view cls, TOuter outer, TStore store,
                             std::string_view infinite, std::string_view constantStorage,
                             const TFrameVariants& variants) {
    const auto o = static_cast<std::size_t>(outer);
    TMemberSpec spec{.ClassName = cls, .Kind = m.Kind};
    spec.FluidKindPermeability = !m.LayerPermeabilities;
    spec.FluidKindLayerPermeabilities = m.LayerPermeabilities;
    spec.MultiphaseLayerCodes = {"32.12", "32.25"};
    spec.FitKeys = CircleRadiusKeys;
    spec.Dimensionless.Parts[0] = store == TStore::Constant
                                      ? std::span<const TListEntry>(Head)
                                      : std::span<const TListEntry>(ChangingHead);
    spec.Dimensionless.Parts[1] = m.Medium;
    spec.Dimensionless.Parts[2] = m.Radius[o];
    spec.Conversion = MediumRules;
    spec.SecondConversion = SecondRules;
    spec.Factors = m.Factors;
    spec.Segments = StorageSegment;
    spec.Kernel = {.Laplace = m.Kernel, .Inputs = m.Inputs[o]};
    spec.Invariants.Late = TLate::Radial;
    if (outer != TOuter::Infinite) {
        spec.Boundary = {.Geometry = G::Circle,
                         .Sides = outer == TOuter::Closed ? "N" : "P",
                         .Codes = m.RadiusCodes[o],
                         .Placement = TPlacement::InKernel};
        spec.Invariants.Late = outer == TOuter::Closed ? TLate::UnitSlope : TLate::LevelsOff;
        spec.Invariants.InfiniteSibling = infinite;
        // Near the constant-pressure steady state the derivative is small and
        // the eight-term sum's error on it is not.
        if (outer == TOuter::ConstantPressure) {
            spec.StehfestTerms = 12;
        }
    }
    if (store != TStore::Constant) {
        spec.Storage = {.Key = store == TStore::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                        .Apply = store == TStore::F ? &EarlyLateStorage<TStorageKind::F>
                                                    : &EarlyLateStorage<TStorageKind::H>,
                        .Inputs = ChangingStorageInputs,
                        .NeedsPositive = "9.1",
                        .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true; // the default CaD is below CD
        // The storage hump (near tD 300 at the default values) is more than
        // eight terms follow: at tD 1000 eight miss twelve by 0.3 %.
        spec.StehfestTerms = 12;
        if (outer == TOuter::ConstantPressure) {
            spec.Invariants.ConstantStorageSibling = constantStorage;
        }
        // The infinite two-mode well takes a rational fit of K1/K0 (1e-9), which
        // the twelve-term sum magnifies to about 2e-4 of pD; its circles take the
        // exact functions and agree with it to that (tested on their own).
        if (m.LayerPermeabilities) {
            spec.Invariants.InfiniteSibling = {};
        }
    }
    ApplyVariants(spec, variants);
    return spec;
}

constexpr TMediumRows FractureVugRows = {
    .Kind = "fracture-vug, single permeability",
    .Medium = FractureVugDim,
    .Kernel = &FractureVug,
    .Inputs = {{FractureVugInfiniteInputs, FractureVugInputs, FractureVugInputs}},
    .Radius = {{{}, Radius93, Radius93}},
    .RadiusCodes = {{{}, Radius93Codes, Radius93Codes}}};
constexpr TMediumRows DoublePermRows = {
    .Kind = "fracture-vug, double permeability",
    .Medium = DoublePermDim,
    .Kernel = &DoublePermFractureVug,
    .Inputs = {{DoublePermInputs, DoublePermOpenInputs, DoublePermClosedInputs}},
    .Radius = {{{}, Radius4729, Radius93}},
    .RadiusCodes = {{{}, Radius4729Codes, Radius93Codes}},
    .Factors = {.Kind = TFactor::LayerSum},
    .LayerPermeabilities = true};
constexpr TMediumRows PoreRows = {.Kind = "fracture-vug-pore, single permeability",
                                  .Medium = FractureVugPoreDim,
                                  .Kernel = &FractureVugPore,
                                  .Inputs = {{PoreInputs, PoreOpenInputs, PoreClosedInputs}},
                                  .Radius = {{{}, Radius4729, Radius93}},
                                  .RadiusCodes = {{{}, Radius4729Codes, Radius93Codes}}};

constexpr TMediumRows DoublePermPoreRows = {
    .Kind = "fracture-vug-pore, double permeability",
    .Medium = DoublePermPoreDim,
    .Kernel = &DoublePermFractureVugPore,
    .Inputs = {{DoublePermPoreInputs, DoublePermPoreCircleInputs, DoublePermPoreCircleInputs}},
    .Radius = {{{}, Radius4729, Radius4729}},
    .RadiusCodes = {{{}, Radius4729Codes, Radius4729Codes}},
    .Factors = {.Kind = TFactor::LayerSum},
    .LayerPermeabilities = true};

// The two-zone composites: the composite analysis on its four segments.
constexpr TMemberSpec TwoZoneMember(std::string_view cls, TOuter outer) {
    TMemberSpec spec{.ClassName = cls, .Kind = "two-zone dual porosity"};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = TwoZoneDim;
    spec.Conversion = TwoZoneRules;
    spec.SecondConversion = TwoZoneSecondRules;
    spec.Segments = CompositeSegments;
    spec.Estimate = &EstimateComposite;
    spec.Kernel = {.Laplace = &TwoZone, .Inputs = TwoZoneInputs};
    spec.Invariants.Late = TLate::Radial;
    if (outer != TOuter::Infinite) {
        spec.Dimensionless.Parts[1] = OuterRadiusDim;
        spec.Kernel.Inputs = TwoZoneBoundedInputs;
        spec.Boundary = {.Geometry = G::Circle,
                         .Sides = outer == TOuter::Closed ? "N" : "P",
                         .Codes = OuterRadiusCodes,
                         .Placement = TPlacement::InKernel};
        spec.Invariants.Late = outer == TOuter::Closed ? TLate::UnitSlope : TLate::LevelsOff;
        spec.Invariants.InfiniteSibling = "TModel3431";
        spec.StehfestTerms = outer == TOuter::ConstantPressure ? 12 : 8;
    }
    ApplyVariants(spec, {});
    return spec;
}

// The drainage-radius member: no skin, every length on the reference radius
// "47.4" (storage, drainage radius, time factor), the closed circle.
constexpr TMemberSpec DrainageMember() {
    TMemberSpec spec{.ClassName = "TModel3434", .Kind = "drainage radius"};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = DrainageDim;
    spec.Skin = {};
    spec.Length = {.Code = "47.4"};
    spec.Conversion = DrainageRules;
    spec.SecondConversion = DrainageSecondRules;
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"47.4"}};
    spec.Segments = CompositeSegments;
    spec.Estimate = &EstimateComposite;
    spec.Kernel = {.Laplace = &DrainageRadius, .Inputs = DrainageInputs};
    spec.Boundary = {.Geometry = G::Circle,
                     .Sides = "N",
                     .Codes = DrainageCodes,
                     .Placement = TPlacement::InKernel};
    spec.Invariants.Late = TLate::UnitSlope;
    ApplyVariants(spec, {});
    return spec;
}

using enum TOuter;
using enum TStore;
using enum TResultVariant;
using enum TSecondVariant;

constexpr TFrameVariants SingleCodeFrame = {.Results = SingleCode};
constexpr TFrameVariants StandardFrame = {};
constexpr TFrameVariants PoreFrame = {.Second = SevenCode, .StoragePoint = true};
constexpr TFrameVariants PoreBaseFrame = {.Results = Base, .Second = SevenCode};

constexpr TMemberSpec Members[] = {
    // Fracture-vug, single permeability.
    Member(FractureVugRows, "TModel34", Infinite, Constant, {}, {}, SingleCodeFrame),
    Member(FractureVugRows, "TModel34F", Infinite, F, {}, "TModel34", SingleCodeFrame),
    Member(FractureVugRows, "TModel34H", Infinite, H, {}, "TModel34", SingleCodeFrame),
    Member(FractureVugRows, "TModel3401", ConstantPressure, Constant, "TModel34", {},
           StandardFrame),
    Member(FractureVugRows, "TModel3401F", ConstantPressure, F, "TModel34F", "TModel3401",
           StandardFrame),
    Member(FractureVugRows, "TModel3401H", ConstantPressure, H, "TModel34H", "TModel3401",
           StandardFrame),
    Member(FractureVugRows, "TModel3402", Closed, Constant, "TModel34", {}, StandardFrame),
    Member(FractureVugRows, "TModel3402F", Closed, F, "TModel34F", "TModel3402", StandardFrame),
    Member(FractureVugRows, "TModel3402H", Closed, H, "TModel34H", "TModel3402", StandardFrame),
    // Fracture-vug, double permeability.
    Member(DoublePermRows, "TModel3403", Infinite, Constant, {}, {}, StandardFrame),
    Member(DoublePermRows, "TModel3403F", Infinite, F, {}, "TModel3403", StandardFrame),
    Member(DoublePermRows, "TModel3403H", Infinite, H, {}, "TModel3403", StandardFrame),
    Member(DoublePermRows, "TModel3404", ConstantPressure, Constant, "TModel3403", {},
           StandardFrame),
    Member(DoublePermRows, "TModel3404F", ConstantPressure, F, "TModel3403F", "TModel3404",
           StandardFrame),
    Member(DoublePermRows, "TModel3404H", ConstantPressure, H, "TModel3403H", "TModel3404",
           StandardFrame),
    Member(DoublePermRows, "TModel3405", Closed, Constant, "TModel3403", {}, StandardFrame),
    Member(DoublePermRows, "TModel3405F", Closed, F, "TModel3403F", "TModel3405", StandardFrame),
    Member(DoublePermRows, "TModel3405H", Closed, H, "TModel3403H", "TModel3405", StandardFrame),
    // Fracture-vug-pore, single permeability.
    Member(PoreRows, "TModel3406", Infinite, Constant, {}, {}, PoreFrame),
    Member(PoreRows, "TModel3406F", Infinite, F, {}, "TModel3406", PoreBaseFrame),
    Member(PoreRows, "TModel3406H", Infinite, H, {}, "TModel3406", PoreBaseFrame),
    Member(PoreRows, "TModel3407", ConstantPressure, Constant, "TModel3406", {}, PoreFrame),
    Member(PoreRows, "TModel3407F", ConstantPressure, F, "TModel3406F", "TModel3407", PoreFrame),
    Member(PoreRows, "TModel3407H", ConstantPressure, H, "TModel3406H", "TModel3407", PoreFrame),
    Member(PoreRows, "TModel3408", Closed, Constant, "TModel3406", {}, PoreFrame),
    Member(PoreRows, "TModel3408F", Closed, F, "TModel3406F", "TModel3408", PoreFrame),
    Member(PoreRows, "TModel3408H", Closed, H, "TModel3406H", "TModel3408", PoreFrame),
    // Fracture-vug-pore, double permeability.
    Member(DoublePermPoreRows, "TModel3409", Infinite, Constant, {}, {}, PoreFrame),
    Member(DoublePermPoreRows, "TModel3409F", Infinite, F, {}, "TModel3409", PoreFrame),
    Member(DoublePermPoreRows, "TModel3409H", Infinite, H, {}, "TModel3409", PoreFrame),
    Member(DoublePermPoreRows, "TModel3410", ConstantPressure, Constant, "TModel3409", {},
           PoreFrame),
    Member(DoublePermPoreRows, "TModel3410F", ConstantPressure, F, "TModel3409F", "TModel3410",
           PoreFrame),
    Member(DoublePermPoreRows, "TModel3410H", ConstantPressure, H, "TModel3409H", "TModel3410",
           PoreFrame),
    Member(DoublePermPoreRows, "TModel3411", Closed, Constant, "TModel3409", {}, PoreFrame),
    Member(DoublePermPoreRows, "TModel3411F", Closed, F, "TModel3409F", "TModel3411", PoreFrame),
    Member(DoublePermPoreRows, "TModel3411H", Closed, H, "TModel3409H", "TModel3411", PoreFrame),
    // Two-zone dual-porosity composites and the drainage-radius model.
    TwoZoneMember("TModel3431", Infinite),
    TwoZoneMember("TModel3432", ConstantPressure),
    TwoZoneMember("TModel3433", Closed),
    DrainageMember(),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::Model34
