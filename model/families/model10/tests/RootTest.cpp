// The double-permeability root against the published kernel and curve values:
// the kernel written on the effective radius (its time tD e^2S) is the program's
// kernel on tD scaled, p_T(s) = e^2S p(s e^2S); the curve at x = tD/CD is the
// program's pD at tD = CD x.

#include "Model10Checks.h"

#include <array>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

struct TRootCase {
    double CD, S, Lambda, Omega, Kappa;
    std::array<double, 3> Kernel; // at s = 1e-4, 1e-2, 1 of the effective-radius time
    std::array<double, 4> Curve;  // pD at tD/CD = 1e-2, 1, 1e2, 1e4
};

constexpr TRootCase Cases[] = {
    {100, 2, 1e-3, 0.5, 0.5, {13197.2, 1.81804, 0.000183108}, {0.0099739, 0.88518, 6.9329, 9.3113}},
    {1000, 0, 1e-5, 0.1, 0.9, {34519.4, 9.68775, 0.000999018}, {0.00997, 0.88122, 6.1834, 8.4627}},
    {10, -1, 10, 0.3, 0.6, {47194.6, 238.362, 0.359401}, {0.0093815, 0.5116, 2.842, 5.1606}},
};

void SetCase(TModel& model, const TRootCase& c) {
    Set(model, "9.1", c.CD);
    Set(model, "17.2", c.S);
    Set(model, "20.5", c.Lambda);
    Set(model, "20.4", c.Omega);
    Set(model, "20.3", c.Kappa);
}

TEST(Model10Root, KernelAndCurveValues) {
    auto model = Make("TModel10");
    for (const TRootCase& c : Cases) {
        SCOPED_TRACE("CD " + std::to_string(c.CD) + " S " + std::to_string(c.S));
        SetCase(*model, c);
        const double e2s = std::exp(2.0 * c.S);
        const double s[] = {1e-4, 1e-2, 1.0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(e2s * model->LaplaceSolution(s[i] * e2s), c.Kernel[i], 1e-5 * c.Kernel[i]);
        }
        const double x[] = {1e-2, 1.0, 1e2, 1e4};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(model->DimensionlessPressure(c.CD * x[i]), c.Curve[i],
                        5e-4 * c.Curve[i] + 1e-5);
        }
    }
}

} // namespace
