// The member table of the fracture-cave family: one row per class, on the
// families' generic composition, and the family's kernels.
//
// Every kernel is a sandface function m(s) = S + (the caves' and fractures'
// term) under the constant storage m/(s + CD s^2 m), in tD:
// - the well drilled into a cave: the mean of the line source over the cave's
//   disc, in a closed circle the circle's term added (the scaled Bessel
//   functions: no switch where the circle stops being felt);
// - the partially penetrating cave: the disc source over the cave's height in a
//   layer with no-flow top and bottom, seen at the cave's mid-height, its layer
//   series summed whole (CaveFunctions.h);
// - the radial cave systems: one-dimensional fractures (tanh and sech of their
//   lengths) joined to caves whose discs act on each other through the means of
//   K0 over them, seen from their centre, their rim or a point outside.
// The M members add M/s^2 to that (the composition's linear term), and the F and
// H members multiply the whole by the shared amplitude law.
//
// A skin below 0 is the well of the effective radius rw e^-S without skin
// (SeriesWellPressure): each kernel's term evaluated in units of that radius,
// every length on rw (the caves' radii, the fractures' lengths, the circle's
// radius, the layer and the cave's ends) and the fractures' conductivities P
// (on k rw, as the kernels' products sqrt(s) P show) times e^S, the storages on
// rw^2 times e^2S, the wave's decay on tD times e^-2S and its amplitude on
// tD^(alpha - 1) times e^(2S (1 - alpha)); the ratios (the diffusivities D, beta,
// hD on the thickness, alpha) kept. The M term and the changing storage's laws
// act on the kernel's result in tD, outside that frame.

#include "tavix/families/ModelFD/CaveFunctions.h"
#include "tavix/families/ModelFD/Models.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"

#include "tavix/core/GammaFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavix::ModelFD {

namespace {

using namespace families;
using G = TGeometry;

constexpr double Pi = std::numbers::pi;

// The most terms of the partially penetrating cave's layer series taken one by
// one (a cave much thinner in radius than the layer is thick needs about
// 13 hD/rcD of them).
constexpr int MaxLayerTerms = 200000;

// ---- Kernels ------------------------------------------------------------------------------

// m/(s + CD s^2 m): the constant storage on the sandface function m.
TKernelResult CaveClosure(double s, double cd, double m) {
    return StorageClosure(s, m / s, cd);
}

// The well's pressure from a kernel's sandface function m(s, length, skin): a
// skin of 0 or above added in m as it stands, a skin below 0 as the well of the
// effective radius, m taken without skin at the frame's Laplace variable with
// its lengths on rw times length (= e^S).
template <class Sandface>
TKernelResult CavePressure(double s, double cd, double skin, const Sandface& m) {
    if (!(skin < 0.0) || !std::isfinite(skin)) {
        const TKernelResult v = m(s, 1.0, skin);
        return v ? CaveClosure(s, cd, v.Value) : v;
    }
    return SeriesWellPressure(s, cd, skin, [&m](double sigma, const TWellFrame& frame) {
        return m(sigma, frame.Length, 0.0);
    });
}

// The effective well (radius 1 in the frame of length = e^S) inside the cave
// of radius rc (in the frame's units) that it is drilled into.
TKernelResult CheckWellInCave(double rc, double length) {
    return length < 1.0 && !(rc > 1.0)
               ? OutOfRange("the effective well radius e^-S not inside the cave's radius rcD")
               : KernelValue(0.0);
}

// In: CD, S, rcD [, reD]: the mean of K0(sqrt(s) r) over the cave's disc,
// 2 (1 - g K1(g))/(rcD^2 s) with g = rcD sqrt(s), and in the closed circle of
// radius reD its term 2 g (K1(e)/I1(e)) I1(g)/(rcD^2 s), e = reD sqrt(s).
TKernelResult CaveWellSandface(double s, const TKernelCall& call, double length, double skin) {
    const double rc = call.In[2] * length;
    if (const TKernelResult check = CheckWellInCave(rc, length); !check) {
        return check;
    }
    const double q = std::sqrt(s);
    const double g = rc * q;
    double r = DiscIntegral(g);
    if (call.Spec.Boundary.Geometry == G::Circle) {
        const double re = call.In[3] * length;
        if (!(re > rc)) {
            return OutOfRange("the circle's radius reD not beyond the cave's rcD");
        }
        const double e = re * q;
        r += g * ScaledBesselK1OverI1(e) * ScaledBesselI1(g) * std::exp(g - 2.0 * e);
    }
    return KernelValue(skin + 2.0 * r / (rc * rc * s));
}

TKernelResult CaveWell(double s, const TKernelCall& call) {
    return CavePressure(s, call.In[0], call.In[1], [&call](double s, double length, double skin) {
        return CaveWellSandface(s, call, length, skin);
    });
}

// In: CD, S, z1D, z2D, hD, rcD: the cave from z1D to z2D (either order) in the
// layer of thickness hD, seen at its centre:
// m = S + [2 pi (z2D - z1D) D(g0)/s + sum_n c_n D(g_n)/(lambda_n (s + lambda_n^2))]
//         / (pi rcD^2 (z2D - z1D)).
TKernelResult PartialCaveSandface(double s, const TKernelCall& call, double length, double skin) {
    const double z1 = std::min(call.In[2], call.In[3]) * length;
    const double z2 = std::max(call.In[2], call.In[3]) * length;
    const double h = call.In[4] * length;
    const double rc = call.In[5] * length;
    if (z1 < 0.0 || z2 > h) {
        return OutOfRange("the cave's ends z1D, z2D outside the layer (0 to hD)");
    }
    if (!(z2 > z1)) {
        return OutOfRange("the cave's ends z1D and z2D equal: a cave of no height");
    }
    const TLayerSum layer = CaveLayerSum(s, z1, z2, h, rc, MaxLayerTerms);
    if (layer.Terms < 0) {
        return NoValue(TKernelStatus::NoConvergence,
                       "the cave's layer series needs more terms than its bound");
    }
    const double area = rc * rc;
    return KernelValue(skin + 2.0 * DiscIntegral(rc * std::sqrt(s)) / (area * s) +
                       layer.Value / (Pi * area * (z2 - z1)));
}

TKernelResult PartialCave(double s, const TKernelCall& call) {
    return CavePressure(s, call.In[0], call.In[1], [&call](double s, double length, double skin) {
        return PartialCaveSandface(s, call, length, skin);
    });
}

// In: CD, S, L, R1, R2, P, D: the well at the centre of its cave, a fracture
// of length L from its rim to the rim of a second cave.
TKernelResult CaveFractureCaveSandface(double s, const TKernelCall& call, double frame,
                                       double skin) {
    const double length = call.In[2] * frame;
    const double r1 = call.In[3] * frame;
    const double r2 = call.In[4] * frame;
    if (const TKernelResult check = CheckWellInCave(r1, frame); !check) {
        return check;
    }
    const double q = std::sqrt(s);
    const double u = std::sqrt(call.In[6]) * length * q;
    const double t = std::tanh(u);
    const double h = 1.0 / std::cosh(u);
    const double qg = q * (call.In[5] * frame) * std::sqrt(call.In[6]);
    const double a1 = CaveRimMeanK0(2.0 * r1 * q);
    const double a2 = CaveRimMeanK0(2.0 * r2 * q);
    const double c1 = CaveCentreMeanK0(r1 * q);
    const double b1 = CaveOffsetMeanK0(r1 * q, (length + r1) / r1);
    const double b2 = CaveOffsetMeanK0(r2 * q, (length + r2) / r2);
    const double b3 = CaveOffsetMeanK0(r2 * q, (length + r1 + r2) / r2);
    const double f = (t * c1 + qg * (h * (a1 * b3 - b2 * c1) + a2 * c1 - b1 * b3)) /
                     (t + qg * (a1 + a2 - b1 - h * b2) + qg * qg * t * (a1 * a2 - b1 * b2));
    return KernelValue(skin + f);
}

TKernelResult CaveFractureCave(double s, const TKernelCall& call) {
    return CavePressure(s, call.In[0], call.In[1], [&call](double s, double length, double skin) {
        return CaveFractureCaveSandface(s, call, length, skin);
    });
}

// tanh(u)/u, from its series below u = 0.2.
double TanhRatio(double u) {
    if (u > 0.2) {
        return std::tanh(u) / u;
    }
    const double z = u * u;
    return 1.0 + z * (-0.33333333333333337 +
                      z * (0.13333333333333333 +
                           z * (-0.05396825396825397 +
                                z * (0.021869488536155203 - 0.008863235529902197 * z))));
}

// In: CD, S, L, R, P, D: the well in a fracture of length L that ends on the
// rim of a cave of radius R. s f = (T + qG A0)/(qG (1 + qG A0 T)), A0 the cave's
// rim mean, through the chord integral's fits.
TKernelResult FractureCaveSandface(double s, const TKernelCall& call, double frame, double skin) {
    const double length = call.In[2] * frame;
    const double radius = call.In[3] * frame;
    const double p = call.In[4] * frame;
    const double w = std::sqrt(s * call.In[5]);
    const double u = length * w;
    const double b = 1.0 / (s * p * w);
    double f = b;
    if (u < 15.0) {
        const double x = 2.0 * radius * std::sqrt(s);
        if (x > 0.2) {
            const double chord = CaveChordIntegral(x);
            const double t = std::tanh(u);
            const double a = 4.0 * w * p * (Pi - 2.0 * chord);
            const double xx = Pi * x * x;
            f = b * (xx * t + a) / (xx + a * t);
        } else {
            const double y = SmallCaveChordRatio(x);
            const double v = TanhRatio(u);
            f = (length * v * y + 4.0 * p) / ((y + 4.0 * w * w * p * v * length) * p * s);
        }
    }
    return KernelValue(skin + s * f);
}

TKernelResult FractureCave(double s, const TKernelCall& call) {
    return CavePressure(s, call.In[0], call.In[1], [&call](double s, double length, double skin) {
        return FractureCaveSandface(s, call, length, skin);
    });
}

// In: CD, S, L1, L2, R1, R2, P1, P2, D1, D2: the well in a first fracture that
// ends on a first cave, a second fracture from that cave's far side to a second
// cave; Z the system beyond the first fracture seen from its end.
TKernelResult TwoCavesSandface(double s, const TKernelCall& call, double frame, double skin) {
    const double l1 = call.In[2] * frame;
    const double l2 = call.In[3] * frame;
    const double r1 = call.In[4] * frame;
    const double r2 = call.In[5] * frame;
    const double q = std::sqrt(s);
    const double k1 = std::sqrt(call.In[8]);
    const double k2 = std::sqrt(call.In[9]);
    const double g1 = call.In[6] * frame * k1;
    const double g2 = call.In[7] * frame * k2;
    const double t1 = std::tanh(l1 * k1 * q);
    const double t2 = std::tanh(l2 * k2 * q);
    const double h2 = 1.0 / std::cosh(l2 * k2 * q);
    const double a1 = CaveRimMeanK0(2.0 * r1 * q);
    const double a2 = CaveRimMeanK0(2.0 * r2 * q);
    const double b1 = CaveOffsetMeanK0(r1 * q, (r1 + l2) / r1);
    const double b2 = CaveOffsetMeanK0(r2 * q, (r2 + l2) / r2);
    const double b3 = CaveOffsetMeanK0(r2 * q, (2.0 * r1 + r2 + l2) / r2);
    const double x =
        t2 + s * g2 * g2 * t2 * (a1 * a2 - b1 * b2) + q * g2 * (a1 + a2 - (b1 + b2) * h2);
    const double y = q * g1 * (a1 * (t2 + q * g2 * (a2 + (b3 - b2) * h2)) - q * g2 * b1 * b3);
    const double z = x / y;
    const double f = (1.0 + t1 * z) / (q * g1 * (z + t1));
    return KernelValue(skin + f);
}

TKernelResult FractureCaveFractureCave(double s, const TKernelCall& call) {
    return CavePressure(s, call.In[0], call.In[1], [&call](double s, double length, double skin) {
        return TwoCavesSandface(s, call, length, skin);
    });
}

// The radial solution f(r) = K0(r sig) + u I0(r sig) of the well-cave system, its
// outer coefficient u set by the circle (no flow or constant pressure at reD;
// none without a circle), and the ratio f'(r)/(sig f(r)) at x = r sig. From the
// scaled functions: the circle's part carries e^(2x - 2 e sig), e = reD sig,
// which never overflows for x up to the circle and fades smoothly where the
// circle is no longer felt (no cut-off).
struct TRadialSolution {
    double Scaled = 0.0; // e^(2 e) u
    double Edge = 0.0;   // e = reD sig

    double DerivativeRatio(double x) const {
        const TScaledBessel b = ScaledBessel(x);
        if (Scaled == 0.0) {
            return -b.K1 / b.K0;
        }
        const double outer = Scaled * std::exp(2.0 * (x - Edge));
        return (outer * b.I1 - b.K1) / (outer * b.I0 + b.K0);
    }
};

// In: CD, CcD, S, beta, hD, rcD, [reD,] alpha, pD, lamD: the well joined to a
// cave at rcD with cave storage CcD and coupling beta, the pressure wave
// pD Gamma(alpha) (s + lamD)^-alpha (the transform of pD tD^(alpha - 1)
// e^(-lamD tD)); in a circle of radius reD closed (side 'N') or at constant
// pressure ('P'):
//   N = 1 - beta rcD sig c - X ((CcD beta s + hD) rcD c - CcD sig),
//   D = s^1.5 (CcD sig - (CcD beta s + hD) rcD c + w (1 - hD) (beta rcD sig c - 1)),
//   m = S + s N/D, X = pD Gamma(alpha) (s + lamD)^-alpha s^1.5,
// w and c the radial solution's derivative ratios at the well and at rcD.
TKernelResult WaveSandface(double s, const TKernelCall& call, double length, double skin) {
    const bool circle = call.Spec.Boundary.Geometry == G::Circle;
    const std::span<const double> in = call.In;
    const double area = length * length;
    const double ccd = in[1] * area;
    const double beta = in[3];
    const double hd = in[4];
    const double rc = in[5] * length;
    const std::size_t tail = circle ? 7 : 6;
    const double alpha = in[tail];
    const double pd = length == 1.0 ? in[tail + 1] : in[tail + 1] * std::pow(area, 1.0 - alpha);
    const double lambda = in[tail + 2] / area;
    if (!(hd >= 0.0 && hd <= 1.0)) {
        return OutOfRange("the cave's height hD outside [0, 1]");
    }
    const double sig = std::sqrt(s);
    TRadialSolution radial;
    if (circle) {
        const double re = in[6] * length;
        if (!(re > rc && re > 1.0)) {
            return OutOfRange("the circle's radius reD not beyond the well and the cave's rcD");
        }
        radial.Edge = re * sig;
        radial.Scaled = call.Spec.Boundary.Sides == "N" ? ScaledBesselK1OverI1(radial.Edge)
                                                        : -ScaledBesselK0OverI0(radial.Edge);
    }
    const double w = radial.DerivativeRatio(sig);
    const double c = radial.DerivativeRatio(rc * sig);
    const double s15 = s * sig;
    const double x = pd * GammaFunction(alpha) * std::pow(s + lambda, -alpha) * s15;
    const double load = (ccd * beta * s + hd) * rc * c;
    const double n = 1.0 - beta * rc * sig * c - x * (load - ccd * sig);
    const double d = s15 * (ccd * sig - load + w * (1.0 - hd) * (beta * rc * sig * c - 1.0));
    return KernelValue(skin + s * n / d);
}

TKernelResult WaveCoupling(double s, const TKernelCall& call) {
    return CavePressure(s, call.In[0], call.In[2], [&call](double s, double length, double skin) {
        return WaveSandface(s, call, length, skin);
    });
}

// ---- Lists ----------------------------------------------------------------------------------

constexpr TListEntry Storage{
    .Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"};
// A cave much wider than the well stores fluid like the wellbore: without skin
// the earliest line is tD/(CD + rcD^2/2); a skin of 1 keeps the wellbore's own
// storage first at the default values.
constexpr TListEntry Skin{.Code = "17.2", .Default = 1.0, .Label = "S"};
constexpr TListEntry M{.Code = "46.5", .Default = 1e-4, .Label = "M", .Key = "46.5@Mmethod"};

constexpr TListEntry CaveRadius{.Code = "41.9",
                                .Default = 10.0,
                                .Domain = TDomain::AboveOne,
                                .Label = "the cave's radius rcD",
                                .Key = "41.9@rcD"};
constexpr TListEntry CaveWellDim[] = {Storage, Skin, CaveRadius};
constexpr TListEntry CircleDim[] = {{.Code = "10.1",
                                     .Default = 1000.0,
                                     .Domain = TDomain::Positive,
                                     .Label = "the circle's radius reD",
                                     .Key = "9.3@reD"}};

constexpr TListEntry PartialCaveDim[] = {
    Storage,
    Skin,
    {.Code = "54.6",
     .Default = 20.0,
     .Domain = TDomain::NonNegative,
     .Label = "z1D",
     .Key = "54.6@z1D"},
    {.Code = "54.7",
     .Default = 60.0,
     .Domain = TDomain::NonNegative,
     .Label = "z2D",
     .Key = "54.7@z2D"},
    {.Code = "45.0",
     .Default = 100.0,
     .Domain = TDomain::Positive,
     .Label = "hD",
     .Key = "45.0@hD"},
    {.Code = "41.9",
     .Default = 10.0,
     .Domain = TDomain::Positive,
     .Label = "the cave's radius rcD",
     .Key = "41.9@rcD"},
};

constexpr TListEntry Fracture(std::string_view code, double value, TDomain domain,
                              std::string_view label, std::string_view key) {
    return {.Code = code, .Default = value, .Domain = domain, .Label = label, .Key = key};
}
constexpr TListEntry CaveFractureCaveDim[] = {
    Storage,
    Skin,
    Fracture("40.4", 50.0, TDomain::Positive, "the fracture's length LD", "40.4@LD"),
    CaveRadius,
    Fracture("55.0", 20.0, TDomain::Positive, "the second cave's radius R2D", "55.0@R2D"),
    Fracture("52.3", 1.0, TDomain::NonNegative, "P", "52.3@P"),
    Fracture("52.4", 1.0, TDomain::Positive, "D", "52.4@D"),
};
constexpr TListEntry FractureCaveDim[] = {
    Storage,
    Skin,
    Fracture("40.4", 50.0, TDomain::NonNegative, "the fracture's length LD", "40.4@LD"),
    Fracture("41.9", 10.0, TDomain::Positive, "the cave's radius rcD", "41.9@rcD"),
    Fracture("52.3", 1.0, TDomain::Positive, "P", "52.3@P"),
    Fracture("52.4", 1.0, TDomain::Positive, "D", "52.4@D"),
};
constexpr TListEntry TwoCavesDim[] = {
    Storage,
    Skin,
    Fracture("40.4", 50.0, TDomain::NonNegative, "the first fracture's length L1D", "40.4@LD"),
    Fracture("40.5", 80.0, TDomain::Positive, "the second fracture's length L2D", "40.5@L2D"),
    Fracture("41.9", 20.0, TDomain::Positive, "the first cave's radius R1D", "41.9@rcD"),
    Fracture("55.0", 30.0, TDomain::Positive, "the second cave's radius R2D", "55.0@R2D"),
    Fracture("52.3", 2.0, TDomain::Positive, "P1", "52.3@P"),
    Fracture("54.8", 3.0, TDomain::NonNegative, "P2", {}),
    Fracture("52.4", 0.5, TDomain::Positive, "D1", "52.4@D"),
    Fracture("54.9", 0.8, TDomain::NonNegative, "D2", {}),
};
constexpr TListEntry MDim[] = {M};

constexpr TListEntry SecondList[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"},
                                     {"17.2"}, {"9.1"},  {"19.3"}, {"19.2"},  {"17.20"}};

constexpr std::string_view CaveWellInputs[] = {"17.1", "17.2", "41.9"};
constexpr std::string_view CaveCircleInputs[] = {"17.1", "17.2", "41.9", "10.1"};
constexpr std::string_view CircleCodes[] = {"10.1"};
constexpr std::string_view PartialCaveInputs[] = {"17.1", "17.2", "54.6", "54.7", "45.0", "41.9"};
constexpr std::string_view CaveFractureCaveInputs[] = {"17.1", "17.2", "40.4", "41.9",
                                                       "55.0", "52.3", "52.4"};
constexpr std::string_view FractureCaveInputs[] = {"17.1", "17.2", "40.4", "41.9", "52.3", "52.4"};
constexpr std::string_view TwoCavesInputs[] = {"17.1", "17.2", "40.4", "40.5", "41.9",
                                               "55.0", "52.3", "54.8", "52.4", "54.9"};
constexpr std::string_view AmplitudeOnCD[] = {"17.1", "9.14", "9.16"};

// The fit codes whose meaning here is the family's own.
constexpr TKeyOverride FitKeys[] = {
    {"41.9", "41.9@rc"}, {"40.4", "40.4@L"},       {"40.5", "40.5@L2"},    {"52.3", "52.3@P"},
    {"52.4", "52.4@D"},  {"46.5", "46.5@Mmethod"}, {"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};

// ---- Conversions ----------------------------------------------------------------------------

constexpr auto C = TConversion::Storage;
constexpr auto C2 = TConversion::StorageNoThickness;
constexpr auto Copy = TConversion::Copy;
constexpr auto L = TConversion::Length;

// A rule whose code one of the lists lacks converts nothing.
constexpr TConversionRule Rules[] = {
    {C, "17.1", "17.1"},    {Copy, "17.2", "17.2"}, {L, "41.9", "41.9"},    {L, "10.1", "10.1"},
    {L, "40.4", "40.4"},    {L, "40.5", "40.5"},    {L, "55.0", "55.0"},    {Copy, "52.3", "52.3"},
    {Copy, "52.4", "52.4"}, {Copy, "54.8", "54.8"}, {Copy, "54.9", "54.9"}, {Copy, "46.5", "46.5"},
    {Copy, "21.1", "9.14"}, {Copy, "21.2", "9.16"}};
// The partially penetrating cave: its lengths by hand (ConvertCaveLengths).
constexpr TConversionRule PartialRules[] = {{C, "17.1", "17.1"},
                                            {Copy, "17.2", "17.2"},
                                            {Copy, "46.5", "46.5"},
                                            {Copy, "21.1", "9.14"},
                                            {Copy, "21.2", "9.16"}};
constexpr TConversionRule SecondRules[] = {{C2, "17.1", "17.1"}, {Copy, "17.2", "17.2"}};

// ---- Rows -------------------------------------------------------------------------------------

constexpr TResultEntry SingleResult[] = {{"17.15"}};
constexpr TResultEntry StandardResults[] = {
    {"17.15"}, {"17.11"}, {"17.9"},         {"17.5"},         {"17.3"},         {"17.2"},
    {"17.12"}, {"17.16"}, {"17.17"},        {"17.4"},         {"17.13"},        {"17.7"},
    {"19.3"},  {"19.2"},  {"32.12", false}, {"32.13", false}, {"32.14", false}, {"32.15", false}};
constexpr int StorageSegment[] = {1};

enum class TStore : unsigned char { Constant, F, H };

// What one geometry's rows share.
struct TGeometryRows {
    std::string_view Kind;
    std::string_view KindWithM{}; // the M members' (for the selection look-up)
    std::span<const TListEntry> Dimensionless;
    TLaplaceKernel Kernel;
    std::span<const std::string_view> Inputs;
    std::span<const TConversionRule> Conversion = Rules;
    bool StandardResults = false; // the constant-storage members' eighteen results
    bool Anisotropic = false;     // kh and kv first
};

constexpr TGeometryRows CaveWellRows = {.Kind = "well drilled into a cave",
                                        .Dimensionless = CaveWellDim,
                                        .Kernel = &CaveWell,
                                        .Inputs = CaveWellInputs};
constexpr TGeometryRows PartialCaveRows = {.Kind = "partially penetrating cave",
                                           .KindWithM = "partially penetrating cave, M tD",
                                           .Dimensionless = PartialCaveDim,
                                           .Kernel = &PartialCave,
                                           .Inputs = PartialCaveInputs,
                                           .Conversion = PartialRules,
                                           .StandardResults = true,
                                           .Anisotropic = true};
constexpr TGeometryRows CaveFractureCaveRows = {.Kind = "well in a cave, fracture, cave",
                                                .KindWithM = "well in a cave, fracture, cave, M tD",
                                                .Dimensionless = CaveFractureCaveDim,
                                                .Kernel = &CaveFractureCave,
                                                .Inputs = CaveFractureCaveInputs,
                                                .StandardResults = true};
constexpr TGeometryRows FractureCaveRows = {.Kind = "well in a fracture, cave",
                                            .KindWithM = "well in a fracture, cave, M tD",
                                            .Dimensionless = FractureCaveDim,
                                            .Kernel = &FractureCave,
                                            .Inputs = FractureCaveInputs};
constexpr TGeometryRows TwoCavesRows = {.Kind = "well in a fracture, cave, fracture, cave",
                                        .KindWithM =
                                            "well in a fracture, cave, fracture, cave, M tD",
                                        .Dimensionless = TwoCavesDim,
                                        .Kernel = &FractureCaveFractureCave,
                                        .Inputs = TwoCavesInputs};

struct TNames {
    std::string_view Constant, F, H;
    constexpr std::string_view Of(TStore store) const {
        return store == TStore::Constant ? Constant : store == TStore::F ? F : H;
    }
};

constexpr TMemberSpec Member(const TGeometryRows& g, const TNames& names, TStore store,
                             bool linear = false, bool circle = false,
                             const TNames& infinite = {}) {
    TMemberSpec spec{.ClassName = names.Of(store), .Kind = g.Kind};
    spec.FirstMethodMultiphaseCodes = {{{"54.0", "54.2"}, {}}};
    if (g.Anisotropic) {
        spec.FirstMethodMultiphaseCodes[1] = {"54.1", "54.3"};
    }
    spec.FitKeys = FitKeys;
    spec.Dimensionless.Parts[0] = g.Dimensionless;
    spec.Second.Parts[0] = SecondList;
    spec.Conversion = g.Conversion;
    spec.SecondConversion = SecondRules;
    spec.Segments = StorageSegment;
    spec.Results = g.StandardResults && store == TStore::Constant
                       ? std::span<const TResultEntry>(StandardResults)
                       : std::span<const TResultEntry>(SingleResult);
    spec.Kernel = {.Laplace = g.Kernel, .Inputs = g.Inputs};
    spec.Invariants.Late = TLate::Radial;
    if (circle) {
        spec.Dimensionless.Parts[1] = CircleDim;
        spec.Kernel.Inputs = CaveCircleInputs;
        spec.Boundary = {.Geometry = G::Circle,
                         .Sides = "N",
                         .Codes = CircleCodes,
                         .Placement = TPlacement::InKernel};
        spec.Invariants.Late = TLate::UnitSlope;
        spec.Invariants.InfiniteSibling = infinite.Of(store);
    }
    if (linear) {
        spec.Kind = g.KindWithM;
        spec.Dimensionless.Parts[1] = MDim;
        spec.LinearTerm = "46.5";
        spec.Invariants.Late = TLate::Unchecked; // M tD grows without bound
    }
    if (store != TStore::Constant) {
        spec.Dimensionless.Parts[2] = AmplitudeDim;
        spec.Storage = AmplitudeStorageLaw(store == TStore::F ? TStorageKind::F : TStorageKind::H,
                                           AmplitudeOnCD);
        spec.Invariants.ConstantStorageSibling = names.Constant;
        spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    }
    return spec;
}

constexpr TNames FD1 = {"TModelFD1", "TModelFD1F", "TModelFD1H"};
constexpr TNames FD2 = {"TModelFD2", "TModelFD2F", "TModelFD2H"};
constexpr TNames FD3 = {"TModelFD3", "TModelFD3F", "TModelFD3H"};
constexpr TNames FD4 = {"TModelFD4", "TModelFD4F", "TModelFD4H"};
constexpr TNames FD5 = {"TModelFD5", "TModelFD5F", "TModelFD5H"};
constexpr TNames FD6 = {"TModelFD6", "TModelFD6F", "TModelFD6H"};
constexpr TNames FD7 = {"TModelFD7", "TModelFD7F", "TModelFD7H"};
constexpr TNames FD8 = {"TModelFD8", "TModelFD8F", "TModelFD8H"};
constexpr TNames FD9 = {"TModelFD9", "TModelFD9F", "TModelFD9H"};
constexpr TNames FD10 = {"TModelFD10", "TModelFD10F", "TModelFD10H"};

constexpr std::array<TMemberSpec, 10> Rows(TStore store) {
    return {Member(CaveWellRows, FD1, store, false, true, FD2),
            Member(CaveWellRows, FD2, store),
            Member(PartialCaveRows, FD3, store),
            Member(PartialCaveRows, FD4, store, true),
            Member(CaveFractureCaveRows, FD5, store),
            Member(CaveFractureCaveRows, FD6, store, true),
            Member(FractureCaveRows, FD7, store),
            Member(FractureCaveRows, FD8, store, true),
            Member(TwoCavesRows, FD9, store),
            Member(TwoCavesRows, FD10, store, true)};
}

constexpr auto ConstantRows = Rows(TStore::Constant);
constexpr auto FRows = Rows(TStore::F);
constexpr auto HRows = Rows(TStore::H);

// ---- The well-cave system with wave-flow coupling -----------------------------------------

// CD, CcD first; then the early/late storage's CphiD, tauD ("60.8", "60.9"); then
// the rest, with the circle's radius after rcD in the circles.
constexpr TListEntry WaveHead[] = {
    {.Code = "5.3",
     .Default = 100.0,
     .Domain = TDomain::NonNegative,
     .Label = "CD",
     .Key = "5.3@CD"},
    {.Code = "5.4", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "CcD"},
};
constexpr TListEntry WaveSkin{.Code = "5.9", .Default = 2.0, .Label = "S"};
constexpr TListEntry WaveCoupling_{.Code = "5.8", .Default = 0.5, .Label = "beta"};
constexpr TListEntry WaveHeight{.Code = "5.5",
                                .Default = 0.5,
                                .Domain = TDomain::NonNegative,
                                .Label = "the cave's height hD",
                                .Key = "5.5@hD"};
constexpr TListEntry WaveCaveRadius{.Code = "5.13",
                                    .Default = 5.0,
                                    .Domain = TDomain::Positive,
                                    .Label = "the cave's radius rcD",
                                    .Key = "5.13@rcD"};
constexpr TListEntry WaveCircle{.Code = "5.10",
                                .Default = 20.0,
                                .Domain = TDomain::Positive,
                                .Label = "the circle's radius reD",
                                .Key = "5.10@reD"};
constexpr TListEntry WaveExponent{
    .Code = "5.7", .Default = 1.5, .Domain = TDomain::Positive, .Label = "alpha"};
constexpr TListEntry WavePressure{
    .Code = "5.6", .Default = 0.2, .Label = "the wave's pressure pD", .Key = "5.6@pD"};
constexpr TListEntry WaveDecay{.Code = "5.8",
                               .Default = 0.1,
                               .Domain = TDomain::NonNegative,
                               .Label = "the wave's decay lamD",
                               .Key = "5.8@lambdaD"};
constexpr TListEntry WaveTail[] = {WaveSkin,     WaveCoupling_, WaveHeight, WaveCaveRadius,
                                   WaveExponent, WavePressure,  WaveDecay};
constexpr TListEntry WaveCircleTail[] = {WaveSkin,   WaveCoupling_, WaveHeight,   WaveCaveRadius,
                                         WaveCircle, WaveExponent,  WavePressure, WaveDecay};

constexpr std::string_view WaveInputs[] = {"5.3",  "5.4", "5.9", "5.8",  "5.5",
                                           "5.13", "5.7", "5.6", "5.8#2"};
constexpr std::string_view WaveCircleInputs[] = {"5.3",  "5.4",  "5.9", "5.8", "5.5",
                                                 "5.13", "5.10", "5.7", "5.6", "5.8#2"};
constexpr std::string_view WaveCircleCodes[] = {"5.10"};
constexpr std::string_view WaveStorageInputs[] = {"5.3", "60.8", "60.9"};

// The storage "5.12" and the cave's "5.4" on 2 pi phi Ct h rw^2, the cave's
// height on the thickness, its radius and the circle's on rw, the wave's
// pressure on the pressure factor and its decay on the time factor; the
// changing storage's time "21.4" in hours on the time factor like tD itself
// (permeability included, so the storage change follows k as the curve does).
constexpr TConversionRule WaveRules[] = {{C, "5.12", "5.3"},
                                         {C, "5.4", "5.4"},
                                         {C, "21.5", "60.8"},
                                         {TConversion::StorageTime, "21.4", "60.9"},
                                         {Copy, "5.9", "5.9"},
                                         {Copy, "5.8", "5.8"},
                                         {Copy, "5.7", "5.7"},
                                         {TConversion::ByThickness, "5.5", "5.5"},
                                         {L, "5.13", "5.13"},
                                         {L, "5.10", "5.10"},
                                         {TConversion::Pressure, "5.6", "5.6"},
                                         {TConversion::ReciprocalTime, "5.11", "5.8#2"}};
constexpr TListEntry WaveSecond[] = {{"17.3"},
                                     {.Code = "5.3", .Key = "5.3@C"},
                                     {.Code = "5.4", .Key = "5.4@Cc"},
                                     {"5.5"},
                                     {"56.5"},
                                     {"47.4"},
                                     {"5.6"},
                                     {"5.7"},
                                     {"2.6"},
                                     {"5.8"}};
constexpr TConversionRule WaveSecondRules[] = {{C2, "5.3", "5.3"}, {C2, "5.4", "5.4"}};
constexpr TKeyOverride WaveFitKeys[] = {{"5.4", "5.4@Cc"}, {"5.10", "5.10@re"}};

constexpr TNames FD11 = {"TModelFD11", "TModelFD11F", "TModelFD11H"};
constexpr TNames FD12 = {"TModelFD12", "TModelFD12F", "TModelFD12H"};
constexpr TNames FD13 = {"TModelFD13", "TModelFD13F", "TModelFD13H"};

// sides: "" infinite, "N" the closed circle, "P" the circle at constant pressure.
constexpr TMemberSpec WaveMember(const TNames& names, TStore store, std::string_view sides) {
    const bool circle = !sides.empty();
    TMemberSpec spec{.ClassName = names.Of(store), .Kind = "well-cave wave-flow coupling"};
    spec.FitKeys = WaveFitKeys;
    spec.Dimensionless.Parts[0] = WaveHead;
    spec.Dimensionless.Parts[2] = circle ? std::span<const TListEntry>(WaveCircleTail)
                                         : std::span<const TListEntry>(WaveTail);
    spec.Second.Parts[0] = WaveSecond;
    spec.Conversion = WaveRules;
    spec.SecondConversion = WaveSecondRules;
    spec.Skin = "5.9";
    spec.Segments = StorageSegment;
    spec.Results = SingleResult;
    spec.Kernel = {.Laplace = &WaveCoupling,
                   .Inputs = circle ? std::span<const std::string_view>(WaveCircleInputs)
                                    : std::span<const std::string_view>(WaveInputs)};
    spec.Invariants.Late = TLate::Radial;
    if (circle) {
        spec.Boundary = {.Geometry = G::Circle,
                         .Sides = sides,
                         .Codes = WaveCircleCodes,
                         .Placement = TPlacement::InKernel};
        spec.Invariants.Late = sides == "N" ? TLate::UnitSlope : TLate::LevelsOff;
        spec.Invariants.InfiniteSibling = FD13.Of(store);
    }
    if (store != TStore::Constant) {
        spec.Dimensionless.Parts[1] = EarlyLateStorageDim;
        spec.Storage = EarlyLateStorageLaw(store == TStore::F ? TStorageKind::F : TStorageKind::H,
                                           WaveStorageInputs);
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true; // the default CphiD is below CD
        spec.Invariants.ConstantStorageSibling = names.Constant;
    }
    return spec;
}

constexpr std::array<TMemberSpec, 19> AllRows() {
    std::array<TMemberSpec, 19> rows{};
    for (std::size_t i = 0; i < ConstantRows.size(); ++i) {
        rows[i] = ConstantRows[i];
    }
    std::size_t at = ConstantRows.size();
    for (TStore store : {TStore::Constant, TStore::F, TStore::H}) {
        rows[at++] = WaveMember(FD13, store, "");
        rows[at++] = WaveMember(FD11, store, "N");
        rows[at++] = WaveMember(FD12, store, "P");
    }
    return rows;
}
constexpr auto FamilyRows = AllRows();

bool Usable(double x) {
    return x > 0.0 && std::isfinite(x);
}

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return FamilyRows;
}

std::span<const families::TMemberSpec> ChangingStorageTable(families::TStorageKind kind) {
    return kind == families::TStorageKind::F ? std::span<const families::TMemberSpec>(FRows)
                                             : std::span<const families::TMemberSpec>(HRows);
}

namespace {

// sqrt(k/kv) and sqrt(k/kh) with k = (kh^2 kv)^(1/3), from the first two fit
// values; NaN where a permeability is not positive.
struct TAnisotropy {
    double Vertical = NAN;
    double Horizontal = NAN;
};
TAnisotropy AnisotropyOf(const TModel& model) {
    if (model.Params.Count() < 2) {
        return {};
    }
    const double kh = model.Params[0].Value;
    const double kv = model.Params[1].Value;
    if (!Usable(kh) || !Usable(kv)) {
        return {};
    }
    return {std::cbrt(kh / kv), std::pow(kv / kh, 1.0 / 6.0)};
}

} // namespace

void ConvertCaveLengths(TModel& model, const TWellDataRecord& well) {
    TParam* hD = model.DimensionlessParams.FindByCode("45.0");
    if (hD == nullptr) {
        return;
    }
    const TAnisotropy a = AnisotropyOf(model);
    const double rw = Usable(well.rw()) ? well.rw() : NAN;
    const double h = Usable(well.h()) ? well.h() : NAN;
    const auto convert = [&](std::string_view code, double scale) {
        TParam* to = model.DimensionlessParams.FindByCode(code);
        const TParam* from = model.Params.FindByCode(code);
        if (to != nullptr) {
            to->Value = from != nullptr ? from->Value / rw * scale : NAN;
        }
    };
    convert("54.6", a.Vertical);
    convert("54.7", a.Vertical);
    convert("41.9", a.Horizontal);
    hD->Value = h / rw * a.Vertical;
}

void RestoreCaveLengths(TModel& model, const TWellDataRecord& well) {
    if (model.DimensionlessParams.FindByCode("45.0") == nullptr) {
        return;
    }
    const TAnisotropy a = AnisotropyOf(model);
    const auto restore = [&](std::string_view code, double scale) {
        const TParam* from = model.DimensionlessParams.FindByCode(code);
        TParam* to = model.Params.FindByCode(code);
        if (from != nullptr && to != nullptr) {
            to->Value = from->Value * well.rw() / scale;
        }
    };
    restore("54.6", a.Vertical);
    restore("54.7", a.Vertical);
    restore("41.9", a.Horizontal);
}

} // namespace tavix::ModelFD
