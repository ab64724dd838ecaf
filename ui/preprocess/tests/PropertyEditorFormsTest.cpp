// The chart and series property windows: what OK writes into the user's copy
// (never the installed file), open plots restyled at once, a plot restyled from
// an unchanged write drawn as before, the English captions, and the kinds'
// controls.

#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartConfig.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/preprocess/PropertyEditorForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <set>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

// The shipped program data with a config folder of the test's own, and a plot
// with measured points and a model line.
struct TFixture {
    TFixture() {
        ResetChartConfigCache();
        Chart.resize(600, 400);
        TaryDouble x{0}, y{0};
        for (int i = 1; i <= 40; ++i) {
            x.push_back(i);
            y.push_back(10 + 3 * std::sin(i / 6.0));
        }
        Points.AddPoints(x, y);
        Line.AddPoints(x, y);
        Chart.rescaleAxes();
    }
    ~TFixture() { ResetChartConfigCache(); }
    QImage Picture() { return Chart.toPixmap(600, 400).toImage(); }
    template <class Window>
    QPushButton* Button(Window& w, const char* name) {
        return w.template findChild<QPushButton*>(QString::fromLatin1(name));
    }

    struct TApplication {
        TApplication() { test::TestApplication(); }
    } Application;
    test::TTempDir Folder;
    TdmMain Main{test::TestProgramFolders(ProgramData, Folder.Path())};
    std::string Installed[2] = {ReadFileBytes(ProgramData / "Config/ChartConfig.ini"),
                                ReadFileBytes(ProgramData / "Config/SeriesConfig.ini")};
    TChartContext Context;
    TXXTChart Chart{nullptr, &Context};
    TActualCurveSeries Points{Chart, "", 2};
    TAcademicCurveSeries Line{Chart, "", 5};
};

// The share of pixels that differ by more than a little in any channel.
double DifferentShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 1;
    }
    long differ = 0;
    for (int yy = 0; yy < a.height(); ++yy) {
        for (int xx = 0; xx < a.width(); ++xx) {
            const QColor p = a.pixelColor(xx, yy), q = b.pixelColor(xx, yy);
            if (std::abs(p.red() - q.red()) > 16 || std::abs(p.green() - q.green()) > 16 ||
                std::abs(p.blue() - q.blue()) > 16) {
                ++differ;
            }
        }
    }
    return static_cast<double>(differ) / (a.width() * a.height());
}

TEST(PropertyEditorForms, UnchangedSettingsWrittenDrawThePlotAsBefore) {
    TFixture f;
    const QImage before = f.Picture();

    TChartpropertyManage chart;
    chart.show();
    f.Button(chart, "Button1")->click();
    TSeriespropertyManageFrm series;
    series.show();
    for (int kind : {0, 1, 4}) {
        series.SeriesType()->setCurrentIndex(kind);
        f.Button(series, "BtnYes")->click();
    }
    ASSERT_TRUE(fs::exists(UserChartConfigFileName()));
    ASSERT_TRUE(fs::exists(UserSeriesConfigFileName()));
    EXPECT_EQ(ChartConfigPath(), UserChartConfigFileName());
    EXPECT_LT(DifferentShare(before, f.Picture()), 0.001);

    // A changed background shows at once on the open plot.
    chart.Dialogs.AskColor = [](QWidget*, const QColor&) { return QColor(255, 255, 200); };
    chart.show();
    f.Button(chart, "ChartColorBtn")->click();
    f.Button(chart, "Button1")->click();
    EXPECT_GT(DifferentShare(before, f.Picture()), 0.5);
    EXPECT_EQ(TIniFile(UserChartConfigFileName()).ReadInteger("ChartColor", "Color", 0),
              200 << 16 | 255 << 8 | 255);
    // The installed files are never written.
    EXPECT_EQ(ReadFileBytes(ProgramData / "Config/ChartConfig.ini"), f.Installed[0]);
    EXPECT_EQ(ReadFileBytes(ProgramData / "Config/SeriesConfig.ini"), f.Installed[1]);
}

TEST(PropertyEditorForms, ChartWindowWritesFontsAndCountsAndRestylesPlots) {
    TFixture f;
    TChartpropertyManage w;
    w.show();
    // The installed values: a white background, counts shown one less.
    EXPECT_EQ(w.Properties().ChartColor, 16777215);
    EXPECT_EQ(w.Properties().LeftLabels, 4);
    QFont chosen(QStringLiteral("Noto Sans CJK SC"), 20);
    chosen.setBold(true);
    chosen.setItalic(true);
    w.Dialogs.AskFont = [&](QWidget*, const QFont&) { return chosen; };
    w.Dialogs.AskColor = [](QWidget*, const QColor&) { return QColor(Qt::red); };
    f.Button(w, "ChartTitleFontBtn")->click();
    f.Button(w, "ChartTitleFontBtnColor")->click();
    w.findChild<QSpinBox*>(QStringLiteral("cxSpELeftAxiesLabelCount"))->setValue(10);
    f.Button(w, "Button1")->click();
    EXPECT_FALSE(w.isVisible());

    const TIniFile user(UserChartConfigFileName());
    EXPECT_EQ(user.ReadString("ChartTitleFont", "Style", ""), "-1"); // bold and italic
    EXPECT_EQ(user.ReadInteger("ChartTitleFont", "Size", 0), 20);
    EXPECT_EQ(user.ReadInteger("ChartTitleFont", "Color", 0), 255); // red in the low byte
    EXPECT_EQ(user.ReadInteger("AxiesLabel", "LeftCount", 0), 11);
    // The open plot took the title font and the axis-label count.
    EXPECT_EQ(f.Chart.TitleElement()->font().pointSize(), 20);
    EXPECT_EQ(f.Chart.TitleElement()->textColor(), QColor(Qt::red));
    EXPECT_EQ(f.Context.AxisLabels.Left, 10);

    // Cancel writes nothing.
    const std::string written = ReadFileBytes(UserChartConfigFileName());
    w.show();
    f.Button(w, "ChartColorBtn")->click();
    f.Button(w, "Button2")->click();
    EXPECT_EQ(ReadFileBytes(UserChartConfigFileName()), written);
}

// The switch that stores chart pictures in the document follows the window:
// read from the settings when it shows (the shipped file turns it on), changed
// at once by the check box, left so by Cancel without writing, and written by OK.
TEST(PropertyEditorForms, PictureSwitchOfTheSessionFollowsTheWindow) {
    TFixture f;
    TDocumentSession session;
    ASSERT_FALSE(session.StoreChartPictures);
    TChartpropertyManage w(nullptr, &session);
    w.show();
    auto* box = w.findChild<QCheckBox*>(QStringLiteral("IsSaveChart"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(session.StoreChartPictures);
    box->setChecked(false);
    EXPECT_FALSE(session.StoreChartPictures);
    f.Button(w, "Button2")->click();
    EXPECT_FALSE(session.StoreChartPictures);
    EXPECT_FALSE(fs::exists(UserChartConfigFileName()));
    // Shown again it reads the file once more; OK writes what the box says.
    w.show();
    EXPECT_TRUE(session.StoreChartPictures);
    box->setChecked(false);
    f.Button(w, "Button1")->click();
    EXPECT_FALSE(TIniFile(UserChartConfigFileName())
                     .ReadBool("ChartSaveSetting", "IsSaveChartToTavix", true));
    w.show();
    EXPECT_FALSE(session.StoreChartPictures);
}

TEST(PropertyEditorForms, SeriesWindowShowsEachKindsControlsAndWritesTheSelectedKind) {
    TFixture f;
    TSeriespropertyManageFrm w;
    w.show();
    ASSERT_EQ(w.SeriesType()->count(), kSeriesKindCount);
    EXPECT_EQ(w.SeriesType()->currentIndex(), 0);
    // A line kind: five pen styles, no height and no visibility.
    EXPECT_EQ(w.SeriesStyle()->count(), 5);
    EXPECT_FALSE(w.SeriesHeight()->isEnabled());
    EXPECT_FALSE(w.PointerVisible()->isEnabled());
    // A point kind: twelve shapes; the installed values of ActualPressure.
    w.SeriesType()->setCurrentIndex(1);
    EXPECT_EQ(w.SeriesStyle()->count(), 12);
    EXPECT_TRUE(w.SeriesHeight()->isEnabled());
    EXPECT_EQ(w.SeriesStyle()->currentIndex(), 1);
    EXPECT_EQ(w.SeriesWidth()->value(), 3);
    EXPECT_EQ(w.SeriesColor(), 32768);

    // Edits of another kind are dropped when the kind changes; only the kind
    // selected at OK is written.
    w.SeriesWidth()->setValue(50);
    w.SeriesType()->setCurrentIndex(3);
    w.SeriesType()->setCurrentIndex(1);
    EXPECT_EQ(w.SeriesWidth()->value(), 3);
    w.SeriesStyle()->setCurrentIndex(10); // the left triangle
    w.SeriesWidth()->setValue(0);
    w.Dialogs.AskColor = [](QWidget*, const QColor&) { return QColor(Qt::blue); };
    f.Button(w, "SeriesColor")->click();
    w.OkButton()->click();
    EXPECT_FALSE(w.isVisible());

    const TIniFile user(UserSeriesConfigFileName());
    EXPECT_EQ(user.ReadInteger("ActualPressure", "Pointer.Style", 0), 10);
    EXPECT_EQ(user.ReadInteger("ActualPressure", "Pointer.HorizSize", 0), 1);
    EXPECT_EQ(user.ReadInteger("ActualPressure", "SeriesColor", 0), 0xFF0000);
    // The other sections are the installed ones.
    const TIniFile installed = TIniFile::FromText(f.Installed[1]);
    EXPECT_EQ(user.ReadSections(), installed.ReadSections());
    EXPECT_EQ(user.ReadSectionValues("ActualPSID"), installed.ReadSectionValues("ActualPSID"));
    // The open plot's measured points took the new shape and colour.
    EXPECT_EQ(f.Points.Look().Scatter.shape(), QCPScatterStyle::ssCustom);
    EXPECT_EQ(f.Points.Look().Scatter.brush().color(), QColor(Qt::blue));
}

TEST(PropertyEditorForms, EnglishCaptionsWhateverTheLanguageFileSays) {
    test::TestApplication();
    TChartpropertyManage chart;
    chart.ApplyLanguage("english");
    EXPECT_EQ(chart.windowTitle(), QStringLiteral("Image Setting"));
    EXPECT_EQ(chart.findChild<QTabWidget*>()->tabText(0), QStringLiteral("Image Setting"));
    EXPECT_EQ(chart.findChild<QPushButton*>(QStringLiteral("BottomAxisFontBtn"))->text(),
              QStringLiteral("Off font"));
    EXPECT_EQ(chart.findChild<QCheckBox*>(QStringLiteral("IsNoteTrans"))->text(),
              QStringLiteral("Comments box transparent"));
    TSeriespropertyManageFrm series;
    series.ApplyLanguage("english");
    EXPECT_EQ(series.findChild<QTabWidget*>()->tabText(0), QStringLiteral("Options"));
}

TEST(PropertyEditorForms, EveryTextIsInBothLanguageFiles) {
    test::TestApplication();
    TChartpropertyManage chart;
    TSeriespropertyManageFrm series;
    // The samples and the colour panel show values, not texts.
    const std::set<std::string> samples = {
        "ChartTitleFontLab", "SubTitleFontLab",  "ChartFootFontLab",   "LeftAxisFontLab",
        "BottomAxisFontLab", "RightAxisFontLab", "SeriesTitleFontLab", "ChartLabelFontLab",
        "CordDataSetLab",    "ChartColorLab",    "SeriesColorLab",     "ChartLabelBackColorLab",
        "SeriesColor"};
    for (QWidget* form : std::initializer_list<QWidget*>{&chart, &series}) {
        test::ExpectFormTextsInBothLanguages(form, samples, ProgramData);
    }
}

} // namespace
} // namespace tavix
