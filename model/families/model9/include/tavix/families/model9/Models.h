#pragma once
// Commingled layers in an infinite reservoir (Multilayer.h): TModel9 with
// constant storage, TModel9F and TModel9H with the F- and H-type early/late law
// (CaD "60.8", alphaD "60.9" after CD, the time on the tD base).

#include "tavix/families/model9/Multilayer.h"

#include <span>

namespace tavix {

namespace model9 {

std::span<const families::TMemberSpec> MemberTable();

} // namespace model9

class TModel9Family : public model9::TMultilayerMember {
protected:
    explicit TModel9Family(std::string_view className)
        : TMultilayerMember(model9::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel9, TModel9Family)
TAVIX_MEMBER_CLASS(TModel9F, TModel9Family)
TAVIX_MEMBER_CLASS(TModel9H, TModel9Family)

} // namespace tavix
