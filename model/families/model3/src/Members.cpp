// The member tables of the dual-porosity families with pseudo-steady
// interporosity flow: model3 (constant storage), model3F and model3H (the same
// members with the F and H changing-storage laws). One medium, Warren and Root's
// transfer function, serves the well and every image; the boundaries come from
// the shared image library (coupled inside storage and skin) or, for the
// circles, from the exact circle well term; the changing storage is the shared
// early/late law applied to the whole bounded response, in the roots and in
// every boundary member alike.

#include "tavix/families/common/BoundaryRows.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/model3/Models.h"

#include <algorithm>
#include <array>

namespace tavix::model3 {

namespace {

using namespace families;
using G = TGeometry;

// ---- Kernels ----------------------------------------------------------------------------

// In: CD, S, lambda, omega. With the row's boundary coupled, its images (in the
// same medium) join the well's reservoir response inside storage and skin.
TKernelResult Root(double s, const TKernelCall& call) {
    const TPseudoSteadyDualPorosity medium{.Omega = call.In[3], .Lambda = call.In[2]};
    if (call.Images != nullptr) {
        return BoundedWellTerm(s, medium, call.In[0], call.In[1], *call.Images);
    }
    return WellTerm(s, medium, call.In[0], call.In[1]);
}

// In: CD, S, lambda, omega, reD (the circle's radius in well radii); the side's
// kind says closed or at constant pressure.
TKernelResult Circle(double s, const TKernelCall& call) {
    const TPseudoSteadyDualPorosity medium{.Omega = call.In[3], .Lambda = call.In[2]};
    const TOuterBoundary outer = call.Spec.Boundary.Sides[0] == 'N'
                                     ? TOuterBoundary::Closed
                                     : TOuterBoundary::ConstantPressure;
    return CircleWellTerm(s, medium, call.In[0], call.In[1], call.In[4], outer);
}

// ---- Lists --------------------------------------------------------------------------------

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
constexpr TListEntry StorageHead[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "60.8", .Default = 20.0, .Domain = TDomain::Positive, .Label = "CaD"},
    {.Code = "60.9", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};
constexpr TListEntry Medium[] = {
    {.Code = "19.3", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda"},
    {.Code = "19.2", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"},
};

constexpr TListEntry LineDim[] = {DistanceEntry("9.3", 100.0)};
constexpr TListEntry TwoDim[] = {DistanceEntry("9.4", 100.0), DistanceEntry("9.5", 200.0)};
constexpr TListEntry ThreeDim[] = {DistanceEntry("9.4", 100.0), DistanceEntry("9.5", 200.0),
                                   DistanceEntry("9.6", 300.0)};
constexpr TListEntry FourDim[] = {DistanceEntry("9.4", 100.0), DistanceEntry("9.5", 200.0),
                                  DistanceEntry("9.6", 300.0), DistanceEntry("9.7", 400.0)};
constexpr TListEntry CircleDim[] = {{.Code = "9.8",
                                     .Default = 1000.0,
                                     .Domain = TDomain::AboveOne,
                                     .Label = "the circle's radius"}};

constexpr TListEntry SecondHead[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"},
                                     {"17.2"}, {"9.1"},  {"19.3"}, {"19.2"},  {"17.20"}};
constexpr TListEntry LineSecond[] = {{"11.1"}};
constexpr TListEntry StripSecond[] = {{"13.1"}, {"13.2"}};
constexpr TListEntry USecond[] = {{"14.1"}, {"14.2"}, {"14.3"}};
constexpr TListEntry WedgeSecond[] = {{"12.1"}, {"12.2"}};
constexpr TListEntry CircleSecond[] = {{"10.1"}};
constexpr TListEntry ClosedCircleSecond[] = {{"9.1"}, {"17.2"}, {"19.3"}, {"19.2"}, {"10.1"}};
constexpr TListEntry RectSecond[] = {{"15.1"}, {"15.2"}, {"15.3"}, {"15.4"}};

constexpr std::string_view LineCodes[] = {"9.3"};
constexpr std::string_view TwoCodes[] = {"9.4", "9.5"};
constexpr std::string_view ThreeCodes[] = {"9.4", "9.5", "9.6"};
constexpr std::string_view FourCodes[] = {"9.4", "9.5", "9.6", "9.7"};
constexpr std::string_view CircleCodes[] = {"9.8"};

constexpr std::string_view RootInputs[] = {"9.1", "17.2", "19.3", "19.2"};
constexpr std::string_view CircleInputs[] = {"9.1", "17.2", "19.3", "19.2", "9.8"};
constexpr std::string_view StorageInputs[] = {"9.1", "60.8", "60.9"};

// ---- Conversions ------------------------------------------------------------------------

constexpr auto C = TConversion::Storage;
constexpr auto C2 = TConversion::StorageNoThickness;
constexpr auto Copy = TConversion::Copy;
constexpr auto L = TConversion::Length;

// The rules of every member, by code: a rule whose code one of the two lists
// does not hold converts nothing (MemberModel.cpp), so one set serves the
// computing members (lambda and omega under "19.3" and "19.2", the changing
// storage as "21.5", a storage coefficient, and "21.4", hours, made
// dimensionless with the model's own TimeFactor) and the descriptors (lambda
// and omega under "60.17" and "60.18", the changing storage as the
// dimensionless "60.8" and "60.9" themselves).
constexpr TConversionRule HeadRules[] = {
    {C, "17.1", "9.1"},      {Copy, "17.2", "17.2"},
    {Copy, "19.3", "19.3"},  {Copy, "19.2", "19.2"},
    {Copy, "60.17", "19.3"}, {Copy, "60.18", "19.2"},
    {C, "21.5", "60.8"},     {TConversion::StorageTime, "21.4", "60.9"},
    {Copy, "60.8", "60.8"},  {Copy, "60.9", "60.9"}};
constexpr TConversionRule SecondHeadRules[] = {
    {C2, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {Copy, "19.3", "19.3"}, {Copy, "19.2", "19.2"}};

// A head's rules, then the distances (fit code to dimensionless code, in well radii).
template <std::size_t H, std::size_t N>
constexpr std::array<TConversionRule, H + N> Join(const TConversionRule (&head)[H],
                                                  const std::string_view (&fit)[N],
                                                  const std::string_view (&dim)[N]) {
    std::array<TConversionRule, H + N> rules{};
    for (std::size_t i = 0; i < H; ++i) {
        rules[i] = head[i];
    }
    for (std::size_t i = 0; i < N; ++i) {
        rules[H + i] = {L, fit[i], dim[i]};
    }
    return rules;
}

constexpr auto LineRules = Join(HeadRules, LineFit, LineCodes);
constexpr auto StripRules = Join(HeadRules, StripFit, TwoCodes);
constexpr auto URules = Join(HeadRules, UFit, ThreeCodes);
constexpr auto WedgeRules = Join(HeadRules, WedgeFit, TwoCodes);
constexpr auto CircleRules = Join(HeadRules, CircleFit, CircleCodes);
constexpr auto RectRules = Join(HeadRules, RectFit, FourCodes);
constexpr auto LineSecondRules = Join(SecondHeadRules, LineFit, LineCodes);
constexpr auto StripSecondRules = Join(SecondHeadRules, StripFit, TwoCodes);
constexpr auto USecondRules = Join(SecondHeadRules, UFit, ThreeCodes);
constexpr auto WedgeSecondRules = Join(SecondHeadRules, WedgeFit, TwoCodes);
constexpr auto CircleSecondRules = Join(SecondHeadRules, CircleFit, CircleCodes);
constexpr auto RectSecondRules = Join(SecondHeadRules, RectFit, FourCodes);

// ---- Segments and results ---------------------------------------------------------------

// Storage, fracture radial flow, transition, total-system radial flow.
constexpr int RootSegments[] = {1, 11, 12, 13};
template <int Own>
constexpr int BoundedSegments[] = {1, 11, 12, 13, Own};
template <int Own>
constexpr int OwnSegment[] = {Own};

// ---- Rows ----------------------------------------------------------------------------------

constexpr std::string_view RootOf(const TDualPorosityMedium& medium, TStore store) {
    return medium.Roots[static_cast<std::size_t>(store)];
}

// What every row shares: the lists' heads, the medium's kernel, the storage law,
// the root's segments and results.
constexpr TMemberSpec Base(const TDualPorosityMedium& medium, std::string_view cls, TStore store) {
    TMemberSpec spec{.ClassName = cls};
    spec.Context = medium.Context;
    spec.BlockShape = medium.BlockShape;
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = store == TStore::Constant
                                      ? std::span<const TListEntry>(Head)
                                      : std::span<const TListEntry>(StorageHead);
    spec.Dimensionless.Parts[1] = Medium;
    spec.Second.Parts[0] = SecondHead;
    spec.Conversion = HeadRules;
    spec.SecondConversion = SecondHeadRules;
    spec.Segments = RootSegments;
    spec.Results = DualPorosityResults;
    spec.Estimate = &EstimateDualPorosityRoot;
    spec.Kernel = {.Laplace = medium.Well, .Inputs = RootInputs};
    spec.Invariants = {.Late = TLate::Radial};
    if (store != TStore::Constant) {
        const TStorageKind kind = store == TStore::F ? TStorageKind::F : TStorageKind::H;
        spec.Storage = {.Key = store == TStore::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                        .Apply = kind == TStorageKind::F ? &EarlyLateStorage<TStorageKind::F>
                                                         : &EarlyLateStorage<TStorageKind::H>,
                        .Inputs = StorageInputs,
                        .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
        spec.Invariants.EarlyStorage = "60.8";
    }
    // The H law's storage hump (near tD 12 at the default values) is more than
    // eight Stehfest terms follow to 0.3 %: its computing members take twelve,
    // on kernels accurate to about 1e-12. The F law's stays within 0.2 %.
    spec.StehfestTerms = std::max(store == TStore::H ? 12 : 8, medium.StehfestTerms);
    return spec;
}

constexpr TLate LateOf(std::string_view sides, TLate allClosed) {
    return sides.find('P') != std::string_view::npos ? TLate::LevelsOff : allClosed;
}

// A bounded member: its distances after the medium, its boundary, its segment.
// Near a constant-pressure steady state the eight-term inversion's error on the
// small derivative is not small: the computing members with a constant-pressure
// side take twelve terms (as do the H family's, from their root). The
// descriptors keep eight, as the Python road's engine inverts their one
// Laplace-space function.
template <std::size_t N, std::size_t R, std::size_t R2>
constexpr TMemberSpec Bounded(TMemberSpec spec, std::string_view root, TBoundarySpec boundary,
                              const TListEntry (&dim)[N], std::span<const TListEntry> second,
                              const std::array<TConversionRule, R>& rules,
                              const std::array<TConversionRule, R2>& secondRules, TLate late) {
    spec.Dimensionless.Parts[2] = dim;
    spec.Second.Parts[1] = second;
    spec.Conversion = rules;
    spec.SecondConversion = secondRules;
    spec.Boundary = boundary;
    spec.Invariants.Late = LateOf(boundary.Sides, late);
    spec.Invariants.InfiniteSibling = root;
    if (boundary.Placement == TPlacement::Coupled &&
        boundary.Sides.find('P') != std::string_view::npos) {
        spec.StehfestTerms = std::max(spec.StehfestTerms, 12);
    }
    return spec;
}

constexpr TBoundarySpec Coupled(G geometry, std::string_view sides,
                                std::span<const std::string_view> codes, int degrees = 0) {
    return {.Geometry = geometry,
            .Sides = sides,
            .Degrees = degrees,
            .Codes = codes,
            .Placement = TPlacement::Coupled,
            .Field = geometry == G::Wedge ? &RowWedgeField : &RowLatticeField};
}

constexpr TMemberSpec Line(const TDualPorosityMedium& m, std::string_view cls, TStore store,
                           std::string_view sides) {
    TMemberSpec spec =
        Bounded(Base(m, cls, store), RootOf(m, store), Coupled(G::Line, sides, LineCodes), LineDim,
                LineSecond, LineRules, LineSecondRules, TLate::Radial);
    spec.Invariants.DerivativeLevel = 1.0;
    spec.Segments = BoundedSegments<3>;
    spec.Results = DualPorosityFaultResults;
    spec.Estimate = &EstimateDualPorosityFault;
    return spec;
}

constexpr TMemberSpec Channel(const TDualPorosityMedium& m, std::string_view cls, TStore store,
                              std::string_view sides) {
    TMemberSpec spec =
        Bounded(Base(m, cls, store), RootOf(m, store), Coupled(G::Channel, sides, TwoCodes), TwoDim,
                StripSecond, StripRules, StripSecondRules, TLate::HalfSlope);
    spec.Segments = BoundedSegments<5>;
    spec.Estimate = &EstimateDualPorosityChannel;
    return spec;
}

// The sides upper, closing (the middle of the U), lower.
constexpr TMemberSpec UShape(const TDualPorosityMedium& m, std::string_view cls, TStore store,
                             std::string_view sides) {
    TMemberSpec spec =
        Bounded(Base(m, cls, store), RootOf(m, store), Coupled(G::U, sides, ThreeCodes), ThreeDim,
                USecond, URules, USecondRules, TLate::HalfSlope);
    spec.Segments = BoundedSegments<6>;
    spec.Estimate = &EstimateDualPorosityChannel;
    return spec;
}

// The first side (L1) and the second (L2); the mixed members hold the first
// no-flow. Radial flow late in the wedge's share of the plane: 0.5 x 360/degrees.
// The 120-degree members hold the well on the bisector, L1 from each side (L2
// is carried and converted, and has no effect).
template <int Degrees>
constexpr TMemberSpec Wedge(const TDualPorosityMedium& m, std::string_view cls, TStore store,
                            std::string_view sides) {
    TMemberSpec spec =
        Bounded(Base(m, cls, store), RootOf(m, store), Coupled(G::Wedge, sides, TwoCodes, Degrees),
                TwoDim, WedgeSecond, WedgeRules, WedgeSecondRules, TLate::Radial);
    spec.Invariants.DerivativeLevel = 180.0 / Degrees;
    if (Degrees == 120) {
        spec.Boundary.Layout = OnTheBisector;
    }
    constexpr int own = Degrees == 30 ? 4 : Degrees == 60 ? 22 : Degrees == 90 ? 23 : 24;
    spec.Segments = BoundedSegments<own>;
    spec.Results = DualPorosityWedgeResults;
    spec.Estimate = &EstimateDualPorosityWedge;
    return spec;
}

// The sides upper, left, lower, right: upper and lower face each other.
constexpr TMemberSpec Rectangle(const TDualPorosityMedium& m, std::string_view cls, TStore store,
                                std::string_view sides) {
    TMemberSpec spec =
        Bounded(Base(m, cls, store), RootOf(m, store), Coupled(G::Rectangle, sides, FourCodes),
                FourDim, RectSecond, RectRules, RectSecondRules, TLate::UnitSlope);
    spec.Segments = sides == "PPPP" ? BoundedSegments<8> : BoundedSegments<7>;
    return spec;
}

// The exact circle about the well, its radius in well radii (the skin moves the
// well face, never the boundary).
constexpr TMemberSpec CircleMember(const TDualPorosityMedium& m, std::string_view cls, TStore store,
                                   std::string_view sides) {
    TMemberSpec spec =
        Bounded(Base(m, cls, store), RootOf(m, store),
                {.Geometry = G::Circle,
                 .Sides = sides,
                 .Codes = CircleCodes,
                 .Placement = TPlacement::InKernel},
                CircleDim, CircleSecond, CircleRules, CircleSecondRules, TLate::UnitSlope);
    spec.Kernel = {.Laplace = m.Circle, .Inputs = CircleInputs};
    spec.Segments = sides == "N" ? BoundedSegments<7> : BoundedSegments<8>;
    spec.Estimate = nullptr;
    return spec;
}

// A member with a Python identifier: its fit list is the Python side's
// ("17.25", "17.2", "17.1", [the changing storage "60.8", "60.9"], "60.17",
// "60.18", the distances), its second list only its distances, and in the
// changing-storage families and for the circles only its boundary's segment.
// It computes exactly as a computing member of its geometry.
constexpr TMemberSpec Describes(TMemberSpec spec, TStore store, const TDualPorosityMedium& medium) {
    spec.FluidKindPermeability = false;
    spec.Second.Parts[0] = {};
    if (spec.Boundary.Geometry != G::Line) {
        spec.Results = {};
    }
    if (spec.Boundary.Geometry == G::Circle && spec.Boundary.Sides == "N" &&
        store == TStore::Constant) {
        spec.Second.Parts[1] = ClosedCircleSecond;
    }
    if (store != TStore::Constant || spec.Boundary.Geometry == G::Circle) {
        spec.Segments = spec.Segments.last(1);
    }
    // The root's terms (the Python road's engine inverts a descriptor with the
    // program's own): the H law's twelve, which its storage hump needs
    // (TModel361H at its defaults misses 0.3 % with eight), the medium's where
    // it asks for more; a constant-pressure side's twelve are not kept.
    spec.StehfestTerms = std::max(store == TStore::H ? 12 : 8, medium.StehfestTerms);
    return spec;
}

// The family root and its 31 members, in the model table's order, for one storage law.
struct TNames {
    TDualPorosityNames Class;
};

constexpr std::array<TMemberSpec, 32> Family(const TDualPorosityMedium& m, TStore store,
                                             const TNames& n) {
    const auto D = [store, &m](TMemberSpec spec) { return Describes(spec, store, m); };
    const TStore s = store;
    std::array<TMemberSpec, 32> rows = {
        Base(m, n.Class[0], s),
        D(Line(m, n.Class[1], s, "N")),
        D(Line(m, n.Class[2], s, "P")),
        m.ChannelDescriptors ? D(Channel(m, n.Class[3], s, "NN")) : Channel(m, n.Class[3], s, "NN"),
        m.ChannelDescriptors ? D(Channel(m, n.Class[4], s, "PP")) : Channel(m, n.Class[4], s, "PP"),
        Channel(m, n.Class[5], s, "NP"),
        UShape(m, n.Class[6], s, "NNN"),
        UShape(m, n.Class[7], s, "PPP"),
        UShape(m, n.Class[8], s, "PNP"),
        UShape(m, n.Class[9], s, "NPN"),
        UShape(m, n.Class[10], s, "NPP"),
        UShape(m, n.Class[11], s, "PNN"),
        Wedge<30>(m, n.Class[12], s, "NN"),
        Wedge<30>(m, n.Class[13], s, "PP"),
        Wedge<30>(m, n.Class[14], s, "NP"),
        Wedge<60>(m, n.Class[15], s, "NN"),
        Wedge<60>(m, n.Class[16], s, "PP"),
        Wedge<60>(m, n.Class[17], s, "NP"),
        D(CircleMember(m, n.Class[18], s, "N")),
        D(CircleMember(m, n.Class[19], s, "P")),
        Wedge<90>(m, n.Class[20], s, "NN"),
        Wedge<90>(m, n.Class[21], s, "PP"),
        Wedge<90>(m, n.Class[22], s, "NP"),
        Wedge<120>(m, n.Class[23], s, "NN"),
        Wedge<120>(m, n.Class[24], s, "PP"),
        Wedge<120>(m, n.Class[25], s, "NP"),
        Rectangle(m, n.Class[26], s, "NNNN"),
        Rectangle(m, n.Class[27], s, "PPPP"),
        Rectangle(m, n.Class[28], s, "NPPP"),
        Rectangle(m, n.Class[29], s, "PNNN"),
        Rectangle(m, n.Class[30], s, "NPNP"),
        Rectangle(m, n.Class[31], s, "NNPP"),
    };
    return rows;
}

constexpr TNames ConstantNames = {{
    "TModel3",   "TModel311", "TModel312", "TModel321", "TModel322", "TModel323", "TModel331",
    "TModel332", "TModel333", "TModel334", "TModel335", "TModel336", "TModel341", "TModel342",
    "TModel343", "TModel351", "TModel352", "TModel353", "TModel361", "TModel362", "TModel371",
    "TModel372", "TModel373", "TModel381", "TModel382", "TModel383", "TModel391", "TModel392",
    "TModel393", "TModel394", "TModel395", "TModel396",
}};
constexpr TNames FNames = {{
    "TModel3F",   "TModel3F11", "TModel3F12", "TModel3F21", "TModel3F22", "TModel3F23",
    "TModel3F31", "TModel3F32", "TModel3F33", "TModel3F34", "TModel3F35", "TModel3F36",
    "TModel3F41", "TModel3F42", "TModel3F43", "TModel3F51", "TModel3F52", "TModel3F53",
    "TModel3F61", "TModel3F62", "TModel3F71", "TModel3F72", "TModel3F73", "TModel3F81",
    "TModel3F82", "TModel3F83", "TModel3F91", "TModel3F92", "TModel3F93", "TModel3F94",
    "TModel3F95", "TModel3F96",
}};
constexpr TNames HNames = {{
    "TModel3H",   "TModel311H", "TModel312H", "TModel321H", "TModel322H", "TModel323H",
    "TModel331H", "TModel332H", "TModel333H", "TModel334H", "TModel335H", "TModel336H",
    "TModel341H", "TModel342H", "TModel343H", "TModel351H", "TModel352H", "TModel353H",
    "TModel361H", "TModel362H", "TModel371H", "TModel372H", "TModel373H", "TModel381H",
    "TModel382H", "TModel383H", "TModel391H", "TModel392H", "TModel393H", "TModel394H",
    "TModel395H", "TModel396H",
}};

// The changing-storage rows name their constant-storage twins where both invert
// with as many terms (the H family's computing members take twelve where their
// twins take eight: the families' tests hold those to their twins instead).
constexpr std::array<TMemberSpec, 32> WithTwins(std::array<TMemberSpec, 32> rows,
                                                const std::array<TMemberSpec, 32>& twins) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].StehfestTerms == twins[i].StehfestTerms) {
            rows[i].Invariants.ConstantStorageSibling = twins[i].ClassName;
        }
    }
    return rows;
}

// Eight Stehfest terms miss the pseudo-steady transition's dip by up to 0.13 %
// of pD (CD 800, S 5, omega 0.1, lambda 5e-7 against a Talbot inversion at 30
// digits), which a fit takes up as a skin 1.5 % off; twelve hold it to 1e-4.
// Sixteen (weights summing to 1.5e10 against twelve's 2.9e7) sent the same fit
// far from the answer.
constexpr TDualPorosityMedium WarrenRoot = {.Well = &Root,
                                            .Circle = &Circle,
                                            .Roots = {"TModel3", "TModel3F", "TModel3H"},
                                            .StehfestTerms = BudgetStehfestTerms};

constexpr auto ConstantRows = Family(WarrenRoot, TStore::Constant, ConstantNames);
constexpr auto FRows = WithTwins(Family(WarrenRoot, TStore::F, FNames), ConstantRows);
constexpr auto HRows = WithTwins(Family(WarrenRoot, TStore::H, HNames), ConstantRows);

} // namespace

std::array<families::TMemberSpec, 32> DualPorosityRows(const TDualPorosityMedium& medium,
                                                       TStore store,
                                                       const TDualPorosityNames& names,
                                                       const TDualPorosityNames& constantNames) {
    std::array<TMemberSpec, 32> rows = Family(medium, store, {names});
    if (store != TStore::Constant) {
        rows = WithTwins(rows, Family(medium, TStore::Constant, {constantNames}));
    }
    return rows;
}

std::span<const families::TMemberSpec> MemberTable() {
    return ConstantRows;
}

std::span<const families::TMemberSpec> ChangingStorageTable(families::TStorageKind kind) {
    return kind == families::TStorageKind::F ? std::span<const families::TMemberSpec>(FRows)
                                             : std::span<const families::TMemberSpec>(HRows);
}

} // namespace tavix::model3
