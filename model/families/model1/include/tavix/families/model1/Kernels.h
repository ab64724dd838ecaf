#pragma once
// The kernels the homogeneous family is composed of; its boundaries of straight
// lines are the families' shared image library (tavix/families/common/Images.h).
// Every quantity is dimensionless: distances in well radii, tD on the true well
// radius, s the Laplace variable of tD.

namespace tavix::model1 {

// ---- Laplace kernels ----------------------------------------------------------

// The vertical well with storage CD and skin S in an infinite reservoir, on the
// effective well radius rw e^-S: u = sqrt(s) e^-S, 1 / (s (u K1(u)/K0(u) + CD s)).
double HomogeneousKernel(double s, double cd, double skin);

// A well at the centre of a circle of radius reD effective well radii, closed
// (no-flow) or at constant pressure; beyond u reD = 25 the infinite kernel.
double CircleKernel(double s, double cd, double skin, double reD, bool closed);

} // namespace tavix::model1
