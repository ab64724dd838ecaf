// The member table of the two-zone composite with changing storage: the
// composite family's well with the F- or H-type early/late law.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/model2/Kernels.h"
#include "tavix/families/model30/Models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <span>

namespace tavix::model30 {

namespace {

using namespace families;

// ---- Kernel -----------------------------------------------------------------------------

// In: CD, S, M, eta, r1D (effective well radii, taken at 2 at least), then a
// circle's reD (effective well radii); the circle's side says closed or open.
model2::TTwoZones ZonesOf(std::span<const double> in) {
    return {.Storage = in[0],
            .Skin = in[1],
            .Mobility = in[2],
            .Diffusivity = in[3],
            .Radius = std::max(in[4], model2::MinimumCompositeRadius) * std::exp(-in[1])};
}

// The unbounded members' constants of the zones, once for all the Laplace
// values of a time, after their five inputs.
constexpr std::size_t InfiniteInputs = 5;
constexpr std::size_t ConstantCount = 7;
// The last inputs' constants are kept per thread: every time of a curve
// prepares the same.
struct TPrepared {
    bool Known = false;
    std::array<double, InfiniteInputs> In{};
    bool Valid = false;
    std::array<double, ConstantCount> Values{};
};

std::size_t PrepareInfinite(std::span<double> in, std::size_t count) {
    if (count != InfiniteInputs) {
        return count;
    }
    thread_local TPrepared last;
    if (!last.Known || !std::equal(last.In.begin(), last.In.end(), in.begin())) {
        std::copy(in.begin(), in.begin() + InfiniteInputs, last.In.begin());
        last.Known = true;
        const model2::TTwoZones zones = ZonesOf(in);
        last.Valid = static_cast<bool>(model2::CheckTwoZones(zones));
        if (last.Valid) {
            const model2::TTwoZoneConstants c = model2::TwoZoneConstants(zones);
            last.Values = {c.Storage,
                           c.Face,
                           c.Radius,
                           c.Mobility,
                           c.InverseRootDiffusivity,
                           c.LogRadiusOverFace,
                           c.HalfLogDiffusivity};
        }
    }
    if (!last.Valid) {
        return count;
    }
    std::copy(last.Values.begin(), last.Values.end(), in.begin() + InfiniteInputs);
    return InfiniteInputs + ConstantCount;
}

TKernelResult Composite(double s, const TKernelCall& call) {
    const TBoundarySpec& b = call.Spec.Boundary;
    if (b.Geometry != TGeometry::Circle) {
        if (call.In.size() == InfiniteInputs + ConstantCount) {
            const std::span<const double> c = call.In.subspan(InfiniteInputs);
            return model2::InfiniteTwoZoneWellTerm(s, {.Storage = c[0],
                                                       .Face = c[1],
                                                       .Radius = c[2],
                                                       .Mobility = c[3],
                                                       .InverseRootDiffusivity = c[4],
                                                       .LogRadiusOverFace = c[5],
                                                       .HalfLogDiffusivity = c[6]});
        }
        return model2::TwoZoneWellTerm(s, ZonesOf(call.In)); // reports what is out of range
    }
    const model2::TTwoZones zones = ZonesOf(call.In);
    const double face = std::exp(-call.In[1]);
    // The interface's reflection reaches the well as e^(-2 sqrt(s) (R - e^-S)):
    // below e^-40 the well alone is the whole response to double precision (the
    // early times of every curve, at the cost of one Bessel ratio).
    if (2.0 * std::sqrt(s) * (zones.Radius - face) > 40.0) {
        return WellTerm(s, THomogeneousMedium{}, zones.Storage, zones.Skin);
    }
    const double reD = call.In[5];
    if (!(reD > std::max(call.In[4], model2::MinimumCompositeRadius))) {
        return OutOfRange("the circle not beyond the inner zone");
    }
    // Likewise the circle's reflection, e^(-2 sqrt(s/eta) (re - R)).
    if (2.0 * std::sqrt(s / zones.Diffusivity) * (reD * face - zones.Radius) > 40.0) {
        return model2::TwoZoneWellTerm(s, zones);
    }
    const TOuterBoundary outer =
        b.Sides[0] == 'N' ? TOuterBoundary::Closed : TOuterBoundary::ConstantPressure;
    return model2::TwoZoneWellTerm(s, zones, outer, reD * face);
}

// ---- Lists ------------------------------------------------------------------------------

// The composite family's defaults (outer zone level 0.25), the storage changing
// from a tenth of CD over the first tD 1000.
constexpr double DefaultMobility = 2.0;
constexpr TListEntry Storage[] = {
    {.Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "60.8", .Default = 10.0, .Domain = TDomain::Positive, .Label = "CaD"},
    {.Code = "60.9", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "tauD"}};
template <const std::string_view& MobilityCode>
constexpr TListEntry Zones[] = {
    {.Code = MobilityCode, .Default = DefaultMobility, .Domain = TDomain::Positive, .Label = "M"},
    {.Code = "25.6", .Default = 0.5, .Domain = TDomain::Positive, .Label = "eta"},
    {.Code = "18.4", .Default = 20.0, .Domain = TDomain::AboveOne, .Label = "r1D"}};
constexpr std::string_view RatioCode = "18.5";
constexpr std::string_view MobilityCode = "50.9";
constexpr TListEntry CircleDim[] = {{.Code = "10.1",
                                     .Default = 1000.0,
                                     .Domain = TDomain::AboveOne,
                                     .Label = "the circle's radius",
                                     .Key = "9.8"}};

constexpr TListEntry SecondHead[] = {{"17.3"},  {"18.1"}, {"17.5"}, {"18.3"}, {"17.2"}, {"17.1"},
                                     {"17.20"}, {"17.4"}, {"18.5"}, {"18.6"}, {"18.4"}, {"17.13"}};
constexpr TListEntry CircleSecond[] = {{"10.1"}};

template <const std::string_view& M>
constexpr std::string_view Inputs[] = {"17.1", "17.2", M, "25.6", "18.4"};
template <const std::string_view& M>
constexpr std::string_view CircleInputs[] = {"17.1", "17.2", M, "25.6", "18.4", "10.1"};
constexpr std::string_view CircleCodes[] = {"10.1"};
constexpr std::string_view StorageInputs[] = {"17.1", "60.8", "60.9"};

// ---- Conversions: the storages like C, the time with the model's TimeFactor --------------

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto E = TConversion::RadiusWithSkin;
template <const std::string_view& M>
constexpr TConversionRule Rules[] = {
    {C, "17.1", "17.1"}, {Copy, "17.2", "17.2"},
    {C, "21.5", "60.8"}, {TConversion::StorageTime, "21.4", "60.9"},
    {Copy, "50.9", M},   {Copy, "25.6", "25.6"},
    {E, "18.4", "18.4"}, {E, "10.1", "10.1"}};
constexpr TConversionRule RootSecond[] = {{TConversion::StorageNoThickness, "17.1", "17.1"},
                                          {Copy, "17.2", "17.2"}};
// The circles' second list holds their radius alone: it converts by itself.
constexpr TConversionRule CircleSecondRules[] = {{TConversion::Length, "10.1", "10.1"}};

// ---- Segments, results, points -----------------------------------------------------------

constexpr int RootSegments[] = {1, 9, 10};
constexpr int ClosedSegment[] = {7};
constexpr int OpenSegment[] = {8};
constexpr int Dots[] = {1};
constexpr TResultEntry Results[] = {
    {"17.15"}, {"17.9"},         {"17.11"},        {"17.5"},         {"17.3"},
    {"18.3"},  {"18.1"},         {"17.2"},         {"17.12"},        {"17.16"},
    {"17.17"}, {"17.4"},         {"17.13"},        {"17.7"},         {"18.5"},
    {"18.4"},  {"32.12"},        {"32.13", false}, {"32.14", false}, {"32.15", false},
    {"32.25"}, {"32.26", false}, {"32.27", false}, {"32.28", false}};

// ---- Rows ---------------------------------------------------------------------------------

template <const std::string_view& M, TStorageKind Kind>
constexpr TMemberSpec Member(std::string_view cls, std::string_view sides) {
    TMemberSpec spec{.ClassName = cls, .Kind = "two zones"};
    spec.Dimensionless.Parts[0] = Storage;
    spec.Dimensionless.Parts[1] = Zones<M>;
    spec.Conversion = Rules<M>;
    spec.Kernel = {.Laplace = &Composite, .Inputs = Inputs<M>};
    spec.Storage = EarlyLateStorageLaw(Kind, StorageInputs);
    // Eight terms miss the storage hump by 1.9 % (the F law at the defaults,
    // tD 3e3), ten by 0.60 % (tD 7.9e3); twelve hold it to 0.23 %. Away from
    // the F law's change eight hold the curve as they hold the constant-storage
    // composite's (the law's factor smooth in s there).
    spec.StehfestTerms = 12;
    if (Kind == TStorageKind::F) {
        spec.StehfestTermsAwayFromStorageChange = 8;
    }
    spec.Invariants = {.Late = TLate::Radial,
                       .DerivativeLevel = 0.5 / DefaultMobility,
                       .EarlyStorage = "60.8",
                       .Humps = true};
    if (sides.empty()) {
        spec.Kernel.Prepare = &PrepareInfinite;
        spec.Second.Parts[0] = SecondHead;
        spec.SecondConversion = RootSecond;
        spec.Results = Results;
        spec.Segments = RootSegments;
        spec.CharacterDots = Dots;
        spec.ZhtzDots = Dots;
        spec.Estimate = &EstimateTwoZones;
        return spec;
    }
    spec.Dimensionless.Parts[2] = CircleDim;
    spec.Kernel.Inputs = CircleInputs<M>;
    spec.Boundary = {.Geometry = TGeometry::Circle,
                     .Sides = sides,
                     .Codes = CircleCodes,
                     .Placement = TPlacement::InKernel};
    spec.Second.Parts[0] = CircleSecond;
    spec.SecondConversion = CircleSecondRules;
    spec.Segments = sides == "N" ? std::span<const int>(ClosedSegment) : OpenSegment;
    spec.Invariants.Late = sides == "N" ? TLate::UnitSlope : TLate::LevelsOff;
    spec.Invariants.InfiniteSibling = Kind == TStorageKind::F ? "TModel301" : "TModel302";
    return spec;
}

constexpr auto F = TStorageKind::F;
constexpr auto H = TStorageKind::H;

constexpr TMemberSpec Members[] = {
    Member<RatioCode, F>("TModel301", ""),     Member<RatioCode, H>("TModel302", ""),
    Member<RatioCode, F>("TModel303", "N"),    Member<MobilityCode, H>("TModel304", "N"),
    Member<MobilityCode, F>("TModel305", "P"), Member<MobilityCode, H>("TModel306", "P"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model30
