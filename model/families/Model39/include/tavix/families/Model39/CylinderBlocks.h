#pragma once
// The horizontal well in a dual-porosity reservoir of cylindrical matrix blocks
// with transient interporosity flow (TModel3931): the slab well's uniform-flux
// line source between the closed top and bottom (SlabWell.h, its sums
// continued until they no longer count) at u = s f(s) of the shared transient
// medium with cylinders (Media.h). Lengths and tD on the well's half-length L,
// CD on L; the pressure one well radius above the axis in the isotropic frame
// (zD = zwD + rwD LD).
//
// Dimensionless list: "9.1" CD, "17.2" S, "37.2" LD = (L/h) sqrt(kv/kh),
// "37.1" rwD = rw/L, "37.3" zwD, "19.2" omega, "19.3" lambda.

#include "tavix/families/common/MemberModel.h"

namespace tavix {

namespace Model39 {

// In: CD, S, LD, rwD, zwD, omega, lambda.
families::TKernelResult CylinderBlockWellKernel(double s, const families::TKernelCall& call);

} // namespace Model39

// The conversions of LD and rwD from the fit list and the well record.
class TCylinderBlockWell : public families::TComputingMember {
public:
    void ToDimensionless(const TWellDataRecord& well) override;

protected:
    explicit TCylinderBlockWell(std::string_view className);
};

TAVIX_MEMBER_CLASS(TModel3931, TCylinderBlockWell)

} // namespace tavix
