#include "tavix/modelselect/ModelSelection.h"

#include "tavix/core/Errors.h"
#include "tavix/model/ModelCode.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

namespace tavix {
namespace {

const std::filesystem::path kShare = TAVIX_TEST_SHARE_DIR;

TTypeLists ListsOf(const std::string& file, const std::string& language = "chinese") {
    return LoadTypeLists(kShare / "Config" / "language" / language / file);
}

TSelectionRules Rules() {
    return TSelectionRules::FromFile(kShare / "Config" / "ModelControl.xml");
}

// The key table: boundary letters, BorderIDs, wedge angles, top and bottom, the
// matrix choice of letter 10.
TEST(SelectionKey, BoundaryLettersAndCombinationNumbers) {
    const struct {
        const char* Sides;
        char Letter;
    } four[] = {{"NNNN", 'A'}, {"PPPP", 'B'}, {"NPPP", 'C'}, {"PNPP", 'D'},
                {"PPNP", 'E'}, {"PPPN", 'F'}, {"PNNN", 'G'}, {"NPNN", 'H'},
                {"NNPN", 'I'}, {"NNNP", 'J'}, {"NPNP", 'K'}, {"PNPN", 'L'},
                {"PNNP", 'M'}, {"NPPN", 'N'}, {"PPNN", 'O'}, {"NNPP", 'P'}};
    std::set<char> letters;
    for (const auto& c : four) {
        EXPECT_EQ(BoundaryLetterOfSides(c.Sides, false), c.Letter) << c.Sides;
        EXPECT_EQ(SidesOfBorderId(BorderIdOfSides(c.Sides)), c.Sides);
        letters.insert(c.Letter);
    }
    EXPECT_EQ(letters.size(), 16u);
    EXPECT_EQ(SidesOfBorderId(14), "NP");
    EXPECT_EQ(BoundaryLetterOfSides(SidesOfBorderId(14), false), 'C');
    EXPECT_EQ(BoundaryLetterOfSides(SidesOfBorderId(2468), false), 'B');
    EXPECT_EQ(BoundaryLetterOfSides(SidesOfBorderId(135), false), 'A');
    EXPECT_EQ(SidesOfBorderId(15), "");    // 5 is no digit of boundary 2
    EXPECT_EQ(SidesOfBorderId(13579), ""); // five boundaries
    // The linear-flow boundaries: closed, constant pressure, infinite.
    EXPECT_EQ(BoundaryLetterOfSides("PN", true), 'D');
    EXPECT_EQ(BoundaryLetterOfSides("II", true), 'I');
    // Every boundary closed before the user edits them; none for an infinite reservoir.
    for (const auto& [letter, borderId] :
         {std::pair{'B', 1}, {'K', 1}, {'G', 13}, {'D', 135}, {'J', 1357}, {'A', 0}}) {
        EXPECT_EQ(DefaultBorderId(letter), borderId) << letter;
    }
    // The top and bottom of a horizontal well with an infinite outer boundary.
    EXPECT_EQ(BoundaryCount("B", 'A'), 2);
    EXPECT_EQ(BoundaryCount("A", 'A'), 0);
    EXPECT_EQ(BoundaryCount("A", 'D'), 3);
}

TEST(SelectionKey, CodesReadBackIntoTheirKeys) {
    const TSelectionRules rules = Rules();
    const TTypeLists vertical = ListsOf("ModelSelectTypeName.ini");
    const struct {
        const char* Code;
        int Degrees;
        const char* Sides;
        const char* TopBottom;
        const char* Suffix;
    } cases[] = {
        {"AAAAAAAGAA", 60, "NN", "", ""},  // 60 degree wedge
        {"AAAAAAAEAA", 120, "NN", "", ""}, // the 120 degree wedge the table has
        {"AAAAAAAJIA", 0, "NNPN", "", ""}, // rectangle, 1367
        {"AAAAAEAAAAD", 0, "", "D", ""},   // partial penetration, gas cap only
        // A digit suffix: "上边定压中间定压下边封闭", its own sides upper open,
        // lower closed, middle open (letter G alone reads 245, the middle closed).
        {"AAAAAAADGA11", 0, "PNP", "", "11"},
    };
    for (const auto& c : cases) {
        TSelectionState state;
        SelectFromCode(rules, vertical, state, c.Code);
        EXPECT_EQ(state.Degrees, c.Degrees) << c.Code;
        EXPECT_EQ(state.Sides, c.Sides) << c.Code;
        EXPECT_EQ(state.TopBottom, c.TopBottom) << c.Code;
        EXPECT_EQ(state.Suffix, c.Suffix) << c.Code;
        EXPECT_EQ(LookUpCode(vertical, state), c.Code);
    }
    // The horizontal well's matrix choice gives letter 10.
    EXPECT_EQ(ComposeModelCode("ABA", "AAAAB", 'A', 0, "", 1), "ABAAAAABAC");
    EXPECT_EQ(ComposeModelCode("ABA", "AAAABA", 'A', 0, "", -1), "ABAAAAABAA");
}

// The dual-porosity two-zone composite is composed under its plain codes; the
// rows that compute nothing (the triple-porosity composite, the two-zone
// rectangle) are created for their codes but never composed.
TEST(SelectionKey, OnlyRowsThatComputeAreComposed) {
    const TSelectionRules rules = Rules();
    const TTypeLists vertical = ListsOf("ModelSelectTypeName.ini");
    for (const char* code : {"AAAAAAHAAA", "AAAABAHAAA", "AAAACAHAAA"}) {
        TSelectionState state;
        SelectFromCode(rules, vertical, state, code);
        EXPECT_EQ(LookUpCode(vertical, state), code);
    }
    for (const char* code : {"AAAAAAIAAA", "AAAABAIAAA", "AAAACAIAAA", "AAAAAAPJAA"}) {
        TSelectionState state;
        SelectFromCode(rules, vertical, state, code);
        EXPECT_NE(LookUpCode(vertical, state), code);
    }
}

// ComposeModelCode, the letter-by-letter composition, gives the looked-up code
// for every key it can express (no 120 degree wedge: it writes "E" as "F"; no
// digit suffix), on the generated rows' letter sides.
TEST(SelectionKey, ComposeModelCodeAgreesWithTheLookUp) {
    int checked = 0;
    for (const TSelectionRow& row : LetterSelectionRows()) {
        const TSelectionKey& key = row.Key;
        if (key.Degrees == 120 || !key.Suffix.empty()) {
            continue;
        }
        const std::string head(row.Code.substr(0, 3));
        std::string lists(key.Lists.substr(0, 4));
        lists += key.Outer;
        lists += key.Lists[4];
        const bool linear = IsLinearComposite(key.Head.substr(1, 1), key.Lists[2], key.Lists[3]);
        const char boundary = BoundaryLetterOfSides(key.Sides, linear);
        EXPECT_EQ(
            ComposeModelCode(head, lists, boundary, WedgeLetterOf(key.Degrees), key.TopBottom),
            row.Code);
        ++checked;
    }
    EXPECT_GT(checked, 1400);
}

// The logic's own walk: every path of offered items ends on a key with codes,
// and together the paths reach every row of the look-up.
TEST(SelectionRulesWalk, EveryOfferedPathReachesACodeAndEveryCodeIsReached) {
    const TSelectionRules rules = Rules();
    std::set<std::string_view> reached;
    int paths = 0;
    for (const char test : {'A', 'B', 'C'}) {
        for (const std::string well : {"A", "B", "C", "0"}) {
            for (const char fluid : {'A', 'G'}) {
                const TTypeLists lists = ListsOf(TypeNameFileOf(well, fluid));
                ASSERT_TRUE(lists.Loaded) << well;
                TSelectionState state;
                state.Head = {test, well, fluid};
                std::function<void(int)> descend = [&](int list) {
                    if (list == kSelectionListCount) {
                        ++paths;
                        const auto choices = TailChoices(lists, state);
                        ASSERT_FALSE(choices.empty()) << LookUpCode(lists, state);
                        TSelectionState settled = state;
                        SettleTail(lists, settled);
                        EXPECT_FALSE(LookUpCode(lists, settled).empty());
                        for (const auto& choice : choices) {
                            reached.insert(choice.Code);
                        }
                        return;
                    }
                    const auto flags = ComputeListFlags(rules, lists, state, list);
                    for (int i = 0; i < static_cast<int>(flags.size()); ++i) {
                        if (!flags[i]) {
                            continue;
                        }
                        state.Selected[list] = i;
                        if (list == kOuterList && lists.Items[list][i].Letter == "E") {
                            const auto angles = ComputeAngleFlags(rules, lists, state);
                            for (std::size_t a = 0; a < angles.size(); ++a) {
                                if (angles[a]) {
                                    state.Degrees = kWedgeDegrees[a];
                                    descend(list + 1);
                                }
                            }
                            state.Degrees = 0;
                        } else {
                            descend(list + 1);
                        }
                    }
                };
                descend(0);
            }
        }
    }
    EXPECT_GT(paths, 100);
    EXPECT_EQ(reached.size(), SelectionRows().size());
}

// Cascade cases on a small rules file: one well, one fluid; list 1 offers A
// only; after list 2 "A" the reservoir list offers A and B, after "B" only C.
constexpr std::string_view kSmallRules = R"(<r><o>
  <x symbol="A" show="true"><o><x symbol="A" show="true"><o><x symbol="ABCDEFHIJ" show="true"><o>
    <x symbol="A" show="true"><o>
      <x symbol="A" show="true"><o><x symbol="A" show="true"><o>
        <x symbol="A" show="true"><o><x symbol="A" show="true"><o><x symbol="A" show="true"/></o></x></o></x>
        <x symbol="B" show="true"><o><x symbol="A" show="true"><o><x symbol="A" show="true"/></o></x></o></x>
      </o></x></o></x>
      <x symbol="B" show="true"><o><x symbol="A" show="true"><o>
        <x symbol="C" show="true"><o><x symbol="A" show="true"><o><x symbol="A" show="true"/></o></x></o></x>
        <x symbol="B" show="false"><o/></x>
      </o></x></o></x>
    </o></x>
  </o></x></o></x></o></x>
</o></r>)";

TTypeLists SmallLists() {
    TTypeLists lists;
    lists.Loaded = true;
    lists.Items[0] = {{"A", "达西流"}, {"B", "低速"}};
    lists.Items[1] = {{"A", "定井储"}, {"B", "F变井储"}};
    lists.Items[2] = {{"A", "无"}};
    lists.Items[3] = {{"A", "均质"}, {"B", "双孔"}, {"C", "三孔"}, {"A", "均质"}};
    lists.Items[4] = {{"A", "无限大"}};
    lists.Items[5] = {{"A", "单井"}};
    return lists;
}

TEST(SelectionCascade, SingleOptionsFallbacksAndKeptSelections) {
    const TSelectionRules rules = TSelectionRules::FromText(kSmallRules);
    const TTypeLists lists = SmallLists();
    TSelectionState state;
    SelectItem(rules, lists, state, 0, 0);
    // A level with a single option: the list offers one item and is disabled.
    EXPECT_EQ(state.Flags[0], (std::vector<bool>{true, false}));
    EXPECT_EQ(OfferedCount(state.Flags[0]), 1);
    EXPECT_EQ(state.Flags[3], (std::vector<bool>{true, true, false, true}));
    // Choose the dual porosity; a change of list 2 that still offers it keeps it.
    SelectItem(rules, lists, state, 3, 1);
    SelectItem(rules, lists, state, 1, 0);
    EXPECT_EQ(state.Selected[3], 1);
    // List 2 "B" offers only "C": the selection falls to the first offered
    // item (2), not to the disabled item 0.
    SelectItem(rules, lists, state, 1, 1);
    EXPECT_EQ(state.Flags[3], (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(state.Selected[3], 2);
    // A level with no matching option: nothing offered, the selection falls to 0.
    state.Head.Fluid = 'G';
    SelectItem(rules, lists, state, 0, 0);
    EXPECT_EQ(OfferedCount(state.Flags[3]), 0);
    EXPECT_EQ(state.Selected[3], 0);
    EXPECT_EQ(KeepIfEnabled({false, false}, 1), 0);
    // A name that stands twice resolves to the first line's letter; an unknown one to A.
    EXPECT_EQ(LetterOfItem(lists.Items[3], "均质"), "A");
    EXPECT_EQ(LetterOfItem(lists.Items[1], "f变井储"), "B");
    EXPECT_EQ(LetterOfItem(lists.Items[1], "none"), "A");
    EXPECT_THROW(TSelectionRules::FromText("<r><o>"), EXmlError);
}

// Choosing a homogeneous rectangle with one constant-pressure side, in either
// language, composes the code the factory creates; a code of a family not
// built yet gives no model.
TEST(SelectionChoice, HomogeneousRectangleWithOneConstantPressureSide) {
    const TSelectionRules rules = Rules();
    for (const char* language : {"chinese", "english"}) {
        const TTypeLists lists = ListsOf("ModelSelectTypeName.ini", language);
        TSelectionState state;
        SelectFromCode(rules, lists, state, "AAAAAAAAAA");
        SelectItem(rules, lists, state, kOuterList, IndexOfLetter(lists.Items[kOuterList], "J"));
        EXPECT_EQ(LookUpCode(lists, state), "AAAAAAAJAA") << language;
        state.Sides = SidesOfBorderId(1367); // the third side at constant pressure
        const std::string code = LookUpCode(lists, state);
        EXPECT_EQ(code, "AAAAAAAJIA") << language;
        EXPECT_NE(TModelFactory().CreateModel(code), nullptr) << code;
    }
    // A code of a family not built yet (the table's first, while there is one).
    for (const TModelTableEntry& entry : ModelTable()) {
        if (!entry.ClassName.empty() && entry.Status == TModelTableStatus::Active && !entry.Built) {
            EXPECT_EQ(TModelFactory().CreateModel(std::string(entry.Code)), nullptr) << entry.Code;
            break;
        }
    }
}

TEST(SelectionPicture, OnlyPatternCodesReachAPath) {
    EXPECT_EQ(PictureName("AAGAAAAKAA", 2), "AAAAAAAKAC");
    EXPECT_EQ(PictureName("AAAAAAAKAA", 1), "AAAAAAAKAA");
    EXPECT_EQ(PictureName("AAAAAAAJAA", 1), "AAAAAAAJAB");
    EXPECT_EQ(PictureName("AAAAAAAJAA", 5), "AAAAAAAJAA");
    const auto folder = std::filesystem::temp_directory_path() / "tavix-selection-picture";
    std::filesystem::create_directories(folder / "Res");
    std::ofstream(folder / "Res" / "AAAAAAAAAA.png") << "x";
    std::ofstream(folder / "passwd.png") << "x";
    EXPECT_EQ(PictureFile(folder, "AAAAAAAAAA", 0), folder / "Res" / "AAAAAAAAAA.png");
    for (const char* bad : {"../passwd", "AAAAAAAAA", "AAAAAAAAAAAAAA", "aaaaaaaaaa", ""}) {
        EXPECT_TRUE(PictureFile(folder, bad, 0).empty()) << bad;
        EXPECT_FALSE(IsPictureSafeCode(bad)) << bad;
    }
    EXPECT_TRUE(PictureFile(folder, "AAAAAAABAA", 0).empty()); // none shipped
    std::filesystem::remove_all(folder);
}

TEST(ModelPicture, SketchFollowsTheCodesGeometry) {
    const struct {
        const char* Code;
        bool Horizontal;
        int Fractures, Branches;
        bool Partial;
        int Zones;
        bool Blocks;
        int Layers;
        char Outer;
    } cases[] = {
        {"AAAAAAAAAA", false, 0, 1, false, 1, false, 1, 'A'},
        {"AAAAABAJAA", false, 1, 1, false, 1, false, 1, 'J'}, // fractured well, rectangle
        {"AAAAAEAAAAA", false, 0, 1, true, 1, false, 1, 'A'}, // partial penetration
        {"AAAAAAFKAA", false, 0, 1, false, 3, false, 1, 'K'}, // three-zone composite, circle
        {"AAAAAAHAAA", false, 0, 1, false, 2, true, 1, 'A'},  // double porosity, two zones
        {"AAAAAARAAA", false, 0, 1, false, 1, false, 3, 'A'}, // multilayer
        {"ABAAARBAAA", true, 4, 1, false, 1, true, 1, 'A'},   // multi-stage fractured
        {"ABAAA9AAAA", true, 0, 2, false, 1, false, 1, 'A'},  // two branches
        {"AB", true, 0, 1, false, 1, false, 1, 'A'},          // short: the rest as "A"
    };
    for (const auto& c : cases) {
        const TModelSketch s = SketchOf(c.Code);
        EXPECT_EQ(s.Horizontal, c.Horizontal) << c.Code;
        EXPECT_EQ(s.Fractures, c.Fractures) << c.Code;
        EXPECT_EQ(s.Branches, c.Branches) << c.Code;
        EXPECT_EQ(s.PartialPenetration, c.Partial) << c.Code;
        EXPECT_EQ(s.Zones, c.Zones) << c.Code;
        EXPECT_EQ(s.Blocks, c.Blocks) << c.Code;
        EXPECT_EQ(s.Layers, c.Layers) << c.Code;
        EXPECT_EQ(s.Outer, c.Outer) << c.Code;
    }
}

// The block shape is offered for a vertical well's transient dual-porosity
// models (their codes keep no shape), with every storage law; not for the
// horizontal well's or the extension series' models that share the letters.
TEST(SelectionBlockShape, OfferedForTheVerticalWellsTransientDualPorosityModels) {
    const std::pair<const char*, bool> cases[] = {
        {"AAAAAACAAA", true},  {"AAAABACKBA", true},  {"AAAACACJAA", true}, {"AAAAAABAAA", false},
        {"ABAAAACAAA", false}, {"A0AAAACAAA", false}, {"AAAAAC", false},    {"", false},
    };
    for (const auto& [code, offered] : cases) {
        EXPECT_EQ(HasBlockShapeChoice(code), offered) << code;
    }
}

} // namespace
} // namespace tavix
