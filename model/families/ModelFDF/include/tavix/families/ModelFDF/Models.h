#pragma once
// The fracture-cave family with F-type (exponential) changing storage: ModelFD's
// members (tavix/families/ModelFD/Models.h) with the amplitude law ("21.1"
// CphiD and "21.2" alphaD, copied to "9.14" and "9.16") on the whole value, the
// M members' M/s^2 included.

#include "tavix/families/ModelFD/Models.h"

namespace tavix {

namespace ModelFDF {
// Every row of the family (ModelFD's rows with the F law).
std::span<const families::TMemberSpec> MemberTable();
} // namespace ModelFDF

using TModelFDFBase = TCaveMember<&ModelFDF::MemberTable>;

TAVIX_MEMBER_CLASS(TModelFD1F, TModelFDFBase)
TAVIX_MEMBER_CLASS(TModelFD2F, TModelFDFBase)
TAVIX_MEMBER_CLASS(TModelFD3F, TModelFDFBase)
TAVIX_MEMBER_CLASS(TModelFD4F, TModelFDFBase)
TAVIX_MEMBER_CLASS(TModelFD5F, TModelFDFBase)
TAVIX_MEMBER_CLASS(TModelFD6F, TModelFDFBase)
TAVIX_MEMBER_CLASS(TModelFD7F, TModelFDFBase)
TAVIX_MEMBER_CLASS(TModelFD8F, TModelFDFBase)
TAVIX_MEMBER_CLASS(TModelFD9F, TModelFDFBase)
TAVIX_MEMBER_CLASS(TModelFD10F, TModelFDFBase)

} // namespace tavix
