// The infinite-conductivity fracture family: its pair fit against the integrals
// of K0 it stands for, its late pseudo-radial constant, and the changing storage
// of the line members.

#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/model13/Models.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix;

namespace {

// The rational pair fit is Ki(0.268 u) + Ki(1.732 u) on every range, the
// borders and the constant above 80 included.
TEST(Model13Fit, PairFitIsTheIntegralsOfK0) {
    for (double u :
         {1e-4, 0.1, 0.2, 0.5, 1.0, 3.0, 5.0, 10.0, 15.0, 30.0, 45.0, 60.0, 80.0, 100.0}) {
        const double pair = IntegralK0(0.268 * u) + IntegralK0(1.732 * u);
        EXPECT_NEAR(families::IntegralK0PairFit(u), pair, 2e-8 * pair) << "u " << u;
    }
    EXPECT_EQ(families::IntegralK0PairFit(0.0), 0.0);
    EXPECT_TRUE(std::isnan(families::IntegralK0PairFit(-1.0)));
}

// Late pD = 1/2 ln tD + 1.0977 of the infinite-conductivity fracture, within
// the read point's error (the uniform flux read at 0.732 gives 1.1050).
TEST(Model13Oracle, LatePseudoRadialConstant) {
    TModel13 model;
    model.Create();
    model.DimensionlessParams[0].Value = 0.0;
    model.DimensionlessParams[1].Value = 0.0;
    for (double t : {1e4, 1e6}) {
        EXPECT_NEAR(model.DimensionlessPressure(t) - 0.5 * std::log(t), 1.0977, 0.01) << t;
    }
}

} // namespace
