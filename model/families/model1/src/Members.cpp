// The member table of the homogeneous family: one row per class, on the
// families' generic composition, and the family's kernels and boundaries in
// the shapes the rows name.

#include "tavix/families/common/BoundaryRows.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/Images.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/model1/Kernels.h"
#include "tavix/families/model1/Models.h"

#include <array>
#include <cmath>

namespace tavix::model1 {

namespace {

using namespace families;
using G = TGeometry;

// ---- Kernels, storage and boundaries in the shapes the rows name ---------------------

// In: CD, S. With the row's boundary coupled, its images join the well's
// reservoir response inside storage and skin.
TKernelResult Root(double s, const TKernelCall& call) {
    if (call.Images != nullptr) {
        return BoundedWellTerm(s, THomogeneousMedium{}, call.In[0], call.In[1], *call.Images);
    }
    return KernelValue(HomogeneousKernel(s, call.In[0], call.In[1]));
}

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

// In: CD, S, reD (effective well radii); the side's kind says closed or open.
TKernelResult Circle(double s, const TKernelCall& call) {
    const bool closed = call.Spec.Boundary.Sides[0] == 'N';
    return KernelValue(CircleKernel(s, call.In[0], call.In[1], call.In[2], closed));
}

// In: CD, CaD ("60.8", the early storage), alphaD ("60.9", the time of the change
// on the tD base): the early/late law of the shared storage laws (the core's
// ChangingStorageFactor with an erfcx accurate to the last digits, which the
// twelve-term inversion of the members with a constant-pressure side needs).
template <char Kind>
TKernelResult ChangingStorage(double s, double p, std::span<const double> in) {
    constexpr TStorageKind kind = Kind == 'F' ? TStorageKind::F : TStorageKind::H;
    return ApplyStorageLaw(
        {.Law = TStorageLawKind::EarlyLate, .Kind = kind, .First = in[1], .Second = in[2]}, s,
        in[0], p);
}

// ---- Lists ----------------------------------------------------------------------------

constexpr double DefaultStorage = 100.0;

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = DefaultStorage, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
// The data set's meanings: "60.8" the early storage CaD, "60.9" the time of the
// change alphaD.
constexpr TListEntry ChangingHead[] = {
    {.Code = "60.8", .Default = 10.0, .Domain = TDomain::Positive, .Label = "CaD"},
    {.Code = "60.9", .Default = 100.0, .Domain = TDomain::Positive, .Label = "alphaD"},
};
constexpr TListEntry Distance(std::string_view code, double value) {
    return {.Code = code, .Default = value, .Domain = TDomain::Positive, .Label = "the distance"};
}
constexpr TListEntry LineDim[] = {Distance("9.3", 100.0)};
constexpr TListEntry TwoDim[] = {Distance("9.4", 100.0), Distance("9.5", 200.0)};
constexpr TListEntry ThreeDim[] = {Distance("9.4", 100.0), Distance("9.5", 200.0),
                                   Distance("9.6", 300.0)};
constexpr TListEntry FourDim[] = {Distance("9.4", 100.0), Distance("9.5", 200.0),
                                  Distance("9.6", 300.0), Distance("9.7", 400.0)};
constexpr TListEntry CircleDim[] = {{.Code = "9.8",
                                     .Default = 1000.0,
                                     .Domain = TDomain::AboveOne,
                                     .Label = "the circle's radius"}};

constexpr TListEntry SecondHead[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                     {"17.5"}, {"17.4"}, {"17.13"}};
constexpr TListEntry LineSecond[] = {{"11.1"}};
constexpr TListEntry StripSecond[] = {{"13.1"}, {"13.2"}};
constexpr TListEntry USecond[] = {{"14.1"}, {"14.2"}, {"14.3"}};
constexpr TListEntry WedgeSecond[] = {{"12.1"}, {"12.2"}};
constexpr TListEntry CircleSecond[] = {{"10.1"}};
constexpr TListEntry RectSecond[] = {{"15.1"}, {"15.2"}, {"15.3"}, {"15.4"}};

constexpr std::string_view LineCodes[] = {"9.3"};
constexpr std::string_view TwoCodes[] = {"9.4", "9.5"};
constexpr std::string_view ThreeCodes[] = {"9.4", "9.5", "9.6"};
constexpr std::string_view FourCodes[] = {"9.4", "9.5", "9.6", "9.7"};
constexpr std::string_view CircleCodes[] = {"9.8"};

constexpr std::string_view RootInputs[] = {"9.1", "17.2"};
constexpr std::string_view ChannelInputs[] = {"9.1", "17.2", "9.4", "9.5"};
constexpr std::string_view CircleInputs[] = {"9.1", "17.2", "9.8"};
constexpr std::string_view StorageInputs[] = {"9.1", "60.8", "60.9"};

// ---- Conversions: storage and skin, then the distances -----------------------------------

template <std::size_t N>
constexpr std::array<TConversionRule, N + 2> Rules(TConversion storage, TConversion distance,
                                                   const std::string_view (&fit)[N],
                                                   const std::string_view (&dim)[N]) {
    std::array<TConversionRule, N + 2> rules{};
    rules[0] = {storage, "17.1", "9.1"};
    rules[1] = {TConversion::Copy, "17.2", "17.2"};
    for (std::size_t i = 0; i < N; ++i) {
        rules[i + 2] = {distance, fit[i], dim[i]};
    }
    return rules;
}

constexpr auto C = TConversion::Storage;
constexpr auto C2 = TConversion::StorageNoThickness;
constexpr auto L = TConversion::Length;
constexpr auto E = TConversion::RadiusWithSkin;
constexpr TConversionRule RootConversion[] = {{C, "17.1", "9.1"},
                                              {TConversion::Copy, "17.2", "17.2"}};
constexpr TConversionRule RootSecond[] = {{C2, "17.1", "9.1"}, {TConversion::Copy, "17.2", "17.2"}};
constexpr auto LineConversion = Rules(C, L, LineFit, LineCodes);
constexpr auto StripConversion = Rules(C, L, StripFit, TwoCodes);
constexpr auto StripEffective = Rules(C, E, StripFit, TwoCodes);
constexpr auto UConversion = Rules(C, L, UFit, ThreeCodes);
constexpr auto WedgeConversion = Rules(C, L, WedgeFit, TwoCodes);
constexpr auto CircleEffective = Rules(C, E, CircleFit, CircleCodes);
constexpr auto RectConversion = Rules(C, L, RectFit, FourCodes);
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
constexpr auto StripChanging = WithChangingStorage(StripConversion);
constexpr auto UChanging = WithChangingStorage(UConversion);
constexpr auto LineSecondRules = Rules(C2, L, LineFit, LineCodes);
constexpr auto StripSecondRules = Rules(C2, L, StripFit, TwoCodes);
constexpr auto USecondRules = Rules(C2, L, UFit, ThreeCodes);
constexpr auto WedgeSecondRules = Rules(C2, L, WedgeFit, TwoCodes);
constexpr auto CircleSecondRules = Rules(C2, L, CircleFit, CircleCodes);
constexpr auto RectSecondRules = Rules(C2, L, RectFit, FourCodes);

// ---- Segments, results, points --------------------------------------------------------

constexpr int RootSegments[] = {1, 2};
template <int Own>
constexpr int ComputingSegments[] = {1, 2, Own};
template <int Own>
constexpr int OwnSegment[] = {Own};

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
    spec.Kernel = {.Laplace = &Root, .Inputs = RootInputs};
    spec.Invariants = {.Late = TLate::Radial, .InfiniteSibling = "TModel1"};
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

constexpr TLate LateOf(std::string_view sides, TLate allClosed) {
    return sides.find('P') != std::string_view::npos ? TLate::LevelsOff : allClosed;
}

// Near a constant-pressure steady state the derivative is small and the
// eight-term sum's error on it is not; the computing members with a
// constant-pressure side take twelve terms (their image fields are accurate to
// about 1e-13, which the larger weights of twelve terms leave below 1e-7). The
// descriptors keep eight: the Python road inverts their one Laplace-space
// function with its engine's eight terms, and both roads give one curve.
constexpr int StehfestTermsOf(std::string_view sides) {
    return sides.find('P') != std::string_view::npos ? 12 : 8;
}

// A boundary of straight lines at right angles, its images coupled into the well.
template <std::size_t N>
constexpr TMemberSpec Lattice(TMemberSpec spec, G geometry, std::string_view sides,
                              const TListEntry (&dim)[N], const std::string_view (&codes)[N],
                              TLate allClosed) {
    spec.Dimensionless.Parts[1] = dim;
    spec.Boundary = {.Geometry = geometry,
                     .Sides = sides,
                     .Codes = codes,
                     .Placement = TPlacement::Coupled,
                     .Field = &RowLatticeField};
    spec.Invariants.Late = LateOf(sides, allClosed);
    return spec;
}

constexpr TMemberSpec Line(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Lattice(Base(cls), G::Line, sides, LineDim, LineCodes, TLate::Radial);
    spec.Invariants.DerivativeLevel = 1.0;
    spec.Conversion = LineConversion;
    spec.SecondConversion = LineSecondRules;
    spec.Second.Parts[1] = LineSecond;
    spec.Results = FaultResults;
    spec.Estimate = &EstimateFault;
    return spec;
}

constexpr TMemberSpec Channel(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Lattice(Base(cls), G::Channel, sides, TwoDim, TwoCodes, TLate::HalfSlope);
    spec.Conversion = StripConversion;
    spec.SecondConversion = StripSecondRules;
    spec.Second.Parts[1] = StripSecond;
    spec.Estimate = &EstimateChannel;
    return spec;
}

constexpr TMemberSpec UShape(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Lattice(Base(cls), G::U, sides, ThreeDim, ThreeCodes, TLate::HalfSlope);
    spec.Conversion = UConversion;
    spec.SecondConversion = USecondRules;
    spec.Second.Parts[1] = USecond;
    spec.Estimate = &EstimateU;
    return spec;
}

constexpr TMemberSpec Rectangle(std::string_view cls, std::string_view sides, int layout = 0) {
    TMemberSpec spec =
        Lattice(Base(cls), G::Rectangle, sides, FourDim, FourCodes, TLate::UnitSlope);
    spec.Boundary.Layout = layout;
    spec.Conversion = RectConversion;
    spec.SecondConversion = RectSecondRules;
    spec.Second.Parts[1] = RectSecond;
    return spec;
}

constexpr TMemberSpec Wedge(std::string_view cls, int degrees, std::string_view sides) {
    TMemberSpec spec = Base(cls);
    spec.Dimensionless.Parts[1] = TwoDim;
    spec.Boundary = {.Geometry = G::Wedge,
                     .Sides = sides,
                     .Degrees = degrees,
                     .Codes = TwoCodes,
                     .Placement = TPlacement::Coupled,
                     .Field = &RowWedgeField};
    // Radial flow in the wedge's share of the plane: 0.5 x 360/degrees.
    spec.Invariants.Late = LateOf(sides, TLate::Radial);
    spec.Invariants.DerivativeLevel = 180.0 / degrees;
    spec.Conversion = WedgeConversion;
    spec.SecondConversion = WedgeSecondRules;
    spec.Second.Parts[1] = WedgeSecond;
    spec.Results = WedgeResults;
    spec.Estimate = &EstimateWedge;
    return spec;
}

constexpr TMemberSpec CircleMember(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Base(cls);
    spec.Dimensionless.Parts[1] = CircleDim;
    spec.Kernel = {.Laplace = &Circle, .Inputs = CircleInputs};
    spec.Boundary = {.Geometry = G::Circle,
                     .Sides = sides,
                     .Codes = CircleCodes,
                     .Placement = TPlacement::InKernel};
    spec.Invariants.Late = LateOf(sides, TLate::UnitSlope);
    spec.Conversion = CircleEffective;
    spec.SecondConversion = CircleSecondRules;
    spec.Second.Parts[1] = CircleSecond;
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
    spec.Dimensionless.Parts[1] = ChangingHead;
    spec.Storage = {.Key = Kind == 'F' ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                    .Apply = &ChangingStorage<Kind>,
                    .Inputs = StorageInputs,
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
        spec.StehfestTerms = StehfestTermsOf(spec.Boundary.Sides);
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

// The second list without the distances (the members whose Parts leave them out).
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
