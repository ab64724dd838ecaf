/*
 * Keeps a snapshot of the document's test data sets, grouped by source, and carries out the
 * operations offered on it: loading, removing, copying, deleting, exporting and combining sets.
 * RefreshTrees builds that snapshot, Sources_, from the document's list, and the selection, button
 * and lookup methods read the snapshot rather than the list. Changes to the list therefore show up
 * only after the next RefreshTrees, which the loading, removing, copying, deleting and combining
 * methods call once their work is done. Show must run before GoOn, because it records the loaded
 * rate tables that GoOn compares with when it decides whether the rate history still holds. Real
 * changes end in SetModified on the session, and questions and failures go to the user through
 * Prompt_.
 */
#include "tavix/gaugedata/TestDataManagerLogic.h"

#include "ReceptionInternal.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/CurrentPressure.h"
#include "tavix/document/DataManager.h"
#include "tavix/gaugedata/DataColumns.h"
#include "tavix/gaugedata/ReceptionPrompt.h"
#include "tavix/model/ConfigFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

namespace fs = std::filesystem;

namespace tavix {

namespace {

// True for the four parameter codes whose sets feed the rate history; RateTables filters the
// loaded sets with it.
bool IsRateCode(std::string_view code) {
    static constexpr std::array<std::string_view, 4> kRates = {"32.3", "32.4", "32.5", "32.6"};
    return std::any_of(kRates.begin(), kRates.end(),
                       [code](std::string_view rate) { return SameTextAscii(code, rate); });
}

// The numbers of a text split at the separators given; nothing when a part is
// not a plain number.
std::optional<std::vector<int>> ReadParts(std::string_view text, std::string_view separators) {
    // Blanks are trimmed only at the two ends of the whole text, so a blank beside an inner
    // separator makes that part unreadable. With "/-." the text "2024/3/5" gives 2024, 3 and 5.
    std::vector<int> parts;
    text = TrimBlanks(text);
    while (true) {
        const size_t end = text.find_first_of(separators);
        const std::string_view part = text.substr(0, end);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // All three tests are needed: an empty part comes from doubled, leading or trailing
        // separators ("8:" ends in one), the error code also covers numbers too large for int, and
        // the pointer test rejects trailing characters as in "5x".
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) {
            return std::nullopt;
        }
        parts.push_back(value);
        // No further separator means this was the last part. The test has to come before the
        // prefix is removed, since npos + 1 wraps to 0 and the loop would read the same text for
        // ever.
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + 1);
    }
}

// The month must already be within 1 to 12, because it indexes the table directly. Under the
// Gregorian rule 2000 and 2024 have a February of 29 days, while 1900 has 28.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// Removes the states saved under a key (compared without regard to case),
// keeping the order of the others.
void RemoveStates(MTJsonRecord& states, std::string_view key) {
    std::erase_if(states,
                  [key](const TJsonRecord& entry) { return SameTextAscii(entry.First, key); });
}

} // namespace

// Takes year, month, day in that order, with the separators freely mixed, so "2024-3.5" reads as 5
// March 2024. The year is taken as written: "24/3/5" means the year 24.
std::optional<TCalendarDate> ReadTestDate(std::string_view text) {
    const auto parts = ReadParts(text, "/-.");
    if (!parts || parts->size() != 3) {
        return std::nullopt;
    }
    const TCalendarDate date{(*parts)[0], (*parts)[1], (*parts)[2]};
    // The month is tested before DaysInMonth is called; the short-circuit keeps an invalid month
    // away from its table.
    if (date.Year < 1 || date.Year > 9999 || date.Month < 1 || date.Month > 12 || date.Day < 1 ||
        date.Day > DaysInMonth(date.Year, date.Month)) {
        return std::nullopt;
    }
    return date;
}

// Takes hours and minutes with optional seconds, so "8:30" becomes 08:30:00. Here the minus sign
// is not a separator, so "-1:30" does yield a negative hour, which the range test below rejects.
std::optional<TClockTime> ReadStartTime(std::string_view text) {
    const auto parts = ReadParts(text, ":");
    if (!parts || parts->size() < 2 || parts->size() > 3) {
        return std::nullopt;
    }
    const TClockTime time{(*parts)[0], (*parts)[1], parts->size() == 3 ? (*parts)[2] : 0};
    if (time.Hour < 0 || time.Hour > 23 || time.Minute < 0 || time.Minute > 59 || time.Second < 0 ||
        time.Second > 59) {
        return std::nullopt;
    }
    return time;
}

// Zero-padded form that ReadTestDate can read back, such as 2024/03/05. GoOn compares dates as
// text in this form, so a changed layout would make every stored date look different.
std::string TestDateText(const TCalendarDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.Year, date.Month, date.Day);
    return text;
}

// Writes the seconds even when they were not given, so a start time read from "8:30" is stored as
// "08:30:00".
std::string StartTimeText(const TClockTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
    return text;
}

// The session may be null. The public operations test for it and then do nothing or return an
// empty result, whereas the helpers SetDataSetSelected and DeleteDataSet rely on their callers
// having done so.
TTestDataManagerLogic::TTestDataManagerLogic(TDocumentSession* session, IReceptionPrompt& prompt,
                                             std::string language, std::string unitSystem)
    : Session_(session), Prompt_(prompt), Language_(std::move(language)),
      UnitSystem_(std::move(unitSystem)) {}

std::string TTestDataManagerLogic::Msg(std::string_view key) const {
    return GetMessageText(key, Language_);
}

// The order matters: RateTables works on the snapshot, so the trees have to be rebuilt before the
// baseline for GoOn is taken.
void TTestDataManagerLogic::Show() {
    RefreshTrees();
    LoadedRateTables_ = RateTables();
}

// Rebuilds the snapshot from scratch, reading the list from the document file again. Iterators and
// references into Sources_ are invalid afterwards, so callers must copy what they still need.
// Without a document the snapshot stays empty.
void TTestDataManagerLogic::RefreshTrees() {
    Sources_.clear();
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return;
    }
    TTestDataManager& list = doc->TestData;
    list.LoadFromFile(*doc->DocumentFile, false);
    list.SetLanguage(Language_);
    list.SetUnitSystem(UnitSystem_);
    for (int i = 0; i < list.Count(); ++i) {
        const TTestDataInformation& item = list.GetItem(i);
        // Sources keep the order of their first appearance in the list. Items from A, B, A give
        // two sources: A with two data sets, then B with one.
        auto source = std::find_if(Sources_.begin(), Sources_.end(), [&](const TManagerSource& s) {
            return s.Name == item.SourceFile;
        });
        if (source == Sources_.end()) {
            // The insertion may move the whole vector, so the iterator is taken anew from the
            // insert result before it is used.
            source = Sources_.insert(Sources_.end(), TManagerSource{item.SourceFile, {}});
        }
        source->DataSets.push_back({item.KindName, item.KindId, item.SourceFile, item.TableName,
                                    item.ParamUnit.UnitLabel, item.ParamUnit.UnitFactor,
                                    item.TimeUnit.UnitLabel, item.TimeUnit.UnitFactor,
                                    item.ParamCode, item.Selected});
    }
}

// Returns copies, so the result outlives a later RefreshTrees. The order comes from the document's
// list but the selected flag comes from the snapshot, so selections changed since the last refresh
// are not seen here.
std::vector<TManagerDataSet> TTestDataManagerLogic::LoadedSets() const {
    std::vector<TManagerDataSet> loaded;
    const TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return loaded;
    }
    // In list order, which the grouping by source does not keep.
    for (int i = 0; i < doc->TestData.Count(); ++i) {
        const std::string& table = doc->TestData.GetItem(i).TableName;
        for (const TManagerSource& source : Sources_) {
            for (const TManagerDataSet& set : source.DataSets) {
                if (set.TableName == table && set.Selected) {
                    loaded.push_back(set);
                }
            }
        }
    }
    return loaded;
}

// A set rather than a vector, so that two results can be compared by content, whatever order the
// tables were loaded in.
std::set<std::string> TTestDataManagerLogic::RateTables() const {
    std::set<std::string> tables;
    for (const TManagerDataSet& set : LoadedSets()) {
        if (IsRateCode(set.ParamCode)) {
            tables.insert(set.TableName);
        }
    }
    return tables;
}

// The focused tree decides first, then whether the focused node is a source or a data set. With
// another focus, or no focused node, the buttons keep the defaults of TManagerButtons.
TManagerButtons TTestDataManagerLogic::Buttons(const TManagerSelection& selection) const {
    TManagerButtons b;
    if (selection.Focus == TManagerFocus::LoadedTree) {
        b.Edit = b.Delete = b.Export = b.Copy = false;
        b.Draw = true;
        return b;
    }
    if (selection.Focus != TManagerFocus::SourceTree || !selection.Focused) {
        return b;
    }
    // A source node carries no file name in the column the rule compares, so a
    // source and one of its data sets count as two sources.
    const auto sourceColumn = [](const TManagerNode& node) {
        return node.IsSource() ? std::string() : std::string(TrimBlanks(node.Source));
    };
    // For an empty selection all_of is true without running the lambda, so front() is not reached
    // on an empty vector.
    const bool oneSource = std::all_of(
        selection.Selected.begin(), selection.Selected.end(), [&](const TManagerNode& node) {
            return sourceColumn(node) == sourceColumn(selection.Selected.front());
        });
    const TManagerNode& focused = *selection.Focused;
    if (!focused.IsSource()) {
        b.Delete = b.Export = oneSource;
        b.Draw = b.Load = true;
        b.Edit = b.Copy = false;
        return b;
    }
    const auto source =
        std::find_if(Sources_.begin(), Sources_.end(),
                     [&](const TManagerSource& s) { return s.Name == focused.Source; });
    // A source node can outlive its entry in the snapshot, so a source that is not found counts as
    // one without children.
    const bool hasChildren = source != Sources_.end() && !source->DataSets.empty();
    b.Load = b.Export = false;
    b.Edit = true;
    b.Delete = oneSource;
    b.Copy = selection.Selected.size() == 1 && hasChildren;
    return b;
}

// Switches one set on or off in the list, in the document file and in memory. Returns whether the
// selected flag changed, which callers use to decide on marking the document modified; an unknown
// table changes nothing and returns false. The trees are left as they were, so callers can loop
// over Sources_ and refresh once at the end.
bool TTestDataManagerLogic::SetDataSetSelected(const std::string& tableName, bool selected) {
    TDataManager& doc = *Session_->DataManager();
    TTestDataManager& list = doc.TestData;
    const int index = list.IndexOfTableName(tableName);
    if (index < 0) {
        return false;
    }
    TTestDataInformation& item = list.GetItem(index);
    // Must be taken before the assignment below overwrites the old flag.
    const bool changed = item.Selected != selected;
    item.Selected = item.Loaded = selected;
    doc.DocumentFile->SetTestTableSelected(tableName, selected);
    if (selected) {
        list.LoadData(*doc.DocumentFile, index);
    } else {
        list.UnloadData(index);
    }
    return changed;
}

void TTestDataManagerLogic::Load(const std::vector<TManagerNode>& selected) {
    if (!Session_ || !Session_->DataManager()) {
        return;
    }
    // The tables already loaded, extended by hand in the loop because the snapshot does not follow
    // the changes until RefreshTrees.
    std::set<std::string> loaded;
    for (const TManagerDataSet& set : LoadedSets()) {
        loaded.insert(set.TableName);
    }
    bool changed = false;
    for (const TManagerNode& node : selected) {
        if (loaded.count(node.TableName)) {
            break;
        }
        if (!node.IsSource()) {
            // The compound assignment does not short-circuit, so each set is still switched after
            // the first change has been noted.
            changed |= SetDataSetSelected(node.TableName, true);
            loaded.insert(node.TableName);
        }
    }
    RefreshTrees();
    if (changed) {
        Session_->SetModified(true);
    }
}

void TTestDataManagerLogic::LoadAll() {
    if (!Session_ || !Session_->DataManager()) {
        return;
    }
    bool changed = false;
    // Iterating over Sources_ is sound here because SetDataSetSelected leaves the snapshot alone;
    // refreshing inside the loop would invalidate both loops.
    for (const TManagerSource& source : Sources_) {
        for (const TManagerDataSet& set : source.DataSets) {
            changed |= SetDataSetSelected(set.TableName, true);
        }
    }
    RefreshTrees();
    if (changed) {
        Session_->SetModified(true);
    }
}

// Deselects the given tables; the data sets stay in the list, unlike with Delete.
void TTestDataManagerLogic::Remove(const std::vector<std::string>& tableNames) {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return;
    }
    bool changed = false;
    for (const std::string& table : tableNames) {
        changed |= SetDataSetSelected(table, false);
        // Depends on the table having records in the file, not on whether its selection changed.
        if (doc->DocumentFile->GetRecordCount(table) > 0) {
            doc->DocumentFile->WriteBoforeNameTable(table);
        }
    }
    RefreshTrees();
    if (changed) {
        Session_->SetModified(true);
    }
}

// Works on the copies returned by LoadedSets, so switching sets off does not disturb the loop.
void TTestDataManagerLogic::RemoveAll() {
    if (!Session_ || !Session_->DataManager()) {
        return;
    }
    bool changed = false;
    for (const TManagerDataSet& set : LoadedSets()) {
        changed |= SetDataSetSelected(set.TableName, false);
    }
    RefreshTrees();
    if (changed) {
        Session_->SetModified(true);
    }
}

// Looks only at the first selected node and gives its source name if that source exists and has
// data sets. Nothing is changed; an empty result means there is nothing to edit.
std::optional<std::string>
TTestDataManagerLogic::EditSource(const std::vector<TManagerNode>& selected) const {
    if (selected.empty() || !selected.front().IsSource()) {
        return std::nullopt;
    }
    for (const TManagerSource& source : Sources_) {
        if (source.Name == selected.front().Source && !source.DataSets.empty()) {
            return source.Name;
        }
    }
    return std::nullopt;
}

// Copies all data sets of the one selected source under a new source name, as a whole or not at
// all. Returns true only when each set was copied; a declined question or an unsuitable selection
// returns false before anything is touched.
bool TTestDataManagerLogic::Copy(const std::vector<TManagerNode>& selected) {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc || selected.size() != 1 || !selected.front().IsSource()) {
        return false;
    }
    const auto source =
        std::find_if(Sources_.begin(), Sources_.end(),
                     [&](const TManagerSource& s) { return s.Name == selected.front().Source; });
    // The question comes last in the condition, so the user is asked only when there is something
    // to copy.
    if (source == Sources_.end() || source->DataSets.empty() ||
        !Prompt_.AskOkCancel(Msg("message332"), Msg("message16"))) {
        return false;
    }
    // A copy never joins a source of that name already there (a copy made before).
    std::string name = source->Name + "^";
    // Adds marks until the name is free: with "A" and "A^" present, the copy of "A" becomes "A^^".
    while (std::any_of(Sources_.begin(), Sources_.end(),
                       [&](const TManagerSource& s) { return s.Name == name; })) {
        name += "^";
    }
    TAbstractTavixFile& file = *doc->DocumentFile;
    // Remembered before the first table is written, so that the undo below can tell whether
    // clearing the modified flag would hide earlier changes.
    const bool wasModified = Session_->IsModified();
    std::vector<std::string> made;
    for (const TManagerDataSet& set : source->DataSets) {
        const std::string table =
            CopyTestDataSet(doc->TestData, file, name, set.ParamCode, set.TableName, set.KindId);
        // An empty table name is how CopyTestDataSet reports failure.
        if (table.empty()) {
            // Nothing of a failed copy stays: the tables copied so far go again,
            // and a document unchanged before the copy reads unchanged again.
            bool undone = true;
            try {
                for (const std::string& copied : made) {
                    file.DeleteTestTable(copied);
                    file.RemoveOriginalData(copied);
                }
            } catch (const std::exception&) {
                undone = false;
            }
            if (undone && !wasModified) {
                Session_->SetModified(false);
            }
            // Copied before the refresh, which clears Sources_ and with it the entry this iterator
            // points to.
            const std::string what = source->Name;
            RefreshTrees();
            Prompt_.Inform(Msg("message3807") + what);
            return false;
        }
        made.push_back(table);
    }
    RefreshTrees();
    Session_->SetModified(true);
    return true;
}

// Deletes one set from the document. A set that is still selected is refused with a message and
// must be removed first. The caught exception is added to failures with the table name, so Delete
// can report all of them in one message. The trees are not refreshed here, which lets Delete loop
// over the snapshot.
TTestDataManagerLogic::TDeleted
TTestDataManagerLogic::DeleteDataSet(const std::string& tableName,
                                     std::vector<std::string>& failures) {
    TDataManager& doc = *Session_->DataManager();
    TTestDataManager& list = doc.TestData;
    const std::string name(TrimBlanks(tableName));
    const int index = list.IndexOfTableName(name);
    if (index < 0) {
        return TDeleted::Failed;
    }
    if (list.GetItem(index).Selected) {
        Prompt_.Inform(Msg("message367"));
        return TDeleted::Loaded;
    }
    try {
        list.DeleteItem(*doc.DocumentFile, index);
    } catch (const std::exception& e) {
        failures.push_back(name + " (" + e.what() + ")");
        return TDeleted::Failed;
    }
    // The copy kept for the next save goes only with the table, so that a
    // refused deletion loses no data.
    doc.DocumentFile->RemoveOriginalData(name);
    return TDeleted::Yes;
}

// The focused node chooses the mode: on a source, all sets of the first selected source go; on a
// data set, the selected data set nodes go and source nodes among them are skipped. Returns true
// if at least one set was deleted, even when others failed or were refused.
bool TTestDataManagerLogic::Delete(const TManagerSelection& selection) {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc || !selection.Focused || selection.Selected.empty() ||
        !Prompt_.AskOkCancel(Msg("message366"), Msg("message16"))) {
        return false;
    }
    MultiphaseFlowDataRecord& states = doc->BaseData.MultiphaseSettings;
    std::vector<std::string> failures;
    bool deleted = false;
    // Deletes a set and, only if that worked, the state saved under its table name, so a refused
    // set keeps its state.
    const auto deleteSet = [&](const std::string& table) {
        const bool gone = DeleteDataSet(table, failures) == TDeleted::Yes;
        if (gone) {
            RemoveStates(states.MTDPC, table);
            deleted = true;
        }
        return gone;
    };
    if (selection.Focused->IsSource()) {
        const TManagerNode& first = selection.Selected.front();
        const auto source =
            std::find_if(Sources_.begin(), Sources_.end(),
                         [&](const TManagerSource& s) { return s.Name == first.Source; });
        if (first.IsSource() && source != Sources_.end()) {
            bool all = true;
            for (const TManagerDataSet& set : source->DataSets) {
                // Does not short-circuit: the remaining sets are still tried after one fails. If
                // one of three sets is loaded, the other two go and the source keeps its state.
                all &= deleteSet(set.TableName);
            }
            // The gradient state belongs to the source: it goes with its last set.
            if (all) {
                RemoveStates(states.MTLTDU, source->Name);
            }
        }
    } else {
        for (const TManagerNode& node : selection.Selected) {
            if (!node.IsSource()) {
                deleteSet(node.TableName);
            }
        }
    }
    RefreshTrees();
    if (!failures.empty()) {
        std::string list;
        for (const std::string& failure : failures) {
            list += (list.empty() ? "" : "; ") + failure;
        }
        Prompt_.Inform(Msg("message3808") + list);
    }
    if (deleted) {
        Session_->SetModified(true);
    }
    return deleted;
}

// Writes the chosen sets as columns of a text file, with one time column in front. Nodes whose
// table is not in the list are skipped; if none is left, or if loading or saving fails, the result
// is false.
bool TTestDataManagerLogic::Export(const std::vector<TManagerNode>& selected,
                                   const fs::path& fileName) {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return false;
    }
    TTestDataManager& list = doc->TestData;
    TAbstractTavixFile& file = *doc->DocumentFile;
    std::vector<int> sets;
    for (const TManagerNode& node : selected) {
        if (const int index = list.IndexOfTableName(node.TableName); index >= 0) {
            sets.push_back(index);
        }
    }
    if (sets.empty()) {
        return false;
    }
    try {
        TDataColumns columns;
        int points = 0;
        for (size_t j = 0; j < sets.size(); ++j) {
            list.LoadData(file, sets[j]);
            const TTestDataInformation& item = list.GetItem(sets[j]);
            const TTestDataRecord& data = item.Data;
            // Sample arrays count from 1 and slot 0 holds no sample, so n samples need n + 1
            // elements. The smaller of the stated count and the stored values keeps the index in
            // range; an empty array gives -1 and thus no values.
            const int count = std::min<int>(data.Count, static_cast<int>(data.Value.size()) - 1);
            // The first set alone supplies the times and the number of rows. Later sets are lined
            // up by sample number, not by time.
            if (j == 0) {
                points =
                    std::max(std::min<int>(data.Count, static_cast<int>(data.Time.size()) - 1), 0);
                TDataColumn& time = columns.AddColumn();
                time.ParamCode = "32.1";
                time.ParamName = ReadParamName("32.1", Language_);
                for (int k = 1; k <= points; ++k) {
                    time.AppendCell(FormatGeneral(data.Time[static_cast<size_t>(k)] *
                                                  item.TimeUnit.UnitFactor));
                }
            }
            TDataColumn& column = columns.AddColumn();
            column.ParamCode = item.ParamCode;
            column.ParamName = ReadParamName(item.ParamCode, Language_);
            for (int k = 1; k <= points; ++k) {
                // Shorter sets are padded to keep the rows aligned: with 5 rows and 3 values, rows
                // 4 and 5 get empty cells. Values beyond the row count are left out.
                column.AppendCell(k <= count ? FormatGeneral(data.Value[static_cast<size_t>(k)] *
                                                             item.ParamUnit.UnitFactor)
                                             : std::string());
            }
            // Only after the column is filled, because data refers to the list's own record and
            // not to a copy.
            list.UnloadData(sets[j]);
        }
        columns.SaveToTextFile(fileName, 0, 0, points - 1);
    } catch (const std::exception& e) {
        // The failure may have come between a load and its unload, so all chosen sets are
        // unloaded.
        for (int index : sets) {
            list.UnloadData(index);
        }
        Prompt_.Inform(Msg("message3116") + e.what());
        return false;
    }
    return true;
}

// Fills date and time from the document. Parts that are missing or unreadable leave the caller's
// values as they were, so the caller should pass in usable defaults.
void TTestDataManagerLogic::ReadStoredDate(TCalendarDate& date, TClockTime& time) {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return;
    }
    TTestInfosRecord& infos = doc->BaseData.TestInfos;
    // The older combined form: date, "*", time.
    if (const size_t star = infos.TestDate.find('*'); star != std::string::npos) {
        // "2021/3/5*8:30" is split into "2021/03/05" and "08:30:00" and stored in the two separate
        // fields. The record is rewritten only when both halves can be read; with a bad time the
        // date is still handed back but the stored text stays. After a rewrite the code below
        // reads the new fields again, with the same result.
        const auto d = ReadTestDate(std::string_view(infos.TestDate).substr(0, star));
        if (!d) {
            return;
        }
        date = *d;
        const auto t = ReadStartTime(std::string_view(infos.TestDate).substr(star + 1));
        if (!t) {
            return;
        }
        time = *t;
        infos.TestDate = TestDateText(date);
        infos.StartTime = StartTimeText(time);
        Session_->SetModified(true);
    }
    if (!infos.TestDate.empty()) {
        const auto d = ReadTestDate(infos.TestDate);
        if (!d) {
            return;
        }
        date = *d;
    }
    if (!infos.StartTime.empty()) {
        if (const auto t = ReadStartTime(infos.StartTime)) {
            time = *t;
        }
    }
}

// Takes the date, time and loaded sets over into the document. Nothing means no document or no
// loaded set, Refused means sets are loaded but none has code 32.2, and Proceed means the analysis
// was reset and given the loaded data. A changed date or a dropped rate history is kept and marks
// the document modified, whatever the result.
TGoOnResult TTestDataManagerLogic::GoOn(const TCalendarDate& date, const TClockTime& time) {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return TGoOnResult::Nothing;
    }
    bool changed = false;
    // Other rate sets than when the window was shown: the rate history built
    // from the old ones goes.
    TTestDataRecord& rates = doc->AnalysisData.RateHistory;
    // Compares table names, so unloading a rate set and loading it again before going on leaves
    // the history in place.
    if (RateTables() != LoadedRateTables_ && rates.Count > 0) {
        rates = TTestDataRecord{};
        changed = true;
    }
    const std::string dateText = TestDateText(date);
    if (doc->BaseData.TestDate != dateText) {
        doc->BaseData.TestDate = dateText;
        changed = true;
    }
    const std::vector<TManagerDataSet> loaded = LoadedSets();
    TGoOnResult result = TGoOnResult::Nothing;
    if (!loaded.empty()) {
        if (std::none_of(loaded.begin(), loaded.end(),
                         [](const TManagerDataSet& set) { return set.ParamCode == "32.2"; })) {
            Prompt_.Inform(Msg("message333"), Msg("message1"));
            result = TGoOnResult::Refused;
        } else {
            TTestInfosRecord& infos = doc->BaseData.TestInfos;
            // The test details are written only on the way to Proceed; a refused call leaves them
            // untouched.
            infos.TestDate = dateText;
            infos.StartTime = StartTimeText(time);
            ResetAnalysisState(*Session_);
            // The loaded pressure set is the analysis data from now on, not
            // only once the document has been saved and opened again.
            TakeLoadedPressureSet(*Session_);
            changed = true;
            result = TGoOnResult::Proceed;
        }
    }
    if (changed) {
        Session_->SetModified(true);
    }
    return result;
}

} // namespace tavix

namespace tavix {

// Collects the sets with code 32.2 behind the selected nodes, in selection order. A source node
// stands for all of its sets, a data set node for itself.
std::vector<TManagerDataSet>
TTestDataManagerLogic::PressureSets(const std::vector<TManagerNode>& selected) const {
    std::vector<TManagerDataSet> sets;
    const auto add = [&](const TManagerDataSet& set) {
        // Selecting a source together with one of its own sets would otherwise list that table
        // twice, and Combine would then treat it as two parts.
        if (set.ParamCode == "32.2" &&
            std::none_of(sets.begin(), sets.end(),
                         [&](const TManagerDataSet& s) { return s.TableName == set.TableName; }))
            sets.push_back(set);
    };
    for (const TManagerNode& node : selected)
        for (const TManagerSource& source : Sources_)
            if (source.Name == node.Source)
                for (const TManagerDataSet& set : source.DataSets)
                    if (node.IsSource() || set.TableName == node.TableName)
                        add(set);
    return sets;
}

// Merges two or more sets with code 32.2 into a new one and returns its table name, or nothing
// after a failure, which is reported. The order given is the priority: where sets overlap in time,
// the earlier one wins. The original sets are not changed.
std::optional<std::string> TTestDataManagerLogic::Combine(const std::vector<std::string>& ordered) {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc)
        return std::nullopt;
    TTestDataManager& list = doc->TestData;
    TAbstractTavixFile& file = *doc->DocumentFile;
    if (ordered.size() < 2) {
        Prompt_.Inform(Msg("message4845"));
        return std::nullopt;
    }
    // The sets' samples, in the order given.
    struct TPart {
        std::string Name;
        TTestDataRecord Points;
    };
    std::vector<TPart> parts;
    int kind = 0;
    for (const std::string& table : ordered) {
        const int index = list.IndexOfTableName(table);
        if (index < 0 || list.GetItem(index).ParamCode != "32.2") {
            Prompt_.Inform(Msg("message4845"));
            return std::nullopt;
        }
        // The merged set takes its kind from the first table in the order.
        if (parts.empty())
            kind = list.GetItem(index).KindId;
        try {
            // Data already in memory is used as it is and stays there; only sets loaded for this
            // merge are unloaded again. The part holds its own copy of the samples, so it survives
            // the unload.
            const bool loaded = list.GetItem(index).Data.Count > 0;
            if (!loaded)
                list.LoadData(file, index);
            parts.push_back(
                {list.GetItem(index).SourceFile + " / " + table, list.GetItem(index).Data});
            if (!loaded)
                list.UnloadData(index);
        } catch (const std::exception& e) {
            Prompt_.Inform(Msg("message4846") + table + " (" + e.what() + ")");
            return std::nullopt;
        }
    }
    // Each set keeps the samples outside the spans of the sets before it.
    std::vector<std::pair<double, double>> spans, merged;
    std::string overlaps;
    std::vector<std::pair<double, double>> points;
    for (const TPart& part : parts) {
        const TTestDataRecord& r = part.Points;
        // Limits the count to the samples really present in both arrays, slot 0 excluded. The size
        // tests prevent an empty array from wrapping around to a huge unsigned number, and a
        // negative count becomes 0.
        const size_t n = std::min({static_cast<size_t>(std::max(r.Count, 0)),
                                   r.Time.size() ? r.Time.size() - 1 : 0,
                                   r.Value.size() ? r.Value.size() - 1 : 0});
        // Starting with an inverted range means the first sample sets both ends, and lo > hi
        // afterwards shows that no finite sample was found.
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        double dropLo = lo, dropHi = -lo;
        int dropped = 0;
        for (size_t i = 1; i <= n; ++i) {
            const double t = r.Time[i];
            if (!std::isfinite(t) || !std::isfinite(r.Value[i]))
                continue;
            lo = std::min(lo, t);
            hi = std::max(hi, t);
            // The ends of a span count as covered, and so do gaps within it. If the first set runs
            // from 0 to 10 and the second has samples at 8, 10 and 12, then 8 and 10 are dropped
            // and 12 is kept.
            const bool covered = std::any_of(spans.begin(), spans.end(), [t](const auto& s) {
                return s.first <= t && t <= s.second;
            });
            if (covered) {
                ++dropped;
                dropLo = std::min(dropLo, t);
                dropHi = std::max(dropHi, t);
            } else {
                points.emplace_back(t, r.Value[i]);
            }
        }
        // Added only after the part's loop, so a set does not cover its own samples. The span
        // includes dropped samples too: in the example above it is 8 to 12.
        if (lo <= hi)
            spans.emplace_back(lo, hi);
        if (dropped > 0)
            overlaps += "\n" + part.Name + ": " + std::to_string(dropped) + Msg("message4847") +
                        FormatNumber(4, dropLo) + " - " + FormatNumber(4, dropHi) + " h";
    }
    // Sets may be given in any time order, so the kept samples are sorted here. The stable sort
    // leaves samples with equal times in their original sequence.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Both arrays start with a filler in slot 0, so the first sample lands at index 1 as the other
    // code expects, and the count leaves the filler out.
    TTestDataRecord result{static_cast<int>(points.size()), {0.0}, {0.0}};
    for (const auto& [t, p] : points) {
        result.Time.push_back(t);
        result.Value.push_back(p);
    }
    // The merged set under a source of its own.
    std::string source = Msg("message4844");
    while (std::any_of(Sources_.begin(), Sources_.end(),
                       [&](const TManagerSource& s) { return s.Name == source; }))
        source += "^";
    std::string name;
    try {
        name = file.NextTestTableName();
        file.AddOriginalData(result, name);
        file.AddTestTableEntry(2, 0, name, source, "32.2", kind, false);
    } catch (const std::exception& e) {
        try {
            // An empty name means that no table name was obtained, so there is nothing to take
            // back. Otherwise the data stored under it is removed, and a second failure there is
            // swallowed so that the first error still reaches the user.
            if (!name.empty())
                file.RemoveOriginalData(name);
        } catch (const std::exception&) {
        }
        Prompt_.Inform(Msg("message4846") + e.what());
        RefreshTrees();
        return std::nullopt;
    }
    RefreshTrees();
    Session_->SetModified(true);
    // Reports the number of merged samples and, when there were overlaps, one line per affected
    // set with its dropped count and time range.
    Prompt_.Inform(Msg("message4848") + std::to_string(result.Count) + Msg("message4849") +
                   (overlaps.empty() ? Msg("message4850") : Msg("message4851") + overlaps));
    return name;
}

} // namespace tavix
