// The matching window's Python road on the embedded interpreter: a buildup
// recorded by the independent gauge generator (tools/oracles/gauges.py, with
// its noise) fitted by the engine through the window, the model with parallel
// boundaries held far beyond the test's reach. The fitted values are checked
// against the record's truth, the drawn model curve against the record's own
// pressure change, and the residual the window shows against the sum of
// squares computed here from the record and the reply's pressures, over the
// whole record and over the shut-in.

#include "EmbeddedRunnerTestSupport.h"
#include "GuiTestSupport.h"
#include "RoadFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/automatch/AutoMatchForm.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tavix {
namespace {

using test::TRoadFixture;

// The interpreter as the program starts it: its stop marker the one the
// window makes for the fit (the program's run folder), loaded once.
TEmbeddedPythonRunner& ProgramRunner() {
    static lundertest::TRunnerTestFolder logs("tavix-automatch-python-fit");
    static TEmbeddedPythonRunner runner([] {
        TPythonRunnerConfig config;
        config.ModuleRoots = lundertest::RepositoryModuleRoots(true);
        config.StopFileName = StopMarkerFileName();
        config.LogFileName = logs.Path() / "log.txt";
        return config;
    }());
    static const bool loaded = [] {
        std::string error;
        const bool done = runner.LoadPython(error);
        EXPECT_TRUE(done) << error;
        if (done) {
            lundertest::RunnersToEnd().push_back(&runner);
        }
        return done;
    }();
    EXPECT_TRUE(loaded);
    return runner;
}

// The record's truth (the generator's case) and its rate schedule.
constexpr double TrueK = 0.05, TrueSkin = 2, TrueP0 = 30;
constexpr double ShutIn = 24, End = 72, Rate = 50;

struct TGaugeRecord {
    std::vector<double> T, P;
};

TGaugeRecord ReadGauge() {
    std::ifstream in(TAVIX_TEST_DATA_DIR "/python-road-buildup.txt");
    EXPECT_TRUE(in);
    TGaugeRecord r;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        double t = 0, p = 0;
        words >> t >> p;
        r.T.push_back(t);
        r.P.push_back(p);
    }
    return r;
}

TDemoDocumentSpec Spec(const TGaugeRecord& g) {
    TDemoDocumentSpec spec{.State = TDemoState::ModelChosen};
    spec.ModelCode = "AAAAAAACBA"; // parallel boundaries, a model the engine fits
    spec.Reservoir.Porosity = 0.2;
    spec.Reservoir.ProducingTime = ShutIn;
    TDemoRecord r;
    r.RateTimes = {0, 0, ShutIn, End};
    r.Rates = {0, 0, Rate, 0};
    r.SelectedPeriod = 2;
    r.SelectedPeriodType = 2;
    r.Times = {0, 0};
    r.Pressures = {0, TrueP0};
    r.Times.insert(r.Times.end(), g.T.begin(), g.T.end());
    r.Pressures.insert(r.Pressures.end(), g.P.begin(), g.P.end());
    const auto at = [&](double t) {
        return g.P[static_cast<std::size_t>(std::find(g.T.begin(), g.T.end(), t) - g.T.begin())];
    };
    r.RatePressures = {TrueP0, TrueP0, at(ShutIn), at(End)};
    spec.Record = r;
    return spec;
}

// Closes each message box that comes up and keeps its text.
class TBoxWatcher {
public:
    TBoxWatcher() {
        QObject::connect(&Poll_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget())) {
                Seen.push_back(box->Label()->text().toStdString());
                box->reject();
            }
        });
        Poll_.start(5);
    }
    std::vector<std::string> Seen;

private:
    QTimer Poll_;
};

int Row(TRoadFixture& f, const char* symbol) {
    const TParamItems& params = f.Session.CurrentModel->Params;
    for (int i = 0; i < params.Count(); ++i) {
        if (params[i].Symbol == symbol) {
            return i;
        }
    }
    ADD_FAILURE() << "no parameter " << symbol;
    return 0;
}

// Linear interpolation in a curve given point by point, x increasing.
double ReadAt(const std::vector<double>& x, const std::vector<double>& y, double at) {
    const auto it = std::lower_bound(x.begin(), x.end(), at);
    if (it == x.begin() || it == x.end()) {
        return std::nan("");
    }
    const std::size_t i = static_cast<std::size_t>(it - x.begin());
    const double w = (at - x[i - 1]) / (x[i] - x[i - 1]);
    return y[i - 1] + w * (y[i] - y[i - 1]);
}

// The interpreter's replies passed on, each matching request's random draws
// seeded first, so that a population search ends where it ended before.
class TSeededRunner : public IPythonRunner {
public:
    explicit TSeededRunner(IPythonRunner& runner) : Runner_(runner) {}
    bool LoadPython(std::string& error) override {
        error.clear();
        return true;
    }
    void UnLoadPython() override {}
    TPythonReply RunPython(std::string_view request) override {
        TJson envelope = TJson::parse(request);
        if (envelope["MID"] == PythonMID::WTMStartTypeCurveMatching) {
            envelope["par"]["FitPar"]["Fit_seed"] = Seed;
        }
        return Runner_.RunPython(envelope.dump());
    }
    int Seed = 1;

private:
    IPythonRunner& Runner_;
};

// The window over the gauge record's document, its model on the engine's
// road with the boundaries far beyond the test's reach, held.
struct TPythonRoadWindow {
    TPythonRoadWindow()
        : Gauge(ReadGauge()), F(Spec(Gauge)), Seeded(ProgramRunner()), Python(Seeded) {
        for (const char* side : {"d1", "d2"}) {
            TParam& d = F.Session.CurrentModel->Params[Row(F, side)];
            d.Value = d.MatchValue = 20000;
            d.Selected = false;
        }
        Form = F.Open();
        if (Form) {
            Form->show();
        }
    }
    bool Opened() const {
        return Gauge.T.size() > 100 && !F.Session.CurrentModel->PythonModelId.empty() && Form;
    }
    void Type(const char* symbol, const std::string& text) {
        EXPECT_TRUE(Form->Presenter().EditCell(Row(F, symbol), ColInitial, text).Accepted)
            << symbol;
    }
    TGaugeRecord Gauge;
    TRoadFixture F;
    TSeededRunner Seeded;
    TdmModel Python;
    std::unique_ptr<TAutoMatchFrm> Form;
};

} // namespace

TEST(PythonRoadFit, AGaugeBuildupIsFittedDrawnAndScoredOnTheRecord) {
    TPythonRoadWindow w;
    ASSERT_TRUE(w.Opened());
    TRoadFixture& f = w.F;
    const TGaugeRecord& gauge = w.Gauge;
    TAutoMatchFrm* form = w.Form.get();
    TBoxWatcher boxes;
    TAutoMatchPresenter& p = form->Presenter();
    // A start off the truth.
    w.Type("k", "0.02");
    w.Type("S", "0.5");
    w.Type("C", "0.001");
    QTest::mouseClick(f.Button(*form, "btnFitting"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.State() == TAutoMatchState::Idle; }, 600000));
    for (const std::string& seen : boxes.Seen) {
        ADD_FAILURE() << seen;
    }
    const TParamItems& params = f.Session.CurrentModel->Params;
    EXPECT_NEAR(params[Row(f, "k")].Value, TrueK, 0.03 * TrueK);
    EXPECT_NEAR(params[Row(f, "S")].Value, TrueSkin, 0.05 * TrueSkin);
    // (The storage ends before the first sample: it is not checked.)
    EXPECT_NEAR(params[Row(f, "pi")].Value, TrueP0, 0.01);

    // The drawn model change on the log-log plot at the record's own level.
    const auto* model = f.Charts->LogLogModel;
    ASSERT_NE(model, nullptr);
    const std::vector<double> mx = model->XValues(), my = model->YValues();
    const double pws = gauge.P[static_cast<std::size_t>(
        std::find(gauge.T.begin(), gauge.T.end(), ShutIn) - gauge.T.begin())];
    int compared = 0;
    for (std::size_t i = 0; i < gauge.T.size(); ++i) {
        const double dt = gauge.T[i] - ShutIn;
        if (dt < 0.01 || dt > 40) {
            continue;
        }
        const double drawn = ReadAt(mx, my, dt);
        EXPECT_NEAR(drawn, gauge.P[i] - pws, 0.03 * (gauge.P[i] - pws) + 2e-3) << "dt " << dt;
        ++compared;
    }
    EXPECT_GT(compared, 40);

    // The residual shown: the pressure history's sum of squares over the
    // record's samples, the reply's curve read at each: over the whole record
    // as the window's box says by default, then over the shut-in alone (its
    // first sample, the flowing pressure at the shut-in, among them).
    const auto residualShown = [&] {
        const QString shown = form->findChild<QLineEdit*>("EdtCcz")->text();
        bool read = false;
        const double value = shown.toDouble(&read);
        EXPECT_TRUE(read) << shown.toStdString();
        return value;
    };
    const auto sumOfSquares = [&](double from) {
        const TPythonMatchReply& reply = *p.LastPythonReply();
        EXPECT_EQ(reply.PeriodTimes.size(), 2u);
        double sum = 0;
        int points = 0;
        for (std::size_t i = 0; i < gauge.T.size(); ++i) {
            const double t = gauge.T[i];
            if (t < from || t <= 0) {
                continue;
            }
            const std::size_t k = t <= ShutIn ? 0 : 1;
            const std::vector<double>& ht = reply.PeriodTimes[k];
            const std::vector<double>& hp = reply.PeriodPressures[k];
            const double model = t == ShutIn ? hp.back()
                                 : t < ht.front()
                                     ? std::nan("")
                                     : ReadAt(ht, hp, std::min(t, ht.back() * (1 - 1e-15)));
            sum += (gauge.P[i] - model) * (gauge.P[i] - model);
            ++points;
        }
        EXPECT_GT(points, 60);
        return sum;
    };
    ASSERT_TRUE(p.LastPythonReply().has_value());
    ASSERT_TRUE(form->findChild<QCheckBox*>("chkWholeRecord")->isChecked());
    const double whole = sumOfSquares(0);
    EXPECT_NEAR(residualShown(), whole, 0.03 * whole) << "the whole record";

    form->findChild<QCheckBox*>("chkWholeRecord")->setChecked(false);
    QTest::mouseClick(f.Button(*form, "btnFitting"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.State() == TAutoMatchState::Idle; }, 600000));
    ASSERT_TRUE(p.LastPythonReply().has_value());
    const double shutIn = sumOfSquares(ShutIn);
    EXPECT_LT(shutIn, 0.8 * whole);
    EXPECT_NEAR(residualShown(), shutIn, 0.03 * shutIn) << "the shut-in";
    EXPECT_NEAR(params[Row(f, "S")].Value, TrueSkin, 0.05 * TrueSkin);
}

// A search that ends worse than its start (the swarm's one generation from a
// start at the shut-in's optimum) keeps the start: the table's matched column
// holds the start values, the residual is the start's, and the window says so.
TEST(PythonRoadStartKept, ASearchEndingWorseThanItsStartKeepsItAndSaysSo) {
    TPythonRoadWindow w;
    ASSERT_TRUE(w.Opened());
    TAutoMatchFrm& form = *w.Form;
    TAutoMatchPresenter& p = form.Presenter();
    TBoxWatcher boxes;
    const std::vector<std::pair<const char*, std::string>> start = {
        {"k", "0.049982"}, {"S", "2.0135"}, {"C", "0.0000935"}};
    for (const auto& [symbol, text] : start) {
        w.Type(symbol, text);
    }
    form.findChild<QCheckBox*>("chkWholeRecord")->setChecked(false);
    form.findChild<QCheckBox*>("CheckBox1")->setChecked(false);
    form.findChild<QCheckBox*>("chk1")->setChecked(true);
    form.findChild<QLineEdit*>("EdtJscs")->setText("1");
    QTest::mouseClick(w.F.Button(form, "btnFitting"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.State() == TAutoMatchState::Idle; }, 600000));
    for (const std::string& seen : boxes.Seen) {
        ADD_FAILURE() << seen;
    }
    ASSERT_TRUE(p.LastPythonReply().has_value());
    EXPECT_TRUE(p.StartKept());
    const TParamItems& params = w.F.Session.CurrentModel->Params;
    for (const auto& [symbol, text] : start) {
        EXPECT_NEAR(params[Row(w.F, symbol)].Value, std::stod(text), 1e-9 * std::stod(text))
            << symbol;
    }
    // The start's residual: near the optimum's, the record's noise (5e-4 MPa
    // and 1e-3 of the change) over its 91 samples of the shut-in.
    ASSERT_TRUE(p.Residual().has_value());
    EXPECT_LT(*p.Residual(), 1e-3);
    const QString notes = form.findChild<QLabel*>("lblEngines")->text();
    const auto says = [&](const char* language) {
        return notes.contains(QString::fromStdString(GetMessageText(kStartKeptKey, language)));
    };
    EXPECT_TRUE(says("chinese") || says("english")) << notes.toStdString();
}

} // namespace tavix
