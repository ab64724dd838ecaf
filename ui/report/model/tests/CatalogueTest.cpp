#include "tavix/report/Catalogue.h"

#include "../../../../document/tests/DocumentTestSupport.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/TavixFile.h"
#include "tavix/document/TestDataManager.h"
#include "tavix/report/Templates.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using test::TDocumentEnv;
using test::TTempDir;
namespace fs = std::filesystem;

constexpr const char* kTree = R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
  <item id="0" caption="Cover" out="True"/>
  <item id="2" caption="Data" out="False">
    <item id="21" caption="Well" out="True"/>
    <item id="22" caption="Neighbours" out="True"/>
    <item id="25" caption="History" out="True"/>
  </item>
  <item id="3" caption="Test" out="False">
    <item id="31" caption="Info" out="False"/>
  </item>
  <item id="61" caption="Plots" out="True">
    <item id="611" caption="Diagnosis" out="True"/>
    <item id="614" caption="Characteristic" out="False"/>
    <item id="612" caption="Conventional" out="True">
      <item id="6121" caption="Cartesian plot" out="True"/>
      <item id="6122" caption="Linear-flow plot" out="True"/>
    </item>
  </item>
  <item id="62" caption="Appendix" out="True">
    <item id="621" caption="Measured" out="True"/>
    <item id="622" caption="Processed" out="True">
      <item id="6221" caption="Pressure history" out="True"/>
      <item id="6222" caption="Rate history file" out="True"/>
    </item>
  </item>
</root>
)";

// Stored pictures of the methods 0, 1 and 2, and the test data sets of two files.
struct TFixture {
    TDocumentEnv Env;
    TPicDataList Pictures;
    TTestDataManager TestData;
    TCatalogueSource Source;
    pugi::xml_document Tree; // kTree

    TFixture() {
        EXPECT_TRUE(Tree.load_string(kTree));
        const TChartPictureRecord stored[] = {
            {1, 0, 0, "TCSQTChart", "History plot", {1, 2}, "png"},
            {2, 0, 1, "TXXTChart", "Cartesian plot", {3}, "png"},
            {6, 0, 2, "TPPDChart", "Derivative plot", {4}, "png"},
        };
        Pictures.Assign({std::begin(stored), std::end(stored)});
        struct TSet {
            const char *File, *Table;
            int Kind;
            bool Selected;
        };
        const TSet sets[] = {{"a.txt", "TestTable1", 4, true},
                             {"a.txt", "TestTable2", 4, false}, // its file has a selected set
                             {"b.txt", "TestTable3", 4, false},
                             {"a.txt", "TestTable4", 2, true}}; // not a kind listed
        for (const TSet& s : sets) {
            auto info = std::make_unique<TTestDataInformation>(s.File, "32.2", s.Kind);
            info->TableName = s.Table;
            info->DisplayName = s.Table;
            info->Selected = s.Selected;
            TestData.AddInformation(std::move(info));
        }
        Source = CatalogueSourceOf(nullptr, &Pictures, nullptr, "english");
        Source.TestData = &TestData;
    }
};

// The catalogue as lines: level, tick, caption and index text, depth first.
std::vector<std::string> Lines(const TCatalogue& c) {
    std::vector<std::string> lines;
    for (const TCatalogueNode* n : c.Nodes()) {
        lines.push_back(std::string(static_cast<size_t>(n->Level()) * 2, ' ') +
                        (n->Checked ? "[x] " : "[ ] ") + n->Caption + " | " + n->Index);
    }
    return lines;
}

TEST(Catalogue, BuiltWithAndWithoutTheDefaults) {
    TFixture f;
    TCatalogue c;

    // With the defaults: items off by default are missing with their subtrees, a
    // child that is on under a parent that is off stands at the top level, the items
    // a document's state leaves out (22 without a multi-well model, 25 always) are
    // missing, a single picture shows only when stored, and the groups list their
    // pictures and selected series.
    c.Reload(f.Tree.document_element(), true, f.Source);
    EXPECT_EQ(Lines(c), (std::vector<std::string>{
                            "[x] Cover | 0",
                            "[x] Well | 21",
                            "[x] Plots | 61",
                            "  [x] Diagnosis | 611",
                            "    [x] History plot | 611,0,0,TCSQTChart",
                            "  [x] Conventional | 612",
                            "    [x] Cartesian plot | 6121,0,1,TXXTChart",
                            "[x] Appendix | 62",
                            "  [x] Measured | 621",
                            "    [x] TestTable1[a.txt] | 621,TestTable1",
                            "    [x] TestTable2[a.txt] | 621,TestTable2",
                            "  [x] Processed | 622",
                            "    [x] Pressure history | 6221,PressHistoryDataTable",
                            "    [x] Rate history | 6222,Ex_FlowRateHistoryDataTable",
                        }));

    // Without: every item ticked, by its caption and id; the pictures of a group
    // whose own "out" is "False" are still not listed.
    c.Reload(f.Tree.document_element(), false, f.Source);
    EXPECT_EQ(Lines(c), (std::vector<std::string>{
                            "[x] Cover | 0",
                            "[x] Data | 2",
                            "  [x] Well | 21",
                            "  [x] Neighbours | 22",
                            "  [x] History | 25",
                            "[x] Test | 3",
                            "  [x] Info | 31",
                            "[x] Plots | 61",
                            "  [x] Diagnosis | 611",
                            "    [x] History plot | 611,0,0,TCSQTChart",
                            "  [x] Characteristic | 614",
                            "  [x] Conventional | 612",
                            "    [x] Cartesian plot | 6121,0,1,TXXTChart",
                            "[x] Appendix | 62",
                            "  [x] Measured | 621",
                            "    [x] TestTable1[a.txt] | 621,TestTable1",
                            "    [x] TestTable2[a.txt] | 621,TestTable2",
                            "  [x] Processed | 622",
                            "    [x] Pressure history | 6221",
                            "    [x] Rate history file | 6222",
                        }));
}

TEST(Catalogue, ItemsTheDocumentLeavesOut) {
    TFixture f;
    pugi::xml_document tree;
    struct TCase {
        const char* Item;
        bool HasModel;
        const char* Code;
        bool MultiWell;
        int Method;
        bool Layers;
        bool Output;
    };
    const TCase cases[] = {
        {R"(<i id="22" out="True"/>)", true, "AAAAAAAAAB", true, 0, false, true},
        {R"(<i id="26" out="True"/>)", true, "AAAAAAAAAC", true, 0, false, true},
        {R"(<i id="22" out="True"/>)", true, "AAAAAAAAAA", true, 0, false, false},
        {R"(<i id="22" out="True"/>)", true, "AAAAAAAAAB", false, 0, false, false},
        {R"(<i id="26" out="True"/>)", false, "", true, 0, false, false},
        {R"(<i id="22" out="False"/>)", true, "AAAAAAAAAB", true, 0, false, false},
        {R"(<i id="232" out="True"/>)", false, "", false, 0, false, true},
        {R"(<i id="232" out="True"/>)", false, "", false, 1, false, false},
        {R"(<i id="233" out="True"/>)", false, "", false, 0, true, true},
        {R"(<i id="233" out="True"/>)", false, "", false, 0, false, false},
        {R"(<i id="345" out="True"/>)", false, "", false, 0, true, false},
        {R"(<i id="21" out="true"/>)", false, "", false, 0, false, false}, // "True" exactly
    };
    for (const TCase& c : cases) {
        ASSERT_TRUE(tree.load_string(c.Item));
        TCatalogueSource s = f.Source;
        s.HasModel = c.HasModel;
        s.ModelCode = c.Code;
        s.MultiWellModel = c.MultiWell;
        s.AnalysisMethod = c.Method;
        s.LayerProperties = c.Layers;
        EXPECT_EQ(IsCatalogueItemOutput(tree.document_element(), s), c.Output) << c.Item << c.Code;
    }
}

// The interference and micro-injection sections stand in the catalogue only for
// what the document holds: the pictures and results of their methods.
TEST(Catalogue, SpecialTestSectionsFollowWhatTheDocumentHolds) {
    TDocumentEnv env;
    pugi::xml_document tree;
    ASSERT_TRUE(tree.load_string(R"(<root>
  <item id="61" caption="Plots" out="True">
    <item id="618" caption="Interference" out="True">
      <item id="6181" caption="Match" out="True"/>
      <item id="6182" caption="Interference results" out="True"/>
    </item>
    <item id="619" caption="Micro-injection" out="True">
      <item id="6191" caption="G-function" out="True"/>
      <item id="6192" caption="After closure" out="True"/>
      <item id="6193" caption="Micro-injection results" out="True"/>
    </item>
  </item>
</root>)"));
    TPicDataList pictures;
    const TChartPictureRecord stored[] = {
        {92, 0, 15, "TPlateChart", "Dual-porosity interference", {1}, "png"},
        // Listed by the document in another order than the window's.
        {8, 2, 17, "TXXLChart", "Radial-flow plot", {3}, "png"},
        {8, 1, 17, "TXXLChart", "Linear-flow plot", {2}, "png"},
    };
    pictures.Assign({std::begin(stored), std::end(stored)});
    TCatalogue c;

    // Nothing of them: neither section.
    c.Reload(tree.document_element(), true,
             CatalogueSourceOf(nullptr, nullptr, nullptr, "english"));
    EXPECT_EQ(Lines(c), (std::vector<std::string>{"[x] Plots | 61"}));

    // The interference match and the after-closure plots, and a closure held only
    // as results: every held part ticked, the closure's group without pictures.
    TCatalogueSource source = CatalogueSourceOf(nullptr, &pictures, nullptr, "english");
    source.HeldMethods.insert(16);
    source.HeldResultMethods.insert(15);
    c.Reload(tree.document_element(), true, source);
    EXPECT_EQ(Lines(c), (std::vector<std::string>{
                            "[x] Plots | 61",
                            "  [x] Interference | 618",
                            "    [x] Match | 6181",
                            "      [x] Dual-porosity interference | 6181,0,15,TPlateChart",
                            "    [x] Interference results | 6182",
                            "  [x] Micro-injection | 619",
                            "    [x] G-function | 6191",
                            "    [x] After closure | 6192",
                            "      [x] Linear-flow plot | 6192,1,17,TXXLChart",
                            "      [x] Radial-flow plot | 6192,2,17,TXXLChart",
                            "    [x] Micro-injection results | 6193",
                        }));

    // The interference match's picture without its results (a segment chosen
    // again and not matched yet) gives no interference section.
    source.HeldResultMethods.erase(15);
    c.Reload(tree.document_element(), true, source);
    EXPECT_EQ(c.FindNode("618"), nullptr);
    EXPECT_EQ(c.FindNode("6182"), nullptr);
    source.HeldResultMethods.insert(15);

    // Without the closure, its group goes; the section stays for the after-closure.
    source.HeldMethods.erase(16);
    c.Reload(tree.document_element(), true, source);
    EXPECT_EQ(c.FindNode("6191"), nullptr);
    EXPECT_NE(c.FindNode("6193"), nullptr);
}

TEST(Catalogue, TicksPropagateDownAndUp) {
    TFixture f;
    TCatalogue c;
    c.Reload(f.Tree.document_element(), false, f.Source);
    auto tick = [&](const char* index) { return c.FindNode(index)->Checked; };

    // Unticking a node unticks its subtree; an ancestor stays ticked while one of its
    // children is.
    c.SetTick(*c.FindNode("611"), false);
    EXPECT_FALSE(tick("611,0,0,TCSQTChart"));
    EXPECT_TRUE(tick("61"));
    c.SetTick(*c.FindNode("6121,0,1,TXXTChart"), false);
    EXPECT_FALSE(tick("612"));
    EXPECT_TRUE(tick("61")); // 614 is still ticked
    c.SetTick(*c.FindNode("614"), false);
    EXPECT_FALSE(tick("61")); // its last ticked child unticked

    // Ticking a leaf ticks every ancestor.
    c.SetTick(*c.FindNode("611,0,0,TCSQTChart"), true);
    EXPECT_TRUE(tick("611") && tick("61"));
    EXPECT_FALSE(tick("612"));
    c.SetAllTicks(false);
    for (const TCatalogueNode* n : c.Nodes()) {
        EXPECT_FALSE(n->Checked) << n->Index;
    }
}

TEST(Catalogue, DefaultsGoToTheUsersCopyAndNeverToTheInstalledFile) {
    TFixture f;
    TTempDir dir;
    const TReportFolders folders{dir / "share", dir / "user"};
    dir.Write("share/Report/english/oil/Stand_table.xml", "<tables/>");
    const fs::path installed = dir.Write("share/Report/english/oil/Stand_tree.xml", kTree);

    auto set = LoadTemplateSet(1, 0, "english", folders);
    TCatalogue c;
    c.Reload(set->Tree.GetRoot(), true, f.Source);
    c.SetTick(*c.FindNode("21"), false);
    c.SetTick(*c.FindNode("6221,PressHistoryDataTable"), false);
    c.SetTick(*c.FindNode("6121,0,1,TXXTChart"), false);
    SaveCatalogueDefaults(*set, c);

    EXPECT_EQ(ReadFileBytes(installed), kTree);
    ASSERT_TRUE(set->TreeIsUsers);
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(set->Paths.UserTree.c_str()));
    const pugi::xml_node root = saved.document_element();
    EXPECT_EQ(root.attribute("TavixFormat").as_int(), kReportFormatVersion);
    auto out = [&](const char* id) {
        return std::string(FindTemplateElement(id, root).attribute("out").value());
    };
    EXPECT_EQ(out("21"), "False");
    EXPECT_EQ(out("6221"), "False"); // the history table by its index text
    EXPECT_EQ(out("6121"), "True");  // a single picture's tick is not a default
    EXPECT_EQ(out("2"), "False");    // items not in the catalogue keep theirs
    EXPECT_EQ(out("6222"), "True");

    // The next load reads the user's copy.
    set = LoadTemplateSet(1, 0, "english", folders);
    EXPECT_TRUE(set->TreeIsUsers);
    c.Reload(set->Tree.GetRoot(), true, f.Source);
    EXPECT_EQ(c.FindNode("21"), nullptr);
    EXPECT_EQ(c.FindNode("6221,PressHistoryDataTable"), nullptr);
    EXPECT_NE(c.FindNode("6222,Ex_FlowRateHistoryDataTable"), nullptr);

    // A user's folder that cannot be written: reported, the installed file untouched.
    dir.Write("blocked", "a file where the folder would be");
    auto blocked = LoadTemplateSet(1, 0, "english", {dir / "share", dir / "blocked"});
    EXPECT_THROW(SaveCatalogueDefaults(*blocked, c), EFileError);
    EXPECT_EQ(ReadFileBytes(installed), kTree);
}

} // namespace
} // namespace tavix
