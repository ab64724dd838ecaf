// The on-disk structures: sizes and offsets of the fixed header and of a table
// header, the texts' stored form, the day numbers.

#include "tavix/tinydb/Format.h"
#include "tavix/tinydb/Digest.h"
#include "tavix/tinydb/FileIO.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

using namespace tavix::tinydb;
using tavix::tinydb::test::ReadAll;

TEST(Format, EmptyDatabaseImage) {
    auto img = TTinyDBFileIO::NewDatabaseImage();
    ASSERT_EQ(img.size(), 3821u);
    EXPECT_EQ(std::string(img.begin(), img.begin() + 7), std::string("TinyDB\0", 7));
    EXPECT_EQ(std::string(img.begin() + 7, img.begin() + 12), std::string("2.0\0\0", 5));
    // Comment and free data zero; flags zero; filler 20..122.
    for (int i = 12; i < 2317 + 71; ++i)
        ASSERT_EQ(img[i], 0) << i;
    for (int i = 2388; i < 2644; ++i) {
        EXPECT_GE(img[i], 20);
        EXPECT_LE(img[i], 122);
    }
    std::string digest = ReadCharField(img.data() + 2644, 129);
    EXPECT_EQ(digest, "+WzqGYrR3VYXrAhKPZLGEHcIwO8=");
    for (int i = 2644 + static_cast<int>(digest.size()); i < 3821; ++i)
        ASSERT_EQ(img[i], 0) << i;
}

TEST(Format, EmptyAndOneTableFileSizes) {
    tavix::test::TTempDir dir;
    std::string path = (dir / "a.tavix").string();
    TTinyDBFileIO::CreateDatabase(path);
    EXPECT_EQ(ReadAll(path).size(), 3821u);
    {
        TTinyDBFileIO db;
        db.Open(path);
        db.CreateTable("T", {MakeFieldItem("x", ftInteger)});
    }
    auto bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 8642u);
    EXPECT_EQ(GetInt32(bytes.data() + 2789), 1);    // TableCount
    EXPECT_EQ(GetInt32(bytes.data() + 2797), 3821); // first table header
}

TEST(Format, TableHeaderByteOffsets) {
    TTableHeader h;
    h.TableName = "Tab";
    h.RecTabOffset = 0x01020304;
    h.RecordTotal = 7;
    h.AutoIncCounter = 9;
    h.FieldCount = 2;
    h.FieldTab[0] = {"id", ftInteger, 0, 0};
    h.FieldTab[1] = {"name", ftString, 20, 1};
    h.IndexCount = 1;
    h.IndexHeader[0].IndexName = "ix";
    h.IndexHeader[0].IndexOptions = tiPrimary | tiCaseInsensitive;
    h.IndexHeader[0].FieldIdx = {1, 0, -1, -1, -1, -1, -1, -1};
    h.IndexHeader[0].IndexTabOffset = 5000;
    h.IndexHeader[0].ChainHead = 3;
    auto b = h.Encode();
    ASSERT_EQ(b.size(), 4821u);
    EXPECT_EQ(ReadCharField(b.data(), 33), "Tab");
    EXPECT_EQ(GetInt32(b.data() + 33), 0x01020304);
    EXPECT_EQ(b[33], 0x04); // little-endian
    EXPECT_EQ(GetInt32(b.data() + 37), 7);
    EXPECT_EQ(GetInt32(b.data() + 41), 9);
    EXPECT_EQ(GetInt32(b.data() + 45), 2);
    const uint8_t* f1 = b.data() + 49 + 43;
    EXPECT_EQ(ReadCharField(f1, 33), "name");
    EXPECT_EQ(f1[33], ftString);
    EXPECT_EQ(GetInt32(f1 + 34), 20);
    EXPECT_EQ(f1[38], 1);
    EXPECT_EQ(GetInt32(b.data() + 4177), 1);
    const uint8_t* x = b.data() + 4181;
    EXPECT_EQ(ReadCharField(x, 33), "ix");
    EXPECT_EQ(x[33], 9);
    EXPECT_EQ(GetInt32(x + 34), 1);
    EXPECT_EQ(GetInt32(x + 38), 0);
    EXPECT_EQ(GetInt32(x + 42), -1);
    EXPECT_EQ(GetInt32(x + 66), 5000);
    EXPECT_EQ(GetInt32(x + 70), 3);
    // The second index header (unused) is zero, free key entries included.
    for (int i = 4181 + 78; i < 4821; ++i)
        ASSERT_EQ(b[i], 0);
    TTableHeader back;
    back.Decode(b.data());
    EXPECT_EQ(back.Encode(), b);
}

TEST(Format, SlotSizesAndBlobAreas) {
    struct Case {
        uint8_t type;
        int32_t size, slot;
    } cases[] = {{ftString, 10, 11}, {ftFixedChar, 1, 2}, {ftSmallint, 0, 2}, {ftWord, 0, 2},
                 {ftBoolean, 0, 2},  {ftInteger, 0, 4},   {ftDate, 0, 4},     {ftTime, 0, 4},
                 {ftAutoInc, 0, 4},  {ftFloat, 0, 8},     {ftCurrency, 0, 8}, {ftDateTime, 0, 8},
                 {ftLargeint, 0, 8}, {ftBlob, 0, 20},     {ftMemo, 0, 20},    {ftGraphic, 0, 20},
                 {ftFmtMemo, 0, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(FieldSlotSize(c.type, c.size), c.slot) << int(c.type);
    EXPECT_EQ(BlobAreaSize(0), 64);
    EXPECT_EQ(BlobAreaSize(63), 64);
    EXPECT_EQ(BlobAreaSize(64), 128);
    EXPECT_EQ(BlobAreaSize(65), 128);
}

TEST(Format, StoredTextsCutAtCharacterBoundaries) {
    // Each of these CJK characters is 2 bytes in GB18030; a 5-byte room keeps 2.
    std::string s = StoredName("数据库表", 6);
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(StoredToUtf8(s), "数据");
    // A four-byte GB18030 character (outside GBK) is never split.
    std::string emoji = StoredName("ab😀", 6);
    EXPECT_EQ(StoredToUtf8(emoji), "ab");
    EXPECT_EQ(StoredName(std::string(40, 'n')).size(), 32u);
    uint8_t field[5];
    WriteCharField(field, 5, "abcdefg");
    EXPECT_EQ(ReadCharField(field, 5), "abcd");
    EXPECT_EQ(field[4], 0);
}

TEST(Format, DayNumbersMatchProlepticOrdinals) {
    // Python's date.toordinal(): 0001-01-01 is day 1.
    EXPECT_EQ(DateToDayNumber(1, 1, 1), 1);
    EXPECT_EQ(DateToDayNumber(1899, 12, 30), 693594);
    EXPECT_EQ(DateToDayNumber(2000, 3, 1), 730180);
    EXPECT_EQ(DateToDayNumber(1600, 2, 29), 584082);
    EXPECT_EQ(DateToDayNumber(9999, 12, 31), 3652059);
    for (int32_t n : {1, 59, 60, 693594, 730180, 3652059}) {
        int y, m, d;
        DayNumberToDate(n, y, m, d);
        EXPECT_EQ(DateToDayNumber(y, m, d), n);
    }
}
