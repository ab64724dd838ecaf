// The short-term semi-log fit on demonstration documents: a line source with
// skin in an infinite reservoir (pD = E1(1/(4 tD))/2 + S superposed over the
// rates, written by tools/demo-document), a drawdown and a buildup, fitted over
// a band of radial flow on the elapsed time and on the equivalent time of the
// shut-in; and the band rules, the results that cannot be computed, the note
// and the rows filed in the document.

#include "tavix/analyses/ShortTermFit.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/Param.h"
#include "tavix/tools/DemoDocument.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

struct TDemo {
    explicit TDemo(TDemoTest test) {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder / "demo.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = test});
    }
    ~TDemo() { Session.Close(); }
    TAnalysisDataManager& Data() { return Session.DataManager()->AnalysisData; }
    // The period in time function 1 (elapsed time) or 3 (equivalent time).
    const TData& Period(int timeFunction) {
        const TCurrentState& s = Session.CurrentState;
        EXPECT_TRUE(Data().ComputePeriodData(s.CurrentPeriodId, s.CurrentPeriodType, timeFunction,
                                             Session.AnalysisParams));
        return Data().PeriodData;
    }
    // Series points (from 0) of the first and last elapsed times in [t1, t2].
    std::pair<int, int> Band(double t1, double t2) {
        const TData& r = Data().PeriodData;
        int first = -1, last = -1;
        for (int i = 1; i <= r.Count; ++i) {
            if (r.DT[static_cast<size_t>(i)] >= t1 && first < 0)
                first = i - 1;
            if (r.DT[static_cast<size_t>(i)] <= t2)
                last = i - 1;
        }
        return {first, last};
    }

    test::TTempDir Folder;
    TDocumentSession Session;
    TDemoReservoir Reservoir;
};

// Textbook values of the reservoir the pressures come from.
double Investigation(const TDemoReservoir& w, double t) {
    return std::sqrt(14.4 * w.Permeability * t / (w.Porosity * w.Viscosity * w.Compressibility));
}

TEST(ShortTermFit, RecoversPermeabilityAndSkinOfALineSource) {
    struct Case {
        TDemoTest Test;
        int TimeFunction; // 1 without producing time, 3 with it
        double From, To;  // the band, h
        double Tolerance;
    };
    // Without the producing time a buildup's line bends by lg((tp + dt) / tp):
    // over 0.5 to 2 h after a 24 h drawdown that is 4 % in k and 14 % in S, the
    // price of the method, not of the fit; over 0.05 to 0.2 h about 1 %.
    const Case cases[] = {{TDemoTest::Drawdown, 1, 0.5, 2, 1e-3},
                          {TDemoTest::Drawdown, 3, 0.5, 2, 1e-3},
                          {TDemoTest::Buildup, 3, 0.5, 2, 1e-3},
                          {TDemoTest::Buildup, 1, 0.05, 0.2, 2e-2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Test == TDemoTest::Drawdown ? "drawdown" : "buildup") +
                     " time function " + std::to_string(c.TimeFunction));
        TDemo demo(c.Test);
        const TData& r = demo.Period(c.TimeFunction);
        const TaryDouble& x = c.TimeFunction == 1 ? r.DT : r.BDSDT;
        const auto [first, last] = demo.Band(c.From, c.To);
        ASSERT_GT(last - first, 4);
        const double p0 = PeriodStartPressure(demo.Data());
        const TShortTermFit fit =
            FitShortTermBand(r, x, p0, demo.Session.AnalysisParams, first, last);
        ASSERT_TRUE(fit.Fitted) << fit.Problem;
        const TDemoReservoir& w = demo.Reservoir;
        EXPECT_NEAR(fit.Permeability, w.Permeability, c.Tolerance * w.Permeability);
        EXPECT_NEAR(fit.Skin, w.Skin, c.Tolerance * w.Skin);
        EXPECT_NEAR(fit.MobilityThickness, w.Permeability * w.Thickness / w.Viscosity,
                    c.Tolerance * w.Permeability * w.Thickness / w.Viscosity);
        // The skin's pressure drop 0.8686 |m| S is positive for both directions.
        EXPECT_NEAR(fit.SkinPressureDrop, 0.8686 * std::fabs(fit.Slope) * fit.Skin, 1e-12);
        EXPECT_GT(fit.SkinPressureDrop, 0);
        // ri = 3.795 sqrt(k t / (phi mu Ct)) at the point before the last.
        EXPECT_DOUBLE_EQ(fit.EndTime, r.DT[static_cast<size_t>(r.Count) - 1]);
        EXPECT_NEAR(fit.InvestigationRadius, Investigation(w, fit.EndTime),
                    c.Tolerance * Investigation(w, fit.EndTime) / 2);
    }
}

TEST(ShortTermFit, BandRulesAndMissingValues) {
    // A straight line p = 10 + 2 lg t on t = 1, 10, 100 ... : every band fits m = 2.
    TData r;
    r.Count = 8;
    r.P.assign(9, 0.0);
    r.DT.assign(9, 0.0);
    for (int i = 1; i <= 8; ++i) {
        r.DT[static_cast<size_t>(i)] = std::pow(10.0, i - 1);
        r.P[static_cast<size_t>(i)] = 10 + 2 * (i - 1);
    }
    TWellDataRecord well{};
    well[WellDataRateChange] = -20;
    well[wdB] = 1.1;
    well[wdMu] = 2;
    well[wdH] = 5;
    well[wdCt] = 1e-3;
    well[wdPhi] = 0.1;
    well[wdRw] = 0.1;

    struct Case {
        int First, Last;
        bool Fitted;
        int FirstPoint, LastPoint;
    };
    const Case cases[] = {
        {2, 6, true, 3, 6},  // series 2..6: record points 3..6, the band's last left out
        {2, 3, true, 3, 4},  // two neighbours: both fitted
        {6, 7, true, 7, 8},  // two neighbours at the end: the last point is the record's
        {3, 3, false, 0, 0}, // one point
        {5, 2, false, 0, 0}, // reversed
        {-1, 3, false, 0, 0}, {2, 8, false, 0, 0}, // beyond the series
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.First) + ".." + std::to_string(c.Last));
        const TShortTermFit fit = FitShortTermBand(r, r.DT, 10, well, c.First, c.Last);
        EXPECT_EQ(fit.Fitted, c.Fitted);
        if (!c.Fitted) {
            EXPECT_EQ(fit.Problem, "message4400");
            continue;
        }
        EXPECT_EQ(fit.FirstPoint, c.FirstPoint);
        EXPECT_EQ(fit.LastPoint, c.LastPoint);
        EXPECT_NEAR(fit.Slope, 2, 1e-12);
        EXPECT_NEAR(fit.Intercept, 10, 1e-12);
        // |q| B 0.002121 / |m| with an injection's negative rate.
        EXPECT_NEAR(fit.MobilityThickness, 20 * 1.1 * 0.002121 / 2, 1e-9);
    }
    // A point with no elapsed time enters at x = 0.
    TData zero = r;
    zero.DT[3] = 0;
    EXPECT_TRUE(FitShortTermBand(zero, zero.DT, 10, well, 2, 4).Fitted);

    // No rate: no kh/mu, k, S, dps or ri ("—"), never a 0 or an infinity.
    well[WellDataRateChange] = 0;
    const TShortTermFit noRate = FitShortTermBand(r, r.DT, 10, well, 1, 5);
    ASSERT_TRUE(noRate.Fitted);
    for (double v : {noRate.MobilityThickness, noRate.Permeability, noRate.Skin,
                     noRate.SkinPressureDrop, noRate.InvestigationRadius})
        EXPECT_TRUE(std::isnan(v));
    // A flat line has no slope to read: nothing is fitted.
    for (int i = 1; i <= 8; ++i)
        r.P[static_cast<size_t>(i)] = 10;
    well[WellDataRateChange] = 20;
    EXPECT_FALSE(FitShortTermBand(r, r.DT, 10, well, 1, 5).Fitted);
}

TEST(ShortTermFit, NoteAndFiledResults) {
    TDemo demo(TDemoTest::Drawdown);
    const TData& r = demo.Period(1);
    const auto [first, last] = demo.Band(0.5, 2.0);
    TShortTermFit fit = FitShortTermBand(r, r.DT, PeriodStartPressure(demo.Data()),
                                         demo.Session.AnalysisParams, first, last);
    ASSERT_TRUE(fit.Fitted);
    TAbstractTavixFile& file = *demo.Session.DataManager()->DocumentFile;

    // Kind 1 files eight results under the settled codes, k in um2; kind 4 has no
    // intercept. No kind files nothing.
    struct Case {
        int Kind;
        size_t Rows;
    };
    for (const Case c : {Case{1, 8}, Case{2, 8}, Case{4, 7}, Case{0, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.Kind);
        EXPECT_EQ(ShortTermRows(fit, c.Kind).size(), c.Rows);
        FileShortTermResults(file, fit, c.Kind);
        const int method = ShortTermMethodCode(c.Kind);
        TParam k("17.3");
        EXPECT_EQ(LoadResultParam(file, "17.3", 92, 0, method, k, "StandUnit"), c.Rows > 0);
        if (c.Rows > 0) {
            EXPECT_NEAR(k.Value, demo.Reservoir.Permeability, 1e-3 * demo.Reservoir.Permeability);
            TParam b("17.14");
            EXPECT_EQ(LoadResultParam(file, "17.14", 92, 0, method, b, "StandUnit"), c.Kind != 4);
        }
    }
    // The note shows mD and the settled decimals; a missing value is "—" and is
    // not stored, and no earlier value stays behind it.
    const std::string note = ShortTermNote(fit, 1, "english");
    EXPECT_NE(note.find(GetMessageText("message270", "english") + ":"), std::string::npos);
    EXPECT_NE(note.find(GetMessageText("message394", "english") + "     50.0"), std::string::npos)
        << note;
    // In field units every value is in its field unit: k in mD, the slope in
    // psi per cycle, the radius in ft (the definitions of the units).
    const std::string field = ShortTermNote(fit, 1, "english", "FieldUnit");
    const auto shownAfter = [&field](const std::string& key) {
        const std::string caption = GetMessageText(key, "english") + "     ";
        const auto at = field.find(caption);
        return at == std::string::npos ? std::nan("")
                                       : std::stod(field.substr(at + caption.size()));
    };
    EXPECT_NEAR(shownAfter("message394"), fit.Permeability / 9.869233e-13 * 1e-9, 0.01) << field;
    EXPECT_NEAR(shownAfter("message271"), fit.Slope * 1e6 / 6894.757293168,
                1e-4 * std::fabs(fit.Slope * 145.04))
        << field;
    EXPECT_NEAR(shownAfter("message277"), fit.InvestigationRadius / 0.3048,
                1e-4 * fit.InvestigationRadius / 0.3048)
        << field;
    for (const char* label : {" mD", " psi/cycle", " ft"})
        EXPECT_NE(field.find(label), std::string::npos) << label << " in " << field;
    EXPECT_EQ(field.find("MPa"), std::string::npos) << field;
    fit.Skin = fit.SkinPressureDrop = std::nan("");
    FileShortTermResults(file, fit, 1);
    EXPECT_NE(ShortTermNote(fit, 1, "english").find("     —"), std::string::npos);
    TParam s("17.2");
    EXPECT_FALSE(LoadResultParam(file, "17.2", 92, 0, 11, s, "StandUnit"));
    EXPECT_TRUE(LoadResultParam(file, "17.5", 92, 0, 11, s, "StandUnit"));
}

TEST(ShortTermFit, FiledResultsOutliveASaveWithAModel) {
    // Saving a document with a model rewrites the model's results, and only those.
    test::TTempDir folder;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    TModelFactory factory;
    session.ModelFactory = [&factory](const std::string& code, const TModelCreation& c) {
        return factory.CreateModel(code, c);
    };
    WriteDemoDocument(session, folder / "model.tavix",
                      {.State = TDemoState::ModelChosen, .Test = TDemoTest::Buildup});
    ASSERT_NE(session.CurrentModel, nullptr);
    TShortTermFit fit;
    fit.Fitted = true;
    fit.Permeability = 0.05;
    FileShortTermResults(*session.DataManager()->DocumentFile, fit, 2);
    session.SetModified(true);
    session.Save();
    session.Close();
    session.Open(folder / "model.tavix");
    TParam k("17.3");
    EXPECT_TRUE(
        LoadResultParam(*session.DataManager()->DocumentFile, "17.3", 92, 0, 12, k, "StandUnit"));
    EXPECT_EQ(k.Value, 0.05);
    EXPECT_TRUE(
        LoadResultParam(*session.DataManager()->DocumentFile, "17.3", 91, 0, 3, k, "StandUnit"));
    session.Close();
}

TEST(ShortTermFit, PresenterFitsEachNewRangeAndPutsTheStoredRangeBack) {
    TDemo demo(TDemoTest::Buildup);
    const auto points = [&](const TShortTermPresenter& p) {
        std::vector<double> x;
        std::vector<int> record;
        for (int i = 1; i <= p.Record().Count; ++i) {
            x.push_back(p.Record().COORDDT[static_cast<size_t>(i)]);
            record.push_back(i);
        }
        return std::pair{x, record};
    };
    TShortTermPresenter window(demo.Session, true);
    ASSERT_TRUE(window.Load());
    EXPECT_EQ(window.Kind(), 2);
    // The equivalent time of the shut-in, as the coordinate system of time
    // function 3 gives it.
    const TaryDouble equivalent = demo.Period(3).BDSDT;
    demo.Period(1);
    for (int i = 2; i <= window.Record().Count; ++i)
        EXPECT_NEAR(window.Abscissa()[static_cast<size_t>(i)], equivalent[static_cast<size_t>(i)],
                    1e-12 * equivalent[static_cast<size_t>(i)]);
    auto [x, record] = points(window);
    window.SetBandPoints(x, record);
    int fits = 0;
    window.OnFitted = [&] { ++fits; };
    EXPECT_EQ(window.Band.State(), TBandSelection::TState::None);
    window.Band.Click(0.5);
    EXPECT_EQ(fits, 0);
    window.Band.Click(2.0);
    EXPECT_EQ(fits, 1);
    ASSERT_TRUE(window.Fit().Fitted);
    EXPECT_NEAR(window.Fit().Permeability, demo.Reservoir.Permeability,
                1e-3 * demo.Reservoir.Permeability);
    EXPECT_TRUE(demo.Session.IsModified());
    window.Band.DragEdge(TBandSelection::TEdge::End, 3.0);
    EXPECT_EQ(fits, 2);
    const int first = window.Band.First(), last = window.Band.Last();

    // A window opened again puts the dragged range back and fits it, filing nothing.
    demo.Session.SetModified(false);
    TShortTermPresenter again(demo.Session, true);
    ASSERT_TRUE(again.Load());
    again.SetBandPoints(x, record);
    EXPECT_EQ(again.Band.First(), first);
    EXPECT_EQ(again.Band.Last(), last);
    EXPECT_TRUE(again.Fit().Fitted);
    EXPECT_FALSE(demo.Session.IsModified());
    // Restore clears the band, the fit and what was filed; a new band may be marked.
    bool cleared = false;
    again.OnCleared = [&] { cleared = true; };
    again.Band.Restore();
    EXPECT_TRUE(cleared);
    EXPECT_FALSE(again.Fit().Fitted);
    TParam k("17.3");
    EXPECT_FALSE(LoadResultParam(*demo.Session.DataManager()->DocumentFile, "17.3", 92, 0, 12, k,
                                 "StandUnit"));
    again.Band.Click(0.5);
    again.Band.Click(2.0);
    EXPECT_TRUE(again.Fit().Fitted);
}

} // namespace
} // namespace tavix
