// The characteristic-point analysis of the homogeneous members (TModel35 and
// its twins, TModel33): the storage point, the derivative's peak and the
// radial point of synthetic homogeneous curves (tools/oracles/changingboundary.py,
// written in well units here) give back C, k and S by every case of picked
// points and period kind; outside characteristic-point mode the dot
// results stay as they were. The members without the points (pressure-sensitive,
// low-velocity, fractured) take only C from the storage line.

#include "CharacterPointPicks.h"
#include "ContractTest.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "SegmentResults.h"
#include "tavix/model/CharacterDot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tavix;
using test::Make;

namespace {

using TPoint = test::TCharacterPoint;

// The three points of one (CD, S) in well units for the permeability k
// (um2): pD = Dp k h/(0.001842 |q| mu B), tD = 3.6 k t/(phi mu Ct rw^2).
struct TCase {
    double Storage = 0, Skin = 0, C = 0;
    TPoint Points[3];
};

std::vector<TCase> Cases(const TWellDataRecord& w, double k) {
    const double pf = k * w.h() / (0.001842 * std::abs(w.q()) * w.mu() * w.B());
    const double tf = 3.6 * k / (w.phi() * w.mu() * w.Ct() * w.rw() * w.rw());
    std::vector<TCase> cases;
    for (const auto& row : test::ReadCsvRows("char_points.csv")) {
        if (row[2] == "1") {
            TCase c;
            c.Storage = std::stod(row[0]);
            c.Skin = std::stod(row[1]);
            c.C = 2.0 * std::numbers::pi * w.phi() * w.Ct() * w.h() * w.rw() * w.rw() * c.Storage;
            cases.push_back(c);
        }
        cases.back().Points[std::stoi(row[2]) - 1] = {
            std::stod(row[3]) / tf, std::stod(row[4]) / pf, std::stod(row[5]) / pf};
    }
    return cases;
}

// Picks the points of mask (bit i: point i + 1) of the case on the model.
void Pick(TModel& model, const TCase& c, int mask, int kind, const TWellDataRecord& w) {
    test::PickCharacterPoints(model, c.Points, mask, kind, w);
}

TEST(Model35Analysis, CharacteristicPointsGiveBackStoragePermeabilityAndSkin) {
    const TWellDataRecord w = test::ContractWellData();
    const double k = 0.05;
    const auto cases = Cases(w, k);
    ASSERT_EQ(cases.size(), 3u);
    // Picked points (bits), period kind, where C, k and S land in the dot results,
    // and the tolerances (relative on C and k, absolute on S). The points' own
    // results (storage and radial points) give them back within 5 %, and the
    // peak's second skin (R4) within 0.2. The storage point and the peak alone
    // give C only (below).
    const struct {
        int Mask;
        int Kind;
        int C, K, S;
        double Relative, Skin;
    } picks[] = {{7, 1, 0, 1, 2, 0.05, 0.05}, {5, 2, 0, 1, 2, 0.05, 0.05},
                 {6, 1, 0, 1, 2, 0.05, 0.05}, {6, 2, 0, 1, 2, 0.05, 0.05},
                 {6, 1, 0, 1, 4, 0.05, 0.2},  {7, 3, 0, 1, 2, 0.05, 0.05},
                 {7, 4, 0, 1, 2, 0.05, 0.05}};
    for (const char* cls : {"TModel35", "TModel3504", "TModel33"}) {
        for (const TCase& c : cases) {
            for (const auto& pick : picks) {
                SCOPED_TRACE(std::string(cls) + " CD " + std::to_string(c.Storage) + " S " +
                             std::to_string(c.Skin) + " points " + std::to_string(pick.Mask) +
                             " kind " + std::to_string(pick.Kind));
                auto model = Make(cls);
                ASSERT_TRUE(model);
                ASSERT_EQ(model->ZhtzDots.Count(), 3);
                ASSERT_EQ(model->DotResults.Count(), 5);
                Pick(*model, c, pick.Mask, pick.Kind, w);
                model->EstimateFromAnalysis(w);
                const TParamItems& r = model->DotResults;
                EXPECT_NEAR(r[pick.C].Value, c.C, pick.Relative * c.C);
                EXPECT_NEAR(r[pick.K].Value, k, pick.Relative * k);
                EXPECT_NEAR(r[pick.S].Value, c.Skin, pick.Skin);
                EXPECT_TRUE(r[pick.C].Selected && r[pick.K].Selected && r[pick.S].Selected);
            }
            // The storage point and the peak alone: the peak's correlation
            // inverted for k (a small difference of two near terms) gave k
            // 25 % and S 1.5 off on these exact points; now C alone, k and S
            // not estimated and their start values kept.
            SCOPED_TRACE(std::string(cls) + " CD " + std::to_string(c.Storage) + " points 3");
            auto model = Make(cls);
            ASSERT_TRUE(model);
            const double before = model->Params[0].Value;
            Pick(*model, c, 3, 1, w);
            model->EstimateFromAnalysis(w);
            const TParamItems& r = model->DotResults;
            EXPECT_TRUE(r[0].Selected);
            EXPECT_NEAR(r[0].Value, c.C, 0.05 * c.C);
            EXPECT_FALSE(r[1].Selected || r[2].Selected);
            EXPECT_EQ(model->Params[0].Value, before);
            EXPECT_TRUE(model->LineProblems.empty());
        }
    }
}

// Outside characteristic-point mode (and with fewer than two points) the dot
// results are left as they were.
TEST(Model35Analysis, DotResultsOnlyInCharacteristicPointMode) {
    const TWellDataRecord w = test::ContractWellData();
    const auto cases = Cases(w, 0.05);
    for (int mode : {0, 2}) {
        auto model = Make("TModel35");
        ASSERT_TRUE(model);
        Pick(*model, cases[0], mode == 2 ? 1 : 7, 1, w);
        model->EstimateMode = mode;
        for (auto& result : model->DotResults) {
            result->Value = 7.0;
        }
        model->EstimateFromAnalysis(w);
        for (const auto& result : model->DotResults) {
            EXPECT_EQ(result->Value, 7.0) << "mode " << mode;
        }
    }
}

// The storage-only start value of the members without the points.
TEST(Model35Analysis, StorageOnlyStartValue) {
    for (const char* cls : {"TModel32", "TModel32H", "TModel3501", "TModel3502", "TModel3503",
                            "TModel3506", "TModel3507", "TModel3301"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        ASSERT_TRUE(model);
        test::ExpectStorageStartValue(*model, test::ContractWellData());
    }
}

} // namespace
