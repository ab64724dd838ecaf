// Checking and storing the received data: the column checks, the time column
// converted in a copy, every cell of the rows kept read before anything is
// written, and one test data set per assigned column.

#include "tavix/gaugedata/TestDataInput.h"

#include "ReceptionInternal.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/gaugedata/ColumnProperties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <numeric>
#include <set>

namespace tavix {

using namespace reception;

namespace {

// Entry 0 of the list is skipped, as the table's records count from 1. AddNewData compares two
// such sets to find the tables made by a failed attempt.
std::set<std::string> TableNamesOf(TAbstractTavixFile& file) {
    TarryGlbRecord rows;
    file.ReadTestTableList(true, rows);
    std::set<std::string> names;
    for (size_t i = 1; i < rows.size(); ++i) {
        names.insert(rows[i].Bm);
    }
    return names;
}

// The (time, value) points in time order; a value keeps the time of its row, and
// rows of one time keep their order.
TTestDataRecord SortedRecord(const std::vector<double>& times, const std::vector<double>& values) {
    // Sorts row indexes rather than the points, so that one order moves both arrays. Times {3, 1,
    // 2} with values {30, 10, 20} give the order {1, 2, 0}, and the record holds Time {0, 1, 2, 3}
    // and Value {0, 10, 20, 30} with Count 3. Entry 0 is a filler; the points start at 1.
    std::vector<size_t> order(times.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return times[a] < times[b]; });
    TTestDataRecord record;
    record.Count = static_cast<int>(order.size());
    record.Time.assign(order.size() + 1, 0.0);
    record.Value.assign(order.size() + 1, 0.0);
    for (size_t i = 0; i < order.size(); ++i) {
        record.Time[i + 1] = times[order[i]];
        record.Value[i + 1] = values[order[i]];
    }
    return record;
}

} // namespace

// Rounds by writing the number as decimal text and reading it back, which avoids the error of
// scaling by a power of ten. The exact binary value decides: 2.675 is held slightly below 2.675,
// so two decimals give 2.67. Infinity and NaN come back unchanged, so callers must still test for
// them.
double RoundFixedDecimals(double x, int decimals) {
    if (!std::isfinite(x)) {
        return x;
    }
    // The largest double has 309 digits before the point, so with a sign, the point and the 8 or
    // 10 decimals used here the text fits. If it did not fit, x would be returned unrounded.
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) {
        return x;
    }
    double y = x;
    std::from_chars(buffer, written.ptr, y);
    return y == 0 ? 0.0 : y; // no negative zero
}

// Looks only for a repeat of the first kept time and returns its row, counted from 1, or 0 when
// there is none. Times 0, 1, 0 from row 1 give 3, while 0, 1, 1 give 0; WarnRepeatedTimes reports
// that second case. A start row outside the column also gives 0.
int Simple_CheckTimeColumn(const TDataColumn& time, int start, int end) {
    if (start < 1 || start > time.GetCount()) {
        return 0;
    }
    const std::string_view first = time.Cell(start - 1);
    double a = 0;
    const bool firstIsNumber = ParseCellNumber(first, a);
    for (int r = start + 1; r <= end && r <= time.GetCount(); ++r) {
        const std::string_view cell = time.Cell(r - 1);
        double b = 0;
        // Two numbers are compared by value, so 1 and 1.0 count as the same time. If either cell
        // is not a number, the texts must be identical.
        const bool same = firstIsNumber && ParseCellNumber(cell, b) ? a == b : cell == first;
        if (same) {
            return r;
        }
    }
    return 0;
}

// The row is counted from 1, as the user sees it. The nothingStored flag adds one more message to
// the text; BuildRecord sets it, because it runs before anything is written.
void TTestDataInput::SayBadCell(int row, int column, std::string_view text,
                                bool nothingStored) const {
    std::string message = Msg("message3101") + std::to_string(row) + Msg("message3102") +
                          std::to_string(column) + Msg("message3103") +
                          Columns_.GetColumn(column).ParamName + Msg("message3104") +
                          std::string(text) + Msg("message3105");
    if (nothingStored) {
        message += Msg("message3106");
    }
    Prompt_.Inform(message);
}

// Stops at the first failed check, so the user gets one message at a time. The output column is
// filled only when true is returned.
bool TTestDataInput::CheckData(TDataColumn& convertedTime) {
    if (!Columns_.HasTimeColumn() || Columns_.TimeColumnIndex() < 0) {
        Prompt_.Inform(Msg("message321"));
        return false;
    }
    if (Columns_.CountTimeColumns() > 1) {
        Prompt_.Inform(Msg("message322"));
        return false;
    }
    if (Columns_.CountDataColumns() == 0) {
        Prompt_.Inform(Msg("message323"));
        return false;
    }
    // The start and end setters compare the two rows only with each other, so the bounds of the
    // table are tested here. An empty table has the range 0 to 0 and is refused by the test for a
    // start below 1.
    if (StartRow_ > EndRow_ || StartRow_ < 1 || EndRow_ > RowCount()) {
        Prompt_.Inform(Msg("message370"));
        return false;
    }
    // The conversion works on a copy: the record keeps its texts until the data
    // are stored.
    return ConvertedTime(Columns_.TimeColumnIndex(), convertedTime);
}

// The column is placed at index 1 behind an empty one, matching the layout where column 0 holds
// the row numbers. The time flag is set on the copy because the pressure tools find their time
// column by title, and it may not be flagged in the table. On failure the output column is left
// alone.
bool TTestDataInput::ConvertedTime(int column, TDataColumn& converted) const {
    TDataColumns copy;
    copy.AddColumn();
    copy.Add(std::make_unique<TDataColumn>(Columns_.GetColumn(column)));
    copy.GetColumn(1).IsTime = true;
    try {
        copy.ConvertTimeColumn(1);
    } catch (const ETimeConvertError& e) {
        // The row in the exception counts from 0: the message adds 1 for the user, while Cell
        // takes it as it is.
        Prompt_.Inform(Msg("message324") + "\n" + Msg("message3101") + std::to_string(e.Row() + 1) +
                           Msg("message3107") +
                           std::string(Columns_.GetColumn(column).Cell(e.Row())),
                       Msg("message1"));
        return false;
    }
    converted = copy.GetColumn(1);
    return true;
}

// Does the checks common to both modes, then hands the converted time column on. The session is
// tested here because AddNewData and AddEditData dereference it without a test of their own.
bool TTestDataInput::Store() {
    TDataColumn time;
    if (!CheckData(time)) {
        return false;
    }
    // CheckData has already ensured that the range is in order, so this is the number of kept
    // rows. One row alone, such as 5 to 5, is refused.
    if (EndRow_ - StartRow_ + 1 < 2) {
        Prompt_.Inform(Msg("message315"), Msg("message1"));
        return false;
    }
    if (const int repeat = Simple_CheckTimeColumn(time, StartRow_, EndRow_); repeat > 0) {
        Prompt_.Inform(Msg("message316") + std::to_string(repeat) + Msg("message317"));
        return false;
    }
    if (!Session_ || !Session_->DataManager()) {
        Prompt_.Inform(Msg("message31"));
        return false;
    }
    return Mode_ == TReceptionMode::Edit ? AddEditData(time) : AddNewData(time);
}

// Turns the kept rows of one column into a record in internal units, dividing each cell by its
// column's Proportion. With factors of 60 and 1000, a time of 90 becomes 1.5 h and a value of 1500
// becomes 1.5. The first bad cell ends the work with a message, and record is assigned only on
// success.
bool TTestDataInput::BuildRecord(int column, const TDataColumn& time, int timeDecimals,
                                 TTestDataRecord& record) const {
    const TDataColumn& values = Columns_.GetColumn(column);
    const int timeColumn = Columns_.TimeColumnIndex();
    std::vector<double> t, v;
    t.reserve(static_cast<size_t>(EndRow_ - StartRow_ + 1));
    v.reserve(t.capacity());
    for (int r = StartRow_; r <= EndRow_; ++r) {
        double x = 0;
        // The time is read before the value is looked at, so an unreadable time refuses the data
        // even in a row whose value cell is empty.
        if (!ParseCellNumber(time.Cell(r - 1), x)) {
            SayBadCell(r, timeColumn, time.Cell(r - 1), true);
            return false;
        }
        const std::string_view cell = values.Cell(r - 1);
        if (TrimBlanks(cell).empty()) {
            // An empty cell is a row without a value (a pressure tool found none):
            // the data set has no point there.
            continue;
        }
        double y = 0;
        if (!ParseCellNumber(cell, y)) {
            SayBadCell(r, column, cell, true);
            return false;
        }
        const double hours = RoundFixedDecimals(x / time.Proportion, timeDecimals);
        const double value = RoundFixedDecimals(y / values.Proportion, 8);
        // Rounding passes infinity and NaN through, so a cell that parses but overflows in the
        // division is caught here and reported at its own row.
        if (!std::isfinite(hours)) {
            SayBadCell(r, timeColumn, time.Cell(r - 1), true);
            return false;
        }
        if (!std::isfinite(value)) {
            SayBadCell(r, column, cell, true);
            return false;
        }
        t.push_back(hours);
        v.push_back(value);
    }
    record = SortedRecord(t, v);
    return true;
}

// This only informs; storing goes on whatever it finds. Sorting by time brings equal times
// together, and the stable sort keeps their rows in order, so the first row of a group is not
// listed and the later ones are.
void TTestDataInput::WarnRepeatedTimes(const TDataColumn& time) const {
    std::vector<std::pair<double, int>> rows;
    for (int r = StartRow_; r <= EndRow_; ++r) {
        double x = 0;
        if (ParseCellNumber(time.Cell(r - 1), x)) {
            rows.push_back({x, r});
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> repeated;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].first == rows[i - 1].first) {
            repeated.push_back(rows[i].second);
        }
    }
    if (!repeated.empty()) {
        // The rows were collected in time order. Times 0, 5, 3, 5, 3 give rows 5 and 4, which are
        // put back to 4, 5 for the message.
        std::sort(repeated.begin(), repeated.end());
        Prompt_.Inform(Msg("message3110") + RowList(repeated));
    }
}

// Stores the assigned columns as a new source. The order matters: name checks, reading of all
// columns, the warning, writing to the file, and last the tool states, which are saved only once
// their data sets exist.
bool TTestDataInput::AddNewData(const TDataColumn& time) {
    TDataManager& doc = *Session_->DataManager();
    TAbstractTavixFile& file = *doc.DocumentFile;
    TTestDataManager& list = doc.TestData;
    const std::string name(TrimBlanks(DataName_));
    if (name.empty()) {
        Prompt_.Inform(Msg("message313"));
        return false;
    }
    if (list.ContainsTableName(name)) {
        Prompt_.Inform(Msg("message314") + name + Msg("message369"));
        return false;
    }
    if (file.LocateSourceFile(name)) {
        Prompt_.Inform(Msg("message5"));
        return false;
    }
    // Every data set is read and checked before the document is touched.
    std::vector<std::string> codes{""};
    // Entry 0 of codes, kinds and records is a filler, so that index j means the same data set in
    // these lists and in the table names returned by AddDataSets.
    std::vector<int> kinds{0};
    std::vector<TTestDataRecord> records(1);
    for (int c = 1; c < ColumnCount(); ++c) {
        const TDataColumn& column = Columns_.GetColumn(c);
        if (column.NotUsed || column.IsTime || IsUnassignedCode(column.ParamCode, Language_)) {
            continue;
        }
        TTestDataRecord record;
        if (!BuildRecord(c, time, 10, record)) {
            return false;
        }
        int kind = ConvertDataTitle(column.ParamCode);
        // A result column has the same parameter code as an ordinary pressure, so its title
        // decides the kind. A corrected pressure takes the kind noted by the tool, and keeps the
        // one from its code if none was noted.
        switch (ResultColumnOf(column.ParamName)) {
        case TResultColumn::Corrected:
            for (const TResultKind& pair : ResultKinds_) {
                if (ResultColumnOf(pair.Title) == TResultColumn::Corrected) {
                    kind = pair.KindId;
                    break;
                }
            }
            break;
        case TResultColumn::Converted:
            kind = 14;
            break;
        case TResultColumn::None:
            break;
        }
        codes.push_back(std::string(TrimBlanks(column.ParamCode)));
        kinds.push_back(kind);
        records.push_back(std::move(record));
    }
    WarnRepeatedTimes(time);

    // Taken before the first write, so that after an exception the tables of this attempt can be
    // told from those that were there already.
    const std::set<std::string> before = TableNamesOf(file);
    std::vector<std::string> names;
    try {
        list.AddDataSets(file, name, codes, kinds, names);
        if (names.size() < 2 || names[1].empty()) {
            Prompt_.Inform(Msg("message5"));
            return false;
        }
        for (size_t j = 1; j < names.size(); ++j) {
            file.AddOriginalData(records[j], names[j]);
        }
    } catch (const std::exception& e) {
        // No data set stays half-written: the rows made by this attempt go again.
        try {
            for (const std::string& table : TableNamesOf(file)) {
                if (!before.count(table)) {
                    file.RemoveOriginalData(table);
                    file.DeleteTestTable(table);
                }
            }
            list.LoadFromFile(file, false);
        } catch (const std::exception&) {
        }
        // The message names the exception that stopped the storing. One thrown during the clean-up
        // above is dropped, so it cannot hide the first cause.
        Prompt_.Inform(Msg("message3115") + e.what());
        return false;
    }
    MultiphaseFlowDataRecord& states = doc.BaseData.MultiphaseSettings;
    if (!GradientStateJson_.empty()) {
        PutState(states.MTLTDU, name, GradientStateJson_);
    }
    if (!DepthCorrectionStateJson_.empty()) {
        std::string key;
        // The depth correction state is filed under the table name of the first data set of kind
        // 10, the kind of code 32.2, because RunMidDepthCorrection looks it up by table name in
        // edit mode. With kinds {0, 17, 10} the key is names[2]. The gradient state is filed under
        // the source name instead.
        for (size_t j = 1; j < names.size() && key.empty(); ++j) {
            if (kinds[j] == 10) {
                key = names[j];
            }
        }
        PutState(states.MTDPC, key, DepthCorrectionStateJson_);
    }
    Session_->SetModified(true);
    return true;
}

// Writes an edited source back to its own tables and adds tables for new result columns. All
// records, old and new, are built before the first write, so a bad cell leaves the file as it was.
bool TTestDataInput::AddEditData(const TDataColumn& time) {
    TDataManager& doc = *Session_->DataManager();
    TAbstractTavixFile& file = *doc.DocumentFile;
    TTestDataManager& list = doc.TestData;
    auto kindOf = [&](const TDataColumn& column) {
        switch (ResultColumnOf(column.ParamName)) {
        case TResultColumn::Corrected: {
            int kind = ConvertDataTitle(column.ParamCode);
            for (const TResultKind& pair : ResultKinds_) {
                if (ResultColumnOf(pair.Title) == TResultColumn::Corrected) {
                    kind = pair.KindId; // the last one
                }
            }
            return kind;
        }
        case TResultColumn::Converted:
            return 14;
        case TResultColumn::None:
            break;
        }
        return ConvertDataTitle(column.ParamCode);
    };
    std::vector<TTestDataRecord> edited(Edit_.size());
    for (size_t i = 0; i < Edit_.size(); ++i) {
        if (!BuildRecord(Edit_[i].Column, time, 8, edited[i])) {
            return false;
        }
    }
    // Columns the pressure tools added become new data sets of the source; a
    // column that already shows a data set is not stored twice.
    struct TNewSet {
        int Column;
        int Kind;
        TTestDataRecord Record;
    };
    std::vector<TNewSet> added;
    // Two columns are not data sets: the row numbers and the time. A source with 2 data sets opens
    // with 4 columns, and 2 < 2 skips this part; one added column makes it 2 < 3.
    if (static_cast<int>(Edit_.size()) < ColumnCount() - 2) {
        for (const TResultKind& pair : ResultKinds_) {
            for (int c = 1; c < ColumnCount(); ++c) {
                if (Columns_.GetColumn(c).ParamName != pair.Title) {
                    continue;
                }
                // Two titles in ResultKinds_ can lead to the same column, and a result column of
                // the opened source is already in Edit_. Either would store the same values twice
                // without this test.
                const bool taken =
                    std::any_of(Edit_.begin(), Edit_.end(),
                                [c](const TEditEntry& e) { return e.Column == c; }) ||
                    std::any_of(added.begin(), added.end(),
                                [c](const TNewSet& s) { return s.Column == c; });
                if (!taken) {
                    TNewSet set{c, pair.KindId, {}};
                    if (!BuildRecord(c, time, 8, set.Record)) {
                        return false;
                    }
                    added.push_back(std::move(set));
                }
                break;
            }
        }
    }
    WarnRepeatedTimes(time);
    try {
        for (size_t i = 0; i < Edit_.size(); ++i) {
            const TDataColumn& column = Columns_.GetColumn(Edit_[i].Column);
            file.AddOriginalData(edited[i], Edit_[i].TableName);
            // The code and kind are written again along with the data, because the user may have
            // changed the column's properties since it was opened.
            file.UpdateTestTableEntry(Edit_[i].TableName, column.ParamCode, kindOf(column));
        }
        for (const TNewSet& set : added) {
            const std::string& code = Columns_.GetColumn(set.Column).ParamCode;
            const std::string table = file.NextTestTableName();
            file.AddTestTableEntry(2, 0, table, DataName_, code, set.Kind, false);
            file.SetTestTableSelected(table, false);
            file.AddOriginalData(set.Record, table);
        }
        list.LoadFromFile(file, false);
    } catch (const std::exception& e) {
        Prompt_.Inform(Msg("message3115") + e.what());
        return false;
    }
    Session_->SetModified(true);
    return true;
}

} // namespace tavix
