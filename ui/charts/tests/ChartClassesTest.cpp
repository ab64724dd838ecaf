// The plot classes on the offscreen platform: the examples of their rules, the
// fits against numpy.polyfit, the lines they draw, notes, the marks tip and the
// titles from the coordinate files.

#include "ChartTestSupport.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/model/Coordinate.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartSeries.h"

#include <cmath>
#include <filesystem>
#include <map>

namespace tavix {
namespace {

using test::TChartTest;

class ChartClasses : public TChartTest {};

// The values the rules of the plots are specified with, in one table.
TEST_F(ChartClasses, ExamplesOfTheRules) {
    // Fitted power law on the PPD plot across 0.01..1000.
    auto ppd = Make<TPPDChart>();
    ppd->xAxis->setRange(0.01, 1000);
    ppd->AddFitLine(0.5, 3);
    ASSERT_EQ(ppd->FittedLines.Count(), 1);
    const TChartLineTool::TLine fit = ppd->FittedLines.Line(0);
    EXPECT_DOUBLE_EQ(fit.X0, 0.01);
    EXPECT_NEAR(fit.Y0, 0.3, 1e-12);
    EXPECT_DOUBLE_EQ(fit.X1, 1000);
    EXPECT_NEAR(fit.Y1, 94.868, 5e-4);

    // SetAxesRange of the Cartesian plot and the margins of the others.
    struct TRange {
        const char* Class;
        double YMin, YMax, XMin, XMax;
        double Left0, Left1, Bottom0, Bottom1;
    };
    const TRange ranges[] = {
        {"TXXTChart", 2.5, 7.5, 0.3, 9.6, 2.499, 7.501, 0, 10},
        // The slug test's integral plot against lg t: the points left of -2 on
        // the plot (the bottom's whole number below them, not towards zero).
        {"TXXTChart", 0.12, 0.23, -2.699, 0.602, 0.119, 0.231, -3, 1},
        {"TXXLChart", 0.005, 1, 0.3, 9.6, 0.005, 1.001, 0.29, 9.601},
        {"TXXLChart", -2, 1, 0.3, 9.6, -2.001, 1.001, 0.29, 9.601},
        {"TXXLChart", 3, 4, 0.3, 9.6, 2.99, 4.001, 0.29, 9.601},
        // A twentieth of the pressure span above and below the points.
        {"TBDSTChart", 3, 4, 0.05, 350, 2.94, 4.05, 0.01, 1000},
        {"TPPDChart", 0.05, 3, 0.05, 350, 0.01, 10, 0.01, 1000},
    };
    for (const TRange& r : ranges) {
        SCOPED_TRACE(r.Class);
        auto chart = CreateChartByClassName(r.Class, nullptr, &Context);
        ASSERT_TRUE(chart->SetAxesRange(r.YMin, r.YMax, r.XMin, r.XMax));
        EXPECT_NEAR(chart->yAxis->range().lower, r.Left0, 1e-12);
        EXPECT_NEAR(chart->yAxis->range().upper, r.Left1, 1e-12);
        EXPECT_NEAR(chart->xAxis->range().lower, r.Bottom0, 1e-12);
        EXPECT_NEAR(chart->xAxis->range().upper, r.Bottom1, 1e-12);
    }

    // Eight decades on the log-log plots: labels every other decade on the left
    // (base 100), every decade on the bottom (base 10).
    for (const char* name : {"TWYCSDSTChart", "TYYCSDSTChart"}) {
        auto chart = CreateChartByClassName(name, nullptr, &Context);
        chart->SetAxesRange(2e-3, 5e4, 2e-3, 5e4);
        EXPECT_DOUBLE_EQ(chart->yAxis->range().lower, 1e-3);
        EXPECT_DOUBLE_EQ(chart->yAxis->range().upper, 1e5);
        EXPECT_EQ(AxisLogBase(chart->yAxis), 100) << name;
        EXPECT_EQ(AxisLogBase(chart->xAxis), 10) << name;
    }

    // The degenerate ranges of the axis rule on a chart axis.
    auto xxt = Make<TXXTChart>();
    const std::tuple<double, double, double, double> degenerate[] = {
        {0, 0, -1, 1}, {3, 3, 0, 6}, {-2, -2, -4, 0}, {1, 1 + 1e-14, 0, 2}};
    for (const auto& [lo, hi, want0, want1] : degenerate) {
        SetChartLeftAxisRange(*xxt, 4, lo, hi);
        EXPECT_NEAR(xxt->yAxis->range().lower, want0, 1e-12);
        EXPECT_NEAR(xxt->yAxis->range().upper, want1, 1e-12);
    }
    SetChartLeftAxisRange(*xxt, 4, 0, 0);
    EXPECT_DOUBLE_EQ(AxisIncrement(xxt->yAxis), 0.5);

    // Equal decades: x 1..1000 and y 1..10 on a square log-log plot.
    auto loglog = Make<TYYFZQTChart>(500, 500);
    loglog->plotLayout()->remove(loglog->TitleElement());
    loglog->plotLayout()->simplify();
    loglog->axisRect()->setAutoMargins(QCP::msNone);
    loglog->axisRect()->setMargins(QMargins(100, 100, 100, 100));
    loglog->replot();
    ASSERT_EQ(AxisPixelLength(loglog->xAxis), 300);
    ASSERT_EQ(AxisPixelLength(loglog->yAxis), 300);
    TAcademicCurveSeries curve(*loglog, "", 5);
    curve.AddPoints({0, 1, 1000}, {0, 1, 10});
    loglog->xAxis->setRange(1, 1000);
    ASSERT_TRUE(SetEqualScaleAxes(*loglog));
    EXPECT_NEAR(loglog->yAxis->range().lower, 0.1, 1e-12);
    EXPECT_NEAR(loglog->yAxis->range().upper, 100, 1e-10);

    // The radius of investigation in the marks tip (see MarksTip below).
    EXPECT_NEAR(RadiusOfInvestigation(10, 0.5, 0.2, 1, 0.001), 16.8427, 5e-5);
}

TEST_F(ChartClasses, BoundsAreSetInOneStep) {
    // The axis at [10, 20] taking [30, 40] never passes through an inverted or
    // swapped range.
    auto chart = Make<TXXTChart>();
    chart->yAxis->setRange(10, 20);
    std::vector<QCPRange> seen;
    QObject::connect(chart->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged),
                     [&](const QCPRange& r) { seen.push_back(r); });
    SetChartLeftAxisRange(*chart, 5, 30, 40);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].lower, 30);
    EXPECT_EQ(seen[0].upper, 40);
    EXPECT_DOUBLE_EQ(AxisIncrement(chart->yAxis), 2);
}

// The reference values written by tests/data/make_fit_reference.py.
struct TFitReference {
    TData Record;
    int First = 0, Last = 0;
    TJson Json;
};

TFitReference ReadFitReference() {
    TFitReference ref;
    ref.Json = TJson::parse(
        ReadFileBytes(std::filesystem::path(TAVIX_TEST_DATA_DIR) / "fit_reference.json"));
    ref.First = ref.Json["first"].get<int>();
    ref.Last = ref.Json["last"].get<int>();
    TData& r = ref.Record;
    r.Count = ref.Json["count"].get<int>();
    const std::map<std::string, TaryDouble*> arrays = {{"T", &r.T},
                                                       {"P", &r.P},
                                                       {"DT", &r.DT},
                                                       {"COORDDT", &r.COORDDT},
                                                       {"COORDDP", &r.COORDDP},
                                                       {"DP", &r.DP},
                                                       {"DP_DT", &r.DP_DT},
                                                       {"DPDT_DT", &r.DPDT_DT},
                                                       {"QMLDT", &r.QMLDT},
                                                       {"SLPD", &r.SLPD},
                                                       {"SXXLDT", &r.SXXLDT},
                                                       {"XXLDT", &r.XXLDT},
                                                       {"BDSDT", &r.BDSDT}};
    for (const auto& [name, array] : arrays) {
        *array = ref.Json["record"][name].get<TaryDouble>();
    }
    return ref;
}

TEST_F(ChartClasses, RecordFitsEqualPolyfitOnTheTransformedArrays) {
    const TFitReference ref = ReadFitReference();
    for (const int coordinate : {1, 5}) {
        Context.CoordinateNumber = coordinate;
        const TJson& cases = ref.Json[coordinate == 1 ? "cases" : "cases5"];
        for (const auto& [name, want] : cases.items()) {
            SCOPED_TRACE(name + " in coordinate system " + std::to_string(coordinate));
            auto chart = CreateChartByClassName(name, nullptr, &Context);
            ASSERT_NE(chart, nullptr);
            const double slope = chart->RangeSlope(ref.First, ref.Last, ref.Record);
            const double intercept = chart->RangeIntercept(ref.First, ref.Last, ref.Record);
            EXPECT_NEAR(slope, want["slope"].get<double>(),
                        1e-10 * std::max(1.0, std::fabs(want["slope"].get<double>())));
            EXPECT_NEAR(intercept, want["intercept"].get<double>(),
                        1e-10 * std::max(1.0, std::fabs(want["intercept"].get<double>())));
        }
    }
    // The history and data-editing plots fit nothing; the dimensional log-log
    // plots answer 0 for a range beyond the record.
    for (const char* name : {"TCSQTChart", "TDataEditChart"}) {
        auto chart = CreateChartByClassName(name, nullptr, &Context);
        EXPECT_EQ(chart->RangeSlope(ref.First, ref.Last, ref.Record), 0);
        EXPECT_EQ(chart->RangeIntercept(ref.First, ref.Last, ref.Record), 0);
    }
    TYYCSDSTChart loglog(nullptr, &Context);
    EXPECT_EQ(loglog.RangeSlope(2, ref.Record.Count + 1, ref.Record), 0);
}

TEST_F(ChartClasses, PlotFitsUseTheAxisTransform) {
    const TFitReference ref = ReadFitReference();
    const TData& r = ref.Record;
    const int n = r.Count;
    const std::pair<const char*, const char*> classes[] = {
        {"TXXTChart", "linear"},    {"TQMLTChart", "linear"}, {"TBDSTChart", "semilog"},
        {"TPPDChart", "loglog"},    {"TSLPDChart", "loglog"}, {"TYYCSDSTChart", "loglog"},
        {"TWYCSDSTChart", "loglog"}};
    for (const auto& [name, kind] : classes) {
        SCOPED_TRACE(name);
        auto chart = CreateChartByClassName(name, nullptr, &Context);
        const TaryDouble& y = std::string(kind) == "loglog" ? r.DP_DT : r.P;
        const TJson& want = ref.Json["plot"][kind];
        EXPECT_NEAR(chart->PlotSlope(n, r.DT, y), want["slope"].get<double>(), 1e-10);
        EXPECT_NEAR(chart->PlotIntercept(n, r.DT, y), want["intercept"].get<double>(),
                    1e-10 * std::fabs(want["intercept"].get<double>()));
    }
}

TEST_F(ChartClasses, FittedSlopeAndReferenceLines) {
    // The history plot puts its fitted line among the slope lines; a zero
    // intercept starts it at the origin.
    auto history = Make<TCSQTChart>();
    history->xAxis->setRange(5, 20);
    history->AddFitLine(2, 0);
    history->AddFitLine(2, 1);
    ASSERT_EQ(history->SlopeLines.Count(), 2);
    EXPECT_EQ(history->FittedLines.Count(), 0);
    const auto origin = history->SlopeLines.Line(0);
    EXPECT_EQ(origin.X0, 0);
    EXPECT_EQ(origin.Y0, 0);
    EXPECT_EQ(origin.X1, 20);
    EXPECT_EQ(origin.Y1, 40);
    const auto shifted = history->SlopeLines.Line(1);
    EXPECT_EQ(shifted.X0, 5);
    EXPECT_EQ(shifted.Y0, 11);

    // Reference lines of the log-log plot through (0 -> 0.0001, 5), replacing
    // the previous ones.
    auto loglog = Make<TYYCSDSTChart>();
    loglog->xAxis->setRange(1e-3, 1e3);
    loglog->DrawReferenceLines(1, 1);
    loglog->DrawReferenceLines(0, 5);
    ASSERT_EQ(loglog->ReferenceLines.Count(), 2);
    const auto flat = loglog->ReferenceLines.Line(0);
    EXPECT_DOUBLE_EQ(flat.X0, 0.0001);
    EXPECT_DOUBLE_EQ(flat.Y0, 5);
    EXPECT_DOUBLE_EQ(flat.Y1, 5);
    const auto unit = loglog->ReferenceLines.Line(1);
    EXPECT_NEAR(unit.Y0 / unit.X0, 5 / 0.0001, 1e-6);
    EXPECT_NEAR(unit.Y1 / unit.X1, 5 / 0.0001, 1e-6);
    // A slope line on a log-log plot keeps its slope in decades.
    loglog->AddSlopeLine(0.5, 0, 2);
    const auto half = loglog->SlopeLines.Line(0);
    EXPECT_NEAR(std::log10(half.Y1 / half.Y0) / std::log10(half.X1 / half.X0), 0.5, 1e-12);

    // The semi-log plot draws each line as one more computed series of
    // p = s lg x + b.
    auto semilog = Make<TBDSTChart>();
    semilog->xAxis->setRange(0.01, 1000);
    semilog->AddFitLine(-2, 30);
    semilog->AddSlopeLine(-1, 10, 20);
    ASSERT_EQ(semilog->LineSeries().size(), 2u);
    EXPECT_EQ(semilog->LineIntercept, 21);
    for (const QCPGraphData& point : *semilog->LineSeries()[0]->data()) {
        ASSERT_NEAR(point.value, -2 * std::log10(point.key) + 30, 1e-9);
    }
    EXPECT_GT(semilog->LineSeries()[0]->data()->size(), 990);
    semilog->RemoveLineSeries();
    EXPECT_TRUE(semilog->LineSeries().empty());
}

// A note is drawn over the curves, inside the axis rect whatever its length: one that would
// cross the right or bottom edge moves back by its measured size, one wider
// than the rect takes a smaller font and starts at the rect's left edge; the
// place it was put stays, for a larger plot.
TEST_F(ChartClasses, NotesAreDrawnInsideTheirPlot) {
    auto chart = Make<TXXLChart>(360, 300);
    TChartNote* note = chart->ResultAnnotation;
    note->setVisible(true);
    // Over the curves: a curve added after the note crosses no line of it.
    const QCPGraph* curve = chart->addGraph();
    EXPECT_GT(note->layer()->index(), curve->layer()->index());
    const QString wideLine = QStringLiteral("Mobility-thickness 520.2788 mD.m/mPa.s");
    struct TCase {
        const char* Name;
        QString Text;
        QPointF At; // viewport ratio
        bool Moves, Shrinks;
    };
    const TCase cases[] = {
        {"a short note keeps its place",
         QStringLiteral("Slope 0.4892"),
         {0.40, 0.30},
         false,
         false},
        {"one above the rect moves down", QStringLiteral("Slope 0.4892"), {0.40, 0.0}, true, false},
        {"a wide line moves it left",
         QStringLiteral("Build-up analysis:\n") + wideLine,
         {0.40, 0.15},
         true,
         false},
        {"the last line moves it up",
         QStringLiteral("pi: 25.0000 MPa\nS: 2.163\nC: 0.3"),
         {0.20, 0.90},
         true,
         false},
        {"wider than the plot: smaller, from the left",
         wideLine + QStringLiteral(" (0.9712 MPa)"),
         {0.40, 0.15},
         true,
         true},
    };
    for (const TCase& c : cases) {
        note->setText(c.Text);
        note->position->setCoords(c.At);
        chart->replot();
        const QRect room = chart->axisRect()->rect();
        const TChartNote::TPlacement placed = note->Placement();
        EXPECT_TRUE(QRectF(room).contains(placed.Box))
            << c.Name << ": the box " << placed.Box.left() << ".." << placed.Box.right() << " x "
            << placed.Box.top() << ".." << placed.Box.bottom() << " in " << room.left() << ".."
            << room.right() << " x " << room.top() << ".." << room.bottom();
        EXPECT_EQ(!placed.Offset.isNull(), c.Moves) << c.Name;
        EXPECT_EQ(placed.Font.pointSizeF() < note->font().pointSizeF(), c.Shrinks) << c.Name;
        // The text measured in the font it is drawn with fits the box.
        const QRect text = QFontMetrics(placed.Font, chart.get())
                               .boundingRect(0, 0, 0, 0, Qt::TextDontClip, c.Text);
        EXPECT_LE(text.width(), placed.Box.width()) << c.Name;
        EXPECT_EQ(note->position->coords(), c.At) << c.Name << ": drawing moved the note";
    }
}

TEST_F(ChartClasses, NotesAndTheirIds) {
    auto chart = Make<TXXTChart>();
    EXPECT_EQ(chart->MaxNoteId(), 0);
    const auto add = [&](int tag) {
        auto* note = new TChartNote(chart.get());
        note->Tag = tag;
        return chart->GetNote(chart->AddNote(note));
    };
    EXPECT_EQ(add(-1)->Tag, 1); // the first note of a plot
    chart->DeleteAllNotes();
    for (int tag : {5, 9, 2}) {
        add(tag);
    }
    EXPECT_EQ(add(-1)->Tag, 10);

    std::vector<int> deleted;
    chart->OnDeleteNoteRow = [&](TBaseChart& c, int id) {
        EXPECT_EQ(c.ChartTypeId(), 2);
        deleted.push_back(id);
    };
    // Nothing selected, or a selection that is no note of the plot: nothing changes.
    chart->DeleteSelectedNote();
    auto* stranger = new TChartNote(chart.get()); // an item of the plot, no note of it
    stranger->Tag = 77;
    chart->SelectNote(stranger);
    chart->DeleteSelectedNote();
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(chart->NoteCount(), 4);
    chart->SelectNote(chart->GetNote(1));
    chart->DeleteSelectedNote();
    EXPECT_EQ(deleted, std::vector<int>{9});
    chart->SlopeLines.AddLine(0, 0, 1, 1);
    chart->DeleteAllNotes();
    EXPECT_EQ(deleted, (std::vector<int>{9, 10, 2, 5}));
    EXPECT_EQ(chart->NoteCount(), 0);
    EXPECT_EQ(chart->SlopeLines.Count(), 0);
}

TEST_F(ChartClasses, FitSelectedPointsNeedsTwoPoints) {
    auto chart = Make<TXXTChart>();
    chart->xAxis->setRange(0, 10);
    TActualCurveSeries series(*chart, "DT;P", 2);
    series.AddPoints({0, 1, 2, 3, 4}, {0, 3, 5, 7, 9});
    TBaseChart::TPickedFit fit;
    EXPECT_FALSE(chart->FitSelectedPoints(series, {2}, fit));
    EXPECT_EQ(chart->FittedLines.Count(), 0);
    ASSERT_TRUE(chart->FitSelectedPoints(series, {0, 3}, fit));
    EXPECT_NEAR(fit.Slope, 2, 1e-12);
    EXPECT_NEAR(fit.Intercept, 1, 1e-12);
    EXPECT_EQ(fit.LastValue, 9);
    ASSERT_EQ(chart->FittedLines.Count(), 1);
    EXPECT_NEAR(chart->FittedLines.Line(0).Y1, 21, 1e-12);
}

TEST_F(ChartClasses, MarksTipWritesPointAndRadius) {
    auto loglog = Make<TYYCSDSTChart>();
    TActualCurveSeries series(*loglog, "COORDDT;COORDDP", 3);
    series.SetTitle("实测压差");
    series.AddPoints({0, 0.5, 2}, {0, 1.25, 3});
    // No model: the three lines only.
    EXPECT_EQ(loglog->MarksTipText(series, 0), "实测压差\r\nX Axis = 0.50\r\nY Axis = 1.25");
    Context.ModelCurrent = true;
    Context.Permeability = 10;
    Context.Porosity = 0.2;
    Context.Viscosity = 1;
    Context.TotalCompressibility = 0.001;
    Context.HasPeriodStart = true;
    EXPECT_EQ(loglog->MarksTipText(series, 0),
              "实测压差\r\nX Axis = 0.50\r\nY Axis = 1.25\r\nri = 16.8427 m");
    loglog->MarksTipMode = 0;
    EXPECT_EQ(loglog->MarksTipText(series, 1), "(实测压差,2,3)");

    // Elsewhere the elapsed time is the point's record time since the period start.
    auto xxt = Make<TXXTChart>();
    TActualCurveSeries points(*xxt, "DT;P", 2);
    points.AddPoints({0, 7, 8}, {0, 30, 31});
    const TaryDouble times = {0, 100.5, 101};
    Context.PointTimes = &times;
    Context.PeriodStartTime = 100;
    EXPECT_NE(xxt->MarksTipText(points, 0).find("ri = 16.8427"), std::string::npos);
    Context.PeriodStartTime = 200; // before the period: no radius
    EXPECT_EQ(xxt->MarksTipText(points, 0).find("ri ="), std::string::npos);

    // An axis in psi: the point reads as the axis shows it (1.25 MPa is 181.30
    // psi), the stored point stays.
    SetAxisUnit(loglog->yAxis, {"psi", 145.0377, 0});
    loglog->MarksTipMode = 1;
    Context.ModelCurrent = false;
    EXPECT_EQ(loglog->MarksTipText(series, 0), "实测压差\r\nX Axis = 0.50\r\nY Axis = 181.30");
    EXPECT_EQ(series.YValues()[0], 1.25);
}

TEST_F(ChartClasses, ActualDataExtentsStartFromTheFirstSeries) {
    auto chart = Make<TPPDChart>();
    double x0 = -1, x1 = -1, y0 = -1, y1 = -1;
    EXPECT_FALSE(chart->GetActualDataExtents(x0, x1, y0, y1));
    EXPECT_EQ(x0, -1);
    TAcademicCurveSeries model(*chart, "", 5);
    model.AddPoints({0, 0.01, 1000}, {0, 0.5, 50});
    TActualCurveSeries measured(*chart, "DT;DP", 2);
    measured.AddPoints({0, 0.1, 10}, {0, 0.2, 5});
    ASSERT_TRUE(chart->GetActualDataExtents(x0, x1, y0, y1));
    EXPECT_EQ(x0, 0.01); // the model curve comes first and counts
    EXPECT_EQ(x1, 1000);
    EXPECT_EQ(y0, 0.2); // the measured curve widens it
    EXPECT_EQ(y1, 50);
    // Undoing a zoom returns to those extents in whole decades (an exact power
    // of ten starts a decade lower).
    chart->SetZoomAllowed(true);
    chart->UndoZoom();
    EXPECT_DOUBLE_EQ(chart->xAxis->range().lower, 0.001);
    EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, 1e4);
}

TEST_F(ChartClasses, AxisIncrementsKeepThePreviousOneBelowTwoLabels) {
    auto chart = Make<TXXTChart>();
    chart->yAxis->setRange(0, 12);
    chart->xAxis->setRange(0, 10);
    Context.AxisLabels = {5, 6, "0.0", "0"};
    chart->ApplyAxisIncrements();
    EXPECT_DOUBLE_EQ(AxisIncrement(chart->yAxis), 3);
    EXPECT_DOUBLE_EQ(AxisIncrement(chart->xAxis), 2);
    Context.AxisLabels = {1, 0, "0.0", "0"};
    chart->ApplyAxisIncrements();
    EXPECT_DOUBLE_EQ(AxisIncrement(chart->yAxis), 3);
    EXPECT_DOUBLE_EQ(AxisIncrement(chart->xAxis), 2);
    // The label format is the held one.
    QVector<double> ticks;
    QVector<QString> labels;
    chart->xAxis->ticker()->generate(chart->xAxis->range(), QLocale::c(), 'g', 6, ticks, nullptr,
                                     &labels);
    EXPECT_EQ(labels.first(), QStringLiteral("0"));
    EXPECT_EQ(labels.last(), QStringLiteral("10"));
}

TEST_F(ChartClasses, ClassesTheirIdsAndTitles) {
    const std::map<std::string, int> ids = {
        {"TCSQTChart", 1},     {"TXXTChart", 2},      {"TXXLChart", 3},      {"TSXXLChart", 4},
        {"TQMLTChart", 5},     {"TPPDChart", 6},      {"TSLPDChart", 7},     {"TBDSTChart", 8},
        {"TWYCSDSTChart", 91}, {"TYYCSDSTChart", 92}, {"TBDSTChart_new", 0}, {"TYYFZQTChart", 0},
        {"TDataEditChart", 0}};
    ASSERT_EQ(ChartClassNames().size(), 13u);
    for (const std::string& name : ChartClassNames()) {
        auto chart = CreateChartByClassName(name, nullptr, &Context);
        ASSERT_NE(chart, nullptr) << name;
        EXPECT_EQ(chart->ChartClassName(), name);
        EXPECT_EQ(chart->ChartTypeId(), ids.at(name)) << name;
    }
    EXPECT_EQ(CreateChartByClassName("TChart"), nullptr);

    // Titles of the coordinate system, with the unit labels, in each language.
    for (const std::string language : {"chinese", "english"}) {
        const TCoordinate coordinate = test::MakeCoordinate(1, language);
        TXXTChart xxt(nullptr, &Context);
        xxt.ApplyCoordinate(coordinate, "A-1", "3000");
        ASSERT_FALSE(coordinate.XXTTitles.Title.empty());
        EXPECT_EQ(xxt.TitleText().toStdString(), coordinate.XXTTitles.Title);
        EXPECT_EQ(xxt.xAxis->label().toStdString(), coordinate.XXTTitles.Bottom);
        EXPECT_NE(xxt.yAxis->label().indexOf(QStringLiteral("MPa")), -1);
        EXPECT_EQ(xxt.SubTitleText().toStdString(), coordinate.SubTitles.SubTitle1 + "A-1" +
                                                        std::string(15, ' ') +
                                                        coordinate.SubTitles.SubTitle2 + "3000");
        TCSQTChart history(nullptr, &Context);
        history.ApplyCoordinate(coordinate, "", "");
        EXPECT_FALSE(history.yAxis2->label().isEmpty());

        TDataEditChart edit(nullptr, &Context);
        EXPECT_EQ(edit.TitleText(), QStringLiteral("Data Edit"));
        edit.LoadTitles(language, "A-1", "3000");
        EXPECT_EQ(edit.TitleText(), language == "english" ? QStringLiteral("Data editing plot")
                                                          : QStringLiteral("数据编辑图"));
        EXPECT_EQ(edit.SubTitleText(), language == "english"
                                           ? QStringLiteral("Well: A-1       Interval: 3000")
                                           : QStringLiteral("井名：A-1       层位：3000"));
        EXPECT_EQ(TDataEditChart::GetSeriesName(language, "P"),
                  language == "english" ? "Pressure" : "压力");
        EXPECT_EQ(TDataEditChart::GetSeriesName(language, "Q"),
                  language == "english" ? "Rate" : "产量");
    }
    EXPECT_EQ(TDataEditChart::GetSeriesName("../chinese", "P"), "");
}

} // namespace
} // namespace tavix
