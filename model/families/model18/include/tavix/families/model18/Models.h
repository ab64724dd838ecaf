#pragma once
// Commingled layers with the layer rates considered: model9's layered members
// (tavix/families/model9/Multilayer.h) with constant storage (TModel18) and the
// F- and H-type amplitude law (TModel18F, TModel18H: CphiD "9.14", alphaD
// "9.16" copied from "21.1", "21.2"). Each gives the whole well's curve, or one
// layer's through the selected-layer number, as model9 does.

#include "tavix/families/model9/Multilayer.h"

#include <span>

namespace tavix {

namespace model18 {

std::span<const families::TMemberSpec> MemberTable();

} // namespace model18

class TModel18Family : public model9::TMultilayerMember {
protected:
    explicit TModel18Family(std::string_view className)
        : TMultilayerMember(model18::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel18, TModel18Family)
TAVIX_MEMBER_CLASS(TModel18F, TModel18Family)
TAVIX_MEMBER_CLASS(TModel18H, TModel18Family)

} // namespace tavix
