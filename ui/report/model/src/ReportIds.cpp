/*
 * Maps the numeric ids of the report catalogue to what the report needs to know about them: the
 * kind of table, the method behind a picture, the column of a result. Id texts that are read as
 * numbers go through one strict parser; the lookups themselves are fixed switches and ranges
 * without state. An id that no case covers gives None, false or -1, so a caller must test for that
 * before using the result as an index. The constant lists at the end are built on first use and
 * handed out by reference.
 */
#include "tavix/report/ReportIds.h"

#include "tavix/document/DocumentState.h"

#include <charconv>

namespace tavix {
namespace {

// A whole decimal integer: an optional "-", then digits and nothing else.
bool ParseId(std::string_view text, int& id) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    // from_chars takes no leading blank and no "+", and reports a number too large for int as an
    // error. For "12a" it stores 12 but stops before the end, so id means something only when this
    // returns true.
    auto [p, ec] = std::from_chars(text.data(), end, id);
    return ec == std::errc() && p == end;
}

bool Between(int id, int low, int high) {
    return id >= low && id <= high;
}

} // namespace

// The ids and kinds here match the rows of ReportTableNeeds, so a table added to one must be added
// to the other.
TReportTableKind ReportTableKindOf(int id) {
    switch (id) {
    case 0:
    case 21:
    case 24:
    case 31:
    case 32:
    case 231:
    case 341:
        return TReportTableKind::Item;
    case 1:
    case 5:
    case 41:
    case 42:
    case 43:
        return TReportTableKind::Memo;
    case 22:
    case 25:
    case 26:
    case 33:
    case 35:
    case 232:
    case 233:
    case 342:
    case 343:
    case 344:
    case 345:
        return TReportTableKind::Record;
    case 44:
    case 45:
    case 6157:
    case 6158:
    case 6159:
    case 6160:
    case 6161:
    case 6175:
    case 6182:
    case 6193:
        return TReportTableKind::Result;
    default:
        return TReportTableKind::None;
    }
}

int ParseCatalogueId(std::string_view text) {
    int id = -1;
    // The test of ParseId is needed although id starts at -1, because a text such as "61x" has
    // already stored 61 when it is refused.
    return ParseId(text, id) ? id : -1;
}

int CatalogueIdOf(std::string_view indexText) {
    int id = -1;
    // Only the part before the first comma counts: "611,3" gives 611. Without a comma find returns
    // npos and the whole text is parsed.
    return ParseId(indexText.substr(0, indexText.find(',')), id) ? id : -1;
}

// Group ids and the ids below them can share a method: 612 and 6121 to 6127 all give 1. Ids of
// result tables, such as 6157 or 6175, fall outside the ranges and give -1.
int PictureMethodOfId(std::string_view idText) {
    const int id = ParseCatalogueId(idText);
    if (id == 611) {
        return 0;
    }
    if (id == 612 || Between(id, 6121, 6127)) {
        return 1;
    }
    if (id == 613 || Between(id, 6131, 6134)) {
        return 3;
    }
    if (id == 614) {
        return 2;
    }
    if (Between(id, 6151, 6156)) {
        // The ids run in step with the methods, so 6151 gives 81 and 6156 gives 86.
        return 81 + (id - 6151);
    }
    if (Between(id, 61521, 61523)) {
        // The five-digit ids belong under 6152 and give its method, 81 + (6152 - 6151) = 82.
        return 82;
    }
    if (id == 616) {
        return 9;
    }
    if (Between(id, 6171, 6174)) {
        // 6171 gives 11 and 6174 gives 14.
        return 11 + (id - 6171);
    }
    if (id == 6181) {
        return InterferenceAnalMethTypeId;
    }
    if (id == 6191) {
        return ClosureAnalMethTypeId;
    }
    if (id == 6192) {
        return AfterClosureAnalMethTypeId;
    }
    return -1;
}

// Compares the text itself, so "0621" does not match here although ParseCatalogueId would read it
// as 621.
int TestDataKindOfId(std::string_view idText) {
    if (idText == "621") {
        return 4;
    }
    if (idText == "622") {
        return 9;
    }
    return -1;
}

// 612 and 613 are in neither this set nor that of IsSinglePictureId, though PictureMethodOfId
// gives a method for both.
bool IsPictureGroupId(int id) {
    return id == 611 || id == 614 || id == 616 || Between(id, 6151, 6156) ||
           Between(id, 6171, 6174) || id == 6181 || id == 6191 || id == 6192;
}

bool IsSinglePictureId(int id) {
    return Between(id, 6121, 6127) || Between(id, 6131, 6134);
}

// The chart type matters only for method 1, which spreads over columns 1 to 6; methods 2 and 3
// have one column whatever the chart. Column 0 is left to the caption, and no case returns 8.
int ResultColumnOfMethod(int chartTypeId, int analMethTypeId) {
    switch (analMethTypeId) {
    case 1:
        switch (chartTypeId) {
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 3;
        case 5:
            return 4;
        case 92:
            return 5;
        case 8:
            return 6;
        default:
            return -1;
        }
    case 2:
        return 7;
    case 3:
        return 9;
    default:
        return -1;
    }
}

int SimpleResultColumnOfMethod(int analMethTypeId) {
    // The method number is itself the column: 1 to 3 lie between the caption and the unit of a row
    // with five titles, as table 45 needs.
    return Between(analMethTypeId, 1, 3) ? analMethTypeId : -1;
}

const std::vector<TTableNeeds>& ReportTableNeeds() {
    using K = TReportTableKind;
    static const std::vector<TTableNeeds> needs = {
        {0,
         K::Item,
         4,
         {"1", "2", "9", "10", "4", "5", "7", "8", "11", "12", "13", "14", "15", "16", "17"},
         {}},
        {21,
         K::Item,
         4,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "14", "15", "16", "17", "22",
          "23", "24", "25"},
         {}},
        {24,
         K::Item,
         4,
         {"1",  "2",  "3",  "4",  "5",  "7",  "9",  "10", "11", "12", "13", "14",
          "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26",
          "27", "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38"},
         {}},
        {31,
         K::Item,
         4,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
         {}},
        {32, K::Item, 4, {"1", "2", "3", "4", "5", "6", "7", "8"}, {}},
        {231, K::Item, 4, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, {}},
        {341, K::Item, 4, {"1", "2", "3", "4", "5", "6"}, {}},
        {1, K::Memo, 1, {"1"}, {}},
        {5, K::Memo, 1, {"1"}, {}},
        {41, K::Memo, 1, {"1"}, {}},
        {42, K::Memo, 1, {"1"}, {}},
        {43, K::Memo, 1, {"1"}, {}},
        {22, K::Record, 3, {}, {}},
        {25, K::Record, 0, {}, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}},
        {26, K::Record, 4, {}, {}},
        {33, K::Record, 3, {}, {}},
        {35, K::Record, 6, {}, {}},
        {232, K::Record, 0, {}, {{1, 3}}},
        {233, K::Record, 0, {}, {{0, 8}, {1, 8}, {2, 8}}},
        {342, K::Record, 5, {}, {}},
        {343, K::Record, 5, {}, {}},
        {344, K::Record, 5, {}, {}},
        {345, K::Record, 5, {}, {}},
        // A result row holds the caption, the value columns and the unit (the last
        // titled column), and a hidden symbol cell after them.
        {44, K::Result, 11, {}, {}},
        {45, K::Result, 5, {}, {}},
        {6157, K::Result, 8, {}, {}},
        {6158, K::Result, 7, {}, {}},
        {6159, K::Result, 6, {}, {}},
        {6160, K::Result, 5, {}, {}},
        {6161, K::Result, 4, {}, {}},
        {6175, K::Result, 6, {}, {}},
        {6182, K::Result, 3, {}, {}},
        {6193, K::Result, 4, {}, {}},
    };
    // The list lives until the program ends, so callers may keep the reference.
    return needs;
}

const std::vector<std::string_view>& ItemRecordAttributes() {
    static const std::vector<std::string_view> a = {"c2", "c4", "c5", "type"};
    return a;
}

const std::vector<std::string_view>& MemoRecordAttributes() {
    static const std::vector<std::string_view> a = {"c1"};
    return a;
}

// Not a list of the ids known here: 6127, 6158 and 6181, for example, are handled above but are
// not required.
const std::vector<int>& RequiredCatalogueIds() {
    static const std::vector<int> ids = {
        0,    1,    2,    21,   22,   23,   231,  232,  233,  24,   25,   26,   3,   31,
        32,   33,   34,   341,  342,  343,  344,  345,  35,   4,    41,   42,   43,  44,
        45,   5,    6,    61,   611,  612,  6121, 6122, 6123, 6124, 6125, 6126, 613, 6131,
        6132, 6133, 6134, 614,  615,  6151, 6152, 6153, 6154, 6155, 6156, 6157, 616, 6161,
        6171, 6172, 6173, 6174, 6175, 62,   621,  622,  6221, 6222, 623,
    };
    return ids;
}

} // namespace tavix
