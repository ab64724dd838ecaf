#pragma once
// Image-well geometry and image terms shared by the boundary kernels, and the
// straight-line interpolation they use. Dimensionless quantities throughout (tD
// dimensionless time, s Laplace variable, distances in well radii unless stated).

#include <vector>

namespace tavix {

// Distance of the n-th image (n = 1, 2, ...) between two parallel boundaries at
// distances A and B from the well: A ((n+1) div 2) + B (n div 2); the "2" forms are
// the mirror B ((n+1) div 2) + A (n div 2). The Y and Rect forms are the same
// formulas under the names the kernels use.
double ImageDistanceX1(int n, double A, double B);
double ImageDistanceY1(int n, double A, double B);
double ImageDistanceX2(int n, double A, double B);
double ImageDistanceY2(int n, double A, double B);
double RectImageDistanceX1(int n, double A, double B);
double RectImageDistanceX2(int n, double A, double B);
double RectImageDistanceY1(int n, double A, double B);
double RectImageDistanceY2(int n, double A, double B);

// Images of a well in a wedge of angle pi/N (N >= 2) between a fault along the
// polar axis and one at angle pi/N, the well at distance D1 from the first and D2
// from the second. Distances receives 2N + 1 elements: [j], j = 1..2N-1, is the
// distance from the well to the image in slot j, [2N] = 1 (the well's own term, one
// wellbore radius); [0] is unused. N < 2, N > 100000 or a NaN distance gives the
// two elements {0, NaN}.
void WedgeImageDistances(int N, std::vector<double>& Distances, double D1, double D2);
// Slot of the image with the k-th smallest polar angle (k = 1..2N-1): Slots[2i-1] =
// 2N - 2i + 1, Slots[2i] = 2i; Slots has 2N + 1 elements and Slots[2N] = 0.
void WedgeImageSlots(int N, std::vector<int>& Slots);

// Real-time line-source image of the two-zone composite family:
// (b/2) E1(o) exp(t) with o = (a/b) d^2/(4 tD), t = -c^2 (1 - a/b)/(4 tD), taken
// through the rational form of E1 beyond o = 300, and 0 where it underflows.
double CompositeImageTerm(double tD, double a, double b, double c, double d);
// Laplace-space line source of the dual-porosity families: K0(rD sqrt(s f))/s,
// f = (omega (1 - omega) s + lambda)/(lambda + (1 - omega) s).
double DualPorosityLineSource(double s, double rD, double omega, double lambda);
// Laplace-space image term of the double-permeability families (p3, p4 unused).
double DualPermImageTermLaplace(double s, double r, double p3, double p4, double lambda,
                                double omega, double kappa);
// Its Stehfest inversion with N = 8 at tD > 0 (NaN for tD <= 0).
double DualPermImageTerm(double tD, double r, double p3, double p4, double lambda, double omega,
                         double kappa);

// K0(sqrt(s) |(t, 0) - image|) for the image at polar coordinates (2R, theta), in
// the frame of the fracture axis: K0(sqrt(s) sqrt((2R sin(theta) - t)^2 +
// (2R cos(theta))^2)).
double ImageK0Integrand(double t, double R, double theta, double s);
// Step n (n = 1, 2, ...; at most 20) of the extended trapezoid rule for the integral
// of ImageK0Integrand over [a, b]; refines Result in place. n outside 1..20 sets NaN.
void ImageK0TrapezoidStep(double& Result, int n, double a, double b, double R, double theta,
                          double s);
// The trapezoid rule refined until two successive results agree to 1e-8 relative,
// at most ten levels (513 integrand evaluations).
void ImageK0TrapezoidIntegral(double& Result, double a, double b, double R, double theta, double s);

// Straight line through (x1, y1) and (x2, y2) at x; NaN when x1 = x2.
double LinearInterpolate(double x, double x1, double y1, double x2, double y2);

} // namespace tavix
