#include "tavix/report/Catalogue.h"

#include "tavix/core/Folders.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/document/TestDataManager.h"
#include "tavix/report/ReportIds.h"
#include "tavix/report/Templates.h"

#include <algorithm>
#include <string>

namespace tavix {
namespace {

constexpr std::string_view kPressureHistoryIndex = "6221,PressHistoryDataTable";
constexpr std::string_view kRateHistoryIndex = "6222,Ex_FlowRateHistoryDataTable";

bool ElementMatches(pugi::xml_node element, std::string_view indexText) {
    pugi::xml_attribute id = element.attribute("id");
    if (!id) {
        return false;
    }
    const std::string_view text = id.value();
    return text == indexText || (text == "6221" && indexText == kPressureHistoryIndex) ||
           (text == "6222" && indexText == kRateHistoryIndex);
}

void CollectNodes(const std::vector<std::unique_ptr<TCatalogueNode>>& nodes,
                  std::vector<TCatalogueNode*>& out) {
    for (const auto& node : nodes) {
        out.push_back(node.get());
        CollectNodes(node->Children, out);
    }
}

void SetSubtree(TCatalogueNode& node, bool checked) {
    node.Checked = checked;
    for (auto& child : node.Children) {
        SetSubtree(*child, checked);
    }
}

} // namespace

int TCatalogueNode::Level() const {
    int level = 0;
    for (const TCatalogueNode* p = Parent; p != nullptr; p = p->Parent) {
        ++level;
    }
    return level;
}

TCatalogueSource CatalogueSourceOf(const TDataManager* document, const TPicDataList* pictures,
                                   const std::string* modelCode, std::string_view language) {
    TCatalogueSource s;
    s.Pictures = pictures;
    s.HasModel = modelCode != nullptr;
    s.ModelCode = modelCode != nullptr ? *modelCode : std::string();
    s.RateHistoryCaption = GetMessageText("message149", language);
    if (document != nullptr) {
        const TTestInfosRecord& t = document->BaseData.TestInfos;
        s.TestData = &document->TestData;
        s.MultiWellModel = t.IsMultiWellModel;
        s.AnalysisMethod = t.LiquidAMethod;
        s.LayerProperties = t.IsMultiLayerModel;
        s.DeconvolutionRun = !document->BaseData.MultiphaseSettings.DeconvolutionJson.empty();
        if (document->DocumentFile) {
            TaryResultParams results;
            document->DocumentFile->ReadResultParams(results);
            for (const TResultParamRecord& r : results) {
                s.HeldMethods.insert(r.AnalMethTypeId);
                s.HeldResultMethods.insert(r.AnalMethTypeId);
            }
        }
    }
    if (pictures != nullptr) {
        for (const auto& p : *pictures) {
            s.HeldMethods.insert(p->AnalMethTypeId);
        }
    }
    return s;
}

bool IsCatalogueItemOutput(pugi::xml_node element, const TCatalogueSource& source) {
    const bool out = std::string_view(element.attribute("out").value()) == "True";
    const auto holds = [&source](int method) { return source.HeldMethods.count(method) > 0; };
    switch (ParseCatalogueId(element.attribute("id").value())) {
    case 22:
    case 26:
        return out && source.HasModel && source.MultiWellModel && source.ModelCode.size() >= 10 &&
               (source.ModelCode[9] == 'B' || source.ModelCode[9] == 'C');
    case 25:
    case 32:
    case 33:
    case 34:
    case 35:
    case 341:
    case 342:
    case 343:
    case 344:
    case 345:
        return false;
    case 232:
        return out && source.AnalysisMethod == 0;
    case 618:
    case 6181:
    case 6182:
        // The match's picture goes with its results.
        return out && source.HeldResultMethods.count(InterferenceAnalMethTypeId) > 0;
    case 619:
    case 6193:
        return out && (holds(ClosureAnalMethTypeId) || holds(AfterClosureAnalMethTypeId));
    case 6158:
        // The average pressures and the reserves (87 to 89, 97, 98).
        return out && (holds(87) || holds(88) || holds(89) || holds(97) || holds(98));
    case 6159:
        // The productivity window's equations (93 to 96).
        return out && (holds(93) || holds(94) || holds(95) || holds(96));
    case 6160:
        // The deconvolution run the document keeps.
        return out && source.DeconvolutionRun;
    case 6191:
        return out && holds(ClosureAnalMethTypeId);
    case 6192:
        return out && holds(AfterClosureAnalMethTypeId);
    case 233:
        return out && source.LayerProperties;
    default:
        return out;
    }
}

std::string PictureKeyOfItem(std::string_view caption, std::string_view idText,
                             const TPicDataList& pictures) {
    const int method = PictureMethodOfId(idText);
    for (const auto& p : pictures) {
        if (p->AnalMethTypeId == method && p->ChartTitle == caption) {
            return p->PictureKey();
        }
    }
    return {};
}

bool HasSelectedSeries(const TTestDataInformation& series, std::string_view idText,
                       const TTestDataManager& testData) {
    if (idText != "621") {
        return false;
    }
    for (int i = 0; i < testData.Count(); ++i) {
        const TTestDataInformation& s = testData.GetItem(i);
        if (s.SourceFile == series.SourceFile && s.KindId == 4 && s.Selected) {
            return true;
        }
    }
    return false;
}

pugi::xml_node FindTemplateElement(std::string_view indexText, pugi::xml_node element) {
    if (!element) {
        return {};
    }
    if (ElementMatches(element, indexText)) {
        return element;
    }
    // pugixml walks the descendants in document order without recursion.
    return element.find_node([&](pugi::xml_node n) {
        return n.type() == pugi::node_element && ElementMatches(n, indexText);
    });
}

// ---- Building -------------------------------------------------------------------------------

void TCatalogue::Reload(pugi::xml_node root, bool applyDefaults, const TCatalogueSource& source) {
    Roots_.clear();
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_element) {
            Build(child, nullptr, applyDefaults, source);
        }
    }
}

TCatalogueNode* TCatalogue::AddNode(TCatalogueNode* parent, bool checked, std::string caption,
                                    std::string index) {
    auto node = std::make_unique<TCatalogueNode>();
    node->Checked = checked;
    node->Caption = std::move(caption);
    node->Index = std::move(index);
    node->Parent = parent;
    auto& list = parent != nullptr ? parent->Children : Roots_;
    list.push_back(std::move(node));
    return list.back().get();
}

void TCatalogue::Build(pugi::xml_node element, TCatalogueNode* parent, bool applyDefaults,
                       const TCatalogueSource& source) {
    const std::string idText = element.attribute("id").value();
    const int id = ParseCatalogueId(idText);
    const std::string caption = element.attribute("caption").value();
    const bool output = IsCatalogueItemOutput(element, source);

    TCatalogueNode* made = nullptr;
    if (!applyDefaults || output) {
        const bool checked =
            !applyDefaults || std::string_view(element.attribute("out").value()) == "True";
        if (IsSinglePictureId(id)) {
            const std::string key = source.Pictures != nullptr
                                        ? PictureKeyOfItem(caption, idText, *source.Pictures)
                                        : std::string();
            if (!key.empty()) {
                made = AddNode(parent, checked, caption, idText + "," + key);
            }
        } else if (applyDefaults && id == 6221) {
            made = AddNode(parent, checked, caption, std::string(kPressureHistoryIndex));
        } else if (applyDefaults && id == 6222) {
            made =
                AddNode(parent, checked, source.RateHistoryCaption, std::string(kRateHistoryIndex));
        } else {
            made = AddNode(parent, checked, caption, idText);
        }
    }

    // The stored pictures of a group and the selected series of 621 under the
    // group's node, wherever it stands.
    TCatalogueNode* group = nullptr;
    if (IsPictureGroupId(id) || id == 621) {
        group = FindNode(idText);
    }
    if (group != nullptr && IsPictureGroupId(id) && output && source.Pictures != nullptr) {
        const int method = PictureMethodOfId(idText);
        std::vector<const TReportPicData*> listed;
        for (const auto& p : *source.Pictures) {
            if (p->AnalMethTypeId == method) {
                listed.push_back(p.get());
            }
        }
        // The special tests' plots stand in the order of their windows (their
        // coordinate ids), not in the order the document's table lists them.
        if (id == 6181 || id == 6191 || id == 6192) {
            std::stable_sort(listed.begin(), listed.end(),
                             [](const TReportPicData* a, const TReportPicData* b) {
                                 return a->CoorTypeId < b->CoorTypeId;
                             });
        }
        for (const TReportPicData* p : listed) {
            AddNode(group, true, p->ChartTitle, group->Index + "," + p->PictureKey());
        }
    }
    if (group != nullptr && id == 621 && source.TestData != nullptr) {
        const TTestDataManager& sets = *source.TestData;
        for (int i = 0; i < sets.Count(); ++i) {
            const TTestDataInformation& s = sets.GetItem(i);
            if (s.KindId == TestDataKindOfId("621") && HasSelectedSeries(s, "621", sets)) {
                AddNode(group, true, s.DisplayName + "[" + s.SourceFile + "]",
                        group->Index + "," + s.TableName);
            }
        }
    }

    TCatalogueNode* under = group != nullptr ? group : made;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_element) {
            Build(child, under, applyDefaults, source);
        }
    }
}

std::vector<TCatalogueNode*> TCatalogue::Nodes() const {
    std::vector<TCatalogueNode*> nodes;
    CollectNodes(Roots_, nodes);
    return nodes;
}

TCatalogueNode* TCatalogue::FindNode(std::string_view indexText) const {
    for (TCatalogueNode* node : Nodes()) {
        if (node->Index == indexText) {
            return node;
        }
    }
    return nullptr;
}

// ---- Ticks and defaults ---------------------------------------------------------------------

void TCatalogue::SetTick(TCatalogueNode& node, bool checked) {
    SetSubtree(node, checked);
    for (TCatalogueNode* p = node.Parent; p != nullptr; p = p->Parent) {
        bool any = false;
        for (const auto& child : p->Children) {
            any = any || child->Checked;
        }
        p->Checked = any;
    }
}

void TCatalogue::SetAllTicks(bool checked) {
    for (auto& node : Roots_) {
        SetSubtree(*node, checked);
    }
}

void TCatalogue::StoreTicks(pugi::xml_node root) const {
    for (const TCatalogueNode* node : Nodes()) {
        pugi::xml_node element = FindTemplateElement(node->Index, root);
        if (element) {
            pugi::xml_attribute out = element.attribute("out");
            if (!out) {
                out = element.append_attribute("out");
            }
            out = node->Checked ? "True" : "False";
        }
    }
}

void SaveCatalogueDefaults(TTemplateSet& set, const TCatalogue& catalogue) {
    pugi::xml_node root = set.Tree.GetRoot();
    catalogue.StoreTicks(root);
    pugi::xml_attribute mark = root.attribute(std::string(kReportFormatSection).c_str());
    if (!mark) {
        mark = root.append_attribute(std::string(kReportFormatSection).c_str());
    }
    mark = kReportFormatVersion;
    EnsureFolder(set.Paths.UserTree.parent_path());
    set.Tree.SaveToFile(set.Paths.UserTree);
    set.TreeIsUsers = true;
}

} // namespace tavix
