/*
 * Builds the proposed report file name from oilfield, well and title, replacing characters that
 * Windows refuses.
 */
#include "tavix/report/export/ReportFileName.h"

namespace tavix {

// Works byte by byte; UTF-8 bytes from 0x80 up pass unchanged, which the unsigned cast ensures.
// Runs of dots shrink to one. Leading blanks, dots and underscores go, but a trailing underscore
// stays: "?a..b?" becomes "a.b_". Text with nothing else left, such as "?..", gives an empty
// string.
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
    // "X-2 well-test interpretation report", "X-2试井解释报告": a blank where a
    // Latin name meets a Latin word.
    const std::string owner = std::string(oilfield) + std::string(well);
    auto latin = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    const bool blank =
        !owner.empty() && !word.empty() && latin(owner.back()) && latin(word.front());
    // The extension is added after the cleaning, so an empty result still becomes "report.docx".
    std::string name = SafeFileNamePart(owner + (blank ? " " : "") + std::string(word));
    return (name.empty() ? std::string("report") : name) + ".docx";
}

} // namespace tavix
