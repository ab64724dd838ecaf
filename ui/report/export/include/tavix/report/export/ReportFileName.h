#pragma once
// The proposed file of a report: oilfield name, well name and the report's word
// joined, made safe as one file name (no separators, no "..", no control
// characters), with the .docx extension, in a folder the user writes to.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavix {

// A text as a part of a file name: path separators, characters that other
// systems refuse in names (: * ? " < > |) and control characters become "_";
// a run of dots becomes one; blanks, dots and "_" at the start and blanks and
// dots at the end are dropped. UTF-8
// characters are kept whole.
std::string SafeFileNamePart(std::string_view text);

// DefaultFileName: oilfield + well + word, made safe, with ".docx"; "report.docx"
// when nothing is left.
std::string DefaultReportFileName(std::string_view oilfield, std::string_view well,
                                  std::string_view word);

} // namespace tavix
