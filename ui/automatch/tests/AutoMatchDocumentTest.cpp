// The matching dialog on a real document file: a buildup of tools/demo-document
// with the homogeneous model started away from the reservoir it was made with,
// points selected, fitted natively, accepted (the report's matched value
// written), saved and opened again; the matched values, the residual and the
// matched curves come back.

#include "GuiTestSupport.h"
#include "RoadFixture.h"

#include "tavix/automatch/DocumentMatch.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/Param.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/automatch/AutoMatchDialog.h"
#include "tavix/ui/automatch/AutoMatchForm.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using test::SuiteDocumentSpec;
using test::TFakeMain;
using test::TRoadFixture;

TEST(AutoMatchDocument, FitAcceptSaveReopenBringsValuesResidualAndCurvesBack) {
    TRoadFixture f;
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    const TDemoReservoir truth;
    // The user's start: k four times, S four higher than the reservoir's; only
    // the two are fitted.
    for (auto& p : f.Session.CurrentModel->Params) {
        p->Selected = false;
    }
    const auto start = [&](const char* code, double value, double lower, double upper) {
        TParam& p = f.Param(code);
        p.Value = p.MatchValue = value;
        p.MinValue = lower;
        p.MaxValue = upper;
        p.Selected = true;
    };
    start("17.3", 4 * truth.Permeability, 1e-4, 5);
    start("17.2", truth.Skin + 4, -4, 20);

    const TData& period = f.Session.DataManager()->AnalysisData.PeriodData;
    ASSERT_GT(period.Count, 40);
    // Every other point of the period selected in the automatic simulation window.
    std::vector<int> selected;
    for (int k = 0; k < period.Count; k += 2) {
        selected.push_back(k);
    }
    auto form = f.Open(selected);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->findChild<QLineEdit*>("EdtCcz")->text().isEmpty());
    form->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    form->findChild<QCheckBox*>("chk2")->setChecked(false);
    // The initial pressure is not fitted here (its row is off, at the estimate
    // the demonstration's match left): the log-log residuals, which do not
    // read it.
    auto* objective = form->findChild<QComboBox*>("cmbObjective");
    objective->setCurrentIndex(objective->findData(static_cast<int>(TObjectiveKind::Textbook)));
    form->show();

    QTest::mouseClick(f.Button(*form, "btnFitting"), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->Presenter().State() == TAutoMatchState::Idle; }, 60000));
    ASSERT_TRUE(form->Presenter().Residual());
    const double residual = *form->Presenter().Residual();
    EXPECT_TRUE(f.Main->Analysis().AutoMatchDoneFlag);
    // The box shows the residual to six significant digits.
    EXPECT_NEAR(form->findChild<QLineEdit*>("EdtCcz")->text().toDouble(), residual,
                5e-6 * residual);
    EXPECT_EQ(form->findChild<QLineEdit*>("EdtCcz")->text(), QString::number(residual, 'g', 6));
    QTest::mouseClick(f.Button(*form, "btnOk"), Qt::LeftButton);
    const double k = f.Param("17.3").Value, skin = f.Param("17.2").Value;
    EXPECT_NEAR(k, truth.Permeability, 0.03 * truth.Permeability);
    EXPECT_NEAR(skin, truth.Skin, 0.15);
    EXPECT_NEAR(f.Param("17.3").MatchValue, k, 1e-4 * k);
    // The matched curves on the log-log plot: the period's model curve.
    const std::vector<double> curveX = f.Charts->LogLogModel->XValues();
    const std::vector<double> curveY = f.Charts->LogLogModel->YValues();
    ASSERT_GT(curveX.size(), 20u);
    EXPECT_TRUE(f.Charts->ModelCurvesShown());
    EXPECT_GT(f.Main->Updates, 0);
    EXPECT_TRUE(f.Session.IsModified());
    // The report's value of the matched model: its dimensionless storage, CD =
    // C / (2 pi phi Ct h rw^2) of the record, under the well's key.
    {
        const TWellDataRecord& w = f.Session.AnalysisParams;
        const double cd = f.Param("17.1").Value /
                          (2 * 3.14159265358979 * w.phi() * w.Ct() * w.h() * w.rw() * w.rw());
        const std::string well = f.Session.DataManager()->BaseData.WellBaseInfo.WellName;
        ASSERT_FALSE(well.empty());
        const TIniFile info(AdditionalInfoFileName("english"));
        EXPECT_NEAR(info.ReadFloat("MNFX", SanitisedIniKey(well + "MNFX_Value0"), 0), cd,
                    1e-3 * cd);
    }
    EXPECT_TRUE(form->close());
    form.reset();

    f.Session.Save();
    f.Session.Close();
    f.Session.Open(f.File);
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    EXPECT_NEAR(f.Param("17.3").Value, k, 1e-9 * k);
    EXPECT_NEAR(f.Param("17.2").Value, skin, 1e-9);
    const std::optional<double> stored = LoadMatchResidual(*f.Session.DataManager()->DocumentFile);
    ASSERT_TRUE(stored);
    EXPECT_NEAR(*stored, residual, 1e-9 * residual);

    // Opened again: the residual in its box, and the same curves drawn by
    // manual tuning on the reopened document's plots (from the values as the
    // table shows them, to its decimals).
    form = f.Open();
    EXPECT_NEAR(form->findChild<QLineEdit*>("EdtCcz")->text().toDouble(), residual,
                5e-6 * residual);
    form->show();
    QTest::mouseClick(f.Button(*form, "btnChagPara"), Qt::LeftButton);
    ASSERT_EQ(f.Charts->LogLogModel->XValues().size(), curveX.size());
    for (std::size_t i = 0; i < curveX.size(); ++i) {
        EXPECT_NEAR(f.Charts->LogLogModel->XValues()[i], curveX[i], 1e-9 * curveX[i]);
        EXPECT_NEAR(f.Charts->LogLogModel->YValues()[i], curveY[i], 1e-4 * curveY[i]) << i;
    }
}

// The bounds and fit ticks the user sets in the window belong to the document:
// typed, accepted with OK, they are the window's again when it opens anew, and
// after the document is saved and opened again.
TEST(AutoMatchDocument, TypedBoundsAndTicksComeBackOnReopenAndAfterSaving) {
    TRoadFixture f;
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    const auto rowOf = [](TAutoMatchFrm& form, const char* code) {
        const auto& rows = form.Presenter().Table().Rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].Code == code) {
                return static_cast<int>(r);
            }
        }
        ADD_FAILURE() << "no row of " << code;
        return 0;
    };
    const double k = f.Param("17.3").Value;
    ASSERT_GT(k, 0);
    // Bounds no model or estimate proposes: a tenth and ten times the value.
    const struct {
        const char* Code;
        int Column;
        double Typed;
    } bounds[] = {{"17.3", ColMin, 0.1 * k}, {"17.3", ColMax, 10 * k}};
    const auto boundText = [&](const char* code, double bound) {
        return QString::number(f.Param(code).ToDisplay(bound), 'g', 6);
    };

    auto form = f.Open();
    ASSERT_NE(form, nullptr);
    form->show();
    auto* table = form->findChild<QTreeWidget*>("ParamListTree");
    ASSERT_NE(table, nullptr);
    for (const auto& b : bounds) {
        table->topLevelItem(rowOf(*form, b.Code))->setText(b.Column, boundText(b.Code, b.Typed));
    }
    // The skin held (its fit tick off).
    const int skinRow = rowOf(*form, "17.2");
    ASSERT_EQ(table->topLevelItem(skinRow)->checkState(5), Qt::Checked);
    table->topLevelItem(skinRow)->setCheckState(5, Qt::Unchecked);
    QTest::mouseClick(f.Button(*form, "btnOk"), Qt::LeftButton);
    form->close();
    form.reset();

    const auto expectKept = [&](const char* when) {
        SCOPED_TRACE(when);
        auto again = f.Open();
        ASSERT_NE(again, nullptr);
        again->show();
        auto* shown = again->findChild<QTreeWidget*>("ParamListTree");
        for (const auto& b : bounds) {
            const double cell =
                CellNumber(ToUtf8(shown->topLevelItem(rowOf(*again, b.Code))->text(b.Column)));
            const double typed = f.Param(b.Code).ToDisplay(b.Typed);
            EXPECT_NEAR(cell, typed, 1e-4 * typed) << b.Code << " column " << b.Column;
        }
        EXPECT_EQ(shown->topLevelItem(rowOf(*again, "17.2"))->checkState(5), Qt::Unchecked);
        again->close();
    };
    expectKept("the window opened again");
    f.Session.Save();
    f.Session.Close();
    f.Session.Open(f.File);
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    EXPECT_NEAR(f.Param("17.3").MinValue, 0.1 * k, 1e-9 * k);
    EXPECT_NEAR(f.Param("17.3").MaxValue, 10 * k, 1e-9 * k);
    expectKept("the document saved and opened again");
}

// The coordinate dialog's redraw after a fit: the registry's operation draws the
// model's matched curves on the main window's plots, as the dialog's manual
// tuning does, without showing the dialog.
TEST(AutoMatchDocument, RedrawOperationDrawsTheMatchedCurvesUnseen) {
    TRoadFixture f;
    f.Open(); // the plots and the main window of the fixture
    ASSERT_EQ(f.Charts->LogLogModel->XValues().size(), 0u);
    TWindowRegistry registry;
    RegisterAutoMatchDialog(registry);
    ASSERT_TRUE(
        registry.Run("RedrawMatchedCurves", {nullptr, &f.Session, f.Dm.get(), f.Main.get()}));
    EXPECT_GT(f.Charts->LogLogModel->XValues().size(), 10u);
    EXPECT_EQ(f.Charts->LogLogModel->XValues().size(),
              f.Charts->LogLogModelDerivative->XValues().size());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The embedded interpreter's stand-in: the matching request is answered with a
// good reply (two flow periods, three values and the initial pressure), the
// forward runs of the intervals with nothing; it notes the busy count and the
// method while the request runs.
class TCannedRunner : public IPythonRunner {
public:
    explicit TCannedRunner(TdmMain& dm) : Dm(dm) {}
    bool LoadPython(std::string&) override { return true; }
    void UnLoadPython() override {}
    TPythonReply RunPython(std::string_view request) override {
        const TJson r = ParseJsonText(request).value_or(TJson());
        if (request.find("\"Fit_method\"") == std::string_view::npos) {
            ++ForwardRuns;
            if (!AnswerForwardRuns) {
                return {false, "", "no forward runs here"};
            }
            return {true,
                    R"({"Lts4Pressure":[[1,12,24],[25,72]],"Lps4Pressure":[[29,28.7,28.4],)"
                    R"([29.4,29.7]],"VarValue":[40,2.1,0.00001],"FitPinitialValue":[30.01],)"
                    R"("WYCYYCPar":{"C0t":1800.0,"C0p":0.5,"C0q":0.05},"message":"done",)"
                    R"("messagecode":[0]})",
                    ""};
        }
        BusyWhileRunning = Dm.BusyCount();
        Method = request.substr(request.find("\"Fit_method\""), 20);
        return {true,
                R"({"Lts4Pressure":[[1,24],[25,72]],"Lps4Pressure":[[29,28.5],[29.5,29.8]],)"
                R"("VarValue":[51,2.1,0.00001],"FitPinitialValue":[30.01],)"
                R"("ObjFunValue":[0.002],"WYCYYCPar":{"C0t":1800.0,"C0p":0.5,"C0q":0.05},)"
                R"("message":"done","messagecode":[0],"FitSuccess":true,"FitExitFlag":[0],)"
                R"("FitMessage":"Optimization terminated successfully"})",
                ""};
    }
    TdmMain& Dm;
    int BusyWhileRunning = -1, ForwardRuns = 0;
    bool AnswerForwardRuns = false;
    std::string Method;
};

TEST(AutoMatchDocument, PythonModelIsFittedThroughItsRequestOnTheWorker) {
    TRoadFixture f;
    f.Session.CurrentModel->PythonModelId = "V___C_R_fA_A_fLQQO____";
    TCannedRunner runner(*f.Dm);
    TdmModel requests(runner);
    auto form = f.Open();
    form->show();
    for (const char* tick : {"CheckBox1", "chk1", "chk2"}) {
        form->findChild<QCheckBox*>(tick)->setChecked(true);
    }
    QTest::mouseClick(f.Button(*form, "btnFitting"), Qt::LeftButton);
    EXPECT_FALSE(f.Button(*form, "btnFitting")->isEnabled()); // no pause for a Python fit
    // The progress bar is a busy bar while the request runs, and empty again after.
    auto* progress = form->findChild<QProgressBar*>("ProgressBar1");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->maximum(), 0);
    EXPECT_TRUE(form->property("WorkRunning").toBool());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->Presenter().State() == TAutoMatchState::Idle; }, 60000));
    EXPECT_EQ(progress->maximum(), 1);
    EXPECT_FALSE(form->property("WorkRunning").toBool());
    EXPECT_NE(runner.Method.find("\"GA\""), std::string::npos) << runner.Method;
    EXPECT_EQ(runner.BusyWhileRunning, 1);
    EXPECT_EQ(f.Dm->BusyCount(), 0);
    EXPECT_EQ(f.Param("17.3").Value, 0.051); // the reply's 51 mD in um2
    EXPECT_EQ(f.Param("17.20").Value, 30.01);
    EXPECT_EQ(form->Presenter().Residual(), 0.002);
    EXPECT_EQ(LoadMatchResidual(*f.Session.DataManager()->DocumentFile), 0.002);
    // The intervals could not be computed: the fitted rows say so.
    EXPECT_GT(runner.ForwardRuns, 0);
    EXPECT_EQ(form->Presenter().Table().Rows[0].Interval, form->Presenter().NotDeterminedText);
    // The reply's history on the history plot: the matched curves.
    EXPECT_EQ(f.Charts->HistoryModel->Count(), 4);
    EXPECT_TRUE(f.Charts->ModelCurvesShown());

    // Manual tuning keeps the reply's curves while the values are the reply's,
    // and draws those of a forward run at values changed in the table.
    runner.AnswerForwardRuns = true;
    const int runs = runner.ForwardRuns;
    QTest::mouseClick(f.Button(*form, "btnChagPara"), Qt::LeftButton);
    EXPECT_EQ(runner.ForwardRuns, runs);
    const double k = std::stod(form->Presenter().Table().Rows[0].Match);
    ASSERT_TRUE(form->Presenter().EditCell(0, ColMatch, std::to_string(0.8 * k)).Accepted);
    QTest::mouseClick(f.Button(*form, "btnChagPara"), Qt::LeftButton);
    EXPECT_EQ(runner.ForwardRuns, runs + 1);
    EXPECT_EQ(f.Charts->HistoryModel->Count(), 5);
}

TEST(AutoMatchDocument, RequestTakesTheSelectionElseEveryPointOfThePeriod) {
    TRoadFixture f;
    const TDocumentSession& s = f.Session;
    const TData& d = s.DataManager()->AnalysisData.PeriodData;
    const TFitRequest all = DocumentFitRequest(s, {}, {});
    ASSERT_EQ(static_cast<int>(all.MatchPoints.size()), d.Count);
    EXPECT_EQ(all.Inputs.PeriodNo, s.CurrentState.CurrentPeriodId);
    EXPECT_EQ(all.Inputs.RateHistory.Count, s.DataManager()->AnalysisData.RateHistory.Count);
    const std::vector<int> picked = {3, 1, 7};
    const TFitRequest some = DocumentFitRequest(s, picked, {});
    EXPECT_EQ(some.MatchPoints, picked);
    ASSERT_EQ(some.Inputs.Data.Count, 3);
    // Point k of the selection is point k + 1 of the period's record, in the
    // order of their times (the fit takes increasing times).
    EXPECT_EQ(some.Inputs.Data.T[1], d.T[2]);
    EXPECT_EQ(some.Inputs.Data.Y[2], d.COORDDP[4]);
    EXPECT_EQ(some.Inputs.Data.X[3], d.COORDDT[8]);
}

TEST(AutoMatchDocument, HandSetInitialPressureIsDrawnAsPseudoPressureWhenAnalysedSo) {
    TRoadFixture f;
    TDataManager& d = *f.Session.DataManager();
    const TMPDataRecord table = {3, {0, 10, 20, 30}, {0, 5, 40, 90}};
    d.BaseData.PseudoPressureTable = table;
    struct TCase {
        int Method;
        std::optional<double> HandSet, Expected;
    };
    // On pseudo-pressure the hand-set pressure is read on the table's curve the
    // matching window's pi cells show and take (PseudoPressureAt), between the
    // knots 40 and 90 (not on a straight line between them: 65).
    const TCase cases[] = {
        {0, 25.0, PseudoPressureAt(table, 25.0)},
        {1, 25.0, 25.0}, // analysed in pressure
        {0, std::nullopt, std::nullopt},
    };
    for (const TCase& c : cases) {
        d.BaseData.TestInfos.LiquidAMethod = c.Method;
        EXPECT_EQ(DocumentMatchedInputs(f.Session, c.HandSet).InitialPressure, c.Expected);
    }
    EXPECT_GT(*cases[0].Expected, 40);
    EXPECT_LT(*cases[0].Expected, 90);
    EXPECT_NE(*cases[0].Expected, 65);
    d.BaseData.PseudoPressureTable = {};
    d.BaseData.TestInfos.LiquidAMethod = 0;
    EXPECT_EQ(DocumentMatchedInputs(f.Session, 25.0).InitialPressure, 25.0); // no table
}

// A buildup of the synthetic suite (tools/matching/tests/suite, an independent
// solution with noise, a clock error on the first sample and a bent end) as a
// fresh user meets it: imported, its period selected, the homogeneous model
// chosen with the model's own defaults, the window opened and Start pressed
// with nothing typed. The window shows the record's estimates first and the
// default engine and objective then recover the reservoir the record was made
// with.
TEST(AutoMatchDocument, FreshBuildupStartedWithNothingTypedConvergesToTheTruth) {
    const nlohmann::json suite = nlohmann::json::parse(std::ifstream(
        fs::path(TAVIX_SOURCE_DIR) / "tools/matching/tests/suite/homogeneous_buildup.json"));
    const nlohmann::json& truth = suite["truth"];
    const TDemoDocumentSpec spec = SuiteDocumentSpec(suite["request"]);
    TRoadFixture f(spec);
    // The homogeneous model chosen, with its own start values.
    f.Session.CurrentModel = f.Factory.CreateModel(
        "AAAAAAAAAA",
        {.Document = f.Session.DataManager(), .Language = "english", .UnitSystem = "StandUnit"});
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    const double defaultK = f.Param("17.3").Value;

    auto form = f.Open();
    ASSERT_NE(form, nullptr);
    // Before the fit: the record's estimates in the start column and their notes.
    const TParamTableRow& kRow = form->Presenter().Table().Rows.front();
    ASSERT_EQ(kRow.Code, "17.3");
    const double shownK = CellNumber(kRow.Initial);
    EXPECT_NE(shownK, defaultK);
    EXPECT_GT(shownK, 0.1 * truth["17.3"].get<double>());
    EXPECT_LT(shownK, 10 * truth["17.3"].get<double>());
    EXPECT_FALSE(form->findChild<QLabel*>("lblStart")->text().isEmpty());
    EXPECT_EQ(form->findChild<QComboBox*>("cmbObjective")->currentData().toInt(),
              static_cast<int>(TObjectiveKind::Pressure));
    form->show();
    // The suite's buildup has a misdated first sample and a bent end of test:
    // the pressure history robust to outliers.
    auto* objective = form->findChild<QComboBox*>("cmbObjective");
    objective->setCurrentIndex(
        objective->findData(static_cast<int>(TObjectiveKind::RobustPressure)));
    QTest::mouseClick(f.Button(*form, "btnFitting"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Presenter().State() == TAutoMatchState::Idle; },
                                240000));
    QTest::mouseClick(f.Button(*form, "btnOk"), Qt::LeftButton);
    const auto relative = [&](const char* code) {
        return f.Param(code).Value / truth[code].get<double>() - 1;
    };
    EXPECT_LT(std::abs(relative("17.3")), 0.02);
    EXPECT_LT(std::abs(relative("17.2")), 0.02);
    EXPECT_LT(std::abs(relative("17.1")), 0.05);
    // The initial pressure fitted with them (the noise is some 5 kPa late on).
    EXPECT_NEAR(f.Param("17.20").Value, truth["pi"].get<double>(), 0.01);
    EXPECT_TRUE(form->close());
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// "Whole record": the pressure history of the fit request cut to the analysed
// period, the choice offered with the pressure-history objective alone, and
// the two choices giving the engine different records (the demonstration
// buildup's shut-in alone holds its skin only through the storage, so the two
// fits part).
// A closed rectangle, which the engine fits, opens on the record's own
// estimate as the circle does: every side a start between the well radius
// and its bounds, the bounds physical (from the well radius, not 0), on a
// record from the image generator whose sides are 40 to 250 m.
TEST(AutoMatchDocument, AClosedRectangleOpensOnTheRecordsOwnStart) {
    const nlohmann::json table = nlohmann::json::parse(
        std::ifstream(fs::path(TAVIX_SOURCE_DIR) /
                      "tools/matching/fit_table/records/closed_rectangle_drawdown.json"));
    TRoadFixture f(SuiteDocumentSpec(table["request"]));
    f.Session.CurrentModel = f.Factory.CreateModel(
        "AAAAAAAJAA",
        {.Document = f.Session.DataManager(), .Language = "english", .UnitSystem = "StandUnit"});
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    ASSERT_FALSE(f.Session.CurrentModel->PythonModelId.empty());
    std::map<std::string, double> defaults;
    for (const char* side : {"15.1", "15.2", "15.3", "15.4"}) {
        defaults[side] = f.Param(side).Value;
    }
    auto form = f.Open();
    ASSERT_NE(form, nullptr);
    int moved = 0;
    for (const TParamTableRow& row : form->Presenter().Table().Rows) {
        if (!defaults.contains(row.Code)) {
            continue;
        }
        const double start = CellNumber(row.Initial);
        const double truth = table["truth"][row.Code].get<double>();
        moved += start != defaults[row.Code];
        EXPECT_GT(start, truth / 10) << row.Code;
        EXPECT_LT(start, truth * 10) << row.Code;
        EXPECT_GE(CellNumber(row.Min), 0.05) << row.Code; // the well radius, 0.1 m
        EXPECT_GT(CellNumber(row.Max), start) << row.Code;
    }
    EXPECT_EQ(moved, 4);
    EXPECT_FALSE(form->findChild<QLabel*>("lblStart")->text().isEmpty());
}

// The members the engine computes open on the record's own start as the
// program's own members do: on a drawdown from the image generator between
// two sealing sides 50 and 120 m away (k 0.05 um2), a channel, a U and a 90
// degree wedge each start with k within a factor of 2 and their distances
// inside the record's reach, not the engine's 50000 m defaults. The sealed U
// is the record's kind and finds its sides inside the radius of
// investigation; the constant-pressure channel and wedge, which the record
// does not show, are put beyond it, inside the ten radii the estimate
// searches.
TEST(AutoMatchDocument, MembersTheEngineComputesOpenOnTheRecordsOwnStart) {
    const nlohmann::json table = nlohmann::json::parse(std::ifstream(
        fs::path(TAVIX_SOURCE_DIR) / "tools/matching/fit_table/records/channel_drawdown.json"));
    const double k = table["truth"]["17.3"].get<double>();
    const nlohmann::json& well = table["request"]["well"];
    const nlohmann::json& times = table["request"]["t"];
    // 2 sqrt(eta t) at the record's end, eta = 3.6 k / (phi mu Ct) m2/h.
    const double reach = 2 * std::sqrt(3.6 * k /
                                       (well["phi"].get<double>() * well["miu"].get<double>() *
                                        well["Ct"].get<double>()) *
                                       times.back().get<double>());
    const std::vector<std::pair<const char*, double>> members = {
        {"AAAAAAACBA", 10 * reach}, {"AAAAAAADAA", reach}, {"AAAAAAAFBA", 10 * reach}};
    for (const auto& [code, farthest] : members) {
        SCOPED_TRACE(code);
        TRoadFixture f(SuiteDocumentSpec(table["request"]));
        f.Session.CurrentModel = f.Factory.CreateModel(code, {.Document = f.Session.DataManager(),
                                                              .Language = "english",
                                                              .UnitSystem = "StandUnit"});
        ASSERT_NE(f.Session.CurrentModel, nullptr);
        ASSERT_FALSE(f.Session.CurrentModel->PythonModelId.empty());
        auto form = f.Open();
        ASSERT_NE(form, nullptr);
        int distances = 0, permeabilities = 0;
        for (const TParamTableRow& row : form->Presenter().Table().Rows) {
            const double start = CellNumber(row.Initial);
            // k: "17.3" on the program's members, "17.25" on the engine's.
            if (row.Code == "17.3" || row.Code == "17.25") {
                ++permeabilities;
                EXPECT_GT(start, k / 2);
                EXPECT_LT(start, k * 2);
            }
            // The sides' distances: "12.x" (wedge), "13.x" (channel), "14.x" (U).
            if (row.Code.starts_with("12.") || row.Code.starts_with("13.") ||
                row.Code.starts_with("14.")) {
                ++distances;
                EXPECT_GT(start, 0.1) << row.Code;
                EXPECT_LT(start, farthest) << row.Code;
            }
        }
        EXPECT_EQ(permeabilities, 1);
        EXPECT_GE(distances, 2);
        EXPECT_FALSE(form->findChild<QLabel*>("lblStart")->text().isEmpty());
    }
}

TEST(AutoMatchDocument, TheWholeRecordChoiceCutsThePressureHistoryToThePeriod) {
    TRoadFixture f;
    const TFitRequest whole = DocumentFitRequest(f.Session, {}, {});
    const TTestDataRecord& q = whole.Inputs.RateHistory;
    const auto k = static_cast<std::size_t>(whole.Inputs.PeriodNo);
    ASSERT_EQ(k, 2u); // the buildup
    const double start = q.Time[k], end = q.Time[k + 1];
    const std::vector<double>& t = whole.Inputs.HistoryT;
    const auto inPeriod =
        std::count_if(t.begin(), t.end(), [&](double v) { return v > start && v <= end; });
    ASSERT_GT(inPeriod, 10);
    ASSERT_LT(inPeriod, static_cast<long>(t.size())); // the drawdown's points too
    TFitInputs cut = whole.Inputs;
    KeepAnalysedPeriod(cut);
    ASSERT_EQ(static_cast<long>(cut.HistoryT.size()), inPeriod);
    ASSERT_EQ(cut.HistoryP.size(), cut.HistoryT.size());
    EXPECT_TRUE(std::all_of(cut.HistoryT.begin(), cut.HistoryT.end(),
                            [&](double v) { return v > start && v <= end; }));
    // A period the rate history does not hold leaves the points as they are.
    TFitInputs beyond = whole.Inputs;
    beyond.PeriodNo = 9;
    KeepAnalysedPeriod(beyond);
    EXPECT_EQ(beyond.HistoryT, whole.Inputs.HistoryT);

    const TDemoReservoir truth;
    const auto fitSkin = [&](bool wholeRecord) {
        for (auto& p : f.Session.CurrentModel->Params) {
            p->Selected = false;
        }
        for (const auto& [code, value] :
             {std::pair{"17.3", truth.Permeability * 1.5}, std::pair{"17.2", truth.Skin + 1}}) {
            TParam& p = f.Param(code);
            p.Value = p.MatchValue = value;
            p.Selected = true;
        }
        auto form = f.Open();
        auto* check = form->findChild<QCheckBox*>("chkWholeRecord");
        auto* objective = form->findChild<QComboBox*>("cmbObjective");
        EXPECT_TRUE(check->isChecked()); // the default
        EXPECT_EQ(check->text(), QStringLiteral("Whole record"));
        objective->setCurrentIndex(objective->findData(static_cast<int>(TObjectiveKind::Textbook)));
        EXPECT_FALSE(check->isEnabled());
        objective->setCurrentIndex(objective->findData(static_cast<int>(TObjectiveKind::Pressure)));
        EXPECT_TRUE(check->isEnabled());
        check->setChecked(wholeRecord);
        form->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        form->findChild<QCheckBox*>("chk2")->setChecked(false);
        form->show();
        QTest::mouseClick(f.Button(*form, "btnFitting"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form->Presenter().State() == TAutoMatchState::Idle; }, 120000));
        QTest::mouseClick(f.Button(*form, "btnOk"), Qt::LeftButton);
        EXPECT_TRUE(form->close());
        return f.Param("17.2").Value;
    };
    const double wholeSkin = fitSkin(true);
    const double periodSkin = fitSkin(false);
    EXPECT_NEAR(wholeSkin, truth.Skin, 0.1);
    EXPECT_GT(std::abs(periodSkin - wholeSkin), 0.05) << periodSkin;
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// The fit table's record of a dual-porosity drawdown from the independent
// gauge, on which the walks open their members.
nlohmann::json SlabRecord() {
    return nlohmann::json::parse(
        std::ifstream(fs::path(TAVIX_SOURCE_DIR) /
                      "tools/matching/fit_table/records/dual_porosity_slab_drawdown.json"));
}

// The model of that code made as the main window makes it, on the document's
// own snapshot, and the matching window opened on it (none when either fails).
std::unique_ptr<TAutoMatchFrm> OpenOnFreshModel(TRoadFixture& f, const std::string& code) {
    f.Session.CurrentModel = f.Factory.CreateModel(code, {.Document = f.Session.DataManager(),
                                                          .Language = "english",
                                                          .UnitSystem = "StandUnit",
                                                          .Context = f.Session.ModelContext()});
    EXPECT_NE(f.Session.CurrentModel, nullptr) << code;
    return f.Session.CurrentModel ? f.Open() : nullptr;
}

// Start pressed with nothing typed and every box the window shows from then on
// answered and its text kept; true once the window is idle again.
bool StartFitAnsweringBoxes(TRoadFixture& f, TAutoMatchFrm& form, std::vector<std::string>& boxes) {
    auto* answer = new QTimer(&form);
    answer->callOnTimeout([&boxes] {
        if (auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget())) {
            boxes.push_back(ToUtf8(box->Label()->text()));
            box->accept();
        }
    });
    answer->start(10);
    form.show();
    QTest::mouseClick(f.Button(form, "btnFitting"), Qt::LeftButton);
    const bool idle =
        QTest::qWaitFor([&] { return form.Presenter().State() == TAutoMatchState::Idle; }, 240000);
    return idle;
}

// Start pressed on the start the window's table shows: no box is shown and the
// first engine starts from the table's values, not moved.
void FitFromTheTablesStart(TRoadFixture& f, TAutoMatchFrm& form) {
    std::map<std::string, double> start;
    for (const TParamTableRow& row : form.Presenter().Table().Rows) {
        start[row.Code] = CellNumber(row.Initial);
    }
    std::vector<std::string> boxes;
    ASSERT_TRUE(StartFitAnsweringBoxes(f, form, boxes));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::vector<TEngineEnd>& ends = form.Presenter().EngineEnds();
    ASSERT_FALSE(ends.empty());
    const TEngineEnd& first = ends.front();
    for (std::size_t j = 0; j < first.Fitted.size(); ++j) {
        const std::string& fitted = f.Session.CurrentModel->Params[first.Fitted[j]].Code;
        ASSERT_TRUE(start.contains(fitted)) << fitted;
        EXPECT_NEAR(first.Start[j], start[fitted], 1e-3 * std::abs(start[fitted]) + 1e-9)
            << fitted << ": the start was moved";
    }
}

// Members whose fit list holds values with no bounds of their own (an
// easy-flow parameter, a power-law index, a fracture's conductivity, the radii
// and ratios of a composite's zones, a pressure-sensitivity modulus), each on
// a drawdown from the independent transcriptions of tools/oracles
// (data/make_start_records.py), as a fresh user meets them: the model chosen
// with its own values, the window opened and Start pressed with nothing typed.
// The window's start gives a curve (the first engine starts from the table's
// values, which are not moved, and no box says the start was), the fit
// converges and lands near the reservoir the record was made with. Started at
// 316228, the middle of nine decades below 1e10, every one of them had no
// value there and the fit ended without a curve.
TEST(AutoMatchDocument, MembersWithValuesOfNoBoundsStartOnTheRecordAndFindTheTruth) {
    const nlohmann::json records = nlohmann::json::parse(
        std::ifstream(fs::path(TAVIX_SOURCE_DIR) / "ui/automatch/tests/data/start_records.json"));
    // Per record, what it determines and how near (relative): a value, or a
    // product of powers of values where the record holds only that. A
    // fracture in bilinear flow never reaches radial flow: its pressure goes
    // as k^-3/4 xf^-1/2 FcD^-1/2, the three are one direction of the fit,
    // whose step and gradient tests cannot hold along it, so its fit is asked
    // only to end normally.
    struct TNear {
        std::vector<std::pair<std::string, double>> Powers;
        double Tolerance;
    };
    const std::set<std::string> degenerate = {"sensitive_bilinear"};
    const std::map<std::string, std::vector<TNear>> near = {
        {"easy_flow",
         {{{{"17.3", 1}}, 0.03},
          {{{"17.2", 1}}, 0.05},
          {{{"17.1", 1}}, 0.03},
          {{{"38.9", 1}}, 0.03}}},
        {"power_law_inner",
         {{{{"18.14", 1}}, 0.05},
          {{{"34.1", 1}}, 0.02},
          {{{"18.13", 1}}, 0.1},
          {{{"17.1", 1}}, 0.1},
          {{{"18.4", 1}}, 0.1}}},
        {"three_zone", {{{{"17.3", 1}}, 0.05}, {{{"25.2", 1}}, 0.1}, {{{"58.4", 1}}, 0.1}}},
        {"sensitive_bilinear", {{{{"17.3", 0.75}, {"25.2", 0.5}, {"25.3", 0.5}}, 0.05}}},
    };
    ASSERT_EQ(records.size(), near.size());
    // Each record on its own (a failed assertion ends its record only).
    const auto fit = [&](const nlohmann::json& record) {
        const std::string name = record["name"].get<std::string>();
        const std::string code = record["request"]["model"].get<std::string>();
        SCOPED_TRACE(name + " " + code);
        TRoadFixture f(SuiteDocumentSpec(record["request"]));
        auto form = OpenOnFreshModel(f, code);
        ASSERT_NE(form, nullptr);
        ASSERT_NO_FATAL_FAILURE(FitFromTheTablesStart(f, *form));
        const std::optional<TFitResult>& result = form->Presenter().LastResult();
        ASSERT_TRUE(result);
        if (degenerate.contains(name)) {
            EXPECT_TRUE(result->EndedNormally()) << result->Message;
        } else {
            EXPECT_TRUE(result->Converged()) << result->NotConvergedReason();
        }
        QTest::mouseClick(f.Button(*form, "btnOk"), Qt::LeftButton);
        for (const TNear& n : near.at(name)) {
            double fitted = 1, truth = 1;
            std::string what;
            for (const auto& [code, power] : n.Powers) {
                fitted *= std::pow(f.Param(code.c_str()).Value, power);
                truth *= std::pow(record["truth"][code].get<double>(), power);
                what += code + "^" + std::to_string(power) + " ";
            }
            EXPECT_NEAR(fitted, truth, n.Tolerance * std::abs(truth)) << what;
        }
        // The matched curve is drawn on the log-log plot.
        EXPECT_GT(f.Charts->LogLogModel->XValues().size(), 20u);
        EXPECT_TRUE(form->close());
    };
    for (const nlohmann::json& record : records) {
        fit(record);
    }
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// The audit's walk through the window: the record of a dual-porosity
// drawdown from the independent gauge (the fit table's slab record), each
// member chosen on it with its own values and Start pressed with nothing
// typed. The record is of another reservoir, so only the start is judged:
// each member computes at the start the window shows (no box says it was
// moved, the first engine starts from the table's values) and the matched
// curve is drawn. Before, the pressure-sensitive members started beyond
// their limit (a modulus and a conductivity of 316228) and the easy-flow
// member outside (0, 1] of its index, and none drew a curve.
TEST(AutoMatchDocument, MembersWithAValidityLimitStartInsideIt) {
    const nlohmann::json table = SlabRecord();
    // Dual porosity, pressure-sensitive, bilinear and trilinear flow; H-type
    // storage, pressure-sensitive, bilinear and trilinear; the easy-flow well
    // with an H-type amplitude; two layers with cross-flow in a rectangle,
    // whose storativity ratio has no value at 1.
    for (const char* code :
         {"AAAAAKBAAA", "AAAAALBAAA", "AAAECIAAAA", "AAAECJAAAA", "AAAACAXAAA", "AAAACAOJAA"}) {
        SCOPED_TRACE(code);
        TRoadFixture f(SuiteDocumentSpec(table["request"]));
        auto form = OpenOnFreshModel(f, code);
        ASSERT_NE(form, nullptr);
        ASSERT_NO_FATAL_FAILURE(FitFromTheTablesStart(f, *form));
        QTest::mouseClick(f.Button(*form, "btnOk"), Qt::LeftButton);
        EXPECT_GT(f.Charts->LogLogModel->XValues().size(), 20u);
        EXPECT_TRUE(form->close());
    }
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// The slab record's document as the walks open it, with the model of that code
// made on the document's own snapshot.
struct TWalkRun {
    std::vector<std::string> Boxes;
    std::size_t CurvePoints = 0;
};

TWalkRun WalkStartAndOk(TRoadFixture& f, const std::string& code) {
    TWalkRun run;
    auto form = OpenOnFreshModel(f, code);
    EXPECT_NE(form, nullptr);
    if (!form) {
        return run;
    }
    EXPECT_TRUE(StartFitAnsweringBoxes(f, *form, run.Boxes));
    QTest::mouseClick(f.Button(*form, "btnOk"), Qt::LeftButton);
    QTest::qWait(50);
    run.CurvePoints = f.Charts->LogLogModel->XValues().size();
    form->close();
    return run;
}

// The coal-bed methane members on an oil document: their time factor needs the
// coal storage group of the gas data, which the document does not have. The
// last box says which data to enter; before, every member ended with "the time
// nan is not a finite number". With the gas data entered, the fit runs and the
// matched curve is drawn.
TEST(AutoMatchDocument, CoalBedMembersAskForTheGasDataTheyLack) {
    const nlohmann::json record = SlabRecord();
    for (const char* code : {"AAAAAAYAAA", "AAAABAYBBA", "AAAACAZBAA"}) {
        SCOPED_TRACE(code);
        TRoadFixture f(SuiteDocumentSpec(record["request"]));
        const TWalkRun run = WalkStartAndOk(f, code);
        ASSERT_FALSE(run.Boxes.empty());
        EXPECT_NE(run.Boxes.back().find("Enter the gas data first"), std::string::npos)
            << run.Boxes.back();
        EXPECT_NE(run.Boxes.back().find("(6.4)"), std::string::npos) << run.Boxes.back();
        for (const std::string& box : run.Boxes) {
            EXPECT_EQ(box.find("nan"), std::string::npos) << box;
        }
        EXPECT_EQ(run.CurvePoints, 0u);
    }
    for (const char* code : {"AAAAAAYAAA", "AAAACAZBAA"}) {
        SCOPED_TRACE(code);
        TRoadFixture f(SuiteDocumentSpec(record["request"]));
        TParamItems& base = f.Session.DataManager()->BaseData.BaseParams;
        for (const auto& [gas, value] :
             {std::pair{"6.2", 4.6}, std::pair{"6.3", -82.0}, std::pair{"6.4", 0.004},
              std::pair{"6.6", 0.2}, std::pair{"6.7", 0.9}}) {
            ASSERT_NE(base.FindByCode(gas), nullptr) << gas;
            base.FindByCode(gas)->Value = value;
        }
        const TWalkRun run = WalkStartAndOk(f, code);
        for (const std::string& box : run.Boxes) {
            EXPECT_EQ(box.find("gas data"), std::string::npos) << box;
        }
        EXPECT_GT(run.CurvePoints, 20u);
    }
}

// The commingled multilayer and layer-rate members on a document without a
// layer table: the last box says to enter it (the message file's text, in the
// language), where it said only that the pressure factor was not usable.
TEST(AutoMatchDocument, LayeredMembersAskForTheLayerTable) {
    const nlohmann::json record = SlabRecord();
    for (const char* code : {"AAAAAARAAA", "AAAACARAAA", "AAAAAAPAAA", "AAAABAPAAA"}) {
        SCOPED_TRACE(code);
        TRoadFixture f(SuiteDocumentSpec(record["request"]));
        const TWalkRun run = WalkStartAndOk(f, code);
        ASSERT_FALSE(run.Boxes.empty());
        EXPECT_EQ(run.Boxes.back(), "the model gives no curve: Enter the layer table first!");
        EXPECT_EQ(run.CurvePoints, 0u);
    }
}

// The double-permeability well in a rectangle with H-type storage: the record's
// start (the skin at its bound of -10, two sides 1.3 well radii away) leads
// the fit to an answer resting on a bound, whose refinement with that value
// held crawled on along a valley for many minutes. The refinement is cut, and
// the fit ends and draws its curve within the wait.
TEST(AutoMatchDocument, ARefinementThatCrawlsIsCutAndTheFitEnds) {
    const nlohmann::json record = SlabRecord();
    TRoadFixture f(SuiteDocumentSpec(record["request"]));
    const TWalkRun run = WalkStartAndOk(f, "AAAACADDFA");
    EXPECT_TRUE(run.Boxes.empty()) << run.Boxes.front();
    EXPECT_GT(run.CurvePoints, 20u);
}

// The uniform-flux fracture's descriptors (a constant-pressure circle, a no-flow
// line, the circle with H-type storage) carry an identifier for the Python side
// and a kernel of their own. Without an interpreter the window fits them on the
// kernel; the matched curve was then asked of the Python side, which was not
// there, and nothing was drawn with no word said.
TEST(AutoMatchDocument, UniformFluxDescriptorsFittedHereAreDrawnHere) {
    const nlohmann::json record = SlabRecord();
    for (const char* code : {"AAAAADABAA", "AAAAADAKBA", "AAAACDAKBA"}) {
        SCOPED_TRACE(code);
        TRoadFixture f(SuiteDocumentSpec(record["request"]));
        const TWalkRun run = WalkStartAndOk(f, code);
        EXPECT_TRUE(run.Boxes.empty()) << run.Boxes.front();
        EXPECT_GT(run.CurvePoints, 20u);
    }
}

} // namespace
} // namespace tavix
