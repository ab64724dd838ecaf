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

#include "Caves.h"
#include "tavix/families/Model34/Models.h"
#include "tavix/families/common/BoundaryRows.h"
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
// The early/late law on the two-zone list's CD ("17.1").
constexpr std::string_view TwoZoneStorageInputs[] = {"17.1", "60.8", "60.9"};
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
    {C, "17.1", "17.1"},    {Copy, "17.2", "17.2"}, {Copy, "50.9", "50.9"},
    {L, "18.4", "18.4"},    {Copy, "47.2", "47.2"}, {Copy, "47.3", "47.3"},
    {Copy, "38.3", "38.3"}, {Copy, "47.0", "47.0"}, {Copy, "47.1", "47.1"},
    {L, "18.12", "18.12"},  {C, "21.5", "60.8"},    {TConversion::StorageTime, "21.4", "60.9"}};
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
// Storage, first and second fracture-system radial flow, total-system radial flow.
constexpr int CaveStorageSegments[] = {1, 31, 32, 13};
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

// The early/late storage law of an F or H member; Inputs name CD, CaD and the
// change time, CD first.
constexpr void SetEarlyLateStorage(TMemberSpec& spec, TStore store,
                                   std::span<const std::string_view> inputs) {
    spec.Storage = {.Key = store == TStore::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                    .Apply = store == TStore::F ? &EarlyLateStorage<TStorageKind::F>
                                                : &EarlyLateStorage<TStorageKind::H>,
                    .Inputs = inputs,
                    .NeedsPositive = inputs[0],
                    .Neutral = {.Code = "60.8", .CopyFrom = inputs[0]}};
    spec.Invariants.EarlyStorage = "60.8";
    spec.Invariants.Humps = true; // the default CaD is below CD
    // The storage hump (near tD 300 at the default values) is more than eight
    // terms follow: at tD 1000 eight miss twelve by 0.3 %.
    spec.StehfestTerms = 12;
}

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
        SetEarlyLateStorage(spec, store, ChangingStorageInputs);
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

// The two-zone composites: the composite analysis on its four segments; the
// changing storage (infinite outer zone only) the early/late law on CD.
constexpr TMemberSpec TwoZoneMember(std::string_view cls, TOuter outer,
                                    TStore store = TStore::Constant) {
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
    if (store != TStore::Constant) {
        spec.Dimensionless.Parts[2] = ChangingStorageDim;
        SetEarlyLateStorage(spec, store, TwoZoneStorageInputs);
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

// ---- The cave members ------------------------------------------------------------------

constexpr TListEntry CaveRadiusDim{.Code = "41.9",
                                   .Default = 2.0,
                                   .Domain = TDomain::Positive,
                                   .Label = "the cave radius",
                                   .Key = "41.9@rcD"};
constexpr TListEntry CaveStorageDim{.Code = "38.2",
                                    .Default = 100.0,
                                    .Domain = TDomain::NonNegative,
                                    .Label = "the cave storage",
                                    .Key = "38.2@Cc"};
// The first entry of the members whose cave is the well: 1, read by nothing.
constexpr TListEntry UnusedStorage{.Code = "9.1", .Default = 1.0};
constexpr TKeyOverride CaveFitKeys[] = {{"41.9", "41.9@rc"}, {"38.2", "38.2@Cc"}};

// Wells drilled into a cave in a homogeneous reservoir: CD, S, the cave's
// radius and its pressure-drop term (derived from k and |q|, its class).
constexpr TListEntry DrilledCaveDim[] = {
    Storage, Skin, CaveRadiusDim, {.Code = "38.3", .Label = "the cave term", .Key = "38.3@G38"}};
constexpr TListEntry DrilledCaveCircle[] = {RadiusEntry("10.1")};
constexpr std::string_view DrilledCaveInputs[] = {"9.1", "17.2", "41.9", "38.3", "10.1"};
constexpr std::string_view DrilledCaveCircleCodes[] = {"10.1"};
constexpr TConversionRule DrilledCaveRules[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {L, "41.9", "41.9"}, {L, "10.1", "10.1"}};

// A cave in the fracture-vug medium: the cave's storage takes the well's.
constexpr TListEntry CaveFractureVugDim[] = {
    UnusedStorage,
    Skin,
    {.Code = "43.0", .Default = 1e-6, .Domain = TDomain::NonNegative, .Label = "lambda"},
    CaveStorageDim,
    {.Code = "38.3", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"}};
constexpr TListEntry CaveRadiusPart[] = {CaveRadiusDim};
constexpr std::string_view CaveFractureVugInputs[] = {"17.2", "43.0", "38.2",
                                                      "38.3", "41.9", "9.3"};
constexpr TConversionRule CaveFractureVugRules[] = {{Copy, "17.2", "17.2"}, {Copy, "43.0", "43.0"},
                                                    {Copy, "38.2", "38.2"}, {Copy, "38.3", "38.3"},
                                                    {L, "41.9", "41.9"},    {L, "47.29", "9.3"}};

// A large cave as the well in the dual-porosity medium, its storage changing
// by the amplitude law ("9.14", "9.16" copied from "21.1", "21.2").
constexpr TListEntry CaveAmplitudeDim[] = {
    UnusedStorage,
    Skin,
    CaveStorageDim,
    {.Code = "38.3", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"},
    {.Code = "43.0", .Default = 1e-6, .Domain = TDomain::NonNegative, .Label = "lambda"}};
constexpr std::string_view CaveAmplitudeInputs[] = {"38.2", "17.2", "43.0", "38.3"};
constexpr std::string_view CaveAmplitudeLawInputs[] = {"38.2", "9.14", "9.16"};
constexpr TKeyOverride CaveAmplitudeFitKeys[] = {
    {"38.2", "38.2@Cc"}, {"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};
constexpr TConversionRule CaveAmplitudeRules[] = {{Copy, "17.2", "17.2"}, {Copy, "38.2", "38.2"},
                                                  {Copy, "38.3", "38.3"}, {Copy, "43.0", "43.0"},
                                                  {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};

// The frame's row of a cave member: seven-code second list, storage point,
// the storage segment.
constexpr TMemberSpec CaveRow(std::string_view cls, std::string_view kind, TResultVariant results) {
    TMemberSpec spec{.ClassName = cls, .Kind = kind};
    spec.SecondConversion = SecondRules;
    spec.Segments = StorageSegment;
    spec.Invariants.Late = TLate::Radial;
    ApplyVariants(spec, {.Results = results, .Second = SevenCode, .StoragePoint = true});
    return spec;
}

// The members the cave-storage analysis serves, with the segments it reads.
constexpr void CaveStorageAnalysis(TMemberSpec& spec) {
    spec.Segments = CaveStorageSegments;
    spec.Estimate = &EstimateCaveStorage;
}

constexpr void SetCircle(TMemberSpec& spec, TOuter outer, std::span<const std::string_view> codes,
                         std::string_view infinite) {
    if (outer == Infinite) {
        return;
    }
    spec.Boundary = {.Geometry = G::Circle,
                     .Sides = outer == Closed ? "N" : "P",
                     .Codes = codes,
                     .Placement = TPlacement::InKernel};
    spec.Invariants.Late = outer == Closed ? TLate::UnitSlope : TLate::LevelsOff;
    spec.Invariants.InfiniteSibling = infinite;
    if (outer == ConstantPressure) {
        spec.StehfestTerms = 12;
    }
}

constexpr TMemberSpec DrilledCave(std::string_view cls, TOuter outer) {
    TMemberSpec spec = CaveRow(cls, "well drilled into a cave", Standard);
    spec.FluidKindPermeability = true;
    spec.FitKeys = CaveFitKeys;
    spec.Dimensionless.Parts[0] = DrilledCaveDim;
    spec.Conversion = DrilledCaveRules;
    spec.Kernel = {.Laplace = &CaveInHomogeneous,
                   .Inputs = std::span(DrilledCaveInputs).first(outer == Infinite ? 4 : 5)};
    if (outer != Infinite) {
        spec.Dimensionless.Parts[1] = DrilledCaveCircle;
    }
    SetCircle(spec, outer, DrilledCaveCircleCodes, "TModel3436");
    return spec;
}

constexpr TMemberSpec CaveFractureVug(std::string_view cls, TOuter outer) {
    TMemberSpec spec =
        CaveRow(cls, "cave in a fracture-vug medium", outer == Infinite ? Base : Standard);
    spec.FluidKindPermeability = true;
    spec.FitKeys = CaveFitKeys;
    spec.Dimensionless.Parts[0] = CaveFractureVugDim;
    if (outer != Infinite) {
        spec.Dimensionless.Parts[1] = Radius93;
    }
    spec.Dimensionless.Parts[2] = CaveRadiusPart;
    spec.Conversion = CaveFractureVugRules;
    // tD on the cave radius: the cave is the well, its storage Cc on its own radius.
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"41.9"}};
    spec.Kernel = {.Laplace = &CaveInFractureVug,
                   .Inputs = std::span(CaveFractureVugInputs).first(outer == Infinite ? 5 : 6)};
    spec.Invariants.EarlyStorage = "38.2";
    SetCircle(spec, outer, Radius93Codes, "TModel3412");
    if (outer != Infinite) {
        CaveStorageAnalysis(spec);
    }
    return spec;
}

template <TStorageKind Kind>
constexpr TMemberSpec CaveAmplitude(std::string_view cls) {
    TMemberSpec spec = CaveRow(cls, "large cave with changing storage", Standard);
    spec.FluidKindPermeability = true;
    spec.FitKeys = CaveAmplitudeFitKeys;
    spec.Dimensionless.Parts[0] = CaveAmplitudeDim;
    spec.Dimensionless.Parts[1] = AmplitudeDim;
    spec.Conversion = CaveAmplitudeRules;
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"41.9"}};
    spec.Kernel = {.Laplace = &CaveWellDualPorosity, .Inputs = CaveAmplitudeInputs};
    spec.Storage = AmplitudeStorageLaw(Kind, CaveAmplitudeLawInputs);
    spec.Invariants.EarlyStorage = "38.2";
    spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    spec.StehfestTerms = 12;
    CaveStorageAnalysis(spec);
    return spec;
}

// The tank networks: caves (tanks) joined by fractures (conductances), the
// well in a cave or in its own wellbore. Volumes and conductances as they
// stand, the wellbore's storage C/Ct (their class).
constexpr TListEntry Conductance(std::string_view code) {
    return {.Code = code, .Default = 1.0, .Domain = TDomain::NonNegative, .Label = "a conductance"};
}
constexpr TListEntry Volume(std::string_view code, double value) {
    return {.Code = code, .Default = value, .Domain = TDomain::Positive, .Label = "a cave volume"};
}
constexpr TListEntry TankStorage{
    .Code = "9.1", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "CD"};
constexpr TListEntry TankStorage171{
    .Code = "17.1", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"};
constexpr TListEntry TwoTanksInside[] = {UnusedStorage, Conductance("43.6"), Volume("43.1", 1000.0),
                                         Volume("43.2", 100.0)};
constexpr TListEntry TwoTanksConductances[] = {Conductance("43.4"), Conductance("43.5"),
                                               Conductance("43.6"), Volume("43.1", 1000.0),
                                               Volume("43.2", 100.0)};
constexpr TListEntry ThreeTanksInside[] = {
    UnusedStorage,         Conductance("43.4"),    Conductance("43.5"),  Conductance("43.6"),
    Volume("43.1", 500.0), Volume("43.2", 1000.0), Volume("43.3", 100.0)};
constexpr TListEntry ThreeTanksConductances[] = {
    Conductance("43.4"),   Conductance("43.5"),    Conductance("43.9"),
    Conductance("43.6"),   Conductance("43.7"),    Conductance("43.8"),
    Volume("43.1", 500.0), Volume("43.2", 1000.0), Volume("43.3", 2000.0)};
constexpr TListEntry TankWellStorage[] = {TankStorage};
constexpr TListEntry TankWellStorage171[] = {TankStorage171};
constexpr std::string_view TwoTanksInsideInputs[] = {"43.6", "43.1", "43.2"};
constexpr std::string_view TwoTanksInputs[] = {"9.1", "43.4", "43.5", "43.6", "43.1", "43.2"};
constexpr std::string_view ThreeTanksInsideInputs[] = {"43.4", "43.5", "43.6",
                                                       "43.1", "43.2", "43.3"};
constexpr std::string_view ThreeTanksInputs[] = {"17.1", "43.4", "43.5", "43.9", "43.6",
                                                 "43.7", "43.8", "43.1", "43.2", "43.3"};
constexpr std::string_view ThreeTanksLawInputs[] = {"17.1", "60.8", "60.9"};
constexpr TConversionRule TankRules[] = {
    {Copy, "43.1", "43.1"}, {Copy, "43.2", "43.2"},
    {Copy, "43.3", "43.3"}, {Copy, "43.4", "43.4"},
    {Copy, "43.5", "43.5"}, {Copy, "43.6", "43.6"},
    {Copy, "43.7", "43.7"}, {Copy, "43.8", "43.8"},
    {Copy, "43.9", "43.9"}, {TConversion::StorageTime, "21.4", "60.9"}};

constexpr std::string_view TankKinds[] = {"two caves joined by a fracture, the well in one",
                                          "the well and two caves joined by fractures",
                                          "three caves joined by fractures, the well in one",
                                          "the well and three caves joined by fractures"};

constexpr TMemberSpec Tanks(std::string_view cls, TTankNetwork network, TStore store) {
    const bool wellbore = network == TTankNetwork::TwoCavesWellOutside ||
                          network == TTankNetwork::ThreeCavesWellOutside;
    const bool standard = network == TTankNetwork::TwoCavesWellOutside;
    TMemberSpec spec =
        CaveRow(cls, TankKinds[static_cast<int>(network)], standard ? Standard : Base);
    spec.Conversion = TankRules;
    spec.SecondConversion = {};
    spec.Invariants.Late = TLate::UnitSlope;
    const bool outside171 = network == TTankNetwork::ThreeCavesWellOutside;
    switch (network) {
    case TTankNetwork::TwoCavesWellInCave:
        spec.Dimensionless.Parts[0] = TwoTanksInside;
        spec.Kernel.Inputs = TwoTanksInsideInputs;
        spec.Invariants.EarlyStorage = "43.2";
        break;
    case TTankNetwork::TwoCavesWellOutside:
        spec.Dimensionless.Parts[2] = TwoTanksConductances;
        spec.Kernel.Inputs = TwoTanksInputs;
        break;
    case TTankNetwork::ThreeCavesWellInCave:
        spec.Dimensionless.Parts[0] = ThreeTanksInside;
        spec.Kernel.Inputs = ThreeTanksInsideInputs;
        spec.Invariants.EarlyStorage = "43.3";
        break;
    case TTankNetwork::ThreeCavesWellOutside:
        spec.Dimensionless.Parts[2] = ThreeTanksConductances;
        spec.Kernel.Inputs = ThreeTanksInputs;
        break;
    }
    if (wellbore) {
        spec.Dimensionless.Parts[0] = outside171 ? TankWellStorage171 : TankWellStorage;
    }
    spec.Kernel.Laplace = &TankNetwork;
    spec.Kernel.Variant = static_cast<int>(network);
    if (store != TStore::Constant) {
        const TStorageKind kind = store == TStore::F ? TStorageKind::F : TStorageKind::H;
        spec.Dimensionless.Parts[1] = EarlyLateStorageDim;
        spec.Storage = EarlyLateStorageLaw(
            kind, outside171 ? std::span<const std::string_view>(ThreeTanksLawInputs)
                             : std::span<const std::string_view>(ChangingStorageInputs));
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true;
        // Equal to the constant-storage member with "60.8" at CD, in Laplace
        // space (the family's test); the twelve terms of the hump invert it
        // otherwise than that member's eight.
        spec.StehfestTerms = 12;
    }
    return spec;
}

constexpr TFrameVariants SingleCodeFrame = {.Results = SingleCode};
constexpr TFrameVariants StandardFrame = {};
constexpr TFrameVariants PoreFrame = {.Second = SevenCode, .StoragePoint = true};
constexpr TFrameVariants PoreBaseFrame = {.Results = Base, .Second = SevenCode};

// The chains of fractures and caves and the channel: lengths, areas and
// volumes on the well radius, storages and the conductance share by their
// class; the storage shares copied (shares of their sum in the kernel).
constexpr TListEntry ChainStorage{
    .Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"};
constexpr TListEntry ChainStorage171{
    .Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"};
constexpr TListEntry ChainLength(std::string_view code, double value) {
    return {.Code = code, .Default = value, .Domain = TDomain::Positive, .Label = "a length"};
}
constexpr TListEntry ChainArea(std::string_view code, double value) {
    return {.Code = code, .Default = value, .Domain = TDomain::Positive, .Label = "an area"};
}
constexpr TListEntry ChainVolume(std::string_view code, double value) {
    return {.Code = code, .Default = value, .Domain = TDomain::NonNegative, .Label = "a volume"};
}
constexpr TListEntry StorageShare(std::string_view code, double value) {
    return {.Code = code, .Default = value, .Domain = TDomain::NonNegative, .Label = "a share"};
}
constexpr TListEntry ChainHead[] = {ChainStorage};
constexpr TListEntry ChainHead171[] = {ChainStorage171};
constexpr TListEntry OneCaveChainDim[] = {
    ChainVolume("43.1", 1000.0),
    ChainArea("44.0", 10.0),
    {.Code = "27.3",
     .Default = 100.0,
     .Domain = TDomain::Positive,
     .Label = "a length",
     .Key = "27.3@LD"},
    {.Code = "44.2", .Default = 0.5, .Domain = TDomain::NonNegative, .Label = "omega"}};
constexpr std::string_view OneCaveChainInputs[] = {"9.1", "43.1", "44.0", "27.3", "44.2"};
// The cave at the well holds the early storage V2 omega_c2/A, 1 at these values.
constexpr TListEntry CaveChainDim[] = {UnusedStorage,
                                       ChainVolume("43.1", 1000.0),
                                       ChainVolume("43.2", 10.0),
                                       ChainLength("44.4", 100.0),
                                       ChainArea("44.0", 1.0),
                                       StorageShare("44.2", 0.899),
                                       StorageShare("44.3", 0.1),
                                       StorageShare("49.5", 0.001)};
constexpr std::string_view CaveChainInputs[] = {"43.1", "43.2", "44.4", "44.0",
                                                "44.2", "44.3", "49.5"};
constexpr TListEntry TwoFractureDim[] = {
    ChainVolume("43.1", 1000.0),
    ChainVolume("43.2", 500.0),
    ChainArea("44.0", 1.0),
    ChainArea("44.1", 1.0),
    ChainLength("44.4", 100.0),
    ChainLength("49.7", 300.0),
    StorageShare("44.2", 0.4),
    StorageShare("44.3", 0.4),
    StorageShare("49.8", 0.1),
    StorageShare("49.9", 0.1),
    {.Code = "44.7", .Default = 0.5, .Domain = TDomain::OpenFraction, .Label = "kappa"}};
constexpr std::string_view TwoFractureInputs[] = {"9.1",  "43.1", "43.2", "44.0", "44.1", "44.4",
                                                  "49.7", "44.2", "44.3", "49.8", "49.9", "44.7"};
constexpr std::string_view SeriesInputs[] = {"17.1", "43.1", "43.2", "44.0", "44.1", "44.4",
                                             "49.7", "44.2", "44.3", "49.8", "49.9", "44.7"};
constexpr std::string_view SeriesLawInputs[] = {"17.1", "60.8", "60.9"};
// The body at the well holds the early storage Vw w5 (weights' share), here
// 0.5, the value of the list's first entry kappa.
constexpr TListEntry ChannelDim[] = {{.Code = "17.3",
                                      .Default = 0.5,
                                      .Domain = TDomain::OpenFraction,
                                      .Label = "kappa",
                                      .Key = "44.7"},
                                     ChainLength("47.9", 100.0),
                                     ChainLength("48.0", 300.0),
                                     ChainVolume("47.10", 1000.0),
                                     ChainVolume("47.11", 500.0),
                                     ChainVolume("47.14", 5.0),
                                     ChainArea("47.12", 0.01),
                                     ChainArea("47.13", 0.01),
                                     StorageShare("47.15", 0.3),
                                     StorageShare("47.16", 0.3),
                                     StorageShare("47.17", 0.2),
                                     StorageShare("47.18", 0.1),
                                     StorageShare("47.34", 0.1)};
constexpr std::string_view ChannelInputs[] = {"17.3",  "47.9",  "48.0",  "47.10", "47.11",
                                              "47.14", "47.12", "47.13", "47.15", "47.16",
                                              "47.17", "47.18", "47.34"};
constexpr TConversionRule ChainRules[] = {{Copy, "44.2", "44.2"},
                                          {Copy, "44.3", "44.3"},
                                          {Copy, "49.8", "49.8"},
                                          {Copy, "49.9", "49.9"},
                                          {Copy, "49.5", "49.5"},
                                          {Copy, "47.15", "47.15"},
                                          {Copy, "47.16", "47.16"},
                                          {Copy, "47.17", "47.17"},
                                          {Copy, "47.18", "47.18"},
                                          {Copy, "47.34", "47.34"},
                                          {TConversion::StorageTime, "21.4", "60.9"}};

enum class TChain : unsigned char { OneCave, CaveAtWell, Parallel, Series, Channel };

constexpr std::string_view ChainKinds[] = {"well, fracture, cave", "well in a cave, fracture, cave",
                                           "cave, fracture, well, fracture, cave",
                                           "well, fracture, cave, fracture, cave", "channel"};

constexpr TMemberSpec Chain(std::string_view cls, TChain chain, TStore store) {
    TMemberSpec spec = CaveRow(cls, ChainKinds[static_cast<int>(chain)], Base);
    spec.FluidKindPermeability = chain == TChain::OneCave || chain == TChain::CaveAtWell;
    spec.Conversion = ChainRules;
    spec.SecondConversion = {};
    spec.Invariants.Late = TLate::UnitSlope;
    switch (chain) {
    case TChain::OneCave:
        spec.Dimensionless.Parts[0] = ChainHead;
        spec.Dimensionless.Parts[2] = OneCaveChainDim;
        spec.Kernel = {.Laplace = &WellFractureCave, .Inputs = OneCaveChainInputs};
        break;
    case TChain::CaveAtWell:
        spec.Dimensionless.Parts[0] = CaveChainDim;
        spec.Kernel = {.Laplace = &WellCaveFractureCave, .Inputs = CaveChainInputs};
        break;
    case TChain::Parallel:
    case TChain::Series:
        spec.Dimensionless.Parts[0] = chain == TChain::Series ? ChainHead171 : ChainHead;
        spec.Dimensionless.Parts[2] = TwoFractureDim;
        spec.Kernel = {.Laplace = &TwoFractureChain,
                       .Inputs = chain == TChain::Series ? SeriesInputs : TwoFractureInputs,
                       .Variant = chain == TChain::Series ? 1 : 0};
        break;
    case TChain::Channel:
        spec.Dimensionless.Parts[0] = ChannelDim;
        spec.Kernel = {.Laplace = &Channel, .Inputs = ChannelInputs};
        ApplyVariants(spec, {.Results = Base, .Second = TenCode});
        break;
    }
    if (store != TStore::Constant) {
        const TStorageKind kind = store == TStore::F ? TStorageKind::F : TStorageKind::H;
        spec.Dimensionless.Parts[1] = EarlyLateStorageDim;
        spec.Storage = EarlyLateStorageLaw(
            kind, chain == TChain::Series
                      ? std::span<const std::string_view>(SeriesLawInputs)
                      : std::span<const std::string_view>(ChangingStorageInputs));
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true;
        // Equal to the constant-storage member with "60.8" at CD, in Laplace
        // space (the family's test); the twelve terms of the hump invert it
        // otherwise than that member's eight.
        spec.StehfestTerms = 12;
    }
    return spec;
}

// Warren and Root's reservoir between straight no-flow boundaries: two
// parallel sides, a U, a rectangle; the well's storage CD, or a large cave's
// storage "38.2" with every length (and the time) on the reference length
// "41.9". The images are summed in Laplace space and act inside storage and
// skin, the whole inverted once.
constexpr TListEntry BoundedDualDim[] = {
    {.Code = "38.5", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda"},
    {.Code = "38.3", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"}};
constexpr TListEntry BoundedStorage[] = {
    {.Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"},
    Skin};
constexpr TListEntry BoundedCaveHead[] = {UnusedStorage, Skin};
constexpr TListEntry BoundedCaveHead171[] = {{.Code = "17.1", .Default = 1.0, .Key = "9.1"}, Skin};
constexpr TListEntry CaveStoragePart[] = {CaveStorageDim};
constexpr TListEntry ParallelSides[] = {DistanceEntry("12.1", 100.0), DistanceEntry("12.2", 200.0)};
constexpr TListEntry USides[] = {DistanceEntry("14.1", 100.0), DistanceEntry("14.2", 150.0),
                                 DistanceEntry("14.3", 200.0)};
constexpr TListEntry RectangleSides[] = {DistanceEntry("15.1", 100.0), DistanceEntry("15.2", 150.0),
                                         DistanceEntry("15.3", 200.0),
                                         DistanceEntry("15.4", 250.0)};
constexpr std::string_view ParallelCodes[] = {"12.1", "12.2"};
constexpr std::string_view UCodes[] = {"14.1", "14.2", "14.3"};
constexpr std::string_view RectangleCodes[] = {"15.1", "15.2", "15.3", "15.4"};
constexpr std::string_view BoundedWellInputs[] = {"17.1", "17.2", "38.5", "38.3"};
constexpr std::string_view BoundedCaveInputs[] = {"38.2", "17.2", "38.5", "38.3"};
constexpr TConversionRule BoundedDualRules[] = {
    {C, "17.1", "17.1"},    {Copy, "17.2", "17.2"}, {Copy, "38.5", "38.5"}, {Copy, "38.3", "38.3"},
    {Copy, "38.2", "38.2"}, {L, "12.1", "12.1"},    {L, "12.2", "12.2"},    {L, "14.1", "14.1"},
    {L, "14.2", "14.2"},    {L, "14.3", "14.3"},    {L, "15.1", "15.1"},    {L, "15.2", "15.2"},
    {L, "15.3", "15.3"},    {L, "15.4", "15.4"}};

constexpr TMemberSpec BoundedDual(std::string_view cls, TGeometry geometry, bool cave,
                                  TResultVariant results) {
    TMemberSpec spec = CaveRow(cls, cave ? "large cave, dual porosity" : "dual porosity", results);
    spec.FluidKindPermeability = true;
    spec.Second = {};
    ApplyVariants(spec, {.Results = results, .Second = SevenCode, .StoragePoint = true});
    const bool u = geometry == G::U;
    spec.Dimensionless.Parts[0] = !cave ? std::span<const TListEntry>(BoundedStorage)
                                  : u   ? std::span<const TListEntry>(BoundedCaveHead171)
                                        : std::span<const TListEntry>(BoundedCaveHead);
    spec.Dimensionless.Parts[1] = BoundedDualDim;
    spec.Dimensionless.Parts[2] = geometry == G::Channel
                                      ? std::span<const TListEntry>(ParallelSides)
                                  : u ? std::span<const TListEntry>(USides)
                                      : std::span<const TListEntry>(RectangleSides);
    if (cave) {
        spec.Dimensionless.Parts[3] = CaveStoragePart;
        spec.FitKeys = CaveFitKeys;
        spec.Length = {.Code = "41.9"};
        spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"41.9"}};
        spec.Invariants.EarlyStorage = "38.2";
    }
    spec.Conversion = BoundedDualRules;
    spec.Kernel = {.Laplace = &DualPorosityBounded,
                   .Inputs = cave ? BoundedCaveInputs : BoundedWellInputs};
    spec.Boundary = {.Geometry = geometry,
                     .Sides = geometry == G::Channel ? "NN"
                              : u                    ? "NNN"
                                                     : "NNNN",
                     .Codes = geometry == G::Channel
                                  ? std::span<const std::string_view>(ParallelCodes)
                              : u ? std::span<const std::string_view>(UCodes)
                                  : std::span<const std::string_view>(RectangleCodes),
                     .Placement = TPlacement::Coupled,
                     .Field = &RowLatticeField};
    spec.Invariants.Late = geometry == G::Rectangle ? TLate::UnitSlope : TLate::HalfSlope;
    if (results == Standard) {
        CaveStorageAnalysis(spec);
    }
    return spec;
}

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
    // Wells drilled into a cave: in a homogeneous reservoir, in a fracture-vug
    // medium, a large cave with changing storage.
    DrilledCave("TModel3436", Infinite),
    DrilledCave("TModel3437", Closed),
    DrilledCave("TModel3438", ConstantPressure),
    CaveFractureVug("TModel3412", Infinite),
    CaveFractureVug("TModel3413", Closed),
    CaveFractureVug("TModel3414", ConstantPressure),
    CaveAmplitude<TStorageKind::F>("TModel3429"),
    CaveAmplitude<TStorageKind::H>("TModel3430"),
    // Caves joined by fractures.
    Tanks("TModel3415", TTankNetwork::TwoCavesWellInCave, Constant),
    Tanks("TModel3416", TTankNetwork::TwoCavesWellOutside, Constant),
    Tanks("TModel3416F", TTankNetwork::TwoCavesWellOutside, F),
    Tanks("TModel3416H", TTankNetwork::TwoCavesWellOutside, H),
    Tanks("TModel3417", TTankNetwork::ThreeCavesWellInCave, Constant),
    Tanks("TModel3418", TTankNetwork::ThreeCavesWellOutside, Constant),
    Tanks("TModel3418F", TTankNetwork::ThreeCavesWellOutside, F),
    Tanks("TModel3418H", TTankNetwork::ThreeCavesWellOutside, H),
    // Chains of fractures and caves, and the channel.
    Chain("TModel3419", TChain::OneCave, Constant),
    Chain("TModel3419F", TChain::OneCave, F),
    Chain("TModel3419H", TChain::OneCave, H),
    Chain("TModel3420", TChain::Parallel, Constant),
    Chain("TModel3420F", TChain::Parallel, F),
    Chain("TModel3420H", TChain::Parallel, H),
    Chain("TModel3421", TChain::Series, Constant),
    Chain("TModel3421F", TChain::Series, F),
    Chain("TModel3421H", TChain::Series, H),
    Chain("TModel3422", TChain::CaveAtWell, Constant),
    Chain("TModel3435", TChain::Channel, Constant),
    // Dual porosity between no-flow boundaries, with the well's storage or a
    // large cave's.
    BoundedDual("TModel3423", G::Channel, false, Base),
    BoundedDual("TModel3424", G::U, false, Standard),
    BoundedDual("TModel3425", G::Rectangle, false, Standard),
    BoundedDual("TModel3426", G::Channel, true, Standard),
    BoundedDual("TModel3427", G::U, true, Standard),
    BoundedDual("TModel3428", G::Rectangle, true, Standard),
};

// The dual-porosity two-zone radial composite, infinite, under the plain
// radial-flow codes of the Python-side family (the same physics as TModel3431,
// which the fractured-vuggy codes reach), with constant, F and H storage.
constexpr TMemberSpec PlainTwoZoneMembers[] = {
    TwoZoneMember("TModelMPY23", Infinite),
    TwoZoneMember("TModelMPY23F", Infinite, F),
    TwoZoneMember("TModelMPY23H", Infinite, H),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

std::span<const families::TMemberSpec> PlainTwoZoneRows() {
    return PlainTwoZoneMembers;
}

} // namespace tavix::Model34
