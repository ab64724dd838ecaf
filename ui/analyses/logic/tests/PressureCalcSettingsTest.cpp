// The pressure-calculation settings in the user's config.ini: round trip, the
// shipped values, and one notice for a file that does not read.

#include "tavix/analyses/PressureCalcSettings.h"

#include "RecordingNotifier.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavix {
namespace {

TEST(PressureCalcSettings, RoundTripKeepsTheFilesOtherSections) {
    test::TTempDir dir;
    const auto file = dir.Write("config.ini", "[Language]\nLanguage=english\n");
    TPressureCalcSettings s;
    s.SetAutoSave(true);
    s.RmdpValue = 0.025;
    s.PavgValue = 41.3;
    s.bValue = 0.35;
    s.WaterChecks[4] = false;
    s.OtherChecks[0] = s.OtherChecks[10] = false;
    SavePressureCalcSettings(file, s);
    test::TRecordingNotifier notes;
    EXPECT_EQ(LoadPressureCalcSettings(file, "english"), s);
    EXPECT_TRUE(notes.Messages().empty());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Language=english"), std::string::npos);
    EXPECT_NE(text.str().find("[PCheckedSave_Other]"), std::string::npos);
}

TEST(PressureCalcSettings, ShippedValuesWhereTheFileHasNone) {
    test::TTempDir dir;
    test::TRecordingNotifier notes;
    const TPressureCalcSettings none = LoadPressureCalcSettings(dir / "config.ini", "chinese");
    EXPECT_EQ(none, TPressureCalcSettings{});
    EXPECT_DOUBLE_EQ(none.RmdpValue, 0.01);
    EXPECT_DOUBLE_EQ(none.PavgValue, 35.5);
    EXPECT_DOUBLE_EQ(none.bValue, 0.1);
    EXPECT_FALSE(none.AutoSaveDefaults || none.AutoStartDefaults);
    EXPECT_EQ(none.Checks(1).size(), 9u);
    EXPECT_EQ(none.Checks(2).size(), 11u);
    EXPECT_TRUE(notes.Messages().empty());
    // A key that is there wins; the others keep the shipped values.
    const auto file = dir.Write(
        "some.ini", "[RmdpSetting]\nbValue=0.5\n[PCheckedSave_Water]\nParamsAutoSave3=0\n");
    const TPressureCalcSettings some = LoadPressureCalcSettings(file, "chinese");
    EXPECT_DOUBLE_EQ(some.bValue, 0.5);
    EXPECT_DOUBLE_EQ(some.RmdpValue, 0.01);
    EXPECT_FALSE(some.WaterChecks[3]);
    EXPECT_TRUE(some.WaterChecks[2]);
}

TEST(PressureCalcSettings, AFileThatDoesNotReadGivesTheShippedValuesWithOneNotice) {
    test::TTempDir dir;
    const auto bad =
        dir.Write("config.ini", "[RmdpSetting]\nRmdpValue=fast\nbValue=0.3\nAutoSave=yes\n"
                                "[PCheckedSave_Other]\nParamsAutoSave1=2\n");
    test::TRecordingNotifier notes;
    const TPressureCalcSettings s = LoadPressureCalcSettings(bad, "english");
    EXPECT_DOUBLE_EQ(s.RmdpValue, 0.01);
    EXPECT_DOUBLE_EQ(s.bValue, 0.3);
    EXPECT_FALSE(s.AutoSaveDefaults);
    EXPECT_TRUE(s.OtherChecks[1]);
    ASSERT_EQ(notes.Messages().size(), 1u);
    EXPECT_NE(notes.Texts()[0].find("config.ini"), std::string::npos);
    // A folder in the file's place cannot be read at all.
    notes.Clear();
    std::filesystem::create_directories(dir / "folder.ini");
    EXPECT_EQ(LoadPressureCalcSettings(dir / "folder.ini", "english"), TPressureCalcSettings{});
    EXPECT_EQ(notes.Messages().size(), 1u);
}

} // namespace
} // namespace tavix
