#pragma once
// A family member as data: everything a model class of a family is, beyond the
// identity that its row of the model table holds (code, display name, Python
// identifier, fit codes). A family is a table of these rows (constexpr data,
// designated initialisers, naming only what differs from the defaults below)
// plus the kernels the rows name; the composing classes (MemberModel.h) do the
// rest. Every field is read by the composition; nothing here is a per-member
// quirk flag.
//
// Lists. The fit list is the row's param_codes of the model table, in order,
// then "17.20" (the framework appends it); with FluidKindPermeability the first
// code becomes the multiphase kinds' own permeability ("40.3" for fluid kind 4,
// "50.0" for 5) where the document analyses them in pseudo-pressure (analysis-
// method index 0, the liquid flag off); on plain pressure it stays the row's.
// The dimensionless and second lists are the row's, as up to four
// parts joined in order (a medium part, a storage part, a boundary part ...). A
// code may stand twice in one list; "CODE#2" then addresses its second entry
// wherever a row names a code (kernel inputs, conversions, boundaries).
//
// Where one code means different things in different members (one symbol file
// cannot describe both), the row names the key of its meaning's name, unit and
// bounds entries ("60.8@CphiD"); the parameter keeps its code, which is what a
// document stores.
//
// Values outside a dimensionless entry's domain, or a kernel, boundary or
// conversion meeting a value outside its own, give no value (NaN) and a status
// text on the model ("parameters out of range: ..."); NaN is never read as 0.

#include "tavix/families/common/KernelStatus.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/ModelContext.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tavix {
class IBessel;
class ISpecialFunctions;
class TModel;
struct TWellDataRecord;
} // namespace tavix

namespace tavix::families {

struct TMemberSpec;
class TTransfer;

// ---- Lists --------------------------------------------------------------------

// What values of a dimensionless entry a member can compute with.
enum class TDomain : unsigned char {
    Any,          // any finite number
    NonNegative,  // >= 0
    Positive,     // > 0
    AboveOne,     // > 1 (a radius outside the well)
    OpenFraction, // in (0, 1)
    UpToOne,      // in (0, 1]
    Count,        // a whole number, at least 1
};

// One entry of a dimensionless or second list.
struct TListEntry {
    std::string_view Code;
    double Default = 0.0;          // the value a new model holds (dimensionless list)
    TDomain Domain = TDomain::Any; // dimensionless list: outside it, no value
    std::string_view Label{};      // how a status names it ("CD", "the distance"); empty: the code
    std::string_view Key{};        // name, unit and bounds entry when it is not the code's own
};

// A boundary distance of a member's list (well radii, positive).
constexpr TListEntry DistanceEntry(std::string_view code, double value) {
    return {.Code = code, .Default = value, .Domain = TDomain::Positive, .Label = "the distance"};
}

// A list as up to four parts, joined in order.
struct TListParts {
    std::array<std::span<const TListEntry>, 4> Parts{};
};

// A fit-list code whose meaning in this member has its own name, unit and bounds.
struct TKeyOverride {
    std::string_view Code; // "CODE" or "CODE#2"
    std::string_view Key;
};

// The rows whose matrix blocks are spheres or slabs, as the document's
// block-shape setting says (read once when the model is made, through the row's
// Context, which then names ceBlockShape): the fit codes a computing member's
// list has for slabs in place of the row's (a descriptor's list is the Python
// side's, the same for both), and the words of the display name that say the
// shape. The kernel and the identifier of a "|" pair follow the shape
// (TKernelCall::IdentifierVariant: 0 spheres, 1 slabs).
struct TCodeSwap {
    std::string_view From;
    std::string_view To;
};
struct TBlockShapeSpec {
    std::span<const TCodeSwap> SlabFit{};
    std::string_view SphereWord{};
    std::string_view SlabWord{};
};

struct TResultEntry {
    std::string_view Code;
    bool Shown = true;
};

// ---- Conversions and factors ------------------------------------------------------

// How a fit value becomes dimensionless (ToDimensionless); the inverse
// (FromDimensionless) is derived from the same rule. L is the row's reference
// length (rw, or a fit value such as the fracture half-length).
enum class TConversion : unsigned char {
    Copy,               // the value itself
    Storage,            // C / (2 pi phi Ct h L^2)
    StorageNoThickness, // C / (2 pi phi Ct L^2), the second list's storage
    Length,             // x / L
    RadiusWithSkin,     // x e^S / L: a length in effective well radii (S dimensionless)
    StorageTime,        // hours x the model's own TimeFactor, as tD = TimeFactor t
    Conductivity,       // kf wf / (k L): a fracture's conductivity, k the first fit value
    LayerShare,         // k1 / (k1 + k2), k2 the fit entry after From; one way (none back)
    Ratio,              // x1 / x2, x2 the fit entry after From (unchanged while x2 is 0); one way
    // A pressure gradient (MPa/m) per reference length on the pressure factor:
    // x L k h/(0.001842 |q| mu B), k the first fit value.
    PressureGradient,
    Degrees, // an angle in degrees to radians
    // The well record's thickness in effective well radii, h e^S / L; one way
    // (From names any fit entry, only for the rule's place in the list).
    ThicknessWithSkin,
    // The well record's radius rw itself (m): what scales a snapshot's lengths
    // in metres (fracture spacings, well positions) to the list's well radii;
    // one way (From names any fit entry, as above).
    WellRadius,
    ByThickness,     // a length over the well record's thickness, x / h
    Pressure,        // a pressure (MPa) on the pressure factor, x PressureFactor
    InversePressure, // a reciprocal pressure (1/MPa), x / PressureFactor
    ReciprocalTime,  // a rate in time (1/h) on the time factor, x / TimeFactor
    // x1 x2, x2 the fit value of Over (a ratio to an intermediate region made
    // one to the reference region); back x / (the dimensionless value of Over).
    Product,
    // The storage of the area kinds of reference length (TReferenceLength):
    // C / (A phi Ct L), with A = AreaShape pi L^2.
    StorageOnArea,
    // A cave's volume as the radius of the sphere of that volume in L,
    // (3 V / (4 pi L^3))^(1/3); back V = (4 pi / 3) R^3 L^3.
    SphereRadius,
    // A cave's volume as the radius of the upright cylinder of that volume, its
    // height the dimensionless entry Over (in L): sqrt(V / (pi hD L^3)).
    CylinderRadius,
    // x over the sum of the fit entries of every Share rule of the row (the
    // storativities of a row's media as shares of their total); back, the share
    // itself, so the fit values then sum to 1 and convert to the same shares.
    Share,
};

struct TConversionRule {
    TConversion Kind = TConversion::Copy;
    std::string_view From; // code in the fit (or second) list
    std::string_view To;   // code in the dimensionless list
    bool OneWay = false;   // FromDimensionless leaves the fit value as it is
    // The second operand's code. Ratio: the fit code of the divisor (empty: the
    // fit entry after From); CylinderRadius: the dimensionless code of the
    // height; Product: the code of the factor.
    std::string_view Over{};
};

struct TReferenceLength {
    // Empty: the well radius rw; else the fit-list code whose value is L.
    std::string_view Code{};
    // 2 or 4: Code names an area A and L = sqrt(A / (AreaShape pi)), the radius
    // of the cylinder (2) or the sphere (4) whose surface per unit length or
    // whole is A; with Code empty, L is rw and A = AreaShape pi rw^2. 0: Code
    // names the length itself.
    double AreaShape = 0.0;
};

// PressureFactor and TimeFactor (1/MPa, 1/h). k is the first fit value unless
// said otherwise; Codes name the fit values a kind reads.
enum class TFactor : unsigned char {
    Base,            // k h/(0.001842 |q| mu B), 3.6 k/(phi mu Ct rw^2)
    NoValue,         // a descriptor that leaves its factors to the Python side: NaN
    ReferenceLength, // the time factor on L = Codes[0] in place of rw
    Mobility,  // the first fit value is k/mu: lambda h/(0.001842 |q| B), 3.6 lambda/(phi Ct rw^2)
    LayerSum,  // k = Codes[0] + Codes[1]
    LayerMean, // k = (Codes[0] + Codes[1]) / 2
    // The area kinds of reference length (TReferenceLength::AreaShape): k the
    // fit value of Codes[0] (a mobility: no viscosity), 86.4 k A/(|q| B L) and
    // 3.6 k/(phi Ct L^2).
    AreaMobility,
    // Codes empty: the first two fit values (their codes follow the fluid kind).
};

struct TFactorSpec {
    TFactor Kind = TFactor::Base;
    std::array<std::string_view, 2> Codes{};
};

// ---- Kernel, storage, time, boundaries, transform ---------------------------------------

// What a kernel is called with: its inputs (the dimensionless values of the
// codes the row names, in that order, resolved to list positions once), the
// row itself (its boundary, variant ...) and the model's special-function
// objects, obtained once for the model's life (never per evaluation).
struct TKernelCall {
    std::span<const double> In;
    const TMemberSpec& Spec;
    int IdentifierVariant = 0;            // which identifier of a "|" pair the model answers for
    IBessel* Bessel = nullptr;            // the model's Durmont object
    ISpecialFunctions* Special = nullptr; // the model's Fennick object (UsesFennick rows)
    // The entries of the document snapshot the row reads (Spec.Context), as
    // numbers; never the live document.
    const TContextValues* Context = nullptr;
    // The row's boundary as an image field sigma -> sum sign K0(d sqrt(sigma))
    // (Images.h) when the row couples it; the kernel adds it to its well's
    // reservoir response before storage and skin act. nullptr: no images.
    const TTransfer* Images = nullptr;
    // The values of the row's per-fracture entries (TPerFractureSpec), in
    // fracture order; empty for a row without them.
    std::span<const double> PerFracture{};
};

// The Laplace-space pressure of the member at s (s the Laplace variable of the
// row's kernel time). Pure and reentrant: no state, no allocation.
using TLaplaceKernel = TKernelResult (*)(double s, const TKernelCall& call);

// Work on a kernel's inputs that depends on them alone, done once for all the
// Laplace values of one time rather than at each: writes values derived from
// In[0, count) after them (In holds MaxKernelInputs) and returns the new count,
// the kernel then finding them in its In; count unchanged where it derives
// nothing (inputs out of range, which the kernel reports).
inline constexpr std::size_t MaxKernelInputs = 16;
using TKernelPrepare = std::size_t (*)(std::span<double> in, std::size_t count);

struct TKernelSpec {
    TLaplaceKernel Laplace = nullptr; // nullptr: the program computes no curve (Python side only)
    std::span<const std::string_view> Inputs{};
    TKernelPrepare Prepare = nullptr;
    int Variant = 0;          // the kernel's own option, read from Spec by the kernel
    bool UsesFennick = false; // the model holds a Fennick object for the kernel
    // A costly kernel, smooth in ln s: the inversion takes its values from a
    // table over ln s made once for the values of a curve (LaplaceTable.h);
    // LaplaceSolution stays the kernel's own value.
    bool Tabulated = false;
    // The accuracy of F a Tabulated kernel's table needs, where the kernel's own
    // error is far above the table's 1e-13 (its table then takes fewer nodes
    // and keeps pieces smooth to that accuracy); 0: the table's finest.
    double TableAccuracy = 0.0;
    // Where a Tabulated kernel's value steps slightly with s at these inputs
    // (the kernel's In, a quadrature whose panels follow s): its table takes
    // pieces of one decade, so that a step leaves only its decade to the kernel.
    bool (*SteppedAt)(std::span<const double> in) = nullptr;
    // Without a kernel: why nothing computes the curve, the status of its no
    // value; empty: the Python side computes it (PythonSideOnlyStatus).
    std::string_view Absent{};
};

// The storage law's key for the selection look-up (the code's storage letter).
enum class TStorageKey : unsigned char { Constant, ChangingF, ChangingH, None, Other };

// Applies the storage law to the kernel's value p at s; In are the law's inputs.
using TStorageApply = TKernelResult (*)(double s, double p, std::span<const double> in);

// A value of the dimensionless list set so that a changing storage acts as the
// constant one (Code := the value of CopyFrom, or Value when CopyFrom is empty).
struct TNeutralSetting {
    std::string_view Code{};
    std::string_view CopyFrom{};
    double Value = 0.0;
};

// The kernel times over which a changing storage changes: its factor is not
// yet, or no longer, a smooth function of s there.
struct TStorageChange {
    double Start = 0.0;
    double End = 0.0;
};
using TStorageChangeTimes = TStorageChange (*)(std::span<const double> in);

struct TStorageSpec {
    TStorageKey Key = TStorageKey::Constant;
    TStorageApply Apply = nullptr; // nullptr: the kernel holds the storage
    std::span<const std::string_view> Inputs{};
    // A code whose value must be above 0 for the law ("9.1": CD), or empty.
    std::string_view NeedsPositive{};
    TNeutralSetting Neutral{};
    // When the law changes, from its inputs (nullptr: not known).
    TStorageChangeTimes Change = nullptr;
};

// The time base the kernel is written in, as a function of the tD that
// DimensionlessPressure takes (tD on the model's own TimeFactor).
enum class TTimeArgument : unsigned char {
    TD,         // tD
    TDOverCD,   // tD / CD
    TDTimesE2S, // tD e^(2S)
    CDTimesTD,  // CD tD
    // rD^2 tD, rD the first entry of the dimensionless list: the model's time is
    // that of the observation distance rD (the interference plate's tD/rD^2)
    // where the kernel's is on the well radius.
    TDTimesFirstSquared,
};

// The boundary of a member: its geometry, the kind of each side ('N' no-flow,
// 'P' constant pressure, in the order of Codes), and where its effect is
// placed: inside the kernel (a circle's exact solution), or as image wells
// coupled into the kernel's well term, inside storage and skin, before the one
// inversion (the kernel receives the field through TKernelCall::Images).
enum class TGeometry : unsigned char {
    Infinite,
    Line,
    Channel,
    U,
    Wedge,
    Circle,
    Rectangle,
    Other
};
enum class TPlacement : unsigned char { None, InKernel, Coupled };

struct TBoundaryCall {
    std::span<const double> D; // the dimensionless values of the boundary's codes
    const TMemberSpec& Spec;
};
// The boundary's image field at sigma = s f(s): sum sign K0(d sqrt(sigma)) over
// its images (or the exact wedge's equivalent), d in well radii.
using TImageField = TKernelResult (*)(double sigma, const TBoundaryCall& call);

struct TBoundarySpec {
    TGeometry Geometry = TGeometry::Infinite;
    std::string_view Sides{};
    int Degrees = 0;                           // wedges
    std::span<const std::string_view> Codes{}; // dimensionless distances or radii
    TPlacement Placement = TPlacement::None;
    TImageField Field = nullptr; // the Coupled placement's images
    // The family's arrangement of the sides: for a rectangle which face each
    // other (0: the first the third, the second the fourth; 1: the first the
    // second, the third the fourth); for a 120-degree wedge OnTheBisector.
    int Layout = 0;
    // The dimensionless code of a radius that every distance of Codes the kernel
    // reads must exceed (a composite reservoir's boundaries lie in its outer
    // zone; the kernel has no value otherwise). Empty: no such radius. The
    // radius is in effective well radii (x e^S / rw) and the distances in well
    // radii; the check compares them in well radii.
    std::string_view Beyond{};
};

// The Layout of a 120-degree wedge whose well stands on the bisector, the first
// distance from each side; the second distance is carried and converted and
// has no effect.
inline constexpr int OnTheBisector = 1;

// Turns the inverted pressure into the member's result (a log transform ...).
using TTransformApply = TKernelResult (*)(double p, std::span<const double> in);
struct TTransformSpec {
    TTransformApply Apply = nullptr;
    std::span<const std::string_view> Inputs{};
};

// ---- Python side, analysis, invariants ----------------------------------------------

// When a member asks the Python side for its bounds and start values.
enum class TDefineParamsForm : unsigned char {
    CodesThenRequest, // codes, then the request (the usual form; sends when it has an identifier)
    CodesOnly,        // codes only: no request
    RequestThenCodes, // the request while the list is still empty: no request
    RequestOnly,      // no codes of its own: no request
};

// EstimateFromAnalysis's strategy, after the framework's step.
using TEstimateStrategy = void (*)(TModel& model, const TMemberSpec& spec,
                                   const TWellDataRecord& well);

// How the member behaves late, for the contract over every row.
enum class TLate : unsigned char {
    Unchecked, // no single late behaviour (a curve family's own)
    Radial,    // infinite acting: the derivative levels at DerivativeLevel
    UnitSlope, // closed: pseudo-steady state
    LevelsOff, // a constant-pressure boundary: pD levels off
    HalfSlope, // linear flow between parallel no-flow boundaries
};

struct TInvariants {
    TLate Late = TLate::Unchecked;
    double DerivativeLevel = 0.5; // Radial
    // The class this member equals with its boundaries moved far away, and the
    // constant-storage class it equals with its storage made neutral.
    std::string_view InfiniteSibling{};
    std::string_view ConstantStorageSibling{};
    // The code of the storage the early unit slope follows (pD = tD/value); empty: CD.
    std::string_view EarlyStorage{};
    // pD may fall for a while: a wellbore storage that grows from a smaller early
    // value makes the pressure hump as the wellbore takes up the larger volume.
    bool Humps = false;
    // The member has no wellbore storage (its first dimensionless entry is
    // something else): no early storage line.
    bool NoStorage = false;
};

struct TCurveFamily {
    std::array<double, 5> Values = {0.1, 1.0, 10.0, 100.0, 1000.0};
    int Count = 20;      // values hold entries 1 to 5, the rest 0
    int GridCount = 100; // the dimensionless time grid
    double GridStart = 0.001;
};

// The entries a member holds once for every fracture of its snapshot's fracture
// count (read when the model is made): the multi-stage wells' half-lengths.
// Fracture i (from 1) has the code Codes[i - 1], with the name key Keys[i - 1]
// where one is given, in both lists: in the fit list after the row's code
// FitAfter (at its end when empty), in the dimensionless list after the row's
// parts, converted by Conversion (on the row's reference length), each with
// Entry's default, domain and label. The kernel receives their values in
// TKernelCall::PerFracture. A row with them names ceFractureCount in its
// Context, with MaxFractures at most the number of codes.
struct TPerFractureSpec {
    std::span<const std::string_view> Codes{};
    std::span<const std::string_view> Keys{};
    std::string_view FitAfter{};
    TListEntry Entry{};
    TConversion Conversion = TConversion::Length;
};

// The Stehfest terms of the media a fit lands on most (the homogeneous well
// with its faults, channels and circles, the dual-porosity media): the fewest
// whose measured error over the skins (-5 to 20) and storages (1 to 1e4) a fit
// reaches is within the pressure budget of 1e-4 (LaplaceInversion.h): fourteen,
// where twelve miss by 1.8e-4 and eight by 2.1e-3 in the storage-to-radial
// transition at large CD e^2S; sixteen would cost an eighth more for an
// accuracy the budget does not ask. The inversions of the complex plane
// (Talbot's contour, de Hoog's series) reach the budget with fewer points, but
// each at a complex s, which the kernels, written on the real axis, do not take.
inline constexpr int BudgetStehfestTerms = StehfestTermsFor(PressureInversionBudget);

// ---- The row ---------------------------------------------------------------------------

struct TMemberSpec {
    // Identity beyond the model table's row.
    std::string_view ClassName;
    // What tells the member apart from the others of its family with the same
    // boundary and storage law, for the selection look-up ("bilinear, dual
    // porosity" ...); empty where nothing else does.
    std::string_view Kind{};
    TDefineParamsForm DefineParams = TDefineParamsForm::CodesThenRequest;
    bool Numerical = false;   // computed by the Python side's numerical models
    int PythonType = 0;       // BasicPar "type" of the identifier
    int IterationCount = 100; // the automatic matching's iterations offered for the model

    // Lists.
    bool FluidKindPermeability = false; // the first fit code by fluid kind
    // The first two fit codes are two layers' permeabilities, by fluid kind:
    // "50.5", "50.6" for kind 4, "50.3", "50.4" for kind 5 in pseudo-pressure
    // (analysis-method index 0), else the row's; a
    // family with one multiphase pair for both kinds names it here.
    bool FluidKindLayerPermeabilities = false;
    std::array<std::string_view, 2> MultiphaseLayerCodes{};
    // The second fit code where FluidKindPermeability gave the first a multiphase
    // kind's own code: {kind 4's, kind 5's} (a vertical permeability beside the
    // horizontal one); empty: the row's.
    std::array<std::string_view, 2> MultiphaseSecondCodes{};
    // The third and fourth fit codes in that case, each {kind 4's, kind 5's} (a
    // second zone's permeabilities); empty: the row's.
    std::array<std::array<std::string_view, 2>, 2> MultiphaseFurtherCodes{};
    // The first two fit codes where the first analysis method (index 0) is chosen
    // with a multiphase fluid kind, by position: {kind 4's, kind 5's}; empty: the
    // codes above.
    std::array<std::array<std::string_view, 2>, 2> FirstMethodMultiphaseCodes{};
    std::span<const TKeyOverride> FitKeys{};
    // The first fit value's upper bound where the family fixes it, in place of
    // the parameter-symbol file's; 0: the file's.
    double FirstUpperBound = 0.0;
    TBlockShapeSpec BlockShape{};
    TListParts Dimensionless{};
    TPerFractureSpec PerFracture{};
    TListParts Second{};
    std::span<const TResultEntry> Results{};
    std::span<const int> Segments{};      // flow-segment class numbers
    std::span<const int> CharacterDots{}; // TCharacterDotN
    std::span<const int> ZhtzDots{};      // TzhtzCharacterDotN
    std::span<const std::string_view> DotResults{};
    TCurveFamily Curves{};

    // Conversions and factors.
    std::string_view Skin = "17.2"; // the dimensionless skin the effective radius reads
    TReferenceLength Length{};
    std::span<const TConversionRule> Conversion{};
    std::span<const TConversionRule> SecondConversion{};
    TFactorSpec Factors{};

    // What the member reads of the document snapshot (layer table, wells,
    // fracture data ...) and how much of it it holds. A row that reads nothing
    // ignores the snapshot, a malformed table included.
    TContextNeeds Context{};

    // Physics.
    TKernelSpec Kernel{};
    std::string_view LinearTerm{}; // code of M: the term M/s^2 before the storage law
    TStorageSpec Storage{};
    TTimeArgument Time = TTimeArgument::TD;
    TBoundarySpec Boundary{};
    TTransformSpec Transform{};
    int StehfestTerms = 8;
    // A row whose StehfestTerms only its storage change needs (a hump the
    // kernel's own terms do not follow): this many terms away from the change
    // (Storage.Change), StehfestTerms over it, the two sums blended over a
    // factor of two in time at either end; 0: StehfestTerms away from it.
    // Over a changing storage's change every row takes at least
    // MinimumTermsOverStorageChange (MemberModel.h).
    int StehfestTermsAwayFromStorageChange = 0;
    // A rectangle whose coupled response settles on a line once every
    // transient has decayed (its strips' modes, the wellbore storage's own):
    // past that time the member takes the line in closed form, anchored on its
    // own inversions (TMemberModel's late line). Constant storage only.
    bool LateLine = false;

    // Analysis, invariants and why the row is as it is.
    TEstimateStrategy Estimate = nullptr;
    TInvariants Invariants{};
    std::string_view Note{};
};

// The row of a class in a family's table, or nullptr.
const TMemberSpec* FindMemberSpec(std::span<const TMemberSpec> table, std::string_view className);

// An address "CODE" or "CODE#n": the code and which of its entries (from 1);
// Entry 0 for an address that is not one ("CODE#", "CODE#x", "CODE#0").
struct TAddress {
    std::string_view Code;
    int Entry = 1;
};
TAddress ParseAddress(std::string_view address);
// The address of the n-th entry of a code: "CODE", or "CODE#n" from the second on.
std::string AddressOf(std::string_view code, int entry);

// Position of an address among codes; -1 when the list has no such entry.
int IndexOfEntry(std::span<const std::string_view> codes, std::string_view address);

// The text of the status of a value outside a domain: "is negative", "is not above 0" ...
std::string_view DomainText(TDomain domain);
// Whether a value lies in the domain (NaN and infinities never do).
bool InDomain(TDomain domain, double value);

} // namespace tavix::families
