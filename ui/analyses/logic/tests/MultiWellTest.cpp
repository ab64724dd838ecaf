// The multi-well analyses on demonstration documents whose pressures are a line
// source with skin (pD = E1(1/(4 tD))/2 + S, checked against SciPy by the
// demonstration documents' own test) plus the linear drift of neighbouring
// wells of known net rate: the Cartesian fit of the late derivative finds the
// drift, the correction takes it out and the semi-log fit of the corrected
// pressure recovers k and S, on the elapsed time of a drawdown and on the
// equivalent time of a buildup; and the band rules, the values that cannot be
// computed, the notes and the rows filed in the document.

#include "tavix/analyses/MultiWell.h"

#include "tavix/analyses/ShortTermFit.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Param.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tools/DemoDocument.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace tavix {
namespace {

struct TDemo {
    TDemo(TDemoTest test, const TDemoReservoir& reservoir) : Reservoir(reservoir) {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder / "demo.tavix",
                          {.State = TDemoState::PeriodSelected,
                           .Test = test,
                           .Reservoir = reservoir,
                           .Samples = 300});
    }
    ~TDemo() { Session.Close(); }
    TAnalysisDataManager& Data() { return Session.DataManager()->AnalysisData; }
    // The period in time function 1 (elapsed time) or 3 (equivalent time).
    TMultiWellPeriod Period(bool withProducingTime) {
        const TCurrentState& s = Session.CurrentState;
        EXPECT_TRUE(Data().ComputePeriodData(s.CurrentPeriodId, s.CurrentPeriodType,
                                             withProducingTime ? 3 : 1, Session.AnalysisParams));
        return MultiWellPeriod(Data().PeriodData, PeriodStartPressure(Data()), withProducingTime);
    }
    // Series points (from 0) of the first and last elapsed times in [t1, t2].
    static std::pair<int, int> Band(const TMultiWellPeriod& p, double t1, double t2) {
        int first = -1, last = -1;
        for (int i = 1; i <= p.Count; ++i) {
            if (p.DT[static_cast<size_t>(i)] >= t1 && first < 0)
                first = i - 1;
            if (p.DT[static_cast<size_t>(i)] <= t2)
                last = i - 1;
        }
        return {first, last};
    }
    double Area() const { return Reservoir.Area; }

    test::TTempDir Folder;
    TDocumentSession Session;
    TDemoReservoir Reservoir;
};

// The drift rate of the neighbours, MPa/h (a pressure falling for withdrawal).
double Drift(const TDemoReservoir& w) {
    return w.NeighbourRate * w.VolumeFactor /
           (24 * w.Porosity * w.Compressibility * w.Thickness * w.Area);
}

TEST(MultiWell, CorrectionRemovesTheDriftAndTheSemilogFitRecoversKAndS) {
    struct Case {
        const char* Name;
        TDemoTest Test;
        bool WithProducingTime;
        double NeighbourRate, ProducingTime;
        double From, To;         // the Cartesian band, h
        double SemiFrom, SemiTo; // the semi-log band, h
    };
    // Producers draw the pressure down, injectors push it up; a drawdown and a
    // buildup each meet both, so the derivative rises in two cases and falls in
    // two. The buildup after 1 h of production shows that the equivalent-time
    // skin carries no tp term (the written form would add 2.3026 lg 2 = 0.69).
    const Case cases[] = {
        {"drawdown, producers", TDemoTest::Drawdown, false, 150, 24, 5, 35, 0.1, 0.5},
        {"drawdown, injectors", TDemoTest::Drawdown, false, -150, 24, 5, 35, 0.1, 0.5},
        {"buildup, producers", TDemoTest::Buildup, true, 150, 24, 1, 10, 0.05, 0.2},
        {"buildup, injectors", TDemoTest::Buildup, true, -150, 24, 1, 10, 0.05, 0.2},
        {"buildup after 1 h", TDemoTest::Buildup, true, 150, 1, 0.1, 1, 0.05, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDemoReservoir w;
        w.NeighbourRate = c.NeighbourRate;
        w.ProducingTime = c.ProducingTime;
        TDemo demo(c.Test, w);
        const TMultiWellPeriod period = demo.Period(c.WithProducingTime);
        const TWellDataRecord& well = demo.Session.AnalysisParams;

        // The late derivative lies on d + ml x with ml the drift in the change
        // |p - p0| (a falling pressure changes by minus the pressure's drift).
        const auto [c1, c2] = TDemo::Band(period, c.From, c.To);
        const TMultiWellCartesianFit cart =
            FitMultiWellCartesian(period, well, demo.Area(), c1, c2);
        ASSERT_TRUE(cart.Fitted) << cart.Problem;
        const double rises = MultiWellPeriodRises(period) ? 1 : -1;
        EXPECT_EQ(rises, c.Test == TDemoTest::Buildup ? 1 : -1);
        const double drift = -Drift(w); // the pressure's drift, MPa/h
        // The windowed derivative reads a line in time on the logarithmic
        // abscissa within some per cent, the level within 3 %.
        EXPECT_NEAR(cart.Slope, rises * drift, 0.1 * std::fabs(drift));
        // kh/mu from the derivative level 0.000921 q B / (kh/mu).
        const double khmu = w.Permeability * w.Thickness / w.Viscosity;
        EXPECT_NEAR(cart.MobilityThickness, khmu, 0.03 * khmu);

        const TMultiWellCorrection corr = CorrectMultiWell(period, cart.Slope, 0);
        ASSERT_TRUE(corr.Applied) << corr.Problem;
        // The corrected pressure is the line source's alone: the drift of the
        // period is gone (to the error of the fitted slope).
        const auto n = static_cast<size_t>(period.Count);
        EXPECT_NEAR(corr.Pressure[n] + drift * period.DT[n], period.P[n],
                    0.1 * std::fabs(drift) * period.DT[n]);
        // The first change is the geometric extrapolation of the next two.
        EXPECT_DOUBLE_EQ(corr.Change[1], corr.Change[2] * corr.Change[2] / corr.Change[3]);

        const auto [s1, s2] = TDemo::Band(period, c.SemiFrom, c.SemiTo);
        const TMultiWellSemilogFit semi = FitMultiWellSemilog(period, corr, cart, well, s1, s2);
        // Uncorrected, the drift alone moves S by several times more.
        const TMultiWellSemilogFit raw =
            FitMultiWellSemilog(period, CorrectMultiWell(period, 0, 0), cart, well, s1, s2);
        EXPECT_GT(std::fabs(raw.Skin - w.Skin), 3 * std::fabs(semi.Skin - w.Skin));
        ASSERT_TRUE(semi.Fitted) << semi.Problem;
        EXPECT_NEAR(semi.Permeability, w.Permeability, 1e-3 * w.Permeability);
        EXPECT_NEAR(semi.Skin, w.Skin, 1e-3);
        EXPECT_NEAR(semi.MobilityThickness, khmu, 1e-3 * khmu);
        // Textbook forms: the skin's drop 0.8686 |m| S; ri where tD / rD^2 = 1/4,
        // r^2 = 4 eta t with eta = k / (phi mu Ct) in SI units.
        EXPECT_NEAR(semi.SkinPressureDrop, 0.8686 * std::fabs(semi.Slope) * semi.Skin, 1e-12);
        const double etaSi =
            w.Permeability * 1e-12 / (w.Porosity * w.Viscosity * 1e-3 * w.Compressibility * 1e-6);
        EXPECT_NEAR(semi.InvestigationRadius, std::sqrt(4 * etaSi * semi.EndTime * 3600),
                    1e-3 * semi.InvestigationRadius);
    }
}

TEST(MultiWell, WrittenSignRulesWouldDoubleTheDrift) {
    // A drawdown next to producers: the derivative rises, and the written rule
    // (pc = P - ml dt for a rising derivative) would add the drift once more.
    TDemoReservoir w;
    w.NeighbourRate = 150;
    TDemo demo(TDemoTest::Drawdown, w);
    const TMultiWellPeriod period = demo.Period(false);
    const auto [c1, c2] = TDemo::Band(period, 5, 35);
    const TMultiWellCartesianFit cart =
        FitMultiWellCartesian(period, demo.Session.AnalysisParams, demo.Area(), c1, c2);
    ASSERT_GT(cart.Slope, 0);
    const TMultiWellCorrection corr = CorrectMultiWell(period, cart.Slope, 0);
    EXPECT_DOUBLE_EQ(corr.Rate, cart.Slope);
    // The pulse branch keeps the written form.
    EXPECT_DOUBLE_EQ(CorrectMultiWell(period, cart.Slope, 2).Rate, -cart.Slope);
}

TEST(MultiWell, BandRulesAndValuesThatCannotBeComputed) {
    // A derivative on the line 0.2 + 0.01 t and a pressure rising 0.5 per cycle.
    TMultiWellPeriod p;
    p.Count = 8;
    p.StartPressure = 10;
    const size_t n = 9;
    p.DT.assign(n, 0.0);
    for (TaryDouble* a : {&p.P, &p.X, &p.Change, &p.Derivative, &p.SemilogX})
        a->assign(n, 0.0);
    for (size_t i = 1; i < n; ++i) {
        const double t = std::pow(10.0, static_cast<double>(i) - 4);
        p.DT[i] = p.X[i] = p.SemilogX[i] = t;
        p.P[i] = 12 + 0.5 * std::log10(t);
        p.Change[i] = p.P[i] - 10;
        p.Derivative[i] = 0.2 + 0.01 * t;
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
        const char* Problem;
    };
    const Case cases[] = {{2, 7, ""},
                          {6, 7, ""},
                          {3, 3, "message4531"},
                          {5, 2, "message4531"},
                          {-1, 3, "message4531"},
                          {2, 8, "message4531"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.First) + ".." + std::to_string(c.Last));
        const TMultiWellCartesianFit fit = FitMultiWellCartesian(p, well, 1e6, c.First, c.Last);
        EXPECT_EQ(fit.Problem, c.Problem);
        EXPECT_EQ(fit.Fitted, std::string(c.Problem).empty());
        if (fit.Fitted) {
            EXPECT_NEAR(fit.Slope, 0.01, 1e-12);
            EXPECT_NEAR(fit.Intercept, 0.2, 1e-12);
            EXPECT_NEAR(fit.MobilityThickness, 0.000921 * 20 * 1.1 / 0.2, 1e-12);
        }
    }
    // Points the plot cannot draw (a derivative or abscissa that is not a
    // number) are left out of the line, not made its NaN; a band with one
    // drawn point is refused as one of fewer than two.
    TMultiWellPeriod gaps = p;
    gaps.Derivative[3] = std::numeric_limits<double>::quiet_NaN();
    gaps.Derivative[5] = 99; // off the line: a band without it stays on the line
    gaps.Derivative[6] = std::numeric_limits<double>::quiet_NaN();
    const TMultiWellCartesianFit around = FitMultiWellCartesian(gaps, well, 1e6, 1, 3);
    ASSERT_TRUE(around.Fitted);
    EXPECT_NEAR(around.Slope, 0.01, 1e-12);
    EXPECT_EQ(FitMultiWellCartesian(gaps, well, 1e6, 4, 5).Problem, "message4531");

    const TMultiWellCartesianFit cart = FitMultiWellCartesian(p, well, 1e6, 5, 7);
    const TMultiWellCorrection corr = CorrectMultiWell(p, cart.Slope, 0);
    ASSERT_TRUE(corr.Applied);

    // A period too short for the first point's extrapolation is refused.
    TMultiWellPeriod shortPeriod = p;
    shortPeriod.Count = 2;
    EXPECT_EQ(CorrectMultiWell(shortPeriod, 0.01, 0).Problem, "message4530");
    EXPECT_FALSE(FitMultiWellSemilog(p, {}, cart, well, 1, 5).Fitted);

    // No rate: no kh/mu, k, S, dps, ri or IPR, never a 0 or an infinity; and no
    // area: no IPR.
    TWellDataRecord noRate = well;
    noRate[WellDataRateChange] = 0;
    const TMultiWellCartesianFit c0 = FitMultiWellCartesian(p, noRate, 1e6, 5, 7);
    ASSERT_TRUE(c0.Fitted);
    for (double v : {c0.MobilityThickness, c0.Permeability, c0.InjectionProductionRatio})
        EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::isnan(FitMultiWellCartesian(p, well, 0, 5, 7).InjectionProductionRatio));
    const TMultiWellSemilogFit s0 = FitMultiWellSemilog(p, corr, cart, noRate, 1, 5);
    ASSERT_TRUE(s0.Fitted);
    for (double v : {s0.MobilityThickness, s0.Permeability, s0.Skin, s0.SkinPressureDrop,
                     s0.InvestigationRadius, s0.FlowEfficiency})
        EXPECT_TRUE(std::isnan(v));

    // A flat derivative or pressure has no slope: nothing is fitted.
    TMultiWellPeriod flat = p;
    for (size_t i = 1; i < n; ++i)
        flat.Derivative[i] = 0.2;
    EXPECT_EQ(FitMultiWellCartesian(flat, well, 1e6, 1, 5).Problem, "message4532");
}

TEST(MultiWell, NotesAndFiledResultsKeepTheWindowsApart) {
    TDemoReservoir w;
    w.NeighbourRate = 150;
    TDemo demo(TDemoTest::Buildup, w);
    TAbstractTavixFile& file = *demo.Session.DataManager()->DocumentFile;
    const TWellDataRecord& well = demo.Session.AnalysisParams;
    const auto fitBoth = [&](bool withTp) {
        const TMultiWellPeriod p = demo.Period(withTp);
        const auto [c1, c2] = TDemo::Band(p, 1, 10);
        const TMultiWellCartesianFit cart = FitMultiWellCartesian(p, well, w.Area, c1, c2);
        const TMultiWellCorrection corr = CorrectMultiWell(p, cart.Slope, 0);
        const auto [s1, s2] = TDemo::Band(p, 0.05, 0.2);
        return std::pair{cart, FitMultiWellSemilog(p, corr, cart, well, s1, s2)};
    };
    const auto [cart, semi] = fitBoth(false);
    FileMultiWellResults(file, MultiWellCartesianRows(cart, false), false,
                         MultiWellCartesianMethod);
    FileMultiWellResults(file, MultiWellSemilogRows(semi, false), false, MultiWellSemilogMethod);
    const auto [cartTp, semiTp] = fitBoth(true);
    FileMultiWellResults(file, MultiWellCartesianRows(cartTp, true), true,
                         MultiWellCartesianMethod);
    FileMultiWellResults(file, MultiWellSemilogRows(semiTp, true), true, MultiWellSemilogMethod);

    const auto stored = [&](const char* code, int chart, int method) {
        TParam param(code);
        return LoadResultParam(file, code, chart, 0, method, param, "StandUnit") ? param.Value
                                                                                 : NAN;
    };
    // The with-tp window's save leaves the other window's ranges and results of
    // its own codes in place; both are filed under the system's codes in um2.
    EXPECT_EQ(stored("42.3", 2, 91), cart.First);
    EXPECT_EQ(stored("42.4", 2, 91), cart.Last);
    EXPECT_EQ(stored("42.5", 8, 92), semi.First);
    EXPECT_EQ(stored("42.6", 8, 92), semi.Last);
    EXPECT_NEAR(stored("17.5", 8, 92), semi.MobilityThickness, 1e-12);
    EXPECT_NEAR(stored("17.11", 8, 92), semi.EndPressure, 1e-12);
    EXPECT_NEAR(stored("37.9", 2, 91), cartTp.Permeability, 1e-15);
    EXPECT_NEAR(stored("17.3", 8, 92), semiTp.Permeability, 1e-15);
    EXPECT_NEAR(stored("17.2", 8, 92), semiTp.Skin, 1e-12);
    EXPECT_NEAR(stored("17.3", 8, 92), w.Permeability, 1e-3 * w.Permeability);
    EXPECT_TRUE(std::isnan(stored("20.10", 8, 92)));
    EXPECT_TRUE(std::isnan(stored("17.10", 8, 92)));

    // A value that cannot be computed goes and is not stored again.
    TMultiWellSemilogFit missing = semi;
    missing.Skin = NAN;
    FileMultiWellResults(file, MultiWellSemilogRows(missing, false), false, MultiWellSemilogMethod);
    EXPECT_TRUE(std::isnan(stored("17.2", 8, 92)));

    // Notes: each value in the unit system's unit, the IPR line only for the
    // case with both kinds of neighbour, "—" for a missing value.
    const std::string note1 = MultiWellCartesianNote(cart, false, 1, "chinese");
    const std::string note2 = MultiWellCartesianNote(cart, false, 2, "chinese");
    EXPECT_EQ(note1.rfind(GetMessageText("message390", "chinese"), 0), 0u);
    EXPECT_NE(note1.find(" IPR: "), std::string::npos);
    EXPECT_EQ(note2.find(" IPR: "), std::string::npos);
    EXPECT_NE(note1.find("µm²·m/(mPa·s)"), std::string::npos) << note1;
    EXPECT_EQ(note1.find("mD"), std::string::npos) << note1;
    const std::string semiNote = MultiWellSemilogNote(missing, false, "english");
    EXPECT_NE(semiNote.find("    S: —"), std::string::npos);
    EXPECT_NE(semiNote.find("  µm²\n"), std::string::npos) << semiNote;
    EXPECT_NE(semiNote.find("MPa/cycle"), std::string::npos) << semiNote;
    // The slope's unit in the note's language, in either unit system.
    for (const char* system : {"StandUnit", "FieldUnit"}) {
        const std::string chinese = MultiWellSemilogNote(semi, false, "chinese", system);
        EXPECT_EQ(chinese.find("cycle"), std::string::npos) << chinese;
        EXPECT_NE(
            chinese.find(std::string_view(system) == "StandUnit" ? "  MPa/周期\n" : "  psi/周期\n"),
            std::string::npos)
            << chinese;
    }
    // In field units: 1 µm² is 1013.25 mD, 1 MPa 145.0377 psi.
    const std::string fieldNote = MultiWellSemilogNote(semi, false, "english", "FieldUnit");
    const auto after = [&](const std::string& label) {
        const size_t at = fieldNote.find(label);
        EXPECT_NE(at, std::string::npos) << label << " in " << fieldNote;
        return at == std::string::npos ? NAN : std::stod(fieldNote.substr(at + label.size()));
    };
    EXPECT_NEAR(after("    K: "), semi.Permeability * 1013.25, 1e-3 * semi.Permeability * 1013.25);
    EXPECT_NEAR(after("    m: "), semi.Slope * 145.0377, 0.01);
    for (const char* unit : {"  mD\n", "psi/cycle", "  psi\n", "  ft\n"}) {
        EXPECT_NE(fieldNote.find(unit), std::string::npos) << unit << " in " << fieldNote;
    }
    EXPECT_EQ(fieldNote.find("MPa"), std::string::npos) << fieldNote;
    EXPECT_EQ(semiNote.find("42."), std::string::npos);
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// A document of layout 3 holds the multi-well results as the earlier program
// filed them: the semi-log ones under other quantities' codes, k and kh/mu in
// mD and the skin, its pressure drop, the flow efficiency and the radius of
// investigation computed from the mD permeability. Opened, it holds what a fresh
// fit of the same stored ranges files; a second load changes no byte.
TEST(MultiWell, OlderDocumentsAreUpgradedToAFreshFitsResults) {
    TDemoReservoir w;
    w.NeighbourRate = 150;
    TDemo demo(TDemoTest::Buildup, w);
    const TWellDataRecord well = demo.Session.AnalysisParams;
    const TMultiWellPeriod p = demo.Period(false);
    const auto [c1, c2] = TDemo::Band(p, 1, 10);
    const TMultiWellCartesianFit cart = FitMultiWellCartesian(p, well, w.Area, c1, c2);
    const TMultiWellCorrection corr = CorrectMultiWell(p, cart.Slope, 0);
    const auto [s1, s2] = TDemo::Band(p, 0.05, 0.2);
    const TMultiWellSemilogFit semi = FitMultiWellSemilog(p, corr, cart, well, s1, s2);
    ASSERT_TRUE(semi.Fitted);
    const TMultiWellCartesianFit cartTp =
        FitMultiWellCartesian(demo.Period(true), well, w.Area, c1, c2);

    // The earlier program's forms, as written for it (mD = 1013.25 um2).
    const double q = std::fabs(well[WellDataRateChange]), B = well[wdB], mu = well[wdMu];
    const double h = well[wdH], phiCt = well[wdPhi] * well[wdCt], rw = well[wdRw];
    const double m = semi.Slope, b = semi.Intercept, pw = p.StartPressure;
    const double cartKhmu = std::fabs(0.001842 * B * q / (2 * cart.Intercept)) * 1013.25;
    const double khmu = std::fabs(q) * (2.14910325 * B) / std::fabs(m);
    const double k = khmu * mu / h;
    const double skin = 1.1513 * ((b - pw) / std::fabs(m) -
                                  std::log10(std::fabs(k / (rw * rw * mu * phiCt))) - 0.9077);
    const double drop = std::fabs(m) * 0.8686 * skin;
    const double pfe = semi.ExtrapolatedPressure;
    const double eff = (pfe - pw - drop) / (pfe - pw);
    const double ri = 3.975 * std::sqrt(std::fabs(k * semi.EndTime / (mu * phiCt)));
    struct TOld {
        const char* Code;
        int Chart, Method;
        double Value;
    };
    const TOld old[] = {
        {"11.3", 2, 91, cart.Slope},
        {"17.14", 2, 91, cart.Intercept},
        {"17.5", 2, 91, cartKhmu},
        {"17.3", 2, 91, cartKhmu * mu / h},
        {"32.11", 2, 91, cart.InjectionProductionRatio},
        {"42.3", 2, 91, double(c1)},
        {"42.4", 2, 91, double(c2)},
        {"37.9", 2, 91, cartTp.Permeability * 1013.25},
        {"17.15", 8, 92, m},
        {"17.14", 8, 92, b},
        {"17.10", 8, 92, semi.EndPressure},
        {"17.11", 8, 92, khmu},
        {"17.3", 8, 92, k},
        {"20.10", 8, 92, skin},
        {"17.12", 8, 92, drop},
        {"17.16", 8, 92, eff},
        {"17.17", 8, 92, ri},
        {"37.10", 8, 92, pfe},
        {"42.5", 8, 92, double(s1)},
        {"42.6", 8, 92, double(s2)},
        {"17.3", 92, 11, 50.0}, // another analysis's row, in its own unit
    };
    const std::filesystem::path file = demo.Session.FileName();
    {
        TAbstractTavixFile& f = *demo.Session.DataManager()->DocumentFile;
        for (const TOld& o : old) {
            TParam param(o.Code);
            param.Value = o.Value;
            param.Selected = true;
            SaveResultParam(f, param, o.Chart, 0, o.Method);
        }
        demo.Session.Save();
        demo.Session.Close();
        tinydb::TTinySession session("fixture-multiwell");
        tinydb::TTinyDatabase db(&session);
        db.SetDatabaseName(file.string());
        db.SetFileName(file.string());
        db.Open();
        const uint8_t mark[12] = {'T', 'A', 'V', 'I', 'X', 'D', 'O', 'C', 3, 0, 0, 0};
        db.SetExtData(mark, sizeof mark);
        db.Close();
    }
    demo.Session.Open(file);
    TAbstractTavixFile& f = *demo.Session.DataManager()->DocumentFile;
    const auto stored = [&](const std::string& code, int chart, int method) {
        TResultParamRecord r;
        return f.ReadResultParam(code, chart, 0, method, r) ? r.ParamResult : NAN;
    };
    const auto expectFresh = [&](const std::vector<TMultiWellRow>& rows, int chart, int method) {
        for (const TMultiWellRow& row : rows) {
            SCOPED_TRACE(row.Code);
            EXPECT_NEAR(stored(row.Code, chart, method), row.Value, 1e-9 * std::fabs(row.Value));
        }
    };
    expectFresh(MultiWellCartesianRows(cart, false), 2, 91);
    expectFresh(MultiWellSemilogRows(semi, false), 8, 92);
    EXPECT_NEAR(stored("37.9", 2, 91), cartTp.Permeability, 1e-9 * cartTp.Permeability);
    EXPECT_TRUE(std::isnan(stored("20.10", 8, 92)));
    EXPECT_TRUE(std::isnan(stored("17.10", 8, 92)));
    EXPECT_EQ(stored("17.3", 92, 11), 50.0);
    demo.Session.Close();

    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string once = bytes();
    demo.Session.Open(file);
    demo.Session.Close();
    EXPECT_EQ(bytes(), once);
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// The window's logic on a buildup next to producers: the Cartesian range, the
// question's yes, the semi-log range and a drag; the filed ranges and results
// come back in a window opened again; the window with producing time keeps its
// rows apart and starts afresh; the IS_TP flag and the corrected-pressure text.
TEST(MultiWellPresenter, FitsCorrectsRestoresAndExports) {
    TDemoReservoir w;
    w.NeighbourRate = 150;
    TDemo demo(TDemoTest::Buildup, w);
    const std::filesystem::path ini = demo.Folder / "Report" / "chinese" / "Additional_Info.ini";
    TAbstractTavixFile& file = *demo.Session.DataManager()->DocumentFile;
    const auto stored = [&](const char* code, int chart, int method) {
        TResultParamRecord r;
        return file.ReadResultParam(code, chart, 0, method, r) ? r.ParamResult : NAN;
    };
    const auto clickBand = [](TMultiWellPresenter& p, double t1, double t2) {
        const auto [first, last] = TDemo::Band(p.Period(), t1, t2);
        const std::vector<double>& x = p.Band.Points();
        p.Band.Click(x[static_cast<size_t>(first)]);
        p.Band.Click(x[static_cast<size_t>(last)]);
    };
    const TData shown = demo.Data().PeriodData;

    TMultiWellPresenter p(demo.Session, false, ini);
    int asked = 0;
    p.OnCartesianFitted = [&] { ++asked; };
    ASSERT_TRUE(p.Load());
    // The main window's period is left as it was.
    EXPECT_EQ(demo.Data().PeriodData.DPDT_DT, shown.DPDT_DT);
    EXPECT_FALSE(p.Correct()); // nothing fitted yet
    clickBand(p, 1, 10);
    ASSERT_TRUE(p.Cartesian().Fitted);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(p.Stage(), TMultiWellPresenter::TStage::Cartesian);
    EXPECT_TRUE(p.CorrectedPressureText().empty()); // nothing corrected yet
    ASSERT_TRUE(p.Correct());
    EXPECT_EQ(p.Band.State(), TBandSelection::TState::None);
    clickBand(p, 0.05, 0.5);
    ASSERT_TRUE(p.Semilog().Fitted);
    // The dragged range is the one filed.
    ASSERT_TRUE(p.Band.DragEdge(TBandSelection::TEdge::End,
                                p.Band.Points()[static_cast<size_t>(p.Band.Last() - 5)]));
    const TMultiWellSemilogFit semi = p.Semilog();
    EXPECT_EQ(stored("42.5", 8, 92), semi.First);
    EXPECT_EQ(stored("42.6", 8, 92), semi.Last);
    EXPECT_EQ(stored("42.3", 2, 91), p.Cartesian().First);
    EXPECT_NEAR(stored("17.2", 8, 92), semi.Skin, 1e-12);
    EXPECT_EQ(TIniFile(ini).ReadString("Muliti_IS_TP", "IS_TP", ""), "0");

    // The corrected pressure: a line per record point, the period's points
    // corrected (the drift taken out), the others as measured.
    const std::string text = p.CorrectedPressureText();
    const TTestDataRecord& record = demo.Data().CurrentData;
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), record.Count);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    const auto n = static_cast<size_t>(p.Period().Count);
    const std::string last = FormatPrintf("%.15g", p.Correction().Pressure[n]) + "\r\n";
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    EXPECT_NE(text.find("    " + FormatPrintf("%.15g", record.Value[1]) + "\r\n"),
              std::string::npos);

    // Opened again, the window puts the whole analysis back with the same results.
    TMultiWellPresenter again(demo.Session, false, ini);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Stage(), TMultiWellPresenter::TStage::Semilog);
    EXPECT_TRUE(again.Correction().Applied);
    EXPECT_EQ(again.Band.First(), semi.First);
    EXPECT_EQ(again.Band.Last(), semi.Last);
    EXPECT_DOUBLE_EQ(again.Semilog().Skin, semi.Skin);
    EXPECT_DOUBLE_EQ(again.Semilog().Permeability, semi.Permeability);

    // The window with producing time: its own rows, IS_TP 1, and nothing back
    // when it is opened again; the other window's ranges stay.
    TMultiWellPresenter tp(demo.Session, true, ini);
    ASSERT_TRUE(tp.Load());
    clickBand(tp, 1, 10);
    ASSERT_TRUE(tp.Correct());
    clickBand(tp, 0.05, 0.2);
    ASSERT_TRUE(tp.Semilog().Fitted);
    EXPECT_NEAR(tp.Semilog().Permeability, w.Permeability, 1e-3 * w.Permeability);
    EXPECT_EQ(TIniFile(ini).ReadString("Muliti_IS_TP", "IS_TP", ""), "1");
    EXPECT_EQ(stored("42.3", 2, 91), p.Cartesian().First);
    EXPECT_EQ(stored("42.5", 8, 92), semi.First);
    TMultiWellPresenter tpAgain(demo.Session, true, ini);
    ASSERT_TRUE(tpAgain.Load());
    EXPECT_EQ(tpAgain.Stage(), TMultiWellPresenter::TStage::Cartesian);
    EXPECT_EQ(tpAgain.Band.State(), TBandSelection::TState::None);

    // "还原" removes the window's analysis and its filed rows.
    again.Restore();
    EXPECT_EQ(again.Stage(), TMultiWellPresenter::TStage::Cartesian);
    EXPECT_FALSE(again.Correction().Applied);
    EXPECT_TRUE(std::isnan(stored("42.3", 2, 91)));
    EXPECT_TRUE(std::isnan(stored("42.5", 8, 92)));
    EXPECT_FALSE(std::isnan(stored("37.9", 2, 91)));
}

} // namespace
} // namespace tavix
