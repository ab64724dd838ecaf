/*
 * Turns a record table into the header and rows of a grid, and carries ticks on grid rows back to
 * the records. RecordGridModeOf picks the layout by table id, and BuildRecordGridRows lays records
 * out one per row, grouped under their first column, or merged by it. Each row keeps the indices
 * of its records in Records, which is all that SetRecordGridRowOutput needs to find them. The
 * indices hold only as long as the table's records keep their places.
 */
#include "tavix/reportwindow/RecordGrid.h"

#include "tavix/report/ReportIds.h"

#include <algorithm>

namespace tavix {

namespace {

// The record's text of column k (from 0): its own text in a banded table, the
// text it shows otherwise.
std::string RecordText(const TReportRecData& record, int k, bool banded) {
    // Records may have fewer cells than the grid has columns; the missing ones show as empty.
    if (k < 0 || k >= record.ColCount()) {
        return {};
    }
    return banded ? record.Cells[static_cast<size_t>(k)] : record.Text(k);
}

TRecordGridRow PlainRow(const TReportRecData& record, int index, int columns, bool banded) {
    TRecordGridRow row;
    row.Checked = record.IsOut;
    row.Records = {index};
    for (int k = 0; k < columns; ++k) {
        row.Cells.push_back(RecordText(record, k, banded));
    }
    if (banded) {
        // In a banded table the cell just after the shown columns is the find key, so it is taken
        // from index columns.
        row.FindKey = RecordText(record, columns, true);
    }
    return row;
}

} // namespace

TRecordGridMode RecordGridModeOf(int tableId) {
    if (tableId == 26) {
        return TRecordGridMode::Grouped;
    }
    if (tableId == 6157 || tableId == 6158 || tableId == 6159 || tableId == 6160 ||
        tableId == 6161 || tableId == 6175 || tableId == 6182 || tableId == 6193) {
        return TRecordGridMode::Merged;
    }
    return TRecordGridMode::Plain;
}

TRecordGridHeader BuildRecordGridHeader(const TRecReportTable& table,
                                        const std::string& templateCaption) {
    TRecordGridHeader header;
    // No titles means no columns, and a column count of 0 makes BuildRecordGridRows return no
    // rows.
    if (table.ColumnTitles.empty()) {
        return header;
    }
    header.Bands = table.BandCaptions;
    if (header.Bands.empty()) {
        // A table without bands of its own gets a single one, the template's caption, and all its
        // columns stay in band 0.
        header.Bands = {templateCaption};
    }
    header.HasFindKey = !table.BandCaptions.empty();
    for (size_t i = 0; i < table.ColumnTitles.size(); ++i) {
        int band = 0;
        if (header.HasFindKey && i < table.ColumnBands.size()) {
            band = ParseCatalogueId(table.ColumnBands[i]);
            // A band number that names no band would index past Bands, so such a column goes to
            // the first one.
            if (band < 0 || band >= static_cast<int>(header.Bands.size())) {
                band = 0;
            }
        }
        header.Columns.push_back({table.ColumnTitles[i], band});
    }
    return header;
}

std::vector<TRecordGridRow> BuildRecordGridRows(const TRecReportTable& table, int columnCount,
                                                TRecordGridMode mode) {
    std::vector<TRecordGridRow> rows;
    if (columnCount <= 0) {
        return rows;
    }
    const bool banded = !table.BandCaptions.empty();
    switch (mode) {
    case TRecordGridMode::Plain:
        for (int i = 0; i < table.Count(); ++i) {
            rows.push_back(PlainRow(table.GetItem(i), i, columnCount, banded));
        }
        break;
    case TRecordGridMode::Grouped: {
        // The keys are collected first, in the order they first appear, so records of one group
        // need not stand together. First cells A, B, A give group A with records 0 and 2, and
        // group B with record 1.
        std::vector<std::string> keys;
        for (int i = 0; i < table.Count(); ++i) {
            std::string key = RecordText(table.GetItem(i), 0, banded);
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(std::move(key));
            }
        }
        for (size_t g = 0; g < keys.size(); ++g) {
            TRecordGridRow group;
            group.Cells.assign(static_cast<size_t>(columnCount), std::string());
            group.Cells[0] = keys[g];
            // The group row stands for no single record, so it gets "-1"; its children carry their
            // record index and the table id.
            group.RowKey = "-1";
            for (int i = 0; i < table.Count(); ++i) {
                const TReportRecData& record = table.GetItem(i);
                if (RecordText(record, 0, banded) != keys[g]) {
                    continue;
                }
                TRecordGridRow child;
                child.Checked = record.IsOut;
                child.Records = {i};
                // The first cell becomes group and member number, both from 1: the second member
                // of the first group shows "1_2". The key itself stands only in the group row.
                child.Cells.push_back(std::to_string(g + 1) + "_" +
                                      std::to_string(group.Children.size() + 1));
                for (int k = 1; k < columnCount; ++k) {
                    child.Cells.push_back(RecordText(record, k, banded));
                }
                child.RowKey = std::to_string(i) + "," + table.TableID;
                group.Records.push_back(i);
                group.Children.push_back(std::move(child));
            }
            rows.push_back(std::move(group));
        }
        break;
    }
    case TRecordGridMode::Merged:
        for (int i = 0; i < table.Count(); ++i) {
            const TReportRecData& record = table.GetItem(i);
            // The last cell of a result row is its hidden symbol, never shown.
            const int shown = std::min(columnCount, record.ColCount() - 1);
            const std::string key = record.ColCount() > 0 ? record.Cells[0] : std::string();
            // Looks through all rows built so far, so records with the same first cell merge even
            // when others lie between them.
            auto found = std::find_if(rows.begin(), rows.end(), [&](const TRecordGridRow& r) {
                return !r.Cells.empty() && r.Cells[0] == key;
            });
            if (found == rows.end()) {
                TRecordGridRow row;
                // A merged row shows the tick of its first record; later records do not change it.
                row.Checked = record.IsOut;
                row.Cells.assign(static_cast<size_t>(columnCount), std::string());
                for (int k = 0; k < shown; ++k) {
                    row.Cells[static_cast<size_t>(k)] = record.Cells[static_cast<size_t>(k)];
                }
                row.Records = {i};
                rows.push_back(std::move(row));
                continue;
            }
            for (int k = 0; k < shown; ++k) {
                std::string& cell = found->Cells[static_cast<size_t>(k)];
                // Only blank cells are filled, so the first non-empty text wins. With three shown
                // columns, "R", "5", "" followed by "R", "7", "8" gives "R", "5", "8".
                if (cell.empty()) {
                    cell = record.Cells[static_cast<size_t>(k)];
                }
            }
            found->Records.push_back(i);
        }
        break;
    }
    return rows;
}

bool SetRecordGridRowOutput(TRecReportTable& table, const TRecordGridRow& row, bool checked) {
    // Every record table writes only its ticked rows, so every tick is kept. A
    // merged row stands for every record merged into it, a group row for its
    // members; ticking it sets them all, not the record that happens to sit at
    // the row's position.
    bool changed = false;
    for (int index : row.Records) {
        // Indices outside the table are skipped, as the rows may have been built from a longer
        // one.
        if (index >= 0 && index < table.Count()) {
            table.GetItem(index).IsOut = checked;
            changed = true;
        }
    }
    // True means that at least one record was reached, even if its tick already had this value.
    return changed;
}

} // namespace tavix
