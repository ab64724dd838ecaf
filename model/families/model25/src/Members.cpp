// The member table of the moving-boundary and coal-bed methane wells.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/model25/Models.h"

#include <array>

namespace tavix::model25 {

namespace {

using namespace families;

// In: CD, S, GD.
TKernelResult MovingBoundary(double s, const TKernelCall& call) {
    // The three reads follow the order of MovingInputs, so a change to that list must be made here
    // too. The front radius pointer is left at its default null, since a curve needs only the
    // pressure.
    return MovingBoundaryWell(s, call.In[0], call.In[1], call.In[2]);
}

// In: CD, S, tau, omega, beta and, in a circle, reD.
TKernelResult CoalWell(double s, const TKernelCall& call) {
    // The inputs are read by position in the order of the row's Inputs list. The three coal lists
    // share their first five codes, so these reads hold for every coal row, whatever its outer
    // boundary.
    const double cd = call.In[0], skin = call.In[1];
    const double tau = call.In[2], omega = call.In[3], beta = call.In[4];
    const TBoundarySpec& b = call.Spec.Boundary;
    // Geometry is tested first, so Sides is indexed only for a circle; an infinite row never sets
    // it. For a circle, Coal writes "N" for the closed one and "P" for the constant-pressure one,
    // and anything but 'N' is taken as constant pressure.
    const TOuterBoundary outer = b.Geometry == TGeometry::Infinite ? TOuterBoundary::Infinite
                                 : b.Sides[0] == 'N'               ? TOuterBoundary::Closed
                                                     : TOuterBoundary::ConstantPressure;
    // InfiniteInputs has five codes and so no sixth value: the radius may be read only for a
    // circle.
    const double reD = outer == TOuterBoundary::Infinite ? 0.0 : call.In[5];
    // Variant is the desorption argument given to Coal, 0 for pseudo-steady and 1 for transient.
    // The two media are different types, so the choice is made by branch and the well calls are
    // written out for each.
    if (call.Spec.Kernel.Variant == 0) {
        const TPseudoSteadyDesorption medium{.Omega = omega, .Beta = beta, .Tau = tau};
        return outer == TOuterBoundary::Infinite ? WellTerm(s, medium, cd, skin)
                                                 : CircleWellTerm(s, medium, cd, skin, reD, outer);
    }
    const TTransientDesorption medium{.Omega = omega, .Beta = beta, .Tau = tau};
    return outer == TOuterBoundary::Infinite ? WellTerm(s, medium, cd, skin)
                                             : CircleWellTerm(s, medium, cd, skin, reD, outer);
}

// Code "19.3" holds a time constant here but a rate in the fit list, hence a key of its own: the
// default 1000 corresponds to a rate of 0.001. The codes that a kernel reads are picked by the
// Inputs lists, not by the order of this one.
constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "19.3",
     .Default = 1000.0,
     .Domain = TDomain::NonNegative,
     .Label = "tau",
     .Key = "19.3@tauD"},
    {.Code = "19.2", .Default = 0.2, .Domain = TDomain::UpToOne, .Label = "omega"},
    {.Code = "39.1", .Default = 2.0, .Domain = TDomain::NonNegative, .Label = "beta"},
    {.Code = "39.3", .Default = 0.0},
};
// The radius is counted in well radii, so the domain above 1 keeps the circle outside the well.
// The code "9.4" must agree across this list, ClosedInputs, ClosedRules and ClosedCodes; "9.3"
// ties the open lists together in the same way.
constexpr TListEntry ClosedDim[] = {{.Code = "9.4",
                                     .Default = 1000.0,
                                     .Domain = TDomain::AboveOne,
                                     .Label = "the circle's radius",
                                     .Key = "9.4@reD"}};
constexpr TListEntry OpenDim[] = {{.Code = "9.3",
                                   .Default = 1000.0,
                                   .Domain = TDomain::AboveOne,
                                   .Label = "the circle's radius",
                                   .Key = "9.3@reD"}};
// New inputs belong at the end: CoalWell takes tau, omega and beta from places 2 to 4 and the
// radius from place 5.
constexpr std::string_view InfiniteInputs[] = {"9.1", "17.2", "19.3", "19.2", "39.1"};
constexpr std::string_view ClosedInputs[] = {"9.1", "17.2", "19.3", "19.2", "39.1", "9.4"};
constexpr std::string_view OpenInputs[] = {"9.1", "17.2", "19.3", "19.2", "39.1", "9.3"};
constexpr std::string_view ClosedCodes[] = {"9.4"};
constexpr std::string_view OpenCodes[] = {"9.3"};
// The coal members' fit "19.3" is the desorption rate coefficient (its
// reciprocal the dimensionless list's time constant).
constexpr TKeyOverride CoalKeys[] = {{"19.3", "19.3@desorption"}};
// This list replaces CoalKeys instead of adding to it, so the "19.3" entry has to be repeated
// here.
constexpr TKeyOverride CoalAmplitudeKeys[] = {
    {"19.3", "19.3@desorption"}, {"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};

// S both ways; omega, beta, the radius and the storage law's values one way (C
// and tau: the class, on the coal storage group).
constexpr auto Copy = TConversion::Copy;
// One list serves constant and changing storage alike, because WithAmplitudeStorage leaves
// Conversion untouched.
constexpr TConversionRule InfiniteRules[] = {{Copy, "17.2", "17.2"},
                                             {Copy, "19.2", "19.2", true},
                                             {Copy, "39.1", "39.1", true},
                                             {Copy, "21.1", "9.14", true},
                                             {Copy, "21.2", "9.16", true}};
constexpr TConversionRule ClosedRules[] = {
    {Copy, "17.2", "17.2"},       {Copy, "19.2", "19.2", true},
    {Copy, "39.1", "39.1", true}, {TConversion::Length, "15.1", "9.4", true},
    {Copy, "21.1", "9.14", true}, {Copy, "21.2", "9.16", true}};
constexpr TConversionRule OpenRules[] = {
    {Copy, "17.2", "17.2"},       {Copy, "19.2", "19.2", true},
    {Copy, "39.1", "39.1", true}, {TConversion::Length, "11.1", "9.3", true},
    {Copy, "21.1", "9.14", true}, {Copy, "21.2", "9.16", true}};
constexpr int StorageSegment[] = {1};

// ---- The moving-boundary rows -------------------------------------------------------

constexpr TListEntry MovingHead[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "30.1", .Default = 1e-3, .Domain = TDomain::NonNegative, .Label = "GD"},
};
constexpr TListEntry MovingSecond[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"},
                                       {"17.2"}, {"30.1"}, {"36.1"}, {"17.20"}};
constexpr std::string_view MovingInputs[] = {"9.1", "17.2", "30.1"};
// Unlike the coal lists this one converts C to CD by rule, as TModel25 has no conversion overrides
// of its own.
constexpr TConversionRule MovingRules[] = {{TConversion::Storage, "17.1", "9.1"},
                                           {Copy, "17.2", "17.2"},
                                           {TConversion::PressureGradient, "30.1", "30.1"},
                                           {Copy, "21.1", "9.14", true},
                                           {Copy, "21.2", "9.16", true}};

// The amplitude multiplier's law on a constant-storage row: its values as list
// part `part`, the fit keys, its constant-storage sibling.
constexpr TMemberSpec WithAmplitudeStorage(TMemberSpec spec, TStorageKind kind, std::size_t part,
                                           std::span<const TKeyOverride> keys,
                                           std::string_view constant) {
    // The slot must be one the row has not filled, or its entries would be replaced.
    spec.Dimensionless.Parts[part] = AmplitudeDim;
    spec.FitKeys = keys;
    spec.Storage = AmplitudeStorageLaw(kind, AmplitudeInputs);
    spec.Invariants.ConstantStorageSibling = constant;
    spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    return spec;
}

// With changing false the kind is ignored, so the plain row may pass either law.
constexpr TMemberSpec Moving(std::string_view cls, bool changing, TStorageKind kind) {
    TMemberSpec spec{.ClassName = cls};
    spec.Kind = "moving boundary";
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = MovingHead;
    spec.Second.Parts[0] = MovingSecond;
    spec.Segments = StorageSegment;
    spec.Estimate = &EstimateStorageOnly;
    spec.Conversion = MovingRules;
    spec.Kernel = {.Laplace = &MovingBoundary, .Inputs = MovingInputs};
    return changing ? WithAmplitudeStorage(spec, kind, 1, AmplitudeKeys, "TModel25") : spec;
}

// ---- The coal-bed rows ----------------------------------------------------------------

enum class TOuter : unsigned char { Infinite, Closed, Open };

// The row is first filled as an infinite seam; a circle then overrides the lists, boundary and
// late behaviour that differ.
constexpr TMemberSpec Coal(std::string_view cls, int desorption, TOuter outer, TStorageKind kind,
                           bool changing, std::string_view infinite, std::string_view constant) {
    TMemberSpec spec{.ClassName = cls};
    spec.Kind = desorption == 0 ? "pseudo-steady desorption" : "transient desorption";
    spec.FluidKindPermeability = true;
    spec.FitKeys = CoalKeys;
    spec.Dimensionless.Parts[0] = Head;
    spec.Segments = StorageSegment;
    spec.Estimate = &EstimateStorageOnly;
    spec.Kernel = {.Laplace = &CoalWell, .Inputs = InfiniteInputs, .Variant = desorption};
    spec.Conversion = InfiniteRules;
    spec.Invariants.Late = TLate::Radial;
    if (outer != TOuter::Infinite) {
        const bool closed = outer == TOuter::Closed;
        spec.Dimensionless.Parts[1] =
            closed ? std::span<const TListEntry>(ClosedDim) : std::span<const TListEntry>(OpenDim);
        spec.Kernel.Inputs = closed ? std::span<const std::string_view>(ClosedInputs)
                                    : std::span<const std::string_view>(OpenInputs);
        spec.Conversion = closed ? std::span<const TConversionRule>(ClosedRules)
                                 : std::span<const TConversionRule>(OpenRules);
        // The circle is solved inside CoalWell by CircleWellTerm, which is what the InKernel
        // placement records.
        spec.Boundary = {.Geometry = TGeometry::Circle,
                         .Sides = closed ? "N" : "P",
                         .Codes = closed ? std::span<const std::string_view>(ClosedCodes)
                                         : std::span<const std::string_view>(OpenCodes),
                         .Placement = TPlacement::InKernel};
        // Without inflow the pressure drop ends up growing in proportion to time, a unit slope on
        // log-log axes; a constant-pressure circle feeds the well until the pressure is steady.
        spec.Invariants.Late = closed ? TLate::UnitSlope : TLate::LevelsOff;
        spec.Invariants.InfiniteSibling = infinite;
        if (!closed) {
            // Stehfest's sum is defined for an even number of terms, so any other value here must
            // be even as well.
            spec.StehfestTerms = 12;
        }
    }
    // Part 2 is used even for an infinite seam, where part 1 stays empty, because a circle keeps
    // its radius in part 1.
    return changing ? WithAmplitudeStorage(spec, kind, 2, CoalAmplitudeKeys, constant) : spec;
}

// Infinite, closed and constant-pressure members of one desorption kind, each
// with constant, F and H storage: names[outer][storage].
using TNames = std::array<std::array<std::string_view, 3>, 3>;
// The outer index must follow the order of outers in Rows. A name in the wrong place still
// compiles but gives that class another model's row.
constexpr TNames PseudoSteadyNames = {{{"TModel2522", "TModel2522F", "TModel2522H"},
                                       {"TModel2533", "TModel2533F", "TModel2533H"},
                                       {"TModel2544", "TModel2544F", "TModel2544H"}}};
constexpr TNames TransientNames = {{{"TModel2555", "TModel2555F", "TModel2555H"},
                                    {"TModel2566", "TModel2566F", "TModel2566H"},
                                    {"TModel2577", "TModel2577F", "TModel2577H"}}};

// 3 moving-boundary rows plus 2 desorption kinds x 3 boundaries x 3 storages make 21. A smaller
// count fails to compile, as the constant evaluation would write past the array; a larger one
// leaves nameless default rows at the end.
constexpr std::size_t RowCount = 21;

constexpr std::array<TMemberSpec, RowCount> Rows() {
    std::array<TMemberSpec, RowCount> rows{};
    std::size_t n = 0;
    rows[n++] = Moving("TModel25", false, TStorageKind::F);
    rows[n++] = Moving("TModel25F", true, TStorageKind::F);
    rows[n++] = Moving("TModel25H", true, TStorageKind::H);
    constexpr TOuter outers[] = {TOuter::Infinite, TOuter::Closed, TOuter::Open};
    for (int desorption = 0; desorption < 2; ++desorption) {
        const TNames& names = desorption == 0 ? PseudoSteadyNames : TransientNames;
        for (int o = 0; o < 3; ++o) {
            for (int st = 0; st < 3; ++st) {
                // For example desorption 1, o = 2, st = 1 fills index 3 + 9 + 6 + 1 = 19 with
                // TModel2577F: transient, constant pressure, F law, infinite sibling TModel2555F
                // with the same storage law, constant-storage sibling TModel2577.
                rows[n++] = Coal(names[o][st], desorption, outers[o],
                                 st == 2 ? TStorageKind::H : TStorageKind::F, st != 0,
                                 o == 0 ? std::string_view{} : names[0][st], names[o][0]);
            }
        }
    }
    return rows;
}

// The rows hold spans into the arrays above, not copies, so those arrays must keep static storage.
constexpr auto Members = Rows();

} // namespace

// The span stays valid for the whole run. Both base classes pass this one table along with their
// class name, so ClassName must match the name each class is built with.
std::span<const TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model25
