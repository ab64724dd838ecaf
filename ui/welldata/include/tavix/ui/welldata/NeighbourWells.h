#pragma once
// The neighbour wells of the tested well without widgets: the list of at most
// five wells ("邻井基本信息"), their map ("已知邻井"), and the production history
// of each ("邻井生产情况") as a two-level list. The dialogs work on copies; the
// document's arrays change only on "确定". Every value is kept as the text typed.

#include "tavix/document/TavixFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

inline constexpr std::size_t MaxNeighbourWells = 5;

// The number of the next well: 1 for an empty list, else the number in the last
// row's label (its text from the fifth character) plus one; a last label without
// such a number counts the rows instead.
int NextWellNumber(const TaryOn_WellInfo& wells);
// "添加": a new row "Well" + NextWellNumber at X 0 and Y 0 with rate and time
// empty; nothing when the list already holds five wells.
std::optional<TOn_WellInfoRecord> NewNeighbourWell(const TaryOn_WellInfo& wells);

// The map: the tested well at the origin among the producers, then each row with
// rate Q > 0 a producer, Q < 0 an injector, Q = 0 not drawn. A row whose X, Y or
// Q is not a number ends the plotting; BadRow names it.
struct TNeighbourMap {
    std::vector<std::pair<double, double>> Producers, Injectors;
    std::optional<std::size_t> BadRow;
};
TNeighbourMap NeighbourMapPoints(const TaryOn_WellInfo& wells);

// The production history: one entry per neighbour well with its points.
struct TProductionPoint {
    std::string No, Time, Pressure, Rate;
    bool operator==(const TProductionPoint&) const = default;
};
struct TProductionWell {
    std::string Name;
    std::vector<TProductionPoint> Points;
    bool operator==(const TProductionWell&) const = default;
};
using TProductionTree = std::vector<TProductionWell>;

// Showing: every neighbour well with the stored points whose well name equals
// its name exactly, in stored order, numbered. Points of a well that is no
// longer listed are left out (and so dropped by the next "确定").
TProductionTree LoadProductionTree(const TaryOn_WellInfo& wells, const TaryLJ_ProduceInfo& points);
// Every point's number becomes (well position + 1) "_" (point position + 1).
void RenumberProductionTree(TProductionTree& tree);
// "确定": the stored array, well by well.
TaryLJ_ProduceInfo ProductionRecords(const TProductionTree& tree);

} // namespace tavix
