#include "tavix/model/ConfigFiles.h"

#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/model/DocumentView.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace tavix {
namespace {

constexpr std::string_view ReaderCaption = "提示";
constexpr std::size_t ColumnWidth = 12;

// ---- Paths ------------------------------------------------------------------

// A name taken from the settings that is joined into a path must be one plain
// folder or file name.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Parent/Name, or the first entry of Parent whose name equals Name without regard
// to the case of ASCII letters (the data files were named on a file system that
// ignored case).
fs::path FindEntryIgnoringCase(const fs::path& parent, std::string_view name) {
    std::error_code ec;
    fs::path exact = parent / fs::path(std::string(name));
    if (fs::exists(exact, ec)) {
        return exact;
    }
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameTextAscii(it->path().filename().string(), name)) {
            return it->path();
        }
    }
    return exact;
}

// ---- Parsed files -------------------------------------------------------------

struct TFileStamp {
    bool Exists = false;
    fs::file_time_type Time{};
    std::uintmax_t Size = 0;
    bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOf(const fs::path& file) {
    TFileStamp stamp;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return stamp;
    }
    stamp.Exists = true;
    stamp.Time = fs::last_write_time(file, ec);
    stamp.Size = fs::file_size(file, ec);
    return stamp;
}

struct TCachedFile {
    TFileStamp Stamp;
    std::shared_ptr<const TIniFile> Ini;
};

std::mutex CacheMutex;
std::map<fs::path, TCachedFile> Cache;

// The parsed file, or nullptr when it does not exist, with the stamp it was read
// under. A file that exists but cannot be read throws (EFileError).
TCachedFile LoadStampedIni(const fs::path& file) {
    TFileStamp stamp = StampOf(file);
    if (!stamp.Exists) {
        std::error_code ec;
        if (fs::exists(file, ec)) {
            // Something that is not a file stands in its place.
            throw EFileError("Not a file: " + file.string());
        }
        return {stamp, nullptr};
    }
    {
        std::lock_guard<std::mutex> lock(CacheMutex);
        auto it = Cache.find(file);
        if (it != Cache.end() && it->second.Stamp == stamp) {
            return it->second;
        }
    }
    // The file is read while it stands still (ReadFileBytesSteady); the stamp
    // taken before the read is kept, so that a file that moved on since is read
    // again next time.
    auto ini = std::make_shared<const TIniFile>(file);
    std::lock_guard<std::mutex> lock(CacheMutex);
    Cache[file] = TCachedFile{stamp, ini};
    return Cache[file];
}

std::shared_ptr<const TIniFile> LoadIni(const fs::path& file) {
    return LoadStampedIni(file).Ini;
}

// Whether a file has moved on from the stamp it was read under. A file written
// in the last tenth of a second is given a few milliseconds to move first: a
// writer that rewrites a file in place leaves it empty or cut short for a
// moment. (So a look-up that fails on a file just written waits at most about a
// tenth of a second in all, however many look-ups fail.)
bool FileMovedOn(const fs::path& file, const TFileStamp& stamp) {
    if (!(StampOf(file) == stamp)) {
        return true;
    }
    const auto age = fs::file_time_type::clock::now() - stamp.Time;
    if (!stamp.Exists || age > std::chrono::milliseconds(100) ||
        age < -std::chrono::milliseconds(100)) {
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !(StampOf(file) == stamp);
}

// Look(ini) on the parsed file (nullptr when it does not exist). A look-up that
// fails on a file that changed under its reader is tried again on the file read
// anew, a few times at most, before the failure counts. Throws what the reader
// throws when the file cannot be read.
template <class F>
bool LookUp(const fs::path& file, F&& look) {
    constexpr int MaxRereads = 4;
    for (int reread = 0;; ++reread) {
        TCachedFile loaded = LoadStampedIni(file);
        if (look(loaded.Ini.get())) {
            return true;
        }
        if (reread == MaxRereads || !FileMovedOn(file, loaded.Stamp)) {
            return false;
        }
    }
}

// ---- Reports --------------------------------------------------------------------

std::mutex ReportMutex;
std::map<std::string, TFileStamp> ShownMessages; // message -> the file as it stood
std::vector<TReaderProblem> Problems;
constexpr std::size_t MaxKeptProblems = 10000;

void ReportProblem(const fs::path& file, std::string_view key, std::string message) {
    bool show = false;
    {
        TFileStamp stamp = StampOf(file);
        std::lock_guard<std::mutex> lock(ReportMutex);
        if (Problems.size() < MaxKeptProblems) {
            Problems.push_back({file, std::string(key), message});
        }
        auto it = ShownMessages.find(message);
        if (it == ShownMessages.end() || !(it->second == stamp)) {
            ShownMessages[message] = stamp;
            show = true;
        }
    }
    if (show) {
        GetNotifier().ShowMessageBox(ReaderCaption, message, TMessageKind::Information);
    }
}

// ---- Columns ----------------------------------------------------------------------

// Byte offset after the first Count UTF-8 characters of Text (its size when it is
// shorter). Continuation bytes do not start a character.
std::size_t Utf8Offset(std::string_view text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count) {
                return i;
            }
            ++chars;
        }
    }
    return text.size();
}

// Column Index (from 0) of width ColumnWidth; Last takes the rest of the text.
std::string_view Column(std::string_view text, std::size_t index, bool last) {
    std::size_t from = Utf8Offset(text, index * ColumnWidth);
    if (last) {
        return text.substr(from);
    }
    std::size_t to = Utf8Offset(text, (index + 1) * ColumnWidth);
    return text.substr(from, to - from);
}

bool ParseDecimal(std::string_view text, double& value) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    double v = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

bool ParseInteger(std::string_view text, int& value) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = v;
    return true;
}

std::string ReadNamedFileText(std::string_view fileBase, std::string_view section,
                              std::string_view key, std::string_view language,
                              const std::string& failureText) {
    if (!IsPlainName(fileBase)) {
        return {};
    }
    fs::path folder = LanguageFolderPath(language);
    if (folder.empty()) {
        return {};
    }
    fs::path file = FindEntryIgnoringCase(folder, std::string(fileBase) + ".ini");
    try {
        std::string text;
        LookUp(file, [&](const TIniFile* ini) {
            text = ini ? std::string(TrimBlanks(ini->ReadString(section, key, ""))) : "";
            return ini && !text.empty();
        });
        return text;
    } catch (const std::exception&) {
        ReportProblem(file, key, failureText);
        return {};
    }
}

} // namespace

// ---- Paths ----------------------------------------------------------------------

fs::path ConfigFolderPath() {
    return CurrentProgramFolder() / "Config";
}

fs::path LanguageFolderPath(std::string_view language) {
    if (!IsPlainName(language)) {
        return {};
    }
    return FindEntryIgnoringCase(ConfigFolderPath() / "language", language);
}

// ---- Name files -------------------------------------------------------------------

std::string ReadLanguageText(std::string_view key, std::string_view language,
                             std::string_view section) {
    std::string_view name = TrimBlanks(section);
    return ReadNamedFileText(name, name, key, language, "读取" + std::string(name) + ".ini有错误!");
}

std::string ReadBaseParamTypeName(std::string_view key, std::string_view language) {
    return ReadLanguageText(key, language, "BaseParamTypeName");
}
std::string ReadParamName(std::string_view code, std::string_view language) {
    return ReadLanguageText(code, language, "ParamName");
}
std::string ReadCoordinateTypeName(std::string_view key, std::string_view language) {
    return ReadLanguageText(key, language, "CoordinateTypeName");
}
std::string ReadSeriesName(std::string_view key, std::string_view language) {
    return ReadLanguageText(key, language, "SeriesName");
}
std::string ReadTestDataName(std::string_view key, std::string_view language) {
    return ReadLanguageText(key, language, "TestDataName");
}
std::string ReadModelName(std::string_view modelCode, std::string_view language) {
    return ReadLanguageText(modelCode, language, "ModelName");
}
std::string ReadFlowSegmentName(std::string_view segmentId, std::string_view language) {
    return ReadLanguageText(segmentId, language, "FlowSegmentName");
}
std::string ReadCharacterDotName(std::string_view id, std::string_view language) {
    return ReadLanguageText(id, language, "CharacterDotName");
}
std::string ReadZhtzCharacterDotName(std::string_view id, std::string_view language) {
    return ReadLanguageText(id, language, "zhtzCharacterDotName");
}

TChartSubTitleRecord ReadChartSubTitles(std::string_view language) {
    TChartSubTitleRecord record;
    const std::string failure = "读取ChartSubTitleName.ini有错误!";
    record.SubTitle1 =
        ReadNamedFileText("ChartSubTitleName", "ChartSubTitleName", "1", language, failure);
    record.SubTitle2 =
        ReadNamedFileText("ChartSubTitleName", "ChartSubTitleName", "2", language, failure);
    return record;
}

std::string ReadCoordinateSymbol(int number, std::string_view language,
                                 const IDocumentView* document) {
    std::string_view section = "CoordinateSymbol";
    if (document != nullptr) {
        int fluid = document->FluidKind();
        if (fluid == 2 || fluid == 3) {
            section = "GasCoordinateSymbol";
        }
        // A gas well's shut-ins read on pseudo-time: the time functions of Δta.
        if (document->GasPseudoTime()) {
            section = "GasPseudoTimeCoordinateSymbol";
        }
    }
    return ReadNamedFileText("CoordinateSymbol", section, std::to_string(number), language,
                             "读取 CoordinateSymbol.ini 有错误");
}

// ---- Unit and symbol files -------------------------------------------------------

bool ParseParamUnitValue(std::string_view value, TParamUnitRecord& record) {
    double factor = 0;
    if (!ParseDecimal(Column(value, 0, false), factor)) {
        return false;
    }
    record.UnitFactor = factor;
    record.UnitLabel = std::string(TrimBlanks(Column(value, 1, true)));
    return true;
}

bool ParseParamSymbolValue(std::string_view value, TParamSymbolRecord& record) {
    double number = 0;
    int integer = 0;
    if (!ParseDecimal(Column(value, 0, false), number)) {
        return false;
    }
    record.MinValue = number;
    if (!ParseDecimal(Column(value, 1, false), number)) {
        return false;
    }
    record.MaxValue = number;
    if (!ParseInteger(Column(value, 2, false), integer)) {
        return false;
    }
    record.Decimals = integer;
    if (!ParseInteger(Column(value, 3, false), integer)) {
        return false;
    }
    record.Column4 = integer;
    record.Symbol = std::string(TrimBlanks(Column(value, 4, true)));
    return true;
}

bool ParseParamRangeValue(std::string_view value, TParamRange& range) {
    TParamRange read;
    if (!ParseDecimal(Column(value, 0, false), read.Min) ||
        !ParseDecimal(Column(value, 1, false), read.Max)) {
        return false;
    }
    const std::string_view ends = TrimBlanks(Column(value, 2, true));
    if (ends.size() != 2 || (ends[0] != '[' && ends[0] != '(') ||
        (ends[1] != ']' && ends[1] != ')') || !(read.Min < read.Max)) {
        return false;
    }
    read.MinIncluded = ends[0] == '[';
    read.MaxIncluded = ends[1] == ']';
    range = read;
    return true;
}

bool TParamRange::Contains(double value) const {
    return (MinIncluded ? value >= Min : value > Min) && (MaxIncluded ? value <= Max : value < Max);
}

namespace {

fs::path UnitFilePath(std::string_view unitSystem) {
    return FindEntryIgnoringCase(ConfigFolderPath() / "Unit", std::string(unitSystem) + ".ini");
}

fs::path SymbolFilePath() {
    return FindEntryIgnoringCase(ConfigFolderPath(), "paramSymbol.ini");
}

// The entry of a code in a section of a unit or symbol file, parsed into record;
// false when the file, the code or a column cannot be read.
template <class R>
bool ReadCodeEntry(const fs::path& file, std::string_view section, std::string_view code,
                   bool (*parse)(std::string_view, R&), R& record) {
    try {
        return LookUp(file, [&](const TIniFile* ini) {
            return ini && ini->ValueExists(section, code) &&
                   parse(ini->ReadString(section, code, ""), record);
        });
    } catch (const std::exception&) {
        return false;
    }
}

// The offset of a code's unit ([Offset] of the unit file; 0 without an entry).
void ReadUnitOffset(const fs::path& file, std::string_view code, TParamUnitRecord& record) {
    try {
        std::shared_ptr<const TIniFile> ini = LoadIni(file);
        if (!ini || !ini->ValueExists("Offset", code)) {
            return;
        }
        double offset = 0;
        if (ParseDecimal(TrimBlanks(ini->ReadString("Offset", code, "")), offset)) {
            record.UnitOffset = offset;
        }
    } catch (const std::exception&) {
        // An unreadable file has been reported by the factor's reader.
    }
}

} // namespace

std::string UnitLabelInLanguage(std::string_view label, std::string_view language) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    std::string out;
    size_t at = 0;
    while (at < label.size()) {
        if (!isLetter(label[at])) {
            out += label[at++];
            continue;
        }
        size_t end = at;
        while (end < label.size() && isLetter(label[end])) {
            ++end;
        }
        const std::string_view word = label.substr(at, end - at);
        // Unit symbols are a few letters ("MPa", "psi", "bbl"); only a longer
        // run of letters can be a word of a language.
        const std::string shown = word.size() > 3
                                      ? ReadNamedFileText("UnitLabelWord", "UnitLabelWord", word,
                                                          language, "读取UnitLabelWord.ini有错误!")
                                      : std::string();
        out += shown.empty() ? std::string(word) : shown;
        at = end;
    }
    return out;
}

TParamUnitRecord ReadParamUnit(std::string_view code, std::string_view unitSystem) {
    TParamUnitRecord record;
    std::string failure = "读取" + std::string(unitSystem) + ".ini有错误!";
    if (!IsPlainName(unitSystem)) {
        ReportProblem({}, code, failure);
        return record;
    }
    const fs::path file = UnitFilePath(unitSystem);
    if (!ReadCodeEntry(file, unitSystem, code, ParseParamUnitValue, record)) {
        ReportProblem(file, code, failure);
    } else {
        ReadUnitOffset(file, code, record);
        record.UnitLabel = UnitLabelInLanguage(record.UnitLabel, CurrentLanguageName());
    }
    return record;
}

TParamSymbolRecord ReadParamSymbol(std::string_view code) {
    TParamSymbolRecord record;
    const fs::path file = SymbolFilePath();
    if (!ReadCodeEntry(file, "paramSymbol", code, ParseParamSymbolValue, record)) {
        ReportProblem(file, code, "读取paramSymbol.ini有错误!");
    }
    return record;
}

bool FindParamUnit(std::string_view code, std::string_view unitSystem, TParamUnitRecord& record) {
    const bool found = FindWrittenParamUnit(code, unitSystem, record);
    record.UnitLabel = UnitLabelInLanguage(record.UnitLabel, CurrentLanguageName());
    return found;
}

bool FindWrittenParamUnit(std::string_view code, std::string_view unitSystem,
                          TParamUnitRecord& record) {
    TParamUnitRecord read;
    const bool found =
        IsPlainName(unitSystem) &&
        ReadCodeEntry(UnitFilePath(unitSystem), unitSystem, code, ParseParamUnitValue, read);
    if (found) {
        ReadUnitOffset(UnitFilePath(unitSystem), code, read);
    }
    record = found ? read : TParamUnitRecord{};
    return found;
}

bool FindParamSymbol(std::string_view code, TParamSymbolRecord& record) {
    TParamSymbolRecord read;
    const bool found =
        ReadCodeEntry(SymbolFilePath(), "paramSymbol", code, ParseParamSymbolValue, read);
    record = found ? read : TParamSymbolRecord{};
    return found;
}

bool FindParamRange(std::string_view code, TParamRange& range) {
    TParamRange read;
    if (!ReadCodeEntry(SymbolFilePath(), "paramRange", code, ParseParamRangeValue, read)) {
        return false;
    }
    range = read;
    return true;
}

// ---- Error reports ---------------------------------------------------------------

void ResetReaderErrorReports() {
    std::lock_guard<std::mutex> lock(ReportMutex);
    ShownMessages.clear();
}

std::vector<TReaderProblem> TakeReaderProblems() {
    std::lock_guard<std::mutex> lock(ReportMutex);
    return std::exchange(Problems, {});
}

void ClearConfigFileCache() {
    std::lock_guard<std::mutex> lock(CacheMutex);
    Cache.clear();
}

} // namespace tavix
