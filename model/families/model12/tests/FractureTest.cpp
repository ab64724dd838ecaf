// The finite-conductivity family's fracture against an independent solution.

#include "CsvRows.h"
#include "tavix/families/model12/Models.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix;

namespace {

double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

// pD within 0.3 % and t dpD/dt within 4 % + 0.004 of the fracture solved on a
// graded mesh with a piecewise-linear flux (tools/oracles/fractures.py), FCD
// 0.5 to 1e3, with storage (CD 0.1) and without, tD 1e-3 to 1e5.
TEST(Model12Oracle, RootAgainstIndependentFracture) {
    const auto rows = test::ReadCsvRows("finite_conductivity.csv");
    ASSERT_EQ(rows.size(), 90u);
    TModel12 model;
    model.Create();
    for (const auto& row : rows) {
        const double fcd = std::stod(row[0]);
        const double cd = std::stod(row[1]);
        const double t = std::stod(row[3]);
        model.DimensionlessParams[0].Value = cd;
        model.DimensionlessParams[1].Value = std::stod(row[2]);
        model.DimensionlessParams[2].Value = fcd;
        const double p = std::stod(row[4]);
        const double dp = std::stod(row[5]);
        SCOPED_TRACE("FCD " + row[0] + " CD " + row[1] + " tD " + row[3]);
        EXPECT_NEAR(model.DimensionlessPressure(t), p, 3e-3 * p);
        EXPECT_NEAR(LogDerivative(model, t), dp, 0.04 * std::abs(dp) + 0.004);
    }
}

// Bilinear flow, where the conductivity is read, without storage: FCD 0.5, 2
// and 50 from tD 1e-5 to 1 against the fracture on a mesh graded at both ends
// (the well's and the tip's), itself checked against the exact solution of the
// fracture of infinite length while the flow has not reached the tip; the
// table's last column is its change from half the mesh, its error's bound (at
// most 3.3e-4). On equal segments the root was 2.5 % low at tD 1e-5 with FCD 2
// and 17 % with FCD 0.5.
TEST(Model12Oracle, EarlyRootAgainstIndependentFracture) {
    const auto rows = test::ReadCsvRows("finite_conductivity_early.csv");
    ASSERT_EQ(rows.size(), 30u);
    TModel12 model;
    model.Create();
    model.DimensionlessParams[0].Value = 0.0;
    model.DimensionlessParams[1].Value = 0.0;
    for (const auto& row : rows) {
        const double t = std::stod(row[1]);
        const double p = std::stod(row[2]);
        const double dp = std::stod(row[3]);
        model.DimensionlessParams[2].Value = std::stod(row[0]);
        SCOPED_TRACE("FCD " + row[0] + " tD " + row[1]);
        ASSERT_LT(std::stod(row[4]), 1e-3);
        EXPECT_NEAR(model.DimensionlessPressure(t), p, 3e-3 * p);
        EXPECT_NEAR(LogDerivative(model, t), dp, 0.04 * std::abs(dp) + 0.004);
    }
}

} // namespace
