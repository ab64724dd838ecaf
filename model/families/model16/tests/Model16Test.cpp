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

#include <algorithm>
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
// last (never a read past the data); more than 51: the curve to the last of
// them, and to the 51st the very values of the record cut there (the scheme
// steps forward, so later nodes change nothing before them). Points at the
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
    auto cut = Make(std::vector<double>(many.begin(), many.begin() + 51));
    for (double h = 5e-4; h <= 0.051; h *= 1.1) {
        EXPECT_EQ(model->DimensionlessPressure(9e4 * h), cut->DimensionlessPressure(9e4 * h))
            << h << " h";
    }
    EXPECT_EQ(model->DimensionlessPressure(9e4 * 0.051), cut->DimensionlessPressure(9e4 * 0.051));
    EXPECT_TRUE(std::isnan(cut->DimensionlessPressure(9e4 * 0.0515)));
    for (double h : {0.0515, 0.06, 0.0799, 0.08}) {
        EXPECT_TRUE(std::isfinite(model->DimensionlessPressure(9e4 * h))) << h << " h";
    }
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(9e4 * 0.0801)));
}

// A gauge record of 2,000 samples, one every 0.01 h from the start of the flow
// (tools/oracles/highvelocity_long.py): at every 20th sample from the 60th on
// and at the last, the curve is the scheme's with every sample a node (the
// record's finest steps) within 3e-4: the program's nodes thin to 50 a decade,
// whose error, first order in the step, is 2e-4 at worst, where storage ends
// (7e-5 once tD passes 150 CD); for a linear skin it is the same well in
// Laplace space within 1e-3 from tD = 150 CD on, as on the short record.
TEST(Model16, ALongGaugeRecordAgainstTheSchemeOnEverySampleAndLaplace) {
    std::vector<double> hours;
    for (int i = 0; i < 2000; ++i) {
        hours.push_back(0.01 * i);
    }
    auto model = Make(hours);
    std::map<TCase, int> checked, late;
    for (const auto& row : ReadCsvRows("long.csv")) {
        ASSERT_GE(row.size(), 7u);
        const TCase key{std::stod(row[0]), std::stod(row[1]), std::stod(row[2])};
        const auto [cd, skin, dn] = key;
        Set(*model, cd, skin, dn);
        const double h = std::stod(row[4]), t = std::stod(row[5]);
        ASSERT_EQ(h, hours[std::stoul(row[3]) - 1]) << "the oracle's record is this one";
        const double p = model->DimensionlessPressure(t);
        SCOPED_TRACE("CD " + row[0] + " S " + row[1] + " Dn " + row[2] + " point " + row[3]);
        const double scheme = std::stod(row[6]);
        EXPECT_NEAR(p, scheme, 3e-4 * scheme) << model->Status;
        ++checked[key];
        // An empty last cell is no cell: Dn != 0 has no Laplace value.
        if (row.size() > 7 && t >= 150.0 * cd) {
            const double exact = std::stod(row[7]);
            EXPECT_NEAR(p, exact, 1e-3 * exact);
            ++late[key];
        }
    }
    EXPECT_EQ(checked.size(), 5u);
    for (const auto& [key, n] : checked) {
        EXPECT_EQ(n, 98);
    }
    EXPECT_EQ(late.size(), 2u);
    for (const auto& [key, n] : late) {
        EXPECT_GE(n, 90);
    }
}

// However long or dense the record, the nodes are its first 51 points and at
// most 50 a decade after them, ending on its last time; a sample repeated after
// the 51st is no node and costs the curve nothing.
TEST(Model16, TheNodesOfALongRecordAreThinnedAndEndOnItsLastTime) {
    std::vector<double> hours;
    for (int i = 0; i < 500000; ++i) {
        hours.push_back(72.0 * i / 500000); // every 0.52 s for 72 h
    }
    hours[300] = hours[299]; // a sample written twice
    auto model = Make(hours);
    const auto* member = dynamic_cast<const TModel16*>(model.get());
    ASSERT_NE(member, nullptr);
    const std::vector<double> nodes = member->NodeTimes().Hours;
    ASSERT_EQ(nodes.front(), hours[1]);
    EXPECT_EQ(std::vector<double>(nodes.begin(), nodes.begin() + 50),
              std::vector<double>(hours.begin() + 1, hours.begin() + 51));
    EXPECT_EQ(nodes.back(), hours.back());
    EXPECT_LE(nodes.size(), 50 + 50 * std::log10(hours.back() / hours[50]) + 2);
    EXPECT_TRUE(std::is_sorted(nodes.begin(), nodes.end()));
    EXPECT_EQ(std::adjacent_find(nodes.begin(), nodes.end()), nodes.end());
    Set(*model, 100.0, 2.0, 0.1);
    for (double h : {hours[299], 1.0, 71.9, hours.back()}) {
        EXPECT_TRUE(std::isfinite(model->DimensionlessPressure(9e4 * h))) << h << " h";
    }
}

// Repeated or decreasing times, or no test data: no value, never a step or 0,
// and the user told once through the notifier however often the curve is asked
// for.
TEST(Model16, RecordsItCannotComputeOnGiveNoValueAndOneMessage) {
    test::TRecordingNotifier notifier;
    ResetContextReports();
    // Among the first 51 points a repeated time too; after them a time
    // earlier than the one before (point 60 stamped before point 59).
    std::vector<double> late;
    for (int i = 1; i <= 80; ++i) {
        late.push_back(1e-3 * i);
    }
    late[59] = 0.05;
    for (const auto& [hours, point] :
         {std::pair{std::vector<double>{0.01, 0.02, 0.02, 0.05}, 3},
          std::pair{std::vector<double>{0.01, 0.03, 0.02}, 3}, std::pair{late, 60}}) {
        auto model = Make(hours);
        for (double t : {100.0, 1e3, 1e4}) {
            EXPECT_TRUE(std::isnan(model->DimensionlessPressure(t)));
        }
        EXPECT_EQ(model->Status.rfind("no value: the test data's times do not increase: point " +
                                          std::to_string(point) + " ",
                                      0),
                  0u)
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
