#pragma once
// The model selection window without widgets: the six lists read from the
// type-name file of the well kind, the rules that enable their items, the
// cascade that re-derives the later lists when one changes, and the key the
// choices make, which the selection look-up turns into a model code.
//
// Items are chosen by their letter, never by their shown name, so the lists
// work alike in every language. The wedge angles (120, 90, 60 and 30 degrees,
// letters E to H) are one list item "E" plus the angle choice; the boundary
// letter, the top and bottom letter and the digit suffix of a few codes are the
// choices left once the lists are set, offered only where the table has a code.

#include "tavix/modelselect/SelectionTable.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace tavix {

inline constexpr int kSelectionListCount = 6;
// The code position (0-based) each list feeds: letters 4, 5, 6, 7, 8 and 10.
inline constexpr std::array<int, kSelectionListCount> kListCodePositions = {3, 4, 5, 6, 7, 9};
inline constexpr int kOuterList = 4;
inline constexpr int kPatternList = 5;
// The wedge angles in the order of the angle list, and their letters.
inline constexpr std::array<int, 4> kWedgeDegrees = {120, 90, 60, 30};
char WedgeLetterOf(int degrees); // 'E'..'H'; 0 for any other angle

struct TListItem {
    std::string Letter;
    std::string Name;
};

// The lists of a type-name file: section 3 to 8 in file order.
struct TTypeLists {
    std::array<std::string, kSelectionListCount> Captions;
    std::array<std::vector<TListItem>, kSelectionListCount> Items;
    bool Loaded = false; // false: the file is missing or has three sections or fewer
};

// The file of a well letter ("A", "B", "C", "0"); "ModelSelectTypeNameLG.ini"
// for a vertical well with fluid letter G. Empty for any other well letter.
std::string TypeNameFileOf(std::string_view wellLetter, char fluidLetter);
TTypeLists LoadTypeLists(const std::filesystem::path& file);

// The letter of a shown name: the first item whose name equals it, ignoring the
// case of ASCII letters; "A" when none does.
std::string LetterOfItem(const std::vector<TListItem>& items, std::string_view name);
// Index of the first item of a letter; 0 when none.
int IndexOfLetter(const std::vector<TListItem>& items, std::string_view letter);

// Config/ModelControl.xml: each node keeps the options of the next letter in its
// first child; an option stands for the letters its "symbol" contains and is
// offered when its "show" is "true".
class TSelectionRules {
public:
    TSelectionRules();
    ~TSelectionRules();
    TSelectionRules(TSelectionRules&&) noexcept;
    TSelectionRules& operator=(TSelectionRules&&) noexcept;
    // Raises EXmlError (kXmlLoadError) when the file does not load.
    static TSelectionRules FromFile(const std::filesystem::path& file);
    static TSelectionRules FromText(std::string_view text);

    // Whether the walk by these letters (letter 1, 2, 3, then the list letters
    // in order) ends on an offered option.
    bool IsOptionShown(std::string_view walkedLetters) const;

private:
    std::unique_ptr<pugi::xml_document> Document_;
};

// What the base data and the current model give the window.
struct THeadLetters {
    char Test = 'A';
    std::string Well = "A"; // "A", "B", "C" or "0"
    char Fluid = 'A';       // unfolded: the rules list every fluid letter
};

// The whole choice of the window.
struct TSelectionState {
    THeadLetters Head;
    std::array<int, kSelectionListCount> Selected{};          // item index per list
    std::array<std::vector<bool>, kSelectionListCount> Flags; // offered items per list
    int Degrees = 0;       // the chosen wedge angle, 0 when letter 8 is no wedge
    std::string Sides;     // per outer boundary: 'N', 'P' or 'I'
    std::string TopBottom; // letter 11, or empty
    std::string Suffix;    // digit suffix, or empty
};

// The items of list k that the rules offer after the letters chosen in the
// lists before it. In the outer-boundary list the wedge item "E" stands for
// every wedge angle; the items "F", "G" and "H" are never offered (the angle
// reaches them). For the pattern list the walk passes the wedge's own letter.
std::vector<bool> ComputeListFlags(const TSelectionRules& rules, const TTypeLists& lists,
                                   const TSelectionState& state, int list);
// The angles (kWedgeDegrees order) the rules offer for the wedge.
std::array<bool, 4> ComputeAngleFlags(const TSelectionRules& rules, const TTypeLists& lists,
                                      const TSelectionState& state);
// The index when it is offered, else the first offered item, else 0.
int KeepIfEnabled(const std::vector<bool>& flags, int index);
// A list is enabled only when it offers more than one item.
int OfferedCount(const std::vector<bool>& flags);

// Re-derives the lists after list k: each keeps its selection when still
// offered, else its first offered item. Run twice by SelectItem so that the
// second pass sees what the first settled.
void CascadeFrom(const TSelectionRules& rules, const TTypeLists& lists, TSelectionState& state,
                 int list);
// The whole selection step for an item of a list: the choice, list 1's flags,
// the cascade in two passes, the angle, then the boundary, top-and-bottom and
// suffix choices settled on what the table offers for the lists.
void SelectItem(const TSelectionRules& rules, const TTypeLists& lists, TSelectionState& state,
                int list, int index);
// Sets the state from a code (the current model's): lists by letter, the wedge
// angle, the boundary sides, letter 11 and the suffix; then the flags.
void SelectFromCode(const TSelectionRules& rules, const TTypeLists& lists, TSelectionState& state,
                    std::string_view code);
// Chooses a wedge angle (kWedgeDegrees value) and settles the later choices.
void SelectAngle(const TSelectionRules& rules, const TTypeLists& lists, TSelectionState& state,
                 int degrees);

// The letter of each list's selected item ("A" for an empty list) and letter 8
// with the wedge's angle.
std::string SelectedLetter(const TTypeLists& lists, const TSelectionState& state, int list);
char OuterLetter(const TTypeLists& lists, const TSelectionState& state);

// The key of the choice, and its code through the look-up (empty: none).
std::string_view FoldedHead(const TSelectionState& state, std::string& storage);
std::string LookUpCode(const TTypeLists& lists, const TSelectionState& state);

// Choices left once the lists are set, as the table has codes for them.
struct TTailChoice {
    std::string Sides;
    std::string TopBottom;
    std::string Suffix;
    std::string_view Code;
};
std::vector<TTailChoice> TailChoices(const TTypeLists& lists, const TSelectionState& state);
// Keeps the state's sides, letter 11 and suffix when the table has them, else
// takes the all-closed sides, letter 11 "A" (or none) and no suffix when offered,
// else the first choice.
void SettleTail(const TTypeLists& lists, TSelectionState& state);

// ---- Boundaries ----------------------------------------------------------------

// Outer boundaries the boundary editor shows for letter 8 (the top and bottom of
// a horizontal well with an infinite outer boundary count as two).
int BoundaryCount(std::string_view wellLetter, char letter8);
// The linear-composite reservoirs, whose boundaries are set in the linear-flow dialog.
bool IsLinearComposite(std::string_view wellLetter, char letter6, char letter7);
// Sides of the letter-9 combination number (BorderID) and back; 0 / empty for
// what does not fit.
std::string SidesOfBorderId(int borderId);
int BorderIdOfSides(std::string_view sides);
// Letter 9 of the sides: the combination letter, or the linear-flow index letter
// for sides with an infinite one (two boundaries).
char BoundaryLetterOfSides(std::string_view sides, bool linearComposite);
// BorderID by letter 8 before the user edits the boundaries.
int DefaultBorderId(char letter8);

// ---- The block shape -------------------------------------------------------------

// Whether the window offers the matrix-block shape (spheres or slabs) for a code:
// a vertical well's transient dual-porosity models, "A" at character 2 and "AC"
// at characters 6 and 7, whose block shape is not part of their code.
bool HasBlockShapeChoice(std::string_view code);

// ---- The code and its picture ---------------------------------------------------

// The composition of the code letter by letter (kept to cross-check the look-up):
// head letters, list letters 4 to 8, the boundary letter, letter 10 (from the
// matrix choice 0..3 -> B..E when letters 1-8 are "ABAAAAAB" and a matrix is
// chosen), letter 8 "E" written "F" or the wedge letter, then letter 11.
std::string ComposeModelCode(std::string_view head, std::string_view listLetters,
                             char boundaryLetter, char wedgeLetter, std::string_view topBottom,
                             int matrixIndex = -1);

// What the drawn model picture shows of a code, when no picture file is shipped:
// a section through the reservoir with the well, its fractures or branches, the
// reservoir's zones, blocks or layers, and the outer boundary's sides.
struct TModelSketch {
    bool Horizontal = false; // letter 2 "B"
    int Fractures = 0;       // letter 6: one for a vertical well, several for a horizontal one
    int Branches = 1;        // letter 6 "9": two branches of a horizontal well
    bool PartialPenetration = false; // letter 6 "E" to "H", "5", "6"
    int Zones = 1;                   // composite reservoirs (letter 7)
    bool Blocks = false;             // double and triple porosity (letter 7)
    int Layers = 1;                  // layered reservoirs (letter 7)
    char Outer = 'A';                // letter 8
};
TModelSketch SketchOf(std::string_view code);

// Whether a code may name a file: [A-Z0-9]{10,13}.
bool IsPictureSafeCode(std::string_view code);
// The picture's name: the code with letter 3 "A"; "AAAAAAAKAA" -> "AAAAAAAKAC" in
// periods 2 and 5, "AAAAAAAJAA" -> "AAAAAAAJAB" in other periods.
std::string PictureName(std::string_view code, int periodId);
// The picture file (SVG, else PNG) under <program>/Res; empty when the code is
// not picture-safe or neither file exists.
std::filesystem::path PictureFile(const std::filesystem::path& programFolder, std::string_view code,
                                  int periodId);

} // namespace tavix
