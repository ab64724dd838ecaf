// The member table of the multi-well family and the neighbour circle's kernel.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/model20/Models.h"
#include "tavix/model/LaplaceInversion.h"

#include <array>
#include <cmath>

namespace tavix::model20 {

using namespace families;

TKernelResult NeighbourCircle(double s, double cd, double skin, double reD, double source,
                              TCircleCondition condition) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    if (!std::isfinite(source)) {
        return OutOfRange("the circle's flux or pressure not a finite number");
    }
    if (!(reD * std::exp(-skin) > 1.0) || !std::isfinite(reD)) {
        return OutOfRange("the neighbour circle not outside the well");
    }
    // The ring's pressure a K0(sigma r) + b I0(sigma r) in effective well radii,
    // unit rate at the well, the circle's condition at r = reD. Every product is
    // taken in exponentially scaled functions, the whole scaled by e^(sigma - A),
    // so that neither a far circle nor an early time overflows.
    const double sigma = std::sqrt(s) * std::exp(-skin);
    const double a = sigma * reD;
    const double e = std::exp(sigma - a);
    const double e2 = e * e;
    const double k0 = ScaledBesselK0(sigma), k1 = ScaledBesselK1(sigma);
    const double i0 = ScaledBesselI0(sigma), i1 = ScaledBesselI1(sigma);
    double own = 0.0, ring = 0.0, drive = 0.0;
    if (condition == TCircleCondition::Flux) {
        // -r p' = flux/s at the circle:
        //   (K0 I1(A) + I0 K1(A) - flux/A) / (s sigma (K1 I1(A) - I1 K1(A))).
        const double i1a = ScaledBesselI1(a), k1a = ScaledBesselK1(a);
        own = k0 * i1a + i0 * k1a * e2;
        ring = k1 * i1a - i1 * k1a * e2;
        drive = -source * e / a;
    } else {
        // p = -c/s at the circle:
        //   (K0 I0(A) - I0 K0(A) - c) / (s sigma (K1 I0(A) + I1 K0(A))).
        const double i0a = ScaledBesselI0(a), k0a = ScaledBesselK0(a);
        own = k0 * i0a - i0 * k0a * e2;
        ring = k1 * i0a + i1 * k0a * e2;
        drive = -source * e;
    }
    // Storage acts on the well's own response; the circle's source adds to it:
    // (p_own + p_source) / (1 + CD s^2 p_own).
    return FiniteOrNoValue((own + drive) / (s * sigma * ring + cd * s * s * own));
}

TKernelResult OffsetWellField(double s, double cd, double skin, double d, double mirrorDistance,
                              double ld, double mirror) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    // In scaled functions, every term multiplied by e^u:
    //   own = (K0(u) + mirror K0(2 ld a)) / (s u K1(u)),
    //   source = (K0(d a) + mirror K0(d' a)) / (s u K1(u)),   a = sqrt(s),
    // the source through the storage: source / (1 + CD s^2 own).
    const double a = std::sqrt(s);
    const double u = a * std::exp(-skin);
    const auto scaledK0At = [&](double r) {
        return r > 0.0 ? ScaledBesselK0(r * a) * std::exp(u - r * a) : 0.0;
    };
    const double base = s * u * ScaledBesselK1(u);
    const double own = (ScaledBesselK0(u) + mirror * scaledK0At(2.0 * ld)) / base;
    const double source = (scaledK0At(d) + mirror * scaledK0At(mirrorDistance)) / base;
    return FiniteOrNoValue(source / (1.0 + cd * s * s * own));
}

namespace {

// ---- Kernels in the shapes the rows name --------------------------------------------------

enum TVariant : int { InwardFlux, OutwardFlux, Pressure };

// In: CD, S, reD, the circle's term (lambda or c).
TKernelResult Circle(double s, const TKernelCall& call) {
    const double term = call.In[3];
    switch (call.Spec.Kernel.Variant) {
    case InwardFlux:
        return NeighbourCircle(s, call.In[0], call.In[1], call.In[2], term, TCircleCondition::Flux);
    case OutwardFlux:
        return NeighbourCircle(s, call.In[0], call.In[1], call.In[2], -term,
                               TCircleCondition::Flux);
    default:
        return NeighbourCircle(s, call.In[0], call.In[1], call.In[2], term,
                               TCircleCondition::Pressure);
    }
}

// ---- Lists ------------------------------------------------------------------------------

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
constexpr TListEntry RadiusEntry = {.Code = "9.12",
                                    .Default = 1000.0,
                                    .Domain = TDomain::AboveOne,
                                    .Label = "the neighbour radius"};
// The flux ratio: half the well's rate enters through the circle by default.
constexpr TListEntry RatioCircle[] = {{.Code = "32.11", .Default = 0.5, .Label = "lambda"},
                                      RadiusEntry};
constexpr TListEntry TermCircle[] = {{.Code = "42.7", .Default = 0.0, .Label = "c"}, RadiusEntry};
constexpr TListEntry AmplitudeDim[] = {
    {.Code = "9.14", .Default = -0.2, .Label = "CphiD"},
    {.Code = "9.16", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};
constexpr TListEntry SecondHead[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                     {"17.5"}, {"17.4"}, {"17.13"}};

constexpr std::string_view RatioInputs[] = {"9.1", "17.2", "9.12", "32.11"};
constexpr std::string_view TermInputs[] = {"9.1", "17.2", "9.12", "42.7"};
constexpr std::string_view CircleBoundary[] = {"9.12"};
constexpr TKeyOverride AmplitudeKeys[] = {{"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};

// ---- Conversions --------------------------------------------------------------------------

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto R = TConversion::RadiusWithSkin;
constexpr TConversionRule RatioRules[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Copy, "32.11", "32.11"}, {R, "10.1", "9.12"}};
constexpr TConversionRule RatioEarlyLateRules[] = {
    {C, "17.1", "9.1"},       {Copy, "17.2", "17.2"},
    {C, "21.5", "60.8"},      {TConversion::StorageTime, "21.4", "60.9"},
    {Copy, "32.11", "32.11"}, {R, "10.1", "9.12"}};
constexpr TConversionRule TermRules[] = {
    {C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Copy, "42.7", "42.7"}, {R, "10.1", "9.12"}};
constexpr TConversionRule TermAmplitudeRules[] = {{C, "17.1", "9.1"},     {Copy, "17.2", "17.2"},
                                                  {Copy, "42.7", "42.7"}, {R, "10.1", "9.12"},
                                                  {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};
constexpr TConversionRule SecondRules[] = {{TConversion::StorageNoThickness, "17.1", "9.1"},
                                           {Copy, "17.2", "17.2"}};

constexpr int Dots[] = {1};
constexpr int ZhtzDots[] = {1};

// ---- Row builders -------------------------------------------------------------------------

// What every neighbour-circle row shares: the head lists, the radial-and-storage
// analysis, the circle at its physical radius inside the kernel.
constexpr TMemberSpec Base(std::string_view cls, TVariant variant) {
    TMemberSpec spec{.ClassName = cls};
    const bool ratio = variant == InwardFlux;
    // The flux-ratio and outflow circles share their boundary and storage laws.
    spec.Kind = variant == OutwardFlux ? "prescribed outflow" : "";
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = Head;
    spec.Dimensionless.Parts[1] =
        ratio ? std::span<const TListEntry>(RatioCircle) : std::span<const TListEntry>(TermCircle);
    spec.Second.Parts[0] = SecondHead;
    spec.Conversion = ratio ? std::span<const TConversionRule>(RatioRules)
                            : std::span<const TConversionRule>(TermRules);
    spec.SecondConversion = SecondRules;
    spec.Segments = RootSegments;
    spec.CharacterDots = Dots;
    spec.ZhtzDots = ZhtzDots;
    spec.Kernel = {.Laplace = &Circle,
                   .Inputs = ratio ? std::span<const std::string_view>(RatioInputs)
                                   : std::span<const std::string_view>(TermInputs),
                   .Variant = variant};
    const std::string_view sides = variant == Pressure ? "P" : "N";
    spec.Boundary = {.Geometry = TGeometry::Circle,
                     .Sides = sides,
                     .Codes = CircleBoundary,
                     .Placement = TPlacement::InKernel};
    spec.StehfestTerms = StehfestTermsOf(sides);
    spec.Estimate = &EstimateRoot;
    // Lambda 0.5 and c = 0 leave a net outflow through a flux circle: pseudo-steady.
    spec.Invariants = {.Late = LateOf(sides, TLate::UnitSlope), .InfiniteSibling = "TModel1"};
    return spec;
}

// The early/late twin of TModel20: the storage pair after the head.
template <TStorageKind Kind>
constexpr TMemberSpec EarlyLate(std::string_view cls) {
    TMemberSpec spec = Base(cls, InwardFlux);
    spec.Dimensionless.Parts[2] = spec.Dimensionless.Parts[1];
    spec.Dimensionless.Parts[1] = ChangingStorageDim;
    spec.Conversion = RatioEarlyLateRules;
    spec.Storage = EarlyLateStorageLaw(Kind, ChangingStorageInputs);
    spec.Invariants.InfiniteSibling = {};
    spec.Invariants.ConstantStorageSibling = "TModel20";
    spec.Invariants.EarlyStorage = "60.8";
    spec.Invariants.Humps = true; // the default CaD is below CD
    return spec;
}

// The amplitude twin of TModel201 or TModel202: the law's pair after the circle.
template <TStorageKind Kind>
constexpr TMemberSpec Amplitude(std::string_view cls, TVariant variant,
                                std::string_view constantSibling) {
    TMemberSpec spec = Base(cls, variant);
    spec.Dimensionless.Parts[2] = AmplitudeDim;
    spec.Conversion = TermAmplitudeRules;
    spec.FitKeys = AmplitudeKeys;
    spec.Storage = AmplitudeStorageLaw(Kind, AmplitudeInputs);
    spec.Invariants.InfiniteSibling = {};
    spec.Invariants.ConstantStorageSibling = constantSibling;
    spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    return spec;
}

// ---- The known offset wells ------------------------------------------------------------

constexpr std::array<TConversionRule, 2> OwnHead = {{{C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}}};
constexpr std::array<TConversionRule, 2> OwnSecond = {
    {{TConversion::StorageNoThickness, "17.1", "9.1"}, {Copy, "17.2", "17.2"}}};
using Rows = TBoundaryRows<OwnHead, OwnSecond>;
constexpr TConversionRule OwnEarlyLateRules[] = {{C, "17.1", "9.1"},
                                                 {Copy, "17.2", "17.2"},
                                                 {C, "21.5", "60.8"},
                                                 {TConversion::StorageTime, "21.4", "60.9"}};

// The tested well in an infinite reservoir, reading the offset-well table and
// the well record.
constexpr TMemberSpec OffsetRoot(std::string_view cls) {
    TMemberSpec spec{.ClassName = cls};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = Head;
    spec.Second.Parts[0] = SecondHead;
    spec.Conversion = OwnHead;
    spec.SecondConversion = SecondRules;
    spec.Segments = RootSegments;
    spec.CharacterDots = Dots;
    spec.ZhtzDots = ZhtzDots;
    spec.Context = {.Entries = ceWells | ceWellRecord};
    spec.Kernel = {.Laplace = &HomogeneousWell, .Inputs = WellInputs};
    spec.Estimate = &EstimateRoot;
    spec.Invariants = {.Late = TLate::Radial};
    return spec;
}

// With a fault at LD ("9.3", from "11.1" over rw): no-flow or constant pressure.
constexpr TMemberSpec OffsetFault(std::string_view cls, std::string_view side) {
    TMemberSpec spec = Rows::Line(OffsetRoot(cls), side);
    spec.Kind = "known offset wells";
    spec.Second.Parts[1] = {};
    spec.SecondConversion = SecondRules;
    spec.Results = {};
    spec.StehfestTerms = StehfestTermsOf(side);
    spec.Invariants.InfiniteSibling = "TModel203";
    return spec;
}

template <TStorageKind Kind>
constexpr TMemberSpec OffsetEarlyLate(std::string_view cls) {
    TMemberSpec spec = OffsetRoot(cls);
    spec.Dimensionless.Parts[1] = ChangingStorageDim;
    spec.Conversion = OwnEarlyLateRules;
    spec.Storage = EarlyLateStorageLaw(Kind, ChangingStorageInputs);
    spec.Invariants.ConstantStorageSibling = "TModel203";
    spec.Invariants.EarlyStorage = "60.8";
    spec.Invariants.Humps = true;
    return spec;
}

constexpr TMemberSpec KnownWells(TMemberSpec spec) {
    spec.Kind = "known offset wells";
    return spec;
}

constexpr TMemberSpec Members[] = {
    Base("TModel20", InwardFlux),
    EarlyLate<TStorageKind::F>("TModel20F"),
    EarlyLate<TStorageKind::H>("TModel20H"),
    Base("TModel201", OutwardFlux),
    Amplitude<TStorageKind::F>("TModel201F", OutwardFlux, "TModel201"),
    Amplitude<TStorageKind::H>("TModel201H", OutwardFlux, "TModel201"),
    Base("TModel202", Pressure),
    Amplitude<TStorageKind::F>("TModel202F", Pressure, "TModel202"),
    Amplitude<TStorageKind::H>("TModel202H", Pressure, "TModel202"),
    KnownWells(OffsetRoot("TModel203")),
    KnownWells(OffsetEarlyLate<TStorageKind::F>("TModel203F")),
    KnownWells(OffsetEarlyLate<TStorageKind::H>("TModel203H")),
    OffsetFault("TModel204", "N"),
    OffsetFault("TModel205", "P"),
};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model20

namespace tavix {

double TModel203::DimensionlessPressure(double tD) {
    const double own = TMemberModel::DimensionlessPressure(tD);
    const TContextValues& context = ContextValues();
    if (!std::isfinite(own) || !context.Well) {
        return own;
    }
    const auto value = [this](std::string_view code) {
        const int at = IndexOfAddress(DimensionlessParams, code);
        return at >= 0 ? DimensionlessParams[at].Value : 0.0;
    };
    const double cd = value("9.1");
    const double skin = value("17.2");
    const families::TBoundarySpec& fault = Spec().Boundary;
    const double ld = fault.Geometry == families::TGeometry::Line ? value("9.3") : 0.0;
    const double mirror = ld > 0.0 ? (fault.Sides == "P" ? -1.0 : 1.0) : 0.0;
    const TWellDataRecord& well = *context.Well;
    const double rw = well.rw();
    const double timeFactor = TimeFactor(well);
    double sum = 0.0;
    for (const TContextWell& offset : context.Wells) {
        // The well's start on this curve's time; nothing before it.
        const double t = tD - offset.Time * timeFactor;
        if (!(t > 0.0) || offset.Rate == 0.0) {
            continue;
        }
        const double x = offset.X / rw, y = offset.Y / rw;
        const double d = std::hypot(x, y);
        // The fault is the line x = -LD; the well's mirror stands at (-2 LD - x, y).
        const double mirrored = std::hypot(2.0 * ld + x, y);
        bool failed = false;
        const double term = StehfestSum(
            [&](double s) {
                const families::TKernelResult r =
                    model20::OffsetWellField(s, cd, skin, d, mirrored, ld, mirror);
                failed = failed || !r;
                return r.Value;
            },
            t, StehfestTermCount());
        if (failed || !std::isfinite(term)) {
            Status = "no value: the offset wells' field has none";
            return std::nan("");
        }
        sum += offset.Rate / well.q() * term;
    }
    return own + sum;
}

} // namespace tavix
