// The member table of the two-zone linear composite and of the fracture-cave
// units' numerical models: one row per class, on the families' generic
// composition (the numerical models' curves: Numerical.cpp).

#include "tavix/families/Model42/LinearComposite.h"
#include "tavix/families/Model42/Models.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"

#include <array>
#include <cmath>

namespace tavix::Model42 {

namespace {

using namespace families;

// The negated comparison turns NaN away together with 0.5 and everything below it. The 0.0 of a
// passing result is a placeholder: LinearComposite looks at whether a value came back, not at the
// value. The check runs on the distance as entered and, for a negative skin, again on the scaled
// one.
TKernelResult CheckBoundaryDistance(double ld) {
    if (!(ld > 0.5)) {
        return OutOfRange("the distance to the zones' boundary LD not beyond 0.5, where the "
                          "reflection integral diverges");
    }
    return KernelValue(0.0);
}

// K0(u)/(u K1(u)) + I at u = sqrt(s): the sandface function without skin.
double WellAndReflection(double s, double m, double ld) {
    const double u = std::sqrt(s);
    // Written with K1/K0 because both functions fade like e^-u, while their ratio tends to 1 at
    // large u. At s 0.01, u is 0.1 and this term is 2.46306805, which is the whole result when M
    // is 1 and nothing is reflected.
    return 1.0 / (u * BesselK1OverK0(u)) + ReflectionIntegral(s, m, ld);
}

// In: CD, S, M, LD: m = S + K0(u)/(u K1(u)) + I, u = sqrt(s), I the reflection
// integral, under the constant storage. A skin below 0 is the well of the
// effective radius e^-S without skin (SeriesWellPressure): LD in that radius's
// units, LD e^S, which must still lie beyond half of it.
TKernelResult LinearComposite(double s, const TKernelCall& call) {
    // The positions read below are those of CompositeInputs and ChangingInputs; reordering either
    // list without this function would swap quantities without an error.
    const std::span<const double> in = call.In;
    if (const TKernelResult check = CheckBoundaryDistance(in[3]); !check) {
        return check;
    }
    // A skin of exactly 0 takes this branch. With s 0.01, CD 100, S 1 and a boundary too far away
    // to matter, m = 1 + 2.46307 = 3.46307, and storage makes it m / (s + CD s^2 m) = 3.46307 /
    // 0.0446307 = 77.594.
    if (!(in[1] < 0.0)) {
        const double m = in[1] + WellAndReflection(s, in[2], in[3]);
        return StorageClosure(s, m / s, in[0]);
    }
    return SeriesWellPressure(s, in[0], in[1], [&in](double sigma, const TWellFrame& frame) {
        // M is no length and goes in unscaled; S is absent because the effective radius has
        // absorbed it. With S -2 an LD of 3 becomes 3 e^-2 = 0.406: it passed the first check but
        // fails this one, so there is no value.
        const double ld = in[3] * frame.Length;
        if (const TKernelResult check = CheckBoundaryDistance(ld); !check) {
            return OutOfRange("the distance to the zones' boundary LD not beyond half the "
                              "effective well radius e^-S");
        }
        return FiniteOrNoValue(WellAndReflection(sigma, in[2], ld));
    });
}

constexpr TListEntry Storage{
    .Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"};
// No domain is set, since a negative skin is a valid input with its own branch in the kernel.
constexpr TListEntry Skin{.Code = "17.2", .Default = 1.0, .Label = "S"};
// Positive is wider than what the kernel takes: a distance above 0 but not beyond 0.5 satisfies
// this entry and is refused by CheckBoundaryDistance.
constexpr TListEntry Distance{.Code = "18.4",
                              .Default = 50.0,
                              .Domain = TDomain::Positive,
                              .Label = "the distance to the zones' boundary LD",
                              .Key = "18.4@LD"};
constexpr TListEntry CompositeHead[] = {Storage, Skin};
constexpr TListEntry CompositeTail[] = {
    {.Code = "50.9", .Default = 2.0, .Domain = TDomain::Positive, .Label = "M"}, Distance};
// Differs from CompositeTail in M's code alone, 18.5 for 50.9. The input list and the conversion
// rules of the changing storage must name the same code.
constexpr TListEntry ChangingTail[] = {
    {.Code = "18.5", .Default = 2.0, .Domain = TDomain::Positive, .Label = "M"}, Distance};

// Listed in the order the kernel indexes, CD, S, M, LD, which is not the order of the conversion's
// source or of the fit list.
constexpr std::string_view CompositeInputs[] = {"17.1", "17.2", "50.9", "18.4"};
// M's other code stands in the same third place, which lets one kernel serve both kinds of
// storage.
constexpr std::string_view ChangingInputs[] = {"17.1", "17.2", "18.5", "18.4"};
constexpr std::string_view StorageInputs[] = {"17.1", "60.8", "60.9"};

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto L = TConversion::Length;
// A rule gives the conversion, the fit list's code and the dimensionless list's code. The last two
// differ in the changing storage's rules, where the fit's 50.9 feeds 18.5 and 21.5 feeds 60.8.
constexpr TConversionRule CompositeRules[] = {
    {C, "17.1", "17.1"}, {Copy, "17.2", "17.2"}, {Copy, "50.9", "50.9"}, {L, "18.4", "18.4"}};
// The changing storage's time "21.4" in hours on the time factor, like tD.
constexpr TConversionRule ChangingRules[] = {
    {C, "17.1", "17.1"},    {Copy, "17.2", "17.2"},
    {C, "21.5", "60.8"},    {TConversion::StorageTime, "21.4", "60.9"},
    {Copy, "50.9", "18.5"}, {L, "18.4", "18.4"}};
constexpr TConversionRule SecondRules[] = {{Copy, "17.2", "17.2"}};

constexpr TListEntry CompositeSecond[] = {{"17.3"}, {"18.1"}, {"17.5"}, {"18.3"}, {"17.2"}};
constexpr TResultEntry CompositeResults[] = {{"17.15"}, {"17.9"}, {"17.11"}};
constexpr TKeyOverride CompositeKeys[] = {{"18.4", "18.4@L"}};
constexpr int StorageSegment[] = {1};
constexpr int Dot[] = {1};

// Builds the three composite rows, with store 0 for constant storage, 1 for the F law and 2 for
// the H law. The spans stored in the row point at the constant arrays above, which live as long as
// the program, so nothing local may be assigned to them.
constexpr TMemberSpec Composite(std::string_view cls, int store) {
    TMemberSpec spec{.ClassName = cls, .Kind = "two-zone linear composite"};
    // With analysis method 0, a document of kind 4 puts 50.5 first in the fit list and kind 5 puts
    // 50.3 there; with method 1, kind 4 has 50.1.
    spec.FirstMethodMultiphaseCodes = {{{"50.5", "50.3"}, {}}};
    spec.FitKeys = CompositeKeys;
    // The parts are joined by index: head, storage entries, tail. Part 1 stays empty for constant
    // storage, while a changing one yields 17.1, 17.2, 60.8, 60.9, 18.5, 18.4.
    spec.Dimensionless.Parts[0] = CompositeHead;
    spec.Dimensionless.Parts[2] = store == 0 ? std::span<const TListEntry>(CompositeTail)
                                             : std::span<const TListEntry>(ChangingTail);
    spec.Second.Parts[0] = CompositeSecond;
    spec.Results = CompositeResults;
    spec.Segments = StorageSegment;
    spec.CharacterDots = Dot;
    spec.ZhtzDots = Dot;
    // The two arrays have four and six rules and so are different types; the explicit spans give
    // both arms of the choice one type.
    spec.Conversion = store == 0 ? std::span<const TConversionRule>(CompositeRules)
                                 : std::span<const TConversionRule>(ChangingRules);
    spec.SecondConversion = SecondRules;
    spec.Kernel = {.Laplace = &LinearComposite,
                   .Inputs = store == 0 ? std::span<const std::string_view>(CompositeInputs)
                                        : std::span<const std::string_view>(ChangingInputs)};
    // Late, both zones in radial flow: the derivative levels at 1/(1 + M), a
    // third at the default M.
    spec.Invariants.Late = TLate::Radial;
    // 1/(1 + 2), tied to the default M of 2 in both tails: a new default there needs a new level
    // here.
    spec.Invariants.DerivativeLevel = 1.0 / 3.0;
    if (store != 0) {
        spec.Dimensionless.Parts[1] = EarlyLateStorageDim;
        spec.Storage =
            EarlyLateStorageLaw(store == 1 ? TStorageKind::F : TStorageKind::H, StorageInputs);
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true; // the default second storage is below CD
        spec.Invariants.ConstantStorageSibling = "TModel42";
    }
    return spec;
}

// ---- The numerical models -------------------------------------------------------------------

constexpr TListEntry NumericalHead[] = {Storage, {.Code = "17.2", .Default = 1.0, .Label = "S"}};
// The radius must exceed 1, the well's own radius in these units, while gammaD may be 0.
constexpr TListEntry StressTail[] = {{.Code = "60.35",
                                      .Default = 0.02,
                                      .Domain = TDomain::NonNegative,
                                      .Label = "gammaD",
                                      .Key = "60.35@gammaD"},
                                     {.Code = "60.36",
                                      .Default = 1000.0,
                                      .Domain = TDomain::AboveOne,
                                      .Label = "the circle's radius reD",
                                      .Key = "60.36@reD"}};
constexpr TListEntry ThresholdTail[] = {{.Code = "60.34",
                                         .Default = 1e-4,
                                         .Domain = TDomain::NonNegative,
                                         .Label = "lambdaD",
                                         .Key = "60.34@lambdaD"}};
// Gastrel's Dimensionless_Function with the record's rate as the reference rate.
constexpr TConversionRule StressRules[] = {{C, "17.1", "17.1"},
                                           {Copy, "17.2", "17.2"},
                                           {TConversion::InversePressure, "60.35", "60.35"},
                                           {TConversion::RadiusWithSkin, "60.36", "60.36"}};
constexpr TConversionRule ThresholdRules[] = {
    {C, "17.1", "17.1"}, {Copy, "17.2", "17.2"}, {TConversion::PressureGradient, "60.34", "60.34"}};
constexpr TKeyOverride NumericalKeys[] = {
    {"60.34", "60.34@lambda"}, {"60.35", "60.35@gamma"}, {"60.36", "60.36@re"}};

constexpr std::string_view CircleCodes[] = {"60.36"};

// sides: "" the moving front's (no boundary), "N" the closed circle, "P" the
// circle at constant pressure.
constexpr TMemberSpec Numerical(std::string_view cls, std::string_view sides, TLate late) {
    // The sides string does double duty: besides naming the boundary, its being empty selects the
    // threshold lists and rules instead of the stress ones.
    const bool stress = !sides.empty();
    // No kernel is set, because these members take their curves from TNumericalMember, which
    // answers in time and refuses a Laplace solution.
    TMemberSpec spec{.ClassName = cls,
                     .Kind = stress ? "stress-sensitive, numerical" : "low-velocity, numerical",
                     .DefineParams = TDefineParamsForm::RequestThenCodes,
                     .Numerical = true};
    spec.FitKeys = NumericalKeys;
    spec.Dimensionless.Parts[0] = NumericalHead;
    spec.Dimensionless.Parts[2] = stress ? std::span<const TListEntry>(StressTail)
                                         : std::span<const TListEntry>(ThresholdTail);
    spec.Segments = StorageSegment;
    spec.Conversion = stress ? std::span<const TConversionRule>(StressRules)
                             : std::span<const TConversionRule>(ThresholdRules);
    spec.Invariants.Late = late;
    if (stress) {
        // The circle belongs to the solver's own answer: reD travels with the request as one of
        // its parameters.
        spec.Boundary = {.Geometry = TGeometry::Circle,
                         .Sides = sides,
                         .Codes = CircleCodes,
                         .Placement = TPlacement::InKernel};
    }
    return spec;
}

// The number is the store argument for the composites; the numerical rows pair each kind of
// boundary with the late behaviour to expect of it, a unit slope for the closed circle and a
// levelling curve for constant pressure.
constexpr std::array<TMemberSpec, 6> Rows = {
    Composite("TModel42", 0),
    Composite("TModel4201", 1),
    Composite("TModel4202", 2),
    Numerical("TModel4203", "", TLate::Unchecked),
    Numerical("TModel4204", "N", TLate::UnitSlope),
    Numerical("TModel4205", "P", TLate::LevelsOff),
};

} // namespace

// The span refers to a constant array of static lifetime, so callers may keep it.
std::span<const families::TMemberSpec> MemberTable() {
    return Rows;
}

} // namespace tavix::Model42
