#include "tavix/report/SavedState.h"

#include "../../../../document/tests/DocumentTestSupport.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using test::TDocumentEnv;
using test::TTempDir;
namespace fs = std::filesystem;
using TParts = std::vector<std::string>;

bool Holds(const std::string& text, const std::string& line) {
    return text.find(line) != std::string::npos;
}

TEST(SavedState, DatesNumbersAndEscapes) {
    struct TDate {
        const char* Text;
        const char* Iso; // empty: no date
    };
    const TDate dates[] = {
        {"2024-05-06", "2024-05-06"},
        {"2024/5/6", "2024-05-06"},
        {"2024.5.6", "2024-05-06"},
        {"6.5.2024", "2024-05-06"},
        {" 2024-5-6 08:30:00 ", "2024-05-06"},
        {"2024-02-29", "2024-02-29"},
        {"2023-02-29", ""},
        {"2024-13-01", ""},
        {"5/6/2024", ""},
        {"2024-05", ""},
        {"2024-5/6", ""},
        {"", ""},
        {"abc", ""},
    };
    for (const TDate& d : dates) {
        const auto parsed = ParseReportDate(d.Text);
        EXPECT_EQ(parsed ? FormatReportDate(*parsed) : "", d.Iso) << d.Text;
    }
    EXPECT_EQ(ParseReportNumber("1523.5"), 1523.5);
    EXPECT_EQ(ParseReportNumber("1523,5"), 1523.5); // the earlier program in a decimal-comma locale
    EXPECT_THROW(ParseReportNumber("1,523,5"), EConvertError);
    EXPECT_EQ(FormatReportNumber(1500.0), "1500");
    EXPECT_EQ(FormatReportNumber(0.1 + 0.2), "0.3");

    const std::string text = "a\\b\nc\r\td\x01\x7F 中";
    EXPECT_EQ(EscapeStateText(text), "a\\\\b\\nc\\r\\td\\x01\\x7F 中");
    EXPECT_EQ(UnescapeStateText(EscapeStateText(text)), text);
    EXPECT_EQ(UnescapeStateText("\\q\\x4g\\"), "\\q\\x4g\\"); // unknown escapes stay
}

// The report's tables as the fill leaves them: a cover with kept values, well data,
// layer rows and three result tables.
struct TFilled {
    TDocumentEnv Env;
    TBaseDataManager Base;
    TReportDocument Doc{&Base};
    TReportTables Tables;

    TReportData& Item(int table, int dataType, int flag, TDocKey key, bool out = true) {
        auto item = std::make_unique<TReportData>(dataType);
        item->DataFlag = flag;
        item->IsOut = out;
        item->Bind(&Doc, std::move(key));
        TReportData& made = *item;
        Tables.ItemTable(table)->Add(std::move(item));
        return made;
    }
    void Row(int table, std::string stateKey, bool out) {
        auto row = std::make_unique<TReportRecData>(3);
        row->StateKey = std::move(stateKey);
        row->IsOut = out;
        Tables.RecordTable(table)->Add(std::move(row));
    }

    TFilled() {
        Doc.DocumentKey = ReportDocumentKey("/wells/w1.tavix");
        Base.OthersInfo = {};
        Base.OthersInfo.ReportID = "Main report";
        Base.OthersInfo.Block = "Block 7, north flank";
        Base.OthersInfo.JsRen = "Zhang\nLi";
        Base.BaseParams.FindByCode("1.20")->Value = 1523.5;
        Item(0, 1, 2, {TDocTable::Others, -1, "ReportID"});
        Item(0, 1, 1, {TDocTable::WellBaseInfo, -1, "WellName"}, false); // flag 1: no value
        Item(0, 1, 2, {TDocTable::Others, -1, "Block"});
        Item(0, 6, 2, {TDocTable::BaseParam, -1, "1.20"});
        Item(0, 1, 2, {TDocTable::Others, -1, "JsRen"});
        Item(0, 1, 2, {TDocTable::Others, -1, "ShRen"}, false); // empty: the flag alone
        Item(21, 1, 2, {TDocTable::WellBaseInfo, -1, "WellOfTeam"});
        // The test date at its place in table 31, as an older document holds it.
        Base.TestInfos.TestDate = "2023/5/6";
        Item(31, 2, 1, {TDocTable::TestInfos, -1, "TestWellType"});
        Item(31, 2, 1, {TDocTable::WellBaseInfo, -1, "LiquidType"});
        Item(31, 1, 1, {TDocTable::WellBaseInfo, -1, "WellName"});
        Item(31, 1, 2, {TDocTable::TestInfos, -1, "TestDate"});
        for (bool out : {true, false}) {
            Tables.RecordTable(233)->Add(std::make_unique<TReportRecData>(8));
            Tables.RecordTable(233)->GetItem(Tables.RecordTable(233)->Count() - 1).IsOut = out;
        }
        Tables.RecordTable(44)->IsOut = true;
        Row(44, "32.13", true);
        Row(44, "17.15", true); // never saved
        Row(44, "", true);      // a row without a key of its own
        Tables.RecordTable(6157)->IsOut = true;
        Row(6157, "83_17.3", false);
        Row(6157, "81_17.3", true);
        Row(6161, "91_17.5", true); // 6161 not marked for output: nothing saved
    }
};

TEST(SavedState, RoundTripKeepsEveryValueWhole) {
    TFilled f;
    TTempDir dir;
    const fs::path user = dir / "user/Report/english/oil/Stand_content.srpt";
    const fs::path info = dir / "user/Report/english/Additional_Info.ini";
    dir.Write("user/Report/english/oil/Stand_content.srpt",
              "[TavixFormat]\nVersion=1\n[WellBaseInfoTable]\n6=0\n");
    TReportStateFiles files{TReportStateFile(user, {}, "english"),
                            TReportStateFile(info, {}, "english")};
    SaveReportState(f.Tables, 2, files);

    const std::string cover = ReadFileBytes(info);
    const std::string key = f.Doc.DocumentKey;
    for (const std::string& line :
         TParts{"[TavixFormat]\nVersion=1", "0=-1,\"Main report\"," + key, "1=0\n",
                "2=-1,\"Block 7, north flank\"," + key, "3=-1,1523.5," + key,
                "4=-1,Zhang\\nLi," + key, "5=0\n"}) {
        EXPECT_TRUE(Holds(cover, line)) << line << "\n" << cover;
    }
    const std::string content = ReadFileBytes(user);
    EXPECT_TRUE(Holds(content, "[TestInfoTable]\n0=-1\n1=-1\n2=-1\n3=-1,2023-05-06," + key))
        << content;
    for (const char* line :
         {"[WellBaseInfoTable2]\n0=-1", "[WellBaseInfoTable]\n6=0", "[LayerParamTable1]\n0=-1\n1=0",
          "[ResultParam]\n32.13=1", "83_17.3=0", "81_17.3=1"}) {
        EXPECT_TRUE(Holds(content, line)) << line << "\n" << content;
    }
    EXPECT_FALSE(Holds(content, "17.15"));
    EXPECT_FALSE(Holds(content, "Muliti_Well"));

    // Read back: every value whole, and only for the document it was kept for.
    TReportStateFiles back{TReportStateFile(user, {}, "english"),
                           TReportStateFile(info, {}, "english")};
    EXPECT_TRUE(back.Additional.WasMarked());
    EXPECT_EQ(back.Additional.Entry("CoverTable", "0").Parts, (TParts{"-1", "Main report", key}));
    EXPECT_EQ(*back.Additional.Entry("CoverTable", "2").KeptValueFor(key), "Block 7, north flank");
    EXPECT_EQ(*back.Additional.Entry("CoverTable", "4").KeptValueFor(key), "Zhang\nLi");
    EXPECT_EQ(back.Additional.Entry("CoverTable", "4").KeptValueFor("/wells/w2.tavix"), nullptr);
    EXPECT_FALSE(back.Additional.Entry("CoverTable", "5").Flag(true));
    EXPECT_TRUE(back.Content.Entry("ResultParam", "32.13").Flag(false));
    EXPECT_TRUE(back.Content.Entry("ResultParam", "99.9").Empty());
}

TEST(SavedState, KeptValuesFillOnlyEmptyTextsOfTheirOwnDocument) {
    TFilled f;
    const std::string key = f.Doc.DocumentKey;
    const std::string kept = "Main report";
    TReportData title(1);
    title.Bind(&f.Doc, {TDocTable::Others, -1, "ReportID"});

    f.Base.OthersInfo.ReportID = "  ";
    EXPECT_TRUE(ApplyKeptValue(title, RowEntry(true, &kept, key)));
    EXPECT_EQ(f.Base.OthersInfo.ReportID, "Main report");

    f.Base.OthersInfo.ReportID = "Old";
    EXPECT_FALSE(ApplyKeptValue(title, RowEntry(true, &kept, key)));
    EXPECT_EQ(f.Base.OthersInfo.ReportID, "Old");

    // Kept for another document, for none, or without a value: nothing is applied.
    f.Base.OthersInfo.ReportID = "";
    EXPECT_FALSE(ApplyKeptValue(title, RowEntry(true, &kept, "/wells/other.tavix")));
    EXPECT_FALSE(ApplyKeptValue(title, RowEntry(true, &kept)));
    EXPECT_FALSE(ApplyKeptValue(title, RowEntry(true)));
    f.Doc.DocumentKey.clear();
    EXPECT_FALSE(ApplyKeptValue(title, RowEntry(true, &kept, "")));
    EXPECT_EQ(f.Base.OthersInfo.ReportID, "");
    f.Doc.DocumentKey = key;

    // A base parameter is never overwritten, not even a zero one.
    const std::string depth = "1500.5";
    TReportData top(6);
    top.Bind(&f.Doc, {TDocTable::BaseParam, -1, "1.20"});
    f.Base.BaseParams.FindByCode("1.20")->Value = 0;
    EXPECT_FALSE(ApplyKeptValue(top, RowEntry(true, &depth, key)));
    EXPECT_EQ(f.Base.BaseParams.FindByCode("1.20")->Value, 0);
}

TEST(SavedState, FileOfTheEarlierFormReadByItsRulesAndRewrittenWithTheMark) {
    TDocumentEnv env;
    TTempDir dir;
    const fs::path info = dir.Write("Additional_Info.ini", "[CoverTable]\n"
                                                           "0=-1,Main report\n"
                                                           "4=-1,Oil producer (flowing)\n"
                                                           "6=0,1523,5\n"
                                                           "8=-1,2023/5/6\n"
                                                           "12=-1,Unit A, Unit B\n"
                                                           "13=-1,\n"
                                                           "[Additional]\n"
                                                           "title=\"Main report\",Other\n"
                                                           "[Muliti_IS_TP]\n"
                                                           "IS_TP=1\n");
    const fs::path content = dir.Write("Stand_content.srpt", "[Muliti_Well]\n"
                                                             "92_17.11=1\n"
                                                             "92_17.10=0\n"
                                                             "92_20.10=1\n"
                                                             "91_17.11=0\n"
                                                             "[TestInfoTable]\n"
                                                             "7=-1,12,5\n"
                                                             "3=-1,2020.4.5\n");
    auto check = [&](const TReportStateFile& a, const TReportStateFile& c) {
        EXPECT_EQ(a.Entry("CoverTable", "0").Parts, (TParts{"-1", "Main report"}));
        EXPECT_EQ(a.Entry("CoverTable", "4").Parts, (TParts{"-1", "Oil producer (flowing)"}));
        EXPECT_EQ(a.Entry("CoverTable", "6").Parts, (TParts{"0", "1523.5"}));
        EXPECT_EQ(a.Entry("CoverTable", "8").Parts, (TParts{"-1", "2023-05-06"}));
        EXPECT_EQ(a.Entry("CoverTable", "12").Parts, (TParts{"-1", "Unit A, Unit B"}));
        EXPECT_EQ(a.Entry("CoverTable", "13").Parts, (TParts{"-1", ""}));
        EXPECT_EQ(a.List("Additional", "title"), (TParts{"Main report", "Other"}));
        EXPECT_EQ(a.Text("Muliti_IS_TP", "IS_TP", "0"), "1");
        // The multi-well semi-log results under the system's codes.
        EXPECT_TRUE(c.Entry("Muliti_Well", "92_17.5").Flag(false));
        EXPECT_FALSE(c.Entry("Muliti_Well", "92_17.11").Flag(true));
        EXPECT_TRUE(c.Entry("Muliti_Well", "92_17.2").Flag(false));
        EXPECT_TRUE(c.Entry("Muliti_Well", "92_17.10").Empty());
        EXPECT_FALSE(c.Entry("Muliti_Well", "91_17.11").Flag(true));
        EXPECT_EQ(c.Entry("TestInfoTable", "7").Parts, (TParts{"-1", "12.5"}));
        EXPECT_EQ(c.Entry("TestInfoTable", "3").Parts, (TParts{"-1", "2020-04-05"}));
    };
    TReportStateFile a(info, {}, "english");
    TReportStateFile c(content, {}, "english");
    EXPECT_FALSE(a.WasMarked());
    check(a, c);
    // A value of the earlier form names no document, so it is never applied.
    EXPECT_EQ(a.Entry("CoverTable", "0").KeptValueFor("/wells/w1.tavix"), nullptr);

    a.Save();
    c.Save();
    const std::string text = ReadFileBytes(info);
    for (const char* line :
         {"[TavixFormat]\nVersion=1", "0=-1,\"Main report\"", "6=0,1523.5", "8=-1,2023-05-06",
          "12=-1,\"Unit A, Unit B\"", "title=\"Main report\",Other", "IS_TP=1"}) {
        EXPECT_TRUE(Holds(text, line)) << line << "\n" << text;
    }
    TReportStateFile a2(info, {}, "english");
    TReportStateFile c2(content, {}, "english");
    EXPECT_TRUE(a2.WasMarked() && c2.WasMarked());
    check(a2, c2);
    EXPECT_TRUE(env.Notifier.Messages().empty());
}

TEST(SavedState, UnreadableLinesSkippedWithOneNoticeAndTheInstalledFileBeneath) {
    TDocumentEnv env;
    TTempDir dir;
    const fs::path installed = dir.Write("share/Additional_Info.ini",
                                         "[TavixFormat]\nVersion=1\n[CoverTable]\n3=0\n9=0\n");
    const fs::path user = dir.Write("user/Additional_Info.ini", "[TavixFormat]\n"
                                                                "Version=1\n"
                                                                "[CoverTable]\n"
                                                                "not a line at all\n"
                                                                "3=maybe,x\n"
                                                                "4=-1,\"unclosed\n"
                                                                "5=-1,ok\n");
    TReportStateFile file(user, installed, "english");
    EXPECT_EQ(file.SkippedLines(), (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(env.Notifier.Messages().size(), 1u);
    const std::string notice = env.Notifier.Messages()[0].Text;
    EXPECT_TRUE(Holds(notice, user.string()) && Holds(notice, "4, 5, 6")) << notice;
    EXPECT_EQ(file.Entry("CoverTable", "3").Parts, TParts{"0"}); // the installed line beneath
    EXPECT_TRUE(file.Entry("CoverTable", "4").Empty());
    EXPECT_EQ(file.Entry("CoverTable", "5").Parts, (TParts{"-1", "ok"}));
    EXPECT_EQ(file.Entry("CoverTable", "9").Parts, TParts{"0"});

    // A line set again is read again; the installed file is never written.
    const std::string before = ReadFileBytes(installed);
    file.SetEntry("CoverTable", "4", RowEntry(true));
    file.Save();
    EXPECT_EQ(file.Entry("CoverTable", "4").Parts, TParts{"-1"});
    EXPECT_EQ(ReadFileBytes(installed), before);
}

TEST(SavedState, UserFileThatCannotBeWrittenIsReportedAndWhatWasSetStays) {
    TDocumentEnv env;
    TTempDir dir;
    const fs::path installed = dir.Write("share/Additional_Info.ini", "[CoverTable]\n0=0\n");
    dir.Write("blocked", "a file where the folder would be");
    TReportStateFile file(dir / "blocked/Report/english/Additional_Info.ini", installed, "english");
    const std::string value = "Main report";
    file.SetEntry("CoverTable", "0", RowEntry(true, &value));
    EXPECT_THROW(file.Save(), EFileError);
    EXPECT_EQ(file.Entry("CoverTable", "0").Parts, (TParts{"-1", "Main report"}));
    EXPECT_EQ(ReadFileBytes(installed), "[CoverTable]\n0=0\n");

    TFilled f;
    TReportStateFiles files{TReportStateFile(dir / "blocked/content.srpt", {}, "english"),
                            TReportStateFile(dir / "user/Additional_Info.ini", {}, "english")};
    EXPECT_THROW(SaveReportState(f.Tables, 0, files), EFileError);
    EXPECT_TRUE(fs::exists(dir / "user/Additional_Info.ini")); // the other file was still written
}

// The kept raw-data choice: the texts of earlier builds ("True", "False", and
// the flags "-1", "1", "0") still mean all and none, thinning is its own word,
// and each choice reads back as it was written.
TEST(SavedState, RawDataChoiceTexts) {
    using C = TRawDataChoice;
    const std::pair<const char*, std::optional<C>> read[] = {
        {"True", C::All},   {"true", C::All},   {"-1", C::All},          {"1", C::All},
        {"False", C::None}, {"0", C::None},     {"Thinned", C::Thinned}, {"THINNED", C::Thinned},
        {"Maybe", C::None}, {"", std::nullopt},
    };
    for (const auto& [text, choice] : read) {
        EXPECT_EQ(ParseRawDataChoice(text), choice) << text;
    }
    EXPECT_EQ(RawDataChoiceText(C::All), "True");
    EXPECT_EQ(RawDataChoiceText(C::None), "False");
    EXPECT_EQ(RawDataChoiceText(C::Thinned), "Thinned");
}

} // namespace
} // namespace tavix
