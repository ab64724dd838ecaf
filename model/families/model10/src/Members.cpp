// The member tables of the double-permeability families with one skin: model10
// (constant storage), model10F and model10H (the same members with the F and H
// amplitude laws of changing storage). One two-layer cross-flow system serves the
// well and every image: the straight boundaries come from the shared image
// library as mirrors of the finite well, summed mode by mode inside storage and
// skin and inverted once; the circles are the exact two-mode circle well term.

#include "Estimates.h"
#include "tavix/families/common/DoublePermeability.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/model10/Models.h"

#include <array>

namespace tavix::model10 {

namespace {

using namespace families;
using G = TGeometry;

// ---- Kernels ----------------------------------------------------------------------------

TDoublePermeability MediumOf(const TKernelCall& call) {
    return {.Omega = call.In[3], .Kappa = call.In[4], .Lambda = call.In[2]};
}

// In: CD, S, lambda, omega, kappa. With the row's boundary coupled, its images
// join the well's reservoir response inside storage and skin.
TKernelResult Root(double s, const TKernelCall& call) {
    if (call.Images != nullptr) {
        return DoublePermBoundedWellTerm(s, MediumOf(call), call.In[0], call.In[1], *call.Images);
    }
    return DoublePermWellTerm(s, MediumOf(call), call.In[0], call.In[1]);
}

// In: CD, S, lambda, omega, kappa, reD (the circle's radius in well radii: the
// skin moves the well face, never the circle); the side's kind says closed or
// at constant pressure.
TKernelResult Circle(double s, const TKernelCall& call) {
    const TOuterBoundary outer = call.Spec.Boundary.Sides[0] == 'N'
                                     ? TOuterBoundary::Closed
                                     : TOuterBoundary::ConstantPressure;
    return DoublePermCircleWellTerm(s, MediumOf(call), call.In[0], call.In[1], call.In[5], outer);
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

// The boundaries' lists, conversions, fields and late behaviour, as every
// radial family writes them; the circle's radius stays in physical well radii.
using Rows = TBoundaryRows<HeadRules, SecondHeadRules>;
constexpr auto CircleRules = WithDistances(HeadRules, TConversion::Length, CircleFit, CircleCodes);

// ---- Segments ---------------------------------------------------------------------------

// Storage, radial flow, total-system radial flow; a member adds its boundary's.
constexpr int TwoLineSegments[] = {1, 2, 13};
template <int Own>
constexpr int BoundedSegments[] = {1, 2, 13, Own};

// ---- Rows ----------------------------------------------------------------------------------

enum class TStore : unsigned char { Constant, F, H };

constexpr std::string_view RootOf(TStore store) {
    return store == TStore::Constant ? "TModel10" : store == TStore::F ? "Tmodel10F" : "Tmodel10H";
}

// What every row shares: the lists' heads, the two-layer kernel, the storage law,
// the factors on the layers' mean permeability, the root's segments and analysis.
constexpr TMemberSpec Base(std::string_view cls, TStore store) {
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
    spec.Kernel = {.Laplace = &Root, .Inputs = RootInputs};
    spec.Invariants = {.Late = TLate::Radial};
    if (store != TStore::Constant) {
        spec.Dimensionless.Parts[1] = AmplitudeDim;
        spec.FitKeys = AmplitudeKeys;
        spec.Storage = {.Key = store == TStore::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                        .Apply = store == TStore::F ? &AmplitudeStorage<TStorageKind::F>
                                                    : &AmplitudeStorage<TStorageKind::H>,
                        .Inputs = AmplitudeInputs,
                        .Neutral = {.Code = "9.14", .Value = 0.0}};
        spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    }
    return spec;
}

// A bounded member: the infinite root as its sibling, its own segment, twelve
// Stehfest terms with a constant-pressure side.
constexpr TMemberSpec Bounded(TMemberSpec spec, TStore store, std::span<const int> segments) {
    spec.Invariants.InfiniteSibling = RootOf(store);
    spec.StehfestTerms = StehfestTermsOf(spec.Boundary.Sides);
    spec.Segments = segments;
    return spec;
}

constexpr TMemberSpec Line(std::string_view cls, TStore store, std::string_view sides) {
    TMemberSpec spec = Bounded(Rows::Line(Base(cls, store), sides), store, BoundedSegments<3>);
    spec.Results = FaultResultEntries;
    spec.Estimate = &EstimateDoublePermFault;
    return spec;
}

constexpr TMemberSpec Channel(std::string_view cls, TStore store, std::string_view sides) {
    TMemberSpec spec = Bounded(Rows::Channel(Base(cls, store), sides), store, BoundedSegments<5>);
    spec.Estimate = &EstimateDoublePermChannel;
    return spec;
}

// The sides upper, closing (the middle of the U), lower.
constexpr TMemberSpec UShape(std::string_view cls, TStore store, std::string_view sides) {
    TMemberSpec spec = Bounded(Rows::UShape(Base(cls, store), sides), store, BoundedSegments<6>);
    spec.Estimate = &EstimateDoublePermU;
    return spec;
}

// The first side (L1) and the second (L2).
template <int Degrees>
constexpr TMemberSpec Wedge(std::string_view cls, TStore store, std::string_view sides) {
    constexpr int own = Degrees == 30 ? 4 : Degrees == 60 ? 22 : Degrees == 90 ? 23 : 24;
    TMemberSpec spec =
        Bounded(Rows::Wedge(Base(cls, store), Degrees, sides), store, BoundedSegments<own>);
    spec.Results = WedgeResultEntries;
    spec.Estimate = &EstimateDoublePermWedge;
    return spec;
}

// The sides upper, left, lower, right: upper and lower face each other. A
// constant-pressure rectangle levels off into steady flow (its segment "8").
constexpr TMemberSpec Rectangle(std::string_view cls, TStore store, std::string_view sides) {
    return Bounded(Rows::Rectangle(Base(cls, store), sides), store,
                   sides.find('P') == std::string_view::npos ? BoundedSegments<7>
                                                             : BoundedSegments<8>);
}

// The exact circle about the well, its radius in physical well radii: the skin
// moves the well face, never the circle.
constexpr TMemberSpec CircleMember(std::string_view cls, TStore store, std::string_view sides) {
    TMemberSpec spec = Base(cls, store);
    Rows::AddDimensionless(spec, CircleDim);
    Rows::AddSecond(spec, CircleSecond);
    spec.Kernel = {.Laplace = &Circle, .Inputs = TwoLayerCircleInputs};
    spec.Boundary = {.Geometry = G::Circle,
                     .Sides = sides,
                     .Codes = CircleCodes,
                     .Placement = TPlacement::InKernel};
    spec.Invariants.Late = LateOf(sides, TLate::UnitSlope);
    spec.Conversion = CircleRules;
    spec.SecondConversion = Rows::CircleSecondRules;
    return Bounded(spec, store, sides == "N" ? BoundedSegments<7> : BoundedSegments<8>);
}

// The family root and its 31 members, in the model table's order, for one storage law.
struct TNames {
    std::array<std::string_view, 32> Class;
};

constexpr std::array<TMemberSpec, 32> Family(TStore s, const TNames& n) {
    return {
        Base(n.Class[0], s),
        Line(n.Class[1], s, "N"),
        Line(n.Class[2], s, "P"),
        Channel(n.Class[3], s, "NN"),
        Channel(n.Class[4], s, "PP"),
        Channel(n.Class[5], s, "NP"),
        UShape(n.Class[6], s, "NNN"),
        UShape(n.Class[7], s, "PPP"),
        UShape(n.Class[8], s, "NPP"),
        UShape(n.Class[9], s, "PNN"),
        UShape(n.Class[10], s, "NPN"),
        UShape(n.Class[11], s, "PNP"),
        Wedge<30>(n.Class[12], s, "NN"),
        Wedge<30>(n.Class[13], s, "PP"),
        Wedge<30>(n.Class[14], s, "NP"),
        Wedge<60>(n.Class[15], s, "NN"),
        Wedge<60>(n.Class[16], s, "PP"),
        Wedge<60>(n.Class[17], s, "NP"),
        CircleMember(n.Class[18], s, "N"),
        CircleMember(n.Class[19], s, "P"),
        Wedge<90>(n.Class[20], s, "NN"),
        Wedge<90>(n.Class[21], s, "PP"),
        Wedge<90>(n.Class[22], s, "NP"),
        Wedge<120>(n.Class[23], s, "NN"),
        Wedge<120>(n.Class[24], s, "PP"),
        Wedge<120>(n.Class[25], s, "NP"),
        Rectangle(n.Class[26], s, "NNNN"),
        Rectangle(n.Class[27], s, "PPPP"),
        Rectangle(n.Class[28], s, "NPPP"),
        Rectangle(n.Class[29], s, "PNNN"),
        Rectangle(n.Class[30], s, "NPNP"),
        Rectangle(n.Class[31], s, "NNPP"),
    };
}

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

constexpr auto ConstantRows = Family(TStore::Constant, ConstantNames);

// With CphiD 0 the amplitude law is exactly 1: every changing-storage row is its
// constant-storage twin.
constexpr std::array<TMemberSpec, 32> WithTwins(std::array<TMemberSpec, 32> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].Invariants.ConstantStorageSibling = ConstantNames.Class[i];
    }
    return rows;
}

constexpr auto FRows = WithTwins(Family(TStore::F, FNames));
constexpr auto HRows = WithTwins(Family(TStore::H, HNames));

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return ConstantRows;
}

std::span<const families::TMemberSpec> ChangingStorageTable(families::TStorageKind kind) {
    return kind == families::TStorageKind::F ? std::span<const families::TMemberSpec>(FRows)
                                             : std::span<const families::TMemberSpec>(HRows);
}

} // namespace tavix::model10
