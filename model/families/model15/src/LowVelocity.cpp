// The low-velocity (threshold-gradient) kernels: the Struve difference M0, the
// line source and the well terms with their images or circle.

#include "tavix/families/model15/LowVelocity.h"

#include "tavix/families/common/ScaledBessel.h"
#include "tavix/specfun/ISpecialFunctions.h"

#include <cmath>
#include <numbers>
#include <span>

namespace tavix::model15 {

namespace {

using namespace families;

#include "StruveDifferenceTable.inc"

constexpr double Tail = 50.0;

double Clenshaw(std::span<const double> c, double u) {
    double b1 = 0.0;
    double b2 = 0.0;
    for (std::size_t k = c.size() - 1; k >= 1; --k) {
        const double b = 2.0 * u * b1 - b2 + c[k];
        b2 = b1;
        b1 = b;
    }
    return u * b1 - b2 + c[0];
}

// (2/pi) sum ((2k-1)!!)^2/x^(2k+1) and its derivative, summed until a term is
// below 1e-17 of the sum (beyond x = 50 that happens well before the terms of
// the asymptotic series would grow).
TStruveDifference Asymptotic(double x) {
    const double y = 1.0 / (x * x);
    double value = 1.0 / x;
    double slope = -y;
    double term = value;
    double slopeTerm = slope;
    for (int k = 1; k < 40; ++k) {
        const double a = (2.0 * k - 1.0) * (2.0 * k - 1.0) * y;
        term *= a;
        slopeTerm *= a * (2.0 * k + 1.0) / (2.0 * k - 1.0);
        value += term;
        slope += slopeTerm;
        if (std::abs(slopeTerm) < 1e-17 * std::abs(slope)) {
            break;
        }
    }
    constexpr double twoOverPi = 2.0 / std::numbers::pi;
    return {twoOverPi * value, twoOverPi * slope};
}

bool Finite(double x) {
    return x - x == 0.0;
}

// The pressure at the well face, in effective well radii, of the well's field
// and what its boundary adds: the K0 part scaled by e^u (K its value, KFlux its
// -d/dx), and the threshold part (M its value, MSlope its d/dx).
struct TFace {
    double K = 0;
    double KFlux = 0;
    double M = 0;
    double MSlope = 0;
};

// The storage balance at the well face, on the effective radius: u = sqrt(s f) e^-S
// (sf = s f(s) of the medium, s for the homogeneous one), the particular
// solution's coefficient c = pi lambda'/(2 se u) with se = s e^-2S and
// lambda' = lambda e^-S; the K part's coefficient A from
//   CD s (A K + c M) + A u KFlux - c u MSlope - lambda'/se = 1/se,
// the pressure A K + c M, in tD (times e^-2S).
TKernelResult Balance(double s, double sf, double cd, double skin, double lambda,
                      const TFace& face) {
    const double e = std::exp(-skin);
    const double u = std::sqrt(sf) * e;
    const double se = s * e * e;
    const double lambdaEff = lambda * e;
    const double c = std::numbers::pi * lambdaEff / (2.0 * se * u);
    const double n = (1.0 + lambdaEff) / se - c * (cd * s * face.M - u * face.MSlope);
    const double p = n * face.K / (cd * s * face.K + u * face.KFlux) + c * face.M;
    return FiniteOrNoValue(p * e * e);
}

TKernelResult CheckWell(double s, double cd, double skin, double lambda) {
    if (!(s > 0.0) || !Finite(s)) {
        return OutOfRange("s not above 0");
    }
    if (!(cd >= 0.0) || !Finite(cd)) {
        return OutOfRange("CD is negative");
    }
    if (!Finite(skin)) {
        return OutOfRange("S is not a finite number");
    }
    if (!(lambda >= 0.0) || !Finite(lambda)) {
        return OutOfRange("the threshold gradient is negative");
    }
    return KernelValue(0.0);
}

} // namespace

namespace {

// The piece of x <= Tail and x's place in it, u in [-1, 1].
int PieceOf(double x, double& u) {
    int piece = 0;
    while (piece + 1 < StruvePieceCount && x > StruvePieceEdges[piece + 1]) {
        ++piece;
    }
    const double a = StruvePieceEdges[piece];
    const double b = StruvePieceEdges[piece + 1];
    u = (2.0 * x - a - b) / (b - a);
    return piece;
}

// M0 alone (the images need no slope): the asymptotic sum without its
// derivative beyond the tables.
double StruveDifferenceValue(double x) {
    if (x > Tail) {
        const double y = 1.0 / (x * x);
        double value = 1.0 / x;
        double term = value;
        for (int k = 1; k < 40 && term > 1e-17 * value; ++k) {
            term *= (2.0 * k - 1.0) * (2.0 * k - 1.0) * y;
            value += term;
        }
        return 2.0 / std::numbers::pi * value;
    }
    double u = 0.0;
    const int piece = PieceOf(x, u);
    return Clenshaw(M0Pieces[piece], u);
}

} // namespace

TStruveDifference StruveDifference(double x) {
    if (!(x >= 0.0)) {
        return {NAN, NAN};
    }
    if (x > Tail) {
        return Asymptotic(x);
    }
    double u = 0.0;
    const int piece = PieceOf(x, u);
    return {Clenshaw(M0Pieces[piece], u), Clenshaw(M0SlopePieces[piece], u)};
}

TKernelResult LowVelocitySourcePressure(double s, double lambda, double r) {
    if (const TKernelResult check = CheckWell(s, 0.0, 0.0, lambda); !check) {
        return check;
    }
    if (!(r > 0.0) || !Finite(r)) {
        return OutOfRange("the distance is not above 0");
    }
    const double q = std::sqrt(s);
    const double x = r * q;
    const double k0 = std::exp(-x) == 0.0 ? 0.0 : ScaledBesselK0(x) * std::exp(-x);
    return FiniteOrNoValue(k0 / s +
                           std::numbers::pi * lambda / (2.0 * s * q) * StruveDifference(x).Value);
}

TKernelResult LowVelocityWellTerm(double s, double cd, double skin, double lambda,
                                  std::span<const TImage> images, ISpecialFunctions* special) {
    if (const TKernelResult check = CheckWell(s, cd, skin, lambda); !check) {
        return check;
    }
    const double u = std::sqrt(s) * std::exp(-skin);
    const TScaledBessel b = ScaledBesselOf(special, u);
    const TStruveDifference m = StruveDifference(u);
    TFace face{.K = b.K0, .KFlux = b.K1, .M = m.Value, .MSlope = m.Slope};
    // Each image at d well radii stands d e^S effective radii away: its
    // argument u d e^S is d sqrt(s).
    const double q = std::sqrt(s);
    // K0(x) e^u, the image's K0 on the face's scale: the object's K0 times e^u
    // while e^u is a number, else the scaled K0 times e^(u - x).
    const bool fromObject = special != nullptr && u <= 700.0;
    const double faceScale = fromObject ? std::exp(u) : 0.0;
    for (const TImage& image : images) {
        if (!(image.Distance > 0.0) || !Finite(image.Distance)) {
            return OutOfRange("the distance is not above 0");
        }
        const double x = image.Distance * q;
        const double fade = std::exp(u - x);
        if (fade != 0.0) {
            const double k0 =
                fromObject ? special->BesselK0(x) * faceScale : ScaledBesselK0(x) * fade;
            face.K += image.Sign * k0;
        }
        face.M += image.Sign * StruveDifferenceValue(x);
    }
    return Balance(s, s, cd, skin, lambda, face);
}

TKernelResult LowVelocityMediumWellTerm(double s, TTransfer medium, double cd, double skin,
                                        double lambda, ISpecialFunctions* special) {
    if (const TKernelResult check = CheckWell(s, cd, skin, lambda); !check) {
        return check;
    }
    const TKernelResult f = medium(s);
    if (!f) {
        return f;
    }
    if (!IsPositive(f.Value)) {
        return OutOfRange("the medium's f(s) not a positive number");
    }
    const double sf = s * f.Value;
    const double u = std::sqrt(sf) * std::exp(-skin);
    const TScaledBessel b = ScaledBesselOf(special, u);
    const TStruveDifference m = StruveDifference(u);
    return Balance(s, sf, cd, skin, lambda,
                   {.K = b.K0, .KFlux = b.K1, .M = m.Value, .MSlope = m.Slope});
}

TKernelResult LowVelocityCircleWellTerm(double s, double cd, double skin, double lambda, double reD,
                                        TOuterBoundary outer, ISpecialFunctions* special) {
    if (const TKernelResult check = CheckWell(s, cd, skin, lambda); !check) {
        return check;
    }
    if (!(reD > 1.0) || !Finite(reD)) {
        return OutOfRange("the circle's radius is not above 1");
    }
    const double u = std::sqrt(s) * std::exp(-skin);
    const double h = u * reD;
    const TScaledBessel b = ScaledBesselOf(special, u);
    const TStruveDifference m = StruveDifference(u);
    // The reflected K0 field c I0 (c scaled by e^2u), and the threshold part's
    // reflection phi I0 with phi = M0'(h)/I1(h) (closed: dp/dr = 0 at the
    // circle) or M0(h)/I0(h) (p = 0 there), scaled by e^u to the well face.
    const double c = OuterCircleCoefficient(outer, h, u);
    const TStruveDifference mh = StruveDifference(h);
    const double fade = std::exp(u - h);
    double phi = 0.0;
    if (fade != 0.0) {
        const TScaledBessel bh = ScaledBesselOf(special, h);
        phi = outer == TOuterBoundary::Closed ? mh.Slope / bh.I1 * fade : mh.Value / bh.I0 * fade;
    }
    const TFace face{.K = b.K0 + c * b.I0,
                     .KFlux = b.K1 - c * b.I1,
                     .M = m.Value - phi * b.I0,
                     .MSlope = m.Slope - phi * b.I1};
    return Balance(s, s, cd, skin, lambda, face);
}

} // namespace tavix::model15
