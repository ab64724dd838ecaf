// The member table of the partially penetrating wells and their kernels: the
// shared vertical eigen-series with the member's radial term per mode.

#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/common/VerticalSeries.h"
#include "tavix/families/model22/Estimates.h"
#include "tavix/families/model22/Models.h"

#include <cmath>

namespace tavix::model22 {

namespace {

using namespace families;

// ---- Kernels ------------------------------------------------------------------------

// The kernel's Variant: the faces, bit 0 a constant-pressure top, bit 1 a
// constant-pressure bottom.
TFace TopOf(const TMemberSpec& spec) {
    return (spec.Kernel.Variant & 1) != 0 ? TFace::ConstantPressure : TFace::NoFlow;
}
TFace BottomOf(const TMemberSpec& spec) {
    return (spec.Kernel.Variant & 2) != 0 ? TFace::ConstantPressure : TFace::NoFlow;
}

// Each kernel is its series V at the frame's Laplace variable, through storage
// and skin (SeriesWellPressure: a skin below 0 on the effective radius, every
// length in well radii scaled by the frame).

// In: CD, S, z1D, z2D, b, and LD where the row has its straight boundary: the
// finite-radius source per mode, with its image (the field of that well) at
// 2 LD, added for a no-flow line, taken away for a constant-pressure one.
TKernelResult SeriesWell(double s, const TKernelCall& call) {
    return SeriesWellPressure(
        s, call.In[0], call.In[1], [&call](double s, const TWellFrame& frame) {
            const double k = frame.Length;
            const TOpenInterval interval = IntervalFromDepths(
                call.In[2] * k, call.In[3] * k, call.In[4], TopOf(call.Spec), BottomOf(call.Spec));
            const TBoundarySpec& boundary = call.Spec.Boundary;
            if (boundary.Geometry == TGeometry::Line) {
                // The image's field is e^-(2 LD - 1) e of the well's own: past e^-45 it
                // no longer changes a double. The well summed in time, its image over
                // the few modes it reaches.
                // (The effective radius of a skin below 0 must keep within the line.)
                if (k < 1.0 && !(call.In[5] * k > 1.0)) {
                    return OutOfRange("the line within the well's effective radius");
                }
                const double twice = 2.0 * call.In[5] * k;
                const double sign = boundary.Sides == "P" ? -1.0 : 1.0;
                const double reach = twice > 1.0 ? 45.0 / (twice - 1.0) : HUGE_VAL;
                const auto image = [twice, sign, reach](double e) {
                    return e > reach ? 0.0 : sign * CylinderSourceAt(e, twice);
                };
                return WellSeriesWithNearModes(s, interval, FiniteRadiusWell, image, reach).Sum;
            }
            return WellSeries(s, interval, FiniteRadiusWell).Sum;
        });
}

// In: CD, S, hD: the whole layer open over bottom water (no-flow top).
TKernelResult Recharge(double s, const TKernelCall& call) {
    return WholeLayerWell(s, call.In[0], call.In[1], call.In[2], TFace::NoFlow,
                          TFace::ConstantPressure);
}

// In: CD, S, z1D, z2D, b, omega, lambda: the series on the medium's Laplace
// variable u = s f(s), f the transient cylindrical blocks'.
TKernelResult Column(double s, const TKernelCall& call) {
    return SeriesWellPressure(
        s, call.In[0], call.In[1], [&call](double s, const TWellFrame& frame) {
            if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
                return check;
            }
            const TKernelResult f = TTransientDualPorosity{call.In[5], frame.Rate(call.In[6]),
                                                           TBlockShape::Cylinder}(s);
            if (!f) {
                return f;
            }
            const double k = frame.Length;
            const TOpenInterval interval = IntervalFromDepths(
                call.In[2] * k, call.In[3] * k, call.In[4], TFace::NoFlow, TFace::NoFlow);
            return WellSeries(s * f.Value, interval, FiniteRadiusWell).Sum;
        });
}

// The finite-radius well (radius 1) at the centre of a closed circle of radius
// reD, s times its pressure per unit rate at the Laplace argument e:
// (K0(e) I1(R e) + I0(e) K1(R e)) / (e (K1(e) I1(R e) - I1(e) K1(R e))), from the
// exponentially scaled functions (no overflow at any argument).
double ClosedCircleWell(double e, double reD) {
    const TScaledBessel w = ScaledBessel(e);
    const TScaledBessel o = ScaledBessel(reD * e);
    const double decay = std::exp(-2.0 * (reD - 1.0) * e);
    return (w.K0 * o.I1 + w.I0 * o.K1 * decay) / (e * (w.K1 * o.I1 - w.I1 * o.K1 * decay));
}

// In: CD, S, kappa = kv/kh, hwD, hD, reD, zwD (lengths in well radii, the open
// interval's middle zwD above the base): the finite-radius well in its closed
// circle for every vertical mode, the vertical lengths scaled by 1/sqrt(kappa).
TKernelResult CircleModes(double s, const TKernelCall& call) {
    const double kappa = call.In[2];
    if (!IsPositive(kappa)) {
        return OutOfRange("permeability ratio kv/kh not a positive number");
    }
    return SeriesWellPressure(
        s, call.In[0], call.In[1], [&call, kappa](double s, const TWellFrame& frame) {
            const double k = frame.Length;
            const double half = 0.5 * call.In[3] * k;
            const double reD = call.In[5] * k;
            if (!(reD > 1.0) || !std::isfinite(reD)) {
                return OutOfRange("the circle's radius not above the well's (effective) radius");
            }
            const double scale = 1.0 / std::sqrt(kappa);
            const TOpenInterval interval{.HD = call.In[4] * k * scale,
                                         .Z1D = (call.In[6] * k - half) * scale,
                                         .Z2D = (call.In[6] * k + half) * scale};
            const auto radial = [reD](double e) { return ClosedCircleWell(e, reD); };
            return VerticalSeries(s, interval, radial).Sum;
        });
}

// ---- Lists ----------------------------------------------------------------------------

constexpr TListEntry Head[] = {
    {.Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
constexpr TListEntry Interval[] = {
    {.Code = "51.1", .Default = 40.0, .Label = "z1D (from the permeabilities and thickness)"},
    {.Code = "51.2", .Default = 140.0, .Label = "z2D (from the permeabilities and thickness)"},
    {.Code = "51.3", .Default = 0.5, .Domain = TDomain::UpToOne, .Label = "b"},
};
constexpr TListEntry LineDistance[] = {DistanceEntry("9.3", 500.0)};
constexpr TListEntry Interference[] = {{.Code = "46.5", .Default = 1e-5, .Label = "M"}};
constexpr TListEntry Amplitude[] = {
    {.Code = "9.14", .Default = -0.2, .Label = "CphiD"},
    {.Code = "9.16", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};
constexpr TListEntry Thickness[] = {{.Code = "51.2",
                                     .Default = 200.0,
                                     .Domain = TDomain::Positive,
                                     .Label = "hD (from the permeabilities and thickness)"}};
constexpr TListEntry Blocks[] = {
    {.Code = "19.2", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"},
    {.Code = "19.3", .Default = 1e-5, .Domain = TDomain::Positive, .Label = "lambda"},
};
constexpr TListEntry CircleWell[] = {
    {.Code = "18.5", .Default = 0.25, .Domain = TDomain::Positive, .Label = "kappa"},
    {.Code = "58.2", .Default = 100.0, .Domain = TDomain::Positive, .Label = "hwD"},
    {.Code = "55.4", .Default = 200.0, .Domain = TDomain::Positive, .Label = "hD"},
    {.Code = "41.9", .Default = 2000.0, .Domain = TDomain::AboveOne, .Label = "reD"},
    {.Code = "58.3", .Default = 100.0, .Domain = TDomain::Positive, .Label = "zwD"},
};

constexpr TListEntry SecondHead[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                     {"17.5"}, {"17.4"}, {"17.13"}};
constexpr TResultEntry Results[] = {{"31.1"}, {"31.3"}, {"17.5"}, {"17.3"}, {"17.2"}};
// Storage, open-interval radial flow, spherical flow, radial flow.
constexpr int Segments[] = {1, 19, 21, 2};
constexpr int Dots[] = {1};

constexpr std::string_view SeriesInputs[] = {"17.1", "17.2", "51.1", "51.2", "51.3"};
constexpr std::string_view LineInputs[] = {"17.1", "17.2", "51.1", "51.2", "51.3", "9.3"};
constexpr std::string_view RechargeInputs[] = {"17.1", "17.2", "51.2"};
constexpr std::string_view ColumnInputs[] = {"17.1", "17.2", "51.1", "51.2",
                                             "51.3", "19.2", "19.3"};
constexpr std::string_view CircleInputs[] = {"17.1", "17.2", "18.5", "58.2",
                                             "55.4", "41.9", "58.3"};
constexpr std::string_view LineCodesOf[] = {"9.3"};
constexpr std::string_view EarlyLateInputs[] = {"17.1", "60.8", "60.9"};
constexpr std::string_view AmplitudeInputs[] = {"17.1", "9.14", "9.16"};

// ---- Conversions: storage and skin back and forth, the rest one way ------------------------

constexpr auto Storage = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto Length = TConversion::Length;
constexpr TConversionRule SeriesC[] = {
    {Storage, "17.1", "17.1"}, {Copy, "17.2", "17.2"}, {Copy, "60.14", "51.3", true}};
constexpr TConversionRule SeriesEarlyLate[] = {{Storage, "17.1", "17.1"},
                                               {Copy, "17.2", "17.2"},
                                               {Storage, "60.8", "60.8", true},
                                               {TConversion::StorageTime, "60.9", "60.9", true},
                                               {Copy, "60.14", "51.3", true}};
constexpr TConversionRule LineC[] = {{Storage, "17.1", "17.1"},
                                     {Copy, "17.2", "17.2"},
                                     {Copy, "60.14", "51.3", true},
                                     {Length, "11.1", "9.3", true}};
constexpr TConversionRule LineEarlyLate[] = {
    {Storage, "17.1", "17.1"},       {Copy, "17.2", "17.2"},
    {Storage, "60.8", "60.8", true}, {TConversion::StorageTime, "60.9", "60.9", true},
    {Copy, "60.14", "51.3", true},   {Length, "11.1", "9.3", true}};
constexpr TConversionRule LineAmplitude[] = {
    {Storage, "17.1", "17.1"},     {Copy, "17.2", "17.2"},       {Copy, "60.14", "51.3", true},
    {Length, "11.1", "9.3", true}, {Copy, "60.8", "9.14", true}, {Copy, "60.9", "9.16", true}};
constexpr TConversionRule InterferenceC[] = {{Storage, "17.1", "17.1"},
                                             {Copy, "17.2", "17.2"},
                                             {Copy, "51.3", "51.3", true},
                                             {Copy, "46.5", "46.5", true}};
constexpr TConversionRule InterferenceAmplitude[] = {
    {Storage, "17.1", "17.1"},    {Copy, "17.2", "17.2"},       {Copy, "51.3", "51.3", true},
    {Copy, "46.5", "46.5", true}, {Copy, "21.1", "9.14", true}, {Copy, "21.2", "9.16", true}};
constexpr TConversionRule RechargeC[] = {{Storage, "17.1", "17.1"}, {Copy, "17.2", "17.2"}};
constexpr TConversionRule RechargeAmplitude[] = {{Storage, "17.1", "17.1"},
                                                 {Copy, "17.2", "17.2"},
                                                 {Copy, "21.1", "9.14", true},
                                                 {Copy, "21.2", "9.16", true}};
constexpr TConversionRule ColumnRules[] = {{Storage, "17.1", "17.1"},
                                           {Copy, "17.2", "17.2"},
                                           {Copy, "51.3", "51.3", true},
                                           {Copy, "19.2", "19.2", true},
                                           {Copy, "19.3", "19.3", true}};
constexpr TConversionRule CircleRules[] = {
    {Storage, "17.1", "17.1"},      {Copy, "17.2", "17.2"},         {Copy, "18.5", "18.5", true},
    {Length, "58.2", "58.2", true}, {Length, "55.4", "55.4", true}, {Length, "41.9", "41.9", true},
    {Length, "58.3", "58.3", true}};

// One code, one meaning per member: the fitted second storage and its time where
// they convert, the dimensionless amplitude and time where they are copied.
constexpr TKeyOverride EarlyLateKeys[] = {{"60.8", "60.8@Ca"}, {"60.9", "60.9@tau"}};
constexpr TKeyOverride AmplitudeKeys[] = {{"60.8", "60.8@CphiD"}, {"60.9", "60.9@alphaD"}};
constexpr TKeyOverride InterferenceKeys[] = {{"51.1", "51.1@z1"}};
constexpr TKeyOverride ColumnKeys[] = {{"51.1", "51.1@z1"}};
constexpr TKeyOverride InterferenceAmplitudeKeys[] = {
    {"51.1", "51.1@z1"}, {"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};
constexpr TKeyOverride RechargeAmplitudeKeys[] = {{"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};

// ---- Row builders -------------------------------------------------------------------------

enum class TLaw : unsigned char { Constant, EarlyLateF, EarlyLateH, AmplitudeF, AmplitudeH };

constexpr int VariantOf(std::string_view faces) {
    return (faces[0] == 'P' ? 1 : 0) | (faces[1] == 'P' ? 2 : 0);
}

constexpr TStorageSpec EarlyLateLaw(TStorageKind kind) {
    return {.Key = kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
            .Apply = kind == TStorageKind::F ? &EarlyLateStorage<TStorageKind::F>
                                             : &EarlyLateStorage<TStorageKind::H>,
            .Inputs = EarlyLateInputs,
            .NeedsPositive = "17.1",
            .Neutral = {.Code = "60.8", .CopyFrom = "17.1"}};
}

constexpr TStorageSpec AmplitudeLaw(TStorageKind kind) {
    return {.Key = kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
            .Apply = kind == TStorageKind::F ? &AmplitudeStorage<TStorageKind::F>
                                             : &AmplitudeStorage<TStorageKind::H>,
            .Inputs = AmplitudeInputs,
            .Neutral = {.Code = "9.14", .Value = 0.0}};
}

constexpr bool IsEarlyLate(TLaw law) {
    return law == TLaw::EarlyLateF || law == TLaw::EarlyLateH;
}
constexpr bool IsAmplitude(TLaw law) {
    return law == TLaw::AmplitudeF || law == TLaw::AmplitudeH;
}
constexpr TStorageKind KindOf(TLaw law) {
    return law == TLaw::EarlyLateF || law == TLaw::AmplitudeF ? TStorageKind::F : TStorageKind::H;
}

// What every row shares: the lists, segments, points and estimate of the frame.
constexpr TMemberSpec Frame(std::string_view cls) {
    TMemberSpec spec{.ClassName = cls};
    spec.Dimensionless.Parts[0] = Head;
    spec.Second.Parts[0] = SecondHead;
    spec.Results = Results;
    spec.Segments = Segments;
    spec.CharacterDots = Dots;
    spec.ZhtzDots = Dots;
    spec.Estimate = &EstimateShared;
    spec.Invariants = {.Late = TLate::Radial};
    return spec;
}

// What tells members of one storage and boundary apart: their faces, and M tD.
constexpr std::string_view FacesKind(std::string_view faces, bool interference) {
    if (faces == "NP") {
        return interference ? "bottom water, interference" : "bottom water";
    }
    if (faces == "PN") {
        return interference ? "gas cap, interference" : "gas cap";
    }
    if (faces == "PP") {
        return interference ? "gas cap and bottom water, interference" : "gas cap and bottom water";
    }
    return interference ? "no-flow top and bottom, interference" : "no-flow top and bottom";
}

// The late behaviour of a layer: a constant-pressure face or line levels off.
constexpr TLate LateOf(std::string_view faces, std::string_view line) {
    return faces.find('P') != std::string_view::npos || line == "P" ? TLate::LevelsOff
                                                                    : TLate::Radial;
}

// A member on the series: faces "NN", "NP", "PN" or "PP" (top, bottom), the
// straight boundary "" (none), "N" or "P", the storage law; the constant-storage
// sibling and the sibling without the line name the invariants.
constexpr TMemberSpec Series(std::string_view cls, std::string_view faces, std::string_view line,
                             TLaw law, std::string_view constantSibling = {},
                             std::string_view infiniteSibling = {}) {
    TMemberSpec spec = Frame(cls);
    spec.Kind = FacesKind(faces, false);
    // Eight terms miss the storage hump of a partially penetrating well by 5e-4
    // of pD (tD 300 to 1000 at CD 27, S 1): enough for a fit to trade the skin
    // against the open interval and kv. The budget's terms hold 1e-4.
    spec.StehfestTerms = BudgetStehfestTerms;
    const bool bounded = !line.empty();
    spec.Kernel = {.Laplace = &SeriesWell,
                   .Inputs = bounded ? std::span<const std::string_view>(LineInputs)
                                     : std::span<const std::string_view>(SeriesInputs),
                   .Variant = VariantOf(faces)};
    int part = 1;
    if (IsEarlyLate(law)) {
        spec.Dimensionless.Parts[part++] = ChangingStorageDim;
        spec.Storage = EarlyLateLaw(KindOf(law));
        spec.FitKeys = EarlyLateKeys;
    }
    spec.Dimensionless.Parts[part++] = Interval;
    if (bounded) {
        spec.Dimensionless.Parts[part++] = LineDistance;
        spec.Boundary = {.Geometry = TGeometry::Line,
                         .Sides = line,
                         .Codes = LineCodesOf,
                         .Placement = TPlacement::InKernel};
    }
    if (IsAmplitude(law)) {
        spec.Dimensionless.Parts[part++] = Amplitude;
        spec.Storage = AmplitudeLaw(KindOf(law));
        spec.FitKeys = AmplitudeKeys;
    }
    spec.Conversion = bounded
                          ? (IsEarlyLate(law)   ? std::span<const TConversionRule>(LineEarlyLate)
                             : IsAmplitude(law) ? std::span<const TConversionRule>(LineAmplitude)
                                                : std::span<const TConversionRule>(LineC))
                          : (IsEarlyLate(law) ? std::span<const TConversionRule>(SeriesEarlyLate)
                                              : std::span<const TConversionRule>(SeriesC));
    spec.Invariants.Late = LateOf(faces, line);
    spec.Invariants.DerivativeLevel = line == "N" ? 1.0 : 0.5;
    spec.Invariants.ConstantStorageSibling = constantSibling;
    spec.Invariants.InfiniteSibling = infiniteSibling;
    if (law != TLaw::Constant) {
        spec.Invariants.EarlyStorage = IsEarlyLate(law) ? "60.8" : "";
        spec.Invariants.Humps = true; // a smaller early storage, or a negative amplitude
    }
    return spec;
}

// The rows that would ask for the Python side's bounds before their codes are
// in the list, so that nothing is asked (kept as these models have it).
constexpr TMemberSpec AsksFirst(TMemberSpec spec) {
    spec.DefineParams = TDefineParamsForm::RequestThenCodes;
    return spec;
}

// An interference member: the permeability pair by fluid kind, M tD added before
// the storage law (which acts on it too), the amplitude law for F and H.
constexpr TMemberSpec Interfering(std::string_view cls, std::string_view faces, TLaw law,
                                  std::string_view constantSibling = {}) {
    TMemberSpec spec = AsksFirst(Series(cls, faces, "", TLaw::Constant));
    spec.Kind = FacesKind(faces, true);
    spec.FluidKindPermeability = true;
    spec.MultiphaseSecondCodes = {"50.7", "50.8"};
    spec.Dimensionless.Parts[2] = Interference;
    spec.LinearTerm = "46.5";
    spec.Conversion = InterferenceC;
    spec.FitKeys = InterferenceKeys;
    if (IsAmplitude(law)) {
        spec.Dimensionless.Parts[3] = Amplitude;
        spec.Storage = AmplitudeLaw(KindOf(law));
        spec.Conversion = InterferenceAmplitude;
        spec.FitKeys = InterferenceAmplitudeKeys;
        spec.Invariants.ConstantStorageSibling = constantSibling;
        spec.Invariants.Humps = true;
    }
    spec.Invariants.Late = TLate::UnitSlope; // M tD takes over
    return spec;
}

// Bottom-water recharge: the whole layer open over bottom water.
constexpr TMemberSpec RechargeMember(std::string_view cls, TLaw law) {
    TMemberSpec spec = Frame(cls);
    spec.Kind = "bottom-water recharge";
    spec.FluidKindPermeability = true;
    spec.MultiphaseSecondCodes = {"50.7", "50.8"};
    spec.DefineParams = TDefineParamsForm::RequestThenCodes;
    spec.Dimensionless.Parts[1] = Thickness;
    spec.Kernel = {.Laplace = &Recharge, .Inputs = RechargeInputs};
    spec.Conversion = RechargeC;
    spec.Invariants.Late = TLate::LevelsOff;
    if (IsAmplitude(law)) {
        spec.Dimensionless.Parts[2] = Amplitude;
        spec.Storage = AmplitudeLaw(KindOf(law));
        spec.Conversion = RechargeAmplitude;
        spec.FitKeys = RechargeAmplitudeKeys;
        spec.Invariants.ConstantStorageSibling = "TModel2248";
        spec.Invariants.Humps = true;
    }
    spec.StehfestTerms = 12;
    return spec;
}

constexpr TMemberSpec ColumnMember() {
    TMemberSpec spec = Frame("TModel2251");
    spec.Kind = "transient dual porosity, cylindrical blocks";
    spec.FluidKindPermeability = true;
    spec.MultiphaseSecondCodes = {"50.7", "50.8"};
    spec.DefineParams = TDefineParamsForm::RequestThenCodes;
    spec.Dimensionless.Parts[1] = Interval;
    spec.Dimensionless.Parts[2] = Blocks;
    spec.Kernel = {.Laplace = &Column, .Inputs = ColumnInputs};
    spec.Conversion = ColumnRules;
    spec.FitKeys = ColumnKeys;
    spec.Estimate = &EstimateSharedUnmarked;
    return spec;
}

constexpr TMemberSpec CircleMember() {
    TMemberSpec spec = Frame("TModel2254");
    spec.Kind = "finite-radius well in a closed circle per mode";
    spec.FluidKindPermeability = true;
    spec.DefineParams = TDefineParamsForm::RequestThenCodes;
    spec.Dimensionless.Parts[1] = CircleWell;
    spec.Kernel = {.Laplace = &CircleModes, .Inputs = CircleInputs};
    spec.Conversion = CircleRules;
    spec.Invariants.Late = TLate::UnitSlope;
    return spec;
}

constexpr TMemberSpec Root() {
    TMemberSpec spec = Series("TModel22", "NN", "", TLaw::Constant);
    spec.Estimate = &model22::EstimateRoot;
    return spec;
}

using enum TLaw;

constexpr TMemberSpec Members[] = {
    Root(),
    Series("TModel2201", "NN", "", EarlyLateF, "TModel22"),
    Series("TModel2202", "NN", "", EarlyLateH, "TModel22"),
    Interfering("TModel2203", "NN", Constant),
    Interfering("TModel2204", "NN", AmplitudeF, "TModel2203"),
    Interfering("TModel2205", "NN", AmplitudeH, "TModel2203"),
    Series("TModel2206", "NP", "", Constant),
    Series("TModel2207", "NP", "", EarlyLateF, "TModel2206"),
    Series("TModel2208", "NP", "", EarlyLateH, "TModel2206"),
    Interfering("TModel2209", "NP", Constant),
    Interfering("TModel2210", "NP", AmplitudeF, "TModel2209"),
    Interfering("TModel2211", "NP", AmplitudeH, "TModel2209"),
    AsksFirst(Series("TModel2212", "PN", "", Constant)),
    Series("TModel2213", "PN", "", EarlyLateF, "TModel2212"),
    Series("TModel2214", "PN", "", EarlyLateH, "TModel2212"),
    Interfering("TModel2215", "PN", Constant),
    Interfering("TModel2216", "PN", AmplitudeF, "TModel2215"),
    Interfering("TModel2217", "PN", AmplitudeH, "TModel2215"),
    AsksFirst(Series("TModel2218", "PP", "", Constant)),
    Series("TModel2219", "PP", "", EarlyLateF, "TModel2218"),
    Series("TModel2220", "PP", "", EarlyLateH, "TModel2218"),
    Interfering("TModel2221", "PP", Constant),
    Interfering("TModel2222", "PP", AmplitudeF, "TModel2221"),
    Interfering("TModel2223", "PP", AmplitudeH, "TModel2221"),
    Series("TModel2224", "NN", "N", Constant, {}, "TModel22"),
    Series("TModel2225", "NN", "N", AmplitudeF, "TModel2224"),
    Series("TModel2226", "NN", "N", AmplitudeH, "TModel2224"),
    Series("TModel2227", "NN", "P", Constant, {}, "TModel22"),
    Series("TModel2228", "NN", "P", EarlyLateF, "TModel2227", "TModel2201"),
    Series("TModel2229", "NN", "P", EarlyLateH, "TModel2227", "TModel2202"),
    AsksFirst(Series("TModel2230", "NP", "N", Constant, {}, "TModel2206")),
    AsksFirst(Series("TModel2231", "NP", "N", EarlyLateF, "TModel2230", "TModel2207")),
    AsksFirst(Series("TModel2232", "NP", "N", EarlyLateH, "TModel2230", "TModel2208")),
    AsksFirst(Series("TModel2233", "NP", "P", Constant, {}, "TModel2206")),
    AsksFirst(Series("TModel2234", "NP", "P", EarlyLateF, "TModel2233", "TModel2207")),
    AsksFirst(Series("TModel2235", "NP", "P", EarlyLateH, "TModel2233", "TModel2208")),
    AsksFirst(Series("TModel2236", "PN", "N", Constant, {}, "TModel2212")),
    AsksFirst(Series("TModel2237", "PN", "N", AmplitudeF, "TModel2236")),
    AsksFirst(Series("TModel2238", "PN", "N", AmplitudeH, "TModel2236")),
    AsksFirst(Series("TModel2239", "PN", "P", Constant, {}, "TModel2212")),
    AsksFirst(Series("TModel2240", "PN", "P", AmplitudeF, "TModel2239")),
    AsksFirst(Series("TModel2241", "PN", "P", AmplitudeH, "TModel2239")),
    AsksFirst(Series("TModel2242", "PP", "N", Constant, {}, "TModel2218")),
    AsksFirst(Series("TModel2243", "PP", "N", AmplitudeF, "TModel2242")),
    AsksFirst(Series("TModel2244", "PP", "N", AmplitudeH, "TModel2242")),
    AsksFirst(Series("TModel2245", "PP", "P", Constant, {}, "TModel2218")),
    AsksFirst(Series("TModel2246", "PP", "P", EarlyLateF, "TModel2245", "TModel2219")),
    AsksFirst(Series("TModel2247", "PP", "P", EarlyLateH, "TModel2245", "TModel2220")),
    RechargeMember("TModel2248", Constant),
    RechargeMember("TModel2249", AmplitudeF),
    RechargeMember("TModel2250", AmplitudeH),
    ColumnMember(),
    CircleMember(),
};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model22
