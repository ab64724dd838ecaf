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
// 0.5 to 1e3, with storage (CD 0.1) and without, tD 1e-3 to 1e5. One
// exception, outside the storage-dominated start of a real test: FCD 0.5
// without storage before tD 1, where equal segments resolve the steep fall of
// the fracture's pressure near the well to 1.5 % only.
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
        const bool steep = fcd < 1.0 && cd == 0.0 && t < 1.0;
        EXPECT_NEAR(model.DimensionlessPressure(t), p, (steep ? 0.015 : 3e-3) * p);
        EXPECT_NEAR(LogDerivative(model, t), dp, 0.04 * std::abs(dp) + 0.004);
    }
}

} // namespace
