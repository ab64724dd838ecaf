#pragma once
// The double-permeability family with two skins and H-type (error-function) changing
// storage: model4's root and members (tavix/families/model4/Models.h) with the
// early/late law (early storage "21.5" -> "60.8" CaD, time "21.4" -> "60.9"
// alphaD) applied to the whole bounded response.

#include "tavix/families/model4/Models.h"

namespace tavix {

namespace model4H {
// Every row of the family, the root first (model4's rows with the H law).
std::span<const families::TMemberSpec> MemberTable();
} // namespace model4H

class TModel4H : public families::TComputingMember {
public:
    TModel4H() : TModel4H("TModel4H") {}

protected:
    explicit TModel4H(std::string_view className)
        : TComputingMember(model4H::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel4H11, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H12, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H21, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H22, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H23, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H31, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H32, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H33, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H34, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H35, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H36, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H41, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H42, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H43, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H51, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H52, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H53, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H61, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H62, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H71, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H72, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H73, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H81, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H82, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H83, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H91, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H92, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H93, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H94, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H95, TModel4H)
TAVIX_MEMBER_CLASS(TModel4H96, TModel4H)

} // namespace tavix
