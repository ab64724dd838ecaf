// The member table of the triple-porosity family: one kernel, the shared
// triple-porosity medium in the shared well term, with constant storage or the
// F- or H-type amplitude law.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/model31/Models.h"

namespace tavix::model31 {

namespace {

using namespace families;

// ---- Kernel -----------------------------------------------------------------------------

// In: CD, S, omega1, omega2, omegaF, lambda1, lambda2 (tD on the well radius).
TKernelResult TriplePorosity(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const double sum = in[2] + in[3] + in[4];
    // The negated test also turns away NaN, since a comparison with NaN is false. The sum alone is
    // tested: omega1 = -0.1 with the other defaults gives -0.1 + 0.9 + 0.01 = 0.81 and passes
    // here, so this does not replace the domains in Head. The defaults already add up to 1, so
    // omega2 = 0.95 alone gives 1.05 and no value.
    if (!(sum > 0.0 && sum <= 1.0)) {
        return OutOfRange("the storativities' sum outside (0, 1]");
    }
    // The fracture system comes first in the medium but fifth in the inputs; all are doubles, so a
    // swapped index would compile and only bend the curve.
    const TTwoMatrixTriplePorosity medium{.FractureOmega = in[4],
                                          .Omega1 = in[2],
                                          .Lambda1 = in[5],
                                          .Omega2 = in[3],
                                          .Lambda2 = in[6]};
    return WellTerm(s, medium, in[0], in[1]);
}

// ---- Lists ------------------------------------------------------------------------------

// The defaults show both transitions within the type-curve times: the first
// matrix joins near tD 1e4, the second near 1e6.
constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "38.1", .Default = 0.09, .Domain = TDomain::NonNegative, .Label = "omega1"},
    {.Code = "38.2", .Default = 0.9, .Domain = TDomain::NonNegative, .Label = "omega2"},
    {.Code = "38.3", .Default = 0.01, .Domain = TDomain::UpToOne, .Label = "omegaF"},
    {.Code = "38.4", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda1"},
    {.Code = "38.5", .Default = 1e-7, .Domain = TDomain::NonNegative, .Label = "lambda2"},
};
constexpr TListEntry Second[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                 {"17.5"}, {"17.4"}, {"17.13"}};
// The order is the contract with TriplePorosity, which reads by position: a code inserted before
// "38.3" would shift omegaF away from in[4].
constexpr std::string_view WellInputs[] = {"9.1", "17.2", "38.1", "38.2", "38.3", "38.4", "38.5"};

// ---- Conversions: storage, then every value unchanged --------------------------------------

constexpr auto Copy = TConversion::Copy;
// Fit code on the left, dimensionless code on the right. One table serves all three members; Head
// has no "9.14" or "9.16", which only the F and H rows use.
constexpr TConversionRule Rules[] = {{TConversion::Storage, "17.1", "9.1"},
                                     {Copy, "17.2", "17.2"},
                                     {Copy, "38.1", "38.1"},
                                     {Copy, "38.2", "38.2"},
                                     {Copy, "38.3", "38.3"},
                                     {Copy, "38.4", "38.4"},
                                     {Copy, "38.5", "38.5"},
                                     {Copy, "21.1", "9.14"},
                                     {Copy, "21.2", "9.16"}};

// ---- Segments, results, points -----------------------------------------------------------

constexpr int Segments[] = {1, 31, 32, 13};
constexpr int Dots[] = {1};
constexpr TResultEntry Results[] = {
    {"17.15"}, {"17.11"}, {"17.9"},  {"17.5"},         {"17.3"},         {"17.2"},
    {"17.12"}, {"17.16"}, {"17.17"}, {"17.4"},         {"17.13"},        {"17.7"},
    {"19.3"},  {"19.2"},  {"32.12"}, {"32.13", false}, {"32.14", false}, {"32.15", false}};

// ---- Rows ---------------------------------------------------------------------------------

constexpr TMemberSpec Member(std::string_view cls) {
    TMemberSpec spec{.ClassName = cls, .Kind = "triple porosity"};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = Head;
    spec.Second.Parts[0] = Second;
    spec.Results = Results;
    spec.Segments = Segments;
    spec.CharacterDots = Dots;
    spec.Conversion = Rules;
    spec.Kernel = {.Laplace = &TriplePorosity, .Inputs = WellInputs};
    // Chooses among segments 31, 32 and 13 by which are calculated: with 31 and 32 alone, the
    // early results and the start values come from 31 and the late results from 32; once 13 is
    // calculated, it gives the late results and the start values.
    spec.Estimate = &EstimateThreeRadialLines;
    // As s goes to 0 each matrix term tends to its omega, so f(s) tends to the constant sum of the
    // storativities (1 at the defaults) and the late flow is radial again.
    spec.Invariants = {.Late = TLate::Radial};
    return spec;
}

// Builds on Member's row, so a change there reaches the F and H members too. The kernel stays the
// constant-storage one; the law acts outside it.
template <TStorageKind Kind>
constexpr TMemberSpec Changing(std::string_view cls) {
    TMemberSpec spec = Member(cls);
    // Inputs are named by code, so entries appended after Head leave the kernel's positions alone.
    spec.Dimensionless.Parts[1] = AmplitudeDim;
    spec.FitKeys = AmplitudeKeys;
    spec.Storage = AmplitudeLaw<Kind>();
    spec.Invariants.ConstantStorageSibling = "TModel31";
    spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    return spec;
}

// TModel31's constructor hands over this table with its class name, so the names here must match
// those in Models.h.
constexpr TMemberSpec Members[] = {
    Member("TModel31"),
    Changing<TStorageKind::F>("TModel31F"),
    Changing<TStorageKind::H>("TModel31H"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model31
