// Field buffers: typed access, value texts and the comparison of stored values.

#include "tavix/tinydb/Fields.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix::tinydb;

TEST(Fields, ValueTexts) {
    struct Case {
        uint8_t type;
        int64_t value;
        std::string text;
    } cases[] = {
        {ftInteger, -7, "-7"},          {ftSmallint, -2, "-2"},
        {ftWord, 65535, "65535"},       {ftLargeint, 1LL << 40, "1099511627776"},
        {ftAutoInc, 12, "12"},          {ftBoolean, 0, "False"},
        {ftBoolean, 1, "True"},         {ftDate, 730180, "2000-03-01"},
        {ftTime, 45296000, "12:34:56"},
    };
    for (const auto& c : cases) {
        TFieldBufferItem item(c.type, FieldSlotSize(c.type, 0));
        item.SetInt(c.value);
        EXPECT_EQ(FieldValueText(item), c.text) << int(c.type);
    }
    TFieldBufferItem b(ftBoolean, 2);
    b.Slot()[0] = 2; // any non-zero value reads as true
    EXPECT_EQ(FieldValueText(b), "True");
    EXPECT_TRUE(b.AsBool());
    TFieldBufferItem f(ftFloat, 8);
    f.SetFloat(0.1);
    EXPECT_EQ(FieldValueText(f), "0.1");
    TFieldBufferItem dt(ftDateTime, 8);
    dt.SetFloat(730180.0 * 86400000.0 + 3723000.0);
    EXPECT_EQ(FieldValueText(dt), "2000-03-01 01:02:03");
    TFieldBufferItem s(ftString, 6);
    s.SetText("文本");
    EXPECT_EQ(FieldValueText(s), "文本");
    TFieldBufferItem m(ftMemo, 20);
    m.SetText("memo 文本");
    EXPECT_EQ(m.AsText(), "memo 文本");
    EXPECT_EQ(m.Blob().size(), 9u); // stored as GB18030
}

TEST(Fields, NumbersGivenAsText) {
    TFieldBufferItem i(ftInteger, 4);
    i.SetText("123");
    EXPECT_EQ(i.AsInt(), 123);
    EXPECT_THROW(i.SetText("12x"), std::exception);
    TFieldBufferItem f(ftFloat, 8);
    f.SetText("2.5e3");
    EXPECT_EQ(f.AsFloat(), 2500.0);
}

TEST(Fields, StoredValueComparison) {
    auto text = [](const char* s, size_t size = 8) {
        std::vector<uint8_t> v(size, 0);
        WriteCharField(v.data(), size, s);
        return v;
    };
    auto cmpText = [&](const char* a, const char* b, bool partial, bool ci) {
        auto x = text(a), y = text(b);
        return CompareFieldValues(x.data(), x.size(), y.data(), y.size(), partial, ci, ftString);
    };
    EXPECT_EQ(cmpText("abc", "ABC", false, true), 0);
    EXPECT_EQ(cmpText("abc", "ABC", false, false), 1); // 'a' above 'A' in byte order
    EXPECT_EQ(cmpText("ab", "abc", false, false), -1);
    EXPECT_EQ(cmpText("ab", "abc", true, false), 0); // the key's length decides
    EXPECT_EQ(cmpText("", "abc", true, false), 0);
    EXPECT_EQ(cmpText("Z", "a", false, true), 1);
    auto dbl = [](double v) {
        std::vector<uint8_t> b(8);
        PutDouble(b.data(), v);
        return b;
    };
    auto cmpD = [&](double a, double b) {
        auto x = dbl(a), y = dbl(b);
        return CompareFieldValues(x.data(), 8, y.data(), 8, false, false, ftFloat);
    };
    EXPECT_EQ(cmpD(-1, 2), -1);
    EXPECT_EQ(cmpD(NAN, -1e300), -1); // NaN below every number, equal to itself
    EXPECT_EQ(cmpD(NAN, NAN), 0);
    std::vector<uint8_t> a(2), b(2);
    PutUInt16(a.data(), 1);
    PutUInt16(b.data(), 0xFFFF);
    EXPECT_EQ(CompareFieldValues(a.data(), 2, b.data(), 2, false, false, ftWord), -1);
    EXPECT_EQ(CompareFieldValues(a.data(), 2, b.data(), 2, false, false, ftSmallint), 1);
}
