#pragma once
// The series manager on a real document: a demonstration document written and
// opened by a document session with the model factory, in a private home on the
// build's program data, and the manager made for that session.

#include "ChartTestSupport.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/charts/SeriesManager.h"

#include <limits>
#include <memory>
#include <string>

namespace tavix::test {

class TSeriesManagerTest : public TChartTest {
protected:
    TSeriesManagerTest() : Home_(Folder.Path() / "home") {
        Session.CurrentState.CurrentUnitName = "StandUnit";
        Session.ModelFactory = [this](const std::string& code, const TModelCreation& m) {
            return Factory.CreateModel(code, m);
        };
    }
    ~TSeriesManagerTest() override {
        Manager.reset();
        Session.Close();
    }

    // Writes and opens the demonstration document, then makes the manager.
    void Open(const TDemoDocumentSpec& spec, const std::string& language = "chinese") {
        Manager.reset();
        Session.CurrentState.CurrentLanguageName = language;
        Context.Language = language;
        WriteDemoDocument(Session, Folder.Path() / "demo.tavix", spec);
        Manager = std::make_unique<TChartSeriesManager>(Session, &Context);
        for (TBaseChart* chart : Manager->Charts()) {
            chart->resize(600, 400);
            chart->setViewport(QRect(0, 0, 600, 400));
        }
    }
    // A buildup with the homogeneous model chosen.
    void OpenBuildupWithModel(const std::string& language = "chinese") {
        TDemoDocumentSpec spec;
        spec.State = TDemoState::ModelChosen;
        spec.Test = TDemoTest::Buildup;
        Open(spec, language);
    }

    TDataManager& Document() { return *Session.DataManager(); }
    TData& Record() { return Document().AnalysisData.PeriodData; }
    TModel& Model() { return *Session.CurrentModel; }

    // The coordinate system of that number made the current one, the period
    // recomputed in it and every series loaded from it, its titles and axes in
    // the unit system's units.
    void UseCoordinate(int number, const std::string& unitSystem = "StandUnit") {
        TDataManager& d = Document();
        const std::string& language = Session.CurrentState.CurrentLanguageName;
        d.Coordinates.Clear();
        auto c = std::make_unique<TCoordinate>(number, language, &d);
        c->SetLanguage(language);
        c->SetUnitSystem(unitSystem);
        d.Coordinates.Add(std::move(c));
        d.Coordinates.CurrentIndex = 0;
        TAnalysisDataManager& a = d.AnalysisData;
        a.ExtractCurrentPeriod();
        a.ComputeDeltas();
        const TCurrentState& s = Session.CurrentState;
        ASSERT_TRUE(a.ComputePeriodData(s.CurrentPeriodId, s.CurrentPeriodType, number,
                                        Session.AnalysisParams));
        Manager->LoadSeries(d.Coordinates.GetItem(0), "demo", a.PeriodData, "2024-05-06");
        for (TBaseChart* chart : Manager->Charts())
            chart->replot();
    }

    // The x of a series' point drawn from record point number `point` (from 0);
    // NaN when the series left it out (a point at Δt = 0 on a logarithmic axis).
    static double SeriesX(const TBaseSeries& series, int point) {
        for (int i = 0; i < series.Count(); ++i) {
            if (series.SourceIndex(i) == point + 1) {
                return series.XValues()[static_cast<size_t>(i)];
            }
        }
        return std::numeric_limits<double>::quiet_NaN();
    }

    // The first and last point numbers (from 0) of the period whose elapsed time
    // lies in [from, to] h.
    std::pair<int, int> PointsBetween(double from, double to) {
        const TData& r = Record();
        int first = -1, last = -1;
        for (int i = 1; i <= r.Count; ++i) {
            const double dt = r.DT[static_cast<size_t>(i)];
            if (dt >= from && dt <= to) {
                if (first < 0)
                    first = i - 1;
                last = i - 1;
            }
        }
        return {first, last};
    }

    TTempDir Folder;
    TModelFactory Factory;
    TDocumentSession Session;
    std::unique_ptr<TChartSeriesManager> Manager;

private:
    TScopedTavixHome Home_;
};

} // namespace tavix::test
