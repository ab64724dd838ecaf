// The member tables of the double-permeability families with one skin: model10
// (constant storage), model10F and model10H (the same members with the F and H
// amplitude laws of changing storage). One two-layer cross-flow system serves the
// well and every image: the straight boundaries come from the shared image
// library as mirrors of the finite well, summed mode by mode inside storage and
// skin and inverted once; the circles are the exact two-mode circle well term.

#include "tavix/families/common/FractureRows.h"
#include "tavix/families/model10/DoublePermRows.h"
#include "tavix/families/model10/Estimates.h"
#include "tavix/families/model10/Models.h"

#include <array>

namespace tavix::model10 {

using namespace families;

TKernelResult DoublePermWell(double s, const TKernelCall& call) {
    if (call.Images != nullptr) {
        return DoublePermBoundedWellTerm(s, DoublePermMediumOf(call), call.In[0], call.In[1],
                                         *call.Images);
    }
    return DoublePermWellTerm(s, DoublePermMediumOf(call), call.In[0], call.In[1]);
}

namespace {

using G = TGeometry;

// ---- Kernels ----------------------------------------------------------------------------

// In: CD, S, lambda, omega, kappa, reD (the circle's radius in well radii: the
// skin moves the well face, never the circle); the side's kind says closed or
// at constant pressure.
TKernelResult TwoLayerCircle(double s, const TKernelCall& call) {
    const TOuterBoundary outer = call.Spec.Boundary.Sides[0] == 'N'
                                     ? TOuterBoundary::Closed
                                     : TOuterBoundary::ConstantPressure;
    return DoublePermCircleWellTerm(s, DoublePermMediumOf(call), call.In[0], call.In[1], call.In[5],
                                    outer);
}

// ---- Lists --------------------------------------------------------------------------------

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "20.5", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda"},
    {.Code = "20.4", .Default = 0.1, .Domain = TDomain::OpenFraction, .Label = "omega"},
    {.Code = "20.3", .Default = 0.5, .Domain = TDomain::OpenFraction, .Label = "kappa"},
};
// The amplitude law's CphiD (any sign) and its time factor: the change's time
// constant is |CphiD| CD alphaD on the tD base.
constexpr TListEntry AmplitudeDim[] = {
    {.Code = "9.14", .Default = -0.2, .Label = "CphiD"},
    {.Code = "9.16", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};

constexpr TListEntry SecondHead[] = {{"17.5"}, {"17.4"},  {"20.2"}, {"20.11"}, {"17.3"},
                                     {"20.1"}, {"17.13"}, {"17.1"}, {"17.2"},  {"20.4"},
                                     {"20.5"}, {"20.3"},  {"17.20"}};

constexpr std::string_view RootInputs[] = {"9.1", "17.2", "20.5", "20.4", "20.3"};
constexpr std::string_view TwoLayerCircleInputs[] = {"9.1", "17.2", "20.5", "20.4", "20.3", "9.8"};
constexpr std::string_view AmplitudeInputs[] = {"9.1", "9.14", "9.16"};

// "21.1" and "21.2" are the amplitude law's dimensionless CphiD and time factor
// here, copied as they are.
constexpr TKeyOverride AmplitudeKeys[] = {{"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};

// ---- Conversions ------------------------------------------------------------------------

constexpr auto C = TConversion::Storage;
constexpr auto C2 = TConversion::StorageNoThickness;
constexpr auto Copy = TConversion::Copy;
constexpr auto Share = TConversion::LayerShare;

// kappa = k1/(k1 + k2) from the layers' permeabilities, whichever pair the fluid
// kind chose (a rule whose code the list lacks converts nothing); back, k1 and k2
// keep their values.
constexpr std::array<TConversionRule, 9> HeadRules = {{{C, "17.1", "9.1"},
                                                       {Copy, "17.2", "17.2"},
                                                       {Copy, "20.5", "20.5"},
                                                       {Copy, "20.4", "20.4"},
                                                       {Share, "50.1", "20.3"},
                                                       {Share, "50.5", "20.3"},
                                                       {Share, "50.3", "20.3"},
                                                       {Copy, "21.1", "9.14"},
                                                       {Copy, "21.2", "9.16"}}};
constexpr std::array<TConversionRule, 5> SecondHeadRules = {{{C2, "17.1", "9.1"},
                                                             {Copy, "17.2", "17.2"},
                                                             {Copy, "20.5", "20.5"},
                                                             {Copy, "20.4", "20.4"},
                                                             {Copy, "20.3", "20.3"}}};

// The circle's radius stays in physical well radii.
constexpr auto CircleRules = WithDistances(HeadRules, TConversion::Length, CircleFit, CircleCodes);

// ---- Rows ----------------------------------------------------------------------------------

constexpr std::string_view RootOf(TStore store) {
    return store == TStore::Constant ? "TModel10" : store == TStore::F ? "Tmodel10F" : "Tmodel10H";
}

struct TOneSkin {
    // The boundaries' lists, conversions, fields and late behaviour, as every
    // radial family writes them.
    using Rows = TBoundaryRows<HeadRules, SecondHeadRules>;

    static constexpr std::string_view RootName(TStore store) { return RootOf(store); }

    // What every row shares: the lists' heads, the two-layer kernel, the storage
    // law, the factors on the layers' mean permeability, the root's segments and
    // analysis.
    static constexpr TMemberSpec Root(std::string_view cls, TStore store) {
        TMemberSpec spec{.ClassName = cls};
        spec.FluidKindLayerPermeabilities = true;
        spec.Dimensionless.Parts[0] = Head;
        spec.Second.Parts[0] = SecondHead;
        spec.Conversion = HeadRules;
        spec.SecondConversion = SecondHeadRules;
        spec.Factors = {.Kind = TFactor::LayerMean};
        spec.Segments = TwoLineSegments;
        spec.Results = RootResultEntries;
        spec.Estimate = &EstimateDoublePermRoot;
        spec.Kernel = {.Laplace = &DoublePermWell, .Inputs = RootInputs};
        spec.Invariants = {.Late = TLate::Radial};
        if (store != TStore::Constant) {
            spec.Dimensionless.Parts[1] = AmplitudeDim;
            spec.FitKeys = AmplitudeKeys;
            spec.Storage = {.Key = store == TStore::F ? TStorageKey::ChangingF
                                                      : TStorageKey::ChangingH,
                            .Apply = store == TStore::F ? &AmplitudeStorage<TStorageKind::F>
                                                        : &AmplitudeStorage<TStorageKind::H>,
                            .Inputs = AmplitudeInputs,
                            .Neutral = {.Code = "9.14", .Value = 0.0}};
            spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
        }
        return spec;
    }

    // The exact circle about the well, its radius in physical well radii: the skin
    // moves the well face, never the circle.
    static constexpr TMemberSpec Circle(std::string_view cls, TStore store,
                                        std::string_view sides) {
        TMemberSpec spec = Root(cls, store);
        Rows::AddDimensionless(spec, CircleDim);
        Rows::AddSecond(spec, CircleSecond);
        spec.Kernel = {.Laplace = &TwoLayerCircle, .Inputs = TwoLayerCircleInputs};
        spec.Boundary = {.Geometry = G::Circle,
                         .Sides = sides,
                         .Codes = CircleCodes,
                         .Placement = TPlacement::InKernel};
        spec.Conversion = CircleRules;
        spec.SecondConversion = Rows::CircleSecondRules;
        spec.StehfestTerms = StehfestTermsOf(sides);
        spec.Segments = sides == "N" ? BoundedSegments<7> : BoundedSegments<8>;
        spec.Invariants.InfiniteSibling = RootOf(store);
        return spec;
    }

    static constexpr TEstimateStrategy FaultEstimate = &EstimateDoublePermFault;
    static constexpr TEstimateStrategy WedgeEstimate = &EstimateDoublePermWedge;
    static constexpr TEstimateStrategy ChannelEstimate = &EstimateDoublePermChannel;
    static constexpr TEstimateStrategy UEstimate = &EstimateDoublePermU;
};

using OneSkinRows = TDoublePermRows<TOneSkin>;

constexpr TNames ConstantNames = {{
    "TModel10",   "TModel1011", "TModel1012", "TModel1021", "TModel1022", "TModel1023",
    "TModel1031", "TModel1032", "TModel1033", "TModel1034", "TModel1035", "TModel1036",
    "TModel1041", "TModel1042", "TModel1043", "TModel1051", "TModel1052", "TModel1053",
    "TModel1061", "TModel1062", "TModel1071", "TModel1072", "TModel1073", "TModel1081",
    "TModel1082", "TModel1083", "TModel1091", "TModel1092", "TModel1093", "TModel1094",
    "TModel1095", "TModel1096",
}};
constexpr TNames FNames = {{
    "Tmodel10F",   "Tmodel10F11", "Tmodel10F12", "Tmodel10F21", "Tmodel10F22", "Tmodel10F23",
    "Tmodel10F31", "Tmodel10F32", "Tmodel10F33", "Tmodel10F34", "Tmodel10F35", "Tmodel10F36",
    "Tmodel10F41", "Tmodel10F42", "Tmodel10F43", "Tmodel10F51", "Tmodel10F52", "Tmodel10F53",
    "Tmodel10F61", "Tmodel10F62", "Tmodel10F71", "Tmodel10F72", "Tmodel10F73", "Tmodel10F81",
    "Tmodel10F82", "Tmodel10F83", "Tmodel10F91", "Tmodel10F92", "Tmodel10F93", "Tmodel10F94",
    "Tmodel10F95", "Tmodel10F96",
}};
constexpr TNames HNames = {{
    "Tmodel10H",   "Tmodel10H11", "Tmodel10H12", "Tmodel10H21", "Tmodel10H22", "Tmodel10H23",
    "Tmodel10H31", "Tmodel10H32", "Tmodel10H33", "Tmodel10H34", "Tmodel10H35", "Tmodel10H36",
    "Tmodel10H41", "Tmodel10H42", "Tmodel10H43", "Tmodel10H51", "Tmodel10H52", "Tmodel10H53",
    "Tmodel10H61", "Tmodel10H62", "Tmodel10H71", "Tmodel10H72", "Tmodel10H73", "Tmodel10H81",
    "Tmodel10H82", "Tmodel10H83", "Tmodel10H91", "Tmodel10H92", "Tmodel10H93", "Tmodel10H94",
    "Tmodel10H95", "Tmodel10H96",
}};

constexpr auto ConstantRows = OneSkinRows::Family(TStore::Constant, ConstantNames);
constexpr auto FRows = OneSkinRows::WithTwins(TStore::F, FNames, ConstantNames);
constexpr auto HRows = OneSkinRows::WithTwins(TStore::H, HNames, ConstantNames);

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return ConstantRows;
}

std::span<const families::TMemberSpec> ChangingStorageTable(families::TStorageKind kind) {
    return kind == families::TStorageKind::F ? std::span<const families::TMemberSpec>(FRows)
                                             : std::span<const families::TMemberSpec>(HRows);
}

} // namespace tavix::model10
