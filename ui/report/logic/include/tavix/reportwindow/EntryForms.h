#pragma once
// The record-table entry forms of the report: seven tables the user types in row
// by row (flow history, operations log, fluid levels and four pressure and
// temperature surveys), kept as texts in the document's base data, and the
// regression of the gradient survey.

#include "tavix/document/BaseDataManager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

enum class TEntryTable { ProduceInfo1, Course, YYMCsData, LYLWTD, GJQLYLW, JYJWTD, GJJYJW };

struct TEntryFormSpec {
    TEntryTable Table;
    int TableId;                // the report table the form fills
    std::string_view FormClass; // "TSCJLLSForm" ...
    std::string_view Caption;   // the form's caption ("生产井流量史")
    struct TColumn {
        std::string_view Chinese, English;
    };
    std::vector<TColumn> Columns;
    std::vector<int> NumberColumns; // columns that must hold a number (or nothing)
};
const std::vector<TEntryFormSpec>& EntryForms();
// The form of a report table (25, 33, 35, 342, 343, 344, 345); nullptr for another.
const TEntryFormSpec* EntryFormOfTable(int tableId);
// The window class of the well data that the data-management button opens for a
// report table (the neighbour wells 22 and their production 26, the relative
// permeability 232, the layer properties 233); empty for another table.
std::string_view WellDataFormOfTable(int tableId);

// A grid row: its texts in column order and the document row it came from (-1
// for an added row), so that the fields the form does not show stay with their
// own row when rows before it are deleted.
struct TEntryRow {
    int Source = -1;
    std::vector<std::string> Cells;
};
std::vector<TEntryRow> ReadEntryRows(const TBaseDataManager& base, const TEntryFormSpec& form);

// The first cell, as (row, column), of a number column that is not empty and not
// a number; none when every row can be stored.
std::optional<std::pair<int, int>> FindBadEntryCell(const TEntryFormSpec& form,
                                                    const std::vector<TEntryRow>& rows);
// Stores the rows as the table's whole array, after checking every row first: a
// bad cell stores nothing and returns its position.
std::optional<std::pair<int, int>> StoreEntryRows(TBaseDataManager& base,
                                                  const TEntryFormSpec& form,
                                                  const std::vector<TEntryRow>& rows);
// An added row of the flow-history form: its number (position + 1) and zeros in
// the time, pressure and rate columns.
TEntryRow NewEntryRow(const TEntryFormSpec& form, int position);

// The column of the flow-history form whose cells are chosen from the
// flow-period type names, not typed.
inline constexpr int FlowPeriodTypeColumn = 4;
// The flow-period type names of a language (the values of FlowPeriodTypeName.ini
// of the program's language folder, in file order); empty when the file is
// missing.
std::vector<std::string> FlowPeriodTypeNames(std::string_view language);

// The gradient survey's regression over rows (depth m, pressure MPa, pressure
// gradient, temperature degrees C, temperature gradient): the least-squares lines
// p = PressureIntercept + PressureSlope x and T = ..., and the gradients per
// 100 m between each row and the one before written into columns 2 and 4 of rows
// 1 onwards (row 0 keeps its own). Fewer than 3 rows fit nothing (nullopt);
// EConvertError when a depth, pressure or temperature is not a number.
struct TGradientFit {
    double PressureSlope = 0, PressureIntercept = 0;
    double TemperatureSlope = 0, TemperatureIntercept = 0;
    // The measured points in row order, which the form's charts draw.
    std::vector<double> Depth, Pressure, Temperature;
};
std::optional<TGradientFit> CalcGradients(std::vector<TEntryRow>& rows);

} // namespace tavix
