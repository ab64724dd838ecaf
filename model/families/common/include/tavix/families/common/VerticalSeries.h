#pragma once
// The vertical eigen-series of a well open over part of a layer: the pressure
// averaged over the open interval of a uniform-flux source, as a sum over the
// layer's vertical modes, each mode carrying a radial term that the caller
// supplies (a line source K0, its images in a lateral boundary, a finite-radius
// well in a circle ...).
//
// Geometry (all lengths in well radii, the vertical ones scaled by the
// anisotropy sqrt(kh/kv)): a layer of thickness hD, depth z measured down from
// its top, the open interval from z1D to z2D, b = (z2D - z1D)/hD. The top and
// the bottom are each no-flow or at constant pressure. The eigenvalues are
// lambda_n = nu_n pi/hD with nu_n = n (both faces of one kind) or n - 1/2 (one of
// each), n = 1, 2 ...; the eigenfunctions are cosines from a no-flow top and
// sines from a constant-pressure top. With both faces no-flow there is also the
// zero mode, the fully penetrating well.
//
// The series (s times the Laplace-space pressure for a radial term that is the
// Laplace transform's s multiple, e.g. K0):
//
//   V(s) = [R(sqrt s)] + 2/(b pi)^2 sum_n a_n R(sqrt(lambda_n^2 + s)),
//   a_n = (f(lambda_n z2D) - f(lambda_n z1D))^2 / nu_n^2,
//
// f = sin below a no-flow top, cos below a constant-pressure top, the bracket
// only with both faces no-flow. For R = K0 and no images, V/s is the uniform-flux
// partially penetrating well; at s = 0 without the zero mode V is its late
// pseudo-skin.
//
// The sum is taken until the rest falls below the tolerance: the terms up to M
// directly, the rest (n > M) from the weights' harmonic form, a_n nu_n^2 =
// 1 +- cos(2 lambda z2D)/2 +- cos(2 lambda z1D)/2 - cos(lambda (z2D - z1D)) -+
// cos(lambda (z1D + z2D)) (harmonics of one frequency merged), each harmonic
// summed against g(n) = R(eps_n)/nu_n^2 by the Euler transform of its
// oscillation (one table of differences for all), or, where it barely
// oscillates over the rest, by Euler-Maclaurin: the harmonic that does not
// oscillate on a few 8-point Gauss-Legendre panels in 1/n, the slow ones on one
// shared set of 16-point panels. M starts at 32 (more where a harmonic needs a
// few more terms to oscillate fast enough for the Euler transform) and doubles
// until the rest's error estimate is below the tolerance; at the cap the series
// has no value (NoConvergence). A fixed count of terms that depends on b alone
// leaves the late pseudo-skin of a thick or anisotropic layer short by up to a
// few tenths; this sum does not.
//
// Far out (eps >= 2) the radial term is taken from a 16-point Chebyshev
// interpolant of eps R(eps) in 1/eps, built once per series from 16 calls, when
// its last coefficients show it holds to a tenth of the tolerance (a finite-
// radius source does; a line source's e^-eps does not, and is then called at
// every term). So a series of the finite-radius source costs 16 calls of R
// where s is large enough for every eps to be far, and 2 to 3 M at small s.
//
// Pure and reentrant. The radial term must be smooth in eps > 0 and decay as eps
// grows (exponentially, or at least like 1/eps).

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/StorageLaws.h"

#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

namespace tavix::families {

enum class TFace : unsigned char { NoFlow, ConstantPressure };

struct TOpenInterval {
    double HD = 0.0;  // layer thickness
    double Z1D = 0.0; // top of the open interval, below the top of the layer
    double Z2D = 0.0; // bottom of the open interval
    TFace Top = TFace::NoFlow;
    TFace Bottom = TFace::NoFlow;

    double Penetration() const { return (Z2D - Z1D) / HD; }
};

// The interval from the dimensionless list's z1D, z2D and b (hD = (z2D - z1D)/b).
TOpenInterval IntervalFromDepths(double z1D, double z2D, double b, TFace top, TFace bottom);

// Ok, or OutOfRange naming what is wrong: hD not a positive number, b outside
// (0, 1], the open interval outside the layer. Checked before any series runs.
TKernelResult CheckOpenInterval(const TOpenInterval& interval);

// A non-owning reference to the radial term eps -> R(eps) (NaN: no value).
class TRadialTerm {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TRadialTerm>)
        TRadialTerm(const F& f) // NOLINT: a reference to any callable
        : Object_(&f), Call_([](const void* object, double eps) {
              return (*static_cast<const F*>(object))(eps);
          }) {}
    double operator()(double eps) const { return Call_(Object_, eps); }

private:
    const void* Object_;
    double (*Call_)(const void*, double);
};

struct TVerticalSeriesLimits {
    double Tolerance = 1e-10; // relative, on the whole sum
    int Cap = 32768;          // the most terms taken directly
    bool ZeroMode = true;     // the bracket of the no-flow layer (leave it out at s = 0)
};

struct TVerticalSeriesValue {
    TKernelResult Sum;   // V(s), or no value and why
    int DirectTerms = 0; // M: how many terms were summed one by one
};

// V(s) for s >= 0 (s = 0 only without the zero mode).
TVerticalSeriesValue VerticalSeries(double s, const TOpenInterval& interval, TRadialTerm radial,
                                    const TVerticalSeriesLimits& limits = {});

// K0(x) for x > 0 at full double accuracy (0 far out): the line source's radial term.
double LineSourceK0(double x);

// The finite-radius (cylinder) source: the well's own face carries the flux, so
// the mode's pressure at the well is K0(e)/(e K1(e)) (storage then dominates the
// earliest times, as it does at a real well); and the field of that well at a
// distance d (an image), K0(d e)/(e K1(e)). From the scaled functions: no
// overflow or underflow at any e > 0.
double CylinderSource(double e);
double CylinderSourceAt(double e, double d);

// The finite-radius well at the centre of a circle of radius reD (> 1) well
// radii, closed or at constant pressure: (K0(e) + c I0(e))/(e (K1(e) - c I1(e)))
// with the outer circle's coefficient c (Media.h), from the scaled functions;
// where the circle's part no longer changes a double ((reD - 1) e above
// CircleReach: it is of the order e^(-2 (reD - 1) e) of the well's own),
// CylinderSource(e).
inline constexpr double CircleReach = 20.0;
double CylinderSourceInCircle(double e, double reD, TOuterBoundary outer);

// The late pseudo-skin of the uniform-flux interval: V(0) of the line source
// without the zero mode; meaningful for a no-flow layer (the other layers level
// off instead).
TVerticalSeriesValue PartialPenetrationPseudoSkin(const TOpenInterval& interval,
                                                  const TVerticalSeriesLimits& limits = {});

// ---- The well's own source, summed in time ------------------------------------------
//
// Where every mode's radial term is one function R of the mode's argument
// eps = sqrt(lambda^2 + s) whose Laplace original rho is known in closed form or
// from a table (R(sqrt p) = int_0^inf e^(-p tau) rho(tau) dtau: the well's own
// source, not its images or a boundary), the series is the Laplace transform of a
// product in time: rho times the vertical slab factor F(tau) of the interval, the
// mean over the interval of its own uniform source's vertical spread (the source
// functions' product form),
//
//   V(s) = [R(sqrt s)] + int_0^inf e^(-s tau) rho(tau) (F(tau) - Z) dtau,
//
// Z = 1 for the zero mode of a no-flow layer, else 0. F - Z is the mode sum
// (2/(b pi)^2) sum a_n e^(-lambda_n^2 tau) late, and early the interval's images in
// the two faces (integrals of erfc, closed form). With Phi0 = F(0) - Z taken out as
// Phi0 e^(-kappa tau) (kappa = lambda_1^2; its transform is Phi0 R(sqrt(s + kappa)))
// the rest vanishes at both ends; on x = ln tau it is analytic in a strip of
// half-width nearly pi/2 for every s >= 0, so the trapezoidal rule on x with the
// step 0.3 holds to about e^(-30) of the value. Every feature of the integrand (the
// interval's length, its distances from the faces, the layer's thickness, the well's
// radius) is a transition of width about 1 in ln tau, so one step serves every
// geometry: about 150 nodes from tau = e^-32 to where e^(-kappa tau) is below e^-44.
// The weights of an interval and source are computed once and kept per thread (the
// last four); each V(s) is then about 28 exponentials (nodes with s tau in [0.01,
// 40]; the nodes below from six moments, the rest negligible) and one or two R.
// The rule is checked when the weights are made: the rule on every other node (step
// 0.6) within the square root of the tolerance puts this one within it (its error
// falls like e^(-c/step)). A series that cannot be summed so (s above 1e8, a layer
// thicker than the cylinder's table reaches, the check failing) is VerticalSeries'.

// The well's own source: its radial term R and its original rho.
struct TWellSource {
    enum class TKind : unsigned char {
        Line,     // K0(eps); rho = e^(-1/4tau)/(2 tau)
        Cylinder, // CylinderSource(eps); rho from a table (tables/make_tables.py)
        // Up to two uniform-flux strips along a line through the well, the field at
        // the well: sum_k Weight[k] IntegralK0(Reach[k] eps)/eps (a fracture of
        // half-length xf seen at x: Reach = xf + x, xf - x, Weight 1/(2 xf) each);
        // rho = sum_k Weight[k] sqrt(pi/tau)/2 erf(Reach[k]/(2 sqrt tau)). A reach
        // of 0 adds nothing.
        Strips,
    };
    TKind Kind = TKind::Cylinder;
    std::array<double, 2> Weight{};
    std::array<double, 2> Reach{};

    double operator()(double eps) const; // R(eps)
};

// The finite-radius well itself (CylinderSource).
inline constexpr TWellSource FiniteRadiusWell{};

// V(s) of the well's own source over the open interval, as VerticalSeries' with
// R = source (the same limits: the zero mode, the tolerance), summed in time.
TVerticalSeriesValue WellSeries(double s, const TOpenInterval& interval, const TWellSource& source,
                                const TVerticalSeriesLimits& limits = {});

// The same source spread uniformly over another interval [e1D, e2D] of the layer
// (a fracture's wings), its pressure averaged over the open interval: the weights
// (f(lambda z2D) - f(lambda z1D)) (f(lambda e2D) - f(lambda e1D)) / nu_n^2 and the
// factor 2/(pi^2 b b_e), b_e = (e2D - e1D)/hD; the zero mode as above. Summed in
// time only (a failed check gives no value), the tolerance relative to the larger
// of the value and its late limit (a coupling that has not begun yet is close to
// 0 against what it will be).
TVerticalSeriesValue WellSeriesBetween(double s, const TOpenInterval& interval, double e1D,
                                       double e2D, const TWellSource& source,
                                       const TVerticalSeriesLimits& limits = {});

// The well's own source and a part of the radial term that only the first modes
// feel (the field of a boundary's images, an outer circle's part), below a
// double's resolution against the source past the argument reach (the caller's
// own criterion, where near gives 0): the source's series summed in time, and the
// near part over the few modes with eps_n <= reach (with the zero mode) one by
// one. Where more than NearModeBound modes lie within reach, the whole radial term
// source + near is VerticalSeries'.
inline constexpr int NearModeBound = 4096;
TVerticalSeriesValue WellSeriesWithNearModes(double s, const TOpenInterval& interval,
                                             const TWellSource& source, TRadialTerm near,
                                             double reach,
                                             const TVerticalSeriesLimits& limits = {});

// V(s) of the finite-radius well at the centre of a circle of radius reD (> 1) well
// radii, closed or at constant pressure (CylinderSourceInCircle per mode; an
// infinite outer boundary is the well alone): the well's own field summed in time,
// the circle's part over the few modes with (reD - 1) eps <= CircleReach
// (WellSeriesWithNearModes). reD not above 1 or
// not a number: OutOfRange.
TVerticalSeriesValue WellInCircleSeries(double s, const TOpenInterval& interval, double reD,
                                        TOuterBoundary outer,
                                        const TVerticalSeriesLimits& limits = {});

// Storage and skin on a series' well (radius 1) act once on its whole response
// through SeriesWellPressure (StorageLaws.h): a skin below 0 as the well of the
// effective radius.

// The finite-radius well open over the whole layer of thickness hD (well radii)
// between its two faces, storage CD and skin S as above (the gas cap and bottom
// water, bottom-water recharge).
TKernelResult WholeLayerWell(double s, double cd, double skin, double hD, TFace top, TFace bottom);

} // namespace tavix::families
