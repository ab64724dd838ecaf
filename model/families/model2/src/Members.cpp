// The member table of the two-zone radial composite family: one row per class,
// on the families' generic composition, and the kernels and boundaries in the
// shapes the rows name.

#include "tavix/families/common/BoundaryRows.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/model2/Kernels.h"
#include "tavix/families/model2/Models.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavix::model2 {

namespace {

using namespace families;
using G = TGeometry;

// ---- Kernels and boundaries in the shapes the rows name ------------------------------

// In: CD, S, M, eta, RD (effective well radii, evaluated at two at least), then
// a circle's radius reD (effective well radii).
TTwoZones ZonesOf(std::span<const double> in) {
    const double face = std::exp(-in[1]);
    return {.Storage = in[0],
            .Skin = in[1],
            .Mobility = in[2],
            .Diffusivity = in[3],
            .Radius = std::max(in[4], MinimumCompositeRadius) * face};
}

// A fault's or a closed wedge's mirrors; a channel's, a U's or a rectangle's
// within twenty composite radii, the nearest 96 (the rest through the uniform
// mode); the wedges whose images do not close none (they couple their
// interface modes through the wedge's regular part, OpenWedgeTwoZoneWellTerm).
TMirrorSet MirrorsOf(const TKernelCall& call, const TTwoZones& zones) {
    const TBoundarySpec& b = call.Spec.Boundary;
    if (b.Geometry == G::Line) {
        return FaultMirrors(call.In[5], b.Sides[0]);
    }
    if (b.Geometry == G::Channel || b.Geometry == G::U || b.Geometry == G::Rectangle) {
        const TBoundaryCall boundary{.D = call.In.subspan(5, b.Codes.size()), .Spec = call.Spec};
        return LatticeMirrors(RowLattice(boundary), 20.0 * zones.Radius);
    }
    if (b.Geometry == G::Wedge && b.Degrees != 120) {
        return WedgeMirrors(b.Degrees, b.Sides[0], b.Sides[1], call.In[5], call.In[6]);
    }
    return {};
}

// The root, and with the row's boundary coupled, its images inside storage and
// skin. In after RD: the boundary's distances (well radii), which lie in the
// outer zone.
TKernelResult Composite(double s, const TKernelCall& call) {
    const TTwoZones zones = ZonesOf(call.In);
    if (call.Images == nullptr) {
        return TwoZoneWellTerm(s, zones);
    }
    for (std::size_t i = 5; i < call.In.size(); ++i) {
        if (!(call.In[i] > zones.Radius)) {
            return OutOfRange("a boundary not beyond the composite radius");
        }
    }
    if (const TMirrorSet mirrors = MirrorsOf(call, zones); mirrors.Count > 0) {
        const G geometry = call.Spec.Boundary.Geometry;
        const bool unending =
            geometry == G::Channel || geometry == G::U || geometry == G::Rectangle;
        return ModalTwoZoneWellTerm(s, zones, mirrors, 0, unending ? call.Images : nullptr);
    }
    if (call.Spec.Boundary.Geometry == G::Wedge) {
        // The wedges whose images do not close; the 120-degree members hold the
        // well on the bisector, their first distance from each side.
        const TBoundarySpec& b = call.Spec.Boundary;
        const double d2 = b.Degrees == 120 ? call.In[5] : call.In[6];
        return OpenWedgeTwoZoneWellTerm(s, zones, b.Degrees, b.Sides[0], b.Sides[1], call.In[5],
                                        d2);
    }
    return BoundedTwoZoneWellTerm(s, zones, *call.Images);
}

// The outer zone ends at the circle; the side's kind says closed or open.
TKernelResult Circle(double s, const TKernelCall& call) {
    const TOuterBoundary outer = call.Spec.Boundary.Sides[0] == 'N'
                                     ? TOuterBoundary::Closed
                                     : TOuterBoundary::ConstantPressure;
    return TwoZoneWellTerm(s, ZonesOf(call.In), outer, call.In[5] * std::exp(-call.In[1]));
}

// The 120-degree members place the well on the bisector, d1 from each side;
// their second distance is carried and converted, and not used.
TKernelResult BisectorWedgeField(double sigma, const TBoundaryCall& call) {
    const TBoundarySpec& b = call.Spec.Boundary;
    return WedgeField(sigma, b.Degrees, b.Sides[0], b.Sides[1], call.D[0], call.D[0]);
}

// ---- Lists -----------------------------------------------------------------------------

// The defaults show every regime within the type-curve times: storage, the inner
// zone's radial flow, the outer zone's (level 0.25), then the boundaries.
constexpr double DefaultMobility = 2.0;

constexpr TListEntry Head[] = {
    {.Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "50.9", .Default = DefaultMobility, .Domain = TDomain::Positive, .Label = "M"},
    {.Code = "25.6", .Default = 0.5, .Domain = TDomain::Positive, .Label = "eta"},
    {.Code = "18.4", .Default = 20.0, .Domain = TDomain::AboveOne, .Label = "RD"},
};
constexpr TListEntry LineDim[] = {DistanceEntry("9.3", 200.0)};
constexpr TListEntry TwoDim[] = {DistanceEntry("9.4", 200.0), DistanceEntry("9.5", 300.0)};
constexpr TListEntry ThreeDim[] = {DistanceEntry("9.4", 200.0), DistanceEntry("9.5", 300.0),
                                   DistanceEntry("9.6", 400.0)};
constexpr TListEntry FourDim[] = {DistanceEntry("9.4", 200.0), DistanceEntry("9.5", 300.0),
                                  DistanceEntry("9.6", 400.0), DistanceEntry("9.7", 500.0)};
constexpr TListEntry CircleDim[] = {{.Code = "10.1",
                                     .Default = 1000.0,
                                     .Domain = TDomain::AboveOne,
                                     .Label = "the circle's radius"}};

constexpr TListEntry SecondHead[] = {{"17.3"},  {"18.1"}, {"17.5"}, {"18.3"}, {"17.2"}, {"17.1"},
                                     {"17.20"}, {"17.4"}, {"18.5"}, {"18.6"}, {"18.4"}, {"17.13"}};
constexpr TListEntry LineSecond[] = {{"11.1"}};
constexpr TListEntry ChannelSecond[] = {{"13.1"}, {"13.2"}};
constexpr TListEntry USecond[] = {{"14.1"}, {"14.2"}, {"14.3"}};
constexpr TListEntry WedgeSecond[] = {{"12.1"}, {"12.2"}};
constexpr TListEntry CircleSecond[] = {{"10.1"}};
constexpr TListEntry RectSecond[] = {{"15.1"}, {"15.2"}, {"15.3"}, {"15.4"}};

constexpr std::string_view LineCodes[] = {"9.3"};
constexpr std::string_view TwoCodes[] = {"9.4", "9.5"};
constexpr std::string_view ThreeCodes[] = {"9.4", "9.5", "9.6"};
constexpr std::string_view FourCodes[] = {"9.4", "9.5", "9.6", "9.7"};
constexpr std::string_view CircleCodes[] = {"10.1"};

// The distances' fit codes are the shared ones (Estimates.h); the channels carry
// theirs under the wedge's codes.
constexpr const auto& TwoFit = WedgeFit;

constexpr std::string_view RootInputs[] = {"17.1", "17.2", "50.9", "25.6", "18.4"};
constexpr std::string_view LineInputs[] = {"17.1", "17.2", "50.9", "25.6", "18.4", "9.3"};
constexpr std::string_view TwoInputs[] = {"17.1", "17.2", "50.9", "25.6", "18.4", "9.4", "9.5"};
constexpr std::string_view BisectorInputs[] = {"17.1", "17.2", "50.9", "25.6", "18.4", "9.4"};
constexpr std::string_view ThreeInputs[] = {"17.1", "17.2", "50.9", "25.6",
                                            "18.4", "9.4",  "9.5",  "9.6"};
constexpr std::string_view FourInputs[] = {"17.1", "17.2", "50.9", "25.6", "18.4",
                                           "9.4",  "9.5",  "9.6",  "9.7"};
constexpr std::string_view CircleInputs[] = {"17.1", "17.2", "50.9", "25.6", "18.4", "10.1"};

// ---- Conversions: storage, skin, the ratios, the composite radius, the distances --------

constexpr auto C = TConversion::Storage;
constexpr auto C2 = TConversion::StorageNoThickness;
constexpr auto L = TConversion::Length;
constexpr auto E = TConversion::RadiusWithSkin;
constexpr auto Copy = TConversion::Copy;

// The composite radius in effective well radii (RD = R e^S/rw) in every member:
// the kernel puts the interface at its physical radius R.
constexpr TConversionRule RootConversion[] = {{C, "17.1", "17.1"},
                                              {Copy, "17.2", "17.2"},
                                              {Copy, "50.9", "50.9"},
                                              {Copy, "25.6", "25.6"},
                                              {E, "18.4", "18.4"}};
constexpr TConversionRule RootSecond[] = {{C2, "17.1", "17.1"}, {Copy, "17.2", "17.2"}};

template <std::size_t N>
constexpr std::array<TConversionRule, N + 5>
Rules(TConversion distance, const std::string_view (&fit)[N], const std::string_view (&dim)[N]) {
    std::array<TConversionRule, N + 5> rules{};
    for (std::size_t i = 0; i < 5; ++i) {
        rules[i] = RootConversion[i];
    }
    for (std::size_t i = 0; i < N; ++i) {
        rules[i + 5] = {distance, fit[i], dim[i]};
    }
    return rules;
}

template <std::size_t N>
constexpr std::array<TConversionRule, N + 2> SecondRules(TConversion distance,
                                                         const std::string_view (&fit)[N],
                                                         const std::string_view (&dim)[N]) {
    std::array<TConversionRule, N + 2> rules{};
    rules[0] = RootSecond[0];
    rules[1] = RootSecond[1];
    for (std::size_t i = 0; i < N; ++i) {
        rules[i + 2] = {distance, fit[i], dim[i]};
    }
    return rules;
}

constexpr auto LineConversion = Rules(L, LineFit, LineCodes);
constexpr auto TwoConversion = Rules(L, TwoFit, TwoCodes);
constexpr auto UConversion = Rules(L, UFit, ThreeCodes);
constexpr auto CircleConversion = Rules(E, CircleFit, CircleCodes);
constexpr auto RectConversion = Rules(L, RectFit, FourCodes);
constexpr auto LineSecondRules = SecondRules(L, LineFit, LineCodes);
constexpr auto WedgeSecondRules = SecondRules(L, TwoFit, TwoCodes);
constexpr auto CircleSecondRules = SecondRules(L, CircleFit, CircleCodes);
constexpr auto RectSecondRules = SecondRules(L, RectFit, FourCodes);
// The constant-pressure circle's second list holds its radius only.
constexpr TConversionRule OpenCircleSecond[] = {{L, "10.1", "10.1"}};

// ---- Segments, results, points --------------------------------------------------------

constexpr int RootSegments[] = {1, 9, 10};
template <int Own>
constexpr int MemberSegments[] = {1, 9, 10, Own};
constexpr int SteadyOnly[] = {8};

constexpr TResultEntry RootResults[] = {
    {"17.15"}, {"17.9"},         {"17.11"},        {"17.5"},         {"17.3"},
    {"18.3"},  {"18.1"},         {"17.2"},         {"17.12"},        {"17.16"},
    {"17.17"}, {"17.4"},         {"17.13"},        {"17.7"},         {"18.5"},
    {"18.4"},  {"32.12"},        {"32.13", false}, {"32.14", false}, {"32.15", false},
    {"32.25"}, {"32.26", false}, {"32.27", false}, {"32.28", false}};
constexpr TResultEntry FaultResults[] = {
    {"17.15"}, {"17.9"},         {"17.11"},        {"17.5"},         {"17.3"},
    {"18.3"},  {"18.1"},         {"17.2"},         {"17.12"},        {"17.16"},
    {"17.17"}, {"17.4"},         {"17.13"},        {"17.7"},         {"18.5"},
    {"18.4"},  {"11.3"},         {"11.4"},         {"11.5"},         {"11.2"},
    {"11.1"},  {"32.12"},        {"32.13", false}, {"32.14", false}, {"32.15", false},
    {"32.25"}, {"32.26", false}, {"32.27", false}, {"32.28", false}};
constexpr TResultEntry WedgeResults[] = {
    {"17.15"},        {"17.9"},  {"17.11"},        {"17.5"},         {"17.3"},
    {"18.3"},         {"18.1"},  {"17.2"},         {"17.12"},        {"17.16"},
    {"17.17"},        {"17.4"},  {"17.13"},        {"17.7"},         {"18.5"},
    {"18.4"},         {"11.3"},  {"11.4"},         {"11.5"},         {"11.2"},
    {"11.1"},         {"12.4"},  {"32.12"},        {"32.13", false}, {"32.14", false},
    {"32.15", false}, {"32.25"}, {"32.26", false}, {"32.27", false}, {"32.28", false}};

constexpr int RootDots[] = {1};

// ---- Row builders ---------------------------------------------------------------------

// What every row shares: the head of the lists, the composite kernel, the
// root's results and points, and the inversion that holds the pressure budget
// through the storage hump (eight terms leave up to 1.4e-3 of pD there).
constexpr TMemberSpec Base(std::string_view cls) {
    TMemberSpec spec{.ClassName = cls, .Kind = "two zones", .StehfestTerms = BudgetStehfestTerms};
    spec.Dimensionless.Parts[0] = Head;
    spec.Second.Parts[0] = SecondHead;
    spec.Results = RootResults;
    spec.Segments = RootSegments;
    spec.CharacterDots = RootDots;
    spec.ZhtzDots = RootDots;
    spec.Conversion = RootConversion;
    spec.SecondConversion = RootSecond;
    spec.Kernel = {.Laplace = &Composite, .Inputs = RootInputs};
    spec.Estimate = &EstimateTwoZones;
    spec.Invariants = {.Late = TLate::Radial,
                       .DerivativeLevel = 0.5 / DefaultMobility,
                       .InfiniteSibling = "TModel2"};
    return spec;
}

constexpr TMemberSpec RootMember() {
    TMemberSpec spec = Base("TModel2");
    spec.Invariants.InfiniteSibling = {};
    return spec;
}

constexpr TLate LateOf(std::string_view sides, TLate allClosed) {
    return sides.find('P') != std::string_view::npos ? TLate::LevelsOff : allClosed;
}

// A boundary of straight lines whose images couple into the composite well.
template <std::size_t N, std::size_t K>
constexpr TMemberSpec Bounded(std::string_view cls, G geometry, std::string_view sides,
                              const TListEntry (&dim)[N], const std::string_view (&codes)[N],
                              const std::string_view (&inputs)[K], TLate allClosed, int segment) {
    TMemberSpec spec = Base(cls);
    spec.Dimensionless.Parts[1] = dim;
    spec.Kernel.Inputs = inputs;
    spec.Boundary = {.Geometry = geometry,
                     .Sides = sides,
                     .Codes = codes,
                     .Placement = TPlacement::Coupled,
                     .Field = &RowLatticeField,
                     .Beyond = "18.4"};
    spec.Invariants.Late = LateOf(sides, allClosed);
    spec.Segments = segment == 3    ? MemberSegments<3>
                    : segment == 5  ? MemberSegments<5>
                    : segment == 6  ? MemberSegments<6>
                    : segment == 4  ? MemberSegments<4>
                    : segment == 22 ? MemberSegments<22>
                    : segment == 23 ? MemberSegments<23>
                    : segment == 24 ? MemberSegments<24>
                    : segment == 7  ? MemberSegments<7>
                                    : MemberSegments<8>;
    return spec;
}

// One fault: its image doubles the outer zone's level (1/M) when sealing.
constexpr TMemberSpec Line(std::string_view cls, std::string_view sides) {
    TMemberSpec spec =
        Bounded(cls, G::Line, sides, LineDim, LineCodes, LineInputs, TLate::Radial, 3);
    spec.Invariants.DerivativeLevel = 1.0 / DefaultMobility;
    spec.Conversion = LineConversion;
    spec.SecondConversion = LineSecondRules;
    spec.Second.Parts[1] = LineSecond;
    spec.Results = FaultResults;
    spec.Estimate = &EstimateTwoZoneFault;
    return spec;
}

constexpr TMemberSpec Channel(std::string_view cls, std::string_view sides) {
    TMemberSpec spec =
        Bounded(cls, G::Channel, sides, TwoDim, TwoCodes, TwoInputs, TLate::HalfSlope, 5);
    spec.Conversion = TwoConversion;
    spec.Second.Parts[1] = ChannelSecond;
    spec.Estimate = &EstimateTwoZoneChannel;
    return spec;
}

// Sides in the order first side, middle (closing) side, second side.
constexpr TMemberSpec UShape(std::string_view cls, std::string_view sides) {
    TMemberSpec spec =
        Bounded(cls, G::U, sides, ThreeDim, ThreeCodes, ThreeInputs, TLate::HalfSlope, 6);
    spec.Conversion = UConversion;
    spec.Second.Parts[1] = USecond;
    spec.Estimate = &EstimateTwoZoneChannel;
    return spec;
}

// Radial flow in the wedge's share of the plane: (180/degrees)/M.
constexpr TMemberSpec Wedge(std::string_view cls, int degrees, std::string_view sides,
                            int segment) {
    TMemberSpec spec =
        Bounded(cls, G::Wedge, sides, TwoDim, TwoCodes, TwoInputs, TLate::Radial, segment);
    spec.Boundary.Degrees = degrees;
    if (degrees == 120) {
        spec.Kernel.Inputs = BisectorInputs;
        spec.Boundary.Layout = OnTheBisector;
    }
    spec.Boundary.Field = degrees == 120 ? &BisectorWedgeField : &RowWedgeField;
    spec.Invariants.DerivativeLevel = 180.0 / degrees / DefaultMobility;
    spec.Conversion = TwoConversion;
    spec.SecondConversion = WedgeSecondRules;
    spec.Second.Parts[1] = WedgeSecond;
    spec.Results = WedgeResults;
    spec.Estimate = &EstimateTwoZoneWedge;
    // The wedges whose images do not close (the 120-degree ones, the mixed
    // 60-degree one) evaluate the wedge's regular part between every pair of
    // interface points at each s: their inversion reads a table over ln s.
    const bool mixed = sides[0] != sides[1];
    spec.Kernel.Tabulated = 180 % degrees != 0 || (mixed && (180 / degrees) % 2 != 0);
    if (degrees == 120) {
        spec.Note = "the well on the bisector, the first distance from each side";
    }
    return spec;
}

// Sides in the order upper, left, lower, right: upper and lower face each other.
constexpr TMemberSpec Rectangle(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Bounded(cls, G::Rectangle, sides, FourDim, FourCodes, FourInputs,
                               TLate::UnitSlope, sides == "PPPP" ? 8 : 7);
    spec.Conversion = RectConversion;
    spec.SecondConversion = RectSecondRules;
    spec.Second.Parts[1] = RectSecond;
    return spec;
}

// The outer zone ends at a circle, exactly.
constexpr TMemberSpec CircleMember(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = Base(cls);
    spec.Dimensionless.Parts[1] = CircleDim;
    spec.Kernel = {.Laplace = &Circle, .Inputs = CircleInputs};
    spec.Boundary = {.Geometry = G::Circle,
                     .Sides = sides,
                     .Codes = CircleCodes,
                     .Placement = TPlacement::InKernel};
    spec.Invariants.Late = LateOf(sides, TLate::UnitSlope);
    spec.Conversion = CircleConversion;
    spec.SecondConversion = CircleSecondRules;
    spec.Second.Parts[1] = CircleSecond;
    spec.Segments = MemberSegments<7>;
    return spec;
}

// The constant-pressure circle carries a reduced set of its own: no results, no
// points, the steady segment only, its radius alone in the second list.
constexpr TMemberSpec OpenCircleMember() {
    TMemberSpec spec = CircleMember("TModel262", "P");
    spec.Second.Parts[0] = CircleSecond;
    spec.Second.Parts[1] = {};
    spec.SecondConversion = OpenCircleSecond;
    spec.Results = {};
    spec.CharacterDots = {};
    spec.ZhtzDots = {};
    spec.Segments = SteadyOnly;
    spec.Estimate = nullptr;
    return spec;
}

// Side kinds follow the display names (N no-flow, P constant pressure), which
// the codes' letters agree with. Identity (code, name, fit codes) is the model
// table's.
constexpr TMemberSpec Members[] = {
    RootMember(),
    Line("TModel211", "N"),
    Line("TModel212", "P"),
    Channel("TModel221", "NN"),
    Channel("TModel222", "PP"),
    Channel("TModel223", "NP"),
    UShape("TModel231", "NNN"),
    UShape("TModel232", "PPP"),
    UShape("TModel233", "PNP"),
    UShape("TModel234", "NPN"),
    UShape("TModel235", "NPP"),
    UShape("TModel236", "PNN"),
    Wedge("TModel241", 30, "NN", 4),
    Wedge("TModel242", 30, "PP", 4),
    Wedge("TModel243", 30, "NP", 4),
    Wedge("TModel251", 60, "NN", 22),
    Wedge("TModel252", 60, "PP", 22),
    Wedge("TModel253", 60, "NP", 22),
    CircleMember("TModel261", "N"),
    OpenCircleMember(),
    Wedge("TModel271", 90, "NN", 23),
    Wedge("TModel272", 90, "PP", 23),
    Wedge("TModel273", 90, "NP", 23),
    Wedge("TModel281", 120, "NN", 24),
    Wedge("TModel282", 120, "PP", 24),
    Wedge("TModel283", 120, "NP", 24),
    Rectangle("TModel291J", "NNNN"),
    Rectangle("TModel292", "PPPP"),
    Rectangle("TModel293", "NPNP"),
    Rectangle("TModel294", "NPPP"),
    Rectangle("TModel295", "PNNN"),
    Rectangle("TModel296", "NNPP"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model2
