#pragma once
// The vertical-fracture descriptors of two radial zones and without storage: a
// vertical well cut by a fracture of uniform flux (TModelMPY51 to 53), infinite
// conductivity (54 to 56) or finite conductivity (57 to 59), at the centre of
// two radial zones inside a closed or a constant-pressure circle with constant,
// F-type, H-type or no storage, and, without storage, in a homogeneous
// reservoir infinite or inside a circle and in two zones infinite.
//
// Each row is its identifier read with its fracture block
// (tavix/families/common/FractureDescriptorRows.h): lengths and tD on the
// half-length, the circles and zones about the fracture's centre. The Python
// side answers the members' identifiers with the same curves.

#include "tavix/families/common/FractureDescriptorRows.h"

#include <span>

namespace tavix {

namespace ModelMPY5 {
std::span<const families::TMemberSpec> MemberTable();
} // namespace ModelMPY5

using TFractureCompositeDescriptor = families::TFractureDescriptor<&ModelMPY5::MemberTable>;

TAVIX_MEMBER_CLASS(TModelMPY51, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY52, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY51F, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY52F, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY51H, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY52H, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY51W, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY52W, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY53, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY53F, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY53H, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY53W, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY54, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY55, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY54F, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY55F, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY54H, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY55H, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY54W, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY55W, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY56, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY56F, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY56H, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY56W, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY57, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY58, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY57F, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY58F, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY57H, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY58H, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY57W, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY58W, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY59, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY59F, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY59H, TFractureCompositeDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY59W, TFractureCompositeDescriptor)

} // namespace tavix
