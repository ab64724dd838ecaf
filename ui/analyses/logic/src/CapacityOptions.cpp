/*
 * Reads lists of selectable options from sections of an ini file. Each load method clears its
 * list, reads its section afresh through ReadSection, splits every value at "|" and keeps the
 * lines whose leading pieces match the selector it was given. LoadProductionModes and
 * LoadC0Methods share LoadOptions, whose lines carry several options each. FindOptionName and
 * FillComboItems then work on the loaded lists.
 */
#include "tavix/analyses/CapacityOptions.h"

#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/TextUtils.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace tavix {
namespace {

namespace fs = std::filesystem;

// The pieces of a text split at a separator, each without its surrounding blanks.
std::vector<std::string> Pieces(std::string_view separator, std::string_view text) {
    std::vector<std::string> pieces;
    for (const std::string& piece : SplitString(separator, text)) {
        pieces.emplace_back(TrimBlanks(piece));
    }
    return pieces;
}

// Compares whole pieces, so "1" is found in "1, 2" but not in "10,12".
bool IsOneOf(std::string_view text, std::string_view selectors) {
    const std::vector<std::string> list = Pieces(",", selectors);
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::optional<TIniFile> ReadFile(const fs::path& fileName) {
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing. An absent file
    // and one that raises EFileError thus look the same to callers: no value.
    if (!fs::is_regular_file(fileName, error)) {
        return std::nullopt;
    }
    try {
        return TIniFile(fileName);
    } catch (const EFileError&) {
        return std::nullopt;
    }
}

} // namespace

TCapacityDM::TCapacityDM(fs::path fileName) : FileName_(std::move(fileName)) {}

fs::path TCapacityDM::FileFor(const fs::path& programFolder, std::string_view language) {
    const fs::path own =
        programFolder / "Config" / "language" / std::string(language) / "Capacity.ini";
    std::error_code error;
    // The shared file is returned without a check that it exists; ReadSection then yields no lines
    // for a missing one.
    return fs::is_regular_file(own, error) ? own : programFolder / "Config" / "Capacity.ini";
}

std::vector<std::pair<std::string, std::string>>
TCapacityDM::ReadSection(std::string_view section) const {
    const std::optional<TIniFile> ini = ReadFile(FileName_);
    return ini ? ini->ReadSectionLines(section)
               : std::vector<std::pair<std::string, std::string>>{};
}

std::vector<std::string> TCapacityDM::MissingSections() const {
    const std::optional<TIniFile> ini = ReadFile(FileName_);
    std::vector<std::string> missing;
    for (const char* section : Sections) {
        // Without a readable file, every name in Sections is reported as missing.
        if (!ini || !ini->SectionExists(section)) {
            missing.emplace_back(section);
        }
    }
    return missing;
}

void TCapacityDM::LoadWellTypes(std::string_view wellTypeIndexText) {
    WellTypes.clear();
    for (const auto& [key, value] : ReadSection("WellType")) {
        const std::vector<std::string> pieces = Pieces("|", value);
        // The index is compared as text, so "01" does not match "1". With index "1", a line
        // k=1|abc adds the entry {k, abc}.
        if (pieces.size() >= 2 && pieces[0] == wellTypeIndexText) {
            WellTypes.push_back({key, pieces[1]});
        }
    }
}

void TCapacityDM::LoadIPRMethods(std::string_view wellTypeKey,
                                 std::string_view fluidKindIndexText) {
    IPRMethods.clear();
    for (const auto& [key, value] : ReadSection("IPRMethod")) {
        const std::vector<std::string> pieces = Pieces("|", value);
        // The first piece must equal the well type key, while the second is a comma list that must
        // contain the fluid kind, as in "A|0,2|name" for kind "2".
        if (pieces.size() >= 3 && pieces[0] == wellTypeKey &&
            IsOneOf(fluidKindIndexText, pieces[1])) {
            IPRMethods.push_back({key, pieces[2]});
        }
    }
}

void TCapacityDM::LoadTestTypes(std::string_view iprKey) {
    TestTypes.clear();
    for (const auto& [key, value] : ReadSection("IPRtesttype")) {
        const std::vector<std::string> pieces = Pieces("|", value);
        if (pieces.size() >= 2 && IsOneOf(iprKey, pieces[0])) {
            TestTypes.push_back({key, pieces[1]});
        }
    }
}

// Turns a line such as "3|abc,0;def,1" into the entries {0, abc} and {1, def} when iprKey is "3".
// Entries of several matching lines are gathered into the same list.
void TCapacityDM::LoadOptions(std::string_view section, std::string_view iprKey,
                              std::size_t leastItems, TCapacityList& list) const {
    list.clear();
    for (const auto& [key, value] : ReadSection(section)) {
        const std::vector<std::string> pieces = Pieces("|", value);
        if (pieces.size() < 2 || !IsOneOf(iprKey, pieces[0])) {
            continue;
        }
        const std::vector<std::string> items = SplitString(";", pieces[1]);
        // The count is taken before items without a comma are dropped, so a line can pass this
        // test and still add fewer entries than leastItems.
        if (items.size() < leastItems) {
            continue;
        }
        for (const std::string& item : items) {
            const std::vector<std::string> parts = Pieces(",", item);
            if (parts.size() >= 2) {
                list.push_back({parts[1], parts[0]});
            }
        }
    }
}

void TCapacityDM::LoadProductionModes(std::string_view iprKey) {
    // A line that offers a single mode adds nothing, since at least two items are asked for.
    LoadOptions("IPRModeProduction", iprKey, 2, ProductionModes);
}

void TCapacityDM::LoadC0Methods(std::string_view iprKey) {
    LoadOptions("IPRC0method", iprKey, 1, C0Methods);
}

std::string FindOptionName(std::string_view text, const TCapacityList& list) {
    // The first entry wins when texts repeat, and an unknown text gives an empty string.
    for (const TCapacityEntry& entry : list) {
        if (entry.Text == text) {
            return entry.Key;
        }
    }
    return {};
}

// Keeps the order of the list, so a position in the items is also the position of its entry.
std::vector<std::string> FillComboItems(const TCapacityList& list) {
    std::vector<std::string> items;
    items.reserve(list.size());
    for (const TCapacityEntry& entry : list) {
        items.push_back(entry.Text);
    }
    return items;
}

} // namespace tavix
