#include "tavix/pressure/GasProfiles.h"

#include "tavix/document/TestDataManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace tavix {

TGasProfileSeries ReadGasProfileSeries(TAbstractTavixFile& file) {
    TGasProfileSeries s;
    TTestDataManager list;
    list.LoadFromFile(file, true);
    const struct {
        const char* Code;
        std::vector<double>* Values;
        std::vector<double>* Times;
    } codes[] = {{"32.2", &s.Pressure, &s.PressureTime},
                 {"32.5", &s.WaterRate, &s.WaterRateTime},
                 {"32.6", &s.GasRate, &s.GasRateTime},
                 {"32.7", &s.Temperature, &s.TemperatureTime}};
    for (int i = 0; i < list.Count(); ++i) {
        for (const auto& code : codes) {
            if (list.GetItem(i).ParamCode != code.Code) {
                continue;
            }
            list.LoadData(file, i);
            const TTestDataRecord& r = list.GetItem(i).Data;
            const size_t n = std::min({static_cast<size_t>(std::max(r.Count, 0)),
                                       r.Value.empty() ? size_t(0) : r.Value.size() - 1,
                                       r.Time.empty() ? size_t(0) : r.Time.size() - 1});
            code.Values->assign(r.Value.begin() + 1, r.Value.begin() + 1 + static_cast<long>(n));
            code.Times->assign(r.Time.begin() + 1, r.Time.begin() + 1 + static_cast<long>(n));
        }
    }
    return s;
}

namespace {

// One series as (time, value) pairs in time order, the pairs of a time that is
// not finite left out.
std::vector<std::pair<double, double>> InTimeOrder(const std::vector<double>& times,
                                                   const std::vector<double>& values) {
    std::vector<std::pair<double, double>> points;
    for (size_t i = 0; i < std::min(times.size(), values.size()); ++i) {
        if (std::isfinite(times[i])) {
            points.emplace_back(times[i], values[i]);
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return points;
}

// The first point at or after t.
auto FirstAtOrAfter(const std::vector<std::pair<double, double>>& points, double t) {
    return std::lower_bound(points.begin(), points.end(), t,
                            [](const auto& p, double time) { return p.first < time; });
}

// The value at t, linear between the points around it; none outside them.
std::optional<double> ValueAt(const std::vector<std::pair<double, double>>& points, double t) {
    const auto after = FirstAtOrAfter(points, t);
    if (after == points.end()) {
        return std::nullopt;
    }
    if (after->first == t) {
        return after->second;
    }
    if (after == points.begin()) {
        return std::nullopt;
    }
    const auto before = std::prev(after);
    const double w = (t - before->first) / (after->first - before->first);
    return before->second + w * (after->second - before->second);
}

// The rate in force at t: that of the first row at or after t, once the table
// has begun (its first row's rate holds up to that row only); none after the
// last row.
std::optional<double> RateInForce(const std::vector<std::pair<double, double>>& rows, double t) {
    if (rows.empty() || t < rows.front().first) {
        return std::nullopt;
    }
    const auto row = FirstAtOrAfter(rows, t);
    if (row == rows.end()) {
        return std::nullopt;
    }
    return row->second;
}

} // namespace

TJoinedGasSeries JoinGasProfileSeries(const TGasProfileSeries& s) {
    const auto temperature = InTimeOrder(s.TemperatureTime, s.Temperature);
    const auto gas = InTimeOrder(s.GasRateTime, s.GasRate);
    const auto water = InTimeOrder(s.WaterRateTime, s.WaterRate);
    TJoinedGasSeries joined;
    for (const auto& [t, p] : InTimeOrder(s.PressureTime, s.Pressure)) {
        const auto heat = ValueAt(temperature, t);
        const auto qg = RateInForce(gas, t);
        const auto qw = RateInForce(water, t);
        if (!heat || !qg || !qw) {
            ++joined.LeftOut;
            continue;
        }
        joined.Time.push_back(t);
        joined.Pressure.push_back(p);
        joined.Temperature.push_back(*heat);
        joined.GasRate.push_back(*qg);
        joined.WaterRate.push_back(*qw);
    }
    return joined;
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

TGasPressureConRecord ComputeGasProfiles(const TJoinedGasSeries& series,
                                         const TGasProfileInputs& in) {
    TGasPressureConRecord record;
    GasPressureProfile(series.Pressure, series.Temperature, series.GasRate, series.WaterRate,
                       in.Twf, in.Hz, in.H0, in.D, in.Gamma, in.YN2, in.YCO2, in.YH2S,
                       static_cast<int>(std::trunc(in.Points)), !in.DryGas, record, in.Standard);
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
