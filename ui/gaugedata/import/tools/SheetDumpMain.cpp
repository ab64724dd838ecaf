// sheet-dump FILE: the rows of a workbook's first sheet as the workbook import
// reads them, one line per sheet row, the cell texts separated by tabs.
#include "tavix/gaugedata/WorkbookImport.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]) == "--help") {
        std::cerr << "usage: sheet-dump FILE\n"
                     "Prints the first sheet of an .xls or .xlsx workbook as the import reads it:\n"
                     "one line per row, the cell texts separated by tabs.\n";
        return 2;
    }
    try {
        const auto sheet = tavix::OpenFirstSheet(argv[1]);
        std::vector<tavix::TSheetCell> cells;
        std::vector<std::string> texts;
        std::string line;
        for (int r = 0; r < sheet->RowCount(); ++r) {
            tavix::WorkbookRowTexts(*sheet, r, cells, texts);
            line.clear();
            for (size_t c = 0; c < texts.size(); ++c) {
                line += (c ? "\t" : "") + texts[c];
            }
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
    } catch (const std::exception& e) {
        std::cerr << "sheet-dump: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
