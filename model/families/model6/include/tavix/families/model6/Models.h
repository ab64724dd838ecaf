#pragma once
// The homogeneous reservoir with H-type (error-function) changing wellbore storage: TModel6
// (the root) and its boundary members, the rows of ChangingStorageMembers
// (tavix/families/model5/ChangingStorageRows.h). Computing members derive from
// TModel6; descriptor members (those with a Python model identifier) from
// THStorageDescriptor, computing their curve with the same kernels.

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>

namespace tavix {

namespace model6 {

// Every row of the family, the root first.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model6

class TModel6 : public families::TComputingMember {
public:
    TModel6() : TModel6("TModel6") {}

protected:
    explicit TModel6(std::string_view className)
        : TComputingMember(model6::MemberTable(), className) {}
};

class THStorageDescriptor : public families::TDescriptorMember {
protected:
    explicit THStorageDescriptor(std::string_view className)
        : TDescriptorMember(model6::MemberTable(), className) {}
};

// One class per row of the member table; each only names its row.
TAVIX_MEMBER_CLASS(TModel611, TModel6)
TAVIX_MEMBER_CLASS(TModel612, TModel6)
TAVIX_MEMBER_CLASS(TModel621, TModel6)
TAVIX_MEMBER_CLASS(TModel622, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel623, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel631, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel632, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel633, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel634, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel635, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel636, TModel6)
TAVIX_MEMBER_CLASS(TModel641, TModel6)
TAVIX_MEMBER_CLASS(TModel642, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel643, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel651, TModel6)
TAVIX_MEMBER_CLASS(TModel652, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel653, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel661, TModel6)
TAVIX_MEMBER_CLASS(TModel662, TModel6)
TAVIX_MEMBER_CLASS(TModel671, TModel6)
TAVIX_MEMBER_CLASS(TModel672, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel673, TModel6)
TAVIX_MEMBER_CLASS(TModel681, TModel6)
TAVIX_MEMBER_CLASS(TModel682, TModel6)
TAVIX_MEMBER_CLASS(TModel683, TModel6)
TAVIX_MEMBER_CLASS(TModel691, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel692, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel693, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel694, THStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel695, TModel6)
TAVIX_MEMBER_CLASS(TModel696, THStorageDescriptor)

} // namespace tavix
