#include "tavix/report/export/ReportFileName.h"

namespace tavix {

std::string SafeFileNamePart(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool refused = c < 0x20 || c == 0x7f ||
                             std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos;
        const char put = refused ? '_' : ch;
        if (put == '.' && !out.empty() && out.back() == '.') {
            continue;
        }
        out += put;
    }
    const size_t first = out.find_first_not_of(" ._");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = out.find_last_not_of(" .");
    return out.substr(first, last - first + 1);
}

std::string DefaultReportFileName(std::string_view oilfield, std::string_view well,
                                  std::string_view word) {
    std::string name =
        SafeFileNamePart(std::string(oilfield) + std::string(well) + std::string(word));
    return (name.empty() ? std::string("report") : name) + ".docx";
}

} // namespace tavix
