#include "tavix/tools/DemoDocument.h"

#include "DemoPictures.h"
#include "DemoUserRoad.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/ExpIntegral.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Model.h"
#include "tavix/pressure/GradientSurvey.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace tavix {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::pair<std::string_view, TDemoState>, 4> StateNames{{
    {"new", TDemoState::New},
    {"imported", TDemoState::Imported},
    {"period", TDemoState::PeriodSelected},
    {"model", TDemoState::ModelChosen},
}};

constexpr std::array<std::pair<std::string_view, TDemoTest>, 8> TestNames{{
    {"buildup", TDemoTest::Buildup},
    {"drawdown", TDemoTest::Drawdown},
    {"two-rate", TDemoTest::TwoRate},
    {"pulse", TDemoTest::Pulse},
    {"interference", TDemoTest::Interference},
    {"micro-injection", TDemoTest::MicroInjection},
    {"gas-buildup", TDemoTest::GasBuildup},
    {"oil-water", TDemoTest::OilWater},
}};

// The fluids by name, in the order of their fluid kinds 0 to 9.
constexpr std::array<std::pair<std::string_view, TDemoFluid>, 10> FluidNames{{
    {"oil", TDemoFluid::Oil},
    {"water", TDemoFluid::Water},
    {"gas", TDemoFluid::Gas},
    {"oil-gas", TDemoFluid::OilGas},
    {"oil-water", TDemoFluid::OilWater},
    {"oil-gas-water", TDemoFluid::OilGasWater},
    {"coal-bed-gas", TDemoFluid::CoalBedGas},
    {"gas-water", TDemoFluid::GasWater},
    {"condensate", TDemoFluid::Condensate},
    {"condensate-water", TDemoFluid::CondensateWater},
}};

// The fluid properties entered for each fluid: base-parameter code and value
// (MPa, degrees Celsius, 1/MPa, mPa s, m3/m3, ppm). The phases of a fluid have
// their saturations ("2.5" oil, "2.6" water, "2.7" gas) summing to 1; the fluids
// of several phases take the values of their single phases.
using TBaseValues = std::vector<std::pair<std::string_view, double>>;
TBaseValues FluidValues(TDemoFluid fluid) {
    const TBaseValues oil = {{"2.4", 5e-4},   {"2.5", 1},      {"4.1", 1.2},
                             {"4.2", 1},      {"4.3", 1.2e-3}, {"4.9", 0.85},
                             {"5.3", 4.5e-4}, {"6.1", 0.7},    {"6.4", 0.003}};
    const TBaseValues water = {{"2.4", 5e-4},   {"2.6", 1},    {"4.3", 1e-3},
                               {"5.1", 1.02},   {"5.2", 0.45}, {"5.3", 4.5e-4},
                               {"5.35", 30000}, {"6.1", 0.7},  {"6.4", 0.003}};
    const TBaseValues gas = {{"2.4", 5e-4},  {"2.7", 1},     {"4.3", 1e-3}, {"5.3", 4.5e-4},
                             {"6.1", 0.65},  {"6.2", 4.6},   {"6.3", -70},  {"6.4", 4.2e-3},
                             {"6.5", 0.022}, {"6.6", 0.031}, {"6.7", 0.89}, {"5.35", 20000}};
    const TBaseValues condensate = {
        {"2.4", 5e-4},   {"2.5", 0.4},   {"2.7", 0.6},  {"4.1", 1.5},  {"4.2", 0.4},
        {"4.3", 2e-3},   {"4.4", 150},   {"4.8", 35},   {"4.9", 0.78}, {"5.3", 4.5e-4},
        {"5.35", 20000}, {"6.1", 0.75},  {"6.2", 4.5},  {"6.3", -40},  {"6.4", 4e-3},
        {"6.5", 0.025},  {"6.6", 0.028}, {"6.7", 0.95}, {"6.9", 3e-4}, {"6.12", 35}};
    // Later values replace earlier ones of the same code.
    auto join = [](std::initializer_list<const TBaseValues*> parts, const TBaseValues& last) {
        TBaseValues all;
        auto put = [&all](const std::pair<std::string_view, double>& v) {
            auto it = std::find_if(all.begin(), all.end(),
                                   [&](const auto& x) { return x.first == v.first; });
            if (it == all.end()) {
                all.push_back(v);
            } else {
                it->second = v.second;
            }
        };
        for (const TBaseValues* p : parts) {
            std::for_each(p->begin(), p->end(), put);
        }
        std::for_each(last.begin(), last.end(), put);
        return all;
    };
    switch (fluid) {
    case TDemoFluid::Oil:
        return oil;
    case TDemoFluid::Water:
        return water;
    case TDemoFluid::Gas:
    case TDemoFluid::CoalBedGas:
        return gas;
    case TDemoFluid::Condensate:
        return condensate;
    case TDemoFluid::OilGas:
        return join({&oil, &gas}, {{"2.5", 0.8}, {"2.6", 0}, {"2.7", 0.2}, {"4.4", 80}});
    case TDemoFluid::OilWater:
        return join({&water, &oil}, {{"2.5", 0.7}, {"2.6", 0.3}, {"2.7", 0}});
    case TDemoFluid::OilGasWater:
        return join({&water, &gas, &oil},
                    {{"2.5", 0.6}, {"2.6", 0.25}, {"2.7", 0.15}, {"4.4", 80}, {"6.1", 0.65}});
    case TDemoFluid::GasWater:
        return join({&water, &gas}, {{"2.5", 0}, {"2.6", 0.3}, {"2.7", 0.7}});
    case TDemoFluid::CondensateWater:
        return join({&water, &condensate}, {{"2.5", 0.3}, {"2.6", 0.2}, {"2.7", 0.5}});
    }
    return {};
}

bool IsCondensate(TDemoFluid fluid) {
    return fluid == TDemoFluid::Condensate || fluid == TDemoFluid::CondensateWater;
}

void SetModelParam(TModel& model, std::string_view code, double value) {
    TParam* param = model.Params.FindByCode(code);
    if (!param) {
        throw std::logic_error("the model " + model.ModelCode + " has no parameter " +
                               std::string(code));
    }
    param->Value = value;
    param->MatchValue = value;
}

// The micro-injection test: pumping time (min), rate (m3/d, injection
// negative), pressures (MPa) and the closure as a multiple of tp after shut-in.
constexpr double MiPumping = 10.0;
constexpr double MiRate = -288.0; // 2 m3 in 10 min
constexpr double MiIsip = 42.0;
constexpr double MiPstar = 1.6;
constexpr double MiClosure = 1.5;

// Nolte's G for a fracture area growing linearly in time.
double NolteG1(double d) {
    return 4.0 / std::numbers::pi *
           (4.0 / 3.0 * (std::pow(1 + d, 1.5) - std::pow(d, 1.5)) - 4.0 / 3.0);
}

// Samples per flow period, spaced evenly in the logarithm of the elapsed time.
constexpr int SamplesPerPeriod = 60;
constexpr double FirstSample = 1e-3; // h after the rate change

// The pressure drop at t (h) for the rate steps before it.
double PressureDrop(const TDemoRecord& r, const TDemoReservoir& w, double t) {
    const double radius = r.ObservationSpacing > 0 ? r.ObservationSpacing : w.WellRadius;
    const double skin = r.ObservationSpacing > 0 ? 0.0 : w.Skin;
    const double timeFactor =
        3.6 * w.Permeability /
        (w.Porosity * w.Viscosity * w.Compressibility * radius * radius); // 1/h
    double drop = 0;
    for (size_t j = 1; j < r.Rates.size(); ++j) {
        const double dq = r.Rates[j] - r.Rates[j - 1];
        const double dt = t - r.RateTimes[j - 1];
        if (dq == 0 || dt <= 0) {
            continue;
        }
        const double tD = timeFactor * dt;
        const double pD = 0.5 * ExpIntegralE1(1.0 / (4.0 * tD)) + skin;
        drop += dq * pD;
    }
    // kh/(0.001842 q mu B) per unit rate.
    return drop * 0.001842 * w.Viscosity * w.VolumeFactor / (w.Permeability * w.Thickness);
}

TTestDataRecord Record(const std::vector<double>& t, const std::vector<double>& v) {
    TTestDataRecord r;
    r.Count = static_cast<int>(t.size()) - 1;
    r.Time = t;
    r.Value = v;
    return r;
}

// The band of the short-term analysis over the period's points from 0.5 h to 2 h.
void StoreShortTermBand(TDataManager& document, const TData& r, int periodType) {
    int first = 0, last = 0;
    for (int i = 1; i <= r.Count; ++i) {
        const double t = r.DT[static_cast<size_t>(i)];
        if (first == 0 && t >= 0.5)
            first = i;
        if (t <= 2)
            last = i;
    }
    for (const auto& [code, point] : {std::pair{"42.3", first}, std::pair{"42.4", last}}) {
        TParam param(code);
        param.Value = point;
        param.Selected = true;
        SaveResultParam(*document.DocumentFile, param, 92, 0, 10 + periodType);
    }
}

// The bands of the pressure calculation: Hu's method over the period's points
// from 2 h to 20 h, the semi-log method from 1 h to 10 h.
void StorePressureBands(TDataManager& document, const TData& r) {
    for (const auto& [method, from, to] : {std::tuple{82, 2.0, 20.0}, std::tuple{81, 1.0, 10.0}}) {
        int first = 0, last = 0;
        for (int i = 1; i <= r.Count; ++i) {
            const double t = r.DT[static_cast<size_t>(i)];
            if (first == 0 && t >= from)
                first = i;
            if (t <= to)
                last = i;
        }
        for (const auto& [code, point] : {std::pair{"71.1", first}, std::pair{"71.2", last}}) {
            TParam param(code);
            param.Value = point;
            param.Selected = true;
            SaveResultParam(*document.DocumentFile, param, 2, 0, method);
        }
    }
}

// The multi-well ranges over the period's points from 1 h to 10 h and from
// 0.05 h to 0.5 h (series points from 0).
void StoreMultiWellRanges(TDataManager& document, const TData& r) {
    const auto range = [&r](double t1, double t2) {
        int first = -1, last = -1;
        for (int i = 1; i <= r.Count; ++i) {
            const double t = r.DT[static_cast<size_t>(i)];
            if (first < 0 && t >= t1)
                first = i - 1;
            if (t <= t2)
                last = i - 1;
        }
        return std::pair{first, last};
    };
    const auto [c1, c2] = range(1, 10);
    const auto [s1, s2] = range(0.05, 0.5);
    const std::tuple<const char*, int, int, int> rows[] = {
        {"42.3", 2, 91, c1}, {"42.4", 2, 91, c2}, {"42.5", 8, 92, s1}, {"42.6", 8, 92, s2}};
    for (const auto& [code, chart, method, point] : rows) {
        TParam param(code);
        param.Value = point;
        param.Selected = true;
        SaveResultParam(*document.DocumentFile, param, chart, 0, method);
    }
}

void SetBase(TDataManager& document, std::string_view code, double value) {
    TParam* param = document.BaseData.BaseParams.FindByCode(code);
    if (!param) {
        throw std::logic_error("the base data have no parameter " + std::string(code));
    }
    param->Value = value;
    param->MatchValue = value;
}

// The gauge file's two columns as imported test-data sets, of the kinds the data
// reception gives a pressure and a rate; the pressure set is the one chosen for
// the analysis. Returns the pressure set's table name.
// A second pressure gauge on the same well: sampled half-way between the first
// gauge's samples, reading 0.02 MPa high with a drift of 0.001 MPa per hour.
void ImportSecondGauge(TDataManager& document, const TDemoRecord& r) {
    TAbstractTavixFile& file = *document.DocumentFile;
    std::vector<std::string> tables;
    document.TestData.AddDataSets(file, "demo-gauge-2.txt", {"", "32.2"}, {0, 10}, tables);
    std::vector<double> t{0}, p{0};
    for (size_t i = 1; i + 1 < r.Times.size(); ++i) {
        if (r.Times[i + 1] > r.Times[i]) {
            t.push_back(0.5 * (r.Times[i] + r.Times[i + 1]));
            p.push_back(0.5 * (r.Pressures[i] + r.Pressures[i + 1]) + 0.02 + 0.001 * t.back());
        }
    }
    file.AddOriginalData(Record(t, p), tables[1]);
    file.SetTestTableSelected(tables[1], true);
    document.TestData.LoadFromFile(file, false);
}

// The gauge's temperature and casing pressure beside its pressure, at its times.
void ImportGaugeSeries(TDataManager& document, const TDemoRecord& r) {
    TAbstractTavixFile& file = *document.DocumentFile;
    std::vector<std::string> tables;
    document.TestData.AddDataSets(file, "demo-gauge-series.txt", {"", "32.7", "32.9"}, {0, 10, 10},
                                  tables);
    const double initial = r.Pressures.size() > 1 ? r.Pressures[1] : 0;
    std::vector<double> temperature{0}, casing{0};
    for (size_t i = 1; i < r.Times.size(); ++i) {
        temperature.push_back(80 + 0.5 * (initial - r.Pressures[i]));
        casing.push_back(r.Pressures[i] - 6);
    }
    file.AddOriginalData(Record(r.Times, temperature), tables[1]);
    file.AddOriginalData(Record(r.Times, casing), tables[2]);
    file.SetTestTableSelected(tables[1], true);
    file.SetTestTableSelected(tables[2], true);
    document.TestData.LoadFromFile(file, false);
}

std::string ImportGauge(TDataManager& document, const TDemoRecord& r, bool temperature) {
    TAbstractTavixFile& file = *document.DocumentFile;
    std::vector<std::string> tables;
    std::vector<std::string> codes{"", "32.2", "32.3"};
    std::vector<int> kinds{0, 10, 11};
    if (temperature) {
        codes.push_back("32.7");
        kinds.push_back(12);
    }
    document.TestData.AddDataSets(file, "demo-gauge.txt", codes, kinds, tables);
    if (temperature) {
        std::vector<double> t{0}, value{0};
        for (size_t i = 1; i < r.Times.size(); ++i) {
            if (i == 2 && r.Times.size() > 2) {
                t.push_back(0.5 * (r.Times[1] + r.Times[2]));
                value.push_back(79);
            }
            if (i % 7 != 0) {
                t.push_back(r.Times[i]);
                value.push_back(DemoGaugeTemperature(i));
            }
        }
        file.AddOriginalData(Record(t, value), tables[3]);
    }
    std::vector<double> rates(r.Times.size(), 0.0);
    for (size_t i = 1; i < r.Times.size(); ++i) {
        for (size_t k = 1; k + 1 < r.RateTimes.size(); ++k) {
            if (r.Times[i] > r.RateTimes[k] && r.Times[i] <= r.RateTimes[k + 1]) {
                rates[i] = r.Rates[k + 1];
            }
        }
    }
    file.AddOriginalData(Record(r.Times, r.Pressures), tables[1]);
    file.AddOriginalData(Record(r.Times, rates), tables[2]);
    file.SetTestTableSelected(tables[1], true);
    document.TestData.LoadFromFile(file, false);

    TAnalysisDataManager& a = document.AnalysisData;
    a.RateHistory = Record(r.RateTimes, r.Rates);
    a.PressureHistory = Record(r.Times, r.Pressures);
    a.CurrentData = a.PressureHistory;
    // The flow periods as the alignment to the pressure samples leaves them.
    TFlowHistoryRecord& x = a.ExRateHistory;
    const size_t n = r.RateTimes.size();
    x.Count = static_cast<int>(n) - 1;
    x.Time = r.RateTimes;
    x.Q = r.Rates;
    x.P.assign(n, 0.0);
    for (size_t k = 1; k < n; ++k) {
        x.P[k] = r.RatePressures[k];
    }
    x.GOR.assign(n, 0.0);
    x.Fw.assign(n, 0.0);
    x.FlowType.assign(n, -1);
    x.Used.assign(n, false);
    x.Qgn.assign(n, 0.0);
    x.Vap.assign(n, 0.0);
    return tables[1];
}

// The flowing-gradient survey's well: a gas column from the wellhead (5 MPa) to
// 1000 m, oil to 2000 m and water below; each column's pressure (MPa) at depth
// (m) on its straight line, and the well's.
double GasColumn(double depth) {
    return 5 + 0.0025 * depth;
}
double OilColumn(double depth) {
    return GasColumn(1000) + 0.0078 * (depth - 1000);
}
double WaterColumn(double depth) {
    return OilColumn(2000) + 0.0098 * (depth - 2000);
}
double SurveyPressure(double depth) {
    return depth <= 1000 ? GasColumn(depth) : depth <= 2000 ? OilColumn(depth) : WaterColumn(depth);
}

// Imports one source's columns (after the time) with their records of times t.
void ImportSource(TDataManager& document, const std::string& source,
                  const std::vector<std::string>& codes, const std::vector<int>& kinds,
                  const std::vector<double>& t, const std::vector<std::vector<double>>& values) {
    TAbstractTavixFile& file = *document.DocumentFile;
    std::vector<std::string> tables;
    document.TestData.AddDataSets(file, source, codes, kinds, tables);
    for (size_t j = 0; j < values.size(); ++j) {
        file.AddOriginalData(Record(t, values[j]), tables[j + 1]);
    }
}

// The sources of the pressure tools (TDemoDocumentSpec::PressureSurveys).
void ImportPressureSurveys(TDataManager& document) {
    // The gradient survey: 13 stops every 250 m, 0.35 h each, 0.15 h between
    // them; a sample every 0.05 h. The stops' rows are read at 0.2 h into each.
    std::vector<double> t{0}, p{0}, temperature{0};
    TGradientState state;
    state.HasSecond = true;
    for (int i = 1; i <= 13 * 10; ++i) {
        const int stop = (i - 1) / 10;
        const double into = 0.05 * ((i - 1) % 10);
        const double depth = std::min(3000.0, 250 * (stop + std::max(0.0, into - 0.35) / 0.15));
        t.push_back(0.05 * i);
        p.push_back(SurveyPressure(depth));
        temperature.push_back(20 + 0.03 * depth);
        if ((i - 1) % 10 == 4) {
            state.Rows.push_back({depth, t.back(), p.back(), temperature.back()});
        }
    }
    ImportSource(document, "demo-gradient.txt", {"", "32.2", "32.7"}, {0, 10, 12}, t,
                 {p, temperature});
    // The gas, oil and water lines over their stops and a stop beyond, the oil
    // gradient and the gas-oil crossing in the result boxes.
    const auto line = [](double (*column)(double), double top, double bottom) {
        return TGradientLine{column(top), top, column(bottom), bottom};
    };
    state.Pressure = {line(GasColumn, 0, 1250), line(OilColumn, 750, 2250),
                      line(WaterColumn, 1750, 3000)};
    state.TLineType = 2;
    state.TInterType = 1;
    state.Slope = 0.0078;
    state.Intercept = OilColumn(0);
    state.Depth = 1000;
    state.P = GasColumn(1000);
    document.BaseData.MultiphaseSettings.MTLTDU.push_back(
        {"demo-gradient.txt", BuildGradientState(state)});

    // The fluid-level shots of a pumping well: once a day, the level rising from
    // 860 m to 780 m as the casing pressure builds from 1.2 to 1.65 MPa.
    std::vector<double> days{0}, level{0}, casing{0};
    for (int k = 1; k <= 10; ++k) {
        days.push_back(24.0 * k);
        level.push_back(860 - 8.0 * (k - 1));
        casing.push_back(1.2 + 0.05 * (k - 1));
    }
    ImportSource(document, "demo-fluid-level.txt", {"", "32.8", "32.9"}, {0, 13, 15}, days,
                 {level, casing});

    // A gas well's wellhead record, every 2 h for two days: pressure, temperature,
    // and the water and gas rates under the codes the gas profiles read them by
    // ("32.5" water, "32.6" gas). Imported last, so that its pressure is the one
    // the profiles take.
    std::vector<double> hours{0}, head{0}, heat{0}, water{0}, gas{0};
    for (int k = 1; k <= 24; ++k) {
        const double x = (k - 1) / 23.0;
        hours.push_back(2.0 * k);
        head.push_back(14 - 2.5 * x + 0.3 * std::sin(6 * x));
        heat.push_back(28 + 9 * x);
        water.push_back(3 + 2 * x);
        gas.push_back(6e4 + 4e4 * x);
    }
    ImportSource(document, "demo-wellhead.txt", {"", "32.2", "32.7", "32.5", "32.6"},
                 {0, 10, 12, 18, 19}, hours, {head, heat, water, gas});
    document.TestData.LoadFromFile(*document.DocumentFile, false);
}

} // namespace

std::optional<TDemoState> DemoStateNamed(std::string_view name) {
    for (const auto& [n, state] : StateNames) {
        if (n == name) {
            return state;
        }
    }
    return std::nullopt;
}

std::optional<TDemoTest> DemoTestNamed(std::string_view name) {
    for (const auto& [n, test] : TestNames) {
        if (n == name) {
            return test;
        }
    }
    return std::nullopt;
}

std::optional<TDemoFluid> DemoFluidNamed(std::string_view name) {
    for (size_t kind = 0; kind < FluidNames.size(); ++kind) {
        if (FluidNames[kind].first == name || std::to_string(kind) == name) {
            return FluidNames[kind].second;
        }
    }
    return std::nullopt;
}

int DemoFluidKind(TDemoFluid fluid) {
    for (size_t kind = 0; kind < FluidNames.size(); ++kind) {
        if (FluidNames[kind].second == fluid) {
            return static_cast<int>(kind);
        }
    }
    return 0;
}

std::vector<std::string_view> DemoFluidNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : FluidNames) {
        names.push_back(entry.first);
    }
    return names;
}

std::vector<std::string_view> DemoStateNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : StateNames) {
        names.push_back(entry.first);
    }
    return names;
}

std::vector<std::string_view> DemoTestNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : TestNames) {
        names.push_back(entry.first);
    }
    return names;
}

namespace {

// Two casing strings (244.5 mm to 1500 m, 177.8 mm to 2600 m), 62 mm tubing to
// 2400 m, two perforated intervals (mid-depth 2481.25 m), 30 C at the head and
// 90 C at the mid-depth; the deviated well builds angle below 1000 m.
std::string DemoWellboreJson(TDemoWellbore wellbore) {
    const char* survey = wellbore == TDemoWellbore::Deviated
                             ? "1000,1000,0,1600,1560,21.04,2200,2020,39.94,2600,2300,45.57"
                             : "";
    return std::string(R"({"Base":{"Casing":[0,1500,224.4,0.01524,1500,2600,157.1,0.01524],)"
                       R"("Tubing":[2400,62,73,0.01524],)"
                       R"("Perforation":[2450,2460,2455,100,25,2480,2500,2490,300,75],)"
                       R"("LTLJ":0,"YJMX":0,"CCZS":2481.25,"FJYJ":0,"JTFD":50},)"
                       R"("Temperature":{"Type":1,"JKWD":30,"JDWD":90},"Borehole":[)") +
           survey + "]}";
}

} // namespace

namespace {

// The pressure change from the start of the selected period and its derivative
// over the logarithm of the elapsed time (central differences, one-sided at the
// ends), stored as lines 3 and 4 of the log-log plot.
void WriteMatchedLines(TDataManager& document, const TDemoRecord& r) {
    const auto k = static_cast<size_t>(r.SelectedPeriod);
    const double start = r.RateTimes[k], end = r.RateTimes[k + 1];
    TaryDouble dt{0}, dp{0};
    for (size_t i = 1; i < r.Times.size(); ++i) {
        if (r.Times[i] > start && r.Times[i] <= end) {
            dt.push_back(r.Times[i] - start);
            dp.push_back(std::fabs(r.Pressures[i] - r.RatePressures[k]));
        }
    }
    const size_t n = dt.size() - 1;
    if (n < 2) {
        return;
    }
    TaryDouble d(dt.size(), 0.0);
    for (size_t i = 1; i <= n; ++i) {
        const size_t a = i > 1 ? i - 1 : i, b = i < n ? i + 1 : i;
        d[i] = (dp[b] - dp[a]) / std::log(dt[b] / dt[a]);
    }
    const int count = static_cast<int>(n);
    document.DocumentFile->WriteLine(3, 92, 0, 3, "实际压差", "255", 0, 0, {count, dt, dp});
    document.DocumentFile->WriteLine(4, 92, 0, 3, "实际压力导数", "16711680", 0, 0, {count, dt, d});
}

// The chart pictures the analysis windows would store, each tinted its own shade;
// the conventional plot's picture as an EMF, as an older document holds it.
void WriteChartPictures(TDataManager& document, const std::string& language) {
    int shade = 250;
    for (const TDemoPicture& p : DemoChartPictures()) {
        const std::string name = p.ChartName;
        const bool emf = p.AnalMethTypeId == 1 && name == "TBDSTChart";
        const std::string bytes = emf ? word::demo::MakeChartEmf(160, 120)
                                      : word::demo::MakeChartPng(640, 480, 96, shade);
        shade -= 6;
        document.DocumentFile->WriteChartPicture(
            std::vector<uint8_t>(bytes.begin(), bytes.end()), p.ChartTypeId, p.AnalMethTypeId,
            p.CoorTypeId, p.ChartName, language == "english" ? p.EnglishTitle : p.ChartTitle,
            emf ? "emf" : "png");
    }
}

} // namespace

const std::vector<TDemoPicture>& DemoChartPictures() {
    static const std::vector<TDemoPicture> list = {
        {91, 0, 0, "TWYCSDSTChart", "双对数诊断图", "Log-log diagnostic plot"},
        {8, 0, 1, "TBDSTChart", "半对数图", "Semilog plot"},
        {1, 0, 1, "TCSQTChart", "直角坐标图", "Cartesian plot"},
        {2, 0, 3, "TYYCSDSTChart", "双对数图", "Log-log plot"},
        {8, 0, 3, "TBDSTChart", "模拟分析半对数图", "Simulation semilog plot"},
        {1, 0, 3, "TCSQTChart", "历史拟合图", "History match plot"},
        {91, 0, 3, "TWYCSDSTChart", "无因次双对数图", "Dimensionless log-log plot"},
    };
    return list;
}

double MicroInjectionPressure(double minutes) {
    const double pi = 30.0;
    if (minutes <= MiPumping) {
        return pi + (MiIsip - pi) * std::sqrt(std::max(minutes, 0.0) / MiPumping);
    }
    const double d = minutes / MiPumping - 1;
    if (d <= MiClosure) {
        return MiIsip - MiPstar * NolteG1(d);
    }
    const auto radial = [](double t) { return 0.5 * std::log(t / (t - MiPumping)); };
    const double tc = MiPumping * (1 + MiClosure);
    return MiIsip - MiPstar * NolteG1(MiClosure) - 2.0 * (radial(tc) - radial(minutes));
}

TDemoRecord MakeDemoRecord(TDemoTest test, const TDemoReservoir& reservoir, int samples) {
    const int perPeriod = samples > 1 ? samples : SamplesPerPeriod;
    TDemoRecord r;
    // Index 0 of every array is unused, as in the document's records.
    switch (test) {
    case TDemoTest::Buildup:
        r.RateTimes = {0, 0, reservoir.ProducingTime, reservoir.ProducingTime + 48};
        r.Rates = {0, 0, 100, 0};
        r.SelectedPeriod = 2;
        break;
    case TDemoTest::Drawdown:
        r.RateTimes = {0, 0, 48};
        r.Rates = {0, 0, 100};
        r.SelectedPeriod = 1;
        break;
    case TDemoTest::TwoRate:
        r.RateTimes = {0, 0, reservoir.ProducingTime, reservoir.ProducingTime + 48};
        r.Rates = {0, 0, 100, 50};
        r.SelectedPeriod = 2;
        break;
    case TDemoTest::Pulse:
        r.RateTimes = {0, 0, 5, 10, 15, 20, 25, 30, 35, 50};
        r.Rates = {0, 0, 50, 0, 50, 0, 50, 0, 50, 0};
        r.ObservationSpacing = 200;
        r.SelectedPeriod = 2;
        break;
    case TDemoTest::Interference:
        r.RateTimes = {0, 0, 24, 72};
        r.Rates = {0, 0, 50, 0};
        r.ObservationSpacing = 200;
        r.SelectedPeriod = 2;
        break;
    case TDemoTest::GasBuildup:
    case TDemoTest::OilWater:
        return ReadGaugeFileRecord(test);
    case TDemoTest::MicroInjection:
        r.RateTimes = {0, 0, MiPumping / 60, 6};
        r.Rates = {0, 0, MiRate, 0};
        r.SelectedPeriod = 2;
        break;
    }
    r.Times = {0, 0};
    for (size_t k = 1; k + 1 < r.RateTimes.size(); ++k) {
        const double start = r.RateTimes[k];
        const double length = r.RateTimes[k + 1] - start;
        if (r.ObservationSpacing > 0) {
            // An observation gauge read every 0.1 h.
            const int steps = static_cast<int>(std::lround(length / 0.1));
            for (int i = 1; i <= steps; ++i) {
                r.Times.push_back(start + 0.1 * i);
            }
            continue;
        }
        for (int i = 0; i < perPeriod; ++i) {
            const double f = static_cast<double>(i) / (perPeriod - 1);
            r.Times.push_back(start + FirstSample * std::pow(length / FirstSample, f));
        }
    }
    r.Pressures.assign(r.Times.size(), 0.0);
    const TDemoReservoir& w = reservoir;
    const double drift = w.NeighbourRate * w.VolumeFactor /
                         (24 * w.Porosity * w.Compressibility * w.Thickness * w.Area);
    const auto pressureAt = [&](double t) {
        return test == TDemoTest::MicroInjection
                   ? MicroInjectionPressure(60 * t)
                   : w.InitialPressure - PressureDrop(r, w, t) - drift * t;
    };
    for (size_t i = 1; i < r.Times.size(); ++i) {
        r.Pressures[i] = pressureAt(r.Times[i]);
    }
    r.RatePressures.assign(r.RateTimes.size(), 0.0);
    for (size_t k = 1; k < r.RateTimes.size(); ++k) {
        r.RatePressures[k] = pressureAt(r.RateTimes[k]);
    }
    // The pressure over the selected period decides its type (no injection here).
    const auto k = static_cast<size_t>(r.SelectedPeriod);
    r.SelectedPeriodType = r.RatePressures[k + 1] < r.RatePressures[k] ? 1 : 2;
    return r;
}

const std::vector<TDemoResult>& DemoStoredResults() {
    static const std::vector<TDemoResult> results = {
        {"17.3", 8, 1, 0.0512},  {"17.2", 8, 1, 2.13},   {"17.15", 8, 1, 0.427},
        {"17.3", 91, 3, 0.05},   {"17.2", 91, 3, 2.0},   {"17.2", 1, 1, 2.2},
        {"17.11", 8, 81, 29.87}, {"17.11", 8, 83, 29.9}, {"17.5", 8, 91, 0.6},
        {"17.5", 8, 92, 0.62},   {"17.2", 8, 11, 1.9},
    };
    return results;
}

namespace {

// The inputs of the micro-injection test as a successful computation stores
// them, and after-closure segments on Nolte's time functions at the closure.
void StoreMicroInjectionInputs(TBaseDataManager& b) {
    TMicroInjectionRecord& m = b.MicroInjectionParams;
    m.V = std::fabs(MiRate) * MiPumping / 1440, m.tp = MiPumping, m.h = 10, m.hf = 20;
    m.n = 0.6, m.v1 = 0.25, m.E = 25000, m.a = 0.35, m.Ka = 1.5, m.alpha = 1;
    m.fmodel = "PKN";
    char gc[32];
    std::snprintf(gc, sizeof gc, "%.15g", NolteG1(MiClosure));
    m.Gc = gc;
    m.fBool = true;
    const double tc = MiPumping * (1 + MiClosure);
    const auto lt = [tc](double t) { return 2 / std::numbers::pi * std::asin(std::sqrt(tc / t)); };
    const auto rt = [tc](double t) {
        return 0.25 * std::log1p(16 / (std::numbers::pi * std::numbers::pi) * tc / (t - tc));
    };
    b.SlopePeriods = {lt(30), lt(60), rt(120), rt(300), 0.01, 0.1};
}

void WriteReportData(TDataManager& document) {
    TBaseDataManager& b = document.BaseData;
    b.WellBaseInfo.WellSort = "采油井（自喷）";
    b.WellBaseInfo.WellOfOilField = "Demo Oilfield";
    b.WellBaseInfo.AreaName = "North block";
    b.WellBaseInfo.LayerName = "S3";
    b.TestInfos.TestDate = "2024-05-06";
    b.TestInfos.StartTime = "08:30:00";
    b.TestInfos.Cs_Company = "Demo Testing";
    b.TestInfos.Jc_Code = "JC-7";
    b.TestInfos.Zl_Opinion = "合格";
    b.InstrumentInfo = {"Gauge", "Quartz", "Q-1", "Demo Instruments", "60", "0.02", "150", "0.1"};
    b.OthersInfo.ReportID = "Demo-1 buildup report";
    b.OthersInfo.Block = "Block 3";
    b.OthersInfo.JsDate = "2024-06-01";
    b.OthersInfo.JsRen = "Interpreter";
    b.OthersInfo.Intention = "Permeability, skin and reservoir pressure.";
    b.OthersInfo.Explain = "Radial flow from 2 h on.";
    b.OthersInfo.AdviceMemo = "No stimulation needed.";
    b.ProduceInfo1 = {{"1", "2024-04-01", "2", "30", "", "", "", "1"},
                      {"2", "2024-04-15", "2", "28", "", "", "", "1"}};
    b.Course = {{"2024-05-06", "08:30", "Well shut in"}, {"2024-05-08", "08:30", "Gauge pulled"}};
    b.YYMCsData = {{"2024-05-06", "09:00", "0.5", "1", "820", "18.2"}};
    b.OilAndWater = {{"0.2", "0", "1"}, {"0.5", "0.1", "0.3"}, {"0.8", "0.5", "0"}};
    b.LayerInfoOil = {
        {"S3-1", "1", "1500", "4.2", "4.5", "", "0.5", "0.9", "", "", "", "oil", "12", "0.3"},
        {"S3-2", "2", "1510", "5.8", "6.0", "", "0.4", "0.8", "", "", "", "oil", "15", "0.4"}};
    b.LYLWTD = {{"1000", "20.1", "0.0085", "60", "0.03"}};
    b.GJQLYLW = {{"2024-05-05", "Gauge", "1450", "25.2", "75"}};
    b.JYJWTD = {{"1000", "24.9", "0.0086", "61", "0.03"}};
    b.GJJYJW = {{"2024-05-08", "Gauge", "1450", "29.8", "76"}};
}

// The pulse-test window's state after pulse 5 was analysed (the cycle 20-30 h,
// the lag from 25 h to the extremum at 29 h, the tangent through 24 h and 34 h),
// and the type-curve window's state with the first period's data laid on the
// line source where they belong.
void WriteSpecialTestStates(TDataManager& document, const TDemoRecord& r, TDemoTest test,
                            const TDemoReservoir& w) {
    using TJson = nlohmann::json;
    const auto pressureAt = [&](double t) {
        for (size_t i = 1; i < r.Times.size(); ++i) {
            if (std::abs(r.Times[i] - t) < 1e-9) {
                return r.Pressures[i];
            }
        }
        throw std::logic_error("no demonstration sample at the time");
    };
    MultiphaseFlowDataRecord& m = document.BaseData.MultiphaseSettings;
    if (test == TDemoTest::Pulse) {
        TJson segments = TJson::array();
        for (size_t i = 1; i + 1 < r.RateTimes.size(); ++i) {
            const int band = i == 5 ? 1 : i == 6 ? 2 : 0;
            segments.push_back({static_cast<int>(i), r.RateTimes[i], r.Rates[i], r.RateTimes[i + 1],
                                r.Rates[i + 1], band != 0, band});
        }
        const TJson points = {{24.0, pressureAt(24), true},
                              {34.0, pressureAt(34), true},
                              {29.0, pressureAt(29), false}};
        m.TPTJson = TJson{{"WellSpacing", r.ObservationSpacing},
                          {"TAPSData", segments},
                          {"IStartHoldup", 25.0},
                          {"IEndHoldup", 29.0},
                          {"TAPP", points},
                          {"AnalyticalMethod", 0},
                          {"PulsePeriodID", 4},
                          {"ImpluseParams", {0, 0, 0, 0}}}
                        .dump();
    } else if (test == TDemoTest::Interference) {
        const double spacing = r.ObservationSpacing, q = r.Rates[2] - r.Rates[1];
        const double flow = w.Permeability * w.Thickness / w.Viscosity;
        const double xShift = 3.6 * w.Permeability /
                              (w.Porosity * w.Viscosity * w.Compressibility * spacing * spacing);
        const double yShift = flow / (0.001842 * q * w.VolumeFactor);
        std::vector<double> time, data, dt, dp;
        for (size_t i = 1; i < r.Times.size() && r.Times[i] <= r.RateTimes[2] + 1e-9; ++i) {
            time.push_back(r.Times[i]);
            data.push_back(r.Pressures[i]);
            if (time.size() > 1) {
                dt.push_back((time.back() - time.front()) * xShift);
                dp.push_back(std::abs(data.back() - data.front()) * yShift);
            }
        }
        const double storage = w.Porosity * w.Compressibility * w.Thickness;
        m.TITJPJson = TJson{
            {"Excitability", q},
            {"WellSpacing", spacing},
            {"iStart", time.front()},
            {"iEnd", time.back()},
            {"FitPlateType", 0},
            {"Time", time},
            {"Data", data},
            {"DT", dt},
            {"DP", dp},
            {"InterferenceParams", {flow, w.Permeability, storage}},
            {"InterferenceQ",
             q}}.dump();
        // The extremum window: from 12 h to the lowest pressure after the shut-in,
        // with the reservoir's diffusivity and permeability.
        size_t low = 0;
        for (size_t i = 1; i < r.Times.size(); ++i) {
            if (r.Times[i] > r.RateTimes[2] && (low == 0 || r.Pressures[i] < r.Pressures[low])) {
                low = i;
            }
        }
        const double eta = w.Permeability / (w.Porosity * w.Viscosity * w.Compressibility);
        const TJson results = {
            eta, w.Permeability, r.RateTimes[1], r.RateTimes[2], 12.0, r.Times[low], q, q};
        m.TITEAJson = TJson{
            {"WellSpacing", spacing},
            {"StartPE", 12.0},
            {"EndPE", r.Times[low]},
            {"InterferenceParams",
             results}}.dump();
    }
}

void WriteStoredResults(TDataManager& document, std::string_view language,
                        std::string_view unitSystem) {
    for (const TDemoResult& r : DemoStoredResults()) {
        TParam p(r.Code);
        p.SetLanguage(language);
        p.SetUnitSystem(unitSystem);
        p.Value = r.Value;
        // Filed as the analyses file them: a result to show, a model parameter
        // that was fitted (the matching window ticks every one).
        p.Selected = true;
        SaveResultParam(*document.DocumentFile, p, r.ChartTypeId, 0, r.AnalMethTypeId);
    }
}

} // namespace

// Long by design: the document made as a user makes it, the gauge imported, the
// well's values typed and the period chosen, each state one more block in that
// order; it is then saved and opened again as the program would.
void WriteDemoDocument(TDocumentSession& session, const fs::path& file,
                       const TDemoDocumentSpec& spec) {
    std::error_code ec;
    fs::remove(file, ec);
    session.New(file);
    if (IsGaugeFileTest(spec.Test)) {
        BuildGaugeFileDemo(session, spec);
        session.SetModified(true);
        session.Save();
        session.Close();
        session.Open(file);
        return;
    }
    TDataManager& document = *session.DataManager();
    TCurrentState& state = session.CurrentState;
    document.BaseData.WellBaseInfo.LiquidType = DemoFluidKind(spec.Fluid);
    document.BaseData.WellBaseInfo.WellType = spec.WellKind;
    document.BaseData.TestInfos.TestWellType = spec.TestWellType;
    if (spec.State != TDemoState::New) {
        const TDemoRecord r =
            spec.Record ? *spec.Record : MakeDemoRecord(spec.Test, spec.Reservoir, spec.Samples);
        state.CurrentTableName = ImportGauge(document, r, spec.GaugeTemperature);
        if (spec.SecondGauge) {
            ImportSecondGauge(document, r);
        }
        if (spec.GaugeSeries) {
            ImportGaugeSeries(document, r);
        }
        if (spec.PressureSurveys) {
            ImportPressureSurveys(document);
        }
        if (spec.State == TDemoState::PeriodSelected || spec.State == TDemoState::ModelChosen) {
            const TDemoReservoir& w = spec.Reservoir;
            SetBase(document, "1.1", w.WellRadius);
            // "1.1" stands twice in the list: the radius the models use first,
            // the radius as the user entered it last.
            document.BaseData.BaseParams[149].Value = w.WellRadius;
            document.BaseData.WellBaseInfo.WellName = "Demo-1";
            SetBase(document, "1.2", w.Area);
            SetBase(document, "2.1", w.Thickness);
            SetBase(document, "2.2", w.Porosity);
            SetBase(document, "2.3", w.Compressibility);
            SetBase(document, "2.8", w.InitialPressure);
            SetBase(document, "2.9", w.Temperature);
            SetBase(document, "2.11", w.ShapeFactor);
            SetBase(document, "3.2", w.VolumeFactor);
            SetBase(document, "3.3", w.Viscosity);
            // The fluid's properties as typed by the user: no property is
            // calculated, the gas is dry (a condensate's kind says so itself).
            for (const auto& [code, value] : FluidValues(spec.Fluid)) {
                SetBase(document, code, value);
            }
            TaryInteger& flags = document.BaseData.PVTCalcFlags;
            std::fill(flags.begin(), flags.end(), 1);
            flags[19] = IsCondensate(spec.Fluid) ? 2 : 0;
            flags[20] = flags[21] = flags[22] = 0;
            document.BaseData.TestInfos.LiquidAMethod = 1; // plain pressure
            if (spec.Wellbore != TDemoWellbore::None) {
                document.BaseData.MultiphaseSettings.TWellboreJson =
                    DemoWellboreJson(spec.Wellbore);
            }
            if (spec.RelativePermeability) {
                document.BaseData.OilAndWater.clear();
                for (int j = 0; j <= 10; ++j) {
                    const double s = j / 10.0; // normalised water saturation
                    const auto text = [](double v) { return std::to_string(v); };
                    document.BaseData.OilAndWater.push_back(
                        {text(0.2 + 0.6 * s), text(0.4 * s * s), text((1 - s) * (1 - s))});
                }
            }
            if (spec.NeighbourWells) {
                document.BaseData.OnWellInfo = {{"Well1", "350", "420", "45", "2400"},
                                                {"Well2", "-520", "260", "-80", "1800"},
                                                {"Well3", "180", "-610", "30", "960"}};
                document.BaseData.LJProduceInfo = {{"Well1", "1_1", "24", "27.5", "45"},
                                                   {"Well1", "1_2", "48", "27.1", "44"},
                                                   {"Well2", "2_1", "24", "33.2", "-80"},
                                                   {"Well3", "3_1", "12", "26.4", "30"},
                                                   {"Well3", "3_2", "36", "25.9", "28"}};
            }
            if (spec.ReportData) {
                WriteReportData(document);
            }
            if (spec.StoredResults) {
                WriteStoredResults(document, state.CurrentLanguageName, state.CurrentUnitName);
            }
            if (spec.SpecialTestStates) {
                WriteSpecialTestStates(document, r, spec.Test, spec.Reservoir);
            }
            state.CurrentPeriodId = r.SelectedPeriod;
            state.CurrentPeriodType = r.SelectedPeriodType;
            state.CurrentCoorId = 0;
            document.AnalysisData.PeriodId = r.SelectedPeriod;
            document.AnalysisData.ExRateHistory
                .FlowType[static_cast<size_t>(r.SelectedPeriod) + 1] = r.SelectedPeriodType;
            document.AnalysisData.ExRateHistory.Used[static_cast<size_t>(r.SelectedPeriod) + 1] =
                true;
        }
        if (spec.State == TDemoState::ModelChosen) {
            state.CurrenModelId = spec.ModelCode;
            if (session.ModelFactory) {
                session.CurrentModel =
                    session.ModelFactory(spec.ModelCode, {.Document = &document,
                                                          .Language = state.CurrentLanguageName,
                                                          .UnitSystem = state.CurrentUnitName});
                if (!session.CurrentModel) {
                    throw std::invalid_argument("no model has the code " + spec.ModelCode);
                }
                // Matched to the data: the reservoir the pressures come from.
                TModel& model = *session.CurrentModel;
                const TDemoReservoir& w = spec.Reservoir;
                if (!spec.ModelDefaults) {
                    // The permeability: "17.3", or the model's first fit value
                    // where it has none (a composite's inner zone, "50.1").
                    const bool homogeneous = model.Params.FindByCode("17.3") != nullptr;
                    SetModelParam(model, homogeneous ? "17.3" : model.Params[0].Code,
                                  w.Permeability);
                    SetModelParam(model, "17.2", w.Skin);
                    SetModelParam(model, "17.1", spec.Storage);
                    SetModelParam(model, "17.20", w.InitialPressure);
                }
            }
            if (spec.MatchedLines) {
                WriteMatchedLines(document, spec.Record ? *spec.Record
                                                        : MakeDemoRecord(spec.Test, spec.Reservoir,
                                                                         spec.Samples));
            }
            if (spec.ChartPictures) {
                WriteChartPictures(document, state.CurrentLanguageName);
            }
        }
    }
    session.SetModified(true);
    session.Save();
    session.Close();
    session.Open(file);
    if (spec.State != TDemoState::New && spec.State != TDemoState::Imported &&
        (spec.ShortTermBand || spec.SlugPressures || spec.PressureBands ||
         spec.MicroInjectionInputs || spec.MultiWellRanges)) {
        // These read the selected period as the program computes it.
        TDataManager& document = *session.DataManager();
        const TData& r = document.AnalysisData.PeriodData;
        if (spec.ShortTermBand)
            StoreShortTermBand(document, r, session.CurrentState.CurrentPeriodType);
        if (spec.PressureBands)
            StorePressureBands(document, r);
        if (spec.MultiWellRanges)
            StoreMultiWellRanges(document, r);
        if (spec.SlugPressures) {
            SetBase(document, "7.6", MinNonZeroOfArray1(true, r.Count, r.P) - 0.5);
            SetBase(document, "2.10", spec.Reservoir.InitialPressure);
        }
        if (spec.MicroInjectionInputs && spec.Test == TDemoTest::MicroInjection)
            StoreMicroInjectionInputs(document.BaseData);
        session.SetModified(true);
        session.Save();
        session.Close();
        session.Open(file);
    }
}

} // namespace tavix
