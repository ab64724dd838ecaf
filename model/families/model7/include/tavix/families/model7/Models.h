#pragma once
// The homogeneous reservoir with leaky wellbore storage (storage CD growing to CD + L): TModel7
// (the root) and its boundary members, the rows of StorageTwinMembers
// (tavix/families/model7/StorageTwinRows.h). Every member computes its curve.

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>

namespace tavix {

namespace model7 {

// Every row of the family, the root first.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model7

class TModel7 : public families::TComputingMember {
public:
    TModel7() : TModel7("TModel7") {}

protected:
    explicit TModel7(std::string_view className)
        : TComputingMember(model7::MemberTable(), className) {}
};

// One class per row of the member table; each only names its row.
TAVIX_MEMBER_CLASS(TModel711, TModel7)
TAVIX_MEMBER_CLASS(TModel712, TModel7)
TAVIX_MEMBER_CLASS(TModel721, TModel7)
TAVIX_MEMBER_CLASS(TModel722, TModel7)
TAVIX_MEMBER_CLASS(TModel723, TModel7)
TAVIX_MEMBER_CLASS(TModel731, TModel7)
TAVIX_MEMBER_CLASS(TModel732, TModel7)
TAVIX_MEMBER_CLASS(TModel733, TModel7)
TAVIX_MEMBER_CLASS(TModel734, TModel7)
TAVIX_MEMBER_CLASS(TModel735, TModel7)
TAVIX_MEMBER_CLASS(TModel736, TModel7)
TAVIX_MEMBER_CLASS(TModel741, TModel7)
TAVIX_MEMBER_CLASS(TModel742, TModel7)
TAVIX_MEMBER_CLASS(TModel743, TModel7)
TAVIX_MEMBER_CLASS(TModel751, TModel7)
TAVIX_MEMBER_CLASS(TModel752, TModel7)
TAVIX_MEMBER_CLASS(TModel753, TModel7)
TAVIX_MEMBER_CLASS(TModel761, TModel7)
TAVIX_MEMBER_CLASS(TModel762, TModel7)
TAVIX_MEMBER_CLASS(TModel771, TModel7)
TAVIX_MEMBER_CLASS(TModel772, TModel7)
TAVIX_MEMBER_CLASS(TModel773, TModel7)
TAVIX_MEMBER_CLASS(TModel781, TModel7)
TAVIX_MEMBER_CLASS(TModel782, TModel7)
TAVIX_MEMBER_CLASS(TModel783, TModel7)
TAVIX_MEMBER_CLASS(TModel791, TModel7)
TAVIX_MEMBER_CLASS(TModel792, TModel7)
TAVIX_MEMBER_CLASS(TModel793, TModel7)
TAVIX_MEMBER_CLASS(TModel794, TModel7)
TAVIX_MEMBER_CLASS(TModel795, TModel7)
TAVIX_MEMBER_CLASS(TModel796, TModel7)

} // namespace tavix
