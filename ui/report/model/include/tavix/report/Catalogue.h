#pragma once
// The report catalogue: the tree of everything a report can hold (chapters, value
// and record tables, stored chart pictures, test-data tables), built from a tree
// template, in which the user ticks what goes into the report.
//
// Tree template: a document element "root" whose descendants are the catalogue
// items, each with "id" (a whole number), "caption" and "out" ("True" when the
// item is output by default); the nesting of the elements is the nesting of the
// items. A node shows a tick, a caption and its index text: the item's id, or the
// id, a comma and a key for the nodes that stand for one stored picture or one
// data table ("611,0,0,TCSQTChart", "621,TestTable3").
//
// The saved defaults go into the user's copy of the tree template (with the
// format mark, tavix/core/ReportFiles.h), never into the installed file.

#include "tavix/report/ReportData.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace tavix {

class TDataManager;
class TTestDataManager;
class TTestDataInformation;
struct TTemplateSet;

struct TCatalogueNode {
    bool Checked = true;
    std::string Caption;
    std::string Index;
    TCatalogueNode* Parent = nullptr;
    std::vector<std::unique_ptr<TCatalogueNode>> Children;

    int Level() const; // 0 for a top-level node
};

// What the catalogue reads besides the tree template.
struct TCatalogueSource {
    const TPicDataList* Pictures = nullptr; // the document's stored pictures
    const TTestDataManager* TestData =
        nullptr;           // the document's test data sets; none without a document
    bool HasModel = false; // a model is current
    std::string ModelCode;
    bool MultiWellModel = false;    // the document's multi-well flag
    int AnalysisMethod = 0;         // the document's analysis-method index
    bool LayerProperties = false;   // the layer properties were entered
    std::string RateHistoryCaption; // the caption of item 6222 (the text of "message149")
    // The analysis methods of which the document holds a picture or a result (the
    // special tests' sections are offered only for those).
    std::set<int> HeldMethods;
    // The methods of which it holds a result: a section of results whose
    // analysis was cleared (a new segment not yet matched) is not offered on the
    // strength of an older picture.
    std::set<int> HeldResultMethods;
    // The document keeps a deconvolution run (its table 6160 is offered).
    bool DeconvolutionRun = false;
};
// The source of an open document (or none) in a language: the multi-well flag is
// IsMultiWellModel, the analysis-method index LiquidAMethod and the layer
// properties flag IsMultiLayerModel of the test information; the held methods
// those of the pictures and of the document's stored results.
TCatalogueSource CatalogueSourceOf(const TDataManager* document, const TPicDataList* pictures,
                                   const std::string* modelCode, std::string_view language);

// Whether an item is output by default: its "out" is "True", and by its id
//   22, 26        also a multi-well model is current whose code's tenth letter is B or C
//   232           also the analysis-method index is 0
//   233           also the layer properties were entered
//   618, 6181, 6182  also the document holds a picture or result of the interference
//                    match (method 15)
//   619, 6193    also it holds one of the closure or the after-closure (16, 17)
//   6191, 6192   also it holds one of the closure (16), of the after-closure (17)
//   25, 32 to 35, 341 to 345   never.
bool IsCatalogueItemOutput(pugi::xml_node element, const TCatalogueSource& source);
// The key of the first stored picture of the item's analysis method titled as the
// caption; empty when there is none.
std::string PictureKeyOfItem(std::string_view caption, std::string_view idText,
                             const TPicDataList& pictures);
// For "621": some data set of the document has the series' source file, data kind
// 4 and is selected; false for any other id.
bool HasSelectedSeries(const TTestDataInformation& series, std::string_view idText,
                       const TTestDataManager& testData);
// The template element an index text stands for: the first element, depth first
// from element itself, whose "id" equals the text, or that is 6221 or 6222 for
// their history tables' index texts; none when there is none.
pugi::xml_node FindTemplateElement(std::string_view indexText, pugi::xml_node element);

class TCatalogue {
public:
    // Rebuilds the whole tree from the document element of a tree template.
    // With defaults only the items that are output by default are made, each with
    // its "out" as its tick (an item skipped leaves its children to the node above);
    // without, every item, ticked. Single-picture items are made only when their
    // picture is stored; picture groups list their stored pictures and the
    // test-data group 621 its selected series as children, when the group is
    // output by default.
    void Reload(pugi::xml_node root, bool applyDefaults, const TCatalogueSource& source);

    const std::vector<std::unique_ptr<TCatalogueNode>>& Roots() const { return Roots_; }
    // Every node, depth first (a node, its children, then its next sibling).
    std::vector<TCatalogueNode*> Nodes() const;
    // The first node, in that order, whose index text equals the text; nullptr.
    TCatalogueNode* FindNode(std::string_view indexText) const;

    // A tick changed by the user: the node's whole subtree takes it, and every
    // ancestor is ticked exactly when one of its children is.
    void SetTick(TCatalogueNode& node, bool checked);
    void SetAllTicks(bool checked);

    // Writes every node's tick into "out" of the element its index text stands for
    // (plain ids and the two history tables; listed pictures and series have no
    // element of their own, and single-picture items keep theirs).
    void StoreTicks(pugi::xml_node root) const;

private:
    void Build(pugi::xml_node element, TCatalogueNode* parent, bool applyDefaults,
               const TCatalogueSource& source);
    TCatalogueNode* AddNode(TCatalogueNode* parent, bool checked, std::string caption,
                            std::string index);

    std::vector<std::unique_ptr<TCatalogueNode>> Roots_;
};

// Saves the catalogue's ticks as the defaults of the set: the set's tree template
// with the ticks stored and the format mark is written, atomically, to the user's
// copy (Paths.UserTree, its folder made when missing), which the set then reads
// from. EFileError naming the file when it cannot be written; the installed file
// is never written.
void SaveCatalogueDefaults(TTemplateSet& set, const TCatalogue& catalogue);

} // namespace tavix
