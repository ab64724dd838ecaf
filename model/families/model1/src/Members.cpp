// The member table of the homogeneous family: one row per class, on the
// families' generic composition, and the family's kernels and boundaries in
// the shapes the rows name.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/Images.h"
#include "tavix/families/model1/Models.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavix::model1 {

namespace {

using namespace families;
using G = TGeometry;

// ---- Kernels in the shapes the rows name ----------------------------------------------

// In: CD, S, LD1, LD2: the closed channel whose distances are in effective well
// radii (its fit values convert with the skin); the images stand at the
// physical distances LD e^-S.
TKernelResult ClosedChannel(double s, const TKernelCall& call) {
    const double face = std::exp(-call.In[1]);
    TLattice lattice;
    lattice.X = {.Count = 2, .A = call.In[2] * face, .B = call.In[3] * face};
    const auto field = [&lattice](double sigma) { return LatticeImageField(sigma, lattice); };
    return BoundedWellTerm(s, THomogeneousMedium{}, call.In[0], call.In[1], field);
}

// ---- Lists ----------------------------------------------------------------------------

constexpr double DefaultStorage = 100.0;

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = DefaultStorage, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
constexpr TListEntry SecondHead[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                     {"17.5"}, {"17.4"}, {"17.13"}};
constexpr std::string_view ChannelInputs[] = {"9.1", "17.2", "9.4", "9.5"};

// ---- Conversions: storage and skin, then the distances -----------------------------------

constexpr auto C = TConversion::Storage;
constexpr auto C2 = TConversion::StorageNoThickness;
constexpr std::array<TConversionRule, 2> RootConversion = {
    {{C, "17.1", "9.1"}, {TConversion::Copy, "17.2", "17.2"}}};
constexpr std::array<TConversionRule, 2> RootSecond = {
    {{C2, "17.1", "9.1"}, {TConversion::Copy, "17.2", "17.2"}}};
using Rows = TBoundaryRows<RootConversion, RootSecond>;
constexpr auto StripEffective =
    WithDistances(RootConversion, TConversion::RadiusWithSkin, StripFit, TwoCodes);
// A changing-storage twin's conversions: its constant-storage sibling's, then the
// fitted "60.8" and "60.9", which are dimensionless already.
template <std::size_t N>
constexpr std::array<TConversionRule, N + 2>
WithChangingStorage(const std::array<TConversionRule, N>& rules) {
    std::array<TConversionRule, N + 2> all{};
    for (std::size_t i = 0; i < N; ++i) {
        all[i] = rules[i];
    }
    all[N] = {TConversion::Copy, "60.8", "60.8"};
    all[N + 1] = {TConversion::Copy, "60.9", "60.9"};
    return all;
}
constexpr auto StripChanging = WithChangingStorage(Rows::StripConversion);
constexpr auto UChanging = WithChangingStorage(Rows::UConversion);

// ---- Segments, results, points --------------------------------------------------------

constexpr int RootDots[] = {1};
constexpr int RootZhtzDots[] = {1, 2, 3};
constexpr std::string_view RootDotResults[] = {"17.1", "17.3", "17.2", "17.3", "17.2"};

// ---- Row builders ---------------------------------------------------------------------

// What every row shares: the head of the lists, the root's kernel.
constexpr TMemberSpec Base(std::string_view cls) {
    TMemberSpec spec{.ClassName = cls};
    spec.Dimensionless.Parts[0] = Head;
    spec.Second.Parts[0] = SecondHead;
    spec.Conversion = RootConversion;
    spec.SecondConversion = RootSecond;
    spec.Kernel = {.Laplace = &HomogeneousWell, .Inputs = WellInputs};
    spec.Invariants = {.Late = TLate::Radial, .InfiniteSibling = "TModel1"};
    spec.StehfestTerms = BudgetStehfestTerms;
    return spec;
}

// The computing members' own lists: the permeability by fluid kind, storage and
// radial flow segments, the root's characteristic points.
constexpr TMemberSpec Computing(TMemberSpec spec) {
    spec.FluidKindPermeability = true;
    spec.CharacterDots = RootDots;
    spec.ZhtzDots = RootZhtzDots;
    spec.DotResults = RootDotResults;
    return spec;
}

// The boundaries (the shared builders) with the family's analyses.
constexpr TMemberSpec Line(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Rows::Line(Base(cls), sides);
    spec.Estimate = &EstimateFault;
    return spec;
}

constexpr TMemberSpec Channel(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Rows::Channel(Base(cls), sides);
    spec.Estimate = &EstimateChannel;
    return spec;
}

constexpr TMemberSpec UShape(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Rows::UShape(Base(cls), sides);
    spec.Estimate = &EstimateU;
    return spec;
}

// The closed rectangles take their late line in closed form
// (TMemberSpec::LateLine). One with a constant-pressure side approaches its
// steady level as 1/tD through the images' cylinder factor, and its twelve
// inversion terms leave some 1e-7 of rounding: no line is found to 1e-10, and
// it keeps the inversion.
constexpr TMemberSpec Rectangle(std::string_view cls, std::string_view sides, int layout = 0) {
    TMemberSpec spec = Rows::Rectangle(Base(cls), sides, layout);
    spec.LateLine = sides == "NNNN";
    return spec;
}

constexpr TMemberSpec Wedge(std::string_view cls, int degrees, std::string_view sides) {
    TMemberSpec spec = Rows::Wedge(Base(cls), degrees, sides);
    spec.Estimate = &EstimateWedge;
    return spec;
}

constexpr TMemberSpec CircleMember(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Rows::Circle(Base(cls), sides);
    spec.Estimate = &EstimateCircle;
    return spec;
}

// The closed channel whose kernel holds its boundaries, in effective well radii.
constexpr TMemberSpec ClosedChannelMember(std::string_view cls) {
    TMemberSpec spec = Channel(cls, "NN");
    spec.Kernel = {.Laplace = &ClosedChannel, .Inputs = ChannelInputs};
    spec.Boundary.Placement = TPlacement::InKernel;
    spec.Boundary.Field = nullptr;
    spec.Conversion = StripEffective;
    return spec;
}

// The changing-storage twin of a member (F or H law on the tD base): its storage
// codes after the head, no analysis, only the storage segment, and no distances
// in the second list.
template <char Kind>
constexpr TMemberSpec ChangingStorageOf(TMemberSpec spec, std::string_view constantSibling,
                                        std::span<const TConversionRule> conversion) {
    spec.Conversion = conversion;
    spec.Dimensionless.Parts[2] = spec.Dimensionless.Parts[1];
    spec.Dimensionless.Parts[1] = ChangingStorageDim;
    spec.Storage = {.Key = Kind == 'F' ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                    .Apply = &EarlyLateStorage < Kind == 'F' ? TStorageKind::F : TStorageKind::H >,
                    .Inputs = ChangingStorageInputs,
                    .NeedsPositive = "9.1",
                    .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
    spec.Second.Parts[1] = {};
    spec.SecondConversion = RootSecond;
    spec.Segments = OwnSegment<1>;
    spec.Results = {};
    spec.Estimate = nullptr;
    spec.Invariants.InfiniteSibling = {};
    spec.Invariants.ConstantStorageSibling = constantSibling;
    spec.Invariants.EarlyStorage = "60.8";
    spec.Invariants.Humps = true; // the default CaD is below CD
    return spec;
}

template <int Own>
constexpr TMemberSpec Computes(TMemberSpec spec) {
    spec = Computing(spec);
    spec.Segments = ComputingSegments<Own>;
    if (spec.Boundary.Placement == TPlacement::Coupled) {
        spec.StehfestTerms = std::max(spec.StehfestTerms, StehfestTermsOf(spec.Boundary.Sides));
    }
    return spec;
}

template <int Own>
constexpr TMemberSpec Describes(TMemberSpec spec) {
    spec.Segments = OwnSegment<Own>;
    return spec;
}

constexpr TMemberSpec RootMember() {
    TMemberSpec spec = Computing(Base("TModel1"));
    spec.Segments = RootSegments;
    spec.Estimate = &EstimateRoot;
    spec.Invariants.InfiniteSibling = {};
    return spec;
}

// The second list without the distances (the members that leave them out).
constexpr TMemberSpec WithoutSecondDistances(TMemberSpec spec) {
    spec.Second.Parts[1] = {};
    return spec;
}

// The second conversions without the distances.
constexpr TMemberSpec WithoutSecondDistanceConversion(TMemberSpec spec) {
    spec.SecondConversion = RootSecond;
    return spec;
}

// Side kinds follow the display names with the first distance code on the
// "upper" side, as the Python model identifiers have them (Q no-flow, P constant
// pressure): "C" members have the first side no-flow and the second at constant
// pressure, "D" members the reverse. Identity (code, name, identifier, fit
// codes) is the model table's.
constexpr TMemberSpec Members[] = {
    RootMember(),
    Computes<3>(Line("TModel111", "N")),
    Computes<3>(Line("TModel112", "P")),
    Computes<5>(ClosedChannelMember("TModel121")),
    Describes<5>(Channel("TModel122", "PP")),
    Describes<5>(Channel("TModel123", "NP")),
    Describes<5>(Channel("TModel124", "PN")),
    ChangingStorageOf<'F'>(Channel("TModel124F", "PN"), "TModel124", StripChanging),
    ChangingStorageOf<'H'>(Channel("TModel124H", "PN"), "TModel124", StripChanging),
    Describes<6>(UShape("TModel131", "NNN")),
    Describes<6>(UShape("TModel132", "PPP")),
    Describes<6>(UShape("TModel133", "PNP")),
    ChangingStorageOf<'F'>(UShape("TModel133F", "PNP"), "TModel133", UChanging),
    ChangingStorageOf<'H'>(UShape("TModel133H", "PNP"), "TModel133", UChanging),
    Describes<6>(UShape("TModel134", "NPN")),
    Describes<6>(UShape("TModel135", "NPP")),
    Computes<6>(UShape("TModel136", "PNN")),
    Computes<6>(UShape("TModel137", "PPN")),
    Describes<6>(UShape("TModel138", "NNP")),
    Computes<4>(Wedge("TModel141", 30, "NN")),
    Describes<4>(Wedge("TModel142", 30, "PP")),
    Describes<4>(Wedge("TModel143", 30, "NP")),
    Computes<4>(Wedge("TModel144", 30, "PN")),
    Computes<22>(Wedge("TModel151", 60, "NN")),
    Describes<22>(Wedge("TModel152", 60, "PP")),
    Describes<22>(Wedge("TModel153", 60, "NP")),
    Computes<22>(Wedge("TModel154", 60, "PN")),
    Computes<7>(CircleMember("TModel161", "N")),
    Computes<8>(CircleMember("TModel162", "P")),
    Computes<23>(Wedge("TModel171", 90, "NN")),
    Describes<23>(Wedge("TModel172", 90, "PP")),
    Computes<23>(Wedge("TModel173", 90, "NP")),
    Computes<23>(Wedge("TModel174", 90, "PN")),
    Computes<24>(Wedge("TModel181", 120, "NN")),
    Computes<24>(Wedge("TModel182", 120, "PP")),
    Computes<24>(WithoutSecondDistances(Wedge("TModel183", 120, "NP"))),
    Computes<24>(WithoutSecondDistances(Wedge("TModel184", 120, "PN"))),
    Describes<7>(Rectangle("TModel191", "NNNN", 1)),
    Describes<8>(Rectangle("TModel192", "PPPP")),
    Describes<7>(WithoutSecondDistanceConversion(Rectangle("TModel193", "NPPP"))),
    [] {
        TMemberSpec spec = Computes<7>(Rectangle("TModel194", "PNNN"));
        spec.Estimate = &EstimateRoot;
        return spec;
    }(),
    Describes<7>(Rectangle("TModel195", "NPNP")),
    Describes<7>(Rectangle("TModel196", "NNPP")),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model1
