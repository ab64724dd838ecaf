// The member table of the pressure-sensitive formations: the homogeneous well
// with storage and skin and the permeability-modulus transform of its inverted
// pressure, with constant storage or the early/late law.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/model32/Models.h"

namespace tavix::model32 {

namespace {

using namespace families;

// -ln(1 - gammaD pD)/gammaD. In: gammaD.
TKernelResult ModulusTransform(double p, std::span<const double> in) {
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
constexpr TListEntry ChangingHead[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::Positive, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    ChangingStorageDim[0],
    ChangingStorageDim[1],
    Modulus};
constexpr TListEntry Second[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"},
                                 {"17.1"}, {"17.2"}, {"30.1"}, {"17.20"}};
constexpr std::string_view TransformInputs[] = {"38.9"};

// ---- Conversions ------------------------------------------------------------------------
//
// Each both ways from one rule: C and the early storage like C, the time of the
// change with the model's own TimeFactor (permeability included, as every
// early/late law converts it), gammaD copied.

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr TConversionRule Rules[] = {{C, "17.1", "9.1"},
                                     {Copy, "17.2", "17.2"},
                                     {C, "21.5", "60.8"},
                                     {TConversion::StorageTime, "21.4", "60.9"},
                                     {Copy, "38.9", "38.9"}};

// ---- Rows -------------------------------------------------------------------------------

constexpr int StorageSegment[] = {1};

enum class TStore : unsigned char { Constant, F, H };

constexpr TMemberSpec Sensitive(std::string_view cls, TStore store) {
    TMemberSpec spec{.ClassName = cls, .Kind = "pressure-sensitive"};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = store == TStore::Constant
                                      ? std::span<const TListEntry>(ConstantHead)
                                      : std::span<const TListEntry>(ChangingHead);
    spec.Second.Parts[0] = Second;
    spec.Conversion = Rules;
    spec.Kernel = {.Laplace = &HomogeneousWell, .Inputs = WellInputs};
    spec.Transform = {.Apply = &ModulusTransform, .Inputs = TransformInputs};
    spec.Segments = StorageSegment;
    spec.Estimate = &EstimateStorageOnly;
    // The transform lifts the late derivative above the radial level.
    spec.Invariants = {.Late = TLate::Unchecked};
    if (store != TStore::Constant) {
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

constexpr TMemberSpec Members[] = {
    Sensitive("TModel32", TStore::Constant),
    Sensitive("TModel32F", TStore::F),
    Sensitive("TModel32H", TStore::H),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model32
