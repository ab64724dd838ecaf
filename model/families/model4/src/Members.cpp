// The member tables of the double-permeability families with two skins: model4
// (constant storage), model4F and model4H (the same members with the F and H
// early/late laws of changing storage). The well and its medium are the one-skin
// family's two-layer system with its one skin; the rows are the shared
// double-permeability rows over this family's lists, conversions and analyses.
// The circles keep their own short lists: the outer radius, one flow segment and
// no analysis.

#include "tavix/families/common/FractureRows.h"
#include "tavix/families/model10/DoublePermRows.h"
#include "tavix/families/model10/Estimates.h"
#include "tavix/families/model4/Models.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavix::model4 {

namespace {

using namespace families;
using model10::TNames;
using model10::TStore;

// ---- Kernels ----------------------------------------------------------------------------

// In: CD, S, lambda, omega, kappa, reD; reD is the outer radius in effective well
// radii (re e^S/rw), so the circle stands at re e^S e^-S = re physical well radii.
TKernelResult TwoLayerCircle(double s, const TKernelCall& call) {
    const TOuterBoundary outer = call.Spec.Boundary.Sides[0] == 'N'
                                     ? TOuterBoundary::Closed
                                     : TOuterBoundary::ConstantPressure;
    return DoublePermCircleWellTerm(s, model10::DoublePermMediumOf(call), call.In[0], call.In[1],
                                    call.In[5] * std::exp(-call.In[1]), outer);
}

// ---- Lists --------------------------------------------------------------------------------

constexpr TListEntry WellHead[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
constexpr TListEntry MediumHead[] = {
    {.Code = "49.6", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda"},
    {.Code = "49.5", .Default = 0.1, .Domain = TDomain::OpenFraction, .Label = "omega"},
    {.Code = "20.3", .Default = 0.5, .Domain = TDomain::OpenFraction, .Label = "kappa"},
};
// The early/late storage: CaD at early time, CD once the change (on the time
// scale alphaD of tD) is over; by default a mild rise from half of CD, whose
// hump the F law's eight Stehfest terms follow.
constexpr TListEntry StorageDim[] = {
    {.Code = "60.8", .Default = 50.0, .Domain = TDomain::Positive, .Label = "CaD"},
    {.Code = "60.9", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};
// The circles' outer radius in effective well radii, under its own code in each.
constexpr TListEntry ClosedCircleDim[] = {{.Code = "9.3",
                                           .Default = 1000.0,
                                           .Domain = TDomain::AboveOne,
                                           .Label = "the circle's radius"}};
constexpr TListEntry OpenCircleDim[] = {{.Code = "47.29",
                                         .Default = 1000.0,
                                         .Domain = TDomain::AboveOne,
                                         .Label = "the circle's radius"}};

constexpr TListEntry SecondHead[] = {{"17.5"}, {"17.4"},  {"20.2"}, {"20.11"}, {"17.3"},
                                     {"20.1"}, {"17.13"}, {"17.1"}, {"17.2"},  {"20.10"},
                                     {"20.4"}, {"20.5"},  {"20.3"}, {"17.20"}};

constexpr std::string_view RootInputs[] = {"9.1", "17.2", "49.6", "49.5", "20.3"};
constexpr std::string_view ClosedCircleInputs[] = {"9.1", "17.2", "49.6", "49.5", "20.3", "9.3"};
constexpr std::string_view OpenCircleInputs[] = {"9.1", "17.2", "49.6", "49.5", "20.3", "47.29"};

// ---- Conversions ------------------------------------------------------------------------

constexpr auto C = TConversion::Storage;
constexpr auto C2 = TConversion::StorageNoThickness;
constexpr auto Copy = TConversion::Copy;
constexpr auto Share = TConversion::LayerShare;
constexpr auto Time = TConversion::StorageTime;
constexpr auto E = TConversion::RadiusWithSkin;

// kappa = k1/(k1 + k2) from the layers' permeabilities, whichever pair the fluid
// kind chose; back, k1 and k2 keep their values. The changing storage's time
// becomes dimensionless with the model's own time factor, k1 + k2 included.
constexpr std::array<TConversionRule, 8> HeadRules = {{{C, "17.1", "9.1"},
                                                       {Copy, "17.2", "17.2"},
                                                       {C, "21.5", "60.8"},
                                                       {Time, "21.4", "60.9"},
                                                       {Copy, "49.11", "49.6"},
                                                       {Copy, "49.10", "49.5"},
                                                       {Share, "42.10", "20.3"},
                                                       {Share, "32.12", "20.3"}}};
constexpr std::array<TConversionRule, 5> SecondHeadRules = {{{C2, "17.1", "9.1"},
                                                             {Copy, "17.2", "17.2"},
                                                             {Copy, "20.5", "49.6"},
                                                             {Copy, "20.4", "49.5"},
                                                             {Copy, "20.3", "20.3"}}};

// The circles: the fit radius "47.29" and the second list's "10.1" both to the
// radius in effective well radii, re e^S / rw.
constexpr std::string_view CircleFitCode[] = {"47.29"};
constexpr std::string_view ClosedCode[] = {"9.3"};
constexpr std::string_view OpenCode[] = {"47.29"};
constexpr auto ClosedCircleRules = WithDistances(HeadRules, E, CircleFitCode, ClosedCode);
constexpr auto OpenCircleRules = WithDistances(HeadRules, E, CircleFitCode, OpenCode);
constexpr TConversionRule ClosedCircleSecondRules[] = {{E, "10.1", "9.3"}};
constexpr TConversionRule OpenCircleSecondRules[] = {{E, "10.1", "47.29"}};

constexpr std::string_view EarlyLateInputs[] = {"9.1", "60.8", "60.9"};

// ---- Rows ----------------------------------------------------------------------------------

struct TTwoSkin {
    using Rows = TBoundaryRows<HeadRules, SecondHeadRules>;

    static constexpr std::string_view RootName(TStore store) {
        return store == TStore::Constant ? "TModel4" : store == TStore::F ? "TModel4F" : "TModel4H";
    }

    // The well's and the medium's lists with the storage law's between them.
    static constexpr TMemberSpec Head(std::string_view cls, TStore store) {
        TMemberSpec spec{.ClassName = cls};
        spec.FluidKindLayerPermeabilities = true;
        spec.MultiphaseLayerCodes = {"32.12", "32.25"};
        spec.Dimensionless.Parts[0] = WellHead;
        spec.Dimensionless.Parts[1] = MediumHead;
        spec.Factors = {.Kind = TFactor::LayerSum};
        spec.Invariants = {.Late = TLate::Radial};
        if (store != TStore::Constant) {
            spec.Dimensionless.Parts[1] = StorageDim;
            spec.Dimensionless.Parts[2] = MediumHead;
            const bool f = store == TStore::F;
            spec.Storage = {.Key = f ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                            .Apply = f ? &EarlyLateStorage<TStorageKind::F>
                                       : &EarlyLateStorage<TStorageKind::H>,
                            .Inputs = EarlyLateInputs,
                            .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
            spec.Invariants.EarlyStorage = "60.8";
            // An early storage below CD makes the pressure hump as the well
            // takes up the larger volume. The H law's hump is more than eight
            // Stehfest terms follow (0.4 % off the oracle at the defaults, 1 %
            // and more for a stronger rise): its rows invert with twelve, the
            // root with twelve over its storage change only (HRows).
            spec.Invariants.Humps = true;
            if (!f) {
                spec.StehfestTerms = 12;
            }
        }
        return spec;
    }

    // The root and the straight boundaries' members: the two-layer well, both
    // radial lines and the layer ratio.
    static constexpr TMemberSpec Root(std::string_view cls, TStore store) {
        TMemberSpec spec = Head(cls, store);
        spec.Second.Parts[0] = SecondHead;
        spec.Conversion = HeadRules;
        spec.SecondConversion = SecondHeadRules;
        spec.Segments = model10::TwoLineSegments;
        spec.Results = model10::RootResultEntries;
        spec.Estimate = &model10::EstimateDoublePermRoot;
        spec.Kernel = {.Laplace = &model10::DoublePermWell, .Inputs = RootInputs};
        return spec;
    }

    // The exact circle about the well: its radius alone in the second list, its
    // boundary's flow segment alone, no results and no analysis.
    static constexpr TMemberSpec Circle(std::string_view cls, TStore store,
                                        std::string_view sides) {
        const bool closed = sides == "N";
        TMemberSpec spec = Head(cls, store);
        Rows::AddDimensionless(spec, closed ? std::span<const TListEntry>(ClosedCircleDim)
                                            : std::span<const TListEntry>(OpenCircleDim));
        spec.Second.Parts[0] = CircleSecond;
        spec.Kernel = {.Laplace = &TwoLayerCircle,
                       .Inputs = closed ? std::span<const std::string_view>(ClosedCircleInputs)
                                        : std::span<const std::string_view>(OpenCircleInputs)};
        spec.Boundary = {.Geometry = TGeometry::Circle,
                         .Sides = sides,
                         .Codes = closed ? std::span<const std::string_view>(ClosedCode)
                                         : std::span<const std::string_view>(OpenCode),
                         .Placement = TPlacement::InKernel};
        spec.Conversion = closed ? std::span<const TConversionRule>(ClosedCircleRules)
                                 : std::span<const TConversionRule>(OpenCircleRules);
        spec.SecondConversion = closed ? std::span<const TConversionRule>(ClosedCircleSecondRules)
                                       : std::span<const TConversionRule>(OpenCircleSecondRules);
        spec.StehfestTerms = std::max(spec.StehfestTerms, StehfestTermsOf(sides));
        spec.Segments = closed ? OwnSegment<7> : OwnSegment<8>;
        // Far away, the circle is the infinite root; the H circles' twelve terms
        // magnify the two-layer well's 1e-9 fit of K1/K0 beyond the sibling
        // check's 1e-6, and the family's tests hold them to the oracle instead.
        if (store != TStore::H) {
            spec.Invariants.InfiniteSibling = RootName(store);
        }
        return spec;
    }

    static constexpr TEstimateStrategy FaultEstimate = &model10::EstimateTwoSkinFault;
    static constexpr TEstimateStrategy WedgeEstimate = &model10::EstimateDoublePermWedge;
    static constexpr TEstimateStrategy ChannelEstimate = &model10::EstimateDoublePermChannel;
    static constexpr TEstimateStrategy UEstimate = &model10::EstimateDoublePermU;
};

using TwoSkinRows = model10::TDoublePermRows<TTwoSkin>;

constexpr TNames ConstantNames = {{
    "TModel4",   "TModel411", "TModel412", "TModel421", "TModel422", "TModel423", "TModel431",
    "TModel432", "TModel433", "TModel434", "TModel435", "TModel436", "TModel441", "TModel442",
    "TModel443", "TModel451", "TModel452", "TModel453", "TModel461", "TModel462", "TModel471",
    "TModel472", "TModel473", "TModel481", "TModel482", "TModel483", "TModel491", "TModel492",
    "TModel493", "TModel494", "TModel495", "TModel496",
}};
constexpr TNames FNames = {{
    "TModel4F",   "TModel4F11", "TModel4F12", "TModel4F21", "TModel4F22", "TModel4F23",
    "TModel4F31", "TModel4F32", "TModel4F33", "TModel4F34", "TModel4F35", "TModel4F36",
    "TModel4F41", "TModel4F42", "TModel4F43", "TModel4F51", "TModel4F52", "TModel4F53",
    "TModel4F61", "TModel4F62", "TModel4F71", "TModel4F72", "TModel4F73", "TModel4F81",
    "TModel4F82", "TModel4F83", "TModel4F91", "TModel4F92", "TModel4F93", "TModel4F94",
    "TModel4F95", "TModel4F96",
}};
constexpr TNames HNames = {{
    "TModel4H",   "TModel4H11", "TModel4H12", "TModel4H21", "TModel4H22", "TModel4H23",
    "TModel4H31", "TModel4H32", "TModel4H33", "TModel4H34", "TModel4H35", "TModel4H36",
    "TModel4H41", "TModel4H42", "TModel4H43", "TModel4H51", "TModel4H52", "TModel4H53",
    "TModel4H61", "TModel4H62", "TModel4H71", "TModel4H72", "TModel4H73", "TModel4H81",
    "TModel4H82", "TModel4H83", "TModel4H91", "TModel4H92", "TModel4H93", "TModel4H94",
    "TModel4H95", "TModel4H96",
}};

constexpr auto ConstantRows = TwoSkinRows::Family(TStore::Constant, ConstantNames);
constexpr auto FRows = TwoSkinRows::WithTwins(TStore::F, FNames, ConstantNames);
// The H root's storage hump at its defaults: eight Stehfest terms miss it by
// 0.44 %, ten by 0.17 %, twelve by 0.06 %. The root takes twelve over its
// storage change and eight away from it, where the two-layer medium needs no
// more: 0.06 % over the type-curve grid at less work than ten throughout. Its
// bounded members keep twelve.
constexpr auto HRows = [] {
    auto rows = TwoSkinRows::WithTwins(TStore::H, HNames, ConstantNames);
    rows.front().StehfestTermsAwayFromStorageChange = 8;
    return rows;
}();

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return ConstantRows;
}

std::span<const families::TMemberSpec> ChangingStorageTable(families::TStorageKind kind) {
    return kind == families::TStorageKind::F ? std::span<const families::TMemberSpec>(FRows)
                                             : std::span<const families::TMemberSpec>(HRows);
}

} // namespace tavix::model4
