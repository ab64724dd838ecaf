#pragma once
// The imported-data column store: test data held as text while it is imported,
// checked and exported. Column 0 numbers the rows; every further column holds
// one field of the file's data lines.
//
// Cells are kept compactly: a text of up to seven bytes lives inside the cell's
// own eight-byte slot, a longer one in the column's shared character pool, so a
// column of a million cells makes no allocation per cell. Texts are UTF-8.
//
// Rows and positions follow the conventions of the callers: rows are 0-based,
// while DeleteCell/InsertCell/DeleteRow/InsertRow take 1-based positions. A row
// or position outside the column throws std::out_of_range.

#include "tavix/core/Errors.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// The time column's date order, from its unit text: "mm-dd-yy" gives 1 (month
// first), "dd-mm-yy" gives 2 (day first), any other text 0 (year first). Exact,
// case-sensitive comparison.
int DateOrderOf(std::string_view unitName);

// Tab, blank, "+", ",", "-", ".", "/", the digits and ":".
bool IsNumericChar(char c);
// The trimmed text is not empty, is not ":" and consists of numeric characters,
// where a decimal exponent inside a number ("1.5E-3") also counts: the import
// takes such lines for data, so their cells must count as numbers here too.
bool IsNumericText(std::string_view text);
// Some mark of ":", "时", "分", "秒", "h", "m", "s", "hh", "mm", "ss", "-", "/"
// occurs after the text's first character. A plain number ("-5", "1.5E-3") has
// no mark.
bool HasDateTimeMark(std::string_view text);
// Moves the date part of "date[ time]" into year-first order: order 1 moves the
// last component to the front (12-25-19 -> 19-12-25), order 2 reverses the
// components (25/12/19 -> 19/12/25), order 0 returns the text as it is.
std::string ReorderDateText(std::string_view text, int dateOrder);
// Trims the text and writes every "/" of it as "-". Both separators are read
// alike whatever the machine's locale, so this only makes the texts uniform.
void NormalizeDateSeparator(std::string& text);

// A number written in the general form with 15 significant digits and "." as
// the decimal separator, whatever the locale ("0.5", "25.25", "1e-07").
std::string FormatGeneral(double x);
// Reads a cell as a number: optional blanks around, an optional sign, digits
// with "." (or one "," when there is no "."), an optional exponent. Never
// depends on the locale. False when the text is not a number.
bool ParseCellNumber(std::string_view text, double& value);

// A time cell that cannot be read as a date or time; Row is the 0-based row.
class ETimeConvertError : public ETavixError {
public:
    ETimeConvertError(int row, const std::string& message) : ETavixError(message), Row_(row) {}
    int Row() const { return Row_; }

private:
    int Row_;
};

class TDataColumn {
public:
    double Proportion = 1; // scale factor: a stored value is the cell's number / Proportion
    std::string ParamCode; // parameter code; "32.1" is time
    std::string ParamName; // the column title
    std::string UnitName;  // unit; for the time column its date order (see DateOrderOf)
    bool NotUsed = true;   // assigned to no parameter
    bool IsTime = false;   // the time column

    int GetCount() const { return static_cast<int>(Cells_.size()); }
    // Sets the number of cells; new cells are empty.
    void SetCount(int count);
    void Clear();
    // Removes the cell at 1-based Position; later cells move up.
    void DeleteCell(int position);
    // Inserts the text "0" at 1-based Position (GetCount() + 1 appends).
    void InsertCell(int position);

    // The text of a 0-based row. The view stays valid until this column changes.
    std::string_view Cell(int row) const;
    void SetCell(int row, std::string_view text);
    void AppendCell(std::string_view text);
    // Room for Cells cells and PoolBytes bytes of long texts.
    void Reserve(size_t cells, size_t poolBytes);
    // Bytes held by the cells and their pool.
    size_t MemoryBytes() const;

private:
    friend class TDataColumns;
    // Bits of a pooled cell: the offset in the low 40, the length above it.
    static constexpr int kOffsetBits = 40;
    static constexpr uint64_t kOffsetMask = (uint64_t(1) << kOffsetBits) - 1;
    static constexpr size_t kInlineBytes = 7;
    static uint64_t Encode(std::string_view text, std::string& pool);
    void CheckRow(int row) const;
    void Compact();

    std::vector<uint64_t> Cells_;
    std::string Pool_;
    size_t Garbage_ = 0; // pool bytes no cell refers to any more
};

// An ordered list of columns that owns them. Copies are deep.
class TDataColumns {
public:
    TDataColumns() = default;
    TDataColumns(const TDataColumns& other);
    TDataColumns& operator=(const TDataColumns& other);
    TDataColumns(TDataColumns&&) noexcept = default;
    TDataColumns& operator=(TDataColumns&&) noexcept = default;

    // Appends a column and returns its index.
    int Add(std::unique_ptr<TDataColumn> column);
    // Appends a new empty column and returns it.
    TDataColumn& AddColumn();
    int GetCount() const { return static_cast<int>(Columns_.size()); }
    TDataColumn& GetColumn(int index);
    const TDataColumn& GetColumn(int index) const;
    void DeleteColumn(int index);
    // The cell count of column 0 when there are at least two columns, else 0.
    int GetRowCount() const;

    // DeleteCell / InsertCell at the same 1-based position in every column;
    // nothing when the row count is 0.
    void DeleteRow(int position);
    void InsertRow(int position);

    // At least two columns and some column (column 0 included) is the time column.
    bool HasTimeColumn() const;
    int CountTimeColumns() const;
    // The first time column from index 1 on; -1 when none or at most one column.
    int TimeColumnIndex() const;
    // Columns from index 1 on that are neither NotUsed nor IsTime.
    int CountDataColumns() const;

    bool IsNumericCell(int row, int column) const;
    // The first row whose cell is numeric, and its text; -1 (Text unchanged) when none.
    int FirstNumericRow(int column, std::string& text) const;
    // Row and Text as FirstNumericRow; true when the column is the time column
    // and that text has a date or time mark.
    bool FindTimeStart(int column, int& row, std::string& text) const;

    // Turns the cells of a time column into elapsed hours from its first numeric
    // row, p, which becomes "0.0":
    //  - a date and time ("/" or "-" after the first character): each later cell
    //    is read in the column's date order and becomes (E - S) in hours, where S
    //    is the start; a time before the start gives negative hours, so the order
    //    of the rows is kept;
    //  - a time of day below 24 h: each later cell becomes h + 24*D - H0, where D
    //    counts the passages through midnight (a time smaller than the row before);
    //  - anything else changes nothing.
    // Dates are read as year-month-day after reordering, with "-" or "/" between
    // the parts, a two-digit year meaning 1950-2049, and an optional time
    // H:MM[:SS[.fff]]. Nothing depends on the machine's locale. A cell that cannot
    // be read throws ETimeConvertError naming its row; the column is then unchanged.
    void ConvertTimeColumn(int column);

    // Writes a blank-separated text file: a title line of the ParamName of each
    // column from FirstColumn on, then one line of cells for each row FirstRow ..
    // LastRow (0-based). Entries but the last are padded to 15 characters, a
    // longer entry is followed by one blank, and each line is trimmed. The file is
    // written atomically as UTF-8; EFileError on failure. A row range beyond the
    // rows throws std::out_of_range before anything is written.
    void SaveToTextFile(const std::filesystem::path& fileName, int firstColumn, int firstRow,
                        int lastRow) const;

private:
    std::vector<std::unique_ptr<TDataColumn>> Columns_;
};

} // namespace tavix
