// The member table of the first descriptor family: the fractures in circles and
// two zones, the composites and the square decoded from their identifiers, the
// rows that nothing defines, the triple-porosity members with their kernels and
// the finite-conductivity fracture in a closed circle.

#include "tavix/families/Model34/Models.h"
#include "tavix/families/ModelMPY/Models.h"
#include "tavix/families/common/DoublePermeability.h"
#include "tavix/families/common/FractureDescriptorRows.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/Media.h"

#include <vector>

namespace tavix::ModelMPY {

using namespace families;

// ---- Triple porosity -------------------------------------------------------------------

TKernelResult SinglePermeabilityTriple(double s, std::span<const double> in) {
    // The inputs come in the order of SingleInputs: storage, skin, both lambdas, then omega1,
    // omega2 and omegaF. The initializer has to follow the struct's own member order instead, so
    // the indices look shuffled: in[6] is "38.3", the fractures' share.
    const TTwoMatrixTriplePorosity medium{.FractureOmega = in[6],
                                          .Omega1 = in[4],
                                          .Lambda1 = in[2],
                                          .Omega2 = in[5],
                                          .Lambda2 = in[3]};
    return WellTerm(s, medium, in[0], in[1]);
}

// Reduces three media to two flowing ones, the fractures F and medium 2, and hands them to the
// two-layer solution. l1 links medium 1 to the fractures, l2 the fractures to medium 2, l3 medium
// 1 to medium 2. The span must hold the nine values of DoubleInputs in that order.
TKernelResult DoublePermeabilityTriple(double s, std::span<const double> in) {
    const double l1 = in[2], l2 = in[3], l3 = in[4];
    const double w1 = in[5], w2 = in[6], wf = in[7], kappa = in[8];
    for (const double omega : {w1, w2, wf}) {
        // Written as a negated range so that a NaN, which fails every comparison, is refused too.
        // A strictly positive w1 also keeps u above zero for positive s when l1 and l3 are both
        // zero. The sum of the three is not checked here.
        if (!(omega > 0.0 && omega <= 1.0)) {
            return OutOfRange("storativity outside (0, 1]");
        }
    }
    // Zero is allowed and simply cuts that exchange path.
    if (!IsNonNegative(l1) || !IsNonNegative(l2) || !IsNonNegative(l3)) {
        return OutOfRange("lambda negative or not a finite number");
    }
    // Must come before the division by u. The failed result is passed on as it stands, so its
    // status reaches the caller.
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    // Medium 1 only exchanges: its pressure (l1 pF + l3 p2)/u, u = l1 + l3 + s w1,
    // eliminated into the two flowing media's own storage terms and coupling.
    const double u = l1 + l3 + s * w1;
    // From l1 (pF - p1) with p1 inserted: the part in pF alone joins the fractures' storage, the
    // part in pF - p2 joins the coupling. With l1 = l3 = 1 and s w1 = 2, u is 4: each flowing
    // medium gains 0.5 and the coupling gains 0.25. For small s the two gains add up to s w1, so
    // medium 1's storage is shared out in the ratio l1 to l3 and none is lost.
    const TLayerExchange exchange{.First = s * wf + l1 * (s * w1) / u,
                                  .Second = s * w2 + l3 * (s * w1) / u,
                                  .Coupling = l2 + l1 * l3 / u};
    // The circle solution with its radius at infinity and the infinite boundary, so no outer
    // radius is among the inputs.
    return DoublePermCircleWellTerm(s, exchange, kappa, in[0], in[1], INFINITY,
                                    TOuterBoundary::Infinite);
}

namespace {

// Adapts the span function to the kernel signature of the member table; only the call's inputs are
// used. The span functions stay outside the unnamed namespace, where the tests can call them
// directly.
TKernelResult SingleKernel(double s, const TKernelCall& call) {
    return SinglePermeabilityTriple(s, call.In);
}

TKernelResult DoubleKernel(double s, const TKernelCall& call) {
    return DoublePermeabilityTriple(s, call.In);
}

constexpr TListEntry CD = {
    .Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"};
constexpr TListEntry Skin = {.Code = "17.2", .Default = 0.0, .Label = "S"};
constexpr TListEntry Head[] = {CD, Skin};
// The two extra entries sit ahead of the media's, yet the kernels' inputs are listed by code, so
// the same input lists serve the members with and without changing storage.
constexpr TListEntry EarlyLateHead[] = {CD, Skin, ChangingStorageDim[0], ChangingStorageDim[1]};

// Two valleys within the type-curve times: the first matrix early, the second
// late; the fractures' radial flow first, the whole's at the end.
constexpr TListEntry SingleMedia[] = {
    {.Code = "38.4", .Default = 1e-4, .Domain = TDomain::NonNegative, .Label = "lambda1"},
    {.Code = "38.5", .Default = 1e-6, .Domain = TDomain::NonNegative, .Label = "lambda2"},
    {.Code = "38.1", .Default = 0.25, .Domain = TDomain::UpToOne, .Label = "omega1"},
    {.Code = "38.2", .Default = 0.7, .Domain = TDomain::UpToOne, .Label = "omega2"},
    {.Code = "38.3", .Default = 0.05, .Domain = TDomain::UpToOne, .Label = "omegaF"},
};
// The lambdas do not mean the same as in SingleMedia: here "38.5" is the exchange between the two
// flowing media and "43.0" the one between media 1 and 2. The default storativities add up to one
// (0.5 + 0.3 + 0.2). kappa must lie strictly between 0 and 1.
constexpr TListEntry DoubleMedia[] = {
    {.Code = "38.4", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda1"},
    {.Code = "38.5", .Default = 1e-4, .Domain = TDomain::NonNegative, .Label = "lambda2"},
    {.Code = "43.0", .Default = 1e-6, .Domain = TDomain::NonNegative, .Label = "lambda3"},
    {.Code = "38.1", .Default = 0.5, .Domain = TDomain::UpToOne, .Label = "omega1"},
    {.Code = "38.2", .Default = 0.3, .Domain = TDomain::UpToOne, .Label = "omega2"},
    {.Code = "38.3", .Default = 0.2, .Domain = TDomain::UpToOne, .Label = "omegaF"},
    {.Code = "20.3", .Default = 0.75, .Domain = TDomain::OpenFraction, .Label = "kappa"},
};
// The order is the contract with SinglePermeabilityTriple, which reads by index: "38.1" is fifth
// and arrives as in[4]. Swapping two codes would still compile and give wrong pressures.
constexpr std::string_view SingleInputs[] = {"9.1", "17.2", "38.4", "38.5", "38.1", "38.2", "38.3"};
// Same contract with DoublePermeabilityTriple: "43.0" is in[4], which moves the storativities one
// place on from the single-permeability order, and "20.3" comes last as in[8].
constexpr std::string_view DoubleInputs[] = {"9.1",  "17.2", "38.4", "38.5", "43.0",
                                             "38.1", "38.2", "38.3", "20.3"};

// The storativities as shares of their total, back as the shares; the changing
// storage's second storage and its time (hours, on the model's own time factor).
constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto Share = TConversion::Share;
constexpr auto Time = TConversion::StorageTime;
// Each rule names its kind, the fit code and the dimensionless code. The three Share rows work
// together: fit values 2, 3 and 5 become 0.2, 0.3 and 0.5, and converting back returns those
// shares, not 2, 3 and 5.
constexpr TConversionRule SingleRules[] = {{C, "17.1", "9.1"},      {Copy, "17.2", "17.2"},
                                           {Copy, "38.4", "38.4"},  {Copy, "38.5", "38.5"},
                                           {Share, "38.1", "38.1"}, {Share, "38.2", "38.2"},
                                           {Share, "38.3", "38.3"}};
// SingleRules with the two changing-storage rows added; a change to a shared row belongs in both
// tables.
constexpr TConversionRule SingleEarlyLateRules[] = {
    {C, "17.1", "9.1"},      {Copy, "17.2", "17.2"},  {C, "21.5", "60.8"},
    {Time, "21.4", "60.9"},  {Copy, "38.4", "38.4"},  {Copy, "38.5", "38.5"},
    {Share, "38.1", "38.1"}, {Share, "38.2", "38.2"}, {Share, "38.3", "38.3"}};
// kappa from the two permeabilities (whichever pair the fluid kind gives the
// list), one way.
constexpr auto Layer = TConversion::LayerShare;
// Permeabilities 3 and 1 give kappa 0.75. The closing true marks the one-way rows: converting back
// leaves the permeabilities as they were, since a share alone cannot restore two values.
constexpr TConversionRule DoubleRules[] = {{C, "17.1", "9.1"},
                                           {Copy, "17.2", "17.2"},
                                           {Copy, "38.4", "38.4"},
                                           {Copy, "38.5", "38.5"},
                                           {Copy, "43.0", "43.0"},
                                           {Share, "38.1", "38.1"},
                                           {Share, "38.2", "38.2"},
                                           {Share, "38.3", "38.3"},
                                           {Layer, "42.8", "20.3", true},
                                           {Layer, "32.12", "20.3", true}};
constexpr TConversionRule DoubleEarlyLateRules[] = {
    {C, "17.1", "9.1"},      {Copy, "17.2", "17.2"},        {C, "21.5", "60.8"},
    {Time, "21.4", "60.9"},  {Copy, "38.4", "38.4"},        {Copy, "38.5", "38.5"},
    {Copy, "43.0", "43.0"},  {Share, "38.1", "38.1"},       {Share, "38.2", "38.2"},
    {Share, "38.3", "38.3"}, {Layer, "42.8", "20.3", true}, {Layer, "32.12", "20.3", true}};

constexpr TResultEntry TripleResults[] = {
    {"17.15"}, {"17.11"}, {"17.9"},  {"17.5"},         {"17.3"},         {"17.2"},
    {"17.12"}, {"17.16"}, {"17.17"}, {"17.4"},         {"17.13"},        {"17.7"},
    {"19.3"},  {"19.2"},  {"32.12"}, {"32.13", false}, {"32.14", false}, {"32.15", false}};
constexpr TListEntry TripleSecond[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                       {"17.5"}, {"17.4"}, {"17.13"}};
constexpr int Segments[] = {1};
constexpr int Dots[] = {1};

// Picks the storage behaviour of a triple-porosity member, and with it the head entries, the
// conversion rules, the results and the number of inversion terms.
enum class TLaw : unsigned char { Constant, F, H };

// Builds a triple-porosity row from two choices, the medium and the storage law. It runs at
// compile time for OwnRows, and the row refers to the arrays above instead of owning its lists.
constexpr TMemberSpec Triple(std::string_view cls, bool doublePermeability, TLaw law) {
    TMemberSpec spec{.ClassName = cls};
    spec.Kind = doublePermeability ? "triple porosity, double permeability"
                                   : "triple porosity, single permeability";
    spec.DefineParams = TDefineParamsForm::RequestThenCodes;
    spec.Segments = Segments;
    spec.CharacterDots = Dots;
    const bool constant = law == TLaw::Constant;
    // Only the constant-storage members list results; the F and H members keep the empty defaults.
    if (constant) {
        spec.Results = TripleResults;
        spec.Second.Parts[0] = TripleSecond;
    }
    // The two arrays differ in length and therefore in type, so both arms are turned into spans to
    // give the conditional one common type. The conversion rules below need the same.
    spec.Dimensionless.Parts[0] =
        constant ? std::span<const TListEntry>(Head) : std::span<const TListEntry>(EarlyLateHead);
    if (doublePermeability) {
        spec.FluidKindLayerPermeabilities = true;
        // These replace the pair "42.8" and "42.9" for a multiphase fluid; the first of each pair
        // is the one the LayerShare rules look for.
        spec.MultiphaseLayerCodes = {"32.12", "32.25"};
        // The factors use the sum of the two permeabilities: 3 and 1 scale pressure and time as a
        // permeability of 4.
        spec.Factors = {.Kind = TFactor::LayerSum};
        spec.Dimensionless.Parts[1] = DoubleMedia;
        spec.Kernel = {.Laplace = &DoubleKernel, .Inputs = DoubleInputs};
        spec.Conversion = constant ? std::span<const TConversionRule>(DoubleRules)
                                   : std::span<const TConversionRule>(DoubleEarlyLateRules);
    } else {
        spec.FluidKindPermeability = true;
        spec.Dimensionless.Parts[1] = SingleMedia;
        // Kernel and input list belong together, because the kernel reads its values by position.
        spec.Kernel = {.Laplace = &SingleKernel, .Inputs = SingleInputs};
        spec.Conversion = constant ? std::span<const TConversionRule>(SingleRules)
                                   : std::span<const TConversionRule>(SingleEarlyLateRules);
    }
    // This assigns the whole struct, so it has to stand before the changing-storage block, whose
    // two invariants it would otherwise reset.
    spec.Invariants = {.Late = TLate::Radial};
    if (!constant) {
        const TStorageKind kind = law == TLaw::F ? TStorageKind::F : TStorageKind::H;
        spec.Storage = EarlyLateStorageLaw(kind, ChangingStorageInputs);
        // Twelve terms follow the storage's change; the constant-storage sibling,
        // inverted with its own eight, is compared in Laplace space by the
        // family's tests.
        spec.StehfestTerms = 12;
        // The dimensionless early storage. Set equal to CD, it makes the member agree with its
        // constant-storage sibling.
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true;
    }
    return spec;
}

// ---- The rows nothing defines ------------------------------------------------------------------

constexpr TMemberSpec Undefined(std::string_view cls, std::string_view kind, TStorageKey storage) {
    // A row that can be created by its code but computes nothing: the kernel is absent and its
    // text becomes the model's status, while pressure and factors come out as NaN. The storage key
    // is still set, which tells the F and H rows apart.
    TMemberSpec spec{.ClassName = cls, .Kind = kind};
    spec.DefineParams = TDefineParamsForm::RequestOnly;
    spec.Segments = Segments;
    spec.Factors = {.Kind = TFactor::NoValue};
    spec.Kernel = {.Absent = "no parameters defined for this model"};
    spec.Storage.Key = storage;
    return spec;
}

using enum TLaw;
constexpr auto OneStorage = TStorageKey::Constant;
constexpr auto StorageF = TStorageKey::ChangingF;
constexpr auto StorageH = TStorageKey::ChangingH;

// The rows written out by hand, as opposed to those DescriptorRows derives from Classes. The F and
// H closed-circle rows name their constant-storage member as the last argument.
constexpr TMemberSpec OwnRows[] = {
    Undefined("TModelMPY22", "two-zone rectangle", OneStorage),
    Undefined("TModelMPY25", "triple-porosity two-zone composite", OneStorage),
    Undefined("TModelMPY25F", "triple-porosity two-zone composite", StorageF),
    Undefined("TModelMPY25H", "triple-porosity two-zone composite", StorageH),
    Triple("TModelMPY24", false, Constant),
    Triple("TModelMPY24F", false, F),
    Triple("TModelMPY24H", false, H),
    Triple("TModelMPY26", true, Constant),
    Triple("TModelMPY26F", true, F),
    Triple("TModelMPY26H", true, H),
    // The finite-conductivity fracture in a closed circle, without an identifier.
    ClosedCircleFractureRow("TModelMPY1", OneStorage),
    ClosedCircleFractureRow("TModelMPY1F", StorageF, "TModelMPY1"),
    ClosedCircleFractureRow("TModelMPY1H", StorageH, "TModelMPY1"),
};

// ---- The descriptors --------------------------------------------------------------------------

constexpr const TDescriptorWell* Vertical = &VerticalDescriptorWell;
constexpr const TDescriptorWell* Finite = &FiniteConductivityFractureWell;
constexpr const TDescriptorWell* Infinite = &InfiniteConductivityFractureWell;
constexpr auto Request = TDefineParamsForm::CodesThenRequest;

// The fourth field names the root used beyond a far circle, the fifth the constant-storage member
// of an F or H row; the {} skips the fourth to reach the fifth. TModelMPY6 has zones and no such
// root. The vertical wells leave everything after the well at its default.
constexpr TDescriptorClass Classes[] = {
    // The fractures in circles, with the fracture families' roots beyond a far
    // circle, and in two zones.
    {"TModelMPY2", Finite, Request, "TModel12"},
    {"TModelMPY2F", Finite, Request, {}, "TModelMPY2"},
    {"TModelMPY2H", Finite, Request, {}, "TModelMPY2"},
    {"TModelMPY4", Infinite, Request, "TModel13"},
    {"TModelMPY4F", Infinite, Request, {}, "TModelMPY4"},
    {"TModelMPY4H", Infinite, Request, {}, "TModelMPY4"},
    {"TModelMPY5", Infinite, Request, "TModel13"},
    {"TModelMPY5F", Infinite, Request, {}, "TModelMPY5"},
    {"TModelMPY5H", Infinite, Request, {}, "TModelMPY5"},
    {"TModelMPY6", Infinite, Request},
    {"TModelMPY6F", Infinite, Request, {}, "TModelMPY6"},
    {"TModelMPY6H", Infinite, Request, {}, "TModelMPY6"},
    // The composites and the square.
    {"TModelMPY7", Vertical},
    {"TModelMPY8", Vertical},
    {"TModelMPY9", Vertical},
    {"TModelMPY10", Vertical},
    {"TModelMPY11", Vertical},
    {"TModelMPY12", Vertical},
    {"TModelMPY13", Vertical},
    {"TModelMPY14", Vertical},
    {"TModelMPY15", Vertical},
    {"TModelMPY16", Vertical},
    {"TModelMPY17", Vertical},
    {"TModelMPY18", Vertical},
    {"TModelMPY19", Vertical},
    {"TModelMPY20", Vertical},
    {"TModelMPY21", Vertical},
    {"TModelMPY27", Vertical},
    {"TModelMPY27F", Vertical},
    {"TModelMPY27H", Vertical},
};

} // namespace

// Returns a view of a table built once, on the first call. The vector is static and const, so the
// span stays valid for later callers; C++ makes that first initialization safe across threads.
std::span<const TMemberSpec> MemberTable() {
    static const std::vector<TMemberSpec> rows = [] {
        std::vector<TMemberSpec> all = DescriptorRows(Classes);
        all.insert(all.end(), std::begin(OwnRows), std::end(OwnRows));
        // The dual-porosity two-zone composite: the fractured-vuggy family's rows.
        const auto twoZone = Model34::PlainTwoZoneRows();
        // Copied into the table, since twoZone itself ends with the lambda. These rows come last,
        // after the descriptors and OwnRows.
        all.insert(all.end(), twoZone.begin(), twoZone.end());
        return all;
    }();
    return rows;
}

} // namespace tavix::ModelMPY
