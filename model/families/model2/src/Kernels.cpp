#include "tavix/families/model2/Kernels.h"

#include "tavix/families/common/DenseSolve.h"
#include "tavix/families/common/Images.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/RadialComposite.h"
#include "tavix/families/common/ScaledBessel.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavix::model2 {

using namespace families;

namespace {

std::array<TRadialZone, 2> Zones(const TTwoZones& zones, const TTransfer& medium,
                                 double outerRadius) {
    return {TRadialZone{.Medium = medium, .OuterRadius = zones.Radius},
            TRadialZone{.Medium = medium,
                        .MobilityRatio = zones.Mobility,
                        .DiffusivityRatio = zones.Diffusivity,
                        .OuterRadius = outerRadius}};
}

// How the images' field F = sum sign K0(d q2) acts at the well. The well's
// pressure is a (K0(q1 r) + c I0(q1 r)) inside and A K0(q2 r) outside. A uniform
// outer field E I0(q2 r) reaches the well (whose rate it leaves unchanged) as
// E T/(u K1(u)), T = M/(R (M q2 K1(z) P + K0(z) Q)), P and Q the pressure and flux
// at R of the inner solution without flux at the well face; the interface sends
// part of it out again as rho E K0(q2 r). Each image zone being the mirror of
// the well's, their outgoing fields are the well's mirrored, so the incoming
// field is E = (A + rho E) F, and the images add A T F/(1 - rho F) to the well's
// pressure. The 1/(u K1(u)) and the well face's own share of rho are left out,
// as the homogeneous well's images leave them out (Media.h): T = 1 and rho = 0
// at M = eta = 1. Late in time 1 - rho F holds the inner zone's pore volume.
// In scaled Bessel functions: A T = Amplitude e^(u + 2 (z - m)), rho = Rho e^(2 z).
// Reservoir is the two zones' own pressure at the well (no storage), from the
// same Bessel values.
struct TImageCoupling {
    double Amplitude = 0;
    double Rho = 0;
    double Reservoir = 0;
};

TImageCoupling ImageCoupling(double s, const TTwoZones& zones, double face) {
    const double q1 = std::sqrt(s);
    const double q2 = std::sqrt(s / zones.Diffusivity);
    const double u = q1 * face;
    const double m = q1 * zones.Radius;
    const double z = q2 * zones.Radius;
    const TScaledBessel bu = ScaledBessel(u);
    const TScaledBessel bm = ScaledBessel(m);
    const TScaledBessel bz = ScaledBessel(z);
    const double M = zones.Mobility;
    // The inner coefficient c, scaled at R (c = c' e^-2m), from the outer zone's
    // admittance at the interface.
    const double v = M * q2 * bz.K1 / (q1 * bz.K0);
    const double c = (bm.K1 - v * bm.K0) / (bm.I1 + v * bm.I0);
    const double fade = std::exp(-2.0 * (m - u));
    const double well = bu.K1 - c * fade * bu.I1;
    // The inner solution without flux at the well face: I0 + g K0, g = I1(u)/K1(u).
    const double g = bu.I1 / bu.K1;
    const double p = bm.I0 + g * fade * bm.K0;
    const double q = q1 * (bm.I1 - g * fade * bm.K1);
    const double amplitude = (bm.K0 + c * bm.I0) / (s * u * well * bz.K0);
    const double transmission = M / (zones.Radius * (M * q2 * bz.K1 * p + bz.K0 * q));
    // rho of the interface alone (the well a line source).
    const double rho = (M * q2 * bm.I0 * bz.I1 - q1 * bm.I1 * bz.I0) /
                       (q1 * bm.I1 * bz.K0 + M * q2 * bm.I0 * bz.K1);
    return {.Amplitude = amplitude * transmission,
            .Rho = rho,
            .Reservoir = (bu.K0 + c * fade * bu.I0) / (s * u * well)};
}

// value e^exponent, joined in logarithms (value may be tiny where e^exponent
// is huge).
double Scaled(double value, double exponent) {
    if (value == 0.0) {
        return 0.0;
    }
    // The plain product where it neither overflows nor loses the value.
    if (const double product = value * std::exp(exponent);
        std::isfinite(product) && std::abs(product) > 1e-290) {
        return product;
    }
    return std::copysign(std::exp(exponent + std::log(std::abs(value))), value);
}

// The four Bessel functions at one argument x of the kernel: unscaled at
// x <= 2 (from ln(x/2)), else scaled (I e^-x, K e^x).
struct TBesselAt {
    TScaledBessel Values;
    bool Scaled = false;
};

TBesselAt BesselAt(double x, double logHalfX) {
    if (x <= 2.0) {
        return {SmallBessel(x, logHalfX), false};
    }
    return {ScaledBesselByPowers(x), true};
}

} // namespace

TKernelResult CheckTwoZones(const TTwoZones& zones) {
    if (const TKernelResult check = CheckStorageAndSkin(zones.Storage, zones.Skin); !check) {
        return check;
    }
    if (!IsPositive(zones.Mobility) || !IsPositive(zones.Diffusivity)) {
        return OutOfRange("zone mobility or diffusivity ratio not a positive number");
    }
    const double face = std::exp(-zones.Skin);
    if (!(zones.Radius > std::max(1.0, face) && std::isfinite(zones.Radius))) {
        return OutOfRange("zone radius not beyond the well's or the previous zone's");
    }
    return KernelValue(0.0);
}

TTwoZoneConstants TwoZoneConstants(const TTwoZones& zones) {
    const double face = std::exp(-zones.Skin);
    return {.Storage = zones.Storage,
            .Face = face,
            .Radius = zones.Radius,
            .Mobility = zones.Mobility,
            .InverseRootDiffusivity = 1.0 / std::sqrt(zones.Diffusivity),
            .LogRadiusOverFace = std::log(zones.Radius / face),
            .HalfLogDiffusivity = 0.5 * std::log(zones.Diffusivity)};
}

// The unbounded outer zone: the N-zone composite's recursion written out for two
// homogeneous zones (the same steps and values, without the zone list). The
// outer zone's admittance at the interface R gives the inner zone's
// coefficient c of I0 beside K0; the well face takes u (K1 - c I1)/(K0 + c I0),
// u = sqrt(s) e^-S. The arguments u, y = sqrt(s) R and z = sqrt(s/eta) R take
// their functions unscaled below 2 (their logarithms from one) and scaled
// above, the exponential factors of the scaled ones meeting in one
// exponential; the pressure takes one division.
TKernelResult InfiniteTwoZoneWellTerm(double s, const TTwoZoneConstants& zones) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const double q1 = std::sqrt(s);
    const double y = q1 * zones.Radius;
    const double u = q1 * zones.Face;
    // The interface's reflection reaches the well as e^(-2 (y - u)): below e^-40
    // the well alone is the whole response to double precision.
    if (2.0 * (y - u) > 40.0) {
        const double admittance = detail::WellAdmittance(s, zones.Face);
        return FiniteOrNoValue(1.0 / (s * (admittance + zones.Storage * s)));
    }
    const double z = y * zones.InverseRootDiffusivity;
    const double logHalfU = u <= 2.0 || y <= 2.0 || z <= 2.0 ? std::log(0.5 * u) : 0.0;
    const double logHalfY = logHalfU + zones.LogRadiusOverFace;
    // The four functions at the interface on either side.
    const TBesselAt interface = BesselAt(y, logHalfY);
    const TScaledBessel outer = BesselAt(z, logHalfY - zones.HalfLogDiffusivity).Values;
    const double k0 = outer.K0;
    const double k1 = outer.K1;
    // c = (K1(y) - v K0(y))/(I1(y) + v I0(y)), v = M z K1(z)/(y K0(z)), as
    // cn/cd; in the units of the well face's functions (scaled at y: c e^-2y;
    // scaled at u too: c e^2u).
    const TScaledBessel& b = interface.Values;
    const double mz = zones.Mobility * z * k1;
    const double yk = y * k0;
    const TBesselAt well = BesselAt(u, logHalfU);
    double cn = yk * b.K1 - mz * b.K0;
    const double cd = yk * b.I1 + mz * b.I0;
    if (interface.Scaled) {
        cn *= std::exp(-2.0 * (well.Scaled ? y - u : y));
    }
    const TScaledBessel& w = well.Values;
    const double numerator = u * (cd * w.K1 - cn * w.I1);
    const double denominator = cd * w.K0 + cn * w.I0;
    return FiniteOrNoValue(denominator / (s * (numerator + zones.Storage * s * denominator)));
}

TKernelResult TwoZoneWellTerm(double s, const TTwoZones& zones, TOuterBoundary outer, double reD) {
    if (outer == TOuterBoundary::Infinite) {
        if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
            return check;
        }
        if (const TKernelResult check = CheckTwoZones(zones); !check) {
            return check;
        }
        return InfiniteTwoZoneWellTerm(s, TwoZoneConstants(zones));
    }
    const THomogeneousMedium medium;
    const auto list = Zones(zones, medium, outer == TOuterBoundary::Infinite ? INFINITY : reD);
    return RadialCompositeWellTerm(s, list, outer, zones.Storage, zones.Skin);
}

TKernelResult BoundedTwoZoneWellTerm(double s, const TTwoZones& zones, TImageFieldRef field) {
    const THomogeneousMedium medium;
    const auto list = Zones(zones, medium, INFINITY);
    if (const TKernelResult check =
            CheckRadialComposite(s, list, TOuterBoundary::Infinite, 0.0, zones.Skin);
        !check) {
        return check;
    }
    const TKernelResult images = field(s / zones.Diffusivity);
    if (!images) {
        return images;
    }
    double p = 0.0;
    if (images.Value == 0.0) { // the reservoir's own pressure without storage
        const TKernelResult reservoir =
            RadialCompositeWellTerm(s, list, TOuterBoundary::Infinite, 0.0, zones.Skin);
        if (!reservoir) {
            return reservoir;
        }
        p = reservoir.Value;
    } else {
        const double q1 = std::sqrt(s);
        const double q2 = std::sqrt(s / zones.Diffusivity);
        const double face = std::exp(-zones.Skin);
        const TImageCoupling coupling = ImageCoupling(s, zones, face);
        const double rhoField = Scaled(images.Value * coupling.Rho, 2.0 * q2 * zones.Radius);
        const double exponent = q1 * face + 2.0 * zones.Radius * (q2 - q1);
        p = coupling.Reservoir +
            Scaled(images.Value * coupling.Amplitude, exponent) / (1.0 - rhoField);
    }
    return FiniteOrNoValue(p / (1.0 + zones.Storage * s * s * p));
}

// ---- The boundary unfolded --------------------------------------------------------

namespace {

constexpr double Pi = std::numbers::pi;
using TComplex = std::complex<double>;

// The largest angular order of the mode solution.
constexpr int MaxOrder = 32;
constexpr int MaxUnknowns = 2 * MaxOrder + 1;

// K_{n+1}(x)/K_n(x), n = 0..count-1, by the upward recurrence (stable for K).
void KRatios(double x, int count, double* out) {
    out[0] = ScaledBesselK1(x) / ScaledBesselK0(x);
    for (int n = 1; n < count; ++n) {
        out[n] = 2.0 * n / x + 1.0 / out[n - 1];
    }
}

// I_{n+1}(x)/I_n(x), n = 0..count-1: by the continued fraction from well above
// the orders (stable for I) up to moderate x; far beyond the orders (where
// the upward recurrence keeps its accuracy) from I1/I0 upward.
void IRatios(double x, int count, double* out) {
    if (x > 200.0) {
        out[0] = ScaledBesselI1(x) / ScaledBesselI0(x);
        for (int n = 1; n < count; ++n) {
            out[n] = 1.0 / out[n - 1] - 2.0 * n / x;
        }
        return;
    }
    // Each step down contracts the start's error by about (I_{n+1}/I_n)^2 < 1,
    // fast once n passes x.
    const int top = count + 16 + static_cast<int>(2.0 * x);
    double r = 0.0;
    for (int n = top; n >= 0; --n) {
        r = 1.0 / (2.0 * (n + 1) / x + r);
        if (n < count) {
            out[n] = r;
        }
    }
}

// The well's zone alone, mode by mode, in its interface values: outgoing
// A_n = a_n K_n(z), incoming B_n = b_n I_n(z) (z = q2 R); A_n = S_n B_n (+ W
// for n = 0, the rate 1/s) and the well's pressure P0 + PB B_0. Iz and Kz are
// the ratios I_{n+1}(z)/I_n(z) and K_{n+1}(z)/K_n(z), I0z and K0z the scaled
// I_0(z) e^-z and K_0(z) e^z.
// (The arrays are left unset: each evaluation fills the orders it reads.)
struct TZoneModes {
    std::array<double, MaxOrder + 1> S;
    double W = 0;
    double P0 = 0;
    double PB = 0;
    std::array<double, MaxOrder + 1> Iz, Kz;
    double I0z = 0, K0z = 0, Z = 0;
};

TKernelResult ZoneModes(double s, const TTwoZones& zones, int order, TZoneModes& out) {
    const double q1 = std::sqrt(s);
    const double q2 = std::sqrt(s / zones.Diffusivity);
    const double face = std::exp(-zones.Skin);
    const double u = q1 * face;
    const double y = q1 * zones.Radius;
    const double z = q2 * zones.Radius;
    const double M = zones.Mobility;
    const int count = order + 1;
    std::array<double, MaxOrder + 1> iu, iy, ku, ky; // orders 0..order set below
    IRatios(u, count, iu.data());
    IRatios(y, count, iy.data());
    IRatios(z, count, out.Iz.data());
    KRatios(u, count, ku.data());
    KRatios(y, count, ky.data());
    KRatios(z, count, out.Kz.data());
    out.I0z = ScaledBesselI0(z);
    out.K0z = ScaledBesselK0(z);
    out.Z = z;
    const double i0u = ScaledBesselI0(u) / ScaledBesselI0(y) * std::exp(u - y); // I_0(u)/I_0(y)
    const double k0u = ScaledBesselK0(u) / ScaledBesselK0(y) * std::exp(y - u); // K_0(u)/K_0(y)
    // eps_n = I_n(u) K_n(y)/(I_n(y) K_n(u)), carried up the orders.
    double eps = i0u / k0u;
    for (int n = 0; n < count; ++n) {
        // I_n'/I_n = I_{n+1}/I_n + n/x and K_n'/K_n = -K_{n+1}/K_n + n/x.
        const double dIy = iy[n] + n / y;
        const double dKy = -ky[n] + n / y;
        const double dIz = out.Iz[n] + n / z;
        const double dKz = -out.Kz[n] + n / z;
        if (n == 0) {
            // Unknowns alpha~ = alpha I_0(y), beta~ = beta K_0(y) (the inner zone
            // at R) and A_0: the rate at the well face,
            //   -face q1 (alpha~ I_1(u)/I_0(y) - beta~ K_1(u)/K_0(y)) = rate,
            // pressure and flux at R, alpha~ + beta~ = A_0 + B_0 and
            //   q1 (alpha~ dIy + beta~ dKy) = M q2 (A_0 dKz + B_0 dIz).
            // A_0 eliminated: alpha~ a + beta~ b = B_0 c with a = q1 dIy - h,
            // b = q1 dKy - h, h = M q2 dKz, c = M q2 (dIz - dKz).
            const double e = -face * q1 * i0u * iu[0];
            const double f = face * q1 * k0u * ku[0];
            const double h = M * q2 * dKz;
            const double a = q1 * dIy - h;
            const double b = q1 * dKy - h;
            const double c = M * q2 * (dIz - dKz);
            const double det = e * b - f * a;
            if (!(std::isfinite(det) && det != 0.0)) {
                return NoValue(TKernelStatus::Singular);
            }
            // The rate alone (B_0 = 0), then the field alone (rate 0, B_0 = 1).
            const double alphaRate = b / (s * det);
            const double betaRate = -a / (s * det);
            const double alphaField = -f * c / det;
            const double betaField = e * c / det;
            out.W = alphaRate + betaRate;
            out.S[0] = alphaField + betaField - 1.0;
            out.P0 = alphaRate * i0u + betaRate * k0u;
            out.PB = alphaField * i0u + betaField * k0u;
        } else {
            // The well face an equipotential: beta K_n(u) = -alpha I_n(u), so at
            // R beta~ = -eps alpha~ (alpha~ = alpha I_n(y), beta~ = beta K_n(y)).
            const double g = q1 * (dIy - eps * dKy) / (1.0 - eps);
            out.S[n] = (M * q2 * dIz - g) / (g - M * q2 * dKz);
        }
        eps *= (iu[n] / iy[n]) * (ky[n] / ku[n]);
    }
    return KernelValue(0.0);
}

// A coupling G[m][n] between the well's incoming order m = 0..order and its
// outgoing order n = -order..order (index n + MaxOrder), by real and imaginary
// parts, that a boundary adds to the mirrors'.
struct TCoupling {
    std::array<std::array<double, MaxUnknowns>, MaxOrder + 1> Re, Im;
};

// One mirror's share of the translation, scaled so that no factor overflows:
// the entry for the well's incoming order m >= 0 and outgoing order n is
//   sign (-1)^m I_m(z) K_k(w) / K_|n|(z) e^(i (turn_n + (n' - m) beta)),
// k = |n' - m|, w = q2 |c|, taken as Im[m] Kn[|n|] Dk[k] Pw[(m + |n| - k)/2]
// Pn[n] Qm[m] with lambda = max(1, 2/w): Im = I_m(z) lambda^m,
// Kn = lambda^n/K_n(z), Dk = K_k(w) lambda^-k, Pw[p] = lambda^-2p (k and m + |n|
// have one parity, k <= m + |n|). Each is carried up its orders by the
// functions' ratios, so only the orders' first values take exponentials.
struct TMirrorTables { // filled for the orders of one evaluation only
    std::array<double, MaxOrder + 1> Im, Kn, Pw;
    std::array<double, 2 * MaxOrder + 1> Dk;
    // Pn (index n + MaxOrder) and Qm by real and imaginary parts (plain doubles,
    // which take no time to construct).
    std::array<double, MaxUnknowns> PnRe, PnIm;
    std::array<double, MaxOrder + 1> QmRe, QmIm;
};

void FillTables(const TZoneModes& modes, const TMirror& mirror, double q2, int order,
                TMirrorTables& t) {
    const double w = q2 * std::abs(mirror.Centre);
    const double lambda = std::max(1.0, 2.0 / w);
    const double z = modes.Z;
    // I_0(z) K_0(w)/K_0(z) from the scaled functions: e^(z) e^(-w) e^(z).
    const double lead = modes.I0z * ScaledBesselK0(w) / modes.K0z * std::exp(2.0 * z - w);
    t.Im[0] = 1.0;
    t.Kn[0] = 1.0;
    t.Pw[0] = 1.0;
    t.Dk[0] = lead;
    for (int m = 1; m <= order; ++m) {
        t.Im[m] = t.Im[m - 1] * modes.Iz[m - 1] * lambda;
        t.Kn[m] = t.Kn[m - 1] * lambda / modes.Kz[m - 1];
        t.Pw[m] = t.Pw[m - 1] / (lambda * lambda);
    }
    double ratio = ScaledBesselK1(w) / ScaledBesselK0(w);
    for (int k = 1; k <= 2 * order; ++k) {
        t.Dk[k] = t.Dk[k - 1] * ratio / lambda;
        ratio = 2.0 * k / w + 1.0 / ratio;
    }
    const double beta = std::arg(-mirror.Centre);
    // e^(i (turn_n + n' beta)) = (e^(i (psi + beta)))^n reflecting, else
    // (e^(i (beta - psi)))^n.
    const TComplex step = std::polar(1.0, mirror.Reflects ? mirror.Psi - beta : beta - mirror.Psi);
    TComplex up(mirror.Sign, 0.0);
    TComplex back = up;
    t.PnRe[MaxOrder] = up.real();
    t.PnIm[MaxOrder] = 0.0;
    for (int n = 1; n <= order; ++n) {
        up *= step;
        back *= std::conj(step);
        t.PnRe[MaxOrder + n] = up.real();
        t.PnIm[MaxOrder + n] = up.imag();
        t.PnRe[MaxOrder - n] = back.real();
        t.PnIm[MaxOrder - n] = back.imag();
    }
    const TComplex down = -std::polar(1.0, -beta);
    TComplex q(1.0, 0.0);
    t.QmRe[0] = 1.0;
    t.QmIm[0] = 0.0;
    for (int m = 1; m <= order; ++m) {
        q *= down;
        t.QmRe[m] = q.real();
        t.QmIm[m] = q.imag();
    }
}

// The well's pressure with the orders |n| <= order: the mirrors' outgoing
// fields carried onto the well's interface by Graf's addition theorem,
//   K_n(q |x - c|) e^(i n arg(x - c))
//     = sum_m (-1)^m K_(n-m)(q |c|) e^(i (n - m) arg(-c)) I_m(q |x|) e^(i m arg x),
// |x| < |c|; a mirror that reflects turns the well's order n into -n. At real s
// the field is real, A_-n = conj(A_n): the unknowns are x_0 and (x_n, y_n) of
// A_n = x_n + i y_n, n = 1..order, and the equations the real parts of orders
// 0..order and the imaginary parts of 1..order.
TKernelResult ModalPressure(const TZoneModes& modes, const TMirrorSet& mirrors, double q2,
                            int order, double farField, double& pressure,
                            const TCoupling* added = nullptr) {
    // G[m][n], m = 0..order, n = -order..order (index n + MaxOrder), by real and
    // imaginary parts; only the orders in use are set.
    std::array<std::array<double, MaxUnknowns>, MaxOrder + 1> gRe, gIm;
    for (int m = 0; m <= order; ++m) {
        const std::size_t first = MaxOrder - order;
        const std::size_t count = 2 * order + 1;
        if (added != nullptr) {
            std::copy_n(added->Re[m].begin() + first, count, gRe[m].begin() + first);
            std::copy_n(added->Im[m].begin() + first, count, gIm[m].begin() + first);
        } else {
            std::fill_n(gRe[m].begin() + first, count, 0.0);
            std::fill_n(gIm[m].begin() + first, count, 0.0);
        }
    }
    const double radius = modes.Z / q2;
    for (int j = 0; j < mirrors.Count; ++j) {
        // A mirror whose zone lies beyond reach (its field below e^-40 at ours).
        if (q2 * std::abs(mirrors.Items[j].Centre) - 2.0 * modes.Z > 40.0) {
            continue;
        }
        TMirrorTables t;
        FillTables(modes, mirrors.Items[j], q2, order, t);
        const bool reflects = mirrors.Items[j].Reflects;
        // Orders m and n of a mirror D away couple as (R/D)^(m + |n|) at most:
        // those below 1e-9 are left out.
        const int reach = static_cast<int>(
            std::ceil(20.8 / std::log(std::abs(mirrors.Items[j].Centre) / radius)));
        for (int m = 0; m <= order; ++m) {
            const double rowRe = t.Im[m] * t.QmRe[m];
            const double rowIm = t.Im[m] * t.QmIm[m];
            const int span = std::min(order, reach - m);
            for (int n = -span; n <= span; ++n) {
                const int an = std::abs(n);
                const int k = std::abs((reflects ? -n : n) - m);
                const double magnitude = t.Kn[an] * t.Dk[k] * t.Pw[(m + an - k) / 2];
                const double pRe = magnitude * t.PnRe[n + MaxOrder];
                const double pIm = magnitude * t.PnIm[n + MaxOrder];
                gRe[m][n + MaxOrder] += rowRe * pRe - rowIm * pIm;
                gIm[m][n + MaxOrder] += rowRe * pIm + rowIm * pRe;
            }
        }
    }
    // The far mirrors' uniform parts: I_0(z) F/K_0(z), F their sum sign K0(q2 D).
    gRe[0][MaxOrder] += modes.I0z / modes.K0z * std::exp(2.0 * modes.Z) * farField;
    const auto G = [&gRe, &gIm](int m, int n) {
        return TComplex(gRe[m][n + MaxOrder], gIm[m][n + MaxOrder]);
    };
    const int size = 2 * order + 1;
    // Column of x_n: 0, 1, 3, ...; of y_n: 2, 4, ...; the row of Re m likewise,
    // of Im m after it.
    const auto column = [](int n, bool imaginary) { return n == 0 ? 0 : 2 * n - 1 + imaginary; };
    TDenseSystem<MaxUnknowns> system(size);
    system.A.setZero();
    system.B.setZero();
    for (int m = 0; m <= order; ++m) {
        const double scatter = modes.S[m];
        for (int n = 0; n <= order; ++n) {
            // sum_n G A_n = G[m][0] x_0 + sum_(n>0) (G[m][n] + G[m][-n]) x_n
            //               + i (G[m][n] - G[m][-n]) y_n
            const TComplex gx = n == 0 ? G(m, 0) : G(m, n) + G(m, -n);
            const TComplex gy = TComplex(0.0, 1.0) * (G(m, n) - G(m, -n));
            system.A(column(m, false), column(n, false)) -= scatter * gx.real();
            if (n > 0) {
                system.A(column(m, false), column(n, true)) -= scatter * gy.real();
            }
            if (m > 0) {
                system.A(column(m, true), column(n, false)) -= scatter * gx.imag();
                if (n > 0) {
                    system.A(column(m, true), column(n, true)) -= scatter * gy.imag();
                }
            }
        }
        system.A(column(m, false), column(m, false)) += 1.0;
        if (m > 0) {
            system.A(column(m, true), column(m, true)) += 1.0;
        }
    }
    system.B(0) = modes.W;
    if (const TKernelResult r = system.Solve(); !r) {
        return r;
    }
    double incoming = G(0, 0).real() * system.B(0);
    for (int n = 1; n <= order; ++n) {
        const TComplex gx = G(0, n) + G(0, -n);
        const TComplex gy = TComplex(0.0, 1.0) * (G(0, n) - G(0, -n));
        incoming += gx.real() * system.B(column(n, false)) + gy.real() * system.B(column(n, true));
    }
    pressure = modes.P0 + modes.PB * incoming;
    return std::isfinite(pressure) ? KernelValue(0.0) : NoValue(TKernelStatus::Singular);
}

TMirror Reflection(std::complex<double> well, double psi, int sign) {
    // In the apex's frame x -> e^(i psi) conj(x); about the well
    // x -> e^(i psi) conj(x) + (e^(i psi) conj(w) - w).
    const TComplex turn = std::polar(1.0, psi);
    return {.Centre = turn * std::conj(well) - well, .Psi = psi, .Reflects = true, .Sign = sign};
}

TMirror Rotation(std::complex<double> well, double psi, int sign) {
    const TComplex turn = std::polar(1.0, psi);
    return {.Centre = turn * well - well, .Psi = psi, .Reflects = false, .Sign = sign};
}

} // namespace

TMirrorSet FaultMirrors(double d, char kind) {
    TMirrorSet set;
    const int sign = SideSign(kind);
    if (sign == 0 || !(d > 0.0) || !std::isfinite(d)) {
        return set;
    }
    // The line Re x = d: x -> 2 d - conj(x).
    set.Items[0] = {.Centre = {2.0 * d, 0.0}, .Psi = Pi, .Reflects = true, .Sign = sign};
    set.Count = 1;
    return set;
}

TMirrorSet WedgeMirrors(int degrees, char kind1, char kind2, double d1, double d2) {
    TMirrorSet set;
    if (!CheckWedge(degrees, kind1, kind2, d1, d2) || !WedgeImagesClose(degrees, kind1, kind2)) {
        return set;
    }
    const int n = 180 / degrees;
    if (2 * n - 1 > MaxMirrors) {
        return set;
    }
    const double alpha = Pi / n;
    const TWedgePosition position = WedgeWellPosition(alpha, d1, d2);
    const TComplex well = std::polar(position.R0, position.Theta);
    const int s1 = SideSign(kind1);
    const int s2 = SideSign(kind2);
    // The dihedral group of the two sides: the rotations by 2 k alpha about the
    // apex (sign (s1 s2)^k) and the reflections x -> e^(2 i k alpha) conj(x)
    // (the rotation after the reflection in side 1).
    for (int k = 0; k < n; ++k) {
        const int rotation = k % 2 == 0 ? 1 : s1 * s2;
        if (k > 0) {
            set.Items[set.Count++] = Rotation(well, 2.0 * k * alpha, rotation);
        }
        set.Items[set.Count++] = Reflection(well, 2.0 * k * alpha, rotation * s1);
    }
    return set;
}

namespace {

// The elements of one direction's group: x -> Flip x + Shift (Flip +-1).
struct TLineElement {
    double Shift = 0;
    int Flip = 1;
    int Sign = 1;
};

// Order k of a direction (the walls A at +A, B at -B): k = 0 the identity and,
// with a wall, the mirror in A; k >= 1 of a strip the translations by
// +-2 k (A + B) and the mirrors 2 A +- 2 k (A + B). At most four.
int LineElements(const TWalls& w, int k, TLineElement (&out)[4]) {
    const int sa = SideSign(w.KindA);
    if (k == 0) {
        out[0] = {0.0, 1, 1};
        if (w.Count >= 1) {
            out[1] = {2.0 * w.A, -1, sa};
            return 2;
        }
        return 1;
    }
    if (w.Count < 2) {
        return 0;
    }
    const int sb = SideSign(w.KindB);
    const int p = k % 2 == 0 ? 1 : sa * sb;
    const int q = (k - 1) % 2 == 0 ? 1 : sa * sb;
    const double shift = 2.0 * k * (w.A + w.B);
    out[0] = {shift, 1, p};
    out[1] = {-shift, 1, p};
    out[2] = {2.0 * w.A + shift, -1, sa * p};
    out[3] = {2.0 * w.A - shift, -1, sb * q};
    return 4;
}

} // namespace

TMirrorSet LatticeMirrors(const TLattice& lattice, double radius) {
    TMirrorSet set;
    if (!CheckLattice(lattice) || !(radius > 0.0)) {
        return set;
    }
    const auto orders = [radius](const TWalls& w) {
        return w.Count < 2 ? 0 : static_cast<int>(std::ceil(radius / (2.0 * (w.A + w.B)))) + 1;
    };
    const int kx = orders(lattice.X);
    const int ky = orders(lattice.Y);
    for (int i = 0; i <= kx; ++i) {
        TLineElement xs[4];
        const int nx = LineElements(lattice.X, i, xs);
        for (int j = 0; j <= ky; ++j) {
            TLineElement ys[4];
            const int ny = LineElements(lattice.Y, j, ys);
            for (int a = 0; a < nx; ++a) {
                for (int b = 0; b < ny; ++b) {
                    const TComplex centre(xs[a].Shift, ys[b].Shift);
                    const double d = std::abs(centre);
                    if (d == 0.0 || d > radius) {
                        continue;
                    }
                    // x -> fx x + cx, y -> fy y + cy as z -> e^(i psi) z + c or
                    // e^(i psi) conj(z) + c.
                    const int fx = xs[a].Flip;
                    const int fy = ys[b].Flip;
                    const TMirror mirror{.Centre = centre,
                                         .Psi = fx < 0 ? Pi : 0.0,
                                         .Reflects = fx != fy,
                                         .Sign = xs[a].Sign * ys[b].Sign};
                    if (set.Count < MaxMirrors) {
                        set.Items[set.Count++] = mirror;
                        continue;
                    }
                    // Full: the new one replaces the farthest kept, if nearer.
                    auto farthest = std::max_element(
                        set.Items.begin(), set.Items.end(), [](const TMirror& l, const TMirror& r) {
                            return std::abs(l.Centre) < std::abs(r.Centre);
                        });
                    if (d < std::abs(farthest->Centre)) {
                        *farthest = mirror;
                    }
                }
            }
        }
    }
    return set;
}

double NearestMirror(const TMirrorSet& mirrors) {
    double nearest = INFINITY;
    for (int j = 0; j < mirrors.Count; ++j) {
        nearest = std::min(nearest, std::abs(mirrors.Items[j].Centre));
    }
    return nearest;
}

int ModalOrder(const TTwoZones& zones, double nearest) {
    const double ratio = nearest / (2.0 * zones.Radius);
    if (!(ratio > 1.0)) {
        return 0;
    }
    // Two zones of radius R whose centres lie D apart couple order by order as
    // e^(-2 tau), cosh tau = D/(2 R) (their bipolar coordinates); the error
    // after order N is below e^(-2 tau N) for every mobility ratio (about 0.2
    // e^(-2 tau N) at the strongest contrasts, M = 1e-3 or 1e3, a few 1e-4 at
    // moderate ones), so N = 6.9/tau leaves 1e-6. One N for every s makes that
    // error a smooth function of s, which the inversion passes on as it is.
    // At least 2.
    const double tau = std::acosh(ratio);
    const double order = std::ceil(6.91 / tau);
    if (!(order <= MaxOrder)) {
        return 0;
    }
    return std::max(2, static_cast<int>(order));
}

namespace {

// The interface order a bounded term takes, with the checks both kinds make:
// the nearest mirror (at `nearest` from the well) beyond the composite zone,
// the given order or, for 0, the one its coupling needs, within 1 to MaxOrder.
TKernelResult CheckInterfaceOrder(const TTwoZones& zones, double nearest, int& order) {
    if (!(nearest > 2.0 * zones.Radius)) {
        return OutOfRange("a boundary not beyond the composite radius");
    }
    if (order == 0) {
        order = ModalOrder(zones, nearest);
        if (order == 0) {
            return NoValue(TKernelStatus::NoConvergence,
                           "a boundary too close to the composite radius for the interface modes");
        }
    }
    if (order < 1 || order > MaxOrder) {
        return OutOfRange("interface order outside 1 to 32");
    }
    return KernelValue(0.0);
}

// The well alone while the interface is out of reach at s, the unbounded zones
// while the nearest mirror's zone is (its field below e^-40 of the well's).
bool MirrorsOutOfReach(double q1, double q2, const TTwoZones& zones,
                       const TTwoZoneConstants& constants, double nearest) {
    return 2.0 * q1 * (zones.Radius - constants.Face) > 40.0 ||
           q2 * (nearest - 2.0 * zones.Radius) > 40.0;
}

} // namespace

TKernelResult ModalTwoZoneWellTerm(double s, const TTwoZones& zones, const TMirrorSet& mirrors,
                                   int order, const TTransfer* far) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckTwoZones(zones); !check) {
        return check;
    }
    if (mirrors.Count < 1 || mirrors.Count > MaxMirrors) {
        return OutOfRange("no mirror of the boundary");
    }
    const double nearest = NearestMirror(mirrors);
    if (const TKernelResult check = CheckInterfaceOrder(zones, nearest, order); !check) {
        return check;
    }
    const TTwoZoneConstants constants = TwoZoneConstants(zones);
    const double q1 = std::sqrt(s);
    const double q2 = std::sqrt(s / zones.Diffusivity);
    if (MirrorsOutOfReach(q1, q2, zones, constants, nearest)) {
        return InfiniteTwoZoneWellTerm(s, constants);
    }
    // The far mirrors: the whole field less the near mirrors' share.
    double farField = 0.0;
    if (far != nullptr) {
        const TKernelResult field = (*far)(s / zones.Diffusivity);
        if (!field) {
            return field;
        }
        farField = field.Value;
        for (int j = 0; j < mirrors.Count; ++j) {
            const double w = q2 * std::abs(mirrors.Items[j].Centre);
            farField -=
                mirrors.Items[j].Sign * (w > 745.0 ? 0.0 : ScaledBesselK0(w) * std::exp(-w));
        }
    }
    TZoneModes modes;
    if (const TKernelResult r = ZoneModes(s, zones, order, modes); !r) {
        return r;
    }
    double p = 0.0;
    if (const TKernelResult r = ModalPressure(modes, mirrors, q2, order, farField, p); !r) {
        return r;
    }
    return FiniteOrNoValue(p / (1.0 + zones.Storage * s * s * p));
}

namespace {

// The open wedge's points on the interface circle and their pairs' tables, kept
// for one geometry (the tables do not depend on s): point i at angle theta +
// 2 pi i/P about the well, theta the direction from the apex through the well,
// so that the modes count their angles from that ray (the well's pressure, the
// order 0, does not depend on where they start). The regular part is symmetric
// in its two points, and where the well lies on the bisector of a wedge with
// sides of one kind the reflection in the bisector, which takes point i to
// point -i (mod P), maps the wedge onto itself: pairs (i, j) and (-i, -j) see
// the same field. One table is kept for each class of pairs those maps join;
// Of[i P + j] names the table of pair (i, j).
struct TOpenWedgeTables {
    bool Ready = false;
    double Alpha = 0, R0 = 0, Theta = 0, Radius = 0;
    char Kind1 = 0, Kind2 = 0;
    bool Mirrored = false;
    int Points = 0;
    std::vector<TWedgePair> Pairs;
    std::vector<std::size_t> Of;
};

const TOpenWedgeTables& OpenWedgeTablesFor(double alpha, char kind1, char kind2,
                                           const TWedgePosition& well, bool mirrored, double radius,
                                           int points) {
    thread_local TOpenWedgeTables t;
    if (t.Ready && t.Alpha == alpha && t.R0 == well.R0 && t.Theta == well.Theta &&
        t.Radius == radius && t.Kind1 == kind1 && t.Kind2 == kind2 && t.Mirrored == mirrored &&
        t.Points == points) {
        return t;
    }
    t = {.Ready = true,
         .Alpha = alpha,
         .R0 = well.R0,
         .Theta = well.Theta,
         .Radius = radius,
         .Kind1 = kind1,
         .Kind2 = kind2,
         .Mirrored = mirrored,
         .Points = points,
         .Pairs = {},
         .Of = {}};
    const TComplex centre = std::polar(well.R0, well.Theta);
    std::vector<double> r(points), theta(points);
    for (int i = 0; i < points; ++i) {
        const TComplex x = centre + std::polar(radius, well.Theta + 2.0 * Pi * i / points);
        r[i] = std::abs(x);
        theta[i] = std::arg(x);
    }
    const auto index = [points](int i, int j) { return std::size_t(i) * points + j; };
    constexpr std::size_t Unset = ~std::size_t(0);
    t.Of.assign(std::size_t(points) * points, Unset);
    const TWedgeNodes nodes = MakeWedgeNodes(alpha, kind1, kind2);
    for (int i = 0; i < points; ++i) {
        for (int j = i; j < points; ++j) {
            if (t.Of[index(i, j)] != Unset) {
                continue;
            }
            const std::size_t k = t.Pairs.size();
            t.Pairs.push_back(MakeWedgePair(nodes, r[i], theta[i], r[j], theta[j]));
            t.Of[index(i, j)] = t.Of[index(j, i)] = k;
            if (mirrored) {
                const int mi = (points - i) % points;
                const int mj = (points - j) % points;
                t.Of[index(mi, mj)] = t.Of[index(mj, mi)] = k;
            }
        }
    }
    return t;
}

// The wedge's coupling between the interface modes: the outgoing mode n of unit
// interface value is the single layer (1/(I_n(z) K_n(z))) (1/2 pi) integral of
// K0(q2 |x - y|) e^(i n phi_y) over the interface circle; in the wedge its
// kernel gains the regular part H = G_wedge - K0 (WedgePairField), whose share
// at the interface, split into the incoming modes, is
//   G[m][n] = H^[m][n]/(I_n(z) K_n(z)),
// H^ the double discrete Fourier transform of H between the P points (H is
// symmetric; its modes fall as the zones' coupling to the wedge's images does).
TKernelResult OpenWedgeCoupling(const TZoneModes& modes, const TOpenWedgeTables& t, double q2,
                                int order, TCoupling& out) {
    const int points = t.Points;
    const auto size = std::size_t(points);
    // Every distinct pair's field in one call (one table of K0 for all).
    std::vector<const TWedgePair*> pairs;
    pairs.reserve(t.Pairs.size());
    for (const TWedgePair& pair : t.Pairs) {
        pairs.push_back(&pair);
    }
    std::vector<double> fields(pairs.size());
    if (const TKernelResult v = WedgePairFields(q2, pairs, fields); !v) {
        return v;
    }
    std::vector<double> h(size * size);
    for (std::size_t k = 0; k < h.size(); ++k) {
        h[k] = fields[t.Of[k]];
    }
    // cos and sin of 2 pi n j/P, row n = 0..order, so that the transforms'
    // inner loops run over contiguous rows.
    const auto columns = std::size_t(order + 1);
    std::vector<double> cosines(columns * size), sines(columns * size);
    for (std::size_t n = 0; n < columns; ++n) {
        for (std::size_t j = 0; j < size; ++j) {
            const double angle = 2.0 * Pi * double((n * j) % size) / points;
            cosines[n * size + j] = std::cos(angle);
            sines[n * size + j] = std::sin(angle);
        }
    }
    // T[i][n] = (1/P) sum_j H[i][j] e^(i n phi_j), n = 0..order (n < 0 its
    // conjugate: H is real), kept by real and imaginary parts, row n.
    std::vector<double> rowRe(columns * size), rowIm(columns * size);
    for (std::size_t n = 0; n < columns; ++n) {
        const double* c = &cosines[n * size];
        const double* sn = &sines[n * size];
        for (std::size_t i = 0; i < size; ++i) {
            const double* hi = &h[i * size];
            double re = 0.0;
            double im = 0.0;
            for (std::size_t j = 0; j < size; ++j) {
                re += hi[j] * c[j];
                im += hi[j] * sn[j];
            }
            rowRe[n * size + i] = re / points;
            rowIm[n * size + i] = im / points;
        }
    }
    // 1/(I_n(z) K_n(z)) up the orders by the zones' ratios.
    std::array<double, MaxOrder + 1> inverse{};
    inverse[0] = 1.0 / (modes.I0z * modes.K0z);
    for (int n = 1; n <= order; ++n) {
        inverse[n] = inverse[n - 1] / (modes.Iz[n - 1] * modes.Kz[n - 1]);
    }
    // G[m][n] = (1/P) sum_i e^(-i m phi_i) T[i][n]; for n < 0, T[i][|n|]'s
    // conjugate.
    for (std::size_t m = 0; m < columns; ++m) {
        const double* c = &cosines[m * size];
        const double* sn = &sines[m * size];
        for (std::size_t an = 0; an < columns; ++an) {
            const double* tr = &rowRe[an * size];
            const double* ti = &rowIm[an * size];
            // sum_i (c - i sn)(tr + i ti) = (cr + si) + i (ci - sr), and with T
            // conjugated (n < 0) (cr - si) - i (ci + sr), each letter pair a
            // sum of products (cr = sum c tr and so on).
            double cr = 0.0, si = 0.0, ci = 0.0, sr = 0.0;
            for (std::size_t i = 0; i < size; ++i) {
                cr += c[i] * tr[i];
                si += sn[i] * ti[i];
                ci += c[i] * ti[i];
                sr += sn[i] * tr[i];
            }
            const double scale = inverse[an] / points;
            const auto n = static_cast<int>(an);
            out.Re[m][MaxOrder + n] = (cr + si) * scale;
            out.Im[m][MaxOrder + n] = (ci - sr) * scale;
            if (n > 0) {
                out.Re[m][MaxOrder - n] = (cr - si) * scale;
                out.Im[m][MaxOrder - n] = (-ci - sr) * scale;
            }
        }
    }
    return KernelValue(0.0);
}

} // namespace

TKernelResult OpenWedgeTwoZoneWellTerm(double s, const TTwoZones& zones, double degrees, char kind1,
                                       char kind2, double d1, double d2, int order) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckTwoZones(zones); !check) {
        return check;
    }
    if (const TKernelResult check = CheckWedge(degrees, kind1, kind2, d1, d2); !check) {
        return check;
    }
    const double nearest = 2.0 * std::min(d1, d2);
    if (const TKernelResult check = CheckInterfaceOrder(zones, nearest, order); !check) {
        return check;
    }
    const TTwoZoneConstants constants = TwoZoneConstants(zones);
    const double q1 = std::sqrt(s);
    const double q2 = std::sqrt(s / zones.Diffusivity);
    if (MirrorsOutOfReach(q1, q2, zones, constants, nearest)) {
        return InfiniteTwoZoneWellTerm(s, constants);
    }
    const double alpha = degrees * Pi / 180.0;
    // Two points more than the modes in use, so that none aliases onto them.
    const int points = 2 * order + 4;
    // A well on the bisector (equal distances) of a wedge with sides of one kind
    // sees the wedge symmetric about the line through the apex and itself.
    const bool mirrored = kind1 == kind2 && d1 == d2;
    const TOpenWedgeTables& tables = OpenWedgeTablesFor(
        alpha, kind1, kind2, WedgeWellPosition(alpha, d1, d2), mirrored, zones.Radius, points);
    TZoneModes modes;
    if (const TKernelResult r = ZoneModes(s, zones, order, modes); !r) {
        return r;
    }
    TCoupling coupling;
    if (const TKernelResult r = OpenWedgeCoupling(modes, tables, q2, order, coupling); !r) {
        return r;
    }
    double p = 0.0;
    if (const TKernelResult r = ModalPressure(modes, TMirrorSet{}, q2, order, 0.0, p, &coupling);
        !r) {
        return r;
    }
    return FiniteOrNoValue(p / (1.0 + zones.Storage * s * s * p));
}

} // namespace tavix::model2
