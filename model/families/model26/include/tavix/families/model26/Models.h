#pragma once
// The dual-porosity threshold-gradient well: a vertical well with storage and
// skin in an infinite fractured reservoir (Warren and Root's pseudo-steady
// interporosity flow, omega "20.4" and lambda "20.5" on the well radius) whose
// fluid moves only above the threshold pressure gradient GD ("30.1", per well
// radius on the pressure factor, as the low-velocity family's). TModel26 has
// constant storage, TModel26F and TModel26H the amplitude multiplier's F or H
// law ("21.1", "21.2" copied as they are).
//
// The well term is the low-velocity family's with every Bessel and Struve
// argument at sqrt(s f(s)): the threshold's particular solution carries
// I0 - L0, computed directly, never as pi/2 minus the integral of K0 times I0,
// which loses every digit once the argument passes about 37. All three members
// are on the one time tD; omega = 1 or GD = 0 give the homogeneous or
// dual-porosity well.

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model26 {

std::span<const families::TMemberSpec> MemberTable();

} // namespace model26

class TModel26 : public families::TComputingMember {
public:
    TModel26() : TModel26("TModel26") {}

protected:
    explicit TModel26(std::string_view className)
        : TComputingMember(model26::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel26F, TModel26)
TAVIX_MEMBER_CLASS(TModel26H, TModel26)

} // namespace tavix
