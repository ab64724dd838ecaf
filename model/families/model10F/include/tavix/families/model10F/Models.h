#pragma once
// The double-permeability family with one skin and F-type (exponential) changing
// storage: model10's root and members (tavix/families/model10/Models.h) with the
// amplitude law ("21.1" CphiD and "21.2" its time factor, copied to "9.14" and
// "9.16") applied to the whole bounded response, the boundary members as the root.

#include "tavix/families/model10/Models.h"

namespace tavix {

namespace model10F {
// Every row of the family, the root first (model10's rows with the F law).
std::span<const families::TMemberSpec> MemberTable();
} // namespace model10F

class Tmodel10F : public families::TComputingMember {
public:
    Tmodel10F() : Tmodel10F("Tmodel10F") {}

protected:
    explicit Tmodel10F(std::string_view className)
        : TComputingMember(model10F::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(Tmodel10F11, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F12, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F21, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F22, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F23, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F31, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F32, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F33, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F34, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F35, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F36, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F41, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F42, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F43, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F51, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F52, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F53, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F61, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F62, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F71, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F72, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F73, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F81, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F82, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F83, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F91, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F92, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F93, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F94, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F95, Tmodel10F)
TAVIX_MEMBER_CLASS(Tmodel10F96, Tmodel10F)

} // namespace tavix
