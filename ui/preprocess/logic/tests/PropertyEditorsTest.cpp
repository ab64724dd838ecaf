// The settings of the chart and series property windows: the style rule, the
// counts shown less one, the defaults of a missing file, the user's copy written
// over the installed file (never into it), and only the selected kind's keys.

#include "tavix/preprocess/PropertyEditors.h"
#include "TempDir.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

namespace fs = std::filesystem;

// A program data folder and a config folder of their own, with an installed
// ChartConfig.ini and SeriesConfig.ini when given.
class TPropertyFiles {
public:
    // An empty text writes no file, which is how a test asks for a missing installed file. The
    // user's folder gets no settings file here.
    TPropertyFiles(std::string_view chart, std::string_view series)
        : Dm_(TFolders{Dir_ / "program", Dir_ / "config", Dir_ / "data", Dir_ / "run"}) {
        fs::create_directories(Dir_ / "program/Config");
        if (!chart.empty()) {
            Dir_.Write("program/Config/ChartConfig.ini", chart);
        }
        if (!series.empty()) {
            Dir_.Write("program/Config/SeriesConfig.ini", series);
        }
    }
    // Raw bytes are compared, so a change to a comment or a line end would show as well.
    std::string InstalledChart() const { return ReadFileBytes(InstalledChartConfigFileName()); }
    // The file is opened anew on each call, so the tests see what was really saved and not a
    // cached state.
    TIniFile UserChart() const { return TIniFile(Dir_ / "config/ChartConfig.ini"); }
    TIniFile UserSeries() const { return TIniFile(Dir_ / "config/SeriesConfig.ini"); }
    const test::TTempDir& Dir() const { return Dir_; }

private:
    // Dir_ has to stay declared before Dm_: members are built in this order, and the folders
    // passed to Dm_ are made from Dir_.
    test::TTempDir Dir_;
    TdmMain Dm_;
};

TEST(ChartProperties, StyleRuleWritesSingleStylesOnly) {
    using S = TFontStyle;
    // Joins the styles as bits; an empty list gives the empty set.
    const auto set = [](std::initializer_list<S> styles) {
        TFontStyles s;
        for (S style : styles) {
            s.Bits |= static_cast<std::uint8_t>(style);
        }
        return s;
    };
    // A single style has a number from 0 to 3. No style and any combination share -1, so a
    // combination cannot be recovered from the file.
    const struct {
        TFontStyles Style;
        const char* Text;
    } cases[] = {
        {set({S::Bold}), "0"},
        {set({S::Italic}), "1"},
        {set({S::Underline}), "2"},
        {set({S::StrikeOut}), "3"},
        {set({}), "-1"},
        {set({S::Bold, S::Italic}), "-1"},
        {set({S::Underline, S::StrikeOut}), "-1"},
    };
    for (const auto& c : cases) {
        // The cast to int prints the bits as a number; an eight-bit value would be printed as a
        // character.
        EXPECT_EQ(StyleToText(c.Style), c.Text) << int(c.Style.Bits);
        // Read back: a single style stays, a combination comes back without style.
        const TFontStyles back = FontStyleSet(std::stoi(c.Text));
        EXPECT_EQ(back, std::string(c.Text) == "-1" ? TFontStyles{} : c.Style);
    }
}

TEST(ChartProperties, MissingFileGivesTheDefaultsAndSavingCreatesTheUserCopy) {
    // Neither installed file exists, so the values below come from the defaults in the code.
    TPropertyFiles files("", "");
    const TChartProperties p = LoadChartProperties();
    EXPECT_EQ(p.ChartColor, 0);
    EXPECT_EQ(p.Title.Color, 0);
    EXPECT_EQ(p.Title.Name, "");
    EXPECT_EQ(p.Title.Style, FontStyleSet(0)); // a missing Style is bold
    EXPECT_EQ(p.AxisNumbers.Name, "宋体");
    EXPECT_FALSE(p.NoteTransparent);
    EXPECT_EQ(p.NoteTransparency, 80);
    EXPECT_EQ(p.LeftLabels, 3);
    EXPECT_EQ(p.BottomLabels, 5);
    EXPECT_EQ(p.LeftFormat, "0.00");

    SaveChartProperties(p);
    const TIniFile user = files.UserChart();
    // The shown 3 and 5 are stored as 4 and 6. The fallback of 0 makes a key that was not written
    // fail the check.
    EXPECT_EQ(user.ReadInteger("AxiesLabel", "LeftCount", 0), 4);
    EXPECT_EQ(user.ReadInteger("AxiesLabel", "BottomCount", 0), 6);
    EXPECT_EQ(user.ReadString("ChartTitleFont", "Style", ""), "0");
    // Saving must not create the installed file, even when it was missing.
    EXPECT_FALSE(fs::exists(InstalledChartConfigFileName()));
    // From now on the user's copy is the file in use.
    EXPECT_EQ(ChartConfigFileName(), files.Dir() / "config/ChartConfig.ini");
}

TEST(ChartProperties, UserCopyRoundTripsOverTheInstalledFile) {
    // The text holds a comment and a section that the window does not edit, to show what happens
    // to content outside its fields.
    const std::string installed = "; the program's defaults\n"
                                  "[ChartColor]\nColor=16777215\n"
                                  "[ChartTitleFont]\nColor=255\nSize=14\nName=Noto Sans\nStyle=-1\n"
                                  "[SeriesLabelFont]\nSize=24\n"
                                  "[AxiesLabel]\nLeftCount=5\nBottomCount=7\n";
    TPropertyFiles files(installed, "");
    TChartProperties p = LoadChartProperties();
    EXPECT_EQ(p.ChartColor, 16777215);
    EXPECT_EQ(p.Title.Color, 255);
    EXPECT_TRUE(p.Title.Style.Empty());
    // The stored 5 and 7 are shown as 4 and 6.
    EXPECT_EQ(p.LeftLabels, 4);
    EXPECT_EQ(p.BottomLabels, 6);

    // Colour numbers keep their byte order; bold and italic together come back
    // without style; counts are stored one more than shown.
    p.ChartColor = 0x123456;
    p.Title.Style.Bits =
        static_cast<std::uint8_t>(TFontStyle::Bold) | static_cast<std::uint8_t>(TFontStyle::Italic);
    // The order is colour, size, name and style, where style 1 is italic.
    p.Foot = {0x0000FF, 11, "Noto Serif", FontStyleSet(1)};
    p.NoteTransparent = true;
    p.NoteTransparency = 35;
    p.SaveChartPictures = true;
    p.LeftLabels = 10;
    p.BottomLabels = 2;
    p.BottomFormat = "0.000";
    SaveChartProperties(p);

    EXPECT_EQ(files.InstalledChart(), installed); // never written
    const TIniFile user = files.UserChart();
    // The colour is written in decimal: 0x123456 is 1193046.
    EXPECT_EQ(user.ReadString("ChartColor", "Color", ""), "1193046");
    EXPECT_EQ(user.ReadString("ChartTitleFont", "Style", ""), "-1");
    EXPECT_EQ(user.ReadInteger("AxiesLabel", "LeftCount", 0), 11);
    EXPECT_EQ(user.ReadInteger("AxiesLabel", "BottomCount", 0), 3);
    // The 24 stands only in the installed text, so the user's copy must have started from that
    // file's content and not from the window's fields alone.
    EXPECT_EQ(user.ReadInteger("SeriesLabelFont", "Size", 0), 24); // a key the window does not show
    const TChartProperties back = LoadChartProperties();
    EXPECT_EQ(back.ChartColor, 0x123456);
    // The title went out as bold and italic and was stored as -1, so it returns empty.
    EXPECT_TRUE(back.Title.Style.Empty());
    EXPECT_EQ(back.Foot.Color, 0x0000FF);
    EXPECT_EQ(back.Foot.Size, 11);
    EXPECT_EQ(back.Foot.Name, "Noto Serif");
    EXPECT_EQ(back.Foot.Style, FontStyleSet(1));
    EXPECT_TRUE(back.NoteTransparent);
    EXPECT_EQ(back.NoteTransparency, 35);
    EXPECT_TRUE(back.SaveChartPictures);
    EXPECT_EQ(back.LeftLabels, 10);
    EXPECT_EQ(back.BottomLabels, 2);
    EXPECT_EQ(back.BottomFormat, "0.000");
}

TEST(ChartProperties, UserCopyThatIsNoSettingsFileGivesTheInstalledFile) {
    TPropertyFiles files("[ChartColor]\nColor=255\n", "");
    // The length 15 is passed because the bytes contain zeros; without it the string would end at
    // the first one.
    files.Dir().Write("config/ChartConfig.ini", std::string("\x89PNG\r\n\0\0garbage", 15));
    // The unreadable copy is passed over for the installed file, and the flag in the choice is
    // set.
    EXPECT_EQ(ChooseSettingsFile(UserChartConfigFileName(), InstalledChartConfigFileName()),
              (TSettingsFileChoice{InstalledChartConfigFileName(), true}));
    TChartProperties p = LoadChartProperties();
    EXPECT_EQ(p.ChartColor, 255);
    // Saving starts the copy afresh from the installed file.
    p.ChartColor = 0xFF00;
    SaveChartProperties(p);
    EXPECT_EQ(files.UserChart().ReadInteger("ChartColor", "Color", 0), 0xFF00);
    // The saved copy is readable again, so it takes precedence over the installed file once more.
    EXPECT_EQ(ChartConfigFileName(), UserChartConfigFileName());
}

TEST(ChartProperties, CopyThatCannotBeWrittenIsAnErrorAndChangesNothing) {
    TPropertyFiles files("[ChartColor]\nColor=255\n", "[ActualPressure]\nSeriesColor=255\n");
    // A plain file occupies the path of the config folder, so the folder cannot exist and neither
    // save has a place to write.
    files.Dir().Write("config", "a file where the config folder should be");
    TChartProperties p = LoadChartProperties();
    p.ChartColor = 0;
    EXPECT_THROW(SaveChartProperties(p), std::exception);
    EXPECT_THROW(SaveSeriesProperties(1, {}), std::exception);
    // Both loads still give the installed 255: the colour 0 was set only in the local object.
    EXPECT_EQ(LoadChartProperties().ChartColor, 255);
    EXPECT_EQ(LoadSeriesProperties(1)->Color, 255);
}

TEST(SeriesProperties, OnlyTheSelectedKindsKeysAreWritten) {
    TPropertyFiles files("", "[ActualPressure]\nPointer.Style=1\nPointer.HorizSize=3\n"
                             "Pointer.VertSize=4\nSeriesColor=32768\nPointer.Visible=0\n");
    // A missing section: style, width and colour 0, points visible.
    const TSeriesProperties missing = *LoadSeriesProperties(0);
    EXPECT_EQ(missing.Style, 0);
    EXPECT_EQ(missing.Width, 0);
    EXPECT_EQ(missing.Color, 0);
    EXPECT_TRUE(LoadSeriesProperties(7)->PointerVisible);
    const TSeriesProperties pressure = *LoadSeriesProperties(1);
    EXPECT_EQ(pressure.Style, 1);
    EXPECT_EQ(pressure.Width, 3);
    EXPECT_EQ(pressure.Height, 4);
    EXPECT_EQ(pressure.Color, 32768);
    EXPECT_FALSE(pressure.PointerVisible);
    // Valid kinds run from 0 to kSeriesKindCount - 1; the numbers just outside give no value.
    EXPECT_FALSE(LoadSeriesProperties(-1));
    EXPECT_FALSE(LoadSeriesProperties(kSeriesKindCount));

    // The fields are style, width, height, colour and point visibility.
    SaveSeriesProperties(0, {3, 2, 9, 255, false}); // a line kind: its height is no key
    SaveSeriesProperties(1, {11, 0, 0, 0xFF0000, true});
    SaveSeriesProperties(kSeriesKindCount, {1, 1, 1, 1, true}); // no kind: nothing
    const TIniFile user = files.UserSeries();
    // Neither the height 9 nor the visibility leaves a key for a line kind, while the colour is
    // written under two keys.
    EXPECT_EQ(user.ReadSection("ActualFlowRate"),
              (std::vector<std::string>{"LinePen.Style", "LinePen.Width", "LinePen.Color",
                                        "SeriesColor"}));
    EXPECT_EQ(user.ReadString("ActualFlowRate", "LinePen.Color", ""), "255");
    // Width and height of points are at least 1.
    EXPECT_EQ(user.ReadInteger("ActualPressure", "Pointer.HorizSize", 0), 1);
    EXPECT_EQ(user.ReadInteger("ActualPressure", "Pointer.VertSize", 0), 1);
    EXPECT_EQ(user.ReadInteger("ActualPressure", "Pointer.Style", 0), 11);
    // 0xFF0000 is 16711680 in decimal.
    EXPECT_EQ(user.ReadString("ActualPressure", "Pointer.Pen.Color", ""), "16711680");
    for (const char* key : {"LinePen.Style", "LinePen.Width", "LinePen.Color"}) {
        EXPECT_FALSE(user.ValueExists("ActualPressure", key)) << key;
    }
    // ActualPressure comes first because it was copied from the installed file; ActualFlowRate was
    // added by the save. The invalid kind left no section.
    EXPECT_EQ(user.ReadSections(), (std::vector<std::string>{"ActualPressure", "ActualFlowRate"}));
    EXPECT_EQ(LoadSeriesProperties(1)->Width, 1);
}

TEST(SeriesProperties, ListTextsComeFromTheLanguageFiles) {
    // The shipped lists in both languages.
    const fs::path data = fs::path(TAVIX_SOURCE_DIR) / "data";
    for (const char* language : {"chinese", "english"}) {
        const auto kinds = SeriesKindNames(data, language);
        // The list lengths are the same in both languages, so an index means the same entry
        // whichever is shown.
        ASSERT_EQ(kinds.size(), 14u);
        const auto lines = SeriesStyleNames(data, language, TSeriesDrawing::Line);
        const auto points = SeriesStyleNames(data, language, TSeriesDrawing::Points);
        ASSERT_EQ(lines.size(), 5u);
        ASSERT_EQ(points.size(), 12u);
        for (const auto* list : {&kinds, &lines, &points}) {
            for (const std::string& text : *list) {
                // A missing kind name is a single blank, which would pass a plain comparison with
                // the empty string; trimming catches it.
                EXPECT_NE(TrimBlanks(text), "") << language;
            }
        }
    }
    EXPECT_EQ(SeriesStyleNames(data, "english", TSeriesDrawing::Points)[10], "Left Triangle");
    // Missing files: blanks for the kinds, empty style names; a language that
    // is no folder name reads nothing.
    test::TTempDir empty;
    // The lists keep their full length without any file, so indexing by kind or style stays valid.
    EXPECT_EQ(SeriesKindNames(empty.Path(), "english"), std::vector<std::string>(14, " "));
    EXPECT_EQ(SeriesStyleNames(empty.Path(), "english", TSeriesDrawing::Line),
              std::vector<std::string>(5, ""));
    // The name would lead out of the language folder to another path, so it is treated like a
    // missing language.
    EXPECT_EQ(SeriesKindNames(data, "../english"), std::vector<std::string>(14, " "));
}

} // namespace
} // namespace tavix
