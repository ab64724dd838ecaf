#pragma once
// The dual-porosity family with pseudo-steady interporosity flow (Warren and
// Root's medium): a vertical well with wellbore storage and skin in a naturally
// fractured reservoir, infinite (TModel3, the root) or bounded by one fault, two
// parallel faults, a U, a wedge of 30, 60, 90 or 120 degrees, a circle or a
// rectangle, each side no-flow or at constant pressure.
//
// The members are rows (Members.cpp) on the families' generic composition. One
// medium serves the well and every image: the boundary's images (the shared
// image library) join the well's reservoir response inside storage and skin,
// and the whole is inverted once; the circles are the exact circle well term.
// The same rows, with the early/late changing-storage law applied to the whole
// bounded response, are the families model3F and model3H (their own folders
// name them): ChangingStorageTable.
//
// Lists: the dimensionless list of every member is "9.1" CD, "17.2" S (the
// changing-storage members then "60.8" CaD and "60.9" alphaD), "19.3" lambda,
// "19.2" omega, then the boundary's distances in well radii. The fit list is the
// model table's: the computing members' k, S, C ("21.5", "21.4"), "19.3",
// "19.2"; the descriptors' "17.25", "17.2", "17.1" ("60.8", "60.9"), "60.17",
// "60.18"; then the distances.
//
// Bad input: omega outside (0, 1], lambda below 0, a distance that is not
// positive or a circle not larger than the well gives no value and a status
// "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"
#include "tavix/families/common/StorageLaws.h"

#include <array>
#include <span>
#include <string_view>

namespace tavix {

namespace model3 {

// Every row of the constant-storage family, the root first.
std::span<const families::TMemberSpec> MemberTable();

// The rows of the F- or H-type family, in the same order as MemberTable.
std::span<const families::TMemberSpec> ChangingStorageTable(families::TStorageKind kind);

// These rows for a dual-porosity medium of another family (transient
// interporosity flow ...): its well and circle kernels (In: CD, S, lambda,
// omega, and the circle's radius; the well kernel adds the coupled images of
// TKernelCall::Images in the same medium), its three roots' class names, what
// it reads of the document.
enum class TStore : unsigned char { Constant, F, H };
struct TDualPorosityMedium {
    families::TLaplaceKernel Well = nullptr;
    families::TLaplaceKernel Circle = nullptr;
    std::array<std::string_view, 3> Roots{}; // by TStore
    TContextNeeds Context{};
    families::TBlockShapeSpec BlockShape{};
    // Whether the no-flow and the constant-pressure channel carry a Python
    // identifier (the line and circle members always do).
    bool ChannelDescriptors = true;
    // The Stehfest terms every row of the medium inverts with at least (its
    // descriptors included): the pseudo-steady transition's dip is sharper
    // than eight terms follow.
    int StehfestTerms = 8;
};
// The root and its 31 members, in the order of MemberTable: the class names, and
// those of the constant-storage twins the changing-storage rows name.
using TDualPorosityNames = std::array<std::string_view, 32>;
std::array<families::TMemberSpec, 32> DualPorosityRows(const TDualPorosityMedium& medium,
                                                       TStore store,
                                                       const TDualPorosityNames& names,
                                                       const TDualPorosityNames& constantNames);

} // namespace model3

class TModel3 : public families::TComputingMember {
public:
    TModel3() : TModel3("TModel3") {}

protected:
    explicit TModel3(std::string_view className)
        : TComputingMember(model3::MemberTable(), className) {}
};

// The members with a Python identifier: bounds and start values from the Python
// side, curves computed as the computing members do.
class TDualPorosityDescriptor : public families::TDescriptorMember {
protected:
    explicit TDualPorosityDescriptor(std::string_view className)
        : TDescriptorMember(model3::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel311, TDualPorosityDescriptor)
TAVIX_MEMBER_CLASS(TModel312, TDualPorosityDescriptor)
TAVIX_MEMBER_CLASS(TModel321, TDualPorosityDescriptor)
TAVIX_MEMBER_CLASS(TModel322, TDualPorosityDescriptor)
TAVIX_MEMBER_CLASS(TModel323, TModel3)
TAVIX_MEMBER_CLASS(TModel331, TModel3)
TAVIX_MEMBER_CLASS(TModel332, TModel3)
TAVIX_MEMBER_CLASS(TModel333, TModel3)
TAVIX_MEMBER_CLASS(TModel334, TModel3)
TAVIX_MEMBER_CLASS(TModel335, TModel3)
TAVIX_MEMBER_CLASS(TModel336, TModel3)
TAVIX_MEMBER_CLASS(TModel341, TModel3)
TAVIX_MEMBER_CLASS(TModel342, TModel3)
TAVIX_MEMBER_CLASS(TModel343, TModel3)
TAVIX_MEMBER_CLASS(TModel351, TModel3)
TAVIX_MEMBER_CLASS(TModel352, TModel3)
TAVIX_MEMBER_CLASS(TModel353, TModel3)
TAVIX_MEMBER_CLASS(TModel361, TDualPorosityDescriptor)
TAVIX_MEMBER_CLASS(TModel362, TDualPorosityDescriptor)
TAVIX_MEMBER_CLASS(TModel371, TModel3)
TAVIX_MEMBER_CLASS(TModel372, TModel3)
TAVIX_MEMBER_CLASS(TModel373, TModel3)
TAVIX_MEMBER_CLASS(TModel381, TModel3)
TAVIX_MEMBER_CLASS(TModel382, TModel3)
TAVIX_MEMBER_CLASS(TModel383, TModel3)
TAVIX_MEMBER_CLASS(TModel391, TModel3)
TAVIX_MEMBER_CLASS(TModel392, TModel3)
TAVIX_MEMBER_CLASS(TModel393, TModel3)
TAVIX_MEMBER_CLASS(TModel394, TModel3)
TAVIX_MEMBER_CLASS(TModel395, TModel3)
TAVIX_MEMBER_CLASS(TModel396, TModel3)

} // namespace tavix
