#pragma once
// The customer-format export: a format's template opened, its placeholders
// replaced by the values taken from the document and the report files, the stored
// chart pictures put at its bookmarks, its last table filled with the pressure
// history, and the result saved atomically at the target. The template is checked
// first: one that does not open, or lacks a bookmark or a placeholder of its
// format, is reported by name and nothing is written.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/report/ReportData.h"
#include "tavix/report/export/CustomTemplates.h"
#include "tavix/report/export/ExportControl.h"
#include "tavix/report/export/ReportSnapshot.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

class TDataManager;

struct TCustomSnapshot {
    TCustomFormat Format = TCustomFormat::Semblor;
    std::filesystem::path Template;
    // Placeholders in the order of the fill with their values; no value leaves
    // the placeholder in place (the snapshot gives every one a text: a result the
    // document cannot give reads empty).
    std::vector<std::pair<std::string, std::optional<std::string>>> Values;
    std::vector<TReportPicData> Pictures;
    std::shared_ptr<const TTestDataRecord> PressHistory;
    std::string LogoBytes;
    TExportTexts Texts;
};

// Where the values come from besides the document.
struct TCustomSources {
    std::filesystem::path AdditionalInfo, InstalledAdditionalInfo; // the user's, the installed
    std::filesystem::path Content, InstalledContent;
    std::string Language = "chinese";
    std::string UnitSystem;
};

// Takes the snapshot on the window's thread: the cover items (the text after the
// first comma of their Additional_Info.ini line), the well items of the content
// file, the results (the stored log-log results in the sources' unit system with
// their units; k h, k h / mu and k / mu from the stored permeability and the
// well record where the match stores none, the end-point pressure from the
// current period's last reading), the well name, well-record fields and base
// parameters, the stored pictures and the pressure history.
TCustomSnapshot TakeCustomSnapshot(TCustomFormat format, TDataManager& document,
                                   const TWellDataRecord& wellRecord,
                                   const TCustomSources& sources);

class TCustomWordReportExport {
public:
    TCustomWordReportExport(const TCustomSnapshot& snapshot, TExportControl& control,
                            IExportProgress& progress);
    TExportResult Run(const std::filesystem::path& file);

private:
    const TCustomSnapshot& S_;
    TExportControl& Control_;
    IExportProgress& Progress_;
};

} // namespace tavix
