/*
 * Converts layers to and from their JSON text and keeps the rows of an editable layer grid with
 * names, thicknesses, percentage shares and a total. Rows hold text, so an unfinished entry can
 * stay in place while it is edited. Changes to rows or thicknesses lead to UpdateShares, which
 * recomputes the derived cells from the whole list. FirstMissingCell should return nothing before
 * Layers is used, since Layers turns an unreadable thickness into 0.
 */
#include "tavix/ui/welldata/LayerConfig.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/TavixFile.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

// Rounded to decimals with ties to even (the default rounding mode).
double RoundHalfEven(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(x * scale) / scale;
}

std::optional<double> Number(const std::string& text) {
    if (!IsValidNumberText(text, true)) {
        return std::nullopt;
    }
    return ParseStoredFloat(text);
}

} // namespace

// Writes three parallel lists. An empty list becomes an object without MC, which RestoreLayers
// reads as nothing stored, not as an error.
std::string LayerJson(const std::vector<TLayer>& layers) {
    if (layers.empty()) {
        return "{}";
    }
    TJson names = TJson::array(), thicknesses = TJson::array(), params = TJson::array();
    for (const TLayer& layer : layers) {
        names.push_back(layer.Name);
        thicknesses.push_back(layer.Thickness);
        // One empty text per layer keeps LParam as long as MC, which RestoreLayers requires.
        params.push_back("");
    }
    return TJson{{"MC", names}, {"HD", thicknesses}, {"LParam", params}}.dump();
}

// Has three outcomes: blank text or a missing MC leaves the result untouched, malformed or unequal
// lists set Refused, and complete lists fill Settings. Layers are gathered locally first, so a bad
// entry halfway leaves no partial result.
TRestored<std::vector<TLayer>> RestoreLayers(std::string_view text) {
    TRestored<std::vector<TLayer>> out;
    if (IsBlankText(text)) {
        return out;
    }
    const std::optional<TJson> json = ParseSettingsObject(text);
    if (!json) {
        out.Refused = true;
        return out;
    }
    const auto names = json->find("MC");
    if (names == json->end()) {
        return out;
    }
    const auto params = json->find("LParam");
    TaryDouble thicknesses;
    const bool read =
        names->is_array() && ReadSettingsList(*json, "HD", names->size(), thicknesses) &&
        params != json->end() && params->is_array() && params->size() == names->size();
    if (!read) {
        out.Refused = true;
        return out;
    }
    std::vector<TLayer> layers;
    for (std::size_t i = 0; i < names->size(); ++i) {
        const TJson& name = (*names)[i];
        const TJson& param = (*params)[i];
        if (!name.is_string() || !param.is_string()) {
            out.Refused = true;
            return out;
        }
        layers.push_back({name.get<std::string>(), thicknesses[i], param.get<std::string>()});
    }
    out.Settings = std::move(layers);
    return out;
}

// Rounds the ratio to four decimals, which makes two decimals in percent: 1 of 3 gives 0.3333 and
// so 33.33. The sum must not be 0.
double LayerShare(double thickness, double sum) {
    return RoundHalfEven(thickness / sum, 4) * 100.0;
}

TLayerGrid::TLayerGrid(double defaultThickness) : DefaultThickness_(defaultThickness) {}

// An empty list still yields one row with the default thickness. Shares are recomputed, not
// loaded.
void TLayerGrid::Load(const std::vector<TLayer>& layers) {
    Rows_.clear();
    for (const TLayer& layer : layers) {
        Rows_.push_back({layer.Name, FormatStoredFloat(layer.Thickness), {}});
    }
    Current_ = 0;
    if (Rows_.empty()) {
        Add();
    } else {
        UpdateShares();
    }
}

void TLayerGrid::SetCurrent(std::size_t row) {
    Current_ = Rows_.empty() ? 0 : std::min(row, Rows_.size() - 1);
}

// Accepts positions from 0 up to the row count, where the row is appended. The new row becomes the
// current one.
void TLayerGrid::AddRow(std::size_t at) {
    const std::string name = NextLayerName();
    Rows_.insert(Rows_.begin() + static_cast<std::ptrdiff_t>(at),
                 {name, FormatStoredFloat(DefaultThickness_), {}});
    Current_ = at;
    UpdateShares();
}

void TLayerGrid::Add() {
    AddRow(Rows_.size());
}

void TLayerGrid::Insert() {
    AddRow(std::min(Current_, Rows_.size()));
}

void TLayerGrid::Delete() {
    if (Rows_.empty()) {
        return;
    }
    // The total row as the current row stands for the last data row.
    Rows_.erase(Rows_.begin() + static_cast<std::ptrdiff_t>(std::min(Current_, Rows_.size() - 1)));
    // Pulls the index back into range: deleting the last of three rows moves it from 2 to 1.
    SetCurrent(Current_);
    if (!Rows_.empty()) {
        UpdateShares();
    }
}

void TLayerGrid::Clear() {
    Rows_.clear();
    Current_ = 0;
}

// Returns false only if a thickness was entered and some row's thickness is unreadable; the new
// text is kept even then. Empty text or a row past the data changes nothing.
bool TLayerGrid::Edit(std::size_t row, int column, const std::string& text) {
    if (row >= Rows_.size() || text.empty()) {
        return true;
    }
    if (column == 1) {
        Rows_[row].Name = text;
        return true;
    }
    if (column == 2) {
        Rows_[row].Thickness = text;
        return UpdateShares();
    }
    return true;
}

// Takes the lowest free number: with Layer1 and Layer3 present it returns Layer2.
std::string TLayerGrid::NextLayerName() const {
    for (int n = 1;; ++n) {
        const std::string name = "Layer" + std::to_string(n);
        bool used = false;
        for (const TLayerRow& row : Rows_) {
            used = used || SameTextAscii(row.Name, name);
        }
        if (!used) {
            return name;
        }
    }
}

// Reads all thicknesses before writing, so one unreadable text leaves the total and shares as they
// were. A zero sum updates the total but not the shares, which avoids dividing by 0.
bool TLayerGrid::UpdateShares() {
    double sum = 0;
    std::vector<double> thickness;
    for (const TLayerRow& row : Rows_) {
        const std::optional<double> t = Number(row.Thickness);
        if (!t) {
            return false;
        }
        thickness.push_back(*t);
        sum += *t;
    }
    Total_ = FormatStoredFloat(sum);
    if (sum == 0) {
        return true;
    }
    double shares = 0;
    for (std::size_t i = 0; i + 1 < Rows_.size(); ++i) {
        const double share = LayerShare(thickness[i], sum);
        Rows_[i].Share = FormatStoredFloat(share);
        shares += share;
    }
    // The last row takes the remainder so the shares add up to 100: three equal layers get 33.33,
    // 33.33 and 33.34.
    Rows_.back().Share = FormatStoredFloat(RoundHalfEven(100.0 - shares, 2));
    return true;
}

std::optional<TLayerCell> TLayerGrid::FirstMissingCell() const {
    for (std::size_t r = 0; r < Rows_.size(); ++r) {
        const TLayerRow& row = Rows_[r];
        if (row.Name.empty()) {
            return TLayerCell{r, 1};
        }
        if (!Number(row.Thickness)) {
            return TLayerCell{r, 2};
        }
        if (!Number(row.Share)) {
            return TLayerCell{r, 3};
        }
    }
    if (Enabled() && !Number(Total_)) {
        // The total has no row of its own in Rows_, so its cell is reported one past the last
        // layer.
        return TLayerCell{Rows_.size(), 2};
    }
    return std::nullopt;
}

std::vector<TLayer> TLayerGrid::Layers() const {
    std::vector<TLayer> layers;
    for (const TLayerRow& row : Rows_) {
        layers.push_back({row.Name, Number(row.Thickness).value_or(0), {}});
    }
    return layers;
}

double TLayerGrid::TotalThickness() const {
    return Enabled() ? Number(Total_).value_or(DefaultThickness_) : DefaultThickness_;
}

} // namespace tavix
