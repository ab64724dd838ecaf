// The two settings files of the plots: colours, defaults and one report per
// faulty file; and the shipped data set holds what the chart classes read.

#include "ChartTestSupport.h"
#include "TempDir.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/charts/ChartSeries.h"

#include <QPalette>

namespace tavix {
namespace {

using test::TChartTest;
namespace fs = std::filesystem;

class ChartConfig : public TChartTest {};

TEST_F(ChartConfig, ColourNumbersHaveRedInTheLowByte) {
    EXPECT_EQ(ColorFromTColor(255), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromTColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColorFromTColor(0x2E830A), QColor(0x0A, 0x83, 0x2E));
    EXPECT_EQ(ColorFromTColor(16777215), QColor(Qt::white));
    EXPECT_EQ(ColorFromTColor(0x1FFFFFFF).alpha(), 0);
    // System colours: the palette of the application.
    EXPECT_EQ(ColorFromTColor(static_cast<int>(0xFF000005u)),
              QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(ColorFromTColor(static_cast<int>(0xFF00000Fu)),
              QGuiApplication::palette().color(QPalette::Button));
}

TEST_F(ChartConfig, FaultyFilesGiveDefaultsWithOneReport) {
    test::TTempDir dir;
    const auto chartFile = dir.Write("ChartConfig.ini", "[ChartColor]\nColor=white\n"
                                                        "[ChartTitleFont]\nSize=16\nStyle=x\n"
                                                        "[AxiesLabel]\nLeftCount=3\n");
    test::TRecordingNotifier notifier;
    for (int plot = 0; plot < 3; ++plot) {
        const TChartConfig& c = LoadChartConfigFile(chartFile);
        EXPECT_EQ(c.Background, QColor(Qt::black)); // the default of a bad value
        EXPECT_EQ(c.Title.Size, 16);
        EXPECT_EQ(c.Title.Style, -1);
        EXPECT_EQ(c.AxisLabelSettings.Left, 2);
        EXPECT_EQ(c.AxisLabelSettings.Bottom, 6);
        EXPECT_EQ(c.LabelTransparency, 80);
    }
    ASSERT_EQ(notifier.Texts(), std::vector<std::string>{"读取ChartConfig.ini有错误!"});

    const auto seriesFile = dir.Write("SeriesConfig.ini", "[ActualPressure]\nPointer.Visible=1\n"
                                                          "Pointer.HorizSize=big\n"
                                                          "SeriesColor=255\n");
    notifier.Clear();
    for (int curve = 0; curve < 3; ++curve) {
        const TSeriesStyle s = LoadSeriesStyle("ActualPressure", seriesFile);
        EXPECT_TRUE(s.PointerVisible);
        EXPECT_EQ(s.PointerHorizSize, 2);
        EXPECT_EQ(s.SeriesColor, QColor(Qt::red));
        // A section that is not there: every default.
        const TSeriesStyle missing = LoadSeriesStyle("AcademicPressure", seriesFile);
        EXPECT_EQ(missing.LinePenStyle, 1);
        EXPECT_EQ(missing.SeriesColor, QColor(0, 128, 0));
        EXPECT_EQ(LoadSeriesStyle("ActualFlowRate", seriesFile).SeriesColor, QColor(Qt::black));
    }
    EXPECT_EQ(notifier.Texts(), std::vector<std::string>{"读取SeriesConfig.ini有错误!"});

    // A changed file is read again; a sound one is not reported.
    dir.Write("SeriesConfig.ini", "[ActualPressure]\nPointer.HorizSize=5\nLinePen.Width=3\n");
    notifier.Clear();
    EXPECT_EQ(LoadSeriesStyle("actualpressure", seriesFile).PointerHorizSize, 5);
    EXPECT_TRUE(notifier.Texts().empty());
    // A missing file is no fault: the defaults, silently.
    EXPECT_EQ(LoadChartConfigFile(dir / "none.ini").AxisLabelSettings.Left, 4);
    EXPECT_TRUE(notifier.Texts().empty());
}

// A user's copy that is no settings file: the installed file, with one notice.
TEST_F(ChartConfig, UserCopyThatIsNoSettingsFileGivesTheInstalledFileWithOneNotice) {
    test::TTempDir dir;
    const TdmMain dm(test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", dir.Path()));
    dir.Write("config/ChartConfig.ini", std::string("PK\x03\x04\0\0 not a settings file", 26));
    test::TRecordingNotifier notifier;
    for (int plot = 0; plot < 3; ++plot) {
        EXPECT_EQ(LoadChartConfigFile().Background, QColor(Qt::white)); // installed: 16777215
    }
    EXPECT_EQ(notifier.Texts(), std::vector<std::string>{"读取ChartConfig.ini有错误!"});
    // A sound copy is read in place of the installed file.
    dir.Write("config/ChartConfig.ini", "[ChartColor]\nColor=255\n");
    EXPECT_EQ(LoadChartConfigFile().Background, QColor(Qt::red));
    EXPECT_EQ(notifier.Texts().size(), 1u);
}

// What the chart classes read is in the shipped data set, in both languages.
TEST_F(ChartConfig, ShippedDataSetHoldsWhatThePlotsRead) {
    const TIniFile series(SeriesConfigPath());
    for (const std::string& section : SeriesStyleSections()) {
        EXPECT_TRUE(series.SectionExists(section)) << section;
    }
    test::TRecordingNotifier notifier;
    const TChartConfig& c = LoadChartConfigFile();
    EXPECT_EQ(c.Background, QColor(Qt::white));
    EXPECT_FALSE(c.Faulty);
    for (const std::string& section : SeriesStyleSections()) {
        LoadSeriesStyle(section);
    }
    EXPECT_TRUE(notifier.Texts().empty());
    for (const std::string language : {"chinese", "english"}) {
        const TIniFile titles(LanguageFolderPath(language) / "DataEditChartTitles.ini");
        for (const char* key : {"subtitle1", "subtitle2", "bottom", "left", "right", "title"}) {
            EXPECT_FALSE(titles.ReadString("DataEditChart", key, "").empty())
                << language << " " << key;
        }
        for (const char* key : {"Press", "Flow"}) {
            EXPECT_FALSE(titles.ReadString("DataSeriesName", key, "").empty())
                << language << " " << key;
        }
    }
}

} // namespace
} // namespace tavix
