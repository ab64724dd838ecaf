// The horizontal fracture fitted in the matching window as a user meets it: a
// drawdown of the fit table (tools/matching/fit_table, from the independent
// gauge generator's horizontal fracture with a gauge's noise) imported, the
// member chosen with its own defaults, the window opened and Start pressed
// with nothing typed. The record's estimate used to sweep the fracture's
// radius down to 1e-7 m, a layer of 1e8 radii whose vertical modes cost
// 200000 Bessel functions a Laplace point and gave no value, and the fit had
// not ended after 25 minutes.

#include "GuiTestSupport.h"
#include "RoadFixture.h"

#include "tavix/automatch/AutoMatchPresenter.h"
#include "tavix/automatch/ParamTable.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/ui/automatch/AutoMatchForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using test::SuiteDocumentSpec;
using test::TRoadFixture;

// k 0.05 um2, S 0.5, C 0.5 m3/MPa and a fracture of 30 m radius in a 10 m
// layer: the window starts the radius inside the well radius and its bound,
// and the fit from there converges on the reservoir within the record's
// noise (k, S and rf 2 %, C 5 %), the initial pressure with them.
TEST(HorizontalFractureFit, FreshDrawdownStartedWithNothingTypedConvergesToTheTruth) {
    const nlohmann::json record = nlohmann::json::parse(
        std::ifstream(fs::path(TAVIX_SOURCE_DIR) /
                      "tools/matching/fit_table/records/horizontal_fracture_drawdown.json"));
    const nlohmann::json& truth = record["truth"];
    ASSERT_EQ(record["request"]["model"], "AAAAAEAAAA");
    TRoadFixture f(SuiteDocumentSpec(record["request"]));
    f.Session.CurrentModel = f.Factory.CreateModel(
        "AAAAAEAAAA",
        {.Document = f.Session.DataManager(), .Language = "english", .UnitSystem = "StandUnit"});
    ASSERT_NE(f.Session.CurrentModel, nullptr);

    auto form = f.Open();
    ASSERT_NE(form, nullptr);
    // The start the window shows: the radius between the well radius and the
    // largest fracture the estimate searches, not a point of the layer.
    const double rw = record["request"]["well"]["rw"].get<double>();
    bool shown = false;
    for (const TParamTableRow& row : form->Presenter().Table().Rows) {
        if (row.Code == "28.2") {
            shown = true;
            EXPECT_GE(CellNumber(row.Initial), rw);
            EXPECT_LE(CellNumber(row.Initial), 100.0);
        }
    }
    EXPECT_TRUE(shown);
    form->show();
    QTest::mouseClick(f.Button(*form, "btnFitting"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Presenter().State() == TAutoMatchState::Idle; },
                                240000));
    ASSERT_TRUE(form->Presenter().LastResult().has_value());
    const TFitResult& result = *form->Presenter().LastResult();
    EXPECT_TRUE(result.Converged()) << result.Message << " " << result.NotConvergedReason();
    QTest::mouseClick(f.Button(*form, "btnOk"), Qt::LeftButton);
    const auto relative = [&](const char* code) {
        return f.Param(code).Value / truth[code].get<double>() - 1;
    };
    EXPECT_LT(std::abs(relative("17.3")), 0.02);
    EXPECT_LT(std::abs(relative("17.2")), 0.02);
    EXPECT_LT(std::abs(relative("28.2")), 0.02);
    EXPECT_LT(std::abs(relative("17.1")), 0.05);
    EXPECT_NEAR(f.Param("17.20").Value, truth["pi"].get<double>(), 0.01);
    EXPECT_TRUE(form->close());
}

} // namespace
} // namespace tavix
