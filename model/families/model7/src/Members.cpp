// The member table of the leaky-storage family: the homogeneous well whose
// storage grows from CD to CD + L on the time scale L tau (the leaky storage
// law, applied to the well's response with its images).

#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/model7/Models.h"
#include "tavix/families/model7/StorageTwinRows.h"

namespace tavix::model7 {

namespace {

using namespace families;

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "9.17", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "L"},
    {.Code = "24.2", .Default = 1.0, .Domain = TDomain::NonNegative, .Label = "tau"},
};
constexpr TListEntry SecondHead[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"},
                                     {"17.2"}, {"24.2"}, {"9.17"}, {"17.20"}};

constexpr auto Copy = TConversion::Copy;
// L and tau are dimensionless in both lists.
constexpr std::array<TConversionRule, 4> Conversion = {{{TConversion::Storage, "17.1", "9.1"},
                                                        {Copy, "17.2", "17.2"},
                                                        {Copy, "9.17", "9.17"},
                                                        {Copy, "24.2", "24.2"}}};
constexpr std::array<TConversionRule, 2> SecondConversion = {
    {{TConversion::StorageNoThickness, "17.1", "9.1"}, {Copy, "17.2", "17.2"}}};
using Rows = TBoundaryRows<Conversion, SecondConversion>;

constexpr std::string_view LeakyInputs[] = {"9.17", "24.2"};

// In: CD, S. The well with storage and skin, K0 and K1 at its effective radius
// from the member's Fennick object; a boundary's image field coupled in as the
// homogeneous rows' bounded well term couples it:
//   p = (K0(u) + field(s)) / (s u K1(u)),  u = sqrt(s) e^-S,  pwD = p/(1 + CD s^2 p).
TKernelResult Well(double s, const TKernelCall& call) {
    const double cd = call.In[0];
    const double skin = call.In[1];
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    double field = 0.0;
    const double u = std::sqrt(s) * std::exp(-skin);
    if (call.Images != nullptr) {
        const TKernelResult images = (*call.Images)(s);
        if (!images) {
            return images;
        }
        // On the face's scale, as the scaled K0 and K1 below.
        field = images.Value == 0.0 ? 0.0 : images.Value * std::exp(u);
    }
    const TScaledBessel b = ScaledBesselOf(call.Special, u);
    return StorageClosure(s, (b.K0 + field) / (s * u * b.K1), cd);
}

// In: L, tau.
TKernelResult Leaky(double s, double p, std::span<const double> in) {
    return LeakyStorage(s, p, in[0], in[1]);
}

// The homogeneous family's class of each row, where it inverts with as many
// terms: the member with L = 0.
constexpr TMemberNames ConstantStorageSiblings = {
    "TModel1",   "TModel111", "TModel112", "TModel121", {},          {}, {},          {},
    "TModel133", "TModel134", {},          "TModel136", "TModel141", {}, {},          "TModel151",
    {},          {},          "TModel161", "TModel162", "TModel171", {}, "TModel173", "TModel181",
    "TModel182", "TModel183", {},          {},          {},          {}, "TModel194", {}};

struct TLeakyFamily : TStorageTwinAnalyses {
    using Computing = Rows;
    using Descriptor = Rows;
    static constexpr TMemberSpec Root(std::string_view cls, std::string_view root, bool) {
        TMemberSpec spec{.ClassName = cls};
        spec.FluidKindPermeability = true;
        spec.Dimensionless.Parts[0] = Head;
        spec.Second.Parts[0] = SecondHead;
        spec.Conversion = Conversion;
        spec.SecondConversion = SecondConversion;
        spec.Kernel = {.Laplace = &Well, .Inputs = WellInputs, .UsesFennick = true};
        spec.Storage = {.Key = TStorageKey::Other,
                        .Apply = &Leaky,
                        .Inputs = LeakyInputs,
                        .Neutral = {.Code = "9.17", .Value = 0.0}};
        spec.Segments = RootSegments;
        spec.Estimate = &StartThenRoot<TStartBounds::Unchanged>;
        spec.Invariants = {.Late = TLate::Radial, .InfiniteSibling = root, .Humps = true};
        return spec;
    }
    // The circles compute with their own kernel, which needs no Fennick object.
    static constexpr TMemberSpec Circle(TMemberSpec spec) {
        spec.Kernel.UsesFennick = false;
        return spec;
    }
};

constexpr TMemberNames Names = {
    "TModel7",   "TModel711", "TModel712", "TModel721", "TModel722", "TModel723", "TModel731",
    "TModel732", "TModel733", "TModel734", "TModel735", "TModel736", "TModel741", "TModel742",
    "TModel743", "TModel751", "TModel752", "TModel753", "TModel761", "TModel762", "TModel771",
    "TModel772", "TModel773", "TModel781", "TModel782", "TModel783", "TModel791", "TModel792",
    "TModel793", "TModel794", "TModel795", "TModel796"};

constexpr auto Members = [] {
    auto rows = StorageTwinMembers<TLeakyFamily>(Names);
    for (std::size_t i = 0; i < MemberCount; ++i) {
        rows[i].Invariants.ConstantStorageSibling = ConstantStorageSiblings[i];
    }
    return rows;
}();

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model7
