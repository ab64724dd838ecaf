/*
 * Turns the picks in the selection lists into a model code and back. An XML rule tree decides
 * which options are offered: a walk takes one letter per level, starting with the three head
 * letters. A change in one list therefore cascades to the lists after it, then the wedge angle and
 * the tail (sides, letter 11, suffix) are settled, and only then does a key look-up find the code.
 * All of it works on a state object owned by the caller, with no state kept here. The rest
 * converts boundary sides to numbers and letters, composes codes and finds the picture of a code.
 */
#include "tavix/modelselect/ModelSelection.h"

#include "tavix/core/BoundaryKind.h"
#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/XmlObject.h"
#include "tavix/model/ModelCode.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <regex>

namespace tavix {

namespace {

// Folds A to Z only, so the bytes of non-ASCII item names are compared exactly and the result
// doesn't depend on the locale.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// The first offered option under a node for a letter, or an empty node.
pugi::xml_node FindShownOption(pugi::xml_node node, char letter) {
    if (!node) {
        return {};
    }
    // The options aren't direct children of the node: its first child is a container that holds
    // them.
    const pugi::xml_node container = node.first_child();
    for (pugi::xml_node option = container.first_child(); option; option = option.next_sibling()) {
        if (option.type() != pugi::node_element) {
            continue;
        }
        const std::string_view symbol = option.attribute("symbol").as_string();
        // A symbol may hold several letters, so "BC" matches both B and C. The first shown match
        // is taken, and later options with the same letter aren't tried, even if the walk fails
        // deeper down.
        if (symbol.find(letter) != std::string_view::npos &&
            std::strcmp(option.attribute("show").as_string(), "true") == 0) {
            return option;
        }
    }
    return {};
}

// Letters 1-3 and the list letters before list k, as the rules walk them.
std::string WalkPrefix(const TTypeLists& lists, const TSelectionState& state, int list) {
    std::string walk;
    walk += state.Head.Test;
    walk += state.Head.Well.empty() ? 'A' : state.Head.Well[0];
    walk += state.Head.Fluid;
    for (int j = 0; j < list; ++j) {
        // The outer list needs its own call because the list has one wedge item E, while the rules
        // tell the angles apart by the letters E to H.
        walk += j == kOuterList ? OuterLetter(lists, state) : SelectedLetter(lists, state, j)[0];
    }
    return walk;
}

bool IsWedgeLetter(char c) {
    return c >= 'E' && c <= 'H';
}

} // namespace

// The position in kWedgeDegrees sets the letter, so the third angle gives G. Reordering that table
// would change the codes. An angle that isn't in it gives 0.
char WedgeLetterOf(int degrees) {
    for (std::size_t i = 0; i < kWedgeDegrees.size(); ++i) {
        if (kWedgeDegrees[i] == degrees) {
            return static_cast<char>('E' + i);
        }
    }
    return 0;
}

// Only well letter A has a separate file for fluid G; B, C and 0 each have one file for all
// fluids. Any other well letter gives an empty name.
std::string TypeNameFileOf(std::string_view wellLetter, char fluidLetter) {
    if (wellLetter == "A") {
        return fluidLetter == 'G' ? "ModelSelectTypeNameLG.ini" : "ModelSelectTypeName.ini";
    }
    if (wellLetter == "B" || wellLetter == "C" || wellLetter == "0") {
        return "ModelSelectTypeName" + std::string(wellLetter) + ".ini";
    }
    return {};
}

TTypeLists LoadTypeLists(const std::filesystem::path& file) {
    TTypeLists result;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return result;
    }
    const TIniFile ini(file);
    const std::vector<std::string> sections = ini.ReadSections();
    // The first three sections don't describe lists. List k comes from section k + 3, so the order
    // of the sections in the file matters. With three sections or fewer the result is returned
    // before Loaded is set; with some of the lists missing it still counts as loaded, and those
    // lists stay empty.
    if (sections.size() <= 3) {
        return result;
    }
    for (int k = 0; k < kSelectionListCount; ++k) {
        const std::size_t section = static_cast<std::size_t>(k) + 3;
        if (section >= sections.size()) {
            break;
        }
        result.Captions[k] = sections[section];
        for (const auto& [key, value] : ini.ReadSectionLines(sections[section])) {
            if (!key.empty()) {
                result.Items[k].push_back({key, value});
            }
        }
    }
    result.Loaded = true;
    return result;
}

std::string LetterOfItem(const std::vector<TListItem>& items, std::string_view name) {
    for (const TListItem& item : items) {
        if (SameIgnoringAsciiCase(item.Name, name)) {
            return item.Letter;
        }
    }
    return "A";
}

// An unknown letter selects the first item, so the result is a valid index unless the list is
// empty.
int IndexOfLetter(const std::vector<TListItem>& items, std::string_view letter) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].Letter == letter) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// ---- Rules ---------------------------------------------------------------------

TSelectionRules::TSelectionRules() : Document_(std::make_unique<pugi::xml_document>()) {}
// The destructor and the moves are defined here because unique_ptr needs the complete pugixml
// document type to delete it. After a move the source holds no document, so it must be assigned
// again before IsOptionShown is called on it.
TSelectionRules::~TSelectionRules() = default;
TSelectionRules::TSelectionRules(TSelectionRules&&) noexcept = default;
TSelectionRules& TSelectionRules::operator=(TSelectionRules&&) noexcept = default;

TSelectionRules TSelectionRules::FromFile(const std::filesystem::path& file) {
    TXmlObject xml;
    xml.LoadFromFile(file);
    TSelectionRules rules;
    // reset copies the tree, so the rules don't depend on the local loader once this returns.
    rules.Document_->reset(xml.Document());
    return rules;
}

TSelectionRules TSelectionRules::FromText(std::string_view text) {
    TSelectionRules rules;
    // load_buffer parses a copy of the bytes, so the text needn't outlive the call. A parse
    // failure throws instead of returning empty rules.
    if (!rules.Document_->load_buffer(text.data(), text.size())) {
        throw EXmlError(std::string(kXmlLoadError));
    }
    return rules;
}

// Descends one level per letter and fails at the first letter without a shown option. An empty
// walk counts as not shown.
bool TSelectionRules::IsOptionShown(std::string_view walkedLetters) const {
    pugi::xml_node node = Document_->document_element();
    for (const char letter : walkedLetters) {
        node = FindShownOption(node, letter);
        if (!node) {
            return false;
        }
    }
    return !walkedLetters.empty();
}

// ---- Lists and cascade ----------------------------------------------------------------

std::string SelectedLetter(const TTypeLists& lists, const TSelectionState& state, int list) {
    const auto& items = lists.Items[list];
    const int index = state.Selected[list];
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return "A";
    }
    return items[index].Letter;
}

// Item E stands for any wedge, so the letter comes from the chosen angle. Until a known angle is
// set, F is used, which lets a walk go on with a wedge letter.
char OuterLetter(const TTypeLists& lists, const TSelectionState& state) {
    const char letter = SelectedLetter(lists, state, kOuterList)[0];
    if (letter == 'E') {
        const char wedge = WedgeLetterOf(state.Degrees);
        return wedge != 0 ? wedge : 'F';
    }
    return letter;
}

// The flags are parallel to the list's items and depend only on the letters before this list.
// Wedge item E is offered when at least one angle is; items F to H, if a list has them, are
// flagged off, as their angles are chosen through E.
std::vector<bool> ComputeListFlags(const TSelectionRules& rules, const TTypeLists& lists,
                                   const TSelectionState& state, int list) {
    const std::string walk = WalkPrefix(lists, state, list);
    std::vector<bool> flags;
    for (const TListItem& item : lists.Items[list]) {
        const char letter = item.Letter.empty() ? 'A' : item.Letter[0];
        bool shown = false;
        if (list == kOuterList && IsWedgeLetter(letter)) {
            if (letter == 'E') {
                for (const int degrees : kWedgeDegrees) {
                    shown = shown || rules.IsOptionShown(walk + WedgeLetterOf(degrees));
                }
            }
        } else {
            shown = rules.IsOptionShown(walk + letter);
        }
        flags.push_back(shown);
    }
    return flags;
}

std::array<bool, 4> ComputeAngleFlags(const TSelectionRules& rules, const TTypeLists& lists,
                                      const TSelectionState& state) {
    const std::string walk = WalkPrefix(lists, state, kOuterList);
    std::array<bool, 4> flags{};
    for (std::size_t i = 0; i < kWedgeDegrees.size(); ++i) {
        flags[i] = rules.IsOptionShown(walk + WedgeLetterOf(kWedgeDegrees[i]));
    }
    return flags;
}

// With flags {false, true, true}, index 2 is kept and index 0 becomes 1. When nothing is offered
// the result is 0, so the caller can't read it as proof that item 0 is enabled.
int KeepIfEnabled(const std::vector<bool>& flags, int index) {
    if (index >= 0 && index < static_cast<int>(flags.size()) && flags[index]) {
        return index;
    }
    const auto first = std::find(flags.begin(), flags.end(), true);
    return first == flags.end() ? 0 : static_cast<int>(first - flags.begin());
}

int OfferedCount(const std::vector<bool>& flags) {
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

namespace {

// The angle kept when offered, else the first offered; 0 when letter 8 is no wedge.
void SettleAngle(const TSelectionRules& rules, const TTypeLists& lists, TSelectionState& state) {
    if (SelectedLetter(lists, state, kOuterList) != "E") {
        state.Degrees = 0;
        return;
    }
    const auto flags = ComputeAngleFlags(rules, lists, state);
    for (std::size_t i = 0; i < kWedgeDegrees.size(); ++i) {
        if (kWedgeDegrees[i] == state.Degrees && flags[i]) {
            return;
        }
    }
    for (std::size_t i = 0; i < kWedgeDegrees.size(); ++i) {
        if (flags[i]) {
            state.Degrees = kWedgeDegrees[i];
            return;
        }
    }
    // With no angle offered the second one is set, so a wedge doesn't leave here with an angle of
    // 0.
    state.Degrees = kWedgeDegrees[1];
}

} // namespace

// Runs left to right because the flags of each list depend on the selections before it. The angle
// is settled just before the pattern list, whose walk contains the wedge letter; settling it later
// would compute those flags for an outdated angle.
void CascadeFrom(const TSelectionRules& rules, const TTypeLists& lists, TSelectionState& state,
                 int list) {
    for (int j = list + 1; j < kSelectionListCount; ++j) {
        if (j == kPatternList) {
            SettleAngle(rules, lists, state);
        }
        state.Flags[j] = ComputeListFlags(rules, lists, state, j);
        state.Selected[j] = KeepIfEnabled(state.Flags[j], state.Selected[j]);
    }
}

// Takes the index unchecked. For list 0 it is then replaced if the rules don't offer it; for a
// later list it stands as given, and the cascade adapts the lists after it. An invalid list number
// changes nothing.
void SelectItem(const TSelectionRules& rules, const TTypeLists& lists, TSelectionState& state,
                int list, int index) {
    if (list < 0 || list >= kSelectionListCount) {
        return;
    }
    state.Selected[list] = index;
    state.Flags[0] = ComputeListFlags(rules, lists, state, 0);
    state.Selected[0] = KeepIfEnabled(state.Flags[0], state.Selected[0]);
    for (int pass = 0; pass < 2; ++pass) {
        CascadeFrom(rules, lists, state, list);
    }
    // A pick in the pattern list leaves the cascade nothing to do, so the angle is settled here as
    // well. The tail comes last, since its choices depend on every list and on the angle.
    SettleAngle(rules, lists, state);
    SettleTail(lists, state);
}

// The angle survives only if the outer list shows a wedge and the rules offer that angle;
// otherwise SettleAngle, reached through the cascade, replaces it.
void SelectAngle(const TSelectionRules& rules, const TTypeLists& lists, TSelectionState& state,
                 int degrees) {
    state.Degrees = degrees;
    CascadeFrom(rules, lists, state, kOuterList);
    SettleTail(lists, state);
}

// Letters 1 to 3 aren't read from the code: state.Head must already match it, or the cascade works
// with the wrong branch of the rules. Positions past the end of the code count as A.
void SelectFromCode(const TSelectionRules& rules, const TTypeLists& lists, TSelectionState& state,
                    std::string_view code) {
    const auto letterAt = [code](std::size_t i) {
        return i < code.size() ? std::string(1, code[i]) : std::string("A");
    };
    for (int k = 0; k < kSelectionListCount; ++k) {
        std::string letter = letterAt(kListCodePositions[k]);
        if (k == kOuterList && IsWedgeLetter(letter[0])) {
            // A wedge letter is split into an angle and list item E. F, for example, takes the
            // second angle, the reverse of WedgeLetterOf.
            state.Degrees = kWedgeDegrees[letter[0] - 'E'];
            letter = "E";
        }
        state.Selected[k] = IndexOfLetter(lists.Items[k], letter);
    }
    if (!IsWedgeLetter(letterAt(7)[0])) {
        state.Degrees = 0;
    }
    // The tail of the code: its key's sides, letter 11 and suffix.
    state.Sides.clear();
    state.TopBottom.clear();
    state.Suffix.clear();
    for (const TSelectionRow& row : SelectionRows()) {
        if (row.Code == code) {
            state.Sides = row.Key.Sides;
            state.TopBottom = row.Key.TopBottom;
            state.Suffix = row.Key.Suffix;
        }
    }
    state.Flags[0] = ComputeListFlags(rules, lists, state, 0);
    for (int pass = 0; pass < 2; ++pass) {
        CascadeFrom(rules, lists, state, 0);
    }
    SettleAngle(rules, lists, state);
    // The tail taken from the code's row stays only if the settled lists still offer it; otherwise
    // the default tail replaces it.
    SettleTail(lists, state);
}

// ---- Key and look-up ------------------------------------------------------------------

std::string_view FoldedHead(const TSelectionState& state, std::string& storage) {
    storage.clear();
    storage += state.Head.Test;
    storage += state.Head.Well.empty() ? 'A' : state.Head.Well[0];
    storage += state.Head.Fluid == 'G' ? 'G' : 'A';
    return storage;
}

namespace {

struct TPartialKey {
    std::string Head;
    std::string Lists;
    char Outer = 'A';
    int Degrees = 0;
};

TPartialKey PartialKeyOf(const TTypeLists& lists, const TSelectionState& state) {
    TPartialKey key;
    FoldedHead(state, key.Head);
    for (const int list : {0, 1, 2, 3, 5}) {
        key.Lists += SelectedLetter(lists, state, list)[0];
    }
    key.Outer = SelectedLetter(lists, state, kOuterList)[0];
    // The key keeps E for every wedge and tells them apart by degrees, unlike the rule walk, which
    // uses E to H. An unset angle counts as 90, and other boundaries get 0, as the rows have it.
    key.Degrees = key.Outer == 'E' ? (state.Degrees != 0 ? state.Degrees : 90) : 0;
    return key;
}

} // namespace

// Collects the rows that agree on everything but the tail, in table order. These are the
// combinations of sides, letter 11 and suffix that the present picks leave open.
std::vector<TTailChoice> TailChoices(const TTypeLists& lists, const TSelectionState& state) {
    const TPartialKey key = PartialKeyOf(lists, state);
    std::vector<TTailChoice> choices;
    for (const TSelectionRow& row : SelectionRows()) {
        if (row.Key.Head == key.Head && row.Key.Lists == key.Lists && row.Key.Outer == key.Outer &&
            row.Key.Degrees == key.Degrees) {
            choices.push_back({std::string(row.Key.Sides), std::string(row.Key.TopBottom),
                               std::string(row.Key.Suffix), row.Code});
        }
    }
    return choices;
}

// Keeps the present tail if a row has it, and otherwise takes the choice with the lowest rank.
// Without any choice the old tail stays, and LookUpCode then finds no code.
void SettleTail(const TTypeLists& lists, TSelectionState& state) {
    const std::vector<TTailChoice> choices = TailChoices(lists, state);
    if (choices.empty()) {
        return;
    }
    const auto same = [&state](const TTailChoice& c) {
        return c.Sides == state.Sides && c.TopBottom == state.TopBottom && c.Suffix == state.Suffix;
    };
    if (std::any_of(choices.begin(), choices.end(), same)) {
        return;
    }
    // The defaults: every boundary closed, top and bottom closed, no suffix.
    const auto rank = [](const TTailChoice& c) {
        const bool closed = c.Sides.find_first_not_of('N') == std::string::npos;
        // The weights 4, 2 and 1 make closed sides outweigh the other two together: sides "NN"
        // with a suffix rank 1, while "NP" without one ranks 4. Equal ranks go to the earlier row.
        return (closed ? 0 : 4) + (c.TopBottom.empty() || c.TopBottom == "A" ? 0 : 2) +
               (c.Suffix.empty() ? 0 : 1);
    };
    const auto best = std::min_element(
        choices.begin(), choices.end(),
        [&rank](const TTailChoice& a, const TTailChoice& b) { return rank(a) < rank(b); });
    state.Sides = best->Sides;
    state.TopBottom = best->TopBottom;
    state.Suffix = best->Suffix;
}

std::string LookUpCode(const TTypeLists& lists, const TSelectionState& state) {
    const TPartialKey key = PartialKeyOf(lists, state);
    // The key only holds views into the local partial key and the state, so both must live through
    // the look-up. The result is copied into a string of its own.
    const TSelectionKey full{key.Head,    key.Lists,       key.Outer,   key.Degrees,
                             state.Sides, state.TopBottom, state.Suffix};
    return std::string(FindSelectionCode(full));
}

// ---- Boundaries ------------------------------------------------------------------------

int BoundaryCount(std::string_view wellLetter, char letter8) {
    if (letter8 == 'A') {
        return wellLetter == "B" ? 2 : 0;
    }
    return tavix::BoundaryCount(letter8);
}

bool IsLinearComposite(std::string_view wellLetter, char letter6, char letter7) {
    return (wellLetter == "B" && letter6 == 'B' && letter7 >= 'B' && letter7 <= 'D') ||
           (wellLetter == "A" && letter6 == 'B' &&
            (letter7 == 'L' || letter7 == 'N' || letter7 == 'O'));
}

// Digit i (from 0) must be 2i + 1 for a closed side or 2i + 2 for constant pressure. So 1457 gives
// "NPNN", while 31 gives an empty string, because 3 can't stand first. Numbers that aren't
// positive or have more than four digits are refused too.
std::string SidesOfBorderId(int borderId) {
    const std::string digits = std::to_string(borderId);
    if (borderId <= 0 || digits.size() > 4) {
        return {};
    }
    std::string sides;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int digit = digits[i] - '0';
        const int closed = 2 * static_cast<int>(i) + 1;
        if (digit != closed && digit != closed + 1) {
            return {};
        }
        sides += digit == closed ? 'N' : 'P';
    }
    return sides;
}

int BorderIdOfSides(std::string_view sides) {
    if (sides.find_first_not_of("NP") != std::string_view::npos) {
        return 0;
    }
    std::vector<bool> constantPressure;
    for (const char side : sides) {
        constantPressure.push_back(side == 'P');
    }
    return BoundaryCombinationNumber(constantPressure);
}

namespace {
constexpr std::array<std::string_view, 9> kLinearFlowSides = {"NN", "PP", "NP", "PN", "NI",
                                                              "PI", "IN", "IP", "II"};
} // namespace

// For a linear composite the letter is the position in kLinearFlowSides, so "NI" at index 4 gives
// E and the order of that table must not change. Sides missing from it give A, the same letter as
// "NN".
char BoundaryLetterOfSides(std::string_view sides, bool linearComposite) {
    if (linearComposite) {
        for (std::size_t i = 0; i < kLinearFlowSides.size(); ++i) {
            if (kLinearFlowSides[i] == sides) {
                return static_cast<char>('A' + i);
            }
        }
        return 'A';
    }
    return BoundaryCombinationLetter(BorderIdOfSides(sides), static_cast<int>(sides.size()));
}

int DefaultBorderId(char letter8) {
    // Every boundary closed: the digits 1, 3, 5, 7 of as many boundaries.
    int borderId = 0;
    for (int i = 0; i < tavix::BoundaryCount(letter8); ++i) {
        // Three boundaries build up as 1, 13, 135, which SidesOfBorderId reads as "NNN". No
        // boundary leaves 0.
        borderId = 10 * borderId + 2 * i + 1;
    }
    return borderId;
}

// ---- Code and picture ---------------------------------------------------------------------

bool HasBlockShapeChoice(std::string_view code) {
    return code.size() >= 7 && code[1] == 'A' && code.substr(5, 2) == "AC";
}

std::string ComposeModelCode(std::string_view head, std::string_view listLetters,
                             char boundaryLetter, char wedgeLetter, std::string_view topBottom,
                             int matrixIndex) {
    // listLetters: letters 4, 5, 6, 7, 8 and 10.
    std::string code(head);
    code += listLetters.substr(0, 5);
    code += boundaryLetter;
    // For this one prefix letter 10 comes from the matrix choice, so index 2 gives D. An index
    // outside 0 to 3 falls back to the list's letter.
    if (code.substr(0, 8) == "ABAAAAAB" && matrixIndex >= 0 && matrixIndex <= 3) {
        code += static_cast<char>('B' + matrixIndex);
    } else {
        code += listLetters.size() > 5 ? listLetters[5] : 'A';
    }
    if (code.size() > 7 && code[7] == 'E') {
        code[7] = 'F';
    }
    code += topBottom;
    if (wedgeLetter != 0 && code.size() > 7) {
        code[7] = wedgeLetter == 'E' ? 'F' : wedgeLetter;
    }
    return code;
}

TModelSketch SketchOf(std::string_view code) {
    TModelSketch sketch;
    // Letters past the end of a short code read as A, so a partial code can be sketched too.
    const auto letter = [code](std::size_t i) { return i < code.size() ? code[i] : 'A'; };
    const auto oneOf = [](char c, std::string_view letters) {
        return letters.find(c) != std::string_view::npos;
    };
    sketch.Horizontal = letter(1) == 'B';
    const char near = letter(5);
    if (oneOf(near, "BCDFGIJKLMNOR")) {
        sketch.Fractures = sketch.Horizontal ? 4 : 1;
    }
    sketch.PartialPenetration = !sketch.Horizontal && oneOf(near, "EFGH56");
    if (sketch.Horizontal && near == '9') {
        sketch.Branches = 2;
    }
    const char reservoir = letter(6);
    sketch.Blocks = oneOf(reservoir, "BCHIJKYZ");
    static constexpr std::string_view kZoneLetters = "EFGHILMN";
    // Parallel to kZoneLetters: G at index 2 has 4 zones. A letter added to one must be added to
    // the other at the same place.
    static constexpr int kZones[] = {2, 3, 4, 2, 2, 2, 2, 3};
    if (const std::size_t i = kZoneLetters.find(reservoir); i != std::string_view::npos) {
        sketch.Zones = kZones[i];
    }
    sketch.Layers = oneOf(reservoir, "DJO") ? 2 : oneOf(reservoir, "PR") ? 3 : 1;
    sketch.Outer = letter(7);
    return sketch;
}

// PictureFile builds a file name from the code, so only capitals and digits, 10 to 13 of them, are
// accepted; a dot or path separator is refused.
bool IsPictureSafeCode(std::string_view code) {
    static const std::regex pattern("[A-Z0-9]{10,13}");
    return std::regex_match(code.begin(), code.end(), pattern);
}

std::string PictureName(std::string_view code, int periodId) {
    std::string name(code);
    if (name.size() >= 3) {
        // Codes that differ only in letter 3 share one picture. This comes before the comparisons
        // below, so "AAGAAAAJAA" in period 1 becomes "AAAAAAAJAA" and then "AAAAAAAJAB".
        name[2] = 'A';
    }
    const bool late = periodId == 2 || periodId == 5;
    if (name == "AAAAAAAKAA" && late) {
        name = "AAAAAAAKAC";
    } else if (name == "AAAAAAAJAA" && !late) {
        name = "AAAAAAAJAB";
    }
    return name;
}

std::filesystem::path PictureFile(const std::filesystem::path& programFolder, std::string_view code,
                                  int periodId) {
    if (!IsPictureSafeCode(code)) {
        return {};
    }
    const std::string name = PictureName(code, periodId);
    // The SVG wins when both files exist. The error-code overload makes an unreadable path count
    // as absent instead of throwing.
    for (const char* extension : {".svg", ".png"}) {
        std::filesystem::path file = programFolder / "Res" / (name + extension);
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return file;
        }
    }
    return {};
}

} // namespace tavix
