#pragma once
// The double-permeability family with one skin and H-type (error-function) changing
// storage: model10's root and members (tavix/families/model10/Models.h) with the
// amplitude law ("21.1" CphiD and "21.2" its time factor, copied to "9.14" and
// "9.16") applied to the whole bounded response, the boundary members as the root.

#include "tavix/families/model10/Models.h"

namespace tavix {

namespace model10H {
// Every row of the family, the root first (model10's rows with the H law).
std::span<const families::TMemberSpec> MemberTable();
} // namespace model10H

class Tmodel10H : public families::TComputingMember {
public:
    Tmodel10H() : Tmodel10H("Tmodel10H") {}

protected:
    explicit Tmodel10H(std::string_view className)
        : TComputingMember(model10H::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(Tmodel10H11, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H12, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H21, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H22, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H23, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H31, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H32, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H33, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H34, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H35, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H36, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H41, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H42, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H43, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H51, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H52, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H53, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H61, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H62, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H71, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H72, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H73, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H81, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H82, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H83, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H91, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H92, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H93, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H94, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H95, Tmodel10H)
TAVIX_MEMBER_CLASS(Tmodel10H96, Tmodel10H)

} // namespace tavix
