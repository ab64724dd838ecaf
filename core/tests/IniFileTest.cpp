#include "tavix/core/IniFile.h"
#include "TempDir.h"
#include "tavix/core/Errors.h"
#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tavix {
namespace {

using test::TTempDir;

// The same settings in two encodings: "压力" is D1 B9 C1 A6 in GBK and
// E5 8E 8B E5 8A 9B in UTF-8 (values taken from the published code tables).
constexpr std::string_view kGbkFile = "[Names]\r\nP=\xD1\xB9\xC1\xA6\r\n";
constexpr std::string_view kUtf8File = "[Names]\nP=\xE5\x8E\x8B\xE5\x8A\x9B\n";
constexpr std::string_view kUtf8BomFile = "\xEF\xBB\xBF[Names]\nP=\xE5\x8E\x8B\xE5\x8A\x9B\n";

// A file that exercises the lookup rules.
constexpr std::string_view kRules = "; a comment\n"
                                    "orphan=before any section\n"
                                    "[Language]\n"
                                    "  Language  =   english  \n"
                                    "language=second copy loses\n"
                                    "Empty=\n"
                                    "Quoted=\"  spaced  \"\n"
                                    "Single='x'\n"
                                    "Half=\"open\n"
                                    "Eq=a=b\n"
                                    "Number= 42 \n"
                                    "Hex=0x1F\n"
                                    "Float=2.5e-3\n"
                                    "Bad=12abc\n"
                                    "[ unit ]\n"
                                    "Unit=FieldUnit\n"
                                    "[LANGUAGE]\n"
                                    "Language=repeated section is not read\n"
                                    "OnlyHere=hidden by the first section\n";

struct TLookupCase {
    const char* Section;
    const char* Key;
    const char* Expected;
};

class IniLookup : public ::testing::TestWithParam<TLookupCase> {};

TEST_P(IniLookup, FollowsPrivateProfileRules) {
    const auto& c = GetParam();
    TIniFile ini = TIniFile::FromText(kRules);
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<default>"), c.Expected)
        << "[" << c.Section << "] " << c.Key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniLookup,
    ::testing::Values(TLookupCase{"Language", "Language", "english"},  // blanks trimmed
                      TLookupCase{"language", "LANGUAGE", "english"},  // case of names ignored
                      TLookupCase{"Language", "Missing", "<default>"}, // missing key
                      TLookupCase{"Nowhere", "Language", "<default>"}, // missing section
                      TLookupCase{"Language", "Empty", ""},            // empty value is a value
                      TLookupCase{"Language", "Quoted", "  spaced  "}, // one pair of quotes removed
                      TLookupCase{"Language", "Single", "x"},          // single quotes too
                      TLookupCase{"Language", "Half", "\"open"},       // unmatched quote kept
                      TLookupCase{"Language", "Eq", "a=b"},            // first "=" splits
                      TLookupCase{"Unit", "Unit", "FieldUnit"},        // blanks in section name
                      TLookupCase{"Language", "OnlyHere", "<default>"}, // repeated section unread
                      TLookupCase{"", "orphan", "<default>"}));         // key before any section

TEST(IniFile, ReadsGbkAndUtf8FilesToTheSameText) {
    TTempDir dir;
    for (auto [name, bytes, encoding] :
         {std::tuple{"gbk.ini", kGbkFile, TTextEncoding::Gbk},
          std::tuple{"utf8.ini", kUtf8File, TTextEncoding::Utf8},
          std::tuple{"bom.ini", kUtf8BomFile, TTextEncoding::Utf8Bom}}) {
        TIniFile ini(dir.Write(name, bytes));
        EXPECT_EQ(ini.ReadString("Names", "P", ""), "\xE5\x8E\x8B\xE5\x8A\x9B") << name;
        EXPECT_EQ(ini.SourceEncoding(), encoding) << name;
    }
}

TEST(IniFile, TypedReadsFallBackToTheDefault) {
    TIniFile ini = TIniFile::FromText(kRules);
    EXPECT_EQ(ini.ReadInteger("Language", "Number", -1), 42);
    EXPECT_EQ(ini.ReadInteger("Language", "Hex", -1), 31);
    EXPECT_EQ(ini.ReadInteger("Language", "Bad", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Language", "Empty", 7), 7);
    // A second sign is not a number (negating the most negative value read after
    // it would overflow); the extremes of 32 bits still read.
    const TIniFile signs = TIniFile::FromText("[S]\nA=--9223372036854775808\n"
                                              "B=-0x-8000000000000000\nC=--5\nD=+-5\n"
                                              "E=-2147483648\nF=$7FFFFFFF\n");
    for (const char* key : {"A", "B", "C", "D"}) {
        EXPECT_EQ(signs.ReadInteger("S", key, 7), 7) << key;
    }
    EXPECT_EQ(signs.ReadInteger("S", "E", 7), INT32_MIN);
    EXPECT_EQ(signs.ReadInteger("S", "F", 7), INT32_MAX);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Language", "Float", 0), 2.5e-3);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Language", "Bad", 1.5), 1.5);
    EXPECT_TRUE(ini.ReadBool("Language", "Number", false));
    EXPECT_TRUE(ini.ReadBool("Language", "Missing", true));
}

TEST(IniFile, ListsSectionsAndKeysOnce) {
    TIniFile ini = TIniFile::FromText(kRules);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Language", "unit"}));
    auto keys = ini.ReadSection("LANGUAGE");
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), "Language");
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Language"), 1);
    EXPECT_TRUE(ini.SectionExists("UNIT"));
    EXPECT_TRUE(ini.ValueExists("Language", "empty"));
    EXPECT_FALSE(ini.ValueExists("Language", "OnlyHere"));
    // A list-like section: every line, a repeated key as often as it stands.
    const TIniFile list = TIniFile::FromText("[L]\nA=1\nB=2\na=3\n[M]\nA=4\n[L]\nA=5\n");
    using TLines = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(list.ReadSectionLines("l"), (TLines{{"A", "1"}, {"B", "2"}, {"a", "3"}}));
    EXPECT_EQ(list.ReadSectionValues("L"), (TLines{{"A", "1"}, {"B", "2"}}));
}

TEST(IniFile, WritesKeepTheRestOfTheFileAndReadBack) {
    TTempDir dir;
    auto path =
        dir.Write("config.ini", "; keep me\n[Language]\nLanguage=chinese\n\n[Other]\nA=1\n");
    {
        TIniFile ini(path);
        ini.WriteString("language", "LANGUAGE", "english"); // existing key, other case
        ini.WriteString("Language", "Added", "x");          // new key in existing section
        ini.WriteString("Unit", "Unit", "StandUnit");       // new section
        ini.WriteFloat("Unit", "Step", 1.342281879194631);
        ini.WriteString("Unit", "Broken", "one\r\ntwo"); // cannot break the file
        ini.DeleteKey("Other", "A");
        EXPECT_TRUE(ini.Modified());
        ini.UpdateFile();
    }
    TIniFile back(path);
    EXPECT_EQ(back.ReadString("Language", "Language", ""), "english");
    EXPECT_EQ(back.ReadString("Language", "Added", ""), "x");
    EXPECT_EQ(back.ReadString("Unit", "Unit", ""), "StandUnit");
    EXPECT_EQ(back.ReadFloat("Unit", "Step", 0), 1.342281879194631);
    EXPECT_EQ(back.ReadString("Unit", "Broken", ""), "one  two");
    EXPECT_FALSE(back.ValueExists("Other", "A"));
    EXPECT_TRUE(back.SectionExists("Other"));
    const std::string text = ReadFileBytes(path);
    EXPECT_EQ(text.rfind("; keep me\n[Language]\nLanguage=english\nAdded=x\n\n[Other]\n", 0), 0u)
        << text;
}

TEST(IniFile, GbkFileIsRewrittenAsUtf8WithoutLoss) {
    TTempDir dir;
    auto path = dir.Write("names.ini", kGbkFile);
    TIniFile ini(path);
    ini.WriteString("Names", "Q", "\xE8\xAF\xAD\xE8\xA8\x80"); // "语言"
    ini.UpdateFile();
    TIniFile back(path);
    EXPECT_EQ(back.SourceEncoding(), TTextEncoding::Utf8);
    EXPECT_EQ(back.ReadString("Names", "P", ""), "\xE5\x8E\x8B\xE5\x8A\x9B");
    EXPECT_EQ(back.ReadString("Names", "Q", ""), "\xE8\xAF\xAD\xE8\xA8\x80");
}

TEST(IniFile, EraseSectionRemovesEveryCopy) {
    TIniFile ini = TIniFile::FromText(kRules);
    ini.EraseSection("language");
    EXPECT_FALSE(ini.SectionExists("Language"));
    EXPECT_EQ(ini.ReadString("unit", "Unit", ""), "FieldUnit");
}

TEST(IniFile, MissingFileIsEmptyAndBadNamesAreRefused) {
    TTempDir dir;
    TIniFile ini(dir / "absent.ini");
    EXPECT_EQ(ini.ReadString("A", "B", "d"), "d");
    EXPECT_THROW(ini.WriteString("A", "k=v", "x"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("A]", "k", "x"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("A", " ", "x"), std::invalid_argument);
    // A folder where the file should be cannot be read.
    std::filesystem::create_directories(dir / "folder.ini");
    EXPECT_THROW(TIniFile(dir / "folder.ini"), EFileError);
}

} // namespace
} // namespace tavix
