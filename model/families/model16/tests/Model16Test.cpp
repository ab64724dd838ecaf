// The high-velocity model against mpmath's transcription of its real-time
// convolution on a synthetic test record (tools/oracles/highvelocity.py), the
// same well in Laplace space where the skin is linear, the records it cannot
// compute on, the skin's coefficients and the analysis.

#include "ContractTest.h"
#include "CsvRows.h"
#include "RecordingNotifier.h"
#include "tavix/families/model16/Models.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace tavix;
using test::ReadCsvRows;

namespace {

// Made with the contract's well record (time factor 9e4 / h at k = 0.05) and
// these test data times.
std::unique_ptr<TModel> Make(const std::vector<double>& hours) {
    TModelCreation creation;
    creation.Context.CurrentWellData = test::ContractWellData();
    creation.Context.TestDataTimes = hours;
    auto model = TModelFactory().CreateModel("AAACAAAAAA", creation);
    EXPECT_NE(model, nullptr);
    model->Params[0].Value = 0.05;
    return model;
}

void Set(TModel& model, double cd, double skin, double dn) {
    model.DimensionlessParams.FindByCode("9.1")->Value = cd;
    model.DimensionlessParams.FindByCode("17.2")->Value = skin;
    model.DimensionlessParams.FindByCode("35.1")->Value = dn;
}

using TCase = std::tuple<double, double, double>;

struct TTable {
    std::vector<double> Hours;
    std::map<TCase, std::vector<std::vector<std::string>>> Rows;
};

TTable ReadNodes() {
    TTable table;
    const auto rows = ReadCsvRows("nodes.csv");
    for (const auto& row : rows) {
        const TCase key{std::stod(row[0]), std::stod(row[1]), std::stod(row[2])};
        if (row[0] == rows.front()[0] && row[1] == rows.front()[1] && row[2] == rows.front()[2]) {
            table.Hours.push_back(std::stod(row[3]));
        }
        table.Rows[key].push_back(row);
    }
    return table;
}

// At every node of the 40-point record, for five sets of CD, S and Dn (a
// linear skin, CD = 1 among them): the program's scheme is mpmath's to 1e-6 (the
// line source's E1 is good to 2e-7); between the nodes the curve lies between
// its neighbours.
TEST(Model16, NodesAgainstTheMpmathConvolution) {
    const TTable table = ReadNodes();
    ASSERT_EQ(table.Hours.size(), 40u);
    ASSERT_EQ(table.Rows.size(), 5u);
    auto model = Make(table.Hours);
    for (const auto& [key, rows] : table.Rows) {
        const auto [cd, skin, dn] = key;
        Set(*model, cd, skin, dn);
        SCOPED_TRACE("CD " + std::to_string(cd) + " S " + std::to_string(skin) + " Dn " +
                     std::to_string(dn));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double t = std::stod(rows[i][4]);
            const double p = std::stod(rows[i][5]);
            EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-6 * std::abs(p)) << "tD " << t;
            if (i > 0) {
                const double before = std::stod(rows[i - 1][5]);
                const double mid =
                    model->DimensionlessPressure(std::sqrt(t * std::stod(rows[i - 1][4])));
                EXPECT_GT(mid, std::min(before, p));
                EXPECT_LT(mid, std::max(before, p));
            }
        }
    }
}

// With a linear skin the scheme approaches the same well in Laplace space once
// the first coarse steps are behind it: within 1e-3 from tD = 150 CD on (8 % at
// the first node, tD = 1.8 CD, where one step spans the whole storage period;
// 0.8 % at 56 CD).
TEST(Model16, WithALinearSkinItIsTheLineSourceWellWithStorage) {
    const TTable table = ReadNodes();
    const auto& rows = table.Rows.at(TCase{50.0, 5.0, 0.0});
    int checked = 0;
    for (const auto& row : rows) {
        const double t = std::stod(row[4]);
        if (t >= 150.0 * 50.0) {
            const double exact = std::stod(row[6]);
            EXPECT_NEAR(std::stod(row[5]), exact, 1e-3 * exact) << "tD " << t;
            ++checked;
        }
    }
    EXPECT_GE(checked, 20);
}

// Fewer points than 51: the curve on the points there are, no value beyond the
// last (never a read past the data); more than 51: the first 51. Points at the
// start of the flow are left out.
TEST(Model16, ComputesOnThePointsThereAreAndNoFurther) {
    const std::vector<double> few = {0.0, 1e-3, 1e-2, 0.1, 1.0};
    auto model = Make(few);
    EXPECT_TRUE(std::isfinite(model->DimensionlessPressure(9e4 * 0.5)));
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(9e4 * 2.0)));
    EXPECT_EQ(model->Status.rfind("no value at tD = 180000: beyond the test data's last time", 0),
              0u)
        << model->Status;
    std::vector<double> many;
    for (int i = 1; i <= 80; ++i) {
        many.push_back(1e-3 * i);
    }
    model = Make(many);
    EXPECT_TRUE(std::isfinite(model->DimensionlessPressure(9e4 * 0.051)));
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(9e4 * 0.0515)));
}

// Repeated or decreasing times, or no test data: no value, never a step or 0,
// and the user told once through the notifier however often the curve is asked
// for.
TEST(Model16, RecordsItCannotComputeOnGiveNoValueAndOneMessage) {
    test::TRecordingNotifier notifier;
    ResetContextReports();
    for (const std::vector<double>& hours :
         {std::vector<double>{0.01, 0.02, 0.02, 0.05}, std::vector<double>{0.01, 0.03, 0.02}}) {
        auto model = Make(hours);
        for (double t : {100.0, 1e3, 1e4}) {
            EXPECT_TRUE(std::isnan(model->DimensionlessPressure(t)));
        }
        EXPECT_EQ(
            model->Status.rfind("no value: the test data's times do not increase: point 3", 0), 0u)
            << model->Status;
    }
    EXPECT_EQ(notifier.Messages().size(), 1u);

    auto empty = Make({});
    EXPECT_TRUE(std::isnan(empty->DimensionlessPressure(100.0)));
    EXPECT_EQ(empty->Status.rfind("no value: ", 0), 0u);
    EXPECT_EQ(notifier.Messages().size(), 2u);
    ResetContextReports();
}

// A = Dn (S + ln(CD)/2) and B = S - A: the total skin at the well's rate is S;
// Dn = 0 is the linear skin; continuous through CD = 1.
TEST(Model16, SkinCoefficients) {
    EXPECT_EQ(model16::SkinCoefficients(100.0, 3.0, 0.0).A, 0.0);
    EXPECT_EQ(model16::SkinCoefficients(100.0, 3.0, 0.0).B, 3.0);
    for (double cd : {0.999999, 1.0, 1.000001, 300.0}) {
        const model16::TSkinCoefficients k = model16::SkinCoefficients(cd, 2.0, 0.25);
        EXPECT_NEAR(k.A + k.B, 2.0, 1e-15);
        EXPECT_NEAR(k.A, 0.25 * (2.0 + 0.5 * std::log(cd)), 1e-15);
    }
}

// The radial and storage analysis: C and k from their lines with bounds a decade
// either side, S from the radial line; "32.3" holds the record's rate as it is.
TEST(Model16, RadialAndStorageAnalysisAndTheRate) {
    auto model = Make({0.01, 0.1});
    TWellDataRecord well = test::ContractWellData();
    well.q() = -35.0;
    model->ToDimensionless(well);
    EXPECT_EQ(model->DimensionlessParams.FindByCode("32.3")->Value, -35.0);
    TFlowSegment& storage = model->FlowSegments[0];
    TFlowSegment& radial = model->FlowSegments[1];
    storage.Calced = radial.Calced = true;
    storage.LineParams->FindByCode("17.1")->Value = 0.4;
    radial.ResultParams->FindByCode("17.3")->Value = 0.02;
    radial.ResultParams->FindByCode("17.2")->Value = 3.5;
    model->EstimateFromAnalysis(well);
    EXPECT_EQ(model->Params[2].Value, 0.4);
    EXPECT_NEAR(model->Params[2].MaxValue, 4.0, 1e-15);
    EXPECT_NEAR(model->Params[2].MinValue, 0.04, 1e-15);
    EXPECT_EQ(model->Params[0].Value, 0.02);
    EXPECT_NEAR(model->Params[0].MaxValue, 0.2, 1e-15);
    EXPECT_EQ(model->Params[1].Value, 3.5);
}

} // namespace
