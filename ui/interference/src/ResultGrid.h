#pragma once
// The result grids of the interference windows: header "序号", "参数名",
// "数值" and one row per result code showing name(symbol)unit and the value in
// display units with the code's decimals ("—" for no value).

#include <QTableWidget>

#include <string>
#include <vector>

namespace tavix {

void SetUpResultGrid(QTableWidget* grid, const std::vector<const char*>& codes,
                     const std::string& language, const std::string& unitSystem);
// values: internal units, one per code; an empty vector clears the column.
void ShowResultValues(QTableWidget* grid, const std::vector<const char*>& codes,
                      const std::vector<double>& values, const std::string& unitSystem);

} // namespace tavix
