/*
 * Holds the neighbour-well logic that needs no widgets: naming new wells, sorting wells for the
 * map, and turning flat production records into a tree and back. LoadProductionTree and
 * ProductionRecords are the two directions of that conversion, and both rely on the well name as
 * the link.
 */
#include "tavix/ui/welldata/NeighbourWells.h"

#include "tavix/core/Errors.h"

#include <charconv>

namespace tavix {

namespace {

// Turns the conversion exception into an empty result, so callers can test for a bad text.
std::optional<double> NumberOf(const std::string& text) {
    try {
        return ParseStoredFloat(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

} // namespace

// Counts on from the last well's label, reading the digits after its first four characters:
// "Well7" gives 8. If the rest is missing or not wholly a number, as in "Well7b", the result is
// the list size plus one.
int NextWellNumber(const TaryOn_WellInfo& wells) {
    if (wells.empty()) {
        return 1;
    }
    const std::string& label = wells.back().WellName;
    int number = 0;
    if (label.size() > 4) {
        const char* first = label.data() + 4;
        const char* last = label.data() + label.size();
        const auto [end, error] = std::from_chars(first, last, number);
        if (error == std::errc() && end == last) {
            return number + 1;
        }
    }
    return static_cast<int>(wells.size()) + 1;
}

std::optional<TOn_WellInfoRecord> NewNeighbourWell(const TaryOn_WellInfo& wells) {
    if (wells.size() >= MaxNeighbourWells) {
        return std::nullopt;
    }
    return TOn_WellInfoRecord{"Well" + std::to_string(NextWellNumber(wells)), "0", "0", "", ""};
}

TNeighbourMap NeighbourMapPoints(const TaryOn_WellInfo& wells) {
    TNeighbourMap map;
    // The origin is entered as a producer before any row is read, so it is there even for an empty
    // list.
    map.Producers.push_back({0.0, 0.0});
    for (std::size_t i = 0; i < wells.size(); ++i) {
        const std::optional<double> x = NumberOf(wells[i].X_Pos);
        const std::optional<double> y = NumberOf(wells[i].Y_Pos);
        const std::optional<double> q = NumberOf(wells[i].Q_Pos);
        // The first unreadable row ends the loop; points found before it are kept.
        if (!x || !y || !q) {
            map.BadRow = i;
            break;
        }
        // A flow of exactly zero puts the well in neither list.
        if (*q > 0) {
            map.Producers.push_back({*x, *y});
        } else if (*q < 0) {
            map.Injectors.push_back({*x, *y});
        }
    }
    return map;
}

TProductionTree LoadProductionTree(const TaryOn_WellInfo& wells, const TaryLJ_ProduceInfo& points) {
    TProductionTree tree;
    for (const TOn_WellInfoRecord& well : wells) {
        TProductionWell entry{well.WellName, {}};
        for (const TLJ_ProduceInfoRecord& p : points) {
            // Points whose name matches no well are left out of the tree.
            if (p.LWellName == well.WellName) {
                entry.Points.push_back({p.No, p.Time, p.Pression, p.Flux});
            }
        }
        tree.push_back(std::move(entry));
    }
    RenumberProductionTree(tree);
    return tree;
}

void RenumberProductionTree(TProductionTree& tree) {
    for (std::size_t w = 0; w < tree.size(); ++w) {
        for (std::size_t p = 0; p < tree[w].Points.size(); ++p) {
            // Numbers count from one: the third point of the second well is "2_3".
            tree[w].Points[p].No = std::to_string(w + 1) + "_" + std::to_string(p + 1);
        }
    }
}

// Records come out in tree order; a well without points leaves none.
TaryLJ_ProduceInfo ProductionRecords(const TProductionTree& tree) {
    TaryLJ_ProduceInfo records;
    for (const TProductionWell& well : tree) {
        for (const TProductionPoint& p : well.Points) {
            records.push_back({well.Name, p.No, p.Time, p.Pressure, p.Rate});
        }
    }
    return records;
}

} // namespace tavix
