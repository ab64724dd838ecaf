#pragma once
// The data reception window without its widgets: the record being received as
// a column store, its rows and columns, the range of rows to keep, the imports,
// the pressure tools, and the checks and storing that turn every assigned column
// into a test data set of the document.
//
// The record: column 0 numbers the rows "1", "2", ...; columns 1.. hold the data,
// each with a title, a unit, a factor (stored value = cell / factor), a
// parameter code and the time and not-used flags. An unassigned column has title
// and code the text of message306, unit that of message132, factor 1. Rows are
// counted from 1 as the "No." column shows them.
//
// Two modes: new data (an empty record of 16 rows receives a file or typed
// data), and edit, in which the data sets of one stored source are shown for
// correction and storing rewrites them.
//
// Storing checks the columns, converts the time column into a copy, reads every
// cell of the rows kept, and writes only when all of it is sound: a refusal says
// why (with the row and column of a bad cell) and leaves the document and the
// record as they were.

#include "tavix/gaugedata/DataColumns.h"
#include "tavix/gaugedata/ImportWorker.h"
#include "tavix/gaugedata/PressureTools.h"
#include "tavix/gaugedata/ReceptionPrompt.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TDocumentSession;
struct TTestDataRecord;

enum class TReceptionMode { NewData = 1, Edit = 2 };

// The data kind to store for a result column of the given title.
struct TResultKind {
    std::string Title;
    int KindId = 0;
};

// Edit mode: one stored data set of the source and the column that shows it.
struct TEditEntry {
    std::string TableName;
    int DataSetIndex = -1; // in the document's test data list
    int Column = 0;
};

// The files the window reads.
enum class TImportKind { Text, Workbook, Any };

// The result columns the pressure tools add; titles in both languages.
enum class TResultColumn { None, Corrected, Converted };

// The data kind of a column from its parameter code: "32.2" 10, "32.3" 11,
// "32.7" 12, "32.8" 13, "32.9" 15, "32.10" 16, "32.4" 17, "32.5" 18, "32.6" 19,
// any other 4.
int ConvertDataTitle(std::string_view code);

// Which result column a title names: a corrected pressure (holding "校正", or the
// English title), a converted one ("折算", or the English title), or none.
TResultColumn ResultColumnOf(std::string_view title);

// The first repetition of the start row's time among rows Start+1..End (1-based)
// of the time cells: its row, or 0 when there is none. Cells are compared as
// numbers when both read as numbers, else as texts.
int Simple_CheckTimeColumn(const TDataColumn& time, int start, int end);

// X written in fixed notation with the decimals given and read back, so that a
// stored time or value carries no digits beyond them. Independent of the locale.
double RoundFixedDecimals(double x, int decimals);

class TTestDataInput {
public:
    // Session may be null (nothing can be stored then); Language names the
    // message texts and titles, UnitSystem the default units.
    TTestDataInput(TDocumentSession* session, IReceptionPrompt& prompt, std::string language,
                   std::string unitSystem);

    // ---- State
    TReceptionMode Mode() const { return Mode_; }
    const TDataColumns& Columns() const { return Columns_; }
    int RowCount() const;
    int ColumnCount() const { return Columns_.GetCount(); }
    int StartRow() const { return StartRow_; }
    int EndRow() const { return EndRow_; }
    // The range edits; kept as given (OK refuses a start after the end).
    void SetStartRowValue(int row) { StartRow_ = row; }
    void SetEndRowValue(int row) { EndRow_ = row; }
    const std::string& DataName() const { return DataName_; }
    void SetDataName(std::string name) { DataName_ = std::move(name); }
    const TaryString& HeaderLines() const { return HeaderLines_; }
    // The window caption: the text last set by an import or the edit mode.
    const std::string& Caption() const { return Caption_; }
    const std::vector<TResultKind>& ResultKinds() const { return ResultKinds_; }
    const std::vector<TEditEntry>& EditEntries() const { return Edit_; }
    const std::string& GradientStateJson() const { return GradientStateJson_; }
    const std::string& DepthCorrectionStateJson() const { return DepthCorrectionStateJson_; }
    const std::string& Language() const { return Language_; }
    // The tools the menu runs; without any the stand-ins say they are not built.
    void SetPressureTools(IReceptionPressureTools* tools) { Tools_ = tools; }

    // Column 0 shows "No."; result columns and the "No." column are read-only,
    // and their properties cannot be changed.
    bool IsResultColumn(int column) const;
    bool CanEditCell(int row, int column) const;
    bool CanEditProperties(int column) const;

    // ---- The record
    // A new window: 16 rows, the "No." column and two unassigned columns.
    void NewRecord();
    // Replaces the record by one prepared elsewhere; column 0 is renumbered and
    // the range becomes the whole record.
    void SetColumns(TDataColumns columns);
    // Appends Count columns of RowCount cells "0" (unassigned, or pressure columns
    // titled "压力"/"Pressure", unit "MPa", code "32.2"), renumbers column 0 and
    // resets the range to the whole record. Into an empty record the first column
    // made is the "No." column.
    void CreateColumns(int rowCount, int count, bool pressureColumns = false);
    // Appends a pressure result column of the title (unit "MPa", code "32.2").
    void AddResultColumn(const std::string& title);
    void AddColumn();
    // Asks message311; true when the column was deleted.
    bool DeleteColumn(int column);
    void AddRow();
    // Row is the 1-based row (its "No."); the record is renumbered.
    void InsertRow(int row);
    void DeleteRow(int row);
    // From the grid's pop-up menu: refused with message309 / message310.
    bool SetStartRow(int row);
    bool SetEndRow(int row);
    // The refusal of a text typed into a value column: message368 for a text that
    // is not a number or a date or time; for a number of a column whose
    // parameter has a physical range (PhysicalRanges.h, its internal unit), one
    // outside that range as the column shows it (the range times the column's
    // Proportion, in its unit), naming the column, the value, the range and the
    // unit. Nothing for a text the cell takes; the time column is not checked
    // against a range (its cells may be dates).
    std::optional<std::string> CellRefusal(int column, const std::string& text) const;
    // Writes a typed cell (row 1-based); a text that CellRefusal refuses is said
    // and not written, and the cell keeps its text.
    bool EditCell(int row, int column, const std::string& text);
    // Writes a chosen property row into a column (the column-property dialog).
    bool SetColumnProperty(int column, const struct TColumnPropertyRow& row);
    // The data transform dialog's OK; true when the dialog may close.
    bool TransformData(int column, int first, int last, const std::string& a, const std::string& b,
                       const std::string& c, const std::string& d);
    // Writes the titles and rows StartRow..EndRow of columns 1.. as a text file;
    // the failure is said and false returned.
    bool Export(const std::filesystem::path& fileName);

    // ---- Imports
    // The job the import worker runs for a file: the rules and templates of the
    // program data, then the text or workbook import (Any: a workbook by its
    // extension, any other file as text). Caption() tells the reading.
    TImportWorker::TJob ImportJob(TImportKind kind, const std::filesystem::path& fileName);
    // Hands the outcome over: a finished record replaces the whole record (a
    // saved template that fits is offered first, the import report shown); a
    // stopped import changes nothing; a failed one is said and changes nothing.
    void FinishImport(TImportOutcome outcome);

    // ---- Edit mode
    // Shows the data sets of one stored source for correction: the time column
    // from its first data set, one column per data set; values as the data sets
    // hold them times their unit factors. False (nothing changes) when the
    // document has no data set of that source.
    bool PrepareEdit(const std::string& source);

    // ---- The pressure tools
    // Whether the wellhead conversion offers the two sub-items "油压" and "套压"
    // (at least two data columns so titled, counted together).
    bool WellheadSubItems() const;
    void RunMidDepthCorrection();
    // The menu item itself: the last casing- or tubing-pressure column.
    void RunWellheadConversion();
    // A sub-item: Kind 1 casing, 2 tubing pressure; the first column so titled.
    void RunWellheadConversion(int kind);
    void RunFluidLevelConversion();
    void RunGradientCalculation();

    // ---- Storing
    // The column checks and the time conversion into a copy; false after the
    // message of the first failure.
    bool CheckData(TDataColumn& convertedTime);
    // OK: checks, then stores the rows StartRow..EndRow; true when stored (the
    // document is then marked modified and the window closes).
    bool Store();

private:
    std::string Msg(std::string_view key) const;
    TDataColumn& Column(int index) { return Columns_.GetColumn(index); }
    void MakeUnassigned(TDataColumn& column) const;
    void Renumber();
    void ResetRange();
    void SetResultKind(const std::string& title, int kind);
    std::string ResultTitle(TResultColumn which) const;
    int FindColumn(int tool, bool last) const;
    bool RequireColumn(int index, int tool) const;
    bool ReadNumbers(int column, int rows, double divisor, std::vector<double>& values) const;
    // The column converted to elapsed hours in a copy; false after message324.
    bool ConvertedTime(int column, TDataColumn& converted) const;
    std::optional<std::vector<double>> ReadTimes(int column, int rows) const;
    IReceptionPressureTools& Tools();
    void ConvertWellheadPressure(int column, int kind);
    bool AddNewData(const TDataColumn& time);
    bool AddEditData(const TDataColumn& time);
    bool BuildRecord(int column, const TDataColumn& time, int timeDecimals,
                     TTestDataRecord& record) const;
    void SayBadCell(int row, int column, std::string_view text, bool nothingStored) const;
    void WarnRepeatedTimes(const TDataColumn& time) const;

    TDocumentSession* Session_;
    IReceptionPrompt& Prompt_;
    std::string Language_;
    std::string UnitSystem_;
    IReceptionPressureTools* Tools_ = nullptr;
    std::unique_ptr<IReceptionPressureTools> Unavailable_;
    TReceptionMode Mode_ = TReceptionMode::NewData;
    TDataColumns Columns_;
    int StartRow_ = 0;
    int EndRow_ = 0;
    std::string DataName_;
    TaryString HeaderLines_;
    std::string Caption_;
    std::vector<TResultKind> ResultKinds_;
    std::vector<TEditEntry> Edit_;
    std::string GradientStateJson_;
    std::string DepthCorrectionStateJson_;
    TImportKind LastImport_ = TImportKind::Text;
};

} // namespace tavix
