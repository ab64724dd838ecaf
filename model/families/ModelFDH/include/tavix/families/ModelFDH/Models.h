#pragma once
// The fracture-cave family with H-type (error-function) changing storage: ModelFD's
// members (tavix/families/ModelFD/Models.h) with the amplitude law ("21.1"
// CphiD and "21.2" alphaD, copied to "9.14" and "9.16") on the whole value, the
// M members' M/s^2 included.

#include "tavix/families/ModelFD/Models.h"

namespace tavix {

namespace ModelFDH {
// Every row of the family (ModelFD's rows with the H law).
std::span<const families::TMemberSpec> MemberTable();
} // namespace ModelFDH

using TModelFDHBase = TCaveMember<&ModelFDH::MemberTable>;

TAVIX_MEMBER_CLASS(TModelFD1H, TModelFDHBase)
TAVIX_MEMBER_CLASS(TModelFD2H, TModelFDHBase)
TAVIX_MEMBER_CLASS(TModelFD3H, TModelFDHBase)
TAVIX_MEMBER_CLASS(TModelFD4H, TModelFDHBase)
TAVIX_MEMBER_CLASS(TModelFD5H, TModelFDHBase)
TAVIX_MEMBER_CLASS(TModelFD6H, TModelFDHBase)
TAVIX_MEMBER_CLASS(TModelFD7H, TModelFDHBase)
TAVIX_MEMBER_CLASS(TModelFD8H, TModelFDHBase)
TAVIX_MEMBER_CLASS(TModelFD9H, TModelFDHBase)
TAVIX_MEMBER_CLASS(TModelFD10H, TModelFDHBase)

} // namespace tavix
