#pragma once
// The infinite-conductivity fracture family: a vertical well cut by a fracture
// of infinite conductivity, taken as the uniform-flux fracture read at 0.732
// half-lengths from its centre (by the root's rational pair fit of the integrals
// of K0), in an infinite reservoir (TModel13) or beside a straight line across
// the fracture's axis (the image fracture beyond it), with constant, F-type and
// H-type storage. Every length is in fracture half-lengths, the boundary
// distance included; tD on the half-length.

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model13 {
std::span<const families::TMemberSpec> MemberTable();
} // namespace model13

class TModel13 : public families::TComputingMember {
public:
    TModel13() : TModel13("TModel13") {}

protected:
    explicit TModel13(std::string_view className)
        : TComputingMember(model13::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel1311, TModel13)
TAVIX_MEMBER_CLASS(TModel1312, TModel13)
TAVIX_MEMBER_CLASS(TModel1313, TModel13)
TAVIX_MEMBER_CLASS(TModel1314, TModel13)
TAVIX_MEMBER_CLASS(TModel1311F, TModel13)
TAVIX_MEMBER_CLASS(TModel1311H, TModel13)
TAVIX_MEMBER_CLASS(TModel1312F, TModel13)
TAVIX_MEMBER_CLASS(TModel1312H, TModel13)

} // namespace tavix
