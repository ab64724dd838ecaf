// The circle member's analysis on a synthetic drawdown of the uniform-flux
// fracture (tools/oracles/fractures.py): the linear and the late pseudo-radial
// lines give back the half-length and the permeability that made the curve,
// the permeability in the unit of its own code ("17.25" holds the internal
// permeability unit, as "17.3" does).

#include "ContractTest.h"
#include "CsvRows.h"
#include "tavix/families/model14/Models.h"
#include "tavix/model/FlowSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavix;

namespace {

TFlowSegment& SegmentOf(TModel& model, std::string_view id) {
    for (auto& segment : model.FlowSegments) {
        if (segment->SegmentId == id) {
            return *segment;
        }
    }
    throw std::out_of_range("no segment");
}

TEST(Model14Analysis, CircleRecoversHalfLengthAndPermeability) {
    const auto rows = test::ReadCsvRows("uniform_flux.csv");
    double p1 = NAN, p2 = NAN, r1 = NAN, r2 = NAN;
    for (const auto& row : rows) {
        if (row[0] != "root" || std::stod(row[4]) != 0.0) {
            continue;
        }
        const double t = std::stod(row[6]);
        const double p = std::stod(row[7]);
        p1 = t == 1e-3 ? p : p1;
        p2 = t == 1e-2 ? p : p2;
        r1 = t == 1e3 ? p : r1;
        r2 = t == 1e4 ? p : r2;
    }
    ASSERT_TRUE(std::isfinite(p1 + p2 + r1 + r2));
    const TWellDataRecord well = test::ContractWellData();
    const double k = 0.02, xf = 50.0;
    const double tf = 3.6 * k / (well.phi() * well.mu() * well.Ct() * xf * xf);
    const double pf = k * well.h() / (0.001842 * well.q() * well.mu() * well.B());

    TModel1401 model;
    model.Create();
    TFlowSegment& linear = SegmentOf(model, "14");
    linear.ResultParams->FindByCode("17.15")->Value =
        (p2 - p1) / pf / (std::sqrt(1e-2 / tf) - std::sqrt(1e-3 / tf));
    linear.Calced = true;
    TFlowSegment& radial = SegmentOf(model, "18");
    const double m = (r2 - r1) / pf; // per log cycle
    radial.ResultParams->FindByCode("17.3")->Value =
        std::log(10.0) / 2.0 * 0.001842 * well.q() * well.mu() * well.B() / (m * well.h());
    radial.Calced = true;

    model.EstimateFromAnalysis(well);
    EXPECT_EQ(model.Params[0].Code, "17.25");
    EXPECT_NEAR(model.Params[0].Value, k, 0.05 * k);
    EXPECT_NEAR(model.Params.FindByCode("25.2")->Value, xf, 0.05 * xf);
}

} // namespace
