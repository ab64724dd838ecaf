/*
 * Holds the table of received gauge data while the user imports, edits, assigns and converts it,
 * until it is stored. Column 0 carries the row numbers and the data follow from column 1; rows are
 * counted from 1 for callers, while cells are reached with row - 1. Changing the number of rows or
 * creating columns sets the kept range back to the whole table. An import is split into a job that
 * reads the file and a finishing step that replaces the table. The conversions find their columns
 * by title, write to a found or added column and note its kind for storing.
 */
#include "tavix/gaugedata/TestDataInput.h"

#include "ReceptionInternal.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/MessageArgs.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PhysicalRanges.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/document/DataManager.h"
#include "tavix/gaugedata/ColumnProperties.h"
#include "tavix/gaugedata/HeaderColumns.h"
#include "tavix/gaugedata/TextImport.h"
#include "tavix/gaugedata/WorkbookImport.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

namespace fs = std::filesystem;

namespace tavix {

namespace reception {

// The result points at the entry inside states, so writing through it changes the list itself,
// which PutState relies on.
TJsonRecord* FindState(MTJsonRecord& states, std::string_view key, bool last) {
    TJsonRecord* found = nullptr;
    for (TJsonRecord& entry : states) {
        if (SameTextAscii(entry.First, key)) {
            found = &entry;
            if (!last) {
                break;
            }
        }
    }
    return found;
}

void PutState(MTJsonRecord& states, const std::string& key, const std::string& json) {
    if (TJsonRecord* entry = FindState(states, key)) {
        entry->Second = json;
    } else {
        states.push_back({key, json});
    }
}

// Exactly 20 rows are listed in full; with 21 the first 20 are followed by the ellipsis. An empty
// list gives an empty text.
std::string RowList(const std::vector<int>& rows) {
    constexpr size_t kShown = 20;
    std::string text;
    for (size_t i = 0; i < rows.size() && i < kShown; ++i) {
        text += (i ? ", " : "") + std::to_string(rows[i]);
    }
    if (rows.size() > kShown) {
        text += ", …";
    }
    return text;
}

} // namespace reception

using namespace reception;

namespace {

// The 3 columns include the one for row numbers, so a new record offers two columns to fill in.
constexpr int kNewRows = 16;
constexpr int kNewColumns = 3;

// The columns the pressure tools look for, by title. A column answers to the
// tool's Chinese and English title and to the name of its parameter code in
// either language (the column-property dialog titles columns so).
enum TTool {
    kTime,
    kPressure,
    kCorrected,
    kDepth,
    kCasing,
    kTubing,
    kWater,
    kGas,
    kConverted,
    kTemp
};
struct TToolTitle {
    const char* Zh;
    const char* En;
    const char* Code;       // empty: a result column, found by its titles only
    const char* MissingKey; // the message of a missing input column
};
// The entries must stand in the order of TTool, whose values are used as indexes into this table.
// An empty MissingKey belongs to a column that is not asked for through RequireColumn.
constexpr std::array<TToolTitle, 10> kToolTitles = {{
    {"时间", "Time", "32.1", "message3120"},
    {"压力", "Pressure", "32.2", "message3121"},
    {"校正后压力", "Corrected pressure", "", ""},
    {"深度", "Depth", "32.8", "message3122"},
    {"套压", "Casing pressure", "32.9", "message3123"},
    {"油压", "Tubing pressure", "32.10", ""},
    {"水流量", "Water rate", "32.5", "message3125"},
    {"气流量", "Gas rate", "32.6", "message3126"},
    {"折算后压力", "Converted pressure", "", ""},
    {"温度", "Temperature", "32.7", ""},
}};
constexpr const char* kCasingOrTubingMissing = "message3128";
constexpr const char* kPressureOrTemperatureMissing = "message3129";

// Titles are compared whole and with letter case. A result column has no code and is left before
// the name lookup, so it cannot be taken for an ordinary pressure; an empty title is turned away
// there too, so it cannot match a name that reads as empty.
bool AnswersTo(const std::string& title, int tool) {
    const TToolTitle& t = kToolTitles[static_cast<size_t>(tool)];
    if (title == t.Zh || title == t.En) {
        return true;
    }
    if (*t.Code == 0 || title.empty()) {
        return false;
    }
    return title == ReadParamName(t.Code, "chinese") || title == ReadParamName(t.Code, "english");
}

bool IsWellheadTitle(const std::string& title) {
    return AnswersTo(title, kCasing) || AnswersTo(title, kTubing);
}

// The number of decimals becomes a pattern of zeros: 3 gives 0.000, so trailing zeros are kept in
// the cell.
std::string FixedText(double x, int decimals) {
    return FormatFloatPattern("0." + std::string(static_cast<size_t>(decimals), '0'), x);
}

bool HasExtension(const fs::path& file, std::string_view ext) {
    return SameTextAscii(file.extension().string(), ext);
}

} // namespace

// Codes are compared whole after trimming, so 32.10 is not mistaken for 32.1. A code outside the
// table, the time code 32.1 included, gives kind 4.
int ConvertDataTitle(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, int>, 9> kKinds = {{
        {"32.2", 10},
        {"32.3", 11},
        {"32.7", 12},
        {"32.8", 13},
        {"32.9", 15},
        {"32.10", 16},
        {"32.4", 17},
        {"32.5", 18},
        {"32.6", 19},
    }};
    const std::string_view trimmed = TrimBlanks(code);
    for (const auto& [c, kind] : kKinds) {
        if (trimmed == c) {
            return kind;
        }
    }
    return 4;
}

// A Chinese title needs only to contain the marking word, while an English one must match in full,
// letter case included. The corrected test comes first, so a title with both words counts as
// corrected.
TResultColumn ResultColumnOf(std::string_view title) {
    if (title.find("校正") != std::string_view::npos || title == kToolTitles[kCorrected].En) {
        return TResultColumn::Corrected;
    }
    if (title.find("折算") != std::string_view::npos || title == kToolTitles[kConverted].En) {
        return TResultColumn::Converted;
    }
    return TResultColumn::None;
}

// The session may be null. Methods that need the document test for it, and the table can be edited
// without one.
TTestDataInput::TTestDataInput(TDocumentSession* session, IReceptionPrompt& prompt,
                               std::string language, std::string unitSystem)
    : Session_(session), Prompt_(prompt), Language_(std::move(language)),
      UnitSystem_(std::move(unitSystem)) {}

std::string TTestDataInput::Msg(std::string_view key) const {
    return GetMessageText(key, Language_);
}

// The row number column stands for the whole table, so the columns have to be kept at the same
// length. Without columns the count is 0.
int TTestDataInput::RowCount() const {
    return Columns_.GetCount() > 0 ? Columns_.GetColumn(0).GetCount() : 0;
}

bool TTestDataInput::IsResultColumn(int column) const {
    return column > 0 && column < ColumnCount() &&
           ResultColumnOf(Columns_.GetColumn(column).ParamName) != TResultColumn::None;
}

// Column 0 is closed because Renumber owns it, and result columns because their values come from
// the pressure tools.
bool TTestDataInput::CanEditCell(int row, int column) const {
    return row >= 1 && row <= RowCount() && column >= 1 && column < ColumnCount() &&
           !IsResultColumn(column);
}

bool TTestDataInput::CanEditProperties(int column) const {
    return column >= 1 && column < ColumnCount() && !IsResultColumn(column);
}

// ---- The record

void TTestDataInput::MakeUnassigned(TDataColumn& column) const {
    column.ParamName = Msg("message306");
    column.ParamCode = column.ParamName;
    column.UnitName = Msg("message132");
    column.Proportion = 1;
    column.NotUsed = true;
    column.IsTime = false;
}

// Rewrites all of column 0, whatever it held. It has to run after rows are inserted or deleted, or
// the shown numbers would no longer match the positions.
void TTestDataInput::Renumber() {
    if (Columns_.GetCount() == 0) {
        return;
    }
    TDataColumn& numbers = Column(0);
    numbers.ParamName = "No.";
    for (int r = 0; r < numbers.GetCount(); ++r) {
        numbers.SetCell(r, std::to_string(r + 1));
    }
}

// An empty table gets the range 0 to 0, which CheckData and Export refuse because a start row must
// be at least 1.
void TTestDataInput::ResetRange() {
    const int rows = RowCount();
    StartRow_ = rows > 0 ? 1 : 0;
    EndRow_ = rows;
}

// The old columns are dropped first, because CreateColumns appends to what is there.
void TTestDataInput::NewRecord() {
    Columns_ = TDataColumns();
    CreateColumns(kNewRows, kNewColumns);
}

// Column 0 of the columns passed in is overwritten with row numbers, so it must be set aside for
// them and hold no data.
void TTestDataInput::SetColumns(TDataColumns columns) {
    Columns_ = std::move(columns);
    Renumber();
    ResetRange();
}

// Appends count columns with the text 0 in each cell. On an empty table the first of them becomes
// the row number column, and Renumber gives it its title. The kept range is reset as well, so a
// caller that needs the user's range must save it first, as RunFluidLevelConversion does.
void TTestDataInput::CreateColumns(int rowCount, int count, bool pressureColumns) {
    for (int k = 0; k < count; ++k) {
        TDataColumn& column = Columns_.AddColumn();
        column.SetCount(rowCount);
        for (int r = 0; r < rowCount; ++r) {
            column.SetCell(r, "0");
        }
        if (pressureColumns) {
            column.ParamName = ResultTitle(TResultColumn::None);
            column.UnitName = "MPa";
            column.ParamCode = "32.2";
            column.Proportion = 1;
            column.NotUsed = false;
        } else {
            MakeUnassigned(column);
        }
    }
    Renumber();
    ResetRange();
}

// Any language other than english gives the Chinese title. None stands for the plain pressure
// title, which CreateColumns uses for pressure columns.
std::string TTestDataInput::ResultTitle(TResultColumn which) const {
    const int tool = which == TResultColumn::Corrected   ? kCorrected
                     : which == TResultColumn::Converted ? kConverted
                                                         : kPressure;
    const TToolTitle& t = kToolTitles[static_cast<size_t>(tool)];
    return Language_ == "english" ? t.En : t.Zh;
}

// The column starts as a plain MPa pressure and is then renamed. The title is what makes
// IsResultColumn recognise it and close it to editing.
void TTestDataInput::AddResultColumn(const std::string& title) {
    CreateColumns(RowCount(), 1, true);
    Column(ColumnCount() - 1).ParamName = title;
}

void TTestDataInput::AddColumn() {
    CreateColumns(RowCount(), 1);
}

// The question is asked only for a column that may be deleted; column 0 and indexes outside the
// table return false without a prompt.
bool TTestDataInput::DeleteColumn(int column) {
    if (column < 1 || column >= ColumnCount() ||
        !Prompt_.AskYesNo(Msg("message311"), Msg("message1"))) {
        return false;
    }
    Columns_.DeleteColumn(column);
    return true;
}

void TTestDataInput::AddRow() {
    // The count is taken before the loop, because column 0 is the first to grow and RowCount reads
    // its length.
    const int rows = RowCount();
    for (int c = 0; c < ColumnCount(); ++c) {
        Column(c).AppendCell(c == 0 ? std::to_string(rows + 1) : "0");
    }
    ResetRange();
}

void TTestDataInput::InsertRow(int row) {
    if (row < 1 || row > RowCount()) {
        return;
    }
    Columns_.InsertRow(row);
    Renumber();
    ResetRange();
}

void TTestDataInput::DeleteRow(int row) {
    if (row < 1 || row > RowCount()) {
        return;
    }
    Columns_.DeleteRow(row);
    Renumber();
    ResetRange();
}

// Compares only with the other end of the range. The bounds of the table are tested later, when
// the data are stored or exported.
bool TTestDataInput::SetStartRow(int row) {
    if (row > EndRow_) {
        Prompt_.Inform(Msg("message309"));
        return false;
    }
    StartRow_ = row;
    return true;
}

bool TTestDataInput::SetEndRow(int row) {
    if (row < StartRow_) {
        Prompt_.Inform(Msg("message310"));
        return false;
    }
    EndRow_ = row;
    return true;
}

// Gives the message for a text that must not go into the cell, or nullopt when it may. Text that
// is not numeric is refused for every data column, even one without a known range.
std::optional<std::string> TTestDataInput::CellRefusal(int column, const std::string& text) const {
    if (column < 1 || column >= ColumnCount()) {
        return std::nullopt;
    }
    if (!IsNumericText(text)) {
        return Msg("message368");
    }
    const TDataColumn& c = Columns_.GetColumn(column);
    const auto range = PhysicalRangeOf(QuantityOfUnit(InternalUnitLabel(c.ParamCode)));
    double x = 0;
    // Without a known range or a positive Proportion there is nothing to compare with, so the
    // number is accepted. Time cells skip the range test too.
    if (c.IsTime || !range || !(c.Proportion > 0) || !ParseCellNumber(text, x)) {
        return std::nullopt;
    }
    // A stored value is the cell's number / Proportion.
    const double least = range->Min * c.Proportion;
    const double most = range->Max * c.Proportion;
    if (std::isfinite(x) && x >= least && x <= most) {
        return std::nullopt;
    }
    return FillMessage(Msg("message6931"), {{"%1", c.ParamName},
                                            {"%2", std::string(TrimBlanks(text))},
                                            {"%3", FormatGeneral(least)},
                                            {"%4", FormatGeneral(most)},
                                            {"%5", c.UnitName}});
}

bool TTestDataInput::EditCell(int row, int column, const std::string& text) {
    if (!CanEditCell(row, column)) {
        return false;
    }
    if (const auto refusal = CellRefusal(column, text)) {
        Prompt_.Inform(*refusal);
        return false;
    }
    Column(column).SetCell(row - 1, text);
    return true;
}

bool TTestDataInput::SetColumnProperty(int column, const TColumnPropertyRow& row) {
    if (!CanEditProperties(column)) {
        return false;
    }
    if (!ApplyColumnProperty(Column(column), row, Language_)) {
        Prompt_.Inform(Msg("message304"));
        return false;
    }
    return true;
}

// Passes the work to TransformColumn and turns its outcome into a message. A zero divisor is the
// one failure that returns false without telling the user anything here.
bool TTestDataInput::TransformData(int column, int first, int last, const std::string& a,
                                   const std::string& b, const std::string& c,
                                   const std::string& d) {
    const TTransformResult result = TransformColumn(Columns_, column, first, last, a, b, c, d);
    switch (result.Outcome) {
    case TTransformOutcome::Done:
        return true;
    case TTransformOutcome::ZeroDivisor:
        return false;
    case TTransformOutcome::BadCoefficient:
        Prompt_.Inform(Msg("message32"));
        return false;
    case TTransformOutcome::BadRange:
        Prompt_.Inform(Msg("message144"));
        return false;
    case TTransformOutcome::BadCell:
        SayBadCell(result.BadRow, column, Columns_.GetColumn(column).Cell(result.BadRow - 1),
                   false);
        return false;
    case TTransformOutcome::NotFinite:
        Prompt_.Inform(Msg("message145") + "\n" + Msg("message3101") +
                       std::to_string(result.BadRow) + Msg("message3109"));
        return false;
    }
    return false;
}

// The range is tested before the file is written. Rows are passed on counted from 0, so rows 5 to
// 10 go as 4 and 9.
bool TTestDataInput::Export(const fs::path& fileName) {
    try {
        if (StartRow_ < 1 || StartRow_ > EndRow_ || EndRow_ > RowCount()) {
            Prompt_.Inform(Msg("message370"));
            return false;
        }
        Columns_.SaveToTextFile(fileName, 1, StartRow_ - 1, EndRow_ - 1);
        return true;
    } catch (const std::exception& e) {
        Prompt_.Inform(Msg("message3116") + e.what());
        return false;
    }
}

// ---- Imports

TImportWorker::TJob TTestDataInput::ImportJob(TImportKind kind, const fs::path& fileName) {
    // Only prepares the import: it settles the kind by the file extension, letter case ignored,
    // sets the caption and returns the job. An extension other than .xls or .xlsx is read as text.
    if (kind == TImportKind::Any) {
        kind = HasExtension(fileName, ".xls") || HasExtension(fileName, ".xlsx")
                   ? TImportKind::Workbook
                   : TImportKind::Text;
    }
    // Kept for FinishImport, which receives only the outcome and needs the kind for its caption
    // and for the steps that apply to text files alone.
    LastImport_ = kind;
    Caption_ = kind == TImportKind::Text ? Msg("message325") : Msg("message3130");
    const fs::path program = CurrentProgramFolder();
    // The job captures copies and not this object, so it can run while the window goes on using
    // the table. The program folder is read beforehand for the same reason.
    return [kind, fileName, program](TImportControl& control) {
        // The rule files are read for every import, so that a missing one is said
        // as the import's failure and the window stays as it was.
        const TImportRules rules = LoadImportRules(program);
        const fs::path templates = program / "Config" / "File_Modals.xml";
        return kind == TImportKind::Text ? RunTextImport(fileName, rules, templates, &control)
                                         : RunWorkbookImport(fileName, rules, templates, &control);
    };
}

// Takes over the result of the job from ImportJob. A stopped import ends quietly and a failed one
// with a message; in both cases the table, the data name and the range stay as they were.
void TTestDataInput::FinishImport(TImportOutcome outcome) {
    // Whatever the outcome, the caption says that the reading has ended.
    Caption_ = LastImport_ == TImportKind::Text ? Msg("message442") : Msg("message3131");
    if (outcome.State == TImportState::Stopped) {
        return;
    }
    if (outcome.State == TImportState::Failed || !outcome.Record) {
        Prompt_.Inform(ImportFailureText(outcome.Error, Language_));
        return;
    }
    TImportedRecord& record = *outcome.Record;
    Columns_ = std::move(record.Columns);
    // All data columns start as unassigned, so that only the template or the captions decide what
    // is used. Column 0 is left out because Renumber fills it next.
    for (int c = 1; c < ColumnCount(); ++c) {
        MakeUnassigned(Column(c));
    }
    Renumber();
    HeaderLines_ = std::move(record.HeaderLines);
    DataName_ = record.FileName.stem().string();
    // A text import gives its file name to a well that has no name yet, and keeps a name that is
    // there. It also drops the gradient state, which belonged to the earlier data; a workbook
    // import does neither.
    if (LastImport_ == TImportKind::Text) {
        if (Session_ && Session_->DataManager()) {
            std::string& well = Session_->DataManager()->BaseData.WellBaseInfo.WellName;
            if (well.empty()) {
                well = DataName_;
            }
        }
        GradientStateJson_.clear();
    }
    if (record.Template) {
        // If the user declines the template, the columns stay unassigned; the captions are tried
        // only when no template was found.
        if (Prompt_.AskYesNo(Msg("message326") + record.Template->Title + Msg("message327"),
                             Msg("message16"))) {
            ApplyTemplate(*record.Template, Columns_);
        }
    } else {
        // Without a saved template the captions of the file assign its columns.
        AssignColumnsByCaption(Columns_, HeaderLines_, Language_, UnitSystem_);
    }
    ResetRange();
    if (!record.Report.Empty()) {
        std::string text;
        for (const std::string& line : ImportReportLines(record.Report, Language_)) {
            text += line + "\n";
        }
        Prompt_.Inform(text);
    }
}

// ---- Edit mode

bool TTestDataInput::PrepareEdit(const std::string& source) {
    if (!Session_ || !Session_->DataManager()) {
        return false;
    }
    TDataManager& doc = *Session_->DataManager();
    TTestDataManager& list = doc.TestData;
    list.SetLanguage(Language_);
    list.SetUnitSystem(UnitSystem_);
    std::vector<int> sets;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetItem(i).SourceFile == source) {
            sets.push_back(i);
        }
    }
    if (sets.empty()) {
        return false;
    }
    TAbstractTavixFile& file = *doc.DocumentFile;
    list.LoadData(file, sets[0]);
    // A copy, because its times, unit and count are still needed after the data of the item are
    // unloaded on the next line. This first set gives the time column and the number of rows.
    const TTestDataInformation first = list.GetItem(sets[0]);
    list.UnloadData(sets[0]);
    const int points = std::max(first.Data.Count, 0);

    Columns_ = TDataColumns();
    ResultKinds_.clear();
    Edit_.clear();
    // The two extra columns are the row numbers and the time. Three data sets make 5 columns, and
    // set j, counted from 0, goes to column j + 2.
    CreateColumns(points, static_cast<int>(sets.size()) + 2);
    // Values are shown in the general form, so that storing them unchanged gives
    // back the stored numbers.
    auto fill = [points](TDataColumn& column, const TaryDouble& data, int count, double factor) {
        // The stored arrays count from 1, so cell k takes entry k + 1. Rows past the end of a
        // shorter set are left empty, and BuildRecord later stores no point for them.
        for (int k = 0; k < points; ++k) {
            const size_t i = static_cast<size_t>(k) + 1;
            column.SetCell(k, k < count && i < data.size() ? FormatGeneral(data[i] * factor) : "");
        }
    };
    TDataColumn& time = Column(1);
    time.IsTime = true;
    time.NotUsed = false;
    time.ParamCode = "32.1";
    time.ParamName = ReadParamName("32.1", Language_);
    time.UnitName = first.TimeUnit.UnitLabel;
    // The unit factor becomes the Proportion, and the cells are filled with stored value times
    // factor. BuildRecord divides by the same number: with a factor of 1000, a stored 1.5 is shown
    // as 1500 and goes back as 1.5.
    time.Proportion = first.TimeUnit.UnitFactor;
    fill(time, first.Data.Time, first.Data.Count, time.Proportion);
    for (size_t j = 0; j < sets.size(); ++j) {
        const int c = static_cast<int>(j) + 2;
        list.LoadData(file, sets[j]);
        const TTestDataInformation& item = list.GetItem(sets[j]);
        // Ties the table name and the list index to the column, so that AddEditData knows which
        // table a column is written back to.
        Edit_.push_back({item.TableName, sets[j], c});
        TDataColumn& column = Column(c);
        column.IsTime = false;
        column.NotUsed = false;
        column.ParamCode = item.ParamCode;
        column.UnitName = item.ParamUnit.UnitLabel;
        column.Proportion = item.ParamUnit.UnitFactor;
        fill(column, item.Data.Value, item.Data.Count, column.Proportion);
        // Result data sets are known by their kind: 7 and 8 corrected, 9 and 14
        // converted pressures.
        const TResultColumn result = item.KindId == 7 || item.KindId == 8 ? TResultColumn::Corrected
                                     : item.KindId == 9 || item.KindId == 14
                                         ? TResultColumn::Converted
                                         : TResultColumn::None;
        if (result != TResultColumn::None) {
            column.ParamName = ResultTitle(result);
            // Keeps the kind the set was stored with. A corrected pressure of kind 7 has no other
            // trace of it in the table, and its code alone would give a plain pressure kind when
            // stored again.
            ResultKinds_.push_back({column.ParamName, item.KindId});
        } else {
            column.ParamName = ReadParamName(item.ParamCode, Language_);
        }
        list.UnloadData(sets[j]);
    }
    Mode_ = TReceptionMode::Edit;
    DataName_ = source;
    Caption_ = Msg("message329");
    ResetRange();
    return true;
}

// ---- The pressure tools

IReceptionPressureTools& TTestDataInput::Tools() {
    if (Tools_) {
        return *Tools_;
    }
    if (!Unavailable_) {
        Unavailable_ = std::make_unique<TUnavailablePressureTools>(Prompt_, Language_);
    }
    return *Unavailable_;
}

// Each title has one entry, and a repeated run of a tool replaces the kind. AddNewData and
// AddEditData read the list to choose the kind to store.
void TTestDataInput::SetResultKind(const std::string& title, int kind) {
    for (TResultKind& pair : ResultKinds_) {
        if (pair.Title == title) {
            pair.KindId = kind;
            return;
        }
    }
    ResultKinds_.push_back({title, kind});
}

// Gives -1 when no title fits. With last set the rightmost match wins, so where a title occurs
// twice the column added later is taken.
int TTestDataInput::FindColumn(int tool, bool last) const {
    int found = -1;
    for (int c = 1; c < ColumnCount(); ++c) {
        if (AnswersTo(Columns_.GetColumn(c).ParamName, tool)) {
            found = c;
            if (!last) {
                break;
            }
        }
    }
    return found;
}

bool TTestDataInput::RequireColumn(int index, int tool) const {
    if (index >= 0) {
        return true;
    }
    Prompt_.Inform(Msg(kToolTitles[static_cast<size_t>(tool)].MissingKey));
    return false;
}

// True when there are at least two casing or tubing columns. The caller can then name one through
// RunWellheadConversion(int), as the version without an argument takes the last of them.
bool TTestDataInput::WellheadSubItems() const {
    int count = 0;
    for (int c = 1; c < ColumnCount(); ++c) {
        count += IsWellheadTitle(Columns_.GetColumn(c).ParamName) ? 1 : 0;
    }
    return count >= 2;
}

// Reads rows from the top of the table, not from the start of the kept range. Dividing and
// rounding to 8 decimals match BuildRecord, so a tool sees the same values that would be stored.
// After a failure the values are incomplete and must not be used.
bool TTestDataInput::ReadNumbers(int column, int rows, double divisor,
                                 std::vector<double>& values) const {
    const TDataColumn& source = Columns_.GetColumn(column);
    values.assign(static_cast<size_t>(rows), 0.0);
    for (int r = 0; r < rows; ++r) {
        double x = 0;
        if (!ParseCellNumber(source.Cell(r), x)) {
            SayBadCell(r + 1, column, source.Cell(r), false);
            return false;
        }
        values[static_cast<size_t>(r)] = RoundFixedDecimals(x / divisor, 8);
    }
    return true;
}

// Converts a copy of the time column and gives hours rounded to 10 decimals, as for a new data
// set. On nullopt the user has already been told, so callers just return.
std::optional<std::vector<double>> TTestDataInput::ReadTimes(int t, int rows) const {
    TDataColumn time;
    if (!ConvertedTime(t, time)) {
        return std::nullopt;
    }
    std::vector<double> hours(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        double x = 0;
        if (!ParseCellNumber(time.Cell(r), x)) {
            SayBadCell(r + 1, t, time.Cell(r), false);
            return std::nullopt;
        }
        hours[static_cast<size_t>(r)] = RoundFixedDecimals(x / time.Proportion, 10);
    }
    return hours;
}

// Corrects the whole pressure column, whatever range is kept. Nothing is changed until the tool
// has returned a result, so a cancelled run leaves the table and the saved states alone.
void TTestDataInput::RunMidDepthCorrection() {
    const int t = FindColumn(kTime, true);
    const int p = FindColumn(kPressure, true);
    if (!RequireColumn(t, kTime) || !RequireColumn(p, kPressure)) {
        return;
    }
    const int rows = RowCount();
    TDepthCorrectionInput input;
    const auto times = ReadTimes(t, rows);
    if (!times || !ReadNumbers(p, rows, Columns_.GetColumn(p).Proportion, input.Pressures)) {
        return;
    }
    input.Times = *times;
    input.PressureTitle = Columns_.GetColumn(p).ParamName;
    input.PressureUnit = Columns_.GetColumn(p).UnitName;
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    // In edit mode the earlier settings come from the document, found by the table name of the
    // pressure column. For new data there is no table name yet, so they are held in this object
    // until AddNewData files them.
    if (Mode_ == TReceptionMode::Edit && doc) {
        for (const TEditEntry& entry : Edit_) {
            if (entry.Column == p) {
                input.TableName = entry.TableName;
            }
        }
        input.DataName = DataName_;
        if (const TJsonRecord* saved =
                FindState(doc->BaseData.MultiphaseSettings.MTDPC, input.TableName)) {
            input.StateJson = saved->Second;
        }
    } else {
        input.StateJson = DepthCorrectionStateJson_;
    }
    input.GradientStateJson = GradientStateJson_;
    std::optional<TDepthCorrectionResult> result = Tools().CorrectToMidDepth(input);
    if (!result) {
        return;
    }
    // A corrected column from an earlier run is written over, so repeating the tool does not add a
    // column each time.
    int r = FindColumn(kCorrected, true);
    if (r < 0) {
        AddResultColumn(ResultTitle(TResultColumn::Corrected));
        r = ColumnCount() - 1;
    }
    TDataColumn& target = Column(r);
    const size_t count = std::min(result->Pressures.size(), static_cast<size_t>(rows));
    for (size_t k = 0; k < count; ++k) {
        target.SetCell(static_cast<int>(k), FixedText(result->Pressures[k], 6));
    }
    if (!input.TableName.empty() && doc) {
        PutState(doc->BaseData.MultiphaseSettings.MTDPC, input.TableName, result->StateJson);
        Session_->SetModified(true);
    } else {
        DepthCorrectionStateJson_ = result->StateJson;
    }
    SetResultKind(target.ParamName, result->ResultKind);
    GradientStateJson_ = result->GradientStateJson;
}

// With several casing and tubing columns the last one is converted. Kind 1 stands for casing
// pressure and 2 for tubing pressure.
void TTestDataInput::RunWellheadConversion() {
    int column = -1;
    for (int c = 1; c < ColumnCount(); ++c) {
        if (IsWellheadTitle(Columns_.GetColumn(c).ParamName)) {
            column = c;
        }
    }
    if (column < 0) {
        Prompt_.Inform(Msg(kCasingOrTubingMissing));
        return;
    }
    ConvertWellheadPressure(column,
                            AnswersTo(Columns_.GetColumn(column).ParamName, kCasing) ? 1 : 2);
}

void TTestDataInput::RunWellheadConversion(int kind) {
    const int column = FindColumn(kind == 1 ? kCasing : kTubing, false);
    if (column < 0) {
        Prompt_.Inform(Msg(kCasingOrTubingMissing));
        return;
    }
    ConvertWellheadPressure(column, kind);
}

void TTestDataInput::ConvertWellheadPressure(int column, int kind) {
    const int t = FindColumn(kTime, true);
    const int water = FindColumn(kWater, true);
    const int gas = FindColumn(kGas, true);
    if (!RequireColumn(t, kTime) || !RequireColumn(water, kWater) || !RequireColumn(gas, kGas)) {
        return;
    }
    const int rows = Columns_.GetColumn(t).GetCount();
    std::vector<double> p, qw, qg;
    if (!ReadNumbers(column, rows, Columns_.GetColumn(column).Proportion, p) ||
        !ReadNumbers(water, rows, Columns_.GetColumn(water).Proportion, qw) ||
        !ReadNumbers(gas, rows, Columns_.GetColumn(gas).Proportion, qg)) {
        return;
    }
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    TWellheadConversionInput input;
    input.Kind = kind;
    input.FluidKind = doc ? doc->FluidKind() : 0;
    std::string json = doc ? doc->BaseData.MultiphaseSettings.TWellboreJson : std::string();
    const std::string_view trimmed = TrimBlanks(json);
    // Settings that are not a JSON object are handed to the editor, and cancelling it ends the
    // conversion. The trimmed text is a view into json, so it must not be read after json is
    // assigned below.
    if (!IsJsonText(trimmed) || trimmed.front() != '{') {
        std::optional<std::string> edited = Tools().EditWellbore(json);
        if (!edited) {
            return;
        }
        json = *edited;
        if (doc) {
            doc->BaseData.MultiphaseSettings.TWellboreJson = json;
            Session_->SetModified(true);
        }
    }
    input.WellboreJson = json;
    std::vector<int> notPositive;
    // The rates are read through their columns' unit factors into m3/d, the
    // unit the conversion takes; a gas column in 10^4 m3/d is scaled by its
    // own factor, never by a fixed 10000 as well.
    for (int v = 0; v < rows; ++v) {
        double g = qg[static_cast<size_t>(v)];
        double w = qw[static_cast<size_t>(v)];
        // With gas rates 5, 0, 0 and no water, rows 2 and 3 both take 5: the search reads the
        // original rates, so it passes over row 2 and reaches row 1. If no earlier row has a rate,
        // both stay 0.
        if (g == 0 && w == 0) {
            // A row without rates takes those of the nearest earlier row that has one.
            for (int u = v - 1; u >= 0; --u) {
                if (qg[static_cast<size_t>(u)] > 0 || qw[static_cast<size_t>(u)] > 0) {
                    g = qg[static_cast<size_t>(u)];
                    w = qw[static_cast<size_t>(u)];
                    break;
                }
            }
        }
        const double pressure = p[static_cast<size_t>(v)];
        // Rows without a positive pressure are left out of the calculation and listed for the
        // user. The negated form also catches NaN.
        if (!(pressure > 0)) {
            notPositive.push_back(v + 1);
            continue;
        }
        // Fluid kind 1 drops the gas rate and kind 2 the water rate. This comes after the search
        // for an earlier rate, so borrowed rates are cut in the same way.
        if (input.FluidKind == 1) {
            g = 0;
        } else if (input.FluidKind == 2) {
            w = 0;
        }
        // The row number travels with the point because skipped rows make the positions differ. If
        // row 1 is left out, row 2 becomes point 0 and its result still goes to row 2.
        input.Points.push_back({v + 1, w, g, pressure});
    }
    if (input.Points.empty()) {
        Prompt_.Inform(Msg("message3112") + RowList(notPositive));
        return;
    }
    std::optional<TWellheadConversionResult> result = Tools().ConvertWellhead(input);
    // Results are matched to points by position, so a list of another length is not used at all
    // and the table stays as it was.
    if (!result || result->size() != input.Points.size()) {
        return;
    }
    int target = FindColumn(kConverted, true);
    if (target < 0) {
        AddResultColumn(ResultTitle(TResultColumn::Converted));
        target = ColumnCount() - 1;
    }
    // A point without a bottom-hole pressure leaves its cell empty: a pressure of
    // 0 would be stored as data.
    TDataColumn& cells = Column(target);
    // All rows are cleared first, so skipped rows and values from an earlier run do not remain.
    // BuildRecord treats an empty cell as a row without a point.
    for (int v = 0; v < rows; ++v) {
        cells.SetCell(v, "");
    }
    std::vector<int> failed;
    for (size_t i = 0; i < input.Points.size(); ++i) {
        const int row = input.Points[i].Row;
        if ((*result)[i]) {
            cells.SetCell(row - 1, FixedText(*(*result)[i], 5));
        } else {
            failed.push_back(row);
        }
    }
    // Kind 14 is the one AddNewData gives to converted pressures. The entry also lets AddEditData
    // find a newly added column by its title.
    SetResultKind(cells.ParamName, 14);
    std::string text;
    if (!notPositive.empty()) {
        text += Msg("message3112") + RowList(notPositive);
    }
    if (!failed.empty()) {
        text += (text.empty() ? "" : "\n") + Msg("message3113") + RowList(failed);
    }
    if (!text.empty()) {
        Prompt_.Inform(text);
    }
}

void TTestDataInput::RunFluidLevelConversion() {
    // Creating a pressure column resets the kept range, so the user's rows are saved here and put
    // back afterwards.
    const int start = StartRow_;
    const int end = EndRow_;
    const int depth = FindColumn(kDepth, true);
    const int casing = FindColumn(kCasing, true);
    if (!RequireColumn(depth, kDepth) || !RequireColumn(casing, kCasing)) {
        return;
    }
    // Works from row 1 to the end of the kept range: with rows 5 to 10 kept, 10 rows are read and
    // converted. Counting from the top keeps result k at cell k. Later rows are not written.
    const int rows = end > 0 ? std::min(end, RowCount()) : RowCount();
    TFluidLevelInput input;
    if (Session_ && Session_->DataManager()) {
        input.Standard = Session_->DataManager()->BaseData.TestInfos.Standard();
    }
    if (!ReadNumbers(depth, rows, Columns_.GetColumn(depth).Proportion, input.Depths) ||
        !ReadNumbers(casing, rows, Columns_.GetColumn(casing).Proportion, input.CasingPressures)) {
        return;
    }
    std::optional<TFluidLevelResult> result = Tools().ConvertFluidLevel(input);
    if (!result) {
        return;
    }
    // An existing pressure column is overwritten, the last one if there are several. A row without
    // a result is emptied and listed in the message, so no old value is left there.
    int pressure = FindColumn(kPressure, true);
    if (pressure < 0) {
        CreateColumns(RowCount(), 1, true);
        pressure = ColumnCount() - 1;
        StartRow_ = start;
        EndRow_ = end;
    }
    TDataColumn& target = Column(pressure);
    std::vector<int> failed;
    for (size_t k = 0; k < result->size() && k < static_cast<size_t>(rows); ++k) {
        if ((*result)[k]) {
            target.SetCell(static_cast<int>(k), FixedText(*(*result)[k], 6));
        } else {
            target.SetCell(static_cast<int>(k), "");
            failed.push_back(static_cast<int>(k) + 1);
        }
    }
    SetResultKind(target.ParamName, 4);
    if (!failed.empty()) {
        Prompt_.Inform(Msg("message3113") + RowList(failed));
    }
}

// Sends the first matching time, pressure and temperature columns to the gradient tool. It needs
// the time and at least one of the other two, and it changes no column: only the tool's settings
// are kept.
void TTestDataInput::RunGradientCalculation() {
    const int t = FindColumn(kTime, false);
    const int p = FindColumn(kPressure, false);
    const int temp = FindColumn(kTemp, false);
    if (!RequireColumn(t, kTime)) {
        return;
    }
    if (p < 0 && temp < 0) {
        Prompt_.Inform(Msg(kPressureOrTemperatureMissing));
        return;
    }
    const int rows = Columns_.GetColumn(t).GetCount();
    const auto hours = ReadTimes(t, rows);
    if (!hours) {
        return;
    }
    TGradientInput input;
    // Puts a filler at entry 0, since records count their points from 1. Unlike SortedRecord it
    // keeps the points in row order.
    auto record = [&](const std::vector<double>& times, const std::vector<double>& values) {
        TTestDataRecord r;
        r.Count = rows;
        r.Time.assign(1, 0.0);
        r.Value.assign(1, 0.0);
        r.Time.insert(r.Time.end(), times.begin(), times.end());
        r.Value.insert(r.Value.end(), values.begin(), values.end());
        return r;
    };
    if (p >= 0) {
        std::vector<double> values;
        if (!ReadNumbers(p, rows, Columns_.GetColumn(p).Proportion, values)) {
            return;
        }
        input.HasPressure = true;
        input.Pressure = record(*hours, values);
        input.DataTitles.push_back(Columns_.GetColumn(p).ParamName);
        input.DataUnits.push_back("MPa");
    }
    if (temp >= 0) {
        // The temperatures on the same clock as the pressures (hours), so that a
        // stop picked on the history reads both quantities of one sample.
        std::vector<double> values;
        if (!ReadNumbers(temp, rows, 1.0, values)) {
            return;
        }
        input.HasTemperature = true;
        input.Temperature = record(*hours, values);
        input.DataTitles.push_back(Columns_.GetColumn(temp).ParamName);
        input.DataUnits.push_back("℃");
    }
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    // The state held in this object is the starting point. In edit mode the last entry saved under
    // the source name takes its place if there is one.
    input.StateJson = GradientStateJson_;
    if (Mode_ == TReceptionMode::Edit && doc && !Edit_.empty()) {
        input.TableName = Edit_.front().TableName;
        input.DataName = DataName_;
        if (const TJsonRecord* saved =
                FindState(doc->BaseData.MultiphaseSettings.MTLTDU, DataName_, true)) {
            input.StateJson = saved->Second;
        }
    }
    std::optional<std::string> state = Tools().CalculateGradient(input);
    if (!state) {
        return;
    }
    // A table name is set only in edit mode with a document present, so doc and Session_ can be
    // used here without a test. Otherwise the settings wait in GradientStateJson_ until the new
    // data are stored.
    if (!input.TableName.empty()) {
        PutState(doc->BaseData.MultiphaseSettings.MTLTDU, input.DataName, *state);
        Session_->SetModified(true);
    } else {
        GradientStateJson_ = *state;
    }
}

} // namespace tavix
