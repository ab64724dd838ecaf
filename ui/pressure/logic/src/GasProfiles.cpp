#include "tavix/pressure/GasProfiles.h"

#include "tavix/document/TestDataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

TGasProfileSeries ReadGasProfileSeries(TAbstractTavixFile& file) {
    TGasProfileSeries s;
    TTestDataManager list;
    list.LoadFromFile(file, true);
    const std::pair<const char*, std::vector<double>*> codes[] = {{"32.2", &s.Pressure},
                                                                  {"32.5", &s.WaterRate},
                                                                  {"32.6", &s.GasRate},
                                                                  {"32.7", &s.Temperature}};
    for (int i = 0; i < list.Count(); ++i) {
        for (const auto& [code, target] : codes) {
            if (list.GetItem(i).ParamCode != code) {
                continue;
            }
            list.LoadData(file, i);
            const TTestDataRecord& r = list.GetItem(i).Data;
            const size_t n = std::min({static_cast<size_t>(std::max(r.Count, 0)),
                                       r.Value.empty() ? size_t(0) : r.Value.size() - 1});
            target->assign(r.Value.begin() + 1, r.Value.begin() + 1 + static_cast<long>(n));
        }
    }
    return s;
}

std::optional<std::string> GasProfileRefusal(const TGasProfileSeries& series,
                                             const TGasProfileInputs& inputs) {
    if (series.Pressure.empty()) {
        return "message4579";
    }
    if (series.Temperature.empty()) {
        return "message4580";
    }
    if (series.GasRate.empty()) {
        return "message4581";
    }
    if (series.WaterRate.empty()) {
        return "message4582";
    }
    if (inputs.Gamma == 0) {
        return "message4583";
    }
    if (!(std::trunc(inputs.Points) >= 2)) {
        return "message4584";
    }
    return std::nullopt;
}

size_t CommonLength(const TGasProfileSeries& s) {
    return std::min(
        {s.Pressure.size(), s.Temperature.size(), s.GasRate.size(), s.WaterRate.size()});
}

TGasPressureConRecord ComputeGasProfiles(const TGasProfileSeries& series,
                                         const TGasProfileInputs& in) {
    const auto cut = [n = CommonLength(series)](const std::vector<double>& v) {
        return std::vector<double>(v.begin(), v.begin() + static_cast<long>(n));
    };
    TGasPressureConRecord record;
    GasPressureProfile(cut(series.Pressure), cut(series.Temperature), cut(series.GasRate),
                       cut(series.WaterRate), in.Twf, in.Hz, in.H0, in.D, in.Gamma, in.YN2, in.YCO2,
                       in.YH2S, static_cast<int>(std::trunc(in.Points)), !in.DryGas, record,
                       in.Standard);
    return record;
}

std::optional<TProfileGrid> ProfileGrid(const TGasPressureConRecord& record,
                                        TProfileQuantity quantity) {
    const std::vector<std::vector<double>>& source =
        quantity == TProfileQuantity::Density    ? record.Densities
        : quantity == TProfileQuantity::Pressure ? record.Pressures
                                                 : record.Temperatures;
    if (source.size() < 2 || record.Depths.size() < 2) {
        return std::nullopt;
    }
    TProfileGrid g;
    g.Depths.assign(record.Depths.begin() + 1, record.Depths.end());
    const double shift = quantity == TProfileQuantity::Temperature ? 273.15 : 0;
    g.VMin = std::numeric_limits<double>::infinity();
    g.VMax = -std::numeric_limits<double>::infinity();
    for (size_t j = 1; j < source.size(); ++j) {
        std::vector<double> row;
        for (size_t i = 1; i < record.Depths.size() && i < source[j].size(); ++i) {
            const double v = source[j][i] - shift;
            row.push_back(v);
            if (std::isfinite(v)) {
                g.VMin = std::min(g.VMin, v);
                g.VMax = std::max(g.VMax, v);
            }
        }
        row.resize(g.Depths.size(), std::numeric_limits<double>::quiet_NaN());
        g.Values.push_back(std::move(row));
    }
    g.VMax += 0.001;
    // The smallest depth that is not zero, less 0.01 unless that goes below zero.
    double d0 = std::numeric_limits<double>::infinity();
    for (double d : g.Depths) {
        if (d != 0) {
            d0 = std::min(d0, d);
        }
    }
    if (!std::isfinite(d0)) {
        d0 = 0;
    }
    g.XMin = d0 - 0.01 >= 0 ? d0 - 0.01 : (d0 < 0 ? d0 - 0.001 : d0);
    g.XMax = *std::max_element(g.Depths.begin(), g.Depths.end()) + 0.001;
    g.TMin = 1;
    g.TMax = static_cast<double>(source.size()) - 1 + 0.001;
    return g;
}

} // namespace tavix
