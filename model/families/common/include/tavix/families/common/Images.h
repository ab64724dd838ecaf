#pragma once
// The image wells of the boundaries made of straight lines (a fault, a channel,
// a U, a rectangle, a wedge), and the exact wedge for any angle, for every
// medium, in Laplace space.
//
// Frame: distances in well radii rw (the physical ones: the skin moves the well
// face, never a boundary), s the Laplace variable of tD. A side is 'N' (no-flow)
// or 'P' (constant pressure). Every image is the mirror of the well in the sides
// it was reflected in; its sign is the product of -1 for each reflection in a
// constant-pressure side and is never given per member.
//
// Placement. The images of a medium with transfer function f(s) are the mirrors
// of the finite well: each adds K0(d z)/(s u K1(u)), z = sqrt(s f(s)) and
// u = z e^-S, to the reservoir's pressure at the well, which wellbore storage
// and skin then act on as a whole (BoundedWellTerm of Media.h), inverted once.
// The image "field" below is the dimensionless sum sum sign K0(d z) at
// sigma = z^2 = s f(s); a member passes it to its well term (TKernelCall::Images).
//
// Bad input: a distance that is zero, negative or not finite, a wedge angle
// outside (0, 360) degrees or a side kind other than 'N' and 'P' gives no value
// with the status OutOfRange before any loop. A sum that reaches its cap gives
// no value with the status NoConvergence.

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace tavix::families {

// +1 for 'N', -1 for 'P' (0 for anything else: checked before use).
int SideSign(char kind);

// ---- Boundaries of straight lines at right angles ------------------------------------

// The walls of one direction: none, one wall A away, or a strip between a wall
// A away on one side and one B away on the other. Side numbers the walls in the
// member's order of sides (for the reflection counts of TImage).
struct TWalls {
    int Count = 0; // 0, 1 or 2
    double A = 0;
    double B = 0;
    char KindA = 'N';
    char KindB = 'N';
    int SideA = 0;
    int SideB = 1;
};

// A fault (X one wall), a channel (X a strip), a U (X a strip, Y one wall) or a
// rectangle (both strips), the well at the origin.
struct TLattice {
    TWalls X;
    TWalls Y;
};

// The lattice of a boundary of straight lines around the well, its distances d
// and side kinds in the member's order of sides:
//   Line       d[0] one fault;
//   Channel    d[0], d[1] the two parallel sides;
//   U          d[0] and d[2] the parallel sides, d[1] the closing side;
//   Rectangle  with FirstTwoFace d[0], d[1] face each other (and d[2], d[3]),
//              else d[0], d[2] (and d[1], d[3]).
enum class TStraightShape : unsigned char { Line, Channel, U, Rectangle };
TLattice MakeLattice(TStraightShape shape, std::string_view sides, std::span<const double> d,
                     bool firstTwoFace = false);

// OutOfRange for a distance that is not a positive finite number or a side kind
// that is neither 'N' nor 'P'; Ok otherwise.
TKernelResult CheckLattice(const TLattice& lattice);

// One image: its distance from the well, its sign, and how many times it was
// reflected in each side (in the member's side order, up to four sides).
struct TImage {
    double Distance = 0;
    int Sign = 1;
    std::array<int, 4> Reflections{};
};

// The images of the lattice in shell k (k = 0, 1, ...): those whose orders in the
// two directions have the larger one k. Order 0 of a direction is the well and,
// with one or two walls, its mirror in wall A; order n >= 1 of a strip the
// translations by +-2 n (A + B) and the mirrors 2 A - 2 n (A + B) and
// 2 A + 2 n (A + B). The well itself is left out. Shells beyond the last of a
// direction without a strip are empty. The lattice must have passed CheckLattice.
std::vector<TImage> LatticeShell(const TLattice& lattice, long k);

// Sum of sign K0(d sqrt(sigma)) over every image of the lattice (the well left
// out), sigma > 0. Shell by shell while few shells are needed; where many are
// (small sigma) the exact form through the two directions' one-dimensional heat
// kernels, integral of e^(-sigma t) (Fx(t) Fy(t) - 1)/(2 t) dt, whose factors
// switch to the strips' eigenfunction (tanh and coth) series late.
TKernelResult LatticeImageField(double sigma, const TLattice& lattice);

// When a rectangle's response has settled: the time at which its two strips'
// slowest mode (pi/w, or pi/(2 w) for a strip with one side of each kind) is
// down to e^-23; infinity for a lattice without a strip in both directions,
// whose late approach is no exponential.
double LatticeSettlingTime(const TLattice& lattice);

// Fx(t) of LatticeImageField: sum over the direction's images (the well
// included) of sign exp(-y^2/(4 t)), by images early and by the strip's
// eigenfunctions late; NaN past the term bound.
double WallsHeatFactor(const TWalls& walls, double t);

// ---- Wedges ------------------------------------------------------------------------

// The well in a wedge of angle alpha (radians) from its distances d1 to the side
// at angle 0 and d2 to the side at alpha: its distance from the apex and its angle
// from the first side, cot theta = (d2/d1 + cos alpha)/sin alpha.
struct TWedgePosition {
    double R0 = 0;
    double Theta = 0;
};
TWedgePosition WedgeWellPosition(double alpha, double d1, double d2);

// OutOfRange for an angle outside (0, 360) degrees, a distance that is not a
// positive finite number or a side kind that is neither 'N' nor 'P'.
TKernelResult CheckWedge(double degrees, char kind1, char kind2, double d1, double d2);

// Whether a wedge of that angle has a closed image system: 180/degrees a whole
// number N and, for mixed sides, N even.
bool WedgeImagesClose(double degrees, char kind1, char kind2);

// The 2N - 1 images of a wedge of pi/N by reflections made alternately in side 1
// and side 2, beginning with side 1: image n has a = (n + 1) div 2 reflections in
// side 1 and b = n div 2 in side 2, half-angle phi = a theta + b (alpha - theta)
// and distance 2 R0 |sin phi|. N >= 1; the inputs must have passed CheckWedge.
std::vector<TImage> WedgeImages(int n, char kind1, char kind2, double d1, double d2);

// The same images by the core's sorted-angle construction (WedgeImageDistances),
// signed by the sides each was reflected in; n >= 2.
std::vector<TImage> WedgeImagesByAngle(int n, char kind1, char kind2, double d1, double d2);

// sum sign K0(d sqrt(sigma)) over a closed wedge's images.
TKernelResult WedgeImageField(double sigma, double degrees, char kind1, char kind2, double d1,
                              double d2);

// The exact wedge for any angle and side kinds, at z = sqrt(sigma): the wedge's
// Green function at the well less the plane's line source, at the well itself.
// Its eigenfunction series (orders n pi/alpha for equal side kinds, (n + 1/2)
// pi/alpha for mixed ones) summed in closed form: the images the wedge sees
// directly and a diffraction integral of K0(2 z r0 cosh(t/2)) over t >= 0,
// whose kernel falls like e^(-nu t) with the lowest order nu (Images.cpp).
// The sigma-free part is kept per angle, side kinds and theta. NoConvergence for
// an angle so small that it would hold more than 100000 images.
TKernelResult WedgeBoundaryField(double z, double alpha, char kind1, char kind2, double r0,
                                 double theta);

// The same exact wedge between two points of it, (r1, theta1) and (r2, theta2)
// in polar coordinates about the apex from the first side: the wedge's Green
// function less the plane's line source K0(z |x1 - x2|), the regular part that a
// source at one point sends to the other (WedgeBoundaryField is it at r1 = r2,
// theta1 = theta2). MakeWedgePair keeps its sigma-free part: the images the
// point sees and the diffraction integral's nodes; WedgePairField evaluates it
// at z = sqrt(sigma), NoConvergence for an angle that would hold more than
// 100000 images. The points must lie inside the wedge (0 < theta < alpha).
struct TWedgePair {
    const char* Error = nullptr;
    std::vector<double> ImageDistances; // from the receiving point
    std::vector<double> ImageSigns;
    std::vector<double> ImageLogs; // ln of the distances
    double Nearest = 0;            // r1 + r2, where the diffraction integral starts
    double LogNearest = 0;
    double Closed = 0;            // the coefficient of K0(z (r1 + r2))
    std::vector<double> Stretch;  // the distance R(t) at the nodes
    std::vector<double> Weighted; // quadrature weight times D at the nodes
    std::vector<double> Tail;     // sums of Weighted from each node on
    std::size_t First = 0;        // the first node whose R(t) exceeds Nearest in double
    // From First to each node m, with rho = R/(r1 + r2), the sums of Weighted
    // (rho^2k - 1) and Weighted rho^2k ln rho (k below a fixed count), for K0's
    // series about 0 over the nodes where z R is small (row m - First the sums
    // up to node m; Powers below likewise).
    std::vector<double> Moments;
    std::vector<double> LogStretch; // ln R(t) at the nodes
    // eps = R(t)/(r1 + r2) - 1 at the nodes, and from First to each node m up to
    // the first whose eps passes the series' bound the sums of Weighted eps^n
    // (n from 1 to a fixed count), for K0's Taylor series about z (r1 + r2) over
    // the nodes where z R is large but z R - z (r1 + r2) small.
    std::vector<double> Rise;
    std::vector<double> Powers;
};
TWedgePair MakeWedgePair(double alpha, char kind1, char kind2, double r1, double theta1, double r2,
                         double theta2);

// What the pairs of one wedge share: the diffraction integral's nodes and
// weights and the hyperbolic functions at them, which depend on the angle and
// the side kinds only. Many pairs of one wedge (the interface points of a
// composite zone) are made from one of these at the cost of a few roots and
// logarithms a node each.
struct TWedgeNodes {
    double Alpha = 0;
    char Kind1 = 0;
    char Kind2 = 0;
    std::vector<double> Times;      // t at the nodes
    std::vector<double> Weights;    // the rule's weights
    std::vector<double> HalfSinh;   // sinh(t/2)
    std::vector<double> AngleSinh2; // sinh^2(c t/2), c = pi/alpha
    std::vector<double> AngleCosh;  // cosh(c t/2)
};
TWedgeNodes MakeWedgeNodes(double alpha, char kind1, char kind2);
TWedgePair MakeWedgePair(const TWedgeNodes& nodes, double r1, double theta1, double r2,
                         double theta2);
TKernelResult WedgePairField(double z, const TWedgePair& pair);

// The fields of many pairs at one z, out[k] that of *pairs[k]: the same sums as
// WedgePairField, the K0 of the nodes where z R(t) > 2 from one table of the
// scaled K0 over ln x made for this z (pieces of Chebyshev series, to a few
// units of rounding), so that a set of interface points costs some hundred K0
// in place of thousands.
TKernelResult WedgePairFields(double z, std::span<const TWedgePair* const> pairs,
                              std::span<double> out);

// A wedge's image field at sigma: its closed images where they exist, else the
// exact wedge; 0 where the sides lie beyond 30/sqrt(sigma). OutOfRange also for a
// well within two well radii of the apex.
TKernelResult WedgeField(double sigma, double degrees, char kind1, char kind2, double d1,
                         double d2);

} // namespace tavix::families
