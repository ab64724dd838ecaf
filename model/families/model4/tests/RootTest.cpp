// The two-skin double-permeability root: its kernel is the two-layer well of the
// one-skin family. The reference here is the family's own formulation written
// out independently (the two roots of (kappa x + a1)((1 - kappa) x + a2) = L^2
// and the well's two face fluxes), with and without the extra term L s that the
// original two-skin formula carried, which acts as a unit storage and keeps the
// lambda -> infinity limit from being homogeneous.

#include "../../model10/tests/Model10Checks.h"

#include <cmath>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// K1/K0; past x = 600, where both underflow, their asymptotic series.
double K1OverK0(double x) {
    if (x > 600.0) {
        const double y = 1.0 / (8.0 * x);
        return (1.0 + 3.0 * y - 7.5 * y * y + 52.5 * y * y * y) /
               (1.0 - y + 4.5 * y * y - 37.5 * y * y * y);
    }
    return std::cyl_bessel_k(1.0, x) / std::cyl_bessel_k(0.0, x);
}

// The sand-face pressure of the two-skin formulation at s (no storage);
// withExtraTerm adds L s to both face terms as the original formula did.
double TwoSkinSandFace(double s, double skin, double lambda, double omega, double kappa,
                       bool withExtraTerm) {
    const double e = std::exp(-2.0 * skin);
    const double L = lambda * e;
    const double a1 = -L - omega * s * e;
    const double a2 = -L - (1.0 - omega) * s * e;
    const double k = kappa * (kappa - 1.0);
    const double P = (1.0 - kappa) * a1 + kappa * a2;
    const double Q = std::sqrt(P * P + 4.0 * k * (a1 * a2 - L * L));
    const double s1 = std::sqrt((P + Q) / (2.0 * k));
    const double s2 = std::sqrt((P - Q) / (2.0 * k));
    const double F = (kappa - 1.0) * a1 + kappa * L;
    const double extra = withExtraTerm ? L * s : 0.0;
    const double y1 = (K1OverK0(s1) * s1 * (F + k * s1 * s1) + extra) * (a1 + L + kappa * s2 * s2);
    const double y2 = (K1OverK0(s2) * s2 * (F + k * s2 * s2) + extra) * (a1 + L + kappa * s1 * s1);
    return kappa * L * (s2 * s2 - s1 * s1) / (s * (y1 - y2));
}

void SetRoot(TModel& model, double cd, double skin, double lambda, double omega, double kappa) {
    Set(model, "9.1", cd);
    Set(model, "17.2", skin);
    Set(model, "49.6", lambda);
    Set(model, "49.5", omega);
    Set(model, "20.3", kappa);
}

TEST(Model4Root, KernelIsTheTwoLayerWellWithoutTheExtraStorage) {
    auto model = Make("TModel4");
    auto oneSkin = Make("TModel10");
    ASSERT_TRUE(model && oneSkin);
    for (double skin : {-1.0, 0.0, 3.0}) {
        for (double lambda : {1e-6, 1.0, 1e6}) {
            for (double s : {0.01, 1.0, 100.0}) {
                SCOPED_TRACE("S " + std::to_string(skin) + " lambda " + std::to_string(lambda) +
                             " s " + std::to_string(s));
                SetRoot(*model, 0.0, skin, lambda, 0.3, 0.7);
                const double p = model->LaplaceSolution(s);
                EXPECT_NEAR(p, TwoSkinSandFace(s, skin, lambda, 0.3, 0.7, false), 1e-8 * p);
                // The one-skin family's root, its lambda, omega, kappa under its codes.
                Set(*oneSkin, "9.1", 0.0);
                Set(*oneSkin, "17.2", skin);
                Set(*oneSkin, "20.5", lambda);
                Set(*oneSkin, "20.4", 0.3);
                Set(*oneSkin, "20.3", 0.7);
                EXPECT_NEAR(p, oneSkin->LaplaceSolution(s), 1e-12 * p);
            }
        }
    }
}

// lambda -> infinity: one homogeneous layer, 1/(s sqrt(s) K1/K0) = 246.31 at
// s = 0.01, S = 0 (the extra term gives 240.39); with CD = 0 the well's pD is
// the homogeneous cylinder's, 0.31423 at tD = 0.1 and 0.80215 at 1 (mpmath's
// Talbot inversion at 30 digits); the extra term's kernel gives 0.079 and 0.481.
TEST(Model4Root, LargeLambdaIsHomogeneous) {
    auto model = Make("TModel4");
    ASSERT_TRUE(model);
    SetRoot(*model, 0.0, 0.0, 1e9, 0.4, 0.6);
    const double s = 0.01;
    const double homogeneous = 1.0 / (s * std::sqrt(s) * K1OverK0(std::sqrt(s)));
    EXPECT_NEAR(homogeneous, 246.31, 0.005);
    EXPECT_NEAR(model->LaplaceSolution(s), homogeneous, 1e-5 * homogeneous);
    EXPECT_NEAR(TwoSkinSandFace(s, 0.0, 1e9, 0.4, 0.6, true), 240.39, 0.005);
    EXPECT_NEAR(model->DimensionlessPressure(0.1), 0.31423, 2e-4);
    EXPECT_NEAR(model->DimensionlessPressure(1.0), 0.80215, 2e-4);
}

} // namespace
