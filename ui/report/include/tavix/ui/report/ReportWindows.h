#pragma once
// The report windows the program registers: the standard report's progress window
// (TS_ProgressFrm, report kinds 0 and 1) and the customer formats' window
// (TS_CustomProgressFrm, report kind 4 Semblor and 5 Brenhold). Until the report
// window is there, they export the open document's report as that window shows
// it on opening (TDocumentReport).

#include <filesystem>
#include <string>

namespace tavix {

class TWindowRegistry;

void RegisterReportWindows(TWindowRegistry& windows);

// The proposed file: oilfield, well name and the text of message288, made safe,
// in the user's documents folder (the home folder when there is none).
std::filesystem::path DefaultReportFile(const std::string& oilfield, const std::string& well,
                                        const std::string& language);

} // namespace tavix
