#pragma once
// The double-permeability family with two skins and F-type (exponential) changing
// storage: model4's root and members (tavix/families/model4/Models.h) with the
// early/late law (early storage "21.5" -> "60.8" CaD, time "21.4" -> "60.9"
// alphaD) applied to the whole bounded response.

#include "tavix/families/model4/Models.h"

namespace tavix {

namespace model4F {
// Every row of the family, the root first (model4's rows with the F law).
std::span<const families::TMemberSpec> MemberTable();
} // namespace model4F

class TModel4F : public families::TComputingMember {
public:
    TModel4F() : TModel4F("TModel4F") {}

protected:
    explicit TModel4F(std::string_view className)
        : TComputingMember(model4F::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel4F11, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F12, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F21, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F22, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F23, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F31, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F32, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F33, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F34, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F35, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F36, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F41, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F42, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F43, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F51, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F52, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F53, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F61, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F62, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F71, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F72, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F73, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F81, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F82, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F83, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F91, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F92, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F93, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F94, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F95, TModel4F)
TAVIX_MEMBER_CLASS(TModel4F96, TModel4F)

} // namespace tavix
