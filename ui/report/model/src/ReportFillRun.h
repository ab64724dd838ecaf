#pragma once
// What the branches of one table's fill share (ReportFill.cpp, ReportFillResults.cpp).

#include "tavix/report/ReportFill.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavix {

struct TFillRun {
    TReportTables& Tables;
    const TReportFillSource& Source;
    TReportFillReport& Report;
    int Id;
    bool Checked;

    std::string IdText() const { return std::to_string(Id); }
    bool HasDocument() const {
        return Source.Document != nullptr && Source.Document->Base() != nullptr;
    }
    // The column titles of the table's template (none without templates).
    std::vector<std::string> Titles() const;
    // The entry of a key in a section of the content file or Additional_Info.ini.
    TStateEntry ContentEntry(std::string_view section, std::string_view key) const;
    TStateEntry AdditionalEntry(std::string_view section, std::string_view key) const;
};

// The result tables 44, 45, 6157, 6158, 6159, 6161, 6175, 6182 and 6193.
void FillResultTable(TFillRun& run);
// Table 6160: the deconvolution run the document keeps.
void FillDeconvolutionTable(TFillRun& run);

} // namespace tavix
