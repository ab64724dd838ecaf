// One engine behaviour on every road: every case of the synthetic matching
// suite (tools/matching/tests/suite) as a document, its model chosen with its
// own defaults and the matching window opened as the main window opens it,
// then fitted with nothing typed (the window's default: the local fit from
// the record's estimate and the further starts it hands on, on the pressure
// history); and the same record through tools/match. The tool proposes the
// start values and bounds the window shows, from its own estimate it ends on
// the window's point, and so it does given the window's start, bounds,
// further starts, engine, objective and seed.

#include "RoadFixture.h"

#include "tavix/automatch/ParamTable.h"
#include "tavix/core/MessageText.h"
#include "tavix/model/Param.h"
#include "tavix/ui/common/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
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
    explicit TCaseWindow(const json& request, const std::string& unit = "StandUnit")
        : Road(test::SuiteDocumentSpec(request), unit) {
        Road.Session.CurrentModel = Road.Factory.CreateModel(
            request["model"].get<std::string>(),
            {.Document = Road.Session.DataManager(), .Language = "english", .UnitSystem = unit});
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

        // The further starts the window hands its local fit, as the tool takes them.
        json candidates = json::array();
        ASSERT_TRUE(form->Presenter().Candidates());
        for (const std::vector<double>& values : *form->Presenter().Candidates()) {
            json one = json::object();
            for (const TParamTableRow& row : form->Presenter().Table().Rows) {
                const TParam& p = params[row.ParamIndex];
                if (p.Symbol != "pi") {
                    one[p.Code] = p.ToDisplay(values[static_cast<std::size_t>(row.ParamIndex)]);
                }
            }
            candidates.push_back(one);
        }

        // The window's fit as it opens: its default engine and objective.
        auto* objective = form->findChild<QComboBox*>("cmbObjective");
        ASSERT_EQ(objective->currentData().toInt(), static_cast<int>(TObjectiveKind::Pressure));
        ASSERT_TRUE(form->findChild<QCheckBox*>("CheckBox1")->isChecked());
        ASSERT_FALSE(form->findChild<QCheckBox*>("chk1")->isChecked());
        ASSERT_FALSE(form->findChild<QCheckBox*>("chk2")->isChecked());
        window.FitAndAccept();
        ASSERT_TRUE(form->Presenter().LastResult());
        EXPECT_TRUE(form->Presenter().LastResult()->Converged())
            << form->Presenter().LastResult()->Message;

        // The tool from its own estimate, and from the window's start,
        // bounds, further starts, engine, objective and seed.
        // The start as the fit took it: the record's estimate itself, which
        // the cells show rounded.
        const json fitStart =
            json::parse(form->property("FitStart").toString().toStdString(), nullptr, false);
        ASSERT_TRUE(fitStart.is_object());
        json given = request;
        given["start"] = fitStart["start"];
        given["bounds"] = bounds;
        given["candidates"] = candidates;
        given["engine"] = "lm";
        given["seed"] = WindowSeed;
        const TParam* pi = params.FindBySymbol("pi");
        const json answers[] = {proposed, Match(given, f.Folder.Path() / "tool-home")};
        for (const json& answer : answers) {
            const bool own = &answer == &answers[0];
            SCOPED_TRACE(own ? "the tool from its own estimate"
                             : "the tool from the window's start");
            ASSERT_TRUE(answer["converged"].get<bool>()) << answer.dump();
            for (const auto& [code, value] : answer["values"].items()) {
                const double window = f.Param(code.c_str()).Value;
                const double tool = value.get<double>();
                // From the window's start, further starts and bounds: the same
                // run, the same optimum to 1e-4 of it. From the tool's own
                // estimate (made inside the bounds the cells show rounded,
                // its sweeps' grid a hair apart): the same optimum as the
                // convergence tests locate it, within a tenth of the value's
                // standard error (twice their 0.05; a double-porosity valley
                // is flat to 1e-7 of the misfit over that).
                double within = 1e-4 * std::abs(tool) + 1e-6;
                if (own && answer["intervals"][code].is_array()) {
                    const json& interval = answer["intervals"][code];
                    const double error =
                        (interval[1].get<double>() - interval[0].get<double>()) / (2 * 1.96);
                    within = std::max(within, 0.1 * error);
                }
                EXPECT_NEAR(window, tool, within) << code;
            }
            EXPECT_NEAR(pi->Value, answer["pi"].get<double>(), own ? 1e-3 : 2e-4);
        }
    }
    EXPECT_GE(cases, 12);
}

// A rate history that starts before the record's first sample, and samples
// before the first rate change, on both roads: the suite's homogeneous
// drawdown with four readings at rest before its rate (at -0.4 to -0.1 h, left
// out of the fit and counted, the window saying how many in the chosen
// language), and the same record with its rates starting 0.5 h before its
// first sample (a negative start, read as such: the record's clock unchanged,
// the drawdown half an hour longer). The window and tools/match end on one
// point each time.
TEST(WindowToolAgreement, RatesBeforeTheRecordAndSamplesBeforeTheRatesOnBothRoads) {
    const json c = json::parse(std::ifstream(
        fs::path(TAVIX_SOURCE_DIR) / "tools/matching/tests/suite/homogeneous_drawdown.json"));
    json rest = c["request"];
    const double pi = c["truth"]["pi"].get<double>();
    json t = json::array({-0.4, -0.3, -0.2, -0.1}), p = json::array({pi, pi, pi, pi});
    for (std::size_t i = 0; i < rest["t"].size(); ++i) {
        t.push_back(rest["t"][i]);
        p.push_back(rest["p"][i]);
    }
    rest["t"] = t;
    rest["p"] = p;
    json early = c["request"];
    early["rate_start"] = -0.5;
    for (const auto& [request, before] : {std::pair{rest, 4}, std::pair{early, 0}}) {
        SCOPED_TRACE(request.contains("rate_start") ? "the rates from -0.5 h"
                                                    : "four readings at rest");
        TCaseWindow window(request);
        ASSERT_NE(window.Form, nullptr);
        window.FitAndAccept();
        const auto& result = window.Form->Presenter().LastResult();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->Converged()) << result->Message;
        EXPECT_EQ(result->SamplesBeforeRates, before);
        // The window says how many, in its language.
        const QString shown = window.Form->findChild<QLabel*>("lblEngines")->text();
        const QString said =
            ToQString(GetMessageText("message5437", "english")) + QStringLiteral("4");
        const QString saidZh =
            ToQString(GetMessageText("message5437", "chinese")) + QStringLiteral("4");
        EXPECT_EQ(shown.contains(said) || shown.contains(saidZh), before == 4)
            << shown.toStdString();
        // The tool from its own estimate: the same optimum as the convergence
        // tests locate it (a tenth of a standard error).
        const json answer = Match(request, window.Road.Folder.Path() / "tool-home");
        ASSERT_TRUE(answer["converged"].get<bool>()) << answer.dump();
        EXPECT_EQ(answer["points"]["before_rates"].get<int>(), before);
        for (const auto& [code, value] : answer["values"].items()) {
            // A value the record does not determine (the storage of a
            // drawdown whose record starts after the storage has ended) has
            // no point to agree on.
            const json& interval = answer["intervals"][code];
            if (!interval.is_array()) {
                continue;
            }
            const double error =
                (interval[1].get<double>() - interval[0].get<double>()) / (2 * 1.96);
            EXPECT_NEAR(window.Road.Param(code.c_str()).Value, value.get<double>(), 0.1 * error)
                << code;
        }
    }
}

// A case's record fitted by the window as it opens, nothing typed, then OK:
// every value within the suite's limits of the truth.
void RecoveredAsTheWindowOpens(const fs::path& file) {
    const json c = json::parse(std::ifstream(file));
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

// The double-porosity records on the project's independent gauge: the
// drawdown of a small storativity ratio (0.02; the suite's
// dual_porosity_drawdown), a buildup after three rates whose matrix feeds
// late (omega 0.1, lambda 3e-8) and a drawdown of omega 0.025, lambda 1.5e-6:
// the window's proposal, with nothing typed, and the fit from it with the
// window's default engine and objective recover every value, omega and
// lambda among them, within the suite's limits (k and S 2 %, the rest 5 %, a
// case's own bound where it gives one).
TEST(WindowToolAgreement, TheWindowAsItOpensRecoversTheDoublePorosityRecords) {
    for (const char* name : {"dual_porosity_drawdown", "dual_porosity_three_rate_buildup",
                             "dual_porosity_small_omega_drawdown"}) {
        SCOPED_TRACE(name);
        RecoveredAsTheWindowOpens(fs::path(TAVIX_SOURCE_DIR) / "tools/matching/tests/suite" /
                                  (std::string(name) + ".json"));
    }
}

// The estimate reads the record in the program's own units whatever units it
// is shown in: the same record's proposed k (the table's start cell, read back
// in the units it is shown in) is the same in the metric and the field unit
// systems, and near the generating k (a homogeneous buildup and the
// double-porosity buildup after three rates). In field units the estimate's
// k was 0.77 mD for an 11.6 mD record.
TEST(WindowToolAgreement, TheEstimatesPermeabilityIsTheSameInEveryUnitSystem) {
    for (const char* name : {"homogeneous_buildup", "dual_porosity_three_rate_buildup"}) {
        SCOPED_TRACE(name);
        const json c =
            json::parse(std::ifstream(fs::path(TAVIX_SOURCE_DIR) / "tools/matching/tests/suite" /
                                      (std::string(name) + ".json")));
        const double truth = c["truth"]["17.3"].get<double>();
        std::vector<double> k;
        for (const char* unit : {"StandUnit", "FieldUnit"}) {
            SCOPED_TRACE(unit);
            TCaseWindow window(c["request"], unit);
            ASSERT_NE(window.Form, nullptr);
            const TParamItems& params = window.Road.Session.CurrentModel->Params;
            for (const TParamTableRow& row : window.Form->Presenter().Table().Rows) {
                const TParam& p = params[row.ParamIndex];
                if (p.Code == "17.3") {
                    k.push_back(p.FromDisplay(CellNumber(row.Initial)));
                }
            }
        }
        ASSERT_EQ(k.size(), 2U);
        EXPECT_NEAR(k[1] / k[0], 1, 0.01) << "metric " << k[0] << ", field " << k[1] << " um2";
        EXPECT_NEAR(k[0] / truth, 1, 0.3) << k[0];
    }
}

} // namespace
} // namespace tavix