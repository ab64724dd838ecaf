#pragma once
// Shared pieces of the import tests: a throw-away folder, the shipped rules and
// templates and the fixture files; the locale with a comma decimal separator is
// core/tests/LocaleTestSupport.h.

#include "tavix/gaugedata/DataColumns.h"
#include "tavix/gaugedata/TextImport.h"

#include "../../../../core/tests/LocaleTestSupport.h"
#include "../../../../core/tests/TempDir.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace tavix::test {

inline const std::filesystem::path kFixtures = TAVIX_TEST_DATA_DIR;
inline const std::filesystem::path kShippedData = std::filesystem::path(TAVIX_SOURCE_DIR) / "data";
inline const std::filesystem::path kShippedTemplates = kShippedData / "Config" / "File_Modals.xml";

inline const TImportRules& ShippedRules() {
    static const TImportRules rules = LoadImportRules(kShippedData);
    return rules;
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The cells of columns 1.. of every row.
inline std::vector<std::vector<std::string>> DataCells(const TDataColumns& columns) {
    std::vector<std::vector<std::string>> rows(static_cast<size_t>(columns.GetRowCount()));
    for (int r = 0; r < columns.GetRowCount(); ++r) {
        for (int c = 1; c < columns.GetCount(); ++c) {
            rows[static_cast<size_t>(r)].emplace_back(columns.GetColumn(c).Cell(r));
        }
    }
    return rows;
}

inline std::vector<std::string> ColumnCells(const TDataColumn& column) {
    std::vector<std::string> cells;
    for (int r = 0; r < column.GetCount(); ++r) {
        cells.emplace_back(column.Cell(r));
    }
    return cells;
}

} // namespace tavix::test
