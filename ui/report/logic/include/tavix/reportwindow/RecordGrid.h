#pragma once
// The record grid of the report window as data: the two-level header (bands over
// column titles) and the rows of the three display modes, plain, grouped and
// merged, each row naming the records it stands for. The widget only draws it.

#include "tavix/report/ReportData.h"

#include <string>
#include <vector>

namespace tavix {

enum class TRecordGridMode { Plain, Grouped, Merged };
// 26 grouped; 6157, 6161, 6175 merged; every other id plain.
TRecordGridMode RecordGridModeOf(int tableId);

struct TRecordGridHeader {
    std::vector<std::string> Bands; // at least one band once there are columns
    struct TColumn {
        std::string Title;
        int Band = 0;
    };
    std::vector<TColumn> Columns;
    bool HasFindKey = false; // a banded table keeps the text after its last column hidden
};
// The header of the table: its bands (or one band captioned templateCaption when
// it has none) and one column per title in the band its band position names. A
// position that is not a band index puts the column in band 0. No titles: no
// columns, and the grid keeps what it showed.
TRecordGridHeader BuildRecordGridHeader(const TRecReportTable& table,
                                        const std::string& templateCaption);

struct TRecordGridRow {
    bool Checked = false;
    std::vector<std::string> Cells; // one per column
    std::string FindKey;            // banded tables
    std::string RowKey;             // grouped rows: "-1" for a group, "<record>,<TableID>"
    std::vector<int> Records;       // the records the row stands for, by position
    std::vector<TRecordGridRow> Children;
};

// The rows of the table in a mode, for columnCount columns:
//   Plain    one row per record, its texts (own texts in a banded table, the
//            shown texts otherwise);
//   Grouped  one group row per distinct first text in order of first appearance,
//            its records as children "g_k" with their texts 2 onwards;
//   Merged   the records of one parameter (the same first own text) in one row,
//            an empty cell taking a later record's text; the row's tick is the
//            first record's.
std::vector<TRecordGridRow> BuildRecordGridRows(const TRecReportTable& table, int columnCount,
                                                TRecordGridMode mode);

// The tick of a row changed: every record the row stands for takes it, in every
// record table (the report writes a table's ticked rows only). True when a
// record changed.
bool SetRecordGridRowOutput(TRecReportTable& table, const TRecordGridRow& row, bool checked);

} // namespace tavix
