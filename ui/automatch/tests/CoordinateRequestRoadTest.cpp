// The matched curves of the matching dialog in the Horner and the equivalent
// time, drawn through the embedded interpreter's coordinate transformation: a
// buildup after two rates (a line-source record written here), the homogeneous
// model's curves redrawn by the dialog's manual tuning. The model's drawn times
// are those of the model's grid in the shut-in put through the clock by hand
// from the rate schedule; an empty transformation reply says so and draws
// nothing.

#include "EmbeddedRunnerTestSupport.h"
#include "GuiTestSupport.h"
#include "RoadFixture.h"

#include "tavix/core/PythonBridge.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Coordinate.h"
#include "tavix/ui/automatch/AutoMatchForm.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tavix {
namespace {

using test::TRoadFixture;

lundertest::TSuiteRunner& Suite() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-automatch-coordinates",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(true),
                                           .FailWhenTaken = true});
    return suite;
}

// Q1 m3/d for T1 h, Q2 for T2 h, then shut in for Ts h.
constexpr double Q1 = 80, Q2 = 50, T1 = 300, T2 = 200, Ts = 24;

// The line-source pressures of the schedule (metric: tD = 3.6 k t/(phi mu Ct
// rw^2), dp = 1.842e-3 q mu B/(k h) (E1(1/(4 tD))/2 + S) per rate step).
TDemoRecord TwoRatesThenShutIn(const TDemoReservoir& w) {
    TDemoRecord r;
    r.RateTimes = {0, 0, T1, T1 + T2, T1 + T2 + Ts};
    r.Rates = {0, 0, Q1, Q2, 0};
    r.SelectedPeriod = 3;
    r.SelectedPeriodType = 4;
    const auto pressure = [&](double t) {
        double drop = 0;
        for (size_t j = 2; j < r.Rates.size(); ++j) {
            const double dt = t - r.RateTimes[j - 1];
            if (dt <= 0)
                continue;
            const double tD =
                3.6 * w.Permeability * dt /
                (w.Porosity * w.Viscosity * w.Compressibility * w.WellRadius * w.WellRadius);
            drop +=
                (r.Rates[j] - r.Rates[j - 1]) * (0.5 * -std::expint(-1.0 / (4.0 * tD)) + w.Skin);
        }
        return w.InitialPressure -
               drop * 1.842e-3 * w.Viscosity * w.VolumeFactor / (w.Permeability * w.Thickness);
    };
    r.Times = {0, 0};
    for (size_t k = 1; k + 1 < r.RateTimes.size(); ++k) {
        const double start = r.RateTimes[k], length = r.RateTimes[k + 1] - start;
        const int n = k == 3 ? 80 : 30;
        for (int i = 0; i < n; ++i)
            r.Times.push_back(start + 1e-3 * std::pow(length / 1e-3, double(i) / (n - 1)));
    }
    for (double t : r.Times)
        r.Pressures.push_back(t > 0 ? pressure(t) : w.InitialPressure);
    r.Pressures[1] = w.InitialPressure;
    for (double t : r.RateTimes)
        r.RatePressures.push_back(t > 0 ? pressure(t) : w.InitialPressure);
    return r;
}

TDemoDocumentSpec Spec() {
    TDemoDocumentSpec spec{.State = TDemoState::ModelChosen};
    spec.Record = TwoRatesThenShutIn(spec.Reservoir);
    return spec;
}

void UseCoordinateSystem(TRoadFixture& f, int number) {
    TCoordinateItems& list = f.Session.DataManager()->Coordinates;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetItem(i).Number == number) {
            list.CurrentIndex = i;
            f.Session.CurrentState.CurrentCoorId = i;
            return;
        }
    }
    ADD_FAILURE() << "no coordinate system " << number;
}

// The clock by hand: tp = cumulative production / last rate; the model's grid
// in the shut-in is 10 points a decade of elapsed time counted back from its
// end down to the first at or below 1e-5 h, each a test time E + g whose
// elapsed time is (E + g) - E.
std::vector<double> HandClock(int system) {
    const double tp = (Q1 * T1 + Q2 * T2) / Q2;
    const double E = T1 + T2;
    std::vector<double> elapsed;
    int steps = 0;
    while (Ts * std::pow(10.0, -steps / 10.0) > 1e-5 * (1 + 1e-12))
        ++steps;
    for (int i = steps; i > 0; --i)
        elapsed.push_back((E + Ts * std::pow(10.0, -i / 10.0)) - E);
    elapsed.push_back((E + Ts) - E);
    std::vector<double> x;
    for (const double dt : elapsed)
        x.push_back(system == 2 ? dt / (tp + dt) : tp * dt / (tp + dt));
    return x;
}

void ExpectClock(const std::vector<double>& drawn, const std::vector<double>& hand) {
    ASSERT_EQ(drawn.size(), hand.size());
    for (std::size_t i = 0; i < hand.size(); ++i)
        EXPECT_NEAR(drawn[i], hand[i], 1e-9 * hand[i]) << i;
}

// Passes the embedded runner's replies on and notes the transform each
// coordinate-transformation request asks for (S_method, Y_method); with
// EmptyTransform it answers those requests with nothing instead.
class TWatchedRunner : public IPythonRunner {
public:
    explicit TWatchedRunner(TEmbeddedPythonRunner& runner, bool emptyTransform)
        : Runner_(runner), EmptyTransform_(emptyTransform) {}
    bool LoadPython(std::string& error) override {
        error.clear();
        return Runner_.IsLoaded();
    }
    void UnLoadPython() override {}
    TPythonReply RunPython(std::string_view request) override {
        const TJson envelope = TJson::parse(request);
        if (envelope["MID"] == PythonMID::WTMStartCoordinateTransformation) {
            const TJson& fit = envelope["par"]["FitPar"];
            Asked.emplace_back(fit["S_method"].get<int>(), fit["Y_method"].get<int>());
            if (EmptyTransform_)
                return {.Ran = true, .Answer = "", .Error = ""};
        }
        return Runner_.RunPython(request);
    }
    std::vector<std::pair<int, int>> Asked;

private:
    TEmbeddedPythonRunner& Runner_;
    bool EmptyTransform_;
};

// Closes each message box that comes up and keeps its caption and text.
class TBoxWatcher {
public:
    TBoxWatcher() {
        QObject::connect(&Poll_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget())) {
                Seen.push_back(box->windowTitle().toStdString() + " | " +
                               box->Label()->text().toStdString());
                box->reject();
            }
        });
        Poll_.start(5);
    }
    std::vector<std::string> Seen;

private:
    QTimer Poll_;
};

} // namespace

TEST(CoordinateRequestRoad, HornerAndEquivalentTimeModelCurvesComeFromTheTransformation) {
    TWatchedRunner runner(Suite().Runner(), false);
    TdmModel python(runner);
    for (const int system : {2, 3}) {
        SCOPED_TRACE(system);
        runner.Asked.clear();
        TRoadFixture f(Spec());
        ASSERT_EQ(f.Session.CurrentState.CurrentPeriodId, 3);
        UseCoordinateSystem(f, system);
        std::unique_ptr<TAutoMatchFrm> form = f.Open();
        ASSERT_NE(form, nullptr);
        form->show();
        TBoxWatcher boxes;
        QTest::mouseClick(f.Button(*form, "btnChagPara"), Qt::LeftButton);
        EXPECT_TRUE(boxes.Seen.empty()) << boxes.Seen.front();
        // The measured points and the model, change then derivative in the
        // window's clock, then the model's dp/dt and SLPD in elapsed time.
        EXPECT_EQ(runner.Asked,
                  (std::vector<std::pair<int, int>>{
                      {system, 1}, {system, 2}, {system, 1}, {system, 2}, {1, 3}, {1, 4}}));
        const std::vector<double> hand = HandClock(system);
        ASSERT_GT(hand.size(), 60u);
        // Both the change and its derivative, each thinned on its own grid
        // (15 and 30 a log cycle: every model point is kept here).
        ExpectClock(f.Charts->LogLogModel->XValues(), hand);
        ExpectClock(f.Charts->LogLogModelDerivative->XValues(), hand);
        ExpectClock(f.Charts->SemilogModel->XValues(), hand);
        for (const double y : f.Charts->LogLogModel->YValues())
            EXPECT_TRUE(std::isfinite(y) && y > 0);
        EXPECT_TRUE(f.Charts->ModelCurvesShown());
    }
}

TEST(CoordinateRequestRoad, AnEmptyTransformationReplyIsSaidAndDrawsNothing) {
    TWatchedRunner runner(Suite().Runner(), true);
    TdmModel python(runner);
    TRoadFixture f(Spec());
    UseCoordinateSystem(f, 2);
    std::unique_ptr<TAutoMatchFrm> form = f.Open();
    ASSERT_NE(form, nullptr);
    form->show();
    TBoxWatcher boxes;
    QTest::mouseClick(f.Button(*form, "btnChagPara"), Qt::LeftButton);
    EXPECT_EQ(runner.Asked.size(), 1u) << "the drawing ends at the first empty reply";
    EXPECT_EQ(boxes.Seen, (std::vector<std::string>{
                              "Note | The result is abnormal: check the fit parameters."}));
    EXPECT_TRUE(f.Charts->LogLogModel->XValues().empty());
    EXPECT_TRUE(f.Charts->LogLogModelDerivative->XValues().empty());
    EXPECT_TRUE(f.Charts->SemilogModel->XValues().empty());
    EXPECT_TRUE(f.Charts->HistoryModel->XValues().empty());
    EXPECT_FALSE(f.Charts->ModelCurvesShown());
}

} // namespace tavix
