// The member table of the family: the pressure-sensitive formations (the
// homogeneous well with storage and skin and the permeability-modulus transform
// of its inverted pressure, with constant storage or the early/late law), and
// the partially penetrating wells with a fracture in transient dual porosity or
// in a layer whose thickness changes with the radius (PartialPenetration.h).

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/model22/Estimates.h"
#include "tavix/families/model22/Models.h"
#include "tavix/families/model32/Models.h"
#include "tavix/families/model32/PartialPenetration.h"

namespace tavix::model32 {

namespace {

using namespace families;

// -ln(1 - gammaD pD)/gammaD. In: gammaD.
TKernelResult ModulusTransform(double p, std::span<const double> in) {
    // The pressure arrives already inverted to time and in[0] is gammaD, the single name in
    // TransformInputs. With gammaD 0.01 a pD of 2 becomes -ln(1 - 0.02)/0.01 = 2.0203; at pD 100
    // the logarithm's argument reaches 0 and the curve ends.
    return PressureSensitiveTransform(p, in[0]);
}

// ---- Lists ------------------------------------------------------------------------------

// gammaD 0.01: a modulus whose limit the curve meets beyond tD 1e8 at CD 100.
constexpr TListEntry Modulus = {
    .Code = "38.9", .Default = 0.01, .Domain = TDomain::NonNegative, .Label = "gammaD"};
constexpr TListEntry ConstantHead[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    Modulus};
// CD has to be above 0 here, while the constant-storage list also accepts 0. The two shared
// storage entries carry "60.8" and "60.9", the codes the last storage rules below write to.
constexpr TListEntry ChangingHead[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::Positive, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    ChangingStorageDim[0],
    ChangingStorageDim[1],
    Modulus};
constexpr TListEntry Second[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"},
                                 {"17.1"}, {"17.2"}, {"30.1"}, {"17.20"}};
// The order of names fixes the index ModulusTransform reads, so gammaD must stay first if another
// input is added.
constexpr std::string_view TransformInputs[] = {"38.9"};

// ---- Conversions ------------------------------------------------------------------------
//
// Each both ways from one rule: C and the early storage like C, the time of the
// change with the model's own TimeFactor (permeability included, as every
// early/late law converts it), gammaD copied.

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
// One rule set serves the three pressure-sensitive members. The "60.8" and "60.9" rules matter to
// the F and H rows; the constant-storage list has no entry with those codes.
constexpr TConversionRule Rules[] = {{C, "17.1", "9.1"},
                                     {Copy, "17.2", "17.2"},
                                     {C, "21.5", "60.8"},
                                     {TConversion::StorageTime, "21.4", "60.9"},
                                     {Copy, "38.9", "38.9"}};

// ---- Rows -------------------------------------------------------------------------------

constexpr int StorageSegment[] = {1};

enum class TStore : unsigned char { Constant, F, H };

// Builds a row at compile time. The spec holds spans, not copies, so whatever is assigned to it
// must be an array at namespace scope; a local array would leave the row pointing at dead storage.
constexpr TMemberSpec Sensitive(std::string_view cls, TStore store) {
    TMemberSpec spec{.ClassName = cls, .Kind = "pressure-sensitive"};
    spec.FluidKindPermeability = true;
    // The casts keep the lengths: the arrays have 3 and 5 entries, and without the casts the
    // conditional would reduce both to a bare pointer.
    spec.Dimensionless.Parts[0] = store == TStore::Constant
                                      ? std::span<const TListEntry>(ConstantHead)
                                      : std::span<const TListEntry>(ChangingHead);
    spec.Second.Parts[0] = Second;
    spec.Conversion = Rules;
    spec.Kernel = {.Laplace = &HomogeneousWell, .Inputs = WellInputs};
    // The logarithm is not linear in the pressure, so it cannot be applied to the Laplace value;
    // it has to act on each inverted pD.
    spec.Transform = {.Apply = &ModulusTransform, .Inputs = TransformInputs};
    spec.Segments = StorageSegment;
    spec.Estimate = &EstimateStorageOnly;
    // The transform lifts the late derivative above the radial level.
    spec.Invariants = {.Late = TLate::Unchecked};
    if (store != TStore::Constant) {
        // Constant is already excluded here, so the false branch of the conditional stands for H
        // alone. A further TStore value would silently get the H law unless this choice is
        // extended.
        spec.Storage = EarlyLateStorageLaw(store == TStore::F ? TStorageKind::F : TStorageKind::H,
                                           ChangingStorageInputs);
        // Eight terms miss the storage hump of the early/late law; twelve hold it.
        spec.StehfestTerms = 12;
        // (Twelve terms against the sibling's eight: the neutral twin is tested on
        // its own.)
        spec.Invariants = {.Late = TLate::Unchecked, .EarlyStorage = "60.8", .Humps = true};
    }
    return spec;
}

// ---- The partially penetrating wells ------------------------------------------------------

constexpr TListEntry CD = {
    .Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"};
// This entry sets no lower bound: TwoThicknessWell passes a negative skin to SeriesWellPressure,
// which turns it into a larger effective well radius.
constexpr TListEntry Skin = {.Code = "17.2", .Default = 0.0, .Label = "S"};
// The fracture members' skin is a pressure drop at the fracture's face, which is
// never below 0 (a fracture has no well radius to enlarge).
constexpr TListEntry FractureSkin = {
    .Code = "17.2", .Default = 0.0, .Domain = TDomain::NonNegative, .Label = "S"};
constexpr TListEntry Top = {
    .Code = "51.1", .Default = 40.0, .Label = "z1D (from the permeabilities and thickness)"};
constexpr TListEntry Bottom = {
    .Code = "51.2", .Default = 140.0, .Label = "z2D (from the permeabilities and thickness)"};
// b is the open length over the layer's thickness and has to agree with z1D and z2D. The defaults
// do: 140 - 40 = 100 open at b 0.5 means a layer of 200, which also holds the default wings'
// interval from 20 to 160.
constexpr TListEntry Penetration = {
    .Code = "51.3", .Default = 0.5, .Domain = TDomain::UpToOne, .Label = "b"};
constexpr TListEntry Omega = {
    .Code = "19.2", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"};
constexpr TListEntry Lambda = {
    .Code = "19.3", .Default = 1e-5, .Domain = TDomain::Positive, .Label = "lambda"};
constexpr TListEntry HalfLength = {
    .Code = "52.6", .Default = 20.0, .Domain = TDomain::NonNegative, .Label = "xf"};

// The order here is that of the list, not of the kernel: b stands last but reaches FracturedColumn
// as In[4] through FractureInputs.
constexpr TListEntry FractureList[] = {CD,         FractureSkin, Top,    Bottom,
                                       HalfLength, Omega,        Lambda, Penetration};
constexpr TListEntry VaryingList[] = {
    CD,
    FractureSkin,
    Top,
    Bottom,
    {.Code = "57.0", .Default = 20.0, .Label = "e1D (from the permeabilities and thickness)"},
    {.Code = "57.1", .Default = 160.0, .Label = "e2D (from the permeabilities and thickness)"},
    {.Code = "52.6", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "L1"},
    {.Code = "52.7", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "L2"},
    Omega,
    Lambda,
    Penetration};
// Twice as thick outside, half as permeable: the late radial level is the inner
// zone's.
constexpr TListEntry ZoneWellHead[] = {CD, Skin};
// Differs from the well's head only in the skin's domain, because Closed treats the skin as a face
// drop and has no effective radius to fall back on.
constexpr TListEntry ZoneFractureHead[] = {CD, FractureSkin};
// The defaults depend on each other. Eta 2 puts the inner zone's base at m = (2 - 1)/2 = 0.5, so
// it spans 0.5 to 1.5, and zt 0.75 with b 0.5 opens 0.75 to 1.25, centred in it. Raising eta alone
// to 4 moves the base to 1.5, and TwoThickness then refuses the interval as outside the inner
// zone. The keys with "@" tell these quantities from others under the same codes, such as omega
// under "19.2".
constexpr TListEntry ZoneBody[] = {
    {.Code = "18.4", .Default = 100.0, .Domain = TDomain::AboveOne, .Label = "R", .Key = "18.4@rD"},
    {.Code = "19.2",
     .Default = 2.0,
     .Domain = TDomain::Positive,
     .Label = "eta",
     .Key = "19.2@eta"},
    {.Code = "19.3", .Default = 0.5, .Domain = TDomain::Positive, .Label = "M", .Key = "19.3@M"},
    {.Code = "57.9",
     .Default = 200.0,
     .Domain = TDomain::Positive,
     .Label = "H1 (from the permeabilities and thickness)"},
    {.Code = "58.0",
     .Default = 200.0,
     .Domain = TDomain::Positive,
     .Label = "H2 (from the permeabilities and thickness)",
     .Key = "58.0@H2D"},
    Penetration,
    {.Code = "51.1", .Default = 0.75, .Label = "zt", .Key = "51.1@zt"}};
constexpr TListEntry ZoneFracture[] = {
    {.Code = "52.6", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "xf"}};

// This order is the contract with FracturedColumn, which reads In by position: CD, S, z1D, z2D, b,
// xf, omega, lambda. All are doubles, so a swapped pair still compiles and gives a wrong curve.
constexpr std::string_view FractureInputs[] = {"17.1", "17.2", "51.1", "51.2",
                                               "51.3", "52.6", "19.2", "19.3"};
// Here b comes last, as In[10], and the wings' interval takes In[4] and In[5]; the positions of
// the plain fracture's inputs do not carry over.
constexpr std::string_view VaryingInputs[] = {"17.1", "17.2", "51.1", "51.2", "57.0", "57.1",
                                              "52.6", "52.7", "19.2", "19.3", "51.3"};
constexpr std::string_view ZoneInputs[] = {"17.1", "17.2", "18.4", "19.2", "19.3",
                                           "57.9", "58.0", "51.3", "51.1"};
// The first nine names must match ZoneInputs one for one, since TwoThickness reads them at the
// same positions for both members; xf is appended as In[9].
constexpr std::string_view ZoneFractureInputs[] = {"17.1", "17.2", "18.4", "19.2", "19.3",
                                                   "57.9", "58.0", "51.3", "51.1", "52.6"};

constexpr auto Length = TConversion::Length;
// There is no rule for "51.1" and "51.2": the depths need kh/kv as well as the well radius, so
// ToDimensionless fills them through ConvertDepths.
constexpr TConversionRule FractureRules[] = {
    {C, "17.1", "17.1"},          {Copy, "17.2", "17.2"},
    {Copy, "51.3", "51.3", true}, {Length, "52.6", "52.6", true},
    {Copy, "19.2", "19.2", true}, {Copy, "19.3", "19.3", true}};
constexpr TConversionRule VaryingRules[] = {{C, "17.1", "17.1"},
                                            {Copy, "17.2", "17.2"},
                                            {Copy, "51.3", "51.3", true},
                                            {Length, "52.6", "52.6", true},
                                            {Length, "52.7", "52.7", true},
                                            {Copy, "19.2", "19.2", true},
                                            {Copy, "19.3", "19.3", true}};
// Eta, M, H1, H2 and zt have no rule because ConvertZones computes them from several fit values. A
// plain copy by code would be wrong: "58.0" is the outer zone's thickness in the fit list but H2
// in the dimensionless one.
constexpr TConversionRule ZoneRules[] = {{C, "17.1", "17.1"},
                                         {Copy, "17.2", "17.2"},
                                         {Length, "18.4", "18.4", true},
                                         {Copy, "51.3", "51.3", true}};
constexpr TConversionRule ZoneFractureRules[] = {{C, "17.1", "17.1"},
                                                 {Copy, "17.2", "17.2"},
                                                 {Length, "18.4", "18.4", true},
                                                 {Copy, "51.3", "51.3", true},
                                                 {Length, "52.6", "52.6", true}};

// "52.6" is the whole half-length xf here but only the inner part L1 in the varying-height member,
// so each gets its own key.
constexpr TKeyOverride FractureKeys[] = {{"51.1", "51.1@z1"}, {"52.6", "52.6@xf"}};
constexpr TKeyOverride VaryingKeys[] = {
    {"51.1", "51.1@z1"}, {"52.6", "52.6@inner"}, {"52.7", "52.7@wing"}};
constexpr TKeyOverride ZoneFractureKeys[] = {{"52.6", "52.6@xf"}};

constexpr TListEntry PartialSecond[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                        {"17.5"}, {"17.4"}, {"17.13"}};
constexpr TResultEntry PartialResults[] = {{"31.1"}, {"31.3"}, {"17.5"}, {"17.3"}, {"17.2"}};
// Storage, open-interval radial flow, spherical flow, radial flow.
constexpr int PartialSegments[] = {1, 19, 21, 2};
constexpr int PartialDots[] = {1};

enum class TPartial : unsigned char { Fracture, VaryingFracture, Zones, ZonesFracture };

constexpr TMemberSpec Partial(std::string_view cls, TPartial kind) {
    TMemberSpec spec{.ClassName = cls};
    spec.DefineParams = TDefineParamsForm::RequestThenCodes;
    spec.FluidKindPermeability = true;
    spec.MultiphaseSecondCodes = {"50.7", "50.8"};
    spec.Second.Parts[0] = PartialSecond;
    spec.Results = PartialResults;
    spec.Segments = PartialSegments;
    spec.CharacterDots = PartialDots;
    spec.ZhtzDots = PartialDots;
    spec.Estimate = &model22::EstimateSharedUnmarked;
    // The outer zone's permeability times thickness is eta M times the inner zone's. The default 2
    // * 0.5 = 1 leaves the late radial level unchanged; M 1 with eta 2 would halve it.
    spec.Invariants = {.Late = TLate::Radial};
    switch (kind) {
    case TPartial::Fracture:
        spec.Kind = "partially penetrating, fracture, transient dual porosity";
        spec.Dimensionless.Parts[0] = FractureList;
        spec.Kernel = {.Laplace = &FracturedColumn, .Inputs = FractureInputs};
        spec.Conversion = FractureRules;
        spec.FitKeys = FractureKeys;
        break;
    case TPartial::VaryingFracture:
        spec.Kind = "partially penetrating, fracture of varying height, transient dual porosity";
        spec.Dimensionless.Parts[0] = VaryingList;
        spec.Kernel = {.Laplace = &VaryingHeightFracture, .Inputs = VaryingInputs};
        spec.Conversion = VaryingRules;
        spec.FitKeys = VaryingKeys;
        break;
    case TPartial::Zones:
    case TPartial::ZonesFracture: {
        const bool fractured = kind == TPartial::ZonesFracture;
        spec.Kind = fractured ? "partially penetrating, radially varying thickness, fracture"
                              : "partially penetrating, radially varying thickness";
        spec.MultiphaseFurtherCodes = {{{"57.5", "57.7"}, {"57.6", "57.8"}}};
        spec.Dimensionless.Parts[0] = fractured ? std::span<const TListEntry>(ZoneFractureHead)
                                                : std::span<const TListEntry>(ZoneWellHead);
        spec.Dimensionless.Parts[1] = ZoneBody;
        if (fractured) {
            spec.Dimensionless.Parts[2] = ZoneFracture;
        }
        // Inputs and Variant must change together: Variant 1 makes TwoThickness read In[9], which
        // ZoneInputs, with nine names, does not supply. It also selects the closure, Closed for
        // the fracture and SeriesWellPressure for the well.
        spec.Kernel = {.Laplace = &TwoThicknessWell,
                       .Inputs = fractured ? std::span<const std::string_view>(ZoneFractureInputs)
                                           : std::span<const std::string_view>(ZoneInputs),
                       .Variant = fractured ? 1 : 0};
        spec.Conversion = fractured ? std::span<const TConversionRule>(ZoneFractureRules)
                                    : std::span<const TConversionRule>(ZoneRules);
        spec.FitKeys = fractured ? std::span<const TKeyOverride>(ZoneFractureKeys)
                                 : std::span<const TKeyOverride>();
        // The fractured member's analysis does nothing beyond the framework's step.
        spec.Estimate = fractured ? nullptr : &model22::EstimateSharedUnmarked;
        break;
    }
    }
    return spec;
}

// Each class in Models.h passes its name along with this table, so the strings must match the
// class names exactly. TModel3201 is the varying-height fracture and TModel3202 the plain one, the
// reverse of the enum's order.
constexpr TMemberSpec Members[] = {
    Sensitive("TModel32", TStore::Constant),
    Sensitive("TModel32F", TStore::F),
    Sensitive("TModel32H", TStore::H),
    Partial("TModel3201", TPartial::VaryingFracture),
    Partial("TModel3202", TPartial::Fracture),
    Partial("TModel3203", TPartial::Zones),
    Partial("TModel3204", TPartial::ZonesFracture),
};

} // namespace

// The array has static storage and is built at compile time, so the span stays valid for the whole
// run and can be used during the start-up of other units.
std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model32

namespace tavix {

// The base step comes first, then the two conversions fill the values that have no rule.
// ConvertWings scales by sqrt(kh/kv)/rw: with kh/kv 100 and rw 0.1 a depth of 2 becomes 200. For
// TModel3202 it changes nothing, since SetDimensionless skips codes absent from the list.
void TPartialFractureMember::ToDimensionless(const TWellDataRecord& well) {
    TComputingMember::ToDimensionless(well);
    model22::ConvertDepths(*this, well);
    model32::ConvertWings(*this, well);
}

// ConvertZones takes the first four fit values by position as k1, kv1, k2, kv2, so their order
// must not change. With h 10, rw 0.1 and k1/kv1 100, H1 is 10 * 10/0.1 = 1000, and an outer
// thickness of 20 gives eta 2. A value that is not positive becomes NaN, which TwoThickness then
// rejects as out of range.
void TVaryingThicknessMember::ToDimensionless(const TWellDataRecord& well) {
    TComputingMember::ToDimensionless(well);
    model32::ConvertZones(*this, well);
}

} // namespace tavix
