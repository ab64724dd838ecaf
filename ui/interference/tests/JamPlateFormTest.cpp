// Interference type-curve matching on the demonstration interference test (an
// observation well 200 m away; kh/mu = 0.5, phi Ct h = 2e-3): the segment chosen
// by clicks in the dialog, the data dragged by the mouse onto the plotted
// horizontal curve where they fit it best, and the results with the picture and
// the results the release files for the report; the curves of
// every family; a malformed saved state.

#include "WindowFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/CurveShift.h"
#include "tavix/ui/interference/HistoryChart.h"
#include "tavix/ui/interference/JamPlateForm.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace tavix {
namespace {

struct TJamFixture : test::TWindowFixture {
    TJamFixture() : TWindowFixture(TDemoTest::Interference) {}
    std::unique_ptr<TfmJamPlate> Open() { return TWindowFixture::Open<TfmJamPlate>("TfmJamPlate"); }
};

// Picks the record's first day (t = 0, the rate change, to 24 h, the shut-in,
// samples 1 and 241 of the oracles' records) in the segment dialog, as a user
// does after pressing the window's segment button.
void SelectTheFirstDay(TfmJamPlate& w) {
    w.RunSegmentDialog = [](TJPSelectSegment& d) {
        d.show();
        d.ClickSample(1);
        d.ClickSample(241);
        d.BitBtn1Click();
        return d.result() == QDialog::Accepted;
    };
    QTest::mouseClick(w.Button1, Qt::LeftButton);
}

// A press and release on the data without a move is no match: nothing is
// listed or stored, and nothing is said.
TEST(JamPlateWindow, AClickOnTheDataIsNoMatch) {
    TJamFixture f;
    auto w = f.Open();
    SelectTheFirstDay(*w);
    TTypeCurvePresenter& p = *w->Presenter();
    ASSERT_TRUE(p.Reference());
    QCustomPlot& c = *w->PlateCht;
    c.replot();
    const TCurvePoint ref = *p.Reference();
    const QPointF at(c.xAxis->coordToPixel(ref.X), c.yAxis->coordToPixel(ref.Y));
    test::SendMouse(&c, QEvent::MouseButtonPress, at, Qt::LeftButton);
    test::SendMouse(&c, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0];
    EXPECT_EQ(p.State.Params, (std::array<double, 3>{}));
    EXPECT_TRUE(w->PlateGrid->item(0, 2) == nullptr || w->PlateGrid->item(0, 2)->text().isEmpty());
}

// With no rate change typed in the window, a drag gives no results: the window
// says why and lists and stores nothing.
TEST(JamPlateWindow, ADragWithoutARateChangeIsRefusedWithItsCause) {
    TJamFixture f;
    auto w = f.Open();
    SelectTheFirstDay(*w);
    TTypeCurvePresenter& p = *w->Presenter();
    ASSERT_TRUE(p.Reference());
    w->ExcitabilityEdt->setText("0");
    QCustomPlot& c = *w->PlateCht;
    c.replot();
    const TCurvePoint ref = *p.Reference();
    const QPointF from(c.xAxis->coordToPixel(ref.X), c.yAxis->coordToPixel(ref.Y));
    const QPointF to = from + QPointF(20, -20);
    test::SendMouse(&c, QEvent::MouseButtonPress, from, Qt::LeftButton);
    test::SendMouse(&c, QEvent::MouseMove, to, Qt::LeftButton);
    test::SendMouse(&c, QEvent::MouseButtonRelease, to, Qt::NoButton);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], GetMessageText("message4703", "chinese"));
    EXPECT_EQ(p.State.Params, (std::array<double, 3>{}));
    EXPECT_TRUE(w->PlateGrid->item(0, 2) == nullptr || w->PlateGrid->item(0, 2)->text().isEmpty());
    TParam kh("17.5");
    EXPECT_FALSE(LoadResultParam(*f.Session.DataManager()->DocumentFile, "17.5", 0, 0,
                                 InterferenceAnalMethTypeId, kh, "StandUnit"));
}

TEST(JamPlateWindow, DraggedOntoTheLineSourceCurveTheDataGiveTheReservoirBack) {
    TJamFixture f;
    auto w = f.Open();
    w->RunSegmentDialog = [](TJPSelectSegment& d) {
        d.show();
        QTest::mouseClick(d.Chart1, Qt::LeftButton, {},
                          test::SamplePixel(*d.Chart1, 24.0)); // end first: the same segment
        QTest::mouseClick(d.Chart1, Qt::LeftButton, {},
                          test::SamplePixel(*d.Chart1, 0.0)); // the rate change
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        return d.result() == QDialog::Accepted;
    };
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    TTypeCurvePresenter& p = *w->Presenter();
    EXPECT_EQ(p.State.iStart, 0.0);
    EXPECT_EQ(p.State.iEnd, 24.0);
    EXPECT_EQ(p.State.InterferenceQ, 50);
    ASSERT_GT(p.Points().size(), 200u);

    // The shift that lays the data (dp above 1 kPa) on the plotted curve best in
    // log-log (the search the scenarios' drag onto the curves makes too).
    TPlotPoints data;
    for (const TCurvePoint& q : p.Points()) {
        if (q.Y > 1e-3) {
            data.emplace_back(q.X, q.Y);
        }
    }
    ASSERT_GT(data.size(), 100u);
    const TCurveShift best = BestCurveShift({GraphPoints(*w->CurveGraphs.at(0))}, data, -4, 0);
    ASSERT_EQ(best.Curve, 0);
    const double bestX = best.LogX, bestY = best.LogY;
    // The mouse takes the reference point there.
    const TCurvePoint ref = *p.Reference();
    QCustomPlot& c = *w->PlateCht;
    c.replot();
    const QPointF from(c.xAxis->coordToPixel(ref.X), c.yAxis->coordToPixel(ref.Y));
    const QPointF to(c.xAxis->coordToPixel(ref.X * std::exp(bestX)),
                     c.yAxis->coordToPixel(ref.Y * std::exp(bestY)));
    f.Session.StoreChartPictures = true;
    test::SendMouse(&c, QEvent::MouseButtonPress, from, Qt::LeftButton);
    test::SendMouse(&c, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    test::SendMouse(&c, QEvent::MouseMove, to, Qt::LeftButton);
    test::SendMouse(&c, QEvent::MouseButtonRelease, to, Qt::NoButton);
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];

    // The release is the match's acceptance: the document holds its picture and
    // its results for the report, the values the window shows.
    TAbstractTavixFile& file = *f.Session.DataManager()->DocumentFile;
    TChartPictureList pictures;
    file.ReadChartPictures(pictures);
    int matchPictures = 0;
    for (const TChartPictureRecord& picture : pictures) {
        if (picture.AnalMethTypeId == InterferenceAnalMethTypeId) {
            ++matchPictures;
            EXPECT_EQ(picture.ChartName, "TPlateChart");
            EXPECT_GT(picture.Picture.size(), 1000u);
        }
    }
    EXPECT_EQ(matchPictures, 1);
    TaryResultParams results;
    file.ReadResultParams(results);
    std::map<std::string, double> filed;
    for (const TResultParamRecord& r : results) {
        if (r.AnalMethTypeId == InterferenceAnalMethTypeId) {
            filed[r.Id] = r.ParamResult;
        }
    }
    // The three results, the distance, the rate change and the match point.
    ASSERT_EQ(filed.size(), 7u);
    EXPECT_EQ(filed["1.22"], 200);
    EXPECT_EQ(filed[RateChangeCode], 50);
    // The match point: the data's dt at x = 1 and dp at pD = 1, the drag's shift.
    EXPECT_NEAR(filed[TimeMatchCode], std::exp(-bestX), 1e-3 * std::exp(-bestX));
    EXPECT_NEAR(filed[PressureMatchCode], std::exp(-bestY), 1e-3 * std::exp(-bestY));
    EXPECT_NEAR(filed["17.5"], p.State.Params[0], 1e-9 * p.State.Params[0]);
    EXPECT_NEAR(filed["17.3"], p.State.Params[1], 1e-9 * p.State.Params[1]);
    EXPECT_NEAR(filed["2.13"], p.State.Params[2], 1e-9 * p.State.Params[2]);
    EXPECT_NEAR(p.State.Params[0], 0.5, 0.015);   // kh/mu
    EXPECT_NEAR(p.State.Params[1], 0.05, 0.0015); // k
    EXPECT_NEAR(p.State.Params[2], 2e-3, 6e-5);   // phi Ct h
    EXPECT_FALSE(w->PlateGrid->item(0, 2)->text().isEmpty());
    const auto saved = TypeCurveStateFromJson(f.Saved().TITJPJson);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Params, p.State.Params);
    EXPECT_TRUE(f.Session.IsModified());
}

// Each family draws its curves from its model: twenty dual-porosity curves, and
// for each of three "9.16" values the vertical model's pressure, derivative and
// second response, both responses those of an independent solution; back to
// the line source. A session without the models says so and draws nothing.
TEST(JamPlateWindow, EveryFamilyDrawsTheCurvesOfItsModel) {
    TJamFixture f;
    f.Session.ModelFactory = [](const std::string& code, const TModelCreation& m) {
        return TModelFactory().CreateModel(code, m);
    };
    auto w = f.Open();
    QTest::mouseClick(w->RadioButtons[1], Qt::LeftButton);
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    ASSERT_EQ(w->CurveGraphs.size(), 20u);
    for (const QCPGraph* g : w->CurveGraphs) {
        EXPECT_GT(g->data()->size(), 90);
    }
    EXPECT_EQ(w->PlateCht->xAxis->label(), QStringLiteral("tD/rD²"));
    EXPECT_EQ(w->PlateCht->yAxis->label(), QStringLiteral("pD"));
    QTest::mouseClick(w->RadioButtons[2], Qt::LeftButton);
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    ASSERT_EQ(w->CurveGraphs.size(), 9u);
    // The single well with storage: its time is tD/CD, and no spacing enters.
    EXPECT_EQ(w->PlateCht->xAxis->label(), QStringLiteral("tD/CD"));
    EXPECT_FALSE(w->WellSpacingEdt->isEnabled());
    for (int v = 0; v < 3; ++v) {
        ASSERT_EQ(w->CurveGraphs[3 * v]->data()->size(), 98);
        ASSERT_EQ(w->CurveGraphs[3 * v + 2]->data()->size(), 98);
        EXPECT_EQ(w->CurveGraphs[3 * v + 2]->pen().color(), QColor(Qt::blue));
    }
    // Both responses at the window's times against the oracle's linear-system
    // solution of the model inverted by Talbot's method
    // (tools/oracles/interference_plates.py), within the model's 0.3 %.
    std::ifstream plate(TAVIX_TEST_DATA_DIR "/vertical_plate.csv");
    ASSERT_TRUE(plate);
    std::string line;
    std::getline(plate, line);
    int rows = 0;
    while (std::getline(plate, line)) {
        std::vector<double> c;
        std::stringstream fields(line);
        for (std::string x; std::getline(fields, x, ',');) {
            c.push_back(std::stod(x));
        }
        ASSERT_EQ(c.size(), 5u);
        const int v = c[0] == 0.1 ? 0 : c[0] == 0.05 ? 1 : 2;
        const int at = static_cast<int>(c[1]) - 1;
        const auto first = w->CurveGraphs[3 * v]->data();
        const auto second = w->CurveGraphs[3 * v + 2]->data();
        EXPECT_NEAR(first->at(at)->key, c[2], 1e-9 * c[2]);
        EXPECT_NEAR(first->at(at)->value, c[3], 3e-3 * c[3]) << "z " << c[0] << " j " << c[1];
        EXPECT_NEAR(second->at(at)->value, c[4], 3e-3 * c[4]) << "z " << c[0] << " j " << c[1];
        ++rows;
    }
    EXPECT_EQ(rows, 21);
    QTest::mouseClick(w->RadioButtons[0], Qt::LeftButton);
    ASSERT_EQ(w->CurveGraphs.size(), 1u);
    EXPECT_EQ(w->CurveGraphs[0]->data()->size(), 8001);

    TJamFixture bare; // no model factory
    auto b = bare.Open();
    QTest::mouseClick(b->RadioButtons[1], Qt::LeftButton);
    ASSERT_EQ(bare.Messages.size(), 1u);
    EXPECT_EQ(bare.Messages[0].rfind(GetMessageText("message4920", "chinese"), 0), 0u);
    EXPECT_TRUE(b->CurveGraphs.empty());
}

// The oracle's observation record (tools/oracles/interference_gauges.py): the
// generating values of its third line and the samples, index 0 unused.
struct TOracleRecord {
    std::map<std::string, double> Truth;
    TTestDataRecord Pressures;
};

TOracleRecord ReadOracleRecord(const char* name) {
    std::ifstream in(std::string(TAVIX_TEST_DATA_DIR "/") + name);
    EXPECT_TRUE(in) << name;
    TOracleRecord r;
    r.Pressures.Time.assign(1, 0.0);
    r.Pressures.Value.assign(1, 0.0);
    std::string line;
    int comment = 0;
    while (std::getline(in, line)) {
        if (line.rfind('#', 0) == 0) {
            if (++comment == 3) {
                std::istringstream words(line.substr(1));
                std::string word;
                while (words >> word) {
                    const auto eq = word.find('=');
                    r.Truth[word.substr(0, eq)] = std::stod(word.substr(eq + 1));
                }
            }
            continue;
        }
        const auto comma = line.find(',');
        if (line.empty() || comma == std::string::npos || line[0] == 't') {
            continue;
        }
        r.Pressures.Time.push_back(std::stod(line.substr(0, comma)));
        r.Pressures.Value.push_back(std::stod(line.substr(comma + 1)));
    }
    r.Pressures.Count = static_cast<int>(r.Pressures.Time.size()) - 1;
    return r;
}

// The shifts in ln x and ln y that lay the data points on a drawn curve best
// in log-log, over every curve of the family.
TCurveShift BestShift(const std::vector<QCPGraph*>& curves,
                      const std::vector<TCurvePoint>& points) {
    std::vector<TPlotPoints> drawn;
    for (const QCPGraph* curve : curves) {
        drawn.push_back(GraphPoints(*curve));
    }
    TPlotPoints data;
    for (const TCurvePoint& q : points) {
        data.emplace_back(q.X, q.Y);
    }
    return BestCurveShift(drawn, data);
}

// Drags the data by the shift with the mouse: the reference point is grabbed
// and carried to where the shift puts it.
void DragBy(TfmJamPlate& w, double lnX, double lnY) {
    const TCurvePoint ref = *w.Presenter()->Reference();
    QCustomPlot& c = *w.PlateCht;
    c.replot();
    const QPointF from(c.xAxis->coordToPixel(ref.X), c.yAxis->coordToPixel(ref.Y));
    const QPointF to(c.xAxis->coordToPixel(ref.X * std::exp(lnX)),
                     c.yAxis->coordToPixel(ref.Y * std::exp(lnY)));
    test::SendMouse(&c, QEvent::MouseButtonPress, from, Qt::LeftButton);
    test::SendMouse(&c, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    test::SendMouse(&c, QEvent::MouseMove, to, Qt::LeftButton);
    test::SendMouse(&c, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A dual-porosity interference test written by an independent solution (the
// line source in a Warren-Root medium, de Hoog's inversion, rD 2000 and
// lambda rD^2 = 10, the first curve's), matched on the dual-porosity family: the
// data fit the curve of their lambda rD^2 best, and the match gives kh/mu, k and
// phi Ct h back within 3 % (the curves are drawn at ten points a decade, joined
// by straight lines in log-log, and computed by the model's own inversion).
TEST(JamPlateWindow, ADualPorosityInterferenceTestMatchedOnItsFamily) {
    TJamFixture f;
    f.Session.ModelFactory = [](const std::string& code, const TModelCreation& m) {
        return TModelFactory().CreateModel(code, m);
    };
    const TOracleRecord oracle = ReadOracleRecord("interference-dual-porosity.csv");
    ASSERT_EQ(oracle.Pressures.Count, 481);
    f.Session.DataManager()->AnalysisData.PressureHistory = oracle.Pressures;
    auto w = f.Open();
    SelectTheFirstDay(*w);
    TTypeCurvePresenter& p = *w->Presenter();
    ASSERT_EQ(p.Points().size(), 240u);
    EXPECT_EQ(p.State.InterferenceQ, oracle.Truth.at("q"));
    QTest::mouseClick(w->RadioButtons[1], Qt::LeftButton);
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    ASSERT_EQ(w->CurveGraphs.size(), 20u);

    const TCurveShift best = BestShift(w->CurveGraphs, p.Points());
    EXPECT_EQ(best.Curve, 0) << "lambda " << DualPorosityLambdas()[best.Curve];
    EXPECT_LT(std::sqrt(best.Misfit), 0.01);
    DragBy(*w, best.LogX, best.LogY);
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    EXPECT_NEAR(p.State.Params[0], oracle.Truth.at("kh/mu"), 0.03 * oracle.Truth.at("kh/mu"));
    EXPECT_NEAR(p.State.Params[1], oracle.Truth.at("k"), 0.03 * oracle.Truth.at("k"));
    EXPECT_NEAR(p.State.Params[2], oracle.Truth.at("phiCth"), 0.03 * oracle.Truth.at("phiCth"));
    const auto saved = TypeCurveStateFromJson(f.Saved().TITJPJson);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->FitPlateType, 1);
    EXPECT_EQ(saved->Params, p.State.Params);
}

// The single-well vertical family for the default source interval (0.8 to 1
// of the net thickness): one curve for each probe distance, each against the
// independent real-time solution (images in z, mpmath quadrature:
// tools/oracles/vertical_interference.py) within 0.2 % and 5e-5 (the 12-term
// Stehfest inversion: below 1e-4 of pD where the curve is smooth, about 3e-5
// absolute near the arrival at the probe, where pD is small); the drawn curve
// within 1 % between its points. An interval that does not fit the thickness
// is refused and the curves stay; one that fits draws its own curves.
TEST(JamPlateWindow, TheSingleWellVerticalFamilyAgainstAnIndependentSolution) {
    TJamFixture f;
    auto w = f.Open();
    EXPECT_FALSE(w->IntervalBox->isVisibleTo(w.get()));
    QTest::mouseClick(w->RadioButtons[3], Qt::LeftButton);
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    EXPECT_TRUE(w->IntervalBox->isVisibleTo(w.get()));
    EXPECT_FALSE(w->WellSpacingEdt->isEnabled()) << "no observation well";
    const std::vector<double>& spacings = SingleWellVerticalSpacings();
    ASSERT_EQ(w->CurveGraphs.size(), spacings.size());
    for (const QCPGraph* g : w->CurveGraphs) {
        EXPECT_GT(g->data()->size(), 90);
    }
    std::ifstream table(TAVIX_TEST_DATA_DIR "/single-well-vertical-curves.csv");
    ASSERT_TRUE(table);
    std::string line;
    std::getline(table, line);
    int rows = 0;
    while (std::getline(table, line)) {
        std::vector<double> c;
        std::stringstream fields(line);
        for (std::string x; std::getline(fields, x, ',');) {
            c.push_back(std::stod(x));
        }
        ASSERT_EQ(c.size(), 3u);
        const TSingleWellVerticalCurve curve(TVerticalGeometry{}, 0.8 - c[0]);
        EXPECT_NEAR(curve.Pressure(c[1]), c[2], 2e-3 * c[2] + 5e-5)
            << "dzD " << c[0] << " x " << c[1];
        // The drawn curve between its points (20 a decade, straight in log-log).
        const auto at = std::find(spacings.begin(), spacings.end(), c[0]);
        ASSERT_NE(at, spacings.end());
        const QCPGraph& drawn = *w->CurveGraphs[static_cast<std::size_t>(at - spacings.begin())];
        if (c[1] > 0.01 && c[1] < 1000) {
            EXPECT_NEAR(CurveAt(GraphPoints(drawn), c[1]), c[2], 1e-2 * c[2])
                << c[0] << " " << c[1];
        }
        ++rows;
    }
    EXPECT_EQ(rows, 64);

    w->SourceTopEdt->setText(QStringLiteral("0.9"));
    w->SourceBottomEdt->setText(QStringLiteral("0.5"));
    w->IntervalEdited();
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], GetMessageText("message5042", "chinese"));
    EXPECT_EQ(w->SourceTopEdt->text(), QStringLiteral("0.8"));
    EXPECT_EQ(w->CurveGraphs.size(), spacings.size());
    // The interval in the middle: the probe fits above it up to 0.4 and below
    // it from there on.
    w->SourceTopEdt->setText(QStringLiteral("0.4"));
    w->SourceBottomEdt->setText(QStringLiteral("0.5"));
    w->IntervalEdited();
    EXPECT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(w->Presenter()->State.Geometry, (TVerticalGeometry{0.4, 0.5}));
    EXPECT_EQ(w->CurveGraphs.size(), 6u); // 0.6 and 0.8 fit neither way
    EXPECT_EQ(VerticalProbeDepth({0.4, 0.5}, 0.5), std::optional<double>(1.0));
}

// A single-well vertical interference test written by the independent solution
// (the gauge with 0.5 kPa of noise; kh 0.05 um2, kv 0.002 um2, the probe 0.6 h
// above the source interval), matched on the family: the data above the noise
// fit the curve of their probe distance best, and the match gives kh h/mu, kh
// and kv back within 3 %.
TEST(JamPlateWindow, ASingleWellVerticalTestMatchedOnItsFamily) {
    TJamFixture f;
    const TOracleRecord oracle = ReadOracleRecord("single-well-vertical.csv");
    ASSERT_EQ(oracle.Pressures.Count, 481);
    f.Session.DataManager()->AnalysisData.PressureHistory = oracle.Pressures;
    auto w = f.Open();
    SelectTheFirstDay(*w);
    TTypeCurvePresenter& p = *w->Presenter();
    ASSERT_EQ(p.Points().size(), 240u);
    QTest::mouseClick(w->RadioButtons[3], Qt::LeftButton);
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    ASSERT_EQ(w->CurveGraphs.size(), SingleWellVerticalSpacings().size());
    EXPECT_EQ(w->PlateGrid->rowCount(), 3);

    // The points a user lays on the curves: those well above the gauge's noise.
    std::vector<TCurvePoint> clear;
    for (const TCurvePoint& q : p.Points()) {
        if (q.Y > 40 * oracle.Truth.at("noise")) {
            clear.push_back(q);
        }
    }
    ASSERT_GT(clear.size(), 200u);
    const TCurveShift best = BestShift(w->CurveGraphs, clear);
    ASSERT_GE(best.Curve, 0);
    EXPECT_NEAR(SingleWellVerticalSpacings()[static_cast<std::size_t>(best.Curve)],
                oracle.Truth.at("top") - oracle.Truth.at("probe"), 1e-9);
    EXPECT_LT(std::sqrt(best.Misfit), 0.01);
    DragBy(*w, best.LogX, best.LogY);
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    EXPECT_NEAR(p.State.Params[0], oracle.Truth.at("khh/mu"), 0.03 * oracle.Truth.at("khh/mu"));
    EXPECT_NEAR(p.State.Params[1], oracle.Truth.at("kh"), 0.03 * oracle.Truth.at("kh"));
    EXPECT_NEAR(p.State.Params[2], oracle.Truth.at("kv"), 0.03 * oracle.Truth.at("kv"));
    EXPECT_FALSE(w->PlateGrid->item(2, 2)->text().isEmpty());
    const auto saved = TypeCurveStateFromJson(f.Saved().TITJPJson);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->FitPlateType, 3);
    EXPECT_EQ(saved->Geometry, TVerticalGeometry{});
    EXPECT_EQ(saved->Params, p.State.Params);
}

TEST(JamPlateWindow, AMalformedSavedStateGivesANoticeAndAFreshWindow) {
    TJamFixture f;
    f.Saved().TITJPJson =
        R"({"Excitability":200,"WellSpacing":200,"iStart":0.1,"iEnd":24,"FitPlateType":0,)"
        R"("Time":[0.1,0.2,0.3],"Data":[30,29.9,29.8],"DT":[0.1,0.2,0.3],"DP":[0.1],)"
        R"("InterferenceParams":[1,2,3],"InterferenceQ":50})";
    auto w = f.Open();
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], GetMessageText("message4504", "chinese"));
    EXPECT_TRUE(w->DataGraph()->data()->isEmpty());
    EXPECT_TRUE(w->PlateGrid->item(0, 2)->text().isEmpty());
}

} // namespace
} // namespace tavix
