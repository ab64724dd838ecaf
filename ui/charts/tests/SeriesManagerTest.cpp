// The chart series manager on a demonstration buildup (a line source with skin,
// no storage): flow segments placed on it and their analyses, the lines and
// notes drawn for them, the snap-back of a band dragged into another segment,
// what is stored in the document, equal-decade axes, and the model curves
// against tools/model-curve.

#include "SeriesManagerTestSupport.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ModelCurves.h"
#include "tavix/ui/common/QtText.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tavix {
namespace {

using test::TSeriesManagerTest;

int SegmentIndex(const TModel& model, const std::string& id) {
    for (int i = 0; i < model.FlowSegments.Count(); ++i)
        if (model.FlowSegments.GetItem(i).SegmentId == id)
            return i;
    return -1;
}

double Mean(const TaryDouble& a, int from, int to) {
    double s = 0;
    for (int i = from; i <= to; ++i)
        s += a[static_cast<size_t>(i)];
    return s / (to - from + 1);
}

TEST(SeriesManagerIndexOfX, AscendingDescendingAndFlatSeries) {
    struct TCase {
        std::vector<double> Values;
        double X;
        int Expected;
    };
    const TCase cases[] = {
        {{1, 2, 3, 4}, 2.5, 2},
        {{1, 2, 3, 4}, 0, 0},
        {{1, 2, 3, 4}, 4, 3},
        {{1, 2, 3, 4}, 5, -1},
        {{4, 3, 2, 1}, 2.5, 2},
        {{4, 3, 2, 1}, 0.5, -1},
        {{4, 3, 2, 1}, 9, 0},
        {{2, 2, 2}, 3, 0},
        {{2, 2, 2}, 1, 0},
        {{2, 5, 2}, 3, 0},
        {{2, 5, 2}, 1, 0},
        {{}, 1, -1},
        {{3}, 3, 0},
        {{3}, 2, 0},
    };
    for (const TCase& c : cases) {
        std::ostringstream name;
        for (double v : c.Values)
            name << v << " ";
        EXPECT_EQ(IndexOfValue(c.Values, c.X), c.Expected) << name.str() << "at " << c.X;
    }
}

// The radial-flow segment on the Horner plot of the buildup gives the
// reservoir's permeability and skin; its log-log line lies at the mean
// derivative, and the storage segment's log-log line has unit slope through the
// fitted line's value at the mean time.
// The axis-label settings of the user's ChartConfig.ini hold from the start of
// the run, not only after the chart property window restyled the plots.
TEST_F(TSeriesManagerTest, AxisLabelSettingsComeFromTheUsersChartConfig) {
    Folder.Write("home/config/ChartConfig.ini",
                 "[AxiesLabel]\nLeftCount=9\nBottomCount=3\nLeftFormat=0.0\n");
    ASSERT_EQ(ChartConfigPath(), Folder.Path() / "home/config/ChartConfig.ini");
    OpenBuildupWithModel();
    EXPECT_EQ(Context.AxisLabels.Left, 8);
    EXPECT_EQ(Context.AxisLabels.Bottom, 2);
    EXPECT_EQ(Context.AxisLabels.LeftFormat, "0.0");
}

TEST_F(TSeriesManagerTest, SegmentsOnTheBuildupGiveTheReservoirAndTheirLines) {
    OpenBuildupWithModel();
    UseCoordinate(2);
    TModel& model = Model();
    Manager->CreateSegmentBands(model);
    ASSERT_EQ(Manager->PlotBands().size(), static_cast<size_t>(model.FlowSegments.Count()));
    const int radial = SegmentIndex(model, "2");
    const int storage = SegmentIndex(model, "1");
    ASSERT_GE(radial, 0);
    ASSERT_GE(storage, 0);

    const auto [rs, re] = PointsBetween(1, 48);
    Manager->SetSegmentRange(*Manager->PlotBands()[radial], radial, rs, re);
    const TFlowSegment& seg = model.FlowSegments.GetItem(radial);
    ASSERT_TRUE(seg.Calced) << seg.AnalysisError;
    const TDemoReservoir w;
    EXPECT_NEAR(seg.ResultParams->FindByCode("17.3")->Value, w.Permeability, 1e-3 * w.Permeability);
    EXPECT_NEAR(seg.ResultParams->FindByCode("17.2")->Value, w.Skin, 1e-3 * w.Skin);
    EXPECT_EQ(seg.StartDotNum, rs);
    EXPECT_EQ(seg.EndDotNum, re);

    const auto [ss, se] = PointsBetween(0.002, 0.02);
    Manager->SetSegmentRange(*Manager->LogLogBands()[storage], storage, ss, se);
    ASSERT_TRUE(model.FlowSegments.GetItem(storage).Calced);
    Manager->DrawFlowSegments();

    // The log-log lines, one per segment with more than the two line values.
    TYYCSDSTChart& logLog = *Manager->LogLogChart();
    const TData& r = Record();
    std::vector<TChartLineTool::TLine> lines;
    for (int i = 0; i < logLog.FittedLines.Count(); ++i)
        lines.push_back(logLog.FittedLines.Line(i));
    ASSERT_EQ(lines.size(), 2u) << "storage, then radial flow";
    const TChartLineTool::TLine& unit = lines[0];
    EXPECT_NEAR(std::log10(unit.Y1 / unit.Y0) / std::log10(unit.X1 / unit.X0), 1, 1e-12);
    const double a = logLog.RangeIntercept(ss + 1, se + 1, r);
    const double b = logLog.RangeSlope(ss + 1, se + 1, r);
    const double m = Mean(r.COORDDT, ss + 1, se + 1);
    EXPECT_NEAR(unit.Y0 / unit.X0, a * std::pow(m, b - 1), 1e-10 * a * std::pow(m, b - 1));
    EXPECT_NEAR(unit.Y0 / unit.X0 * m, a * std::pow(m, b), 1e-10 * a * std::pow(m, b))
        << "through the fitted line at the mean time";
    // Radial flow's level is the semi-log line's, |m| / ln 10 of the same
    // points: one segment, one permeability on both plots.
    const double level =
        std::fabs(Manager->SemilogChart()->RangeSlope(rs + 1, re + 1, r)) / std::log(10.0);
    EXPECT_NEAR(lines[1].Y0, level, 1e-12 * level);
    EXPECT_NEAR(lines[1].Y1, level, 1e-12 * level);
    // (to the rounding of the two constants: 0.000921 of the derivative's k h /
    // mu against 0.002121 / ln 10 = 0.00092114 of the semi-log slope's)
    const double k = seg.ResultParams->FindByCode("17.3")->Value;
    EXPECT_NEAR(seg.LineParams->FindByCode("17.3")->Value, k, 2e-4 * k);

    // The bands show the segments' ranges on the log-log plot and the own plots.
    const TLogLogSegmentBand& band = *Manager->LogLogBands()[radial];
    EXPECT_TRUE(band.Visible());
    EXPECT_DOUBLE_EQ(band.StartValue(), SeriesX(*Manager->LogLogActual, rs));
    EXPECT_DOUBLE_EQ(band.EndValue(), SeriesX(*Manager->LogLogActual, re));
    EXPECT_DOUBLE_EQ(Manager->PlotBands()[radial]->StartValue(),
                     SeriesX(*Manager->SemilogActual, rs));
}

// The notes of two calculated segments: in English each log-log block lists its
// own segment's results; in Chinese it begins with the segment's name. Symbols
// are right-aligned in their list.
TEST_F(TSeriesManagerTest, ResultNotesPerSegmentAndLanguage) {
    for (const char* language : {"english", "chinese"}) {
        SCOPED_TRACE(language);
        OpenBuildupWithModel(language);
        UseCoordinate(2);
        TModel& model = Model();
        Manager->CreateSegmentBands(model);
        const int radial = SegmentIndex(model, "2");
        const int storage = SegmentIndex(model, "1");
        const auto [rs, re] = PointsBetween(1, 48);
        const auto [ss, se] = PointsBetween(0.002, 0.02);
        Manager->SetSegmentRange(*Manager->LogLogBands()[radial], radial, rs, re);
        Manager->SetSegmentRange(*Manager->LogLogBands()[storage], storage, ss, se);
        Manager->DrawFlowSegments();
        const std::string note = ToUtf8(Manager->LogLogChart()->ResultAnnotation->text());
        const TFlowSegment& r = model.FlowSegments.GetItem(radial);
        const TFlowSegment& s = model.FlowSegments.GetItem(storage);
        const bool chinese = std::string(language) == "chinese";
        EXPECT_EQ(note.find(s.SegmentName) != std::string::npos, chinese) << note;
        EXPECT_EQ(note.find(r.SegmentName) != std::string::npos, chinese) << note;
        // Each block holds its segment's selected line results, in segment order.
        auto convert = [](const std::string&, double v) { return v; };
        const std::string storageLines = ResultLines(*s.LineParams, 2, convert);
        const std::string radialLines = ResultLines(*r.LineParams, 2, convert);
        ASSERT_FALSE(storageLines.empty());
        ASSERT_FALSE(radialLines.empty());
        // (The note is trimmed as it grows: a first line loses its alignment
        // blanks, a last line the blanks of an empty unit.)
        auto body = [](const std::string& lines) {
            const size_t a = lines.find_first_not_of("\n ");
            return lines.substr(a, lines.find_last_not_of("\n ") + 1 - a);
        };
        const size_t a = note.find(body(storageLines));
        const size_t b = note.find(body(radialLines));
        EXPECT_NE(a, std::string::npos) << note;
        EXPECT_NE(b, std::string::npos) << note;
        EXPECT_LT(a, b);
        EXPECT_TRUE(Manager->LogLogChart()->ResultAnnotation->visible());
        // The own plot's note: the result header, then every selected result.
        const std::string own = ToUtf8(Manager->SemilogChart()->ResultAnnotation->text());
        const std::string header = GetMessageText("message123", language);
        EXPECT_EQ(own.rfind(chinese ? header + "(" + r.SegmentName + "):" : header + ":", 0), 0u)
            << own;
        // The line's intercept is shown with its slope, each in its unit: the
        // slope per log cycle, the intercept a pressure.
        TParamItems shown = *r.ResultParams;
        shown[1].Selected = true;
        shown[0].UnitLabel = chinese ? "MPa/周期" : "MPa/cycle"; // the note's language's word
        shown[1].UnitLabel = "MPa";
        EXPECT_NE(own.find(ResultLines(shown, 0, convert)), std::string::npos) << own;
    }
}

// In field units the own plot's note gives the line's slope in psi per cycle
// and its intercept in psi (the plot's pressure axis), not the stored MPa.
TEST_F(TSeriesManagerTest, TheLinesInterceptAndSlopeInTheFieldUnitsOfThePlot) {
    OpenBuildupWithModel("english");
    UseCoordinate(2, "FieldUnit");
    TModel& model = Model();
    Manager->CreateSegmentBands(model);
    const int radial = SegmentIndex(model, "2");
    const auto [rs, re] = PointsBetween(1, 48);
    Manager->SetSegmentRange(*Manager->LogLogBands()[radial], radial, rs, re);
    Manager->DrawFlowSegments();
    const TFlowSegment& r = model.FlowSegments.GetItem(radial);
    const double m = (*r.ResultParams)[0].Value, b = (*r.ResultParams)[1].Value;
    const std::string own = ToUtf8(Manager->SemilogChart()->ResultAnnotation->text());
    const auto after = [&own](const std::string& symbol) {
        const size_t at = own.find(" " + symbol + ":  ");
        return at == std::string::npos ? std::string() : own.substr(at + symbol.size() + 2);
    };
    const double psiPerMPa = 1e6 / 6894.757293168;
    const std::string slope = after("m"), intercept = after("b");
    ASSERT_FALSE(slope.empty()) << own;
    ASSERT_FALSE(intercept.empty()) << own;
    EXPECT_NEAR(std::stod(slope), m * psiPerMPa, 1e-3 * std::fabs(m * psiPerMPa)) << own;
    EXPECT_NEAR(std::stod(intercept), b * psiPerMPa, 1e-5 * std::fabs(b * psiPerMPa)) << own;
    EXPECT_EQ(slope.substr(slope.find_first_not_of(" -+.0123456789e"), 10), "psi/cycle\n") << own;
    EXPECT_EQ(intercept.substr(intercept.find_first_not_of(" -+.0123456789e"), 4), "psi\n") << own;
}

// Every point of the period is drawn where it was measured: the first
// reading keeps its own elapsed time and change; a point at Δt = 0 (a reading
// at the period's start) is drawn on the Cartesian plot at its origin and left
// off every logarithmic plot.
TEST_F(TSeriesManagerTest, ThePeriodsFirstPointIsDrawnWhereItWasMeasured) {
    OpenBuildupWithModel();
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "a reading at the start" : "the first reading after the start");
        TAnalysisDataManager& a = Document().AnalysisData;
        // A reading at the shut-in, or none there: the period's first reading
        // then follows its start.
        TTestDataRecord& h = a.PressureHistory;
        const double start = a.FlowPeriods.Time[static_cast<size_t>(a.PeriodId)];
        int at = 1;
        while (at <= h.Count && h.Time[static_cast<size_t>(at)] < start) {
            ++at;
        }
        const bool there = at <= h.Count && h.Time[static_cast<size_t>(at)] == start;
        if (atStart && !there) {
            h.Time.insert(h.Time.begin() + at, start);
            h.Value.insert(h.Value.begin() + at, h.Value[static_cast<size_t>(at) - 1]);
            ++h.Count;
        } else if (!atStart && there) {
            h.Time.erase(h.Time.begin() + at);
            h.Value.erase(h.Value.begin() + at);
            --h.Count;
        }
        UseCoordinate(1);
        const TData& r = Record();
        ASSERT_GT(r.Count, 3);
        EXPECT_EQ(r.DT[1], r.T[1] - a.FirstPointX);
        EXPECT_EQ(r.DP[1], std::fabs(r.P[1] - a.FirstPointY));
        EXPECT_EQ(r.DT[1] == 0, atStart) << r.DT[1];
        for (TBaseChart* chart : Manager->Charts()) {
            for (const TBaseSeries* series : chart->SeriesList()) {
                for (int i = 0; i < series->Count(); ++i) {
                    const double x = series->XValues()[static_cast<size_t>(i)];
                    const double y = series->YValues()[static_cast<size_t>(i)];
                    EXPECT_TRUE(!IsLogAxis(series->KeyAxis()) || x > 0)
                        << chart->ChartClassName() << " " << x;
                    EXPECT_TRUE(!IsLogAxis(series->ValueAxis()) || y > 0)
                        << chart->ChartClassName() << " " << y;
                }
            }
        }
        // The log-log plot's first point is the first one measured after the
        // start, where it was measured.
        const TBaseSeries& loglog = *Manager->LogLogChart()->SeriesList().front();
        ASSERT_GT(loglog.Count(), 0);
        const int first = atStart ? 2 : 1;
        EXPECT_EQ(loglog.XValues()[0], r.COORDDT[static_cast<size_t>(first)]);
        EXPECT_EQ(loglog.YValues()[0], r.COORDDP[static_cast<size_t>(first)]);
        // The Cartesian plot draws the reading at the start where it lies.
        const TBaseSeries& cartesian = *Manager->CartesianChart()->SeriesList().front();
        ASSERT_GT(cartesian.Count(), 0);
        EXPECT_EQ(cartesian.XValues()[0], r.DT[1]);
    }
}

TEST(SeriesManagerNotes, SymbolsAlignedNumbersFormattedUnitsAfter) {
    TParamItems params;
    struct TRow {
        const char* Code;
        const char* Symbol;
        double Value;
        int Decimals;
        bool Selected, Shown;
    };
    const TRow rows[] = {
        {"17.15", "m", 1, 4, true, true},     {"17.14", "b", 2, 4, true, true},
        {"17.3", "K", 0.05, 4, true, true},   {"17.5", "kh/μ", 12.5, 2, true, true},
        {"17.2", "S", -1.25, 3, false, true}, {"17.4", "kh", 0.5, 3, true, false}};
    for (const TRow& row : rows) {
        TParam& p = params.Add(row.Code);
        p.Symbol = row.Symbol;
        p.Value = row.Value;
        p.Decimals = row.Decimals;
        p.Selected = row.Selected;
        p.Shown = row.Shown;
        p.UnitFactor = 1000;
        p.UnitLabel = "u";
    }
    const std::string text = ResultLines(
        params, 2, [](const std::string& code, double v) { return code == "17.5" ? v / 2 : v; });
    EXPECT_EQ(text,
              "\n   K:  " + FormatNumber(4, 50) + "  u\nkh/μ:  " + FormatNumber(2, 6250) + "  u");
}

// A band edge dragged into another calculated segment goes back to where the
// drag began; a drag inside the free range moves the segment.
TEST_F(TSeriesManagerTest, ABandDraggedIntoAnotherSegmentSnapsBack) {
    OpenBuildupWithModel();
    UseCoordinate(1);
    TModel& model = Model();
    Manager->CreateSegmentBands(model);
    const int radial = SegmentIndex(model, "2");
    const int storage = SegmentIndex(model, "1");
    const auto [ss, se] = PointsBetween(0.002, 0.02);
    const auto [rs, re] = PointsBetween(1, 10);
    Manager->SetSegmentRange(*Manager->LogLogBands()[storage], storage, ss, se);
    Manager->SetSegmentRange(*Manager->LogLogBands()[radial], radial, rs, re);
    Manager->DrawFlowSegments();
    TYYCSDSTChart& chart = *Manager->LogLogChart();
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.replot();
    int selected = 0;
    Manager->OnBandSelected = [&](TChartSeriesManager&, Qt::MouseButton) { ++selected; };

    auto drag = [&](double fromValue, double toValue) {
        const int y = chart.axisRect()->center().y();
        const QPoint from(static_cast<int>(std::lround(chart.xAxis->coordToPixel(fromValue))), y);
        const QPoint to(static_cast<int>(std::lround(chart.xAxis->coordToPixel(toValue))), y);
        QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, chart.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, to);
    };
    const TLogLogSegmentBand& band = *Manager->LogLogBands()[radial];
    const TFlowSegment& seg = model.FlowSegments.GetItem(radial);
    const double start = band.StartValue();
    // Into the storage segment: back to the start, the results computed again.
    drag(start, SeriesX(*Manager->LogLogActual, (ss + se) / 2));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(seg.StartDotNum, rs);
    EXPECT_EQ(seg.EndDotNum, re);
    EXPECT_DOUBLE_EQ(band.StartValue(), start);
    EXPECT_TRUE(seg.Calced);
    // Into the free range between the two: the segment starts there.
    const int free = (se + rs) / 2;
    drag(start, SeriesX(*Manager->LogLogActual, free));
    EXPECT_EQ(seg.StartDotNum, free);
    EXPECT_EQ(seg.EndDotNum, re);
    EXPECT_TRUE(seg.Calced);
    chart.hide();
}

// Results and pictures go into the document; a PNG picture comes back from the
// saved file byte for byte.
TEST_F(TSeriesManagerTest, SegmentResultsAndPicturesAreStored) {
    OpenBuildupWithModel();
    UseCoordinate(2);
    Session.StoreChartPictures = true;
    TModel& model = Model();
    Manager->CreateSegmentBands(model);
    const int radial = SegmentIndex(model, "2");
    const auto [rs, re] = PointsBetween(1, 48);
    Manager->SetSegmentRange(*Manager->PlotBands()[radial], radial, rs, re);
    Manager->DrawFlowSegments();
    Manager->SaveSegmentResults();

    TAbstractTavixFile& file = *Document().DocumentFile;
    const TFlowSegment& seg = model.FlowSegments.GetItem(radial);
    TParam k("17.3");
    // (Results are stored with 15 significant digits.)
    ASSERT_TRUE(LoadResultParam(file, "17.3", 8, 0, 1, k, "StandUnit"));
    const double resultK = seg.ResultParams->FindByCode("17.3")->Value;
    EXPECT_NEAR(k.Value, resultK, 1e-14 * resultK);
    TParam lineK("17.3");
    ASSERT_TRUE(LoadResultParam(file, "17.3", 92, 0, 1, lineK, "StandUnit"));
    const double lineResultK = seg.LineParams->FindByCode("17.3")->Value;
    EXPECT_NEAR(lineK.Value, lineResultK, 1e-14 * lineResultK);

    TChartPictureList pictures;
    file.ReadChartPictures(pictures);
    ASSERT_EQ(pictures.size(), 2u) << "the semi-log and the log-log plot";
    for (const TChartPictureRecord& p : pictures) {
        EXPECT_EQ(p.PictureFormat, "png");
        EXPECT_EQ(StoredPictureFormat(p), "png");
        EXPECT_FALSE(
            QImage::fromData(p.Picture.data(), static_cast<int>(p.Picture.size()), "PNG").isNull());
        EXPECT_EQ(p.ChartName, p.ChartTypeId == 8 ? "TBDSTChart" : "TYYCSDSTChart");
    }

    Session.Save();
    const std::filesystem::path path = Session.FileName();
    Manager.reset();
    Session.Close();
    Session.Open(path);
    TChartPictureList back;
    Session.DataManager()->DocumentFile->ReadChartPictures(back);
    EXPECT_EQ(back, pictures);

    // Nothing is stored while the switch is off or the document has no changes.
    Manager = std::make_unique<TChartSeriesManager>(Session, &Context);
    Session.StoreChartPictures = false;
    Session.SetModified(true);
    Manager->SaveChartPicture(*Manager->CartesianChart(), 2, 1, 0);
    Session.StoreChartPictures = true;
    Session.SetModified(false);
    Manager->SaveChartPicture(*Manager->CartesianChart(), 2, 1, 0);
    Session.DataManager()->DocumentFile->ReadChartPictures(back);
    EXPECT_EQ(back.size(), 2u);
}

// A line of a document read on normalised pseudo-pressure stores its pressures
// on the pressure scale and their pseudo-pressures under their own codes; a
// value outside the table is refused with the table's range and not stored.
TEST_F(TSeriesManagerTest, GasLinePressuresAreStoredOnThePressureScale) {
    OpenBuildupWithModel();
    UseCoordinate(2);
    TModel& model = Model();
    Manager->CreateSegmentBands(model);
    const int radial = SegmentIndex(model, "2");
    const auto [rs, re] = PointsBetween(1, 48);
    Manager->SetSegmentRange(*Manager->PlotBands()[radial], radial, rs, re);
    Manager->DrawFlowSegments();
    // A table whose pseudo-pressure is twice the pressure, 0 to 40 MPa: the
    // pressure of a pseudo-pressure m is m / 2.
    TBaseDataManager& base = Document().BaseData;
    base.TestInfos.LiquidAMethod = 0;
    TMPDataRecord& table = base.PseudoPressureTable;
    table.Pressure.clear();
    table.PseudoPressure.clear();
    for (int i = 0; i <= 40; ++i) {
        table.Pressure.push_back(i);
        table.PseudoPressure.push_back(2.0 * i);
    }
    table.Count = 40;
    std::vector<std::string> said;
    Manager->ShowRefusal = [&said](const std::string& text) { said.push_back(text); };
    const TFlowSegment& seg = model.FlowSegments.GetItem(radial);
    struct TCase {
        const char* Code;
        const char* PseudoCode;
        double Pseudo;
        std::optional<double> Pressure; // none: refused
    };
    const TCase cases[] = {{"17.7", "17.27", 50.0, 25.0},
                           {"17.11", "17.31", 47.5, 23.75},
                           {"17.8", "17.28", 81.0, std::nullopt},
                           {"17.19", "17.32", -1.0, std::nullopt}};
    for (const TCase& c : cases) {
        TParam* result = seg.ResultParams->FindByCode(c.Code);
        ASSERT_NE(result, nullptr) << c.Code;
        result->Value = c.Pseudo;
        result->Selected = true;
    }
    Manager->SaveSegmentResults();
    TAbstractTavixFile& file = *Document().DocumentFile;
    for (const TCase& c : cases) {
        TParam pressure(c.Code), pseudo(c.PseudoCode);
        const bool stored = LoadResultParam(file, c.Code, 8, 0, 1, pressure, "StandUnit");
        const bool pseudoStored = LoadResultParam(file, c.PseudoCode, 8, 0, 1, pseudo, "StandUnit");
        ASSERT_EQ(stored, c.Pressure.has_value()) << c.Code;
        ASSERT_EQ(pseudoStored, c.Pressure.has_value()) << c.PseudoCode;
        if (c.Pressure) {
            EXPECT_NEAR(pressure.Value, *c.Pressure, 1e-9) << c.Code;
            EXPECT_NEAR(pseudo.Value, c.Pseudo, 1e-12) << c.PseudoCode;
        }
    }
    // Each refused value said once, with the table's range; not again on the
    // next filing.
    ASSERT_EQ(said.size(), 2u);
    for (const std::string& text : said)
        EXPECT_NE(text.find("80"), std::string::npos) << text;
    for (const char* symbol : {"(p1h)", "(pA)"})
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                [symbol](const std::string& text) {
                                    return text.find(symbol) != std::string::npos;
                                }),
                  1)
            << symbol;
    Manager->SaveSegmentResults();
    EXPECT_EQ(said.size(), 2u);
}

TEST_F(TSeriesManagerTest, EqualDecadeAxesOnASquarePlot) {
    OpenBuildupWithModel();
    TYYCSDSTChart& chart = *Manager->LogLogChart();
    for (TBaseSeries* s : chart.SeriesList())
        s->Clear();
    Manager->LogLogActual->AddPoints({0, 1, 100}, {0, 10, 20});
    // A plot whose axis rectangle is square (the title takes a row above it).
    chart.axisRect()->setAutoMargins(QCP::msNone);
    chart.axisRect()->setMargins(QMargins(50, 50, 50, 50));
    chart.setViewport(QRect(0, 0, 400, 400));
    chart.replot();
    const int taller = AxisPixelLength(chart.xAxis) - AxisPixelLength(chart.yAxis);
    chart.setViewport(QRect(0, 0, 400, 400 + taller));
    chart.replot();
    ASSERT_EQ(AxisPixelLength(chart.xAxis), AxisPixelLength(chart.yAxis));
    Manager->SetEqualDecadeAxes(chart);
    EXPECT_NEAR(std::log10(chart.xAxis->range().lower), -0.5, 1e-12);
    EXPECT_NEAR(std::log10(chart.xAxis->range().upper), 2.5, 1e-12);
    const double centre = 0.5 * (1 + std::log10(20.0));
    EXPECT_NEAR(std::log10(chart.yAxis->range().lower), centre - 1.5, 1e-12);
    EXPECT_NEAR(std::log10(chart.yAxis->range().upper), centre + 1.5, 1e-12);
}

// pD of tools/model-curve at the given dimensionless times, for the model's
// storage and skin.
std::vector<double> ModelCurve(double cd, double skin, const std::vector<double>& tD) {
    std::ostringstream cmd;
    cmd.precision(17);
    cmd << TAVIX_MODEL_CURVE << " AAAAAAAAAA 9.1=" << cd << " 17.2=" << skin << " --exact --tD ";
    for (size_t i = 0; i < tD.size(); ++i)
        cmd << (i ? "," : "") << tD[i];
    std::vector<double> pD;
    FILE* out = ::popen(cmd.str().c_str(), "r");
    if (!out)
        return pD;
    char line[256];
    bool header = true;
    while (std::fgets(line, sizeof line, out)) {
        if (header) {
            header = false;
            continue;
        }
        double t = 0, p = 0, d = 0;
        if (std::sscanf(line, "%lf,%lf,%lf", &t, &p, &d) == 3)
            pD.push_back(p);
    }
    ::pclose(out);
    return pD;
}

// The model's curves on the log-log plots equal tools/model-curve at the same
// times, after the model's time and pressure factors (the buildup's first 24 h
// see one rate step of the general superposition). The plots pass the time
// through tD/CD: the last bit that costs is amplified by the cancelling terms of
// the Stehfest sum, to some 1e-12 in pD; 1e-10 holds it.
TEST_F(TSeriesManagerTest, ModelCurvesEqualTheModelCurveTool) {
    OpenBuildupWithModel();
    TModel& model = Model();
    // The model as the document gave it: the drawing makes its dimensionless
    // values from its parameters itself.
    Manager->DrawModelCurvesLogLog(false);
    const TWellDataRecord& well = Session.AnalysisParams;
    model.ToDimensionless(well);
    const double cd = model.DimensionlessParams.GetItem(0).Value;
    const double skin = model.DimensionlessParams.FindByCode("17.2")->Value;
    const double tf = model.TimeFactor(well);
    const double pf = model.PressureFactor(well);
    ASSERT_GT(cd, 0);
    // The shut-in after 24 h of one rate: the buildup is the Horner
    // superposition pD(tp) + pD(dt) - pD(tp + dt) of the tool's drawdown curve,
    // before and after an elapsed time of 24 h alike.
    const double tpD = tf * 24;
    const auto buildup = [&](std::vector<double> dtD) {
        std::vector<double> later = dtD;
        for (double& x : later)
            x += tpD;
        const std::vector<double> a = ModelCurve(cd, skin, dtD);
        const std::vector<double> b = ModelCurve(cd, skin, later);
        const double c = ModelCurve(cd, skin, {tpD}).at(0);
        std::vector<double> p(a.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            p[i] = c + a[i] - b[i];
        return p;
    };

    const TBaseSeries& curve = *Manager->LogLogModel;
    std::vector<double> t, dp, tD;
    for (int i = 0; i < curve.Count(); ++i) {
        t.push_back(curve.XValues()[static_cast<size_t>(i)]);
        dp.push_back(curve.YValues()[static_cast<size_t>(i)]);
        tD.push_back(tf * t.back());
    }
    ASSERT_GT(t.size(), 130u) << "30 points per decade over the period";
    ASSERT_GT(t.back(), 24);
    const std::vector<double> pD = buildup(tD);
    ASSERT_EQ(pD.size(), t.size());
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_NEAR(dp[i], pD[i] / pf, 1e-6 * pD[i] / pf) << "t = " << t[i];

    // The dimensionless plot: tD/CD against pD.
    Manager->DrawModelCurvesDimensionless(false, true);
    const TBaseSeries& dimensionless = *Manager->DimensionlessModel;
    std::vector<double> y, xD;
    for (int i = 0; i < dimensionless.Count(); ++i) {
        y.push_back(dimensionless.YValues()[static_cast<size_t>(i)]);
        xD.push_back(dimensionless.XValues()[static_cast<size_t>(i)] * cd);
    }
    const std::vector<double> pD2 = buildup(xD);
    ASSERT_EQ(pD2.size(), y.size());
    for (size_t i = 0; i < y.size(); ++i)
        EXPECT_NEAR(y[i], pD2[i], 1e-6 * pD2[i]);
}

// pD of tools/model-curve for the model as the well record makes it
// dimensionless, at the elapsed times dt[1..count] (h) of a period that starts
// 24 h after the first rate: pD(dt), pD(24 + dt) and pD(24), with the model's
// time and pressure factors and the record's rate.
struct TAfter24 {
    double Pf = 0, Q = 0;
    std::vector<double> Now, Later;
    double At24 = 0;
};
TAfter24 CurvesAfter24(TModel& model, const TWellDataRecord& well, const TaryDouble& dt,
                       size_t count) {
    model.ToDimensionless(well);
    const double cd = model.DimensionlessParams.GetItem(0).Value;
    const double skin = model.DimensionlessParams.FindByCode("17.2")->Value;
    const double tf = model.TimeFactor(well);
    std::vector<double> a, b;
    for (size_t i = 1; i <= count; ++i) {
        a.push_back(tf * dt[i]);
        b.push_back(tf * (24 + dt[i]));
    }
    TAfter24 c;
    c.Pf = model.PressureFactor(well);
    c.Q = std::abs(well.q());
    c.Now = ModelCurve(cd, skin, a);
    c.Later = ModelCurve(cd, skin, b);
    c.At24 = ModelCurve(cd, skin, {tf * 24}).at(0);
    EXPECT_EQ(c.Now.size(), count);
    EXPECT_EQ(c.Later.size(), count);
    return c;
}

// The second period of the two-rate test (100 m3/d for 24 h, then 50 m3/d) in
// coordinate system 5: the model curve is the superposed change from the
// period's start, Δp = [50 pD(Δt) - 100 (pD(24 + Δt) - pD(24))] / (q pf) with pD
// of tools/model-curve, plotted at the multi-rate time Δt (24/(24 + Δt))^2 as the
// points are; its derivative is the log derivative along that time.
TEST_F(TSeriesManagerTest, MultiRateModelCurveFollowsThePointsSuperpositionTime) {
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    spec.Test = TDemoTest::TwoRate;
    Open(spec);
    ASSERT_EQ(Session.CurrentState.CurrentPeriodId, 2);
    UseCoordinate(5);
    const TData& r = Record();
    ASSERT_GT(r.Count, 20);
    Manager->DrawModelCurvesLogLog(false);
    const TaryDouble dt = ModelTimeGrid(r.DT);
    const TBaseSeries& curve = *Manager->LogLogModel;
    // The multi-rate time turns back after 24 h: the curve stops at the first
    // point where it does, as the points do.
    const auto count = static_cast<size_t>(curve.Count());
    ASSERT_GT(count, 100u);
    ASSERT_LT(count, dt.size() - 1);
    EXPECT_NEAR(dt[count], 24, 3);
    const TAfter24 p = CurvesAfter24(Model(), Session.AnalysisParams, dt, count);
    ASSERT_EQ(p.Now.size(), count);
    std::vector<double> x(count), y(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = dt[i + 1];
        x[i] = t * (24 / (24 + t)) * (24 / (24 + t));
        y[i] = (50 * p.Now[i] - 100 * (p.Later[i] - p.At24)) / (p.Q * p.Pf);
        EXPECT_NEAR(curve.XValues()[i], x[i], 1e-12 * x[i]) << "dt = " << t;
        EXPECT_NEAR(curve.YValues()[i], y[i], 1e-6 * std::abs(y[i])) << "dt = " << t;
    }
    EXPECT_LT(x[count - 1], x[count - 2]);
    // The derivative: d y / d ln x between neighbours, in the middle of the curve.
    const TBaseSeries& derivative = *Manager->LogLogModelDerivative;
    for (size_t i = 20; i + 20 < x.size(); i += 15) {
        const double slope = (y[i + 1] - y[i - 1]) / std::log(x[i + 1] / x[i - 1]);
        EXPECT_NEAR(derivative.YValues()[i], std::abs(slope), 0.03 * std::abs(slope)) << i;
    }
}

// The buildup after 24 h of one rate in coordinate systems 2 and 3: the model
// curve is the Horner superposition pD(Δt) + pD(24) - pD(24 + Δt) of
// tools/model-curve at the times Δt/(24 + Δt) and 24 Δt/(24 + Δt) of the points.
TEST_F(TSeriesManagerTest, BuildupModelCurveInHornerAndEquivalentTime) {
    OpenBuildupWithModel();
    for (const int number : {2, 3}) {
        SCOPED_TRACE(number);
        UseCoordinate(number);
        Manager->DrawModelCurvesLogLog(false);
        const TaryDouble dt = ModelTimeGrid(Record().DT);
        const TBaseSeries& curve = *Manager->LogLogModel;
        ASSERT_EQ(static_cast<size_t>(curve.Count()), dt.size() - 1);
        const TAfter24 p = CurvesAfter24(Model(), Session.AnalysisParams, dt, dt.size() - 1);
        ASSERT_EQ(p.Later.size(), dt.size() - 1);
        for (size_t i = 0; i + 1 < dt.size(); i += 7) {
            const double t = dt[i + 1];
            const double x = (number == 2 ? 1 : 24) * t / (24 + t);
            const double y = (p.Now[i] + p.At24 - p.Later[i]) / p.Pf;
            EXPECT_NEAR(curve.XValues()[i], x, 1e-12 * x) << "dt = " << t;
            EXPECT_NEAR(curve.YValues()[i], y, 1e-6 * y) << "dt = " << t;
        }
    }
}

} // namespace
} // namespace tavix
