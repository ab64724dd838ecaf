/*
 * Turns the checked nodes of a report catalogue into output choices: a node is either handed to
 * the fill interface or has its comma-separated id looked up in the picture or test data table,
 * where the matching entry gets IsOut set. Both lookups return a zero-based position, or -1 when
 * the id has too few parts or matches nothing, and such a node is passed over silently. A separate
 * helper renames a catalogue node by its caption.
 */
#include "tavix/reportwindow/ReportWindow.h"

#include "tavix/report/ReportIds.h"

#include <array>
#include <charconv>
#include <vector>

namespace tavix {

namespace {

// The parts are views into the caller's text, so that text must outlive them. Empty parts are
// kept, and empty input gives one empty part.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // After the last comma, comma is npos and the huge count is cut by substr to the rest of
        // the text.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

// The ids that name the test-history picture by its title.
bool IsTitledHistoryPicture(std::string_view id) {
    static constexpr std::array<std::string_view, 4> Titled = {
        "611,0,0,测试全图", "611,0,0,test full figure", "6132,0,3,有因次历史拟合图",
        "6132,0,3,History Match graph"};
    for (std::string_view t : Titled) {
        if (id == t) {
            return true;
        }
    }
    return false;
}

} // namespace

int FindPicture(std::string_view pictureId, const TPicDataList& pictures) {
    const std::vector<std::string_view> parts = SplitAtCommas(pictureId);
    if (parts.size() < 4) {
        return -1;
    }
    // A titled id carries a display title in its fourth part, so the chart name is substituted:
    // "611,0,0,test full figure" matches CoorTypeId 0, AnalMethTypeId 0 and ChartName
    // "TCSQTChart".
    const std::string_view chartName =
        IsTitledHistoryPicture(pictureId) ? std::string_view("TCSQTChart") : parts[3];
    for (int i = 0; i < pictures.Count(); ++i) {
        const TReportPicData& p = pictures.GetItem(i);
        // The leading part, parts[0], takes no part in the match.
        if (std::to_string(p.CoorTypeId) == parts[1] &&
            std::to_string(p.AnalMethTypeId) == parts[2] && p.ChartName == chartName) {
            return i;
        }
    }
    return -1;
}

int FindTestData(std::string_view testDataId, const TTestDataList& list) {
    const std::vector<std::string_view> parts = SplitAtCommas(testDataId);
    if (parts.size() < 2) {
        return -1;
    }
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetItem(i).TableKey == parts[1]) {
            return i;
        }
    }
    return -1;
}

void CollectCheckedItems(const TCatalogue& catalogue, TReportTables& tables, IReportFill& fill,
                         TReportDocument& document) {
    // Must come before the loop, which sets IsOut and fills data in these same tables.
    tables.ClearAll();
    for (const TCatalogueNode* node : catalogue.Nodes()) {
        if (!node->Checked) {
            continue;
        }
        const int whole = ParseCatalogueId(node->Index);
        if (whole >= 0 && whole <= 610) {
            fill.FillNodeData(*node, tables, document);
            continue;
        }
        const std::vector<std::string_view> parts = SplitAtCommas(node->Index);
        const int c = CatalogueIdOf(node->Index);
        if (parts.size() == 1) {
            if (c == 6157 || c == 6158 || c == 6159 || c == 6160 || c == 6161 || c == 6175 ||
                c == 6182 || c == 6193) {
                fill.FillNodeData(*node, tables, document);
            } else if (c == 623) {
                // An id of one part has no table key, so a two-part id is supplied whose second
                // part, "623", is the key searched for.
                const int at = FindTestData("623,623", tables.TestData());
                if (at >= 0) {
                    tables.TestData().GetItem(at).IsOut = true;
                }
            }
        } else if (c == 621 || c == 622) {
            const int at = FindTestData(node->Index, tables.TestData());
            if (at >= 0) {
                tables.TestData().GetItem(at).IsOut = true;
            }
        } else if ((c >= 611 && c <= 616) || IsPictureGroupId(c) || IsSinglePictureId(c)) {
            // Every picture group lists its pictures, so a picture leaf under any of
            // them is output, not only under 611 to 616.
            const int at = FindPicture(node->Index, tables.Pictures());
            if (at >= 0) {
                tables.Pictures().GetItem(at).IsOut = true;
            }
        }
    }
}

// Renames only the first node whose caption equals from exactly; false means that no caption
// matched and nothing changed.
bool SwapMultiLayerCaption(TCatalogue& catalogue, std::string_view from, std::string_view to) {
    for (TCatalogueNode* node : catalogue.Nodes()) {
        if (node->Caption == from) {
            node->Caption = std::string(to);
            return true;
        }
    }
    return false;
}

} // namespace tavix
