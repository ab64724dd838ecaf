// The member table of the cave and reservoir-body family: one row per class, on
// the families' generic composition, over the kernels of Kernels.h.
//
// The rows of a group share their lists and kernel; they differ in the outer
// end (unbounded, a circle closed or at constant pressure, which adds the end's
// position to the list) and in the storage (constant, or the early/late F and
// H laws on "60.8" and "60.9" after the head of the list).

#include "Kernels.h"
#include "tavix/families/ModelFDHS/Models.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"

#include <array>

namespace tavix::ModelFDHS {

namespace {

using namespace families;
using G = TGeometry;

// ---- Lists --------------------------------------------------------------------------------

constexpr TListEntry Entry(std::string_view code, double value, TDomain domain,
                           std::string_view label, std::string_view key = {}) {
    // The key stays empty unless an entry passes one. A code has its meaning only together with
    // its list: "5.23" is the second cave's storage under the key "5.23@CcD2" in the cave lists,
    // but the body's height under "45.0@hD" in the cylinder's.
    return {.Code = code, .Default = value, .Domain = domain, .Label = label, .Key = key};
}

constexpr auto Any = TDomain::Any;
constexpr auto NonNegative = TDomain::NonNegative;
constexpr auto Positive = TDomain::Positive;

// The cave members code CD "5.12" and the bodies "17.1", both under the key "9.1". Code that needs
// CD must therefore go by the member's list or its storage law, not by one fixed code.
constexpr TListEntry WellStorage = Entry("5.12", 100.0, NonNegative, "CD", "9.1");
constexpr TListEntry Skin = Entry("5.9", 1.0, Any, "S");
// The vertical caves' and the pipe's skin is a drop at a plane face, which sees
// no well radius: below 0 no effective radius stands for it (the curve would
// start below 0 and, with storage, have a pole on the positive axis), so it is
// out of range.
constexpr TListEntry FaceSkin = Entry("5.9", 1.0, NonNegative, "S");
// These two storages serve the vertical lists alone. The radial heads carry their own "5.4" and
// "5.23" with defaults of 1000 and 5000, so a change here does not reach them.
constexpr TListEntry CaveStorage = Entry("5.4", 5.0, NonNegative, "the cave's storage");
constexpr TListEntry SecondCaveStorage =
    Entry("5.23", 20.0, NonNegative, "the second cave's storage", "5.23@CcD2");

// The vertical caves: positions from the well on the reference length "5.10",
// which the list carries (copied) for the conversions back.
constexpr TListEntry VerticalSingleHead[] = {WellStorage, CaveStorage, FaceSkin};
// The skin comes first here and CD second, unlike the single cave's head. That is why the double
// groups name their EarlyStorage code, while the single ones leave it empty and rely on CD being
// the first entry.
constexpr TListEntry VerticalDoubleHead[] = {FaceSkin, WellStorage, CaveStorage, SecondCaveStorage};
constexpr TListEntry X1 = Entry("5.14", 1.0, NonNegative, "the cave's near face x1", "5.14@x1D");
constexpr TListEntry X2 = Entry("5.15", 2.0, NonNegative, "the cave's far face x2", "5.15@x2D");
constexpr TListEntry VerticalSingleFaces[] = {X1, X2};
// Positions rise outward from the well: by default the cave lies from 1 to 2 and the line ends at
// 10. The faces may be 0, a cave starting at the well itself, but the outer end must be above 0.
constexpr TListEntry VerticalSingleBounded[] = {
    X1, X2, Entry("5.18", 10.0, Positive, "the outer end x3", "5.18@x3D")};
constexpr TListEntry VerticalDoubleFaces[] = {
    X1, X2, Entry("5.24", 5.0, NonNegative, "the second cave's near face x3", "5.24@x3D"),
    Entry("5.25", 7.0, NonNegative, "the second cave's far face x4", "5.25@x4D")};
constexpr TListEntry VerticalDoubleBounded[] = {
    X1, X2, Entry("5.24", 5.0, NonNegative, "the second cave's near face x3", "5.24@x3D"),
    Entry("5.25", 7.0, NonNegative, "the second cave's far face x4", "5.25@x4D"),
    Entry("5.27", 20.0, Positive, "the outer end x5", "5.27@x5D")};
constexpr TListEntry ReferenceLength = Entry("5.10", 10.0, Positive, "the reference length L");
constexpr TListEntry M2 = Entry("5.16", 1.0, Positive, "zone 2's mobility ratio");
constexpr TListEntry Eta2 = Entry("5.17", 1.0, Positive, "zone 2's diffusivity ratio");
constexpr TListEntry M3 = Entry("5.26", 1.0, Positive, "zone 3's mobility ratio");
constexpr TListEntry Eta3 = Entry("5.30", 1.0, Positive, "zone 3's diffusivity ratio");
// The reference length stands in the list but in neither of the vertical kernels' input rows, so
// it never enters the Laplace solution. It is there for the group's Factors and the conversions,
// which find it by its code "5.10".
constexpr TListEntry VerticalSingleTail[] = {M2, Eta2, ReferenceLength};
constexpr TListEntry VerticalDoubleTail[] = {M2, M3, Eta2, Eta3, ReferenceLength};

// The radial caves: radii in effective well radii, (rw + widths)/rw e^S.
constexpr TListEntry RadialSingleHead[] = {
    WellStorage, Entry("5.4", 1000.0, NonNegative, "the cave's storage"), Skin};
constexpr TListEntry RadialDoubleHead[] = {
    Skin, WellStorage, Entry("5.4", 1000.0, NonNegative, "the cave's storage"),
    Entry("5.23", 5000.0, NonNegative, "the second cave's storage", "5.23@CcD2")};
constexpr TListEntry R1 = Entry("5.19", 50.0, Positive, "the cave's inner radius R1", "5.19@R1D");
constexpr TListEntry R2 = Entry("5.20", 60.0, Positive, "the cave's outer radius R2", "5.20@R2D");
// The code varies by member while the key stays "9.3@reD", so the key is what the circles have in
// common. The radius counts effective well radii: at S = 2.5 the default 3000 is a circle at 3000
// e^-2.5, about 246 actual well radii. The cylinder's reD is not scaled this way.
constexpr TListEntry Circle(std::string_view code, double value) {
    return Entry(code, value, Positive, "the circle's radius reD", "9.3@reD");
}
// "5.21" is the circle in the single cave's bounded list but the second cave's inner radius R3 in
// the double cave's lists, whose circle is "5.29" or "5.10". Equal R1 and R2 make a cave of no
// extent; with no cave storage and equal zones that leaves the homogeneous well.
constexpr TListEntry RadialSingleRadii[] = {R1, R2};
constexpr TListEntry RadialSingleBounded[] = {R1, R2, Circle("5.21", 3000.0)};
// The four inner radii are written once and copied into the three lists below, which differ only
// in the circle. A changed default or label here reaches all three, but a fifth entry would have
// to be added to each by hand.
constexpr TListEntry RadialDoubleInner[] = {
    Entry("5.19", 30.0, Positive, "the first cave's inner radius R1", "5.19@R1D"),
    Entry("5.20", 40.0, Positive, "the first cave's outer radius R2", "5.20@R2D"),
    Entry("5.21", 100.0, Positive, "the second cave's inner radius R3", "5.21@R3D"),
    Entry("5.28", 120.0, Positive, "the second cave's outer radius R4", "5.28@R4D")};
constexpr TListEntry RadialDoubleRadii[] = {RadialDoubleInner[0], RadialDoubleInner[1],
                                            RadialDoubleInner[2], RadialDoubleInner[3]};
constexpr TListEntry RadialDoubleBounded[] = {RadialDoubleInner[0], RadialDoubleInner[1],
                                              RadialDoubleInner[2], RadialDoubleInner[3],
                                              Circle("5.29", 3000.0)};
// TModelFDHS11 codes its outer radius "5.10".
constexpr TListEntry RadialDoubleBoundedOdd[] = {RadialDoubleInner[0], RadialDoubleInner[1],
                                                 RadialDoubleInner[2], RadialDoubleInner[3],
                                                 Circle("5.10", 3000.0)};
// "5.17" has the same default as the vertical caves' entry but another role: there it is a
// diffusivity ratio, here the kernel takes it as the divisor D2. The shared Eta2 entry therefore
// cannot stand in for it.
constexpr TListEntry RadialSingleTail[] = {M2, Entry("5.17", 1.0, Positive, "zone 2's divisor D2")};
constexpr TListEntry RadialDoubleTail[] = {M2, M3,
                                           Entry("5.17", 1.0, Positive, "zone 2's divisor D2"),
                                           Entry("5.30", 1.0, Positive, "zone 3's divisor D3")};

// The reservoir bodies.
constexpr TListEntry BodyStorage = Entry("17.1", 100.0, NonNegative, "CD", "9.1");
// CD is the third entry here, so the group names "17.1" as its EarlyStorage.
constexpr TListEntry CylinderHead[] = {
    Entry("5.26", 1.0, Positive, "the permeability ratio kappa", "5.26@kappa"),
    Entry("17.2", 1.0, Any, "S"), BodyStorage};
// The interval is given by its middle and length, so the defaults open the well from 50 - 20 = 30
// to 50 + 20 = 70 in a body 100 high. The circle's radius sits in this list, not in a positions
// list, because the body has no unbounded member.
constexpr TListEntry CylinderTail[] = {
    Entry("37.32", 50.0, Any, "the open interval's middle zwD", "37.32@zwD"),
    Entry("58.2", 40.0, Positive, "the open length hwD", "58.2@hwD"),
    Entry("5.23", 100.0, Positive, "the body's height hD", "45.0@hD"),
    Entry("5.24", 1000.0, Positive, "the circle's radius reD", "9.3@reD")};
constexpr TListEntry PipeHead[] = {BodyStorage, Entry("17.2", 1.0, NonNegative, "S")};
// LD may be 0, which leaves the second region alone: without storage and skin the solution is then
// 1/(delta s^(3/2)). The ratio delta must stay above 0, and at 1 the two regions act as one,
// whatever LD is.
constexpr TListEntry PipeTail[] = {
    Entry("47.23", 10.0, NonNegative, "the first region's length LD", "47.23@LD"),
    Entry("47.21", 2.0, Positive, "the second region's conductance ratio delta", "47.21@delta")};

// The early/late law's entries: "60.8" the early storage CaD, "60.9" the
// time of the change alphaD (on tD). The defaults keep the storage's hump
// gentle enough for eight Stehfest terms (CaD 10 under CD 100 is followed by
// eight terms to 2e-3 only).
constexpr TListEntry ChangingStorage[] = {
    Entry("60.8", 30.0, Positive, "CaD"),
    Entry("60.9", 100.0, NonNegative, "alphaD"),
};

// The second lists (by code: the fit list's conversions, Models.h).
constexpr TListEntry VerticalSingleSecond[] = {{"5.12"}, {"5.4"},  {"5.9"},  {"5.14"},
                                               {"5.15"}, {"5.16"}, {"5.17"}, {"5.10"}};
// Entries of the second lists give a code alone, so the value, domain, label and key keep the
// defaults of TListEntry. The bounded list puts the outer end "5.18" right after the cave's faces,
// as the dimensionless list does.
constexpr TListEntry VerticalSingleSecondBounded[] = {
    {"5.12"}, {"5.4"}, {"5.9"}, {"5.14"}, {"5.15"}, {"5.18"}, {"5.16"}, {"5.17"}, {"5.10"}};
constexpr TListEntry VerticalDoubleSecond[] = {{"5.9"},  {"5.12"}, {"5.4"},  {"5.23"},
                                               {"5.14"}, {"5.15"}, {"5.24"}, {"5.25"},
                                               {"5.16"}, {"5.26"}, {"5.17"}, {"5.10"}};
constexpr TListEntry VerticalDoubleSecondBounded[] = {
    {"5.9"},  {"5.12"}, {"5.4"},  {"5.23"}, {"5.14"}, {"5.15"}, {"5.24"},
    {"5.25"}, {"5.27"}, {"5.16"}, {"5.26"}, {"5.17"}, {"5.10"}};
constexpr TListEntry RadialSingleSecond[] = {{"5.12"}, {"5.4"},  {"5.9"}, {"5.19"},
                                             {"5.20"}, {"5.16"}, {"5.17"}};
constexpr TListEntry RadialSingleSecondBounded[] = {
    {"5.12"}, {"5.4"}, {"5.9"}, {"5.19"}, {"5.20"}, {"5.21"}, {"5.16"}, {"5.17"}, {"5.22"}};
constexpr TListEntry RadialDoubleSecond[] = {{"5.9"},  {"5.12"}, {"5.4"},  {"5.23"},
                                             {"5.19"}, {"5.20"}, {"5.21"}, {"5.28"},
                                             {"5.16"}, {"5.26"}, {"5.17"}};
// As the circle members have it: "5.28" and "5.17" twice.
constexpr TListEntry RadialDoubleSecondBounded[] = {
    {"5.9"},  {"5.12"}, {"5.4"},  {"5.23"}, {"5.19"}, {"5.20"}, {"5.21"},
    {"5.28"}, {"5.28"}, {"5.16"}, {"5.26"}, {"5.17"}, {"5.17"}};

// ---- Kernel inputs --------------------------------------------------------------------------

constexpr std::string_view VerticalSingleIn[] = {"5.12", "5.4",  "5.9", "5.14",
                                                 "5.15", "5.16", "5.17"};
// The kernel reads its inputs by position, so this order is a contract with Kernels.h: CD, Cc, S,
// x1, x2, x3, M2, eta2. The outer end "5.18" goes in sixth and moves the two ratios back by one.
// Swapped codes would still compile and give a wrong curve.
constexpr std::string_view VerticalSingleBoundedIn[] = {"5.12", "5.4",  "5.9",  "5.14",
                                                        "5.15", "5.18", "5.16", "5.17"};
// Both mobility ratios come before both diffusivity ratios: "5.16", "5.26", then "5.17", "5.30".
// The codes do not rise in this order, so sorting them would feed M3 to the kernel as eta2.
constexpr std::string_view VerticalDoubleIn[] = {"5.9",  "5.12", "5.4",  "5.23", "5.14", "5.15",
                                                 "5.24", "5.25", "5.16", "5.26", "5.17", "5.30"};
constexpr std::string_view VerticalDoubleBoundedIn[] = {"5.9",  "5.12", "5.4",  "5.23", "5.14",
                                                        "5.15", "5.24", "5.25", "5.27", "5.16",
                                                        "5.26", "5.17", "5.30"};
constexpr std::string_view RadialSingleIn[] = {"5.12", "5.4",  "5.9", "5.19",
                                               "5.20", "5.16", "5.17"};
constexpr std::string_view RadialSingleBoundedIn[] = {"5.12", "5.4",  "5.9",  "5.19",
                                                      "5.20", "5.21", "5.16", "5.17"};
constexpr std::string_view RadialDoubleIn[] = {"5.9",  "5.12", "5.4",  "5.23", "5.19", "5.20",
                                               "5.21", "5.28", "5.16", "5.26", "5.17", "5.30"};
constexpr std::string_view RadialDoubleBoundedIn[] = {"5.9",  "5.12", "5.4",  "5.23", "5.19",
                                                      "5.20", "5.21", "5.28", "5.29", "5.16",
                                                      "5.26", "5.17", "5.30"};
// Differs from the row above in the ninth code alone, the circle's "5.10" for "5.29". The kernel
// sees the same thirteen values in the same places and needs no case for it.
constexpr std::string_view RadialDoubleBoundedOddIn[] = {"5.9",  "5.12", "5.4",  "5.23", "5.19",
                                                         "5.20", "5.21", "5.28", "5.10", "5.16",
                                                         "5.26", "5.17", "5.30"};
// The one input row in which the skin comes before CD though the list's head has the same order:
// kappa, S, CD, then the interval, the height and the circle. The bounded and unbounded fields of
// the group both point here.
constexpr std::string_view CylinderIn[] = {"5.26", "17.2", "17.1", "37.32", "58.2", "5.23", "5.24"};
constexpr std::string_view PipeIn[] = {"17.1", "17.2", "47.23", "47.21"};

// CD, the early storage and the time of the change, in that order; the twins' test finds a
// member's CD code by looking at the first of the three.
constexpr std::string_view CaveStorageLaw[] = {"5.12", "60.8", "60.9"};
constexpr std::string_view BodyStorageLaw[] = {"17.1", "60.8", "60.9"};

// Each row is an array of one code, so that EndCodes[i] turns into a span of length one over
// static storage. The groups pick their row by index: 0 and 1 the vertical caves, 2 and 3 the
// radial ones, 4 TModelFDHS11, 5 the cylinder. Append new codes at the end, since an insertion
// would shift the others.
constexpr std::string_view EndCodes[][1] = {{"5.18"}, {"5.27"}, {"5.21"},
                                            {"5.29"}, {"5.10"}, {"5.24"}};

// ---- Conversions ----------------------------------------------------------------------------

constexpr auto Copy = TConversion::Copy;
constexpr auto Storage = TConversion::Storage;
constexpr auto StorageTime = TConversion::StorageTime;
constexpr auto Length = TConversion::Length;

// What the generic rules convert; the storages on the reference volume, the
// positions and radii, the bodies' own scales are the classes' (Models.h). A
// rule whose code a list lacks converts nothing.
constexpr TConversionRule VerticalRules[] = {{Copy, "5.9", "5.9"},         {Copy, "5.16", "5.16"},
                                             {Copy, "5.17", "5.17"},       {Copy, "5.26", "5.26"},
                                             {Copy, "5.30", "5.30"},       {Copy, "5.10", "5.10"},
                                             {StorageTime, "21.4", "60.9"}};
// A rule names the fit list's code first and the dimensionless list's second. One set serves the
// single and the double caves, and the constant and changing storages: for a single cave with
// constant storage the rules for "5.23", "5.26", "5.30", "60.8" and "60.9" find no entry.
constexpr TConversionRule RadialRules[] = {{Storage, "5.12", "5.12"},     {Storage, "5.4", "5.4"},
                                           {Storage, "5.23", "5.23"},     {Storage, "21.5", "60.8"},
                                           {StorageTime, "21.4", "60.9"}, {Copy, "5.9", "5.9"},
                                           {Copy, "5.16", "5.16"},        {Copy, "5.17", "5.17"},
                                           {Copy, "5.26", "5.26"},        {Copy, "5.30", "5.30"}};
// Here the two codes of a rule often differ: the fit list's "47.31" becomes kappa on "5.26" and
// its "47.29" the circle's radius on "5.24". The height "5.23" has no generic rule.
constexpr TConversionRule CylinderRules[] = {
    {Copy, "47.31", "5.26"},   {Copy, "17.2", "17.2"},        {Storage, "17.1", "17.1"},
    {Storage, "21.5", "60.8"}, {StorageTime, "21.4", "60.9"}, {Length, "37.32", "37.32"},
    {Length, "58.2", "58.2"},  {Length, "47.29", "5.24"}};
constexpr TConversionRule PipeRules[] = {{Copy, "17.2", "17.2"}, {StorageTime, "21.4", "60.9"}};

// The fit codes whose meaning here has its own name and unit.
constexpr TKeyOverride CaveKeys[] = {{"5.4", "5.4@Cc"}};
constexpr TKeyOverride CylinderKeys[] = {{"37.32", "37.32@zw"}};

constexpr TResultEntry CaveResults[] = {{"17.15"}};
constexpr int StorageSegment[] = {1};

// ---- Rows -------------------------------------------------------------------------------------

enum class TStore : unsigned char { Constant, F, H };
enum class TEnd : unsigned char { Infinite, Closed, ConstantPressure };

struct TNames {
    std::string_view Constant, F, H;
    constexpr std::string_view Of(TStore store) const {
        // A store that is neither Constant nor F gives the H name, so a further storage law needs
        // its own case here. On a default TNames the answer is an empty name, which Member uses
        // for a group without an unbounded sibling.
        return store == TStore::Constant ? Constant : store == TStore::F ? F : H;
    }
};

// What the rows of one group share, and what each end adds.
struct TGroup {
    std::string_view Kind;
    std::span<const TListEntry> Head;
    std::span<const TListEntry> Tail;
    // Left empty where the positions are part of the tail, as for both bodies; Member then adds no
    // positions part at all.
    std::span<const TListEntry> Positions;        // the unbounded members'
    std::span<const TListEntry> BoundedPositions; // the circle members'
    TLaplaceKernel Kernel;
    std::span<const std::string_view> Inputs;
    std::span<const std::string_view> BoundedInputs;
    std::span<const std::string_view> EndCode{};
    std::span<const TListEntry> Second{};
    std::span<const TListEntry> BoundedSecond{};
    std::span<const TConversionRule> Conversion{};
    // The defaults of this and the next two fields suit the caves. A body has to override all
    // three, or it would look for its CD under "5.12" and carry the caves' keys and results.
    std::span<const std::string_view> StorageLaw = CaveStorageLaw;
    std::span<const TKeyOverride> FitKeys = CaveKeys;
    std::span<const TResultEntry> Results = CaveResults;
    TFactorSpec Factors{};
    // The late shape of an unbounded member; a bounded one gets its own from the end's kind. Half
    // slope is linear flow: pD = 2 sqrt(tD/pi) grows from 1.13 at tD = 1 to 11.3 at tD = 100, one
    // decade over two. The radial groups set Radial instead.
    TLate UnboundedLate = TLate::HalfSlope;
    std::string_view EarlyStorage{}; // where CD is not the list's first entry
};

constexpr std::string_view ReferenceLengthCode[] = {"5.10"};

constexpr TGroup VerticalSingle = {.Kind = "vertical single cave",
                                   .Head = VerticalSingleHead,
                                   .Tail = VerticalSingleTail,
                                   .Positions = VerticalSingleFaces,
                                   .BoundedPositions = VerticalSingleBounded,
                                   .Kernel = &VerticalSingleCave,
                                   .Inputs = VerticalSingleIn,
                                   .BoundedInputs = VerticalSingleBoundedIn,
                                   .EndCode = EndCodes[0],
                                   .Second = VerticalSingleSecond,
                                   .BoundedSecond = VerticalSingleSecondBounded,
                                   .Conversion = VerticalRules,
                                   .Factors = {TFactor::ReferenceLength, {"5.10"}}};
constexpr TGroup VerticalDouble = {.Kind = "vertical double cave",
                                   .Head = VerticalDoubleHead,
                                   .Tail = VerticalDoubleTail,
                                   .Positions = VerticalDoubleFaces,
                                   .BoundedPositions = VerticalDoubleBounded,
                                   .Kernel = &VerticalDoubleCave,
                                   .Inputs = VerticalDoubleIn,
                                   .BoundedInputs = VerticalDoubleBoundedIn,
                                   .EndCode = EndCodes[1],
                                   .Second = VerticalDoubleSecond,
                                   .BoundedSecond = VerticalDoubleSecondBounded,
                                   .Conversion = VerticalRules,
                                   .Factors = {TFactor::ReferenceLength, {"5.10"}},
                                   .EarlyStorage = "5.12"};
constexpr TGroup RadialSingle = {.Kind = "radial single cave",
                                 .Head = RadialSingleHead,
                                 .Tail = RadialSingleTail,
                                 .Positions = RadialSingleRadii,
                                 .BoundedPositions = RadialSingleBounded,
                                 .Kernel = &RadialSingleCave,
                                 .Inputs = RadialSingleIn,
                                 .BoundedInputs = RadialSingleBoundedIn,
                                 .EndCode = EndCodes[2],
                                 .Second = RadialSingleSecond,
                                 .BoundedSecond = RadialSingleSecondBounded,
                                 .Conversion = RadialRules,
                                 .UnboundedLate = TLate::Radial};
constexpr TGroup RadialDouble = {.Kind = "radial double cave",
                                 .Head = RadialDoubleHead,
                                 .Tail = RadialDoubleTail,
                                 .Positions = RadialDoubleRadii,
                                 .BoundedPositions = RadialDoubleBounded,
                                 .Kernel = &RadialDoubleCave,
                                 .Inputs = RadialDoubleIn,
                                 .BoundedInputs = RadialDoubleBoundedIn,
                                 .EndCode = EndCodes[3],
                                 .Second = RadialDoubleSecond,
                                 .BoundedSecond = RadialDoubleSecondBounded,
                                 .Conversion = RadialRules,
                                 .UnboundedLate = TLate::Radial,
                                 .EarlyStorage = "5.12"};
// Built with a closed end only, so the late shape is always replaced by the unit slope and both
// input fields can share one row. No second list is given, which leaves that part of the spec
// empty.
constexpr TGroup CylinderGroup = {.Kind = "cylindrical reservoir body",
                                  .Head = CylinderHead,
                                  .Tail = CylinderTail,
                                  .Positions = {},
                                  .BoundedPositions = {},
                                  .Kernel = &CylinderBody,
                                  .Inputs = CylinderIn,
                                  .BoundedInputs = CylinderIn,
                                  .EndCode = EndCodes[5],
                                  .Conversion = CylinderRules,
                                  .StorageLaw = BodyStorageLaw,
                                  .FitKeys = CylinderKeys,
                                  .Results = {},
                                  .EarlyStorage = "17.1"};
// Has no EndCode because its rows are built unbounded only; a bounded row would need an end's
// code, a position in the list and a kernel input for it. CD heads the list, so EarlyStorage stays
// empty.
constexpr TGroup PipeGroup = {.Kind = "pipe-shaped composite reservoir body",
                              .Head = PipeHead,
                              .Tail = PipeTail,
                              .Positions = {},
                              .BoundedPositions = {},
                              .Kernel = &PipeBody,
                              .Inputs = PipeIn,
                              .BoundedInputs = PipeIn,
                              .Conversion = PipeRules,
                              .StorageLaw = BodyStorageLaw,
                              .FitKeys = {},
                              .Results = {}};

// Composes one row from what the group shares, the storage law and the outer end. The spec holds
// views of the constant tables above, not copies, so whatever a group points to must have static
// storage.
constexpr TMemberSpec Member(const TGroup& g, const TNames& names, TStore store, TEnd end,
                             const TNames& infinite = {}) {
    TMemberSpec spec{.ClassName = names.Of(store), .Kind = g.Kind};
    const bool bounded = end != TEnd::Infinite;
    spec.FitKeys = g.FitKeys;
    spec.Dimensionless.Parts[0] = g.Head;
    // Parts are filled without gaps: head, changing storage, positions, tail. A cave with constant
    // storage has its positions in part 1 and its tail in part 2; its F and H twins have them in 2
    // and 3. A body skips the positions, so its tail lands in part 1 or 2.
    int part = 1;
    if (store != TStore::Constant) {
        spec.Dimensionless.Parts[part++] = ChangingStorage;
        spec.Storage = EarlyLateStorageLaw(store == TStore::F ? TStorageKind::F : TStorageKind::H,
                                           g.StorageLaw);
        // Names the member this twin must equal, value for value, once its early storage is set to
        // CD. The gravity row and the constant members leave the field empty, which is how the
        // twins' test passes them over.
        spec.Invariants.ConstantStorageSibling = names.Constant;
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true; // a smaller early storage
    } else {
        spec.Invariants.EarlyStorage = g.EarlyStorage;
    }
    // The test looks at the unbounded list even for a bounded member, so a group must fill both
    // lists or neither.
    if (!g.Positions.empty()) {
        spec.Dimensionless.Parts[part++] = bounded ? g.BoundedPositions : g.Positions;
    }
    spec.Dimensionless.Parts[part] = g.Tail;
    spec.Second.Parts[0] = bounded ? g.BoundedSecond : g.Second;
    spec.Results = g.Results;
    spec.Segments = StorageSegment;
    spec.Conversion = g.Conversion;
    spec.SecondConversion = g.Conversion;
    spec.Factors = g.Factors;
    spec.Kernel = {.Laplace = g.Kernel, .Inputs = bounded ? g.BoundedInputs : g.Inputs};
    // Set for every row first and overwritten below when there is an outer end; the order of the
    // two assignments matters.
    spec.Invariants.Late = g.UnboundedLate;
    if (bounded) {
        // The kernel itself closes its last zone with the end, so the end's position has to be
        // among the kernel's inputs as well as named in Codes.
        spec.Boundary = {.Geometry = G::Circle,
                         .Sides = end == TEnd::Closed ? "N" : "P",
                         .Codes = g.EndCode,
                         .Placement = TPlacement::InKernel};
        // A closed end leaves a finite volume to drain, so the pressure drop ends up growing in
        // proportion to time; at a constant-pressure end it settles at a steady level.
        spec.Invariants.Late = end == TEnd::Closed ? TLate::UnitSlope : TLate::LevelsOff;
        // The sibling has the same storage: TModelFDHS3F points to TModelFDHS1F, not to
        // TModelFDHS1. The link is a class name, so it does not depend on the order of the rows.
        spec.Invariants.InfiniteSibling = infinite.Of(store);
        // Near the steady state of a constant-pressure end eight terms overshoot
        // the level (the vertical single cave by 8e-4 at the default values)
        // and the curve falls back; twelve follow it.
        if (end == TEnd::ConstantPressure) {
            spec.StehfestTerms = 12;
        }
    }
    return spec;
}

// TModelFDHS11: its outer radius coded "5.10" in the dimensionless list.
constexpr TMemberSpec OddCircle(TMemberSpec spec) {
    // Part 1 holds the positions only in a constant-storage spec; in an F or H twin it is the
    // changing storage, which this line would overwrite. List, kernel inputs and boundary code
    // must all change together, since each finds the circle by its code.
    spec.Dimensionless.Parts[1] = RadialDoubleBoundedOdd;
    spec.Kernel.Inputs = RadialDoubleBoundedOddIn;
    spec.Boundary.Codes = EndCodes[4];
    return spec;
}

// The numbers do not follow the outer end: the unbounded members are 1, 6, 10 and 13, and their
// closed partners 3, 5, 12 and 9. Take the pairing from Rows, not from the number.
constexpr TNames FDHS1 = {"TModelFDHS1", "TModelFDHS1F", "TModelFDHS1H"};
constexpr TNames FDHS2 = {"TModelFDHS2", "TModelFDHS2F", "TModelFDHS2H"};
constexpr TNames FDHS3 = {"TModelFDHS3", "TModelFDHS3F", "TModelFDHS3H"};
constexpr TNames FDHS4 = {"TModelFDHS4", "TModelFDHS4F", "TModelFDHS4H"};
constexpr TNames FDHS5 = {"TModelFDHS5", "TModelFDHS5F", "TModelFDHS5H"};
constexpr TNames FDHS6 = {"TModelFDHS6", "TModelFDHS6F", "TModelFDHS6H"};
constexpr TNames FDHS7 = {"TModelFDHS7", "TModelFDHS7F", "TModelFDHS7H"};
constexpr TNames FDHS8 = {"TModelFDHS8", "TModelFDHS8F", "TModelFDHS8H"};
constexpr TNames FDHS9 = {"TModelFDHS9", "TModelFDHS9F", "TModelFDHS9H"};
constexpr TNames FDHS10 = {"TModelFDHS10", "TModelFDHS10F", "TModelFDHS10H"};
constexpr TNames FDHS11 = {"TModelFDHS11", "TModelFDHS11F", "TModelFDHS11H"};
constexpr TNames FDHS12 = {"TModelFDHS12", "TModelFDHS12F", "TModelFDHS12H"};
constexpr TNames FDHS13 = {"TModelFDHS13", "TModelFDHS13F", "TModelFDHS13H"};
constexpr TNames FDHS14 = {"TModelFDHS14", "TModelFDHS14F", "TModelFDHS14H"};

// The gravity double cave: its identity and fit list only; the Python side
// computes its curves.
constexpr TMemberSpec GravityDoubleCave() {
    // No lists, kernel, boundary or siblings are set, so code that walks the table must not expect
    // a Laplace kernel in every row.
    TMemberSpec spec{.ClassName = "TModelFDHS15", .Kind = "gravity double cave"};
    spec.DefineParams = TDefineParamsForm::RequestThenCodes;
    spec.Segments = StorageSegment;
    spec.Factors = {TFactor::NoValue};
    return spec;
}

// Each storage adds 14 rows, so 3 x 14 + 1 = 43. A new group raises the size by three for each of
// its ends. One row too many stops the build, as the index leaves the array during constant
// evaluation; one too few would leave an empty row at the end.
constexpr std::array<TMemberSpec, 43> Rows() {
    std::array<TMemberSpec, 43> rows{};
    std::size_t i = 0;
    for (TStore store : {TStore::Constant, TStore::F, TStore::H}) {
        rows[i++] = Member(VerticalSingle, FDHS1, store, TEnd::Infinite);
        rows[i++] = Member(VerticalSingle, FDHS3, store, TEnd::Closed, FDHS1);
        rows[i++] = Member(VerticalSingle, FDHS2, store, TEnd::ConstantPressure, FDHS1);
        rows[i++] = Member(RadialSingle, FDHS6, store, TEnd::Infinite);
        rows[i++] = Member(RadialSingle, FDHS5, store, TEnd::Closed, FDHS6);
        rows[i++] = Member(RadialSingle, FDHS4, store, TEnd::ConstantPressure, FDHS6);
        rows[i++] = Member(VerticalDouble, FDHS13, store, TEnd::Infinite);
        rows[i++] = Member(VerticalDouble, FDHS9, store, TEnd::Closed, FDHS13);
        rows[i++] = Member(VerticalDouble, FDHS14, store, TEnd::ConstantPressure, FDHS13);
        rows[i++] = Member(RadialDouble, FDHS10, store, TEnd::Infinite);
        rows[i++] = Member(RadialDouble, FDHS12, store, TEnd::Closed, FDHS10);
        const TMemberSpec cp = Member(RadialDouble, FDHS11, store, TEnd::ConstantPressure, FDHS10);
        // Only the constant member has its circle on "5.10"; TModelFDHS11F and TModelFDHS11H keep
        // "5.29" like the closed members.
        rows[i++] = store == TStore::Constant ? OddCircle(cp) : cp;
        rows[i++] = Member(CylinderGroup, FDHS7, store, TEnd::Closed);
        rows[i++] = Member(PipeGroup, FDHS8, store, TEnd::Infinite);
    }
    rows[i++] = GravityDoubleCave();
    return rows;
}

// Being constexpr, the table is composed at compile time and lives in static storage, so it needs
// no set-up before first use.
constexpr auto Table = Rows();

} // namespace

// The span refers to the static table and stays valid for the whole run; the caller owns nothing.
std::span<const families::TMemberSpec> MemberTable() {
    return Table;
}

} // namespace tavix::ModelFDHS
