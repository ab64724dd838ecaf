// The member table of the low-velocity (threshold-gradient) family: the
// constant-storage members, their F- and H-type twins with the amplitude law,
// and the infinite members with the early/late law, one kernel for all.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/model15/LowVelocity.h"
#include "tavix/families/model15/Models.h"
#include "tavix/model/FlowSegment.h"

#include <array>
#include <cmath>
#include <vector>

namespace tavix::model15 {

namespace {

using namespace families;
using G = TGeometry;

// ---- Kernels ------------------------------------------------------------------------------

// In: CD, S, lambdaD. The infinite well.
TKernelResult Infinite(double s, const TKernelCall& call) {
    return LowVelocityWellTerm(s, call.In[0], call.In[1], call.In[2], {});
}

// In: CD, S, lambdaD, LD. The line's image at twice its distance, its sign the
// side's; its K0 from the member's Fennick object.
TKernelResult Line(double s, const TKernelCall& call) {
    const double ld = call.In[3];
    if (!(ld > 0.0) || !std::isfinite(ld)) {
        return OutOfRange("the distance is not above 0");
    }
    const TImage image{.Distance = 2.0 * ld, .Sign = SideSign(call.Spec.Boundary.Sides[0])};
    return LowVelocityWellTerm(s, call.In[0], call.In[1], call.In[2], std::span(&image, 1),
                               call.Special);
}

// In: CD, S, lambdaD, D1, D2. The wedge's images by the sorted-angle
// construction, each the mirror of the whole well, signed by the sides it was
// reflected in; their K0 from the member's Fennick object.
TKernelResult Wedge(double s, const TKernelCall& call) {
    const TBoundarySpec& b = call.Spec.Boundary;
    const double d1 = call.In[3];
    const double d2 = call.In[4];
    if (const TKernelResult check = CheckWedge(b.Degrees, b.Sides[0], b.Sides[1], d1, d2); !check) {
        return check;
    }
    // The images depend on the geometry only: each thread keeps the last set, so
    // the Laplace points of one curve build it once.
    struct TLastWedge {
        int Degrees = 0;
        char Side1 = 0, Side2 = 0;
        double D1 = 0, D2 = 0;
        std::vector<TImage> Images;
    };
    thread_local TLastWedge last;
    if (last.Degrees != b.Degrees || last.Side1 != b.Sides[0] || last.Side2 != b.Sides[1] ||
        last.D1 != d1 || last.D2 != d2) {
        last = {b.Degrees,  b.Sides[0],
                b.Sides[1], d1,
                d2,         WedgeImagesByAngle(180 / b.Degrees, b.Sides[0], b.Sides[1], d1, d2)};
    }
    return LowVelocityWellTerm(s, call.In[0], call.In[1], call.In[2], last.Images, call.Special);
}

// In: CD, S, lambdaD, reD (effective well radii); the side's kind says closed or
// at constant pressure.
TKernelResult Circle(double s, const TKernelCall& call) {
    const TOuterBoundary outer = call.Spec.Boundary.Sides[0] == 'N'
                                     ? TOuterBoundary::Closed
                                     : TOuterBoundary::ConstantPressure;
    return LowVelocityCircleWellTerm(s, call.In[0], call.In[1], call.In[2], call.In[3], outer,
                                     call.Special);
}

// ---- Lists ----------------------------------------------------------------------------------

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "30.1", .Default = 1e-3, .Domain = TDomain::NonNegative, .Label = "lambdaD"},
};
// The infinite members: the early/late law's values before lambdaD.
constexpr TListEntry InfiniteHead[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::Positive, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    ChangingStorageDim[0],
    ChangingStorageDim[1],
    {.Code = "30.1", .Default = 1e-3, .Domain = TDomain::NonNegative, .Label = "lambdaD"},
};
constexpr TListEntry CircleDim[] = {{.Code = "9.12",
                                     .Default = 1000.0,
                                     .Domain = TDomain::AboveOne,
                                     .Label = "the circle's radius"}};
constexpr TListEntry AmplitudeDim[] = {
    {.Code = "9.14", .Default = -0.2, .Label = "CphiD"},
    {.Code = "9.16", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};
constexpr TListEntry Second[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"},
                                 {"17.1"}, {"17.2"}, {"30.1"}, {"17.20"}};

constexpr std::string_view WellInputs[] = {"9.1", "17.2", "30.1"};
constexpr std::string_view LineInputs[] = {"9.1", "17.2", "30.1", "9.3"};
constexpr std::string_view WedgeInputs[] = {"9.1", "17.2", "30.1", "9.4", "9.5"};
constexpr std::string_view CircleInputs[] = {"9.1", "17.2", "30.1", "9.12"};
constexpr std::string_view CircleCodes[] = {"9.12"};

constexpr TKeyOverride AmplitudeKeys[] = {{"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};

// ---- Conversions ------------------------------------------------------------------------------

// C, S and lambda both ways; the boundary's and the storage law's values one way.
constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto Gradient = TConversion::PressureGradient;
constexpr TConversionRule Storage = {C, "17.1", "9.1"};
constexpr TConversionRule Skin = {Copy, "17.2", "17.2"};
constexpr TConversionRule Lambda = {Gradient, "30.1", "30.1"};
constexpr TConversionRule CphiD = {Copy, "21.1", "9.14", true};
constexpr TConversionRule AlphaD = {Copy, "21.2", "9.16", true};

constexpr TConversionRule CircleRules[] = {
    Storage, Skin, Lambda, {TConversion::RadiusWithSkin, "10.1", "9.12", true}, CphiD, AlphaD};
constexpr TConversionRule ClosedLineRules[] = {
    Storage, Skin, Lambda, {TConversion::Length, "11.1", "9.3", true}, CphiD, AlphaD};
constexpr TConversionRule OpenLineRules[] = {
    Storage, Skin, Lambda, {TConversion::Length, "13.1", "9.3", true}, CphiD, AlphaD};
constexpr TConversionRule WedgeRules[] = {Storage,
                                          Skin,
                                          Lambda,
                                          {TConversion::Length, "12.1", "9.4", true},
                                          {TConversion::Length, "12.2", "9.5", true},
                                          CphiD,
                                          AlphaD};
// The early storage like C, the time of the change with the model's own time
// factor (permeability included), as every early/late law converts them.
constexpr TConversionRule InfiniteRules[] = {Storage,
                                             Skin,
                                             {C, "21.5", "60.8", true},
                                             {TConversion::StorageTime, "21.4", "60.9", true},
                                             Lambda};

// ---- Rows ---------------------------------------------------------------------------------------

enum class TStore : unsigned char { Constant, F, H };

constexpr int StorageSegment[] = {1};

// What every row shares: the second list, the storage segment and analysis,
// the permeability's upper bound and the type-curve family; the changing
// storage's amplitude law (on the tD base, as every family's) with its values.
constexpr TMemberSpec Base(std::string_view cls, TStore store) {
    TMemberSpec spec{.ClassName = cls};
    spec.FluidKindPermeability = true;
    spec.FirstUpperBound = 0.05;
    spec.Dimensionless.Parts[0] = Head;
    spec.Second.Parts[0] = Second;
    spec.Segments = StorageSegment;
    spec.Estimate = &EstimateStorageOnly;
    if (store != TStore::Constant) {
        spec.Dimensionless.Parts[2] = AmplitudeDim;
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

// The threshold's particular solution keeps the pressure rising where the
// homogeneous well would level: only a constant-pressure side makes it steady.
constexpr TMemberSpec Bounded(TMemberSpec spec, TGeometry geometry, std::string_view sides,
                              std::span<const std::string_view> codes, int degrees = 0) {
    spec.Boundary = {.Geometry = geometry,
                     .Sides = sides,
                     .Degrees = degrees,
                     .Codes = codes,
                     .Placement = TPlacement::InKernel};
    spec.Invariants.Late = LateOf(sides, TLate::Unchecked);
    if (sides.find('P') != std::string_view::npos) {
        spec.StehfestTerms = 12;
    }
    return spec;
}

constexpr TMemberSpec CircleMember(std::string_view cls, TStore store, std::string_view sides) {
    TMemberSpec spec = Base(cls, store);
    spec.Dimensionless.Parts[1] = CircleDim;
    // The F-type circles and the constant-pressure H-type circle take their
    // Bessel values from the member's Fennick object; the others compute them
    // with the scaled functions directly (the same values to rounding).
    const bool fennick = store == TStore::F || (store == TStore::H && sides == "P");
    spec.Kernel = {.Laplace = &Circle, .Inputs = CircleInputs, .UsesFennick = fennick};
    spec.Conversion = CircleRules;
    spec = Bounded(spec, G::Circle, sides, CircleCodes);
    spec.Invariants.Late = LateOf(sides, TLate::UnitSlope);
    return spec;
}

constexpr TMemberSpec LineMember(std::string_view cls, TStore store, std::string_view sides) {
    TMemberSpec spec = Base(cls, store);
    spec.Dimensionless.Parts[1] = LineDim;
    spec.Kernel = {.Laplace = &Line, .Inputs = LineInputs, .UsesFennick = true};
    spec.Conversion = sides == "N" ? std::span<const TConversionRule>(ClosedLineRules)
                                   : std::span<const TConversionRule>(OpenLineRules);
    return Bounded(spec, G::Line, sides, LineCodes);
}

// The first side's distance is "9.4", the angle measured from it.
constexpr TMemberSpec WedgeMember(std::string_view cls, TStore store, int degrees,
                                  std::string_view sides) {
    TMemberSpec spec = Base(cls, store);
    spec.Dimensionless.Parts[1] = TwoDim;
    spec.Kernel = {.Laplace = &Wedge, .Inputs = WedgeInputs, .UsesFennick = true};
    spec.Conversion = WedgeRules;
    return Bounded(spec, G::Wedge, sides, TwoCodes, degrees);
}

// The infinite well with the early/late law on the tD base (its code takes
// tD/CD: the composition scales the time).
constexpr TMemberSpec InfiniteMember(std::string_view cls, TStorageKind kind) {
    TMemberSpec spec = Base(cls, TStore::Constant);
    spec.Dimensionless.Parts[0] = InfiniteHead;
    spec.Kernel = {.Laplace = &Infinite, .Inputs = WellInputs};
    spec.Conversion = InfiniteRules;
    spec.Storage = EarlyLateStorageLaw(kind, ChangingStorageInputs);
    spec.StehfestTerms = 12;
    spec.Invariants = {.EarlyStorage = "60.8", .Humps = true};
    return spec;
}

// The constant-storage members, with each changing-storage twin's class.
struct TMember {
    std::string_view Constant, F, H;
    char Shape; // 'C' circle, 'L' line, 'W' wedge
    std::string_view Sides;
    int Degrees = 0;
};
constexpr TMember Shapes[] = {
    {"TModel1511", "TModel151F", "TModel151H", 'C', "N"},
    {"TModel1522", "TModel1522F", "TModel1522H", 'C', "P"},
    {"TModel1533", "TModel1533F", "TModel1533H", 'L', "N"},
    {"TModel1544", "TModel1544F", "TModel1544H", 'L', "P"},
    {"TModel1534", "TModel1534F", "TModel1534H", 'W', "NN", 30},
    {"TModel1535", "TModel1535F", "TModel1535H", 'W', "PP", 30},
    {"TModel1536", "TModel1536F", "TModel1536H", 'W', "PN", 30},
    {"TModel1537", "TModel1537F", "TModel1537H", 'W', "NP", 30},
    {"TModel1538", "TModel1538F", "TModel1538H", 'W', "NN", 60},
    {"TModel1539", "TModel1539F", "TModel1539H", 'W', "PP", 60},
    {"TModel1542", "TModel1542F", "TModel1542H", 'W', "NN", 90},
    {"TModel1543", "TModel1543F", "TModel1543H", 'W', "PP", 90},
    {"TModel1549", "TModel1549F", "TModel1549H", 'W', "PN", 90},
    {"TModel1550", "TModel1550F", "TModel1550H", 'W', "NP", 90},
};
constexpr std::size_t ShapeCount = std::size(Shapes);

constexpr TMemberSpec Make(const TMember& m, TStore store) {
    const std::string_view cls = store == TStore::Constant ? m.Constant
                                 : store == TStore::F      ? m.F
                                                           : m.H;
    TMemberSpec spec = m.Shape == 'C'   ? CircleMember(cls, store, m.Sides)
                       : m.Shape == 'L' ? LineMember(cls, store, m.Sides)
                                        : WedgeMember(cls, store, m.Degrees, m.Sides);
    if (store != TStore::Constant) {
        spec.Invariants.ConstantStorageSibling = m.Constant;
    }
    return spec;
}

constexpr std::size_t RowCount = 3 * ShapeCount + 2;

constexpr std::array<TMemberSpec, RowCount> Rows() {
    std::array<TMemberSpec, RowCount> rows{};
    std::size_t n = 0;
    for (const TMember& m : Shapes) {
        rows[n++] = Make(m, TStore::Constant);
    }
    rows[n++] = InfiniteMember("TModel15F", TStorageKind::F);
    for (const TMember& m : Shapes) {
        rows[n++] = Make(m, TStore::F);
    }
    rows[n++] = InfiniteMember("TModel15H", TStorageKind::H);
    for (const TMember& m : Shapes) {
        rows[n++] = Make(m, TStore::H);
    }
    return rows;
}

constexpr auto Members = Rows();

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model15
