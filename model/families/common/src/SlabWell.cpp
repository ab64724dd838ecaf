#include "tavix/families/common/SlabWell.h"

#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"

#include <cmath>
#include <numbers>

namespace tavix::families {

namespace {

constexpr double Pi = std::numbers::pi;
// The uniform-flux well read at 0.732 of its half-length: 1 + 0.732 and 1 - 0.732.
constexpr double FarEnd = 1.732;
constexpr double NearEnd = 0.268;
// Relative size of a remainder that no longer counts.
constexpr double Tolerance = 1e-11;
// Below this q hD the infinite line is summed by its modes, above by its images.
constexpr double ImageThreshold = 0.2;

// The three face pairs left once the mirrored mixed kind is turned over.
enum class TKind : unsigned char { Closed, ConstantPressure, Mixed };

struct TFrame {
    TKind Kind;
    double H;     // thickness in well radii
    double Lh;    // half-length in well radii
    double Zw;    // the well's elevation, fraction of H
    double Z;     // the pressure point's, fraction of H
    double Shift; // lambda_n = (n - Shift) pi
    double Sign;  // T_n = (cos(lambda_n d) + Sign cos(lambda_n sigma))/2
};

double Bracket(double e) {
    return IntegralK0Ext(FarEnd * e) + IntegralK0Ext(NearEnd * e);
}

double K0(double x) {
    return ScaledBesselK0(x) * std::exp(-x);
}

double Lambda(const TFrame& f, int n) {
    return (n - f.Shift) * Pi;
}

double ModeProduct(const TFrame& f, double lambda) {
    return 0.5 * (std::cos(lambda * (f.Z - f.Zw)) + f.Sign * std::cos(lambda * (f.Z + f.Zw)));
}

// sum_n T_n / lambda_n in closed form (the Fourier series of the logarithms).
double InverseLambdaSum(const TFrame& f) {
    const double d = std::abs(f.Z - f.Zw);
    const double sigma = f.Z + f.Zw;
    if (f.Kind == TKind::Mixed) {
        return (-std::log(std::tan(Pi * d / 4.0)) - std::log(std::tan(Pi * sigma / 4.0))) /
               (2.0 * Pi);
    }
    return (-std::log(2.0 * std::sin(Pi * d / 2.0)) -
            f.Sign * std::log(2.0 * std::sin(Pi * sigma / 2.0))) /
           (2.0 * Pi);
}

// sum_n T_n / a_n by the modes: the closed form of sum T_n H/lambda_n plus the
// differences, which fall as 1/n^3 (the remainder after N terms is below
// q^2 H^3 / (4 pi^3 (N - 1)^2)).
TKernelResult InfiniteLineByModes(const TFrame& f, double u) {
    const double h = f.H;
    double sum = 0.0;
    const double base = h * InverseLambdaSum(f);
    const double scale = u * h * h * h / (4.0 * Pi * Pi * Pi);
    const double wanted = Tolerance * h * (1.0 + std::abs(InverseLambdaSum(f)));
    // Phases lambda_n d and lambda_n sigma turned by one step of pi each term,
    // recomputed exactly every 64 terms so that rounding cannot accumulate.
    const double d = f.Z - f.Zw, sigma = f.Z + f.Zw;
    const double stepD = Pi * d, stepS = Pi * sigma;
    const double cD = std::cos(stepD), sD = std::sin(stepD);
    const double cS = std::cos(stepS), sS = std::sin(stepS);
    double xD = 0, yD = 0, xS = 0, yS = 0;
    for (int n = 1;; ++n) {
        if (n > SlabModeBound) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the slab's vertical modes reach their bound");
        }
        const double lambda = Lambda(f, n);
        if ((n - 1) % 64 == 0) {
            xD = std::cos(lambda * d), yD = std::sin(lambda * d);
            xS = std::cos(lambda * sigma), yS = std::sin(lambda * sigma);
        } else {
            const double x1 = xD * cD - yD * sD, x2 = xS * cS - yS * sS;
            yD = yD * cD + xD * sD, yS = yS * cS + xS * sS;
            xD = x1, xS = x2;
        }
        const double t = 0.5 * (xD + f.Sign * xS);
        const double r = u * h * h / (lambda * lambda);
        const double root = std::sqrt(1.0 + r);
        sum -= t * (h / lambda) * r / (root * (1.0 + root));
        if (n >= 2 && scale / ((n - 1.0) * (n - 1.0)) <= wanted) {
            break;
        }
    }
    return KernelValue(base + sum);
}

// The image wells of the infinite line: sum sign K0(q |Z - zeta|) over the
// images zeta of the well in the faces, which is (pi/H)(c0/q + 2 sum_n T_n/a_n).
TKernelResult InfiniteLineImages(const TFrame& f, double q) {
    const double h = f.H;
    const double zw = f.Zw * h, z = f.Z * h;
    struct TImage {
        double Offset, Sign;
    };
    TImage images[4];
    int count = 2;
    double period = 2.0 * h;
    images[0] = {zw, 1.0};
    images[1] = {-zw, f.Kind == TKind::ConstantPressure ? -1.0 : 1.0};
    if (f.Kind == TKind::Mixed) {
        period = 4.0 * h;
        images[2] = {2.0 * h - zw, -1.0};
        images[3] = {2.0 * h + zw, -1.0};
        count = 4;
    }
    double sum = 0.0;
    for (int m = 0;; ++m) {
        if (m > SlabImageBound) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the slab's image wells reach their bound");
        }
        // Every image of periods +-m lies at least m P - 3 H away: beyond
        // q x = 45 its K0 leaves no digit.
        if (m * period > 3.0 * h && q * (m * period - 3.0 * h) > 45.0) {
            break;
        }
        for (const double side : {1.0, -1.0}) {
            if (m == 0 && side < 0.0) {
                continue;
            }
            for (int i = 0; i < count; ++i) {
                const double distance = std::abs(z - images[i].Offset - side * m * period);
                sum += images[i].Sign * K0(q * distance);
            }
        }
    }
    return KernelValue(sum);
}

// sum_n T_n (pi - B(eps_n))/a_n: the well's finite length against the infinite
// line, mode by mode until 0.268 eps_n passes 40 (pi - B below 1e-18 beyond).
TKernelResult EndCorrection(const TFrame& f, double u) {
    double sum = 0.0;
    for (int n = 1;; ++n) {
        const double lambda = Lambda(f, n);
        const double a = std::sqrt(u + lambda * lambda / (f.H * f.H));
        const double e = f.Lh * a;
        if (NearEnd * e > 40.0) {
            break;
        }
        if (n > SlabModeBound) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the slab's end correction reaches its bound");
        }
        sum += ModeProduct(f, lambda) * (Pi - Bracket(e)) / a;
    }
    return KernelValue(sum);
}

TKernelResult CheckWell(const TSlabWell& w) {
    if (!IsPositive(w.hD)) {
        return OutOfRange("the thickness hD not a positive number");
    }
    if (!IsPositive(w.LD)) {
        return OutOfRange("the well's half-length LD not a positive number");
    }
    const auto inside = [](double z) { return z > 0.0 && z < 1.0; };
    if (!inside(w.zwD)) {
        return OutOfRange("the well's elevation zwD outside the layer (0, 1)");
    }
    if (!inside(w.zD) || w.zD == w.zwD) {
        return OutOfRange("the pressure point zD outside the layer (0, 1) or on the well");
    }
    if (!std::isfinite(w.hD * w.LD)) {
        return OutOfRange("the well's length in well radii not a finite number");
    }
    return KernelValue(0.0);
}

TFrame FrameOf(TSlabFaces faces, double hD, double lh, double zwD, double zD) {
    TFrame f{TKind::Closed, hD, lh, zwD, zD, 0.0, 1.0};
    switch (faces) {
    case TSlabFaces::Closed:
        break;
    case TSlabFaces::ConstantPressure:
        f.Kind = TKind::ConstantPressure;
        f.Sign = -1.0;
        break;
    case TSlabFaces::ClosedAbove:
        // The mirror image of ClosedBelow: measured from the other face.
        f.Zw = 1.0 - f.Zw;
        f.Z = 1.0 - f.Z;
        [[fallthrough]];
    case TSlabFaces::ClosedBelow:
        f.Kind = TKind::Mixed;
        f.Shift = 0.5;
        break;
    }
    return f;
}

} // namespace

TKernelResult SlabModeSum(TSlabFaces faces, double hD, double zwD, double zD, double u) {
    if (const TKernelResult check = CheckLaplaceVariable(u); !check) {
        return check;
    }
    // The well's length plays no part: any positive one passes the checks.
    if (const TKernelResult check = CheckWell({faces, hD, 1.0, zwD, zD}); !check) {
        return check;
    }
    const TFrame f = FrameOf(faces, hD, 0.0, zwD, zD);
    const double q = std::sqrt(u);
    if (q * f.H >= ImageThreshold) {
        // H images = pi (c0/q + 2 sum_n T_n/a_n); c0/q is at most 5 H here.
        const TKernelResult images = InfiniteLineImages(f, q);
        if (!images) {
            return images;
        }
        const double zero = f.Kind == TKind::Closed ? 1.0 / q : 0.0;
        return FiniteOrNoValue(0.5 * (f.H * images.Value / Pi - zero));
    }
    return InfiniteLineByModes(f, u);
}

TKernelResult SlabLineSource(const TSlabWell& well, double u) {
    if (const TKernelResult check = CheckLaplaceVariable(u); !check) {
        return check;
    }
    if (const TKernelResult check = CheckWell(well); !check) {
        return check;
    }
    const TFrame f = FrameOf(well.Faces, well.hD, well.LD * well.hD, well.zwD, well.zD);
    const double q = std::sqrt(u);
    const TKernelResult end = EndCorrection(f, u);
    if (!end) {
        return end;
    }
    const bool closed = f.Kind == TKind::Closed;
    if (q * f.H >= ImageThreshold) {
        // G = [H images - c0 (pi - B(Lh q))/q - 2 sum_n T_n (pi - B(eps_n))/a_n]/(2 Lh):
        // no term cancels another, so the value keeps its digits however small
        // it is early (the well's face divides it by an exponentially small
        // number there).
        const TKernelResult images = InfiniteLineImages(f, q);
        if (!images) {
            return images;
        }
        const double zero = closed ? (Pi - Bracket(f.Lh * q)) / q : 0.0;
        return FiniteOrNoValue((f.H * images.Value - zero - 2.0 * end.Value) / (2.0 * f.Lh));
    }
    const TKernelResult line = InfiniteLineByModes(f, u);
    if (!line) {
        return line;
    }
    const double zero = closed ? Bracket(f.Lh * q) / q : 0.0;
    return FiniteOrNoValue((zero + 2.0 * (Pi * line.Value - end.Value)) / (2.0 * f.Lh));
}

} // namespace tavix::families
