#pragma once
// The homogeneous reservoir with F-type (exponential) changing wellbore storage: TModel5
// (the root) and its boundary members, the rows of ChangingStorageMembers
// (tavix/families/model5/ChangingStorageRows.h). Computing members derive from
// TModel5; descriptor members (those with a Python model identifier) from
// TFStorageDescriptor, computing their curve with the same kernels.

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>

namespace tavix {

namespace model5 {

// Every row of the family, the root first.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model5

class TModel5 : public families::TComputingMember {
public:
    TModel5() : TModel5("TModel5") {}

protected:
    explicit TModel5(std::string_view className)
        : TComputingMember(model5::MemberTable(), className) {}
};

class TFStorageDescriptor : public families::TDescriptorMember {
protected:
    explicit TFStorageDescriptor(std::string_view className)
        : TDescriptorMember(model5::MemberTable(), className) {}
};

// One class per row of the member table; each only names its row.
TAVIX_MEMBER_CLASS(TModel511, TModel5)
TAVIX_MEMBER_CLASS(TModel512, TModel5)
TAVIX_MEMBER_CLASS(TModel521, TModel5)
TAVIX_MEMBER_CLASS(TModel522, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel523, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel531, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel532, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel533, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel534, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel535, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel536, TModel5)
TAVIX_MEMBER_CLASS(TModel541, TModel5)
TAVIX_MEMBER_CLASS(TModel542, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel543, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel551, TModel5)
TAVIX_MEMBER_CLASS(TModel552, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel553, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel561, TModel5)
TAVIX_MEMBER_CLASS(TModel562, TModel5)
TAVIX_MEMBER_CLASS(TModel571, TModel5)
TAVIX_MEMBER_CLASS(TModel572, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel573, TModel5)
TAVIX_MEMBER_CLASS(TModel581, TModel5)
TAVIX_MEMBER_CLASS(TModel582, TModel5)
TAVIX_MEMBER_CLASS(TModel583, TModel5)
TAVIX_MEMBER_CLASS(TModel591, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel592, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel593, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel594, TFStorageDescriptor)
TAVIX_MEMBER_CLASS(TModel595, TModel5)
TAVIX_MEMBER_CLASS(TModel596, TFStorageDescriptor)

} // namespace tavix
