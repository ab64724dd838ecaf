#pragma once
// The choices the productivity window offers, read from the settings file
// "Capacity.ini": the well types, the IPR methods, the production modes, the
// test types and the boundary options (TCapacityDM).
//
// Every value of the file is split at "|" into pieces (blanks around a piece
// are dropped); selector lists inside a piece are split at ",", option lists at
// ";". The five sections and when a line enters its list:
//
//   [WellType]          key=sel|text           sel equals the document's well-type index
//   [IPRMethod]         key=sel1|sel2,...|text sel1 equals the chosen well-type key and the
//                                              document's fluid-kind index is one of the sel2
//   [IPRtesttype]       key=sel,...|text       the chosen IPR key is one of the sel
//   [IPRModeProduction] key=sel,...|A,B;A,B    the IPR key is one of the sel and the option
//                                              list has two items or more
//   [IPRC0method]       key=sel,...|A,B;A,B    the IPR key is one of the sel and the option
//                                              list has one item or more
//
// The first three add the entry key=text; the last two add B=A for each item of
// two parts or more. A line whose value has fewer pieces is skipped; every other
// matching line adds its entries in file order. A list is cleared before it is
// rebuilt. A missing file or section gives empty lists. A key may stand on
// several lines (one IPR method for several well types): each line counts.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

// One entry of a list: the key the program works with and the text shown.
struct TCapacityEntry {
    std::string Key;
    std::string Text;
    bool operator==(const TCapacityEntry&) const = default;
};
using TCapacityList = std::vector<TCapacityEntry>;

class TCapacityDM {
public:
    explicit TCapacityDM(std::filesystem::path fileName);

    // The file of a language: <program>/Config/language/<language>/Capacity.ini
    // when the program has it, else <program>/Config/Capacity.ini.
    static std::filesystem::path FileFor(const std::filesystem::path& programFolder,
                                         std::string_view language);
    static constexpr const char* Sections[] = {"WellType", "IPRMethod", "IPRtesttype",
                                               "IPRModeProduction", "IPRC0method"};

    const std::filesystem::path& FileName() const { return FileName_; }
    // The key=value lines of a section in file order (the file is read each
    // time); nothing for a missing or unreadable file or section.
    std::vector<std::pair<std::string, std::string>> ReadSection(std::string_view section) const;
    // The sections of Sections the file lacks (all of them without a file).
    std::vector<std::string> MissingSections() const;

    TCapacityList WellTypes, IPRMethods, ProductionModes, TestTypes, C0Methods;

    void LoadWellTypes(std::string_view wellTypeIndexText);
    void LoadIPRMethods(std::string_view wellTypeKey, std::string_view fluidKindIndexText);
    void LoadProductionModes(std::string_view iprKey);
    void LoadTestTypes(std::string_view iprKey);
    void LoadC0Methods(std::string_view iprKey);

private:
    void LoadOptions(std::string_view section, std::string_view iprKey, std::size_t leastItems,
                     TCapacityList& list) const;

    std::filesystem::path FileName_;
};

// The key of the first entry whose text equals text; empty when none.
std::string FindOptionName(std::string_view text, const TCapacityList& list);
// The shown texts in list order.
std::vector<std::string> FillComboItems(const TCapacityList& list);

} // namespace tavix
