// One engine behaviour on every road: every case of the synthetic matching
// suite (tools/matching/tests/suite) as a document, its model chosen with its
// own defaults and the matching window opened as the main window opens it,
// then fitted with nothing typed (the window's default engine and objective);
// and the same record through tools/match. The tool proposes the start values
// and bounds the window shows, and given the window's start, bounds, engine,
// objective and seed it ends on the window's point.

#include "RoadFixture.h"

#include "tavix/automatch/ParamTable.h"
#include "tavix/model/Param.h"
#include "tavix/ui/common/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// tools/match's answer to a request, on a home of its own.
json Match(const json& request, const fs::path& home) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVIX_HOME"), QString::fromStdString(home.string()));
    tool.setProcessEnvironment(env);
    tool.start(QString::fromStdString((fs::path(TAVIX_BINARY_DIR) / "bin" / "match").string()),
               {QStringLiteral("-")});
    tool.write(QByteArray::fromStdString(request.dump()));
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(600000));
    const QByteArray out = tool.readAllStandardOutput();
    EXPECT_FALSE(out.isEmpty()) << tool.readAllStandardError().toStdString();
    return out.isEmpty() ? json() : json::parse(out.toStdString());
}

// The number a cell shows, within its rounding: half a unit of its last digit.
double Rounding(const std::string& cell) {
    const auto dot = cell.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(cell.size() - dot - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

// The window's seed of the native engines (AutoMatchPresenter's Run).
constexpr int WindowSeed = 20240611;

// The suite's cases.
std::vector<fs::path> CaseFiles() {
    std::vector<fs::path> files;
    const fs::path suite = fs::path(TAVIX_SOURCE_DIR) / "tools/matching/tests/suite";
    for (const auto& entry : fs::directory_iterator(suite)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A case's document with its model chosen (its own defaults) and the matching
// window opened on it as the main window opens it.
struct TCaseWindow {
    explicit TCaseWindow(const json& request) : Road(test::SuiteDocumentSpec(request)) {
        Road.Session.CurrentModel = Road.Factory.CreateModel(
            request["model"].get<std::string>(), {.Document = Road.Session.DataManager(),
                                                  .Language = "english",
                                                  .UnitSystem = "StandUnit"});
        EXPECT_NE(Road.Session.CurrentModel, nullptr);
        if (Road.Session.CurrentModel) {
            Form = Road.Open();
        }
        if (Form) {
            Form->show();
        }
    }
    // Start pressed, the fit waited for, OK pressed.
    void FitAndAccept() {
        QTest::mouseClick(Road.Button(*Form, "btnFitting"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Form->Presenter().State() == TAutoMatchState::Idle; }, 600000));
        QTest::mouseClick(Road.Button(*Form, "btnOk"), Qt::LeftButton);
    }
    test::TRoadFixture Road;
    std::unique_ptr<TAutoMatchFrm> Form;
};

TEST(WindowToolAgreement, EverySuiteCaseEndsOnTheSamePointThroughTheWindowAndTheTool) {
    int cases = 0;
    for (const fs::path& file : CaseFiles()) {
        const json c = json::parse(std::ifstream(file));
        if (!c.contains("request")) {
            continue;
        }
        SCOPED_TRACE(file.stem().string());
        ++cases;
        const json& request = c["request"];
        TCaseWindow window(request);
        ASSERT_NE(window.Form, nullptr);
        test::TRoadFixture& f = window.Road;
        TAutoMatchFrm* form = window.Form.get();

        // The proposals: the tool's own start and bounds are those the window shows.
        const json proposed = Match(request, f.Folder.Path() / "tool-home");
        ASSERT_TRUE(proposed.contains("start"));
        json start = json::object(), bounds = json::object();
        const TParamItems& params = f.Session.CurrentModel->Params;
        for (const TParamTableRow& row : form->Presenter().Table().Rows) {
            const TParam& p = params[row.ParamIndex];
            if (p.Symbol == "pi") {
                continue;
            }
            const double value = CellNumber(row.Initial);
            const double lower = CellNumber(row.Min), upper = CellNumber(row.Max);
            ASSERT_TRUE(proposed["start"].contains(p.Code)) << p.Code;
            EXPECT_NEAR(proposed["start"][p.Code].get<double>(), value, Rounding(row.Initial))
                << p.Code;
            const json& b = proposed["bounds"][p.Code];
            EXPECT_NEAR(b[0].get<double>(), lower, Rounding(row.Min) + 1e-12 * std::abs(lower))
                << p.Code;
            // The upper bound is shown rounded up.
            EXPECT_NEAR(b[1].get<double>(), upper, 2 * Rounding(row.Max)) << p.Code;
            start[p.Code] = value;
            bounds[p.Code] = {lower, upper};
            // The proposal contains the answer.
            if (c["truth"].contains(p.Code)) {
                const double truth = c["truth"][p.Code].get<double>();
                EXPECT_LE(lower, truth) << p.Code;
                EXPECT_GE(upper, truth) << p.Code;
            }
        }

        // The window's fit as it opens: its default engine and objective.
        auto* objective = form->findChild<QComboBox*>("cmbObjective");
        ASSERT_EQ(objective->currentData().toInt(), static_cast<int>(TObjectiveKind::Pressure));
        ASSERT_FALSE(form->findChild<QCheckBox*>("CheckBox1")->isChecked());
        ASSERT_FALSE(form->findChild<QCheckBox*>("chk1")->isChecked());
        ASSERT_TRUE(form->findChild<QCheckBox*>("chk2")->isChecked());
        window.FitAndAccept();

        // The tool from the window's start, bounds, engine, objective and seed.
        json given = request;
        given["start"] = start;
        given["bounds"] = bounds;
        given["engine"] = "wide";
        given["seed"] = WindowSeed;
        const json answer = Match(given, f.Folder.Path() / "tool-home");
        ASSERT_TRUE(answer["converged"].get<bool>()) << answer.dump();
        for (const auto& [code, value] : answer["values"].items()) {
            const double window = f.Param(code.c_str()).Value;
            const double tool = value.get<double>();
            // Two runs of the same engine on the same inputs, but for the
            // cells' rounding of the start: the same optimum to 1e-4 of it.
            EXPECT_NEAR(window, tool, 1e-4 * std::abs(tool) + 1e-6) << code;
        }
        const TParam* pi = params.FindBySymbol("pi");
        EXPECT_NEAR(pi->Value, answer["pi"].get<double>(), 2e-4);
    }
    EXPECT_GE(cases, 10);
}

// The double-porosity drawdown of a small storativity ratio (0.02) on the
// project's independent gauge (the suite's dual_porosity_drawdown): the
// window's proposal, with nothing typed, and the fit from it with the window's
// default engine and objective recover every value, omega among them, within
// the suite's limits (k 2 %, the rest 5 %, S the case's own bound).
TEST(WindowToolAgreement, TheWindowsProposalRecoversASmallStorativityRatio) {
    const json c = json::parse(std::ifstream(
        fs::path(TAVIX_SOURCE_DIR) / "tools/matching/tests/suite/dual_porosity_drawdown.json"));
    TCaseWindow window(c["request"]);
    ASSERT_NE(window.Form, nullptr);
    window.FitAndAccept();
    for (const auto& [code, truth] : c["truth"].items()) {
        const double t = truth.get<double>();
        if (code == "pi") {
            EXPECT_NEAR(window.Road.Param("17.20").Value, t, 0.003);
            continue;
        }
        double limit = code == "17.3" || code == "17.2" ? 0.02 : 0.05;
        if (c.contains("bounds") && c["bounds"].contains(code)) {
            limit = c["bounds"][code]["rel"].get<double>();
        }
        EXPECT_NEAR(window.Road.Param(code.c_str()).Value, t, limit * std::abs(t)) << code;
    }
}

} // namespace
} // namespace tavix
