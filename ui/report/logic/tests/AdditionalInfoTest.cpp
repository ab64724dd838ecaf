// The additional information: a round trip through the per-user files with a
// value holding a comma and a line break, all panels loaded before any is saved,
// history lists that only grow, and a file that cannot be written.

#include "tavix/reportwindow/AdditionalInfo.h"

#include "TempDir.h"
#include "tavix/core/Errors.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

namespace fs = std::filesystem;

// The file tests load a TAdditionalInfo from a pair of state files in a temporary folder, change
// items through Find and save to the same pair. Results are then read through a second pair built
// on that folder, so they come from disk and not from the objects that were edited. Load has to
// come before Find and Save, as the items are filled from the files. The last test needs no files:
// it splits a combined date and time text.
struct TInfoFiles {
    explicit TInfoFiles(const fs::path& folder)
        : Additional(folder / "Additional_Info.ini", {}, "chinese"),
          Content(folder / "oil" / "Basic_content.srpt", {}, "chinese") {}
    TReportStateFile Additional;
    // Entries are addressed by table name and item id; their parts are the flag, then the text.
    TReportStateFile Content;
};

TEST(AdditionalInfo, RoundTripThroughTheFiles) {
    test::TTempDir dir;
    {
        TInfoFiles files(dir.Path());
        TAdditionalInfo info(2);
        info.Load(files.Additional, &files.Content);
        info.Find(TAdditionalInfo::Cover, "0")->Flag = true;
        info.Find(TAdditionalInfo::Cover, "0")->Value = "A 井, 第二层\n压力恢复 \"试井\"";
        info.Find(TAdditionalInfo::Cover, "6")->Value = "1523.5"; // box left clear
        // Save normalises dates: 2023/5/6 is read back as 2023-05-06, zero-padded.
        info.Find(TAdditionalInfo::Cover, "8")->Value = "2023/5/6";
        info.Find(TAdditionalInfo::Well, "4")->Value = "油田公司";
        info.Find(TAdditionalInfo::Well, "4")->Flag = true;
        info.Find(TAdditionalInfo::Test, "7")->Value = "3,5"; // decimal comma
        info.Save(files.Additional, &files.Content);
    }
    TInfoFiles files(dir.Path());
    TAdditionalInfo back(2);
    back.Load(files.Additional, &files.Content);
    const TAdditionalItem& title = *back.Find(TAdditionalInfo::Cover, "0");
    EXPECT_TRUE(title.Flag);
    EXPECT_EQ(title.Value, "A 井, 第二层\n压力恢复 \"试井\"");
    // Flag and value are stored independently, so a clear box does not drop its text.
    EXPECT_FALSE(back.Find(TAdditionalInfo::Cover, "6")->Flag);
    EXPECT_EQ(back.Find(TAdditionalInfo::Cover, "6")->Value, "1523.5");
    EXPECT_EQ(back.Find(TAdditionalInfo::Cover, "8")->Value, "2023-05-06");
    EXPECT_EQ(back.Find(TAdditionalInfo::Test, "7")->Value, "3.5");
    // A set flag is written as "-1".
    EXPECT_EQ(files.Content.Entry("WellBaseInfoTable2", "4").Parts,
              (std::vector<std::string>{"-1", "油田公司"}));
    EXPECT_EQ(back.History("title"), std::vector<std::string>{"A 井, 第二层\n压力恢复 \"试井\""});
}

TEST(AdditionalInfo, PanelsTheUserDidNotTouchKeepTheirValues) {
    test::TTempDir dir;
    {
        TInfoFiles files(dir.Path());
        // Seeded directly in the state files, so these values reach Save only if Load picked them
        // up.
        files.Content.SetEntry("TestInfoTable", "12", {{"-1", "合格"}});
        files.Content.SetEntry("WellBaseInfoTable", "6", {{"-1", "一队"}});
        files.Additional.SetList("Additional", "team", {"一队"});
        files.Content.Save();
        files.Additional.Save();
    }
    TInfoFiles files(dir.Path());
    TAdditionalInfo info(0);
    info.Load(files.Additional, &files.Content);
    info.Find(TAdditionalInfo::Cover, "5")->Value = "北区";
    info.Save(files.Additional, &files.Content);

    TInfoFiles back(dir.Path());
    // The edit touched one Cover item; a Save writing panels still blank would wipe this entry.
    EXPECT_EQ(back.Content.Entry("TestInfoTable", "12").Parts,
              (std::vector<std::string>{"-1", "合格"}));
    EXPECT_EQ(back.Content.Entry("WellBaseInfoTable", "6").Parts,
              (std::vector<std::string>{"-1", "一队"}));
    // A list keeps its entries; only a new text is appended.
    EXPECT_EQ(back.Additional.List("Additional", "team"), std::vector<std::string>{"一队"});
    EXPECT_EQ(back.Additional.List("Additional", "block"), std::vector<std::string>{"北区"});
}

TEST(AdditionalInfo, BadValuesAndUnwritableFilesKeepTheInput) {
    test::TTempDir dir;
    TInfoFiles files(dir.Path());
    TAdditionalInfo info(0);
    info.Load(files.Additional, &files.Content);
    info.Find(TAdditionalInfo::Cover, "0")->Value = "标题";
    info.Find(TAdditionalInfo::Cover, "7")->Value = "深";
    EXPECT_THROW(info.Save(files.Additional, &files.Content), EConvertError);
    // The unreadable number stops Save before the file is created, so the valid title is not
    // written alone.
    EXPECT_FALSE(fs::exists(dir / "Additional_Info.ini"));

    // A readable number lets Save get past the conversion, leaving the file as the only cause of
    // failure.
    info.Find(TAdditionalInfo::Cover, "7")->Value = "2000";
    // A folder where the file should be: it cannot be written.
    fs::create_directories(dir / "Additional_Info.ini");
    EXPECT_THROW(info.Save(files.Additional, &files.Content), EFileError);
    EXPECT_EQ(info.Find(TAdditionalInfo::Cover, "0")->Value, "标题");
}

TEST(AdditionalInfo, TestDateWithItsStartTime) {
    std::string date = "2023-05-06*08:30", start;
    EXPECT_TRUE(SplitTestDateTime(date, start));
    EXPECT_EQ(date, "2023-05-06");
    EXPECT_EQ(start, "08:30");
    // The first call cut date down to the part before the asterisk, so there is nothing left to
    // split.
    EXPECT_FALSE(SplitTestDateTime(date, start));
}

} // namespace
} // namespace tavix
