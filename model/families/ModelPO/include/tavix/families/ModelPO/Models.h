#pragma once
// The partially opened fracture descriptors with constant storage: a vertical
// well cut by a fracture open over part of the layer's height, of finite
// conductivity (TModelPO1 to PO8: segments that are partially penetrating panels,
// the flow inside the open height), infinite conductivity (PO9 to PO16) or
// uniform flux (PO17 to PO24), homogeneous or in two radial zones, laterally
// infinite between a top and a bottom each closed or at constant pressure. Each
// asks the Python side for its bounds and start values once its codes are in
// the list.
//
// Each row is its identifier read with its fracture block
// (tavix/families/common/FractureDescriptorRows.h): lengths and tD on the
// half-length, the vertical ones scaled by sqrt(kh/kv), the open part's depths
// converted from the fit list and the record. The Python side answers the
// members' identifiers with the same curves.

#include "tavix/families/common/FractureDescriptorRows.h"

#include <span>

namespace tavix {

namespace ModelPO {
std::span<const families::TMemberSpec> MemberTable();
} // namespace ModelPO

using TPartiallyOpenedDescriptor = families::TFractureDescriptor<&ModelPO::MemberTable>;

TAVIX_MEMBER_CLASS(TModelPO1, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO2, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO3, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO4, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO5, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO6, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO7, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO8, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO9, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO10, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO11, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO12, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO13, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO14, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO15, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO16, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO17, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO18, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO19, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO20, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO21, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO22, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO23, TPartiallyOpenedDescriptor)
TAVIX_MEMBER_CLASS(TModelPO24, TPartiallyOpenedDescriptor)

} // namespace tavix
