#pragma once
// The multilayer configuration ("多层配置") without widgets: the layers' grid as a
// working copy (names, thicknesses and shares as the cells hold them), its
// buttons, the shares of the total thickness, and the settings text
// {"MC": [names], "HD": [thicknesses], "LParam": [texts]} ("{}" without layers).

#include "tavix/welldata/SettingsText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

struct TLayer {
    std::string Name;
    double Thickness = 0; // m
    std::string LParam;
    bool operator==(const TLayer&) const = default;
};

// The settings text of the layers; "{}" for none. "LParam" is written as one
// empty text per layer.
std::string LayerJson(const std::vector<TLayer>& layers);
// The layers of a stored text: "MC" names, "HD" numbers and "LParam" texts of one
// length. An object without "MC" (as "{}") holds no layers.
TRestored<std::vector<TLayer>> RestoreLayers(std::string_view text);

// A thickness share in percent: the thickness over the sum rounded to 4
// decimals, ties to even, times 100.
double LayerShare(double thickness, double sum);

// A data row of the grid, cells as texts.
struct TLayerRow {
    std::string Name, Thickness, Share;
    bool operator==(const TLayerRow&) const = default;
};

// A cell of the grid for a refusal: data row (the total row is Rows().size()),
// column 1 name, 2 thickness, 3 share.
struct TLayerCell {
    std::size_t Row = 0;
    int Column = 0;
    bool operator==(const TLayerCell&) const = default;
};

class TLayerGrid {
public:
    // defaultThickness: the thickness of every new row (m).
    explicit TLayerGrid(double defaultThickness = 0);

    // Showing: the layers as rows with their shares; without layers one new row.
    void Load(const std::vector<TLayer>& layers);

    const std::vector<TLayerRow>& Rows() const { return Rows_; }
    // The grid holds layers (after "清除" it holds one empty row and is disabled).
    bool Enabled() const { return !Rows_.empty(); }
    // The current data row.
    std::size_t Current() const { return Current_; }
    void SetCurrent(std::size_t row);
    // The total row's thickness cell: the sum of the last share computation.
    const std::string& TotalText() const { return Total_; }

    // "增加", "插入", "删除", "清除". A new or inserted row is named NextLayerName and
    // gets the default thickness; the shares are computed again.
    void Add();
    void Insert();
    void Delete();
    void Clear();

    // An edit of a cell (column 1 or 2) that leaves text; a thickness edit
    // computes the shares again. False when the shares could not be computed.
    bool Edit(std::size_t row, int column, const std::string& text);

    // "Layer" and the smallest n from 1 that no row's name holds, ignoring case.
    std::string NextLayerName() const;

    // Computes every share again: all rows but the last get LayerShare, the last
    // 100 less the others, rounded to 2 decimals. A thickness that is not a
    // number stops it (nothing changes; false); a sum of 0 leaves the shares as
    // they are. The total cell takes the sum.
    bool UpdateShares();

    // "确定": the first empty or non-numeric cell (the names need only be
    // there), or nothing when the grid may be taken.
    std::optional<TLayerCell> FirstMissingCell() const;
    // The layers of the rows (none when the grid is disabled) and the total
    // thickness (the default thickness when disabled).
    std::vector<TLayer> Layers() const;
    double TotalThickness() const;

private:
    void AddRow(std::size_t at);
    std::vector<TLayerRow> Rows_;
    std::size_t Current_ = 0;
    double DefaultThickness_;
    std::string Total_;
};

} // namespace tavix
