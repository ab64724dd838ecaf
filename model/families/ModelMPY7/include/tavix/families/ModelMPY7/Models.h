#pragma once
// The partially opened infinite-conductivity fracture descriptors with changing
// or no storage: a vertical well cut by a fracture of infinite conductivity (the
// uniform-flux fracture read at 0.732 half-lengths, per vertical mode) open
// over part of the layer's height, homogeneous (TModelMPY71, 73) or in two radial
// zones (72, 74), between a closed top and bottom (71, 72) or both at constant
// pressure (73, 74), with F-type or H-type storage, and without storage between
// closed ones. The constant-storage members are the partially opened family's
// (ModelPO).
//
// Each row is its identifier read with its fracture block
// (tavix/families/common/FractureDescriptorRows.h): lengths and tD on the
// half-length, the vertical ones scaled by sqrt(kh/kv), the open part's depths
// converted from the fit list and the record. The Python side answers the
// members' identifiers with the same curves.

#include "tavix/families/common/FractureDescriptorRows.h"

#include <span>

namespace tavix {

namespace ModelMPY7 {
std::span<const families::TMemberSpec> MemberTable();
} // namespace ModelMPY7

using TPartialInfiniteConductivityDescriptor =
    families::TFractureDescriptor<&ModelMPY7::MemberTable>;

TAVIX_MEMBER_CLASS(TModelMPY71F, TPartialInfiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY72F, TPartialInfiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY71H, TPartialInfiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY72H, TPartialInfiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY71W, TPartialInfiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY72W, TPartialInfiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY73F, TPartialInfiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY74F, TPartialInfiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY73H, TPartialInfiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY74H, TPartialInfiniteConductivityDescriptor)

} // namespace tavix
