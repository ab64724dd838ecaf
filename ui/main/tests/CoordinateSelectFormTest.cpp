// The coordinate dialog through the main window's button "坐标变量": a two-rate
// buildup written from the line-source solution here switched to Horner and to
// superposition time, the semi-log line placed again there giving the
// permeability of the elapsed-time line; the reduced list of a
// threshold-gradient model; the question before fitted segments and stored
// results go, and the redraw of a fit of the automatic simulation instead.

#include "ProgramFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/CoordinateSelectForm.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace fs = std::filesystem;

namespace tavix {
namespace {

using test::TProgram;

// A well in an infinite homogeneous reservoir (line source, skin, no storage)
// producing q1 for t1 hours, q2 for t2 hours, then shut in for ts hours; metric
// units (MPa, m3/d, h, um2, m, mPa s, 1/MPa): tD = 3.6 k t/(phi mu Ct rw^2),
// dp = 1.842e-3 q mu B/(k h) (E1(1/(4 tD))/2 + S) per rate step.
constexpr double Q1 = 60, Q2 = 100, T1 = 1000, T2 = 1000, Ts = 24;

TDemoRecord TwoRateBuildup(const TDemoReservoir& w) {
    TDemoRecord r;
    r.RateTimes = {0, 0, T1, T1 + T2, T1 + T2 + Ts};
    r.Rates = {0, 0, Q1, Q2, 0};
    r.SelectedPeriod = 3;
    r.SelectedPeriodType = 4; // a recovery from the third period on
    const auto pressure = [&](double t) {
        double drop = 0;
        for (size_t j = 2; j < r.Rates.size(); ++j) {
            const double dt = t - r.RateTimes[j - 1];
            if (dt <= 0)
                continue;
            const double tD =
                3.6 * w.Permeability * dt /
                (w.Porosity * w.Viscosity * w.Compressibility * w.WellRadius * w.WellRadius);
            const double e1 = -std::expint(-1.0 / (4.0 * tD)); // E1(x) = -Ei(-x)
            drop += (r.Rates[j] - r.Rates[j - 1]) * (0.5 * e1 + w.Skin);
        }
        return w.InitialPressure -
               drop * 1.842e-3 * w.Viscosity * w.VolumeFactor / (w.Permeability * w.Thickness);
    };
    r.Times = {0, 0};
    for (size_t k = 1; k + 1 < r.RateTimes.size(); ++k) {
        const double start = r.RateTimes[k], length = r.RateTimes[k + 1] - start;
        const int n = k == 3 ? 120 : 40;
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

struct TCoordinateFixture {
    explicit TCoordinateFixture(const TDemoDocumentSpec& spec) {
        RegisterMainWindowDialogs(Windows);
        Windows.RegisterOperation("RedrawMatchedCurves",
                                  [this](const TWindowContext&) { ++Redraws; });
        P.Window->SetWindowRegistry(Windows);
        const fs::path file = test::WriteDemo(P.Folder.Path() / "demo" / "coordinates.tavix", spec);
        P.Window->resize(1200, 800);
        P.Window->show();
        {
            test::TModalWatcher watcher;
            P.Window->OpenDocumentByName(QString::fromStdString(file.string()));
            QApplication::processEvents();
            EXPECT_TRUE(watcher.Seen.empty()) << watcher.Seen.front();
        }
    }
    TDataManager& Document() { return *P.Session().DataManager(); }
    TAnalysisPlotsFrm& Plots() { return *P.Window->AnalysisPlots(); }
    TChartSeriesManager& Charts() { return Plots().Charts(); }
    int CoordinateNumber() {
        const TCoordinateItems& list = Document().Coordinates;
        return list.GetItem(list.CurrentIndex).Number;
    }

    // "坐标变量" pressed; inside the dialog, `inside` runs on it (its entries'
    // texts are noted), then OK. A question on the way is answered `answer`
    // (IdYes or IdNo) and its text noted.
    void RunDialog(const std::function<void(TCoordinateSelectFrm&)>& inside, int answer = IdYes) {
        Entries.clear();
        Names.clear();
        Questions.clear();
        bool done = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<Tzzmessagebox*>(modal)) {
                Questions.push_back(box->Label()->text().toStdString());
                const TMessageBoxButtons layout = MessageBoxButtons("chinese", "MB_YESNO");
                for (int i = 0; i < 3; ++i)
                    if (layout[static_cast<size_t>(i)].Visible &&
                        layout[static_cast<size_t>(i)].Result == answer)
                        box->Button(i)->click();
                if (box->isVisible())
                    box->reject();
            } else if (auto* dialog = qobject_cast<TCoordinateSelectFrm*>(modal)) {
                if (done)
                    return;
                done = true;
                // Each entry: the clock's symbol, then its name; a note under it
                // says what it is for.
                for (QRadioButton* e : dialog->Entries()) {
                    const QStringList parts = e->text().split(QStringLiteral("    "));
                    Entries.push_back(parts.front().toStdString());
                    Names.push_back(parts.size() > 1 ? parts.back().toStdString() : "");
                }
                Notes = static_cast<int>(
                    dialog->findChildren<QLabel*>(QRegularExpression("^CoordinateSelectNote"))
                        .size());
                // Outside this timer's slot, so that it answers a question the
                // click asks.
                QTimer::singleShot(0, dialog, [&inside, dialog] {
                    inside(*dialog);
                    dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
                });
            } else if (auto* other = qobject_cast<QDialog*>(modal)) {
                Questions.push_back(std::string("unexpected ") + other->metaObject()->className());
                other->reject();
            }
        });
        poll.start(5);
        P.Window->UpdateActions();
        QAction* button = P.Window->Action("SpeedButton15");
        ASSERT_TRUE(button && button->isEnabled());
        button->trigger();
        EXPECT_TRUE(done) << "the dialog opened";
    }
    void Choose(int entry, int answer = IdYes) {
        RunDialog([entry](TCoordinateSelectFrm& d) { d.Entries()[entry]->click(); }, answer);
    }

    // The radial-flow segment placed on the semi-log plot over the points of
    // elapsed time t0..t1 (h) by two clicks; its permeability (um2).
    double FitSemilogLine(double t0, double t1) {
        TModel& model = *P.Session().CurrentModel;
        int segment = -1;
        for (int i = 0; i < model.FlowSegments.Count(); ++i)
            if (model.FlowSegments.GetItem(i).ChartName == "BDST")
                segment = i;
        EXPECT_GE(segment, 0);
        model.FlowSegments.CurrentIndex = segment;
        const TData& r = Document().AnalysisData.PeriodData;
        int first = -1, last = -1;
        for (int j = 0; j < r.Count; ++j) {
            const double dt = r.DT[static_cast<size_t>(j) + 1];
            if (dt >= t0 && first < 0)
                first = j;
            if (dt <= t1)
                last = j;
        }
        EXPECT_GT(last - first, 5);
        TBaseChart& semilog = *Charts().SemilogChart();
        Plots().SegmentClick(semilog, Charts().XAtPoint(semilog, first));
        EXPECT_TRUE(Plots().SegmentClick(semilog, Charts().XAtPoint(semilog, last)));
        const TFlowSegment& s = model.FlowSegments.GetItem(segment);
        EXPECT_TRUE(s.Calced) << s.AnalysisError;
        return s.ResultParams->FindByCode("17.3")->Value;
    }

    TProgram P;
    TWindowRegistry Windows;
    int Redraws = 0;
    std::vector<std::string> Entries, Names, Questions;
    int Notes = 0;
};

TDemoDocumentSpec ModelSpec() {
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    return spec;
}

TEST(CoordinateSelectForm, HornerAndSuperpositionLinesGiveTheElapsedTimePermeability) {
    TDemoDocumentSpec spec = ModelSpec();
    spec.Record = TwoRateBuildup(spec.Reservoir);
    TCoordinateFixture f(spec);
    ASSERT_EQ(f.P.Session().CurrentState.CurrentPeriodId, 3);
    ASSERT_EQ(f.Document().Coordinates.Count(), 5) << "a shut-in offers all five systems";
    ASSERT_EQ(f.CoordinateNumber(), 1);
    // The elapsed-time (MDH) line over 1..6 h of shut-in, where the flowing
    // times of 1000 h bend it by less than 0.6 %.
    const double kElapsed = f.FitSemilogLine(1, 6);
    EXPECT_NEAR(kElapsed, spec.Reservoir.Permeability, 0.01 * spec.Reservoir.Permeability);

    struct Case {
        int Entry, Number;
    };
    for (const Case c : {Case{1, 2}, Case{3, 4}}) {
        SCOPED_TRACE(c.Number);
        f.Choose(c.Entry);
        EXPECT_EQ(f.Entries,
                  (std::vector<std::string>{"Δt", "(tp+Δt)/Δt", "Δte", "tsup", "tesup"}));
        EXPECT_EQ(f.Names[1], "Horner坐标");
        EXPECT_EQ(f.Notes, 5) << "every clock explained";
        EXPECT_TRUE(f.Questions.empty()) << "a switch keeps what was fitted and stored";
        EXPECT_EQ(f.CoordinateNumber(), c.Number);
        EXPECT_EQ(f.P.Session().CurrentState.CurrentCoorId, c.Entry);
        // The line keeps its points and is read again on the new clock.
        ASSERT_EQ(f.Charts().CountCalculatedSegments(), 1);
        // The semi-log plot shows the period in the new time function.
        const TData& r = f.Document().AnalysisData.PeriodData;
        const TaryDouble& x = f.Charts().SemilogActual->XValues();
        ASSERT_GT(x.size(), 50u);
        const double dt = r.DT[static_cast<size_t>(r.Count)];
        const double tp = (Q1 * T1 + Q2 * T2) / Q2; // the equivalent producing time
        const double horner = (tp + dt) / dt;
        // Superposition: the rate steps before the shut-in, in units of the last.
        const double sup = std::pow((T1 + T2 + dt) / (T2 + dt), Q1 / Q2) * (T2 + dt) / dt;
        const double expected = c.Number == 2 ? horner : sup;
        const double shown = x.back();
        EXPECT_NEAR(std::max(shown, 1 / shown), expected, 1e-9 * expected);
        // The line placed again over the same points.
        const double k = f.FitSemilogLine(1, 6);
        EXPECT_NEAR(k, kElapsed, 0.01 * kElapsed);
        EXPECT_NEAR(k, spec.Reservoir.Permeability, 0.01 * spec.Reservoir.Permeability);
        // Back to elapsed time for the next case.
        f.Choose(0);
        EXPECT_EQ(f.CoordinateNumber(), 1);
        f.FitSemilogLine(1, 6);
    }
}

// The semi-log line placed on the superposition clock after the rate history
// lost the rate the shut-in superposes on (the clock was chosen before): the
// line says why it gives no permeability or skin, in a message, and the
// segment stays on its points without results.
TEST(CoordinateSelectForm, ALineOnAClockTheRatesNoLongerFormSaysWhy) {
    TDemoDocumentSpec spec = ModelSpec();
    spec.Record = TwoRateBuildup(spec.Reservoir);
    TCoordinateFixture f(spec);
    f.Choose(3);
    ASSERT_EQ(f.CoordinateNumber(), 4);
    TTestDataRecord& rates = f.Document().AnalysisData.RateHistory;
    ASSERT_GT(rates.Value.size(), 3u);
    ASSERT_EQ(rates.Value[3], Q2); // the period before the shut-in
    rates.Value[3] = 0.0;
    std::vector<std::string> said;
    f.Charts().ShowRefusal = [&said](const std::string& text) { said.push_back(text); };
    TModel& model = *f.P.Session().CurrentModel;
    int segment = -1;
    for (int i = 0; i < model.FlowSegments.Count(); ++i)
        if (model.FlowSegments.GetItem(i).ChartName == "BDST")
            segment = i;
    ASSERT_GE(segment, 0);
    model.FlowSegments.CurrentIndex = segment;
    TBaseChart& semilog = *f.Charts().SemilogChart();
    const int last = f.Document().AnalysisData.PeriodData.Count - 10;
    f.Plots().SegmentClick(semilog, f.Charts().XAtPoint(semilog, last - 30));
    f.Plots().SegmentClick(semilog, f.Charts().XAtPoint(semilog, last));
    const TFlowSegment& s = model.FlowSegments.GetItem(segment);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said.front(),
              GetMessageText("message5750", "chinese") + GetMessageText("message5752", "chinese"));
    EXPECT_FALSE(s.Calced);
    EXPECT_EQ(s.EndDotNum, last);
    EXPECT_FALSE(s.ResultParams->FindByCode("17.3")->Selected);
    EXPECT_FALSE(s.ResultParams->FindByCode("17.2")->Selected);
}

TEST(CoordinateSelectForm, ThresholdGradientModelsSeeTwoSystems) {
    TCoordinateFixture f(ModelSpec());
    ASSERT_TRUE(f.P.Window->SetCurrentModelByCode("AAABBAAAAA"));
    ASSERT_EQ(f.Document().Coordinates.Count(), 5);
    f.RunDialog([](TCoordinateSelectFrm& d) {
        EXPECT_EQ(d.OfferedSystems(), (std::vector<int>{0, 2}));
        ASSERT_EQ(d.Entries().size(), 2u);
        EXPECT_TRUE(d.Entries()[0]->isChecked());
        d.Entries()[1]->click();
        EXPECT_TRUE(d.Entries()[1]->isChecked());
    });
    EXPECT_EQ(f.Entries, (std::vector<std::string>{"Δt", "Δte"}));
    EXPECT_EQ(f.P.Session().CurrentState.CurrentCoorId, 2) << "the second entry is system 2";
    EXPECT_EQ(f.CoordinateNumber(), 3);
    EXPECT_TRUE(f.Questions.empty()) << "nothing fitted or stored: nothing to ask";
}

// Stored results, pictures and a fitted segment stay through a switch, which
// asks nothing; after a fit the matched curves are drawn again on the new clock.
TEST(CoordinateSelectForm, KeepsResultsAndPicturesAndRedrawsAFit) {
    TDemoDocumentSpec spec = ModelSpec();
    spec.StoredResults = true;
    spec.ChartPictures = true;
    TCoordinateFixture f(spec);
    TAbstractTavixFile& file = *f.Document().DocumentFile;
    f.FitSemilogLine(5, 40);
    const int results = file.GetRecordCount("ParamInformationTable");
    ASSERT_GT(results, 0);
    ASSERT_GT(file.GetRecordCount("ChartInformationTable"), 0);

    const int pictures = file.GetRecordCount("ChartInformationTable");

    f.Choose(1);
    EXPECT_TRUE(f.Questions.empty());
    EXPECT_EQ(f.CoordinateNumber(), 2);
    EXPECT_EQ(f.Charts().CountCalculatedSegments(), 1);
    EXPECT_GE(file.GetRecordCount("ParamInformationTable"), results);
    EXPECT_GE(file.GetRecordCount("ChartInformationTable"), pictures);
    EXPECT_TRUE(f.P.Session().IsModified());
    EXPECT_EQ(f.Redraws, 0) << "no fit to draw again";

    // A fit drawn by the automatic simulation.
    f.FitSemilogLine(5, 40);
    f.P.Window->Analysis().MatchingResults = true;
    f.P.Window->Analysis().ActiveAnalysisWindowName = "AutosimulateFrm";
    f.Choose(3);
    EXPECT_TRUE(f.Questions.empty());
    EXPECT_EQ(f.CoordinateNumber(), 4);
    EXPECT_EQ(f.Redraws, 1);
    EXPECT_EQ(f.Charts().CountCalculatedSegments(), 1) << "the segment stays";

    // The current system again: nothing happens.
    f.Choose(3);
    EXPECT_EQ(f.Redraws, 1);
}

} // namespace
} // namespace tavix
