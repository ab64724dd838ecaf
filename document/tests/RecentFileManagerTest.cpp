// The recent-documents list against a temporary config.ini.

#include "../../core/tests/TempDir.h"

#include "tavix/core/IniFile.h"
#include "tavix/document/RecentFileManager.h"

#include <gtest/gtest.h>

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Keys(const fs::path& ini) {
    return TIniFile(ini).ReadSection("RecentFile");
}

TEST(RecentFiles, OrderLimitAndCase) {
    TTempDir dir;
    const fs::path ini = dir / "config.ini";
    int changes = 0;
    {
        TRecentFileManager list(ini, dir / "Default.tavix");
        list.OnChange = [&changes](TRecentFileManager&) { ++changes; };
        EXPECT_EQ(list.Count(), 0);
        for (int i = 0; i < 11; ++i)
            list.AddFile("/docs/w" + std::to_string(i) + ".tavix");
        // Ten kept, newest first: the first one dropped out.
        ASSERT_EQ(list.Count(), 10);
        EXPECT_EQ(list.GetFile(0), "/docs/w10.tavix");
        EXPECT_EQ(list.GetFile(9), "/docs/w1.tavix");
        // An entry already held moves to the top without a duplicate.
        list.AddFile("/docs/w5.tavix");
        EXPECT_EQ(list.Count(), 10);
        EXPECT_EQ(list.GetFile(0), "/docs/w5.tavix");
        EXPECT_EQ(list.GetFile(1), "/docs/w10.tavix");
        // Names are file names of a case-sensitive file system.
        list.AddFile("/docs/W5.tavix");
        EXPECT_EQ(list.GetFile(0), "/docs/W5.tavix");
        EXPECT_EQ(list.GetFile(1), "/docs/w5.tavix");
        // Removing a name not held changes nothing but still notifies.
        int before = changes;
        list.RemoveFile("/nowhere.tavix");
        EXPECT_EQ(list.Count(), 10);
        EXPECT_EQ(changes, before + 1);
        list.RemoveFile("/docs/W5.tavix");
        EXPECT_EQ(list.GetFile(0), "/docs/w5.tavix");
        EXPECT_THROW(list.GetFile(10), std::out_of_range);
    }
    // Freed: one key per name, numbered from 0, in list order.
    auto keys = Keys(ini);
    ASSERT_EQ(keys.size(), 9u);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i], "Recent" + std::to_string(i));
    EXPECT_EQ(TIniFile(ini).ReadString("RecentFile", "Recent0", ""), "/docs/w5.tavix");
}

TEST(RecentFiles, LoadingDropsMissingFilesAndTheScratchDocument) {
    TTempDir dir;
    fs::path a = dir.Write("a.tavix", "x");
    fs::path b = dir.Write("b.tavix", "x");
    fs::path scratch = dir.Write("Default.tavix", "x");
    std::string text = "[Language]\nLanguage=chinese\n[RecentFile]\n";
    text += "Recent0=" + (dir / "gone.tavix").string() + "\n";
    text += "Recent3=" + a.string() + "\n";
    text += "Recent7=" + scratch.string() + "\n";
    text += "Recent9=" + b.string() + "\n";
    for (int i = 0; i < 10; ++i)
        text += "Extra" + std::to_string(i) + "=" +
                dir.Write("e" + std::to_string(i), "x").string() + "\n";
    const fs::path ini = dir.Write("config.ini", text);
    {
        TRecentFileManager list(ini, scratch);
        // Every existing file is loaded, more than ten too, in section order.
        ASSERT_EQ(list.Count(), 12);
        EXPECT_EQ(list.GetFile(0), a.string());
        EXPECT_EQ(list.GetFile(1), b.string());
        // The dropped keys left the file at once, the other sections stay.
        auto keys = Keys(ini);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "Recent0"), 0);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "Recent7"), 0);
        EXPECT_EQ(TIniFile(ini).ReadString("Language", "Language", ""), "chinese");
        // The first addition trims to ten.
        list.AddFile(a.string());
        EXPECT_EQ(list.Count(), 10);
        // The scratch document a New saves is none the user opened.
        list.AddFile(scratch.string());
        list.AddFile((dir / "." / "Default.tavix").string());
        EXPECT_EQ(list.GetFile(0), a.string());
        EXPECT_EQ(list.Count(), 10);
    }
    EXPECT_EQ(Keys(ini).size(), 10u);
    EXPECT_EQ(TIniFile(ini).ReadString("Language", "Language", ""), "chinese");
}

TEST(RecentFiles, AnUnwritableSettingsFileIsIgnoredOnFree) {
    TTempDir dir;
    const fs::path ini = dir / "no-such-folder" / "config.ini";
    auto list = std::make_unique<TRecentFileManager>(ini, dir / "Default.tavix");
    list->AddFile("/docs/a.tavix");
    EXPECT_NO_THROW(list.reset());
}

} // namespace
} // namespace tavix::test
