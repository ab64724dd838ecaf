// The plots as the Word report prints them: every kind of report picture laid
// out the way its window shows it (the history flat across the plots window,
// the log-log plots small or large, compact or full fonts), stored through the
// document's picture path and measured at the size the report's page gives it
// (tavix/word PlacedPictureSize on an A4 page's text width): every text it
// draws prints at 8 pt or more, no axis title runs past its axis, and the
// result box stands inside the plot; the result box goes to a corner free of
// points when its own place hides data, in the picture and on screen (there
// unless the user moved it).

#include "SeriesManagerTestSupport.h"

#include "tavix/document/TavixFile.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/ReportPicture.h"
#include "tavix/ui/charts/ResultBox.h"
#include "tavix/word/Document.h"
#include "tavix/word/Primitives.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavix {
namespace {

// A text the plot draws and the font it draws it in.
struct TDrawnText {
    std::string What;
    QString Text;
    QFont Font;
};

// Every text of the plot that is drawn, found from its elements (not from the
// code that sizes the picture).
std::vector<TDrawnText> DrawnTexts(const TBaseChart& chart) {
    std::vector<TDrawnText> texts;
    if (chart.TitleElement()->visible() && !chart.TitleText().isEmpty())
        texts.push_back({"title", chart.TitleText(), chart.TitleElement()->font()});
    const std::pair<QCPAxis*, const char*> axes[] = {{chart.xAxis, "bottom"},
                                                     {chart.yAxis, "left"},
                                                     {chart.xAxis2, "top"},
                                                     {chart.yAxis2, "right"}};
    for (const auto& [axis, name] : axes) {
        if (!axis->visible())
            continue;
        if (axis->tickLabels() && !axis->tickVectorLabels().isEmpty())
            texts.push_back({std::string(name) + " tick labels", axis->tickVectorLabels().first(),
                             axis->tickLabelFont()});
        if (!axis->label().isEmpty())
            texts.push_back({std::string(name) + " title", axis->label(), axis->labelFont()});
    }
    if (chart.legend->visible())
        texts.push_back({"legend", QString(), chart.legend->font()});
    if (chart.ResultAnnotation->visible() && !chart.ResultAnnotation->text().isEmpty())
        texts.push_back({"result box", chart.ResultAnnotation->text(),
                         chart.ResultAnnotation->Placement().Font});
    return texts;
}

// The em of a font in points on paper: its pixels on the picture times the
// points one layout pixel takes on the page.
double PrintedPoints(const QFont& font, double pointsPerPixel) {
    const double dpi = QImage(1, 1, QImage::Format_RGB32).logicalDpiY();
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi / 72;
    return pixels * pointsPerPixel;
}

class ReportPictures : public test::TSeriesManagerTest {
public:
    // A matched buildup on equivalent time: the measured points and the model
    // on the log-log, semi-log, history and dimensionless plots.
    void OpenMatchedBuildup(const std::string& language) {
        OpenBuildupWithModel(language);
        UseCoordinate(3);
        const TData& r = Record();
        Manager->DrawActualLogLog(r.COORDDT, r.COORDDP, r.DPDT_DT);
        Manager->DrawModelCurvesLogLog(false);
        Manager->DrawSpecialisedModelCurves();
        Manager->DrawModelCurvesDimensionless(false, true);
        Manager->DrawActualDimensionless(false);
        Manager->SetModelCurvesShown(true);
        // The rate steps of the history: a drawdown, then the shut-in.
        Manager->HistoryFlowLine->AddPoints({0, 0, 0, 1, 1}, {0, 20, 20, 0, 0});
        Session.StoreChartPictures = true;
        Session.SetModified(true);
    }
    // A log-log plot shown on the (offscreen) screen.
    std::unique_ptr<TYYCSDSTChart> ShownPlot(QSize size) {
        auto chart = Make<TYYCSDSTChart>(size.width(), size.height());
        chart->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        return chart;
    }
    void ShowFittedNote(TBaseChart& chart) {
        chart.ResultAnnotation->setText(
            QStringLiteral("Fitted parameters\nK: 0.050020 um2\nS: 3.003\nC: 0.10005 m3/MPa\n"
                           "pi: 29.9999 MPa"));
        chart.ResultAnnotation->setVisible(true);
    }
};

struct TPictureKind {
    const char* Name;
    // The plot of the kind, made ready as its window leaves it.
    std::function<TBaseChart*(TChartSeriesManager&, ReportPictures&)> Prepare;
    QSize OnScreen;
    bool CompactFonts;
};

// The report's picture kinds, each as its window lays it out.
TEST_F(ReportPictures, EveryKindPrintsItsTextsAtEightPointsAtLeastAndClipsNoTitle) {
    const TPictureKind kinds[] = {
        {"log-log diagnosis in the plots window",
         [](TChartSeriesManager& m, ReportPictures&) -> TBaseChart* { return m.LogLogChart(); },
         {1300, 260},
         true},
        {"matched log-log with its fitted parameters",
         [](TChartSeriesManager& m, ReportPictures& t) -> TBaseChart* {
             t.ShowFittedNote(*m.LogLogChart());
             return m.LogLogChart();
         },
         {900, 640},
         false},
        {"simulation semi-log",
         [](TChartSeriesManager& m, ReportPictures&) -> TBaseChart* { return m.SemilogChart(); },
         {430, 300},
         true},
        {"semi-log with its straight line and results",
         [](TChartSeriesManager& m, ReportPictures&) -> TBaseChart* {
             TBDSTChart& c = *m.SemilogChart();
             c.AddFitLine(-0.5, 27);
             c.ResultAnnotation->setText(QStringLiteral(
                 "Radial flow\nm: -0.5000 MPa/cycle\nk: 0.0500 um2\nS: 3.00\np*: 29.99 MPa"));
             c.ResultAnnotation->setVisible(true);
             return &c;
         },
         {700, 700},
         false},
        {"history across the plots window",
         [](TChartSeriesManager& m, ReportPictures&) -> TBaseChart* { return m.HistoryChart(); },
         {1340, 230},
         true},
        {"dimensionless log-log",
         [](TChartSeriesManager& m, ReportPictures&) -> TBaseChart* {
             return m.DimensionlessChart();
         },
         {1300, 250},
         true},
    };
    const double room = word::TPageSetup{}.TextWidth();
    for (const std::string language : {"chinese", "english"}) {
        for (const TPictureKind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.Name) + ", " + language);
            OpenMatchedBuildup(language);
            TBaseChart* chart = kind.Prepare(*Manager, *this);
            ASSERT_NE(chart, nullptr);
            ASSERT_FALSE(chart->SeriesList().empty());
            if (kind.CompactFonts)
                chart->ApplyCompactFontSizes();
            else
                chart->ApplyFontSizes();
            chart->resize(kind.OnScreen);
            chart->setViewport(QRect(QPoint(0, 0), kind.OnScreen));
            chart->replot();

            // The stored picture is the report picture.
            SaveChartPicture(Session, *chart, chart->ChartTypeId(), 3, 0, "picture");
            TChartPictureList stored;
            Document().DocumentFile->ReadChartPictures(stored);
            const QImage image = [&] {
                for (const TChartPictureRecord& p : stored)
                    if (p.ChartTitle == "picture" && p.ChartName == chart->ChartClassName())
                        return QImage::fromData(p.Picture.data(),
                                                static_cast<int>(p.Picture.size()), "PNG");
                return QImage();
            }();
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(chart->viewport().size(), kind.OnScreen) << "the plot keeps its own size";

            std::vector<TDrawnText> texts;
            QRect view, axes;
            QRectF box;
            const QPixmap drawn = chart->ReportPicture([&] {
                texts = DrawnTexts(*chart);
                view = chart->viewport();
                axes = chart->axisRect()->rect();
                if (chart->ResultAnnotation->visible())
                    box = chart->ResultAnnotation->Placement().Box;
            });
            ASSERT_EQ(drawn.size(), image.size());
            const word::TPlacedPicture printed =
                word::PlacedPictureSize(image.width(), image.height(), room);
            ASSERT_GT(printed.Width, 0);
            EXPECT_LE(printed.Width, room + 1e-9);
            // The picture fills the page's width less a margin: wide and legible.
            EXPECT_GT(printed.Width, 0.8 * room);
            const double pointsPerPixel = printed.Width / view.width();
            EXPECT_NEAR(printed.Height / view.height(), pointsPerPixel, 0.01 * pointsPerPixel)
                << "drawn in the proportions it is laid out in";
            ASSERT_FALSE(texts.empty());
            for (const TDrawnText& t : texts) {
                EXPECT_GE(PrintedPoints(t.Font, pointsPerPixel), 8.0)
                    << t.What << " \"" << t.Text.toStdString() << "\" at " << t.Font.pointSizeF()
                    << " pt in a " << view.width() << " x " << view.height() << " layout";
            }
            // Axis titles are centred on their axis: longer than it, they run
            // off the picture.
            const auto titleLength = [](const QCPAxis* axis) {
                return QFontMetricsF(axis->labelFont()).horizontalAdvance(axis->label());
            };
            EXPECT_LE(titleLength(chart->yAxis), axes.height())
                << chart->yAxis->label().toStdString();
            EXPECT_LE(titleLength(chart->xAxis), axes.width())
                << chart->xAxis->label().toStdString();
            if (chart->yAxis2->visible() && !chart->yAxis2->label().isEmpty()) {
                EXPECT_LE(titleLength(chart->yAxis2), axes.height());
            }
            if (!box.isNull()) {
                EXPECT_TRUE(QRectF(axes).contains(box)) << "the result box stands in the plot";
            }
            std::set<QRgb> colours;
            for (int y = 0; y < image.height(); y += 3)
                for (int x = 0; x < image.width(); x += 3)
                    colours.insert(image.pixel(x, y));
            EXPECT_GT(colours.size(), 8u) << "a drawn plot";
        }
    }
}

// A buildup on a log-log plot (1e-3..1e2 by 1e-2..1e1): the pressure rising
// to a plateau at 3, and the derivative's hump of 3 about t = 0.1 above a level
// of 0.3, under the result box's home (the top middle of the plot).
struct THumpPlot {
    explicit THumpPlot(TBaseChart& chart)
        : Chart(chart), Pressure(chart, "", 2), Derivative(chart, "", 2) {
        TaryDouble t{0}, p{0}, d{0};
        for (int i = 0; i <= 100; ++i) {
            const double x = std::pow(10.0, -3 + 5.0 * i / 100);
            t.push_back(x);
            p.push_back(3 * x / (x + 0.05));
            d.push_back(0.3 + 2.7 * std::exp(-std::pow(std::log10(x / 0.1), 2) / 0.3));
        }
        Pressure.AddPoints(t, p);
        Derivative.AddPoints(t, d);
        chart.xAxis->setRange(1e-3, 1e2);
        chart.yAxis->setRange(1e-2, 1e1);
        chart.ApplyFontSizes();
    }
    // How many points of the series lie inside a box, at the plot's present layout.
    int PointsInside(const QRectF& box, std::vector<const TBaseSeries*> more = {}) const {
        more.push_back(&Pressure);
        more.push_back(&Derivative);
        int inside = 0;
        for (const TBaseSeries* s : more)
            for (int i = 0; i < s->Count(); ++i) {
                const QPointF at(Chart.xAxis->coordToPixel(s->XValues()[size_t(i)]),
                                 Chart.yAxis->coordToPixel(s->YValues()[size_t(i)]));
                inside += box.contains(at) ? 1 : 0;
            }
        return inside;
    }
    // The result box as it would stand at a place (viewport fractions).
    QRectF BoxAt(const QPointF& place) const {
        const QRect view = Chart.viewport();
        return QRectF(
            QPointF(view.left() + place.x() * view.width(), view.top() + place.y() * view.height()),
            Chart.ResultAnnotation->Placement().Box.size());
    }
    TBaseChart& Chart;
    TActualCurveSeries Pressure;
    TActualDerivatCurveSeries Derivative;
};

const QString FittedText =
    QStringLiteral("Fitted parameters\nK: 0.050020 um2\nS: 3.003\nC: 0.10005 m3/MPa");

// The derivative's hump of a buildup under the result box's own place (the
// top middle of the plot): the box goes to a corner where it hides no point.
TEST_F(ReportPictures, TheResultBoxLeavesTheDerivativeHumpForAFreeCorner) {
    auto chart = Make<TYYCSDSTChart>(700, 480);
    const THumpPlot hump(*chart);
    chart->ResultAnnotation->setText(FittedText);
    chart->ResultAnnotation->setVisible(true);

    // The box's own place, in fractions of the plot: where it stands at the
    // picture's layout unless moved.
    const QPointF own = chart->ResultAnnotation->position->coords();
    QRectF before, after;
    QRect axes;
    chart->ReportPicture([&] {
        axes = chart->axisRect()->rect();
        after = chart->ResultAnnotation->Placement().Box;
        before = hump.BoxAt(own);
        ASSERT_GT(hump.PointsInside(before), 0) << "the fixture's own place hides points";
        EXPECT_EQ(hump.PointsInside(after), 0) << "the chosen box hides no point";
    });
    EXPECT_TRUE(QRectF(axes).contains(after));
    EXPECT_NE(after.topLeft(), before.topLeft());
    EXPECT_EQ(chart->ResultAnnotation->position->coords(), own) << "its own place kept";
}

// On screen the result box leaves the hump as well, at every layout: when its
// text is set or grows, when the plot is resized or zoomed and when a curve
// comes under the box; the axes keep the ranges they are given. A zoom and a
// curve that bring points under the box's last place move it again.
TEST_F(ReportPictures, OnScreenTheResultBoxLeavesThePointsAtEveryLayout) {
    auto chart = ShownPlot({900, 600});
    THumpPlot hump(*chart);
    TChartNote& box = *chart->ResultAnnotation;
    const QPointF home = box.position->coords();
    TAcademicDerivatCurveSeries model(*chart, "", 2);
    struct TStep {
        const char* Name;
        std::function<void()> Change;
        bool UnderLastPlace; // the change brings points under the box's last place
    };
    const TStep steps[] = {
        {"its text set",
         [&] {
             box.setText(FittedText);
             box.setVisible(true);
         },
         false},
        {"a longer text", [&] { box.setText(FittedText + QStringLiteral("\npi: 29.9999 MPa")); },
         false},
        {"the plot resized", [&] { chart->resize(640, 460); }, false},
        {"zoomed", [&] { chart->xAxis->setRange(1e-2, 1e1); }, true},
        {"a model curve along the bottom right",
         [&] {
             TaryDouble x{0}, y{0};
             for (int i = 0; i <= 200; ++i) {
                 x.push_back(std::pow(10.0, 1.0 * i / 200));
                 y.push_back(0.02);
             }
             model.AddPoints(x, y);
         },
         true},
    };
    QRectF last;
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Change();
        chart->replot();
        QApplication::processEvents();
        const QRectF drawn = box.Placement().Box;
        ASSERT_GT(hump.PointsInside(hump.BoxAt(home), {&model}), 0) << "its home hides points";
        if (step.UnderLastPlace) {
            ASSERT_GT(hump.PointsInside(last, {&model}), 0) << "the last place hides points";
        }
        EXPECT_EQ(hump.PointsInside(drawn, {&model}), 0) << "the box hides no point";
        EXPECT_TRUE(QRectF(chart->axisRect()->rect()).contains(drawn));
        last = drawn;
    }
    EXPECT_EQ(chart->viewport().size(), QSize(640, 460));
    EXPECT_EQ(chart->xAxis->range(), QCPRange(1e-2, 1e1));
    EXPECT_EQ(chart->yAxis->range(), QCPRange(1e-2, 1e1)) << "no axis raised on screen";
}

// A result box the user dragged stays where it was dropped, over the hump,
// through a new text, a zoom and a resize; once a layout finds it withdrawn
// (hidden), the next result shown in it is placed clear of the points again.
TEST_F(ReportPictures, AResultBoxTheUserMovedStaysWhereItWasDropped) {
    auto chart = ShownPlot({900, 600});
    const THumpPlot hump(*chart);
    TChartNote& box = *chart->ResultAnnotation;
    box.setText(FittedText);
    box.setVisible(true);
    chart->SelectorActive = true;
    chart->replot();
    const QRectF clear = box.Placement().Box;
    ASSERT_EQ(hump.PointsInside(clear), 0);

    // Taken by its middle and dropped with its top-left corner on the hump's top.
    const QPoint from = clear.center().toPoint();
    const QPoint hold = from - clear.topLeft().toPoint();
    const QPoint to = QPoint(static_cast<int>(chart->xAxis->coordToPixel(0.1)),
                             static_cast<int>(chart->yAxis->coordToPixel(3.0))) +
                      hold;
    QTest::mousePress(chart.get(), Qt::LeftButton, {}, from);
    for (int k = 1; k <= 4; ++k)
        QTest::mouseMove(chart.get(), from + (to - from) * k / 4);
    QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, to);
    chart->replot();
    const QPointF dropped = box.position->coords();
    EXPECT_NEAR(box.Placement().Box.left(), chart->xAxis->coordToPixel(0.1), 1.0);
    ASSERT_GT(hump.PointsInside(box.Placement().Box), 0) << "dropped over the hump";

    struct TStep {
        const char* Name;
        std::function<void()> Change;
    };
    const TStep steps[] = {
        {"a replot", [] {}},
        {"a new result text", [&] { box.setText(FittedText + QStringLiteral("\npi: 30 MPa")); }},
        {"zoomed", [&] { chart->xAxis->setRange(1e-2, 1e1); }},
        {"resized", [&] { chart->resize(700, 500); }},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Change();
        chart->replot();
        QApplication::processEvents();
        EXPECT_EQ(box.position->coords(), dropped);
    }

    box.setVisible(false);
    chart->replot();
    box.setText(FittedText);
    box.setVisible(true);
    chart->replot();
    EXPECT_EQ(hump.PointsInside(box.Placement().Box), 0) << "a new result placed afresh";
}

// Points over the whole plot (every corner taken): the picture raises the left
// axis' top so that the box finds a free band above the points, and the plot
// keeps its own range afterwards.
TEST_F(ReportPictures, AResultBoxWithNoFreeCornerGetsABandAboveThePoints) {
    auto chart = Make<TYYCSDSTChart>(700, 480);
    TActualCurveSeries cloud(*chart, "", 2);
    TaryDouble x{0}, y{0};
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 12; ++j) {
            x.push_back(std::pow(10.0, -3 + 5.0 * i / 40));
            y.push_back(std::pow(10.0, -2 + 3.0 * j / 12));
        }
    cloud.AddPoints(x, y);
    chart->xAxis->setRange(1e-3, 1e2);
    chart->yAxis->setRange(1e-2, 1e1);
    chart->ApplyFontSizes();
    chart->ResultAnnotation->setText(
        QStringLiteral("Fitted parameters\nK: 0.050020 um2\nS: 3.003\nC: 0.10005 m3/MPa"));
    chart->ResultAnnotation->setVisible(true);
    int hidden = -1;
    QCPRange shown;
    chart->ReportPicture([&] {
        const QRectF box = chart->ResultAnnotation->Placement().Box;
        hidden = 0;
        for (int i = 0; i < cloud.Count(); ++i)
            hidden += box.contains(QPointF(chart->xAxis->coordToPixel(cloud.XValues()[size_t(i)]),
                                           chart->yAxis->coordToPixel(cloud.YValues()[size_t(i)])))
                          ? 1
                          : 0;
        shown = chart->yAxis->range();
        EXPECT_TRUE(QRectF(chart->axisRect()->rect()).contains(box));
    });
    EXPECT_EQ(hidden, 0) << "the box hides no point";
    EXPECT_DOUBLE_EQ(shown.lower, 1e-2) << "the points stay where they start";
    EXPECT_GT(shown.upper, 1e1);
    // A whole decade or two above, so that the axis keeps its decade labels.
    const double decades = std::log10(shown.upper / 1e1);
    EXPECT_NEAR(decades, std::round(decades), 1e-9);
    EXPECT_EQ(chart->yAxis->range(), QCPRange(1e-2, 1e1)) << "its own range kept";
}

// Where a 100 x 40 box goes in a 400 x 300 room, the own place at (150, 10).
TEST(ResultBoxCorner, TheFirstPlaceCoveringTheFewestPoints) {
    const QRectF room(0, 0, 400, 300);
    const QSizeF size(100, 40);
    const QPointF own(150, 10);
    struct TCase {
        const char* Name;
        std::vector<QPointF> Points;
        QPointF Expected;
    };
    const TCase cases[] = {
        {"no points: its own place", {}, own},
        {"a point under its own place: the top-left corner", {{200, 30}}, {5, 5}},
        {"points near the own place's edge count (a marker's half size)",
         {{252, 30}, {30, 20}},
         {295, 5}},
        {"points in every place but the bottom-right",
         {{200, 30}, {30, 20}, {350, 20}, {30, 280}},
         {295, 255}},
        {"every place covered once: its own place",
         {{200, 30}, {30, 20}, {350, 20}, {30, 280}, {350, 280}},
         own},
        {"fewest wins over order: two under the own place, one top-left, none bottom-left",
         {{160, 20}, {170, 30}, {20, 20}, {350, 20}, {350, 280}},
         {5, 255}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QRectF box = LeastCoveringBox(room, size, own, c.Points, 5, 4);
        EXPECT_EQ(box.size(), size);
        EXPECT_EQ(box.topLeft(), c.Expected);
    }
}

// The layout size of a picture from its smallest text: the printed em is
// height-independent only through PictureHeightPoints / height.
TEST(ReportPictureSize, TheTallestLayoutWhoseSmallestTextPrintsAtEightPoints) {
    struct TCase {
        double Pixels;
        int Height;
    };
    // 12 px (9 pt on a 96 dpi picture): 12 * 266 / 8 = 399; 16 px: 532, held at
    // 480; 6 px: 199.5, held at 240.
    const TCase cases[] = {{12, 399}, {16, 480}, {13.3333, 443}, {6, 240}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pixels);
        const QSize size = ReportPictureSize(c.Pixels);
        EXPECT_EQ(size.height(), c.Height);
        EXPECT_NEAR(double(size.width()) / size.height(), 1.5, 0.51 / size.height());
        if (c.Height > 240 && c.Height < 480) {
            EXPECT_GE(c.Pixels * 266.0 / size.height(), 8.0);
            EXPECT_LT(c.Pixels * 266.0 / (size.height() + 1), 8.0);
        }
    }
}

} // namespace
} // namespace tavix
