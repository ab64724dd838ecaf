#pragma once
// The workbook import: the first sheet of an .xls or .xlsx workbook into the
// column store, through the sheet reader of platform/xl.
//
// Every sheet row becomes a line of its cell texts, each followed by a tab, and
// from there on the rows are read as the text import reads lines: the same
// data-line test decides which rows are data, the rows before the first data row
// are the header lines, and a later row that is not data is no row of the record
// but a line of the import report. Line numbers are the sheet's 1-based rows. A
// data row has one field per sheet column (at most kMaxImportFields; values
// further right are dropped and reported); an empty cell of a data row is read
// as "0" and the row is listed in the report. No import template is used.

#include "tavix/gaugedata/ImportControl.h"
#include "tavix/gaugedata/TextImport.h"
#include "tavix/xl/SheetReader.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// The text of a cell as the import reads it:
//  - a date cell holding serial v: "yyyy/mm/dd hh:mm:ss" when v >= 1 and the
//    general text of v holds a ".", "yyyy/mm/dd" when v >= 1 without one, and
//    "hh:mm:ss" of its fraction when v < 1 (the separator is always "/"; the
//    time rounded to the millisecond, the milliseconds not shown);
//  - a number: its general text with 15 significant digits (FormatGeneral);
//  - a boolean: "1" or "0";
//  - a text or an error: as it stands, with every control character (tab, line
//    break) written as a blank, so that a row stays one line of cells;
//  - an empty cell: "".
std::string WorkbookCellText(const TSheetCell& cell, bool date1904);

// The cell texts of one sheet row, columns 0..ColumnCount() - 1. Cells is the
// caller's buffer, reused from row to row.
void WorkbookRowTexts(ISheetReader& sheet, int row, std::vector<TSheetCell>& cells,
                      std::vector<std::string>& texts);

// Imports the first sheet of an open workbook (FileName only names it). Control,
// when given, is checked for a stop between rows (EImportStopped) and told the
// progress in rows. EImportError (NoDataLine) when no row is data;
// EWorkbookError when a cell cannot be read.
TImportedRecord ImportWorkbookSheet(ISheetReader& sheet, const std::filesystem::path& fileName,
                                    const TImportRules& rules, TImportControl* control = nullptr);

// Opens a workbook and imports its first sheet; EWorkbookError when the file is
// not a workbook that can be read.
TImportedRecord ImportWorkbookFile(const std::filesystem::path& fileName, const TImportRules& rules,
                                   TImportControl* control = nullptr,
                                   const TWorkbookLimits& limits = {});

// The Excel import of the data reception window as it runs on the import
// worker: a ".csv" file (in any letter case) is a text file and goes to the text
// import with its templates; any other file is read as a workbook, .xls or .xlsx
// by its first bytes whatever its name says.
TImportedRecord RunWorkbookImport(const std::filesystem::path& fileName, const TImportRules& rules,
                                  const std::filesystem::path& templatesFile,
                                  TImportControl* control = nullptr);

// The user's text of a workbook that cannot be read, in the language of the
// message files: the file, what is wrong, and in brackets the part and what was
// found there.
std::string WorkbookErrorText(const EWorkbookError& error, std::string_view language);

} // namespace tavix
