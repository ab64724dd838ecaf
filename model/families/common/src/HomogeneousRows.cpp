// The kernels of the homogeneous-reservoir families' rows (HomogeneousRows.h).

#include "tavix/families/common/HomogeneousRows.h"

#include "tavix/core/BesselFunctions.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"

#include <cmath>

namespace tavix::families {

namespace {

double K0(double x) {
    return BesselKn(0.0, x);
}
double K1(double x) {
    return BesselKn(1.0, x);
}
double I0(double x) {
    return BesselIn(0.0, x);
}
double I1(double x) {
    return BesselIn(1.0, x);
}

} // namespace

// The well's K1/K0 from the scaled pair, to rounding: the polynomial set's
// 2.4e-7 would be amplified by the Stehfest weights (to 8e6 for twelve terms).
double HomogeneousKernel(double s, double cd, double skin) {
    const double u = std::sqrt(s / std::exp(2.0 * skin));
    return 1.0 / (s * (u * BesselK1OverK0(u) + cd * s));
}

double CircleKernel(double s, double cd, double skin, double reD, bool closed) {
    const double u = std::sqrt(s / std::exp(2.0 * skin));
    const double g = u * reD;
    if (g >= 25.0) {
        return 1.0 / (s * (cd * s + u * BesselK1OverK0(u)));
    }
    const double k0 = K0(u);
    const double k1 = K1(u);
    const double i0 = I0(u);
    const double i1 = I1(u);
    if (closed) {
        const double a = K1(g) / I1(g);
        const double top = k0 + a * i0;
        return top / (s * (cd * s * top + u * (k1 - a * i1)));
    }
    const double a = K0(g) / I0(g);
    const double top = k0 - a * i0;
    return top / (s * (cd * s * top + u * (k1 + a * i1)));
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
