#include "tavix/core/Constants.h"
#include "tavix/core/BaseParamCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavix {
namespace {

using TPairs = std::vector<std::pair<std::string, std::string>>;

TEST(Constants, ListTextRoundTrip) {
    EXPECT_EQ(JoinArrayText({"1", "2", "3"}), "1|2|3|");
    EXPECT_EQ(SplitArrayText("1|2|3|"), (TaryString{"1", "2", "3"}));
    EXPECT_EQ(SplitArrayText("1|2|3"), (TaryString{"1", "2", "3"}));
    EXPECT_TRUE(SplitArrayText(JoinArrayText({})).empty());
    // An empty element survives the round trip.
    EXPECT_EQ(SplitArrayText(JoinArrayText({"", "x"})), (TaryString{"", "x"}));
}

TEST(Constants, PairListText) {
    TPairs pairs{{"a", "b"}, {"c", "d"}};
    EXPECT_EQ(JoinPairListText(pairs), "a;b|c;d|");
    EXPECT_EQ(SplitPairListText("a;b|c;d|"), pairs);
    // Without ";" or with two of them: a pair of empty texts, in place.
    EXPECT_EQ(SplitPairListText("ab|a;b;c|x;y|"), (TPairs{{"", ""}, {"", ""}, {"x", "y"}}));
    // Empty halves are kept.
    TPairs halves{{"x", ""}, {"", "y"}};
    EXPECT_EQ(SplitPairListText(JoinPairListText(halves)), halves);
    EXPECT_TRUE(SplitPairListText("").empty());
}

TEST(Constants, SharedCodesAndTexts) {
    EXPECT_EQ(ArraySeparator, "|");
    EXPECT_EQ(ListSeparator, ";");
    EXPECT_EQ(SpecialFluidParamCodes,
              (std::array<std::string_view, 4>{"32.12", "32.17", "32.21", "32.25"}));
    EMyException e;
    EXPECT_NE(dynamic_cast<std::exception*>(&e), nullptr);
}

TEST(BaseParamCodes, TableShape) {
    ASSERT_EQ(BaseParamCodes.size(), 150u);
    std::set<std::string_view> distinct(BaseParamCodes.begin(), BaseParamCodes.end());
    EXPECT_EQ(distinct.size(), 148u);
    EXPECT_EQ(distinct.count("1.5"), 0u);
    // The two duplicates, found first at their lower index.
    EXPECT_EQ(BaseParamCodes[135], "52.0");
    EXPECT_EQ(BaseParamCodes[136], "52.0");
    EXPECT_EQ(BaseParamCodes[149], "1.1");
    EXPECT_EQ(IndexOfBaseParamCode("52.0"), 135);
    EXPECT_EQ(IndexOfBaseParamCode("1.1"), 0);
    EXPECT_EQ(IndexOfBaseParamCode("1.5"), -1);
    EXPECT_EQ(IndexOfBaseParamCode("52.00"), -1);
}

TEST(BaseParamCodes, EveryRowStartsWhereTheTableSays) {
    // The first code of each row of ten; a shifted or lost entry moves them.
    const char* rowStarts[15] = {"1.1",   "1.12", "2.3",  "3.1",  "4.8",  "6.7",  "7.8", "32.17",
                                 "32.27", "8.9",  "40.7", "41.7", "45.7", "48.9", "2.15"};
    for (int row = 0; row < 15; ++row) {
        EXPECT_EQ(BaseParamCodes[static_cast<size_t>(row * 10)], rowStarts[row]) << "row " << row;
    }
    // Positions the rest of the program reads by index.
    EXPECT_EQ(BaseParamCodes[33], "4.1");
    EXPECT_EQ(BaseParamCodes[36], "4.4");
    EXPECT_EQ(BaseParamCodes[37], "4.5");
    EXPECT_EQ(BaseParamCodes[39], "4.7");
    EXPECT_EQ(BaseParamCodes[41], "5.1");
    EXPECT_EQ(BaseParamCodes[47], "6.4");
    EXPECT_EQ(BaseParamCodes[96], "41.8");
    EXPECT_EQ(BaseParamCodes[148], "5.35");
}

} // namespace
} // namespace tavix
