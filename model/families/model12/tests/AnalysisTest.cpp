// The fracture analysis on synthetic curves of the oracle package: the
// bilinear line of a finite-conductivity fracture (FCD 2, tD 1e-5 and 1e-4), the linear line and
// the pseudo-radial line of a uniform-flux fracture, turned into a drawdown of a
// known well, fracture and permeability; the estimates recover them.

#include "ContractTest.h"
#include "CsvRows.h"
#include "tavix/families/model12/Models.h"
#include "tavix/model/FlowSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavix;

namespace {

// pD of a table's row whose leading cells are the given ones.
double Table(const std::vector<std::vector<std::string>>& rows,
             std::initializer_list<std::string> key, int column) {
    for (const auto& row : rows) {
        bool match = true;
        int i = 0;
        for (const std::string& cell : key) {
            match = match && std::stod(row[i]) == std::stod(cell);
            ++i;
        }
        if (match) {
            return std::stod(row[column]);
        }
    }
    ADD_FAILURE() << "no row";
    return NAN;
}

TFlowSegment& SegmentOf(TModel& model, std::string_view id) {
    for (auto& segment : model.FlowSegments) {
        if (segment->SegmentId == id) {
            return *segment;
        }
    }
    throw std::out_of_range("no segment");
}

TEST(Model12Analysis, RecoversConductivityHalfLengthAndPermeability) {
    const auto finite = test::ReadCsvRows("bilinear.csv");
    const auto uniform = test::ReadCsvRows("../../../model14/tests/data/uniform_flux.csv");
    ASSERT_FALSE(finite.empty());
    ASSERT_FALSE(uniform.empty());
    const TWellDataRecord well = test::ContractWellData();
    const double k = 0.05, xf = 30.0, fcd = 2.0;
    // tD = TimeFactor t, pD = PressureFactor dp, on the half-length.
    const double tf = 3.6 * k / (well.phi() * well.mu() * well.Ct() * xf * xf);
    const double pf = k * well.h() / (0.001842 * well.q() * well.mu() * well.B());
    const auto hours = [&](double tD) { return tD / tf; };
    const auto dp = [&](double pD) { return pD / pf; };

    TModel12 model;
    model.Create();
    // Bilinear flow: dp against t^(1/4), FCD 2, tD 1e-5 and 1e-4.
    const double b1 = Table(finite, {"2.0", "1e-05"}, 2);
    const double b2 = Table(finite, {"2.0", "0.0001"}, 2);
    TFlowSegment& bilinear = SegmentOf(model, "15");
    bilinear.ResultParams->FindByCode("17.15")->Value =
        (dp(b2) - dp(b1)) / (std::pow(hours(1e-4), 0.25) - std::pow(hours(1e-5), 0.25));
    bilinear.Calced = true;
    // Linear flow: dp against sqrt(t), the uniform-flux fracture at tD 1e-3 and 1e-2.
    double p1 = NAN, p2 = NAN, r1 = NAN, r2 = NAN;
    for (const auto& row : uniform) {
        if (row[0] != "root" || std::stod(row[4]) != 0.0) {
            continue;
        }
        const double t = std::stod(row[6]);
        const double p = std::stod(row[7]);
        if (t == 1e-3)
            p1 = p;
        if (t == 1e-2)
            p2 = p;
        if (t == 1e3)
            r1 = p;
        if (t == 1e4)
            r2 = p;
    }
    TFlowSegment& linear = SegmentOf(model, "14");
    linear.ResultParams->FindByCode("17.15")->Value =
        (dp(p2) - dp(p1)) / (std::sqrt(hours(1e-2)) - std::sqrt(hours(1e-3)));
    linear.ResultParams->FindByCode("17.14")->Value = 0.0;
    linear.Calced = true;
    // Pseudo-radial flow: the semilog slope per log cycle gives k by the textbook
    // relation m = 1.1513 x 0.001842 q mu B / (k h).
    TFlowSegment& radial = SegmentOf(model, "17");
    const double m = (dp(r2) - dp(r1)) / std::log10(10.0);
    radial.ResultParams->FindByCode("17.3")->Value =
        std::log(10.0) / 2.0 * 0.001842 * well.q() * well.mu() * well.B() / (m * well.h());
    radial.Calced = true;

    model.EstimateFromAnalysis(well);
    const double kEstimate = model.Params[0].Value;
    const double xfEstimate = model.Params.FindByCode("25.2")->Value;
    const double conductivity = bilinear.ResultParams->FindByCode("25.7")->Value;
    EXPECT_NEAR(kEstimate, k, 0.05 * k);
    EXPECT_NEAR(xfEstimate, xf, 0.05 * xf);
    EXPECT_NEAR(conductivity / (kEstimate * xf), fcd, 0.05 * fcd);
    // Bounds ten times and a tenth of the start values.
    EXPECT_DOUBLE_EQ(model.Params[0].MaxValue, 10.0 * kEstimate);
    EXPECT_DOUBLE_EQ(model.Params.FindByCode("25.2")->MinValue, xfEstimate / 10.0);
}

} // namespace
