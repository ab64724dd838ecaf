// A picture of the log-log plot as the series manager draws it, in Chinese and
// in English, written by the plot's own PNG export: the demonstration buildup
// and its derivative against equivalent time (where a buildup follows the
// drawdown curve of the model), the radial-flow segment with its band, level line and
// result note, and the homogeneous model's curves. The pictures go to
// $TAVIX_PLOT_PICTURES_DIR, else <build>/screenshots; tools/plot-pictures copies
// them to docs/screenshots.

#include "SeriesManagerTestSupport.h"

#include "tavix/model/FlowSegment.h"
#include "tavix/ui/common/QtText.h"

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace tavix {
namespace {

class SeriesManagerPictures : public test::TSeriesManagerTest {
protected:
    static fs::path OutputFolder() {
        const char* env = std::getenv("TAVIX_PLOT_PICTURES_DIR");
        return env && *env ? fs::path(env) : fs::path(TAVIX_BINARY_DIR) / "screenshots";
    }
};

TEST_F(SeriesManagerPictures, LogLogPlotOfABuildupWithItsRadialFlowSegmentAndModel) {
    const fs::path folder = OutputFolder();
    fs::create_directories(folder);
    for (const std::string language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        OpenBuildupWithModel(language);
        UseCoordinate(3);
        const TData& r = Record();
        Manager->DrawActualLogLog(r.COORDDT, r.COORDDP, r.DPDT_DT);
        TModel& model = Model();
        Manager->CreateSegmentBands(model);
        int radial = -1;
        for (int i = 0; i < model.FlowSegments.Count(); ++i)
            if (model.FlowSegments.GetItem(i).SegmentId == "2")
                radial = i;
        ASSERT_GE(radial, 0);
        const auto [rs, re] = PointsBetween(1, 48);
        Manager->SetSegmentRange(*Manager->LogLogBands()[radial], radial, rs, re);
        ASSERT_TRUE(model.FlowSegments.GetItem(radial).Calced);
        Manager->DrawFlowSegments();
        Manager->DrawModelCurvesLogLog(false);
        Manager->SetModelCurvesShown(true);

        TYYCSDSTChart& chart = *Manager->LogLogChart();
        chart.resize(800, 560);
        chart.setViewport(QRect(0, 0, 800, 560));
        Manager->FitDimensionlessChartToSeries(chart, 2);
        ASSERT_GT(Manager->LogLogActual->Count(), 50);
        ASSERT_GT(Manager->LogLogActualDerivative->Count(), 50);
        ASSERT_GT(Manager->LogLogModel->Count(), 100);
        ASSERT_GT(Manager->LogLogModelDerivative->Count(), 100);
        ASSERT_EQ(chart.FittedLines.Count(), 1);
        ASSERT_TRUE(chart.ResultAnnotation->visible());
        ASSERT_FALSE(ToUtf8(chart.ResultAnnotation->text()).empty());
        ASSERT_TRUE(Manager->LogLogBands()[radial]->Visible());

        chart.replot();
        const fs::path file = folder / ("plot-loglog-analysis-" + language + ".png");
        ASSERT_TRUE(chart.savePng(QString::fromStdString(file.string()), 800, 560));
        const QImage image(QString::fromStdString(file.string()));
        ASSERT_EQ(image.size(), QSize(800, 560));
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 8u) << "a drawn plot";
    }
}

} // namespace
} // namespace tavix
