// The member table of the infinite-conductivity fracture family.
//
// The line members' distance is in half-lengths (LD = L/xf), as their kernel
// reads it, and their image is the image of the root's own fracture, so that a
// line moved far away gives the root's curve. The changing-storage members of
// the lines compute the line member's kernel with their storage law.

#include "tavix/families/common/FractureAnalysis.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/model13/Models.h"

#include <cmath>

namespace tavix::model13 {

namespace {

using namespace families;

// s p of the fracture: Ki(0.268 u) + Ki(1.732 u) over 2u.
double Fracture(double u) {
    return IntegralK0PairFit(u) / (2.0 * u);
}

// In: CD, S.
TKernelResult Root(double s, const TKernelCall& call) {
    return FiniteOrNoValue(StorageSkin(s, Fracture(std::sqrt(s)), call.In[0], call.In[1]));
}

// In: CD, S, LD.
TKernelResult Line(double s, const TKernelCall& call) {
    const double u = std::sqrt(s);
    const int sign = call.Spec.Boundary.Sides[0] == 'N' ? 1 : -1;
    const double sp = Fracture(u) + sign * CollinearImage(u, call.In[2], EquivalentReadPoint);
    return FiniteOrNoValue(StorageSkin(s, sp, call.In[0], call.In[1]));
}

constexpr TListEntry RootDim[] = {
    {.Code = "9.1", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    FaceSkinEntry("26.2", 0.1)};
constexpr TListEntry LineDim[] = {
    {.Code = "9.3", .Default = 50.0, .Domain = TDomain::AboveOne, .Label = "the line's distance"}};

constexpr TListEntry RootSecond[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"},
                                     {"26.2"}, {"17.1"}, {"26.3"}, {"17.20"}};
constexpr TListEntry LineSecond[] = {{"11.1"}};

constexpr std::string_view RootInputs[] = {"9.1", "26.2"};
constexpr std::string_view LineInputs[] = {"9.1", "26.2", "9.3"};
constexpr std::string_view LineCodes[] = {"9.3"};
constexpr std::string_view StorageInputs[] = {"9.1", "60.8", "60.9"};

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr TConversionRule RootConversion[] = {{C, "17.1", "9.1"}, {Copy, "26.1", "26.2"}};
constexpr TConversionRule LineConversion[] = {
    {C, "17.1", "9.1"}, {Copy, "26.1", "26.2"}, {TConversion::Length, "11.1", "9.3"}};
constexpr TConversionRule StorageConversion[] = {{C, "17.1", "9.1"},
                                                 {Copy, "26.1", "26.2"},
                                                 {C, "21.5", "60.8"},
                                                 {TConversion::StorageTime, "21.4", "60.9"}};
constexpr TConversionRule LineStorageConversion[] = {{C, "17.1", "9.1"},
                                                     {Copy, "26.1", "26.2"},
                                                     {C, "21.5", "60.8"},
                                                     {TConversion::StorageTime, "21.4", "60.9"},
                                                     {TConversion::Length, "11.1", "9.3"}};
constexpr TConversionRule SecondConversion[] = {{TConversion::StorageNoThickness, "17.1", "9.1"},
                                                {Copy, "26.2", "26.2"}};
constexpr TConversionRule LineSecondConversion[] = {
    {TConversion::StorageNoThickness, "17.1", "9.1"},
    {Copy, "26.2", "26.2"},
    {TConversion::Length, "11.1", "9.3"}};

constexpr int Segments[] = {1, 14, 18};
constexpr int StorageSegment[] = {1};

template <TFractureAnalysis::TBounds Bounds>
void Estimate(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    EstimateFracture(
        model, well,
        {.RadialSegment = 18, .SkinCode = "26.1", .HalfLengthCode = "26.3", .Bounds = Bounds});
}

constexpr TMemberSpec RootMember() {
    TMemberSpec spec{.ClassName = "TModel13"};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = RootDim;
    spec.Second.Parts[0] = RootSecond;
    spec.Segments = Segments;
    spec.Skin = "26.2";
    spec.Length = {"26.3"};
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"26.3"}};
    spec.Conversion = RootConversion;
    spec.SecondConversion = SecondConversion;
    spec.Kernel = {.Laplace = &Root, .Inputs = RootInputs};
    spec.Estimate = &Estimate<TFractureAnalysis::TBounds::Widen>;
    spec.Invariants = {.Late = TLate::Radial};
    return spec;
}

constexpr TMemberSpec LineMember(std::string_view cls, std::string_view sides) {
    TMemberSpec spec = RootMember();
    spec.ClassName = cls;
    spec.Dimensionless.Parts[1] = LineDim;
    spec.Second.Parts[1] = LineSecond;
    spec.Conversion = LineConversion;
    spec.SecondConversion = LineSecondConversion;
    spec.Kernel = {.Laplace = &Line, .Inputs = LineInputs};
    spec.Boundary = {.Geometry = TGeometry::Line,
                     .Sides = sides,
                     .Codes = LineCodes,
                     .Placement = TPlacement::InKernel};
    spec.Invariants = {.Late = sides == "N" ? TLate::Radial : TLate::LevelsOff,
                       .DerivativeLevel = 1.0,
                       .InfiniteSibling = "TModel13"};
    return spec;
}

// The changing storage of a member: the early/late law of "21.5" and "21.4".
template <TStorageKind Kind>
constexpr TMemberSpec Changing(TMemberSpec spec, std::string_view cls, std::string_view sibling) {
    const bool line = spec.Boundary.Geometry == TGeometry::Line;
    spec.ClassName = cls;
    spec.Dimensionless.Parts[2] = spec.Dimensionless.Parts[1];
    spec.Dimensionless.Parts[1] = EarlyLateStorageDim;
    spec.Conversion = line ? std::span<const TConversionRule>(LineStorageConversion)
                           : std::span<const TConversionRule>(StorageConversion);
    spec.Second.Parts[1] = {};
    spec.SecondConversion = SecondConversion;
    spec.Storage = {.Key =
                        Kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
                    .Apply = &EarlyLateStorage<Kind>,
                    .Inputs = StorageInputs,
                    .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
    if (line) {
        spec.Segments = StorageSegment;
        spec.Estimate = nullptr;
    } else {
        spec.Estimate = &Estimate<TFractureAnalysis::TBounds::Always>;
    }
    spec.Invariants.InfiniteSibling = {};
    spec.Invariants.ConstantStorageSibling = sibling;
    spec.Invariants.EarlyStorage = "60.8";
    return spec;
}

constexpr auto F = TStorageKind::F;
constexpr auto H = TStorageKind::H;

constexpr TMemberSpec Members[] = {
    RootMember(),
    LineMember("TModel1311", "N"),
    LineMember("TModel1312", "P"),
    Changing<F>(RootMember(), "TModel1313", "TModel13"),
    Changing<H>(RootMember(), "TModel1314", "TModel13"),
    Changing<F>(LineMember("", "N"), "TModel1311F", "TModel1311"),
    Changing<H>(LineMember("", "N"), "TModel1311H", "TModel1311"),
    Changing<F>(LineMember("", "P"), "TModel1312F", "TModel1312"),
    Changing<H>(LineMember("", "P"), "TModel1312H", "TModel1312"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model13
