#pragma once
// Readers of the name, unit and symbol files of the program data folder
// (CurrentProgramFolder(), see MessageText.h):
//
//   Config/paramSymbol.ini                       [paramSymbol]  code = bounds, decimals, symbol
//   Config/Unit/<unit>.ini                       [<unit>]       code = factor, label
//                                                [Offset]       code = offset
//   Config/language/<language>/<Section>.ini     [<Section>]    key = display text
//   Config/language/<language>/ChartSubTitleName.ini, CoordinateSymbol.ini
//
// The files are read through TIniFile (UTF-8 or GBK). Parsed files are kept
// and read again only when the file changes on disk, so that creating the
// parameters of a model does not read the same file dozens of times.
//
// Failures: a name key that is missing is no error (the text is empty). A code
// missing from a unit file or from paramSymbol.ini, a value that is not a number
// where one is expected, and a file that cannot be read are errors: the reader
// returns what it had filled so far and reports the file's message (caption
// "提示", information) through the notifier. Each message is shown once for
// a file as it stands on disk, however many codes are missing from it (creating
// one model asks for dozens); a changed file, or ResetReaderErrorReports(),
// shows it again. Every problem is also logged with its key (TakeReaderProblems).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class IDocumentView;

// What paramSymbol.ini gives for one code.
struct TParamSymbolRecord {
    std::string Symbol;
    double MaxValue = 0.0;
    double MinValue = 0.0;
    int Decimals = 4;
    int Column4 = 0; // a fourth integer column, read and kept, used by no operation
};

// What a unit file gives for one code: display value = internal value x
// UnitFactor + UnitOffset (Units.h converts). The offset is read from the
// file's section [Offset] (code = offset; temperatures only), 0 without one.
struct TParamUnitRecord {
    std::string UnitLabel;
    double UnitFactor = 1.0;
    double UnitOffset = 0.0;
};

// The values a parameter can take by its physics (paramSymbol.ini's
// [paramRange]), in the internal units; an end is included or left out
// ("0 < k", "0 <= C").
struct TParamRange {
    double Min = 0.0;
    double Max = 0.0;
    bool MinIncluded = true;
    bool MaxIncluded = true;
    // Whether a value lies in the range (a value that is not a number never does).
    bool Contains(double value) const;
};

struct TChartSubTitleRecord {
    std::string SubTitle1;
    std::string SubTitle2;
};

// ---- Paths ----------------------------------------------------------------

// <program data folder>/Config.
std::filesystem::path ConfigFolderPath();
// Config/language/<language>; a folder whose name differs only in the case of
// ASCII letters is taken when the exact one is missing. A language that is not
// one plain folder name (empty, ".", "..", a separator) gives the empty path.
std::filesystem::path LanguageFolderPath(std::string_view language);

// ---- Name files -----------------------------------------------------------

// The value of Key in [Section] of Config/language/<language>/<Section>.ini
// (Section trimmed of blanks), trimmed of blanks; empty when the key or the file
// is missing. A file that cannot be read reports "读取<Section>.ini有错误!".
std::string ReadLanguageText(std::string_view key, std::string_view language,
                             std::string_view section);

std::string ReadBaseParamTypeName(std::string_view key, std::string_view language);
std::string ReadParamName(std::string_view code, std::string_view language);
std::string ReadCoordinateTypeName(std::string_view key, std::string_view language);
std::string ReadSeriesName(std::string_view key, std::string_view language);
std::string ReadTestDataName(std::string_view key, std::string_view language);
std::string ReadModelName(std::string_view modelCode, std::string_view language);
std::string ReadFlowSegmentName(std::string_view segmentId, std::string_view language);
std::string ReadCharacterDotName(std::string_view id, std::string_view language);
std::string ReadZhtzCharacterDotName(std::string_view id, std::string_view language);

// Keys "1" and "2" of [ChartSubTitleName] in ChartSubTitleName.ini.
TChartSubTitleRecord ReadChartSubTitles(std::string_view language);

// Key Number of CoordinateSymbol.ini of the language, section
// [GasCoordinateSymbol] when a document is open whose fluid kind is 2 (gas) or 3
// (oil-gas), else [CoordinateSymbol]. A file that cannot be read reports
// "读取 CoordinateSymbol.ini 有错误".
std::string ReadCoordinateSymbol(int number, std::string_view language,
                                 const IDocumentView* document);

// ---- Unit and symbol files ------------------------------------------------

// Key Code of [<unit>] in Config/Unit/<unit>.ini, its label in the active
// language's words (UnitLabelInLanguage, CurrentLanguageName). A missing file,
// code or a bad factor reports "读取<unit>.ini有错误!"; the record keeps factor 1
// and an empty label for what could not be read.
TParamUnitRecord ReadParamUnit(std::string_view code, std::string_view unitSystem);

// A unit label as a window of the language shows it: each word of letters the
// language's UnitLabelWord.ini names ("cycle" = "周期") in that language's form
// ("MPa/cycle" is "MPa/周期" in Chinese); unit symbols ("MPa", "psi") and a
// label without such words stay as they are. The unit files and the saved
// documents keep the label as written; a missing word file changes nothing.
std::string UnitLabelInLanguage(std::string_view label, std::string_view language);

// Key Code of [paramSymbol] in Config/paramSymbol.ini. A missing file, code or a
// column that does not convert reports "读取paramSymbol.ini有错误!"; the columns
// before the bad one are kept, the others keep their defaults (bounds 0, four
// decimals, empty symbol).
TParamSymbolRecord ReadParamSymbol(std::string_view code);

// The same entries read quietly: false, with record holding the defaults (factor
// 1 and an empty label; four decimals, order 0, an empty symbol), when the file,
// the code or a column cannot be read. For callers that report such codes
// themselves. FindParamUnit's label is in the active language's words, as
// ReadParamUnit's; FindWrittenParamUnit's is the file's own, what a saved
// document writes beside its numbers and compares on reading.
bool FindParamUnit(std::string_view code, std::string_view unitSystem, TParamUnitRecord& record);
bool FindWrittenParamUnit(std::string_view code, std::string_view unitSystem,
                          TParamUnitRecord& record);
bool FindParamSymbol(std::string_view code, TParamSymbolRecord& record);
// The physical range of a code (or of a member's key, "60.8@CphiD") in
// [paramRange] of paramSymbol.ini; false for a code without one, whose values
// may be any finite number.
bool FindParamRange(std::string_view code, TParamRange& range);

// The column rules of the two files, for values already read. Each returns false
// at the first field that does not convert, leaving the fields before it filled.
//   unit value:   characters 1-12 the factor, 13 to the end the label (each
//                 trimmed of blanks); a value shorter than 13 characters has an
//                 empty label.
//   symbol value: characters 1-12 MinValue, 13-24 MaxValue, 25-36 Decimals,
//                 37-48 Column4, 49 to the end Symbol (each trimmed of blanks).
// Characters are counted as whole UTF-8 characters.
bool ParseParamUnitValue(std::string_view value, TParamUnitRecord& record);
bool ParseParamSymbolValue(std::string_view value, TParamSymbolRecord& record);
//   range value:  characters 1-12 Min, 13-24 Max, from 25 the ends: "[" or "("
//                 then "]" or ")" (a square bracket includes its end).
bool ParseParamRangeValue(std::string_view value, TParamRange& range);

// ---- Error reports --------------------------------------------------------

struct TReaderProblem {
    std::filesystem::path File;
    std::string Key; // the code or key asked for; empty when the whole file failed
    std::string Message;
};

// Shows again the messages already shown once (for example after the user
// changed the language or the data files).
void ResetReaderErrorReports();
// The problems met since the last call, oldest first, and forgets them.
std::vector<TReaderProblem> TakeReaderProblems();
// Forgets the parsed files, so that every file is read again on its next use.
void ClearConfigFileCache();

} // namespace tavix
