#pragma once
// The descriptors of the vertical well without wellbore storage, in a homogeneous
// reservoir or a radial composite of two, three or four zones, infinite or in a
// closed or constant-pressure circle, and of the partially penetrating well
// without storage (the layer's top and bottom no-flow or at constant pressure,
// infinite or in a circle); and the finite-conductivity fracture in an infinite
// two-zone composite with constant, F-type or H-type storage (its fracture
// block's kernel, lengths and tD on the half-length, "10.1" the zone's radius).
//
// Every row is its identifier decoded onto the shared kernels
// (tavix/families/common/DescriptorRows.h): the N-zone composite on the
// effective well radius, the vertical eigen-series with the well in its zones or
// circle per mode. The partially penetrating rows take the open interval's
// depths from the fit list's kh, kv and top of the interval and the record's
// thickness (model22::ConvertDepths, one way).

#include "tavix/families/common/DescriptorRows.h"
#include "tavix/families/common/FractureDescriptorRows.h"
#include "tavix/families/model22/Models.h"

#include <span>
#include <string_view>

namespace tavix {

namespace ModelMPY3 {
// Every row of the family.
std::span<const families::TMemberSpec> MemberTable();
} // namespace ModelMPY3

// The partially penetrating descriptors of a family: the composition, then the
// interval's depths scaled by sqrt(kh/kv).
template <std::span<const families::TMemberSpec> (*Table)()>
class TPartialDescriptorOf : public families::TDescriptorOf<Table> {
public:
    void ToDimensionless(const TWellDataRecord& well) override {
        families::TDescriptorOf<Table>::ToDimensionless(well);
        model22::ConvertDepths(*this, well);
    }

protected:
    using families::TDescriptorOf<Table>::TDescriptorOf;
};

using TModelMPY3Radial = families::TDescriptorOf<&ModelMPY3::MemberTable>;
using TModelMPY3Partial = TPartialDescriptorOf<&ModelMPY3::MemberTable>;

// The finite-conductivity fracture in two infinite zones.
TAVIX_MEMBER_CLASS(TModelMPY3, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY3F, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY3H, TModelMPY3Radial)
// Homogeneous and radial composites of two to four zones, without storage.
TAVIX_MEMBER_CLASS(TModelMPY31, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY32, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY33, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY34, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY35, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY36, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY37, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY38, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY39, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY310, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY311, TModelMPY3Radial)
TAVIX_MEMBER_CLASS(TModelMPY312, TModelMPY3Radial)
// Partially penetrating, without storage.
TAVIX_MEMBER_CLASS(TModelMPY313, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY314, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY315, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY316, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY317, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY318, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY319, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY320, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY321, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY322, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY323, TModelMPY3Partial)
TAVIX_MEMBER_CLASS(TModelMPY324, TModelMPY3Partial)

} // namespace tavix
