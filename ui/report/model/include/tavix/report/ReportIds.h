#pragma once
// The catalogue ids of the report and what the fill, the window and the export do
// with them, in one place: the kinds of report tables, the picture groups and the
// analysis-method codes of their pictures, the result columns, and what each
// table template must hold for the fill and the view.

#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

enum class TReportTableKind {
    None,
    Item,   // one value per row: 0 (cover), 21, 24, 31, 32, 231, 341
    Memo,   // one long text: 1, 5, 41, 42, 43
    Record, // rows of several values: 22, 25, 26, 33, 35, 232, 233, 342, 343, 344, 345
    Result, // stored results: 44, 45, 6157, 6158, 6159, 6160, 6161, 6175, 6182, 6193
};
TReportTableKind ReportTableKindOf(int id);

// A whole decimal integer ("24", "-3"); -1 for any other text ("623,623", "24 ").
int ParseCatalogueId(std::string_view text);
// The catalogue id of an index text: its first comma part as an integer ("611" and
// "611,0,0,TCSQTChart" give 611); -1 when it is not one.
int CatalogueIdOf(std::string_view indexText);

// The analysis-method code under which the pictures of a catalogue item were
// stored: 611 -> 0; 612 and 6121-6127 -> 1; 613 and 6131-6134 -> 3; 614 -> 2;
// 6151-6156 -> 81-86 (61521-61523 -> 82); 616 -> 9; 6171-6174 -> 11-14; 6181 -> 15
// (interference); 6191 -> 16 (G-function), 6192 -> 17 (after closure); any other
// index text -1.
int PictureMethodOfId(std::string_view idText);
// 4 for "621", 9 for "622", otherwise -1.
int TestDataKindOfId(std::string_view idText);
// Picture groups (their stored pictures are listed under them) and single pictures
// (the item stands for the stored picture titled as the item).
bool IsPictureGroupId(int id);
bool IsSinglePictureId(int id);

// The value column of the result table 44 for a stored result: method 1 by chart
// type (2 -> 1, 3 -> 2, 4 -> 3, 5 -> 4, 92 -> 5, 8 -> 6, other -1), method 2 -> 7,
// method 3 -> 9, any other method -1.
int ResultColumnOfMethod(int chartTypeId, int analMethTypeId);
// The value column of the result table 45: methods 1, 2, 3 -> 1, 2, 3; else -1.
int SimpleResultColumnOfMethod(int analMethTypeId);

// What a table template must hold for the fill and the view of its table.
struct TTableNeeds {
    int Id;
    TReportTableKind Kind;
    int Titles; // the least number of column titles (0: the titles come from variants)
    std::vector<std::string_view> Records;     // record ids the fill looks up
    std::vector<std::pair<int, int>> Variants; // column variants: number, titles
};
const std::vector<TTableNeeds>& ReportTableNeeds();
// The attributes every record of an item table, and of a memo table, holds.
const std::vector<std::string_view>& ItemRecordAttributes(); // c2, c4, c5, type
const std::vector<std::string_view>& MemoRecordAttributes(); // c1

// The catalogue ids every tree template holds: those the fill, the window and the
// export dispatch on, and the chapter groups they stand in. The interference and
// micro-injection groups (618, 619 and their items) are not required: a user's
// copy of a tree saved before they existed is still used, without them.
const std::vector<int>& RequiredCatalogueIds();

} // namespace tavix
