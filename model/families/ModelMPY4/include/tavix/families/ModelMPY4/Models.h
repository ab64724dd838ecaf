#pragma once
// The descriptors of the partially penetrating well in a two-zone radial
// composite: the layer's top and bottom no-flow or held by a gas cap or bottom
// water, infinite or in a closed or constant-pressure circle, with constant,
// F-type, H-type or no wellbore storage (suffix W). Every row is its identifier
// decoded onto the shared kernels (tavix/families/common/DescriptorRows.h): the
// vertical eigen-series, each mode's radial term the well in the two zones (the
// shared N-zone composite on the mode's argument), the fit skin and the storage
// once on the whole; the depths as the partially penetrating descriptors of
// ModelMPY3 take them.
//
// TModelMPY43F, F-type storage in the constant-pressure circle, has the code
// and the identifier of its name ("AAAABEEKBAA", F storage and the circle at
// constant pressure); the class of the member tables declared TModelMPY43's code
// and TModelMPY42's identifier, which nothing could reach.

#include "tavix/families/ModelMPY3/Models.h"

#include <span>

namespace tavix {

namespace ModelMPY4 {
// Every row of the family.
std::span<const families::TMemberSpec> MemberTable();
} // namespace ModelMPY4

using TModelMPY4Partial = TPartialDescriptorOf<&ModelMPY4::MemberTable>;

TAVIX_MEMBER_CLASS(TModelMPY41, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY41F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY41H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY41W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY42, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY42F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY42H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY42W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY43, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY43F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY43H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY43W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY44, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY44F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY44H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY44W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY45, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY45F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY45H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY45W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY46, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY46F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY46H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY46W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY47, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY47F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY47H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY47W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY48, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY48F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY48H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY48W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY49, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY49F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY49H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY49W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY410, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY410F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY410H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY410W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY411, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY411F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY411H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY411W, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY412, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY412F, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY412H, TModelMPY4Partial)
TAVIX_MEMBER_CLASS(TModelMPY412W, TModelMPY4Partial)

} // namespace tavix
