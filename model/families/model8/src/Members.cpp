// The member table of the fracture-storage family: the well's storage CD and
// skin S in series with a sand face behind a fracture face of skin Sf and
// storage CfD, the reservoir (with its images, or the circle) behind it.

#include "tavix/families/common/Media.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/model7/StorageTwinRows.h"
#include "tavix/families/model8/Models.h"

namespace tavix::model8 {

namespace {

using namespace families;
using model7::MemberCount;
using model7::StorageTwinMembers;
using model7::TMemberNames;

// A new model's skin between the wellbore and the fracture keeps the two
// storages apart early on (pD = tD/CD); at S = 0 they act as one, CD + CfD.
constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    // The skin is a resistance between the two storages: below 0 it would start
    // the curve below 0 and, with storage, put a pole on the positive axis.
    {.Code = "17.2", .Default = 5.0, .Domain = TDomain::NonNegative, .Label = "S"},
    {.Code = "9.17", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CfD"},
    {.Code = "23.2", .Default = 0.0, .Label = "Sf"},
};
constexpr TListEntry SecondHead[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"},
                                     {"17.2"}, {"23.2"}, {"9.17"}, {"17.20"}};

constexpr auto C = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
// Cf is entered in the unit of C and converts like it; Sf is dimensionless.
constexpr std::array<TConversionRule, 4> Conversion = {
    {{C, "17.1", "9.1"}, {Copy, "17.2", "17.2"}, {C, "9.17", "9.17"}, {Copy, "23.2", "23.2"}}};
constexpr std::array<TConversionRule, 2> SecondConversion = {
    {{TConversion::StorageNoThickness, "17.1", "9.1"}, {Copy, "17.2", "17.2"}}};
using Rows = TBoundaryRows<Conversion, SecondConversion>;

constexpr std::string_view WellInputs[] = {"9.1", "17.2", "9.17", "23.2"};
constexpr std::string_view CircleInputs[] = {"9.1", "17.2", "9.17", "23.2", "9.8"};

// In: CD, S, CfD, Sf. The sand face: the reservoir (its images coupled) with
// storage CfD and skin Sf as an effective radius; then CD and S in series.
TKernelResult FractureStorageWell(double s, const TKernelCall& call) {
    const double cd = call.In[0];
    const double skin = call.In[1];
    const double cfd = call.In[2];
    const double sf = call.In[3];
    const TKernelResult face = call.Images != nullptr
                                   ? BoundedWellTerm(s, THomogeneousMedium{}, cfd, sf, *call.Images)
                                   : KernelValue(HomogeneousKernel(s, cfd, sf));
    return face ? StorageSkinClosure(s, face.Value, cd, skin) : face;
}

// In: CD, S, CfD, Sf, reD (in radii rw e^-Sf): the circle's sand face.
TKernelResult FractureStorageCircle(double s, const TKernelCall& call) {
    const bool closed = call.Spec.Boundary.Sides[0] == 'N';
    const double face = CircleKernel(s, call.In[2], call.In[3], call.In[4], closed);
    return StorageSkinClosure(s, face, call.In[0], call.In[1]);
}

struct TFractureFamily : model7::TStorageTwinAnalyses {
    using Computing = Rows;
    using Descriptor = Rows;
    static constexpr TMemberSpec Root(std::string_view cls, std::string_view root, bool) {
        TMemberSpec spec{.ClassName = cls};
        spec.FluidKindPermeability = true;
        spec.Dimensionless.Parts[0] = Head;
        spec.Second.Parts[0] = SecondHead;
        spec.Conversion = Conversion;
        spec.SecondConversion = SecondConversion;
        spec.Kernel = {.Laplace = &FractureStorageWell, .Inputs = WellInputs};
        spec.Storage = {.Key = TStorageKey::Other};
        spec.Segments = RootSegments;
        spec.Estimate = &StartThenRoot<TStartBounds::Unchanged>;
        spec.Invariants = {.Late = TLate::Radial, .InfiniteSibling = root, .Humps = true};
        return spec;
    }
    // The circle's radius in the sand face's effective radii (the fracture-face
    // skin), so the boundary stands at the physical radius.
    static constexpr TMemberSpec Circle(TMemberSpec spec) {
        spec.Kernel = {.Laplace = &FractureStorageCircle, .Inputs = CircleInputs};
        spec.Skin = "23.2";
        return spec;
    }
};

constexpr TMemberNames Names = {
    "TModel8",   "TModel811", "TModel812", "TModel821", "TModel822", "TModel823", "TModel831",
    "TModel832", "TModel833", "TModel834", "TModel835", "TModel836", "TModel841", "TModel842",
    "TModel843", "TModel851", "TModel852", "TModel853", "TModel861", "TModel862", "TModel871",
    "TModel872", "TModel873", "TModel881", "TModel882", "TModel883", "TModel891", "TModel892",
    "TModel893", "TModel894", "TModel895", "TModel896"};

constexpr auto Members = StorageTwinMembers<TFractureFamily>(Names);

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model8
