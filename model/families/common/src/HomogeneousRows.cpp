// The kernels of the homogeneous-reservoir families' rows (HomogeneousRows.h).

#include "tavix/families/common/HomogeneousRows.h"

#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"

#include <cmath>

namespace tavix::families {

// The well's K1/K0 from the scaled pair, to rounding: the polynomial set's
// 2.4e-7 would be amplified by the Stehfest weights (to 8e6 for twelve terms).
double HomogeneousKernel(double s, double cd, double skin) {
    const double u = std::sqrt(s / std::exp(2.0 * skin));
    return 1.0 / (s * (u * BesselK1OverK0(u) + cd * s));
}

// The circle's coefficient and the well's admittance from the scaled functions
// as well (Media.h), to rounding: the polynomial set's errors, up to 3e-10 of
// the closed circle's value where its radius is a few tenths of a Laplace
// argument, put 7e-4 into the pseudo-steady decline through fourteen terms.
// reD in effective well radii: the circle at u reD.
double CircleKernel(double s, double cd, double skin, double reD, bool closed) {
    const double u = std::sqrt(s / std::exp(2.0 * skin));
    const double c = OuterCircleCoefficient(
        closed ? TOuterBoundary::Closed : TOuterBoundary::ConstantPressure, u * reD, u);
    return 1.0 / (s * (cd * s + RadialAdmittance(u, c)));
}

TKernelResult HomogeneousWell(double s, const TKernelCall& call) {
    if (call.Images != nullptr) {
        return BoundedWellTerm(s, THomogeneousMedium{}, call.In[0], call.In[1], *call.Images);
    }
    return KernelValue(HomogeneousKernel(s, call.In[0], call.In[1]));
}

TKernelResult HomogeneousCircle(double s, const TKernelCall& call) {
    const bool closed = call.Spec.Boundary.Sides[0] == 'N';
    return KernelValue(CircleKernel(s, call.In[0], call.In[1], call.In[2], closed));
}

} // namespace tavix::families
