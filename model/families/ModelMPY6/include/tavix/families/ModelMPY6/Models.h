#pragma once
// The partially opened uniform-flux fracture descriptors: a vertical well cut
// by a fracture of uniform flux open over part of the layer's height, in a
// homogeneous reservoir (TModelMPY61, 62, 65, 67, 69, 611) or two radial zones
// (63, 64, 66, 68, 610, 612), inside a closed (61, 63) or constant-pressure
// circle (62, 64) with constant, F-type, H-type or no storage, or laterally
// infinite with F-type, H-type or no storage between a top and a bottom each
// closed or at constant pressure. The constant-storage infinite members are the
// partially opened family's (ModelPO).
//
// Each row is its identifier read with its fracture block
// (tavix/families/common/FractureDescriptorRows.h): lengths and tD on the
// half-length, the vertical ones scaled by sqrt(kh/kv), the open part's depths
// converted from the fit list and the record. The Python side answers the
// members' identifiers with the same curves.

#include "tavix/families/common/FractureDescriptorRows.h"

#include <span>

namespace tavix {

namespace ModelMPY6 {
std::span<const families::TMemberSpec> MemberTable();
} // namespace ModelMPY6

using TPartialUniformFluxDescriptor = families::TFractureDescriptor<&ModelMPY6::MemberTable>;

TAVIX_MEMBER_CLASS(TModelMPY61, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY62, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY63, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY64, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY61F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY62F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY63F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY64F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY65F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY66F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY65H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY66H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY61H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY62H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY63H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY64H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY65W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY66W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY61W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY62W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY63W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY64W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY67F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY68F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY67H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY68H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY67W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY68W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY69F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY610F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY69H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY610H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY69W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY610W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY611F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY612F, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY611H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY612H, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY612W, TPartialUniformFluxDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY611W, TPartialUniformFluxDescriptor)

} // namespace tavix
