#pragma once
// The homogeneous reservoir with fracture wellbore storage (a sand face with storage CfD behind a
// fracture-face skin Sf): TModel8 (the root) and its boundary members, the rows of
// StorageTwinMembers (tavix/families/model7/StorageTwinRows.h). Every member computes its curve.

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>

namespace tavix {

namespace model8 {

// Every row of the family, the root first.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model8

class TModel8 : public families::TComputingMember {
public:
    TModel8() : TModel8("TModel8") {}

protected:
    explicit TModel8(std::string_view className)
        : TComputingMember(model8::MemberTable(), className) {}
};

// One class per row of the member table; each only names its row.
TAVIX_MEMBER_CLASS(TModel811, TModel8)
TAVIX_MEMBER_CLASS(TModel812, TModel8)
TAVIX_MEMBER_CLASS(TModel821, TModel8)
TAVIX_MEMBER_CLASS(TModel822, TModel8)
TAVIX_MEMBER_CLASS(TModel823, TModel8)
TAVIX_MEMBER_CLASS(TModel831, TModel8)
TAVIX_MEMBER_CLASS(TModel832, TModel8)
TAVIX_MEMBER_CLASS(TModel833, TModel8)
TAVIX_MEMBER_CLASS(TModel834, TModel8)
TAVIX_MEMBER_CLASS(TModel835, TModel8)
TAVIX_MEMBER_CLASS(TModel836, TModel8)
TAVIX_MEMBER_CLASS(TModel841, TModel8)
TAVIX_MEMBER_CLASS(TModel842, TModel8)
TAVIX_MEMBER_CLASS(TModel843, TModel8)
TAVIX_MEMBER_CLASS(TModel851, TModel8)
TAVIX_MEMBER_CLASS(TModel852, TModel8)
TAVIX_MEMBER_CLASS(TModel853, TModel8)
TAVIX_MEMBER_CLASS(TModel861, TModel8)
TAVIX_MEMBER_CLASS(TModel862, TModel8)
TAVIX_MEMBER_CLASS(TModel871, TModel8)
TAVIX_MEMBER_CLASS(TModel872, TModel8)
TAVIX_MEMBER_CLASS(TModel873, TModel8)
TAVIX_MEMBER_CLASS(TModel881, TModel8)
TAVIX_MEMBER_CLASS(TModel882, TModel8)
TAVIX_MEMBER_CLASS(TModel883, TModel8)
TAVIX_MEMBER_CLASS(TModel891, TModel8)
TAVIX_MEMBER_CLASS(TModel892, TModel8)
TAVIX_MEMBER_CLASS(TModel893, TModel8)
TAVIX_MEMBER_CLASS(TModel894, TModel8)
TAVIX_MEMBER_CLASS(TModel895, TModel8)
TAVIX_MEMBER_CLASS(TModel896, TModel8)

} // namespace tavix
