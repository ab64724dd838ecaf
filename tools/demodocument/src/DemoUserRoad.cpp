#include "DemoUserRoad.h"

#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Model.h"
#include "tavix/testdata/RateHistoryEditor.h"
#include "tavix/testdata/ReceptionPrompt.h"
#include "tavix/testdata/TestDataInput.h"
#include "tavix/testdata/TestDataManagerLogic.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

namespace fs = std::filesystem;

namespace {

// What the windows would say goes into the error of a refused step; no
// question is answered Yes (no saved import template is applied: the file's
// captions assign its columns, and no repeated rate is dropped).
class TDemoPrompt : public IReceptionPrompt {
public:
    void Inform(const std::string& text, const std::string&) override { Said += text + "\n"; }
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    std::string Said;
};

[[noreturn]] void Refused(const std::string& step, const TDemoPrompt& prompt) {
    throw std::runtime_error(step + " was refused: " + prompt.Said);
}

// One gauge-file test: its files, fluid, well and fluid data as the well and
// fluid forms leave them (base codes, internal units), the period it selects
// and the model's values (permeability um2, skin, storage m3/MPa).
struct TGaugeFileTest {
    fs::path Gauge, Rates;
    TDemoFluid Fluid;
    int AnalysisMethod; // 0 pseudo-pressure, 1 plain pressure
    double WaterCut;    // of the flowing periods, at the surface
    std::vector<std::pair<const char*, double>> Base;
    const char* RelPermSettings;
    int Period;
    double Permeability, Skin, Storage;
};

TGaugeFileTest GaugeFileTest(TDemoTest test) {
    const auto [gauge, rates] = DemoGaugeFiles(test);
    if (test == TDemoTest::GasBuildup) {
        // The real-gas simulation of tools/oracles/gas_well_simulation.py
        // ("gas-buildup"): 5 mD, skin 3, 1 m3 of gas in the wellbore; the gas
        // properties at the initial pressure are the simulation's (Standing's
        // pseudo-criticals, Hall-Yarborough z, Lee-Gonzalez-Eakin viscosity),
        // what the fluid form computes from gravity, temperature and pressure
        // to within its correlations' half per cent.
        const double bg = 0.011283217625396741, mu = 0.015364746470330865;
        const double cg = 0.10727901977158893, ct = 0.10771401977158894;
        return {gauge,
                rates,
                TDemoFluid::Gas,
                0,
                0,
                {{"1.1", 0.1},
                 {"2.1", 10},
                 {"2.2", 0.12},
                 {"2.3", ct},
                 {"2.4", 4.35e-4},
                 {"2.5", 0},
                 {"2.6", 0},
                 {"2.7", 1},
                 {"2.8", 10},
                 {"2.9", 90},
                 {"3.2", bg},
                 {"3.3", mu},
                 {"6.1", 0.65},
                 {"6.2", 4.6258},
                 {"6.3", -65.39},
                 {"6.4", bg},
                 {"6.5", mu},
                 {"6.6", cg},
                 {"6.7", 0.8989182596424322}},
                "",
                2,
                5 * 9.869233e-4,
                3,
                1.0 * cg};
    }
    // tools/demodocument/data/make_oil_water.py: Corey curves between Swr 0.2
    // and Sorw 0.2 (end points 0.4 and 1, exponents 2) at Sw 0.4; the analyses'
    // volume factor and viscosity are those of the two phases together (total
    // reservoir rate per surface liquid rate, 1 over the total mobility).
    return {gauge,
            rates,
            TDemoFluid::OilWater,
            1,
            0.20725388601036263,
            {{"1.1", 0.1},
             {"2.1", 10},
             {"2.2", 0.2},
             {"2.3", 0.0014},
             {"2.4", 5e-4},
             {"2.5", 0.6},
             {"2.6", 0.4},
             {"2.7", 0},
             {"2.8", 30},
             {"2.9", 80},
             {"3.2", 1.1626943005181347},
             {"3.3", 1.8409090909090906},
             {"4.1", 1.2},
             {"4.2", 1},
             {"4.3", 1.2e-3},
             {"4.9", 0.85},
             {"5.1", 1.02},
             {"5.2", 0.45},
             {"5.3", 4.5e-4},
             {"5.35", 30000},
             {"6.1", 0.7}},
            R"({"OilWater":{"Swr":0.2,"Sorw":0.2,"KrwoMax":0.4,"KrowMax":1,)"
            R"("KrwoExponent":2,"KrowExponent":2}})",
            2,
            0.05,
            2,
            1e-5};
}

void SetBaseValue(TBaseDataManager& base, const char* code, double value) {
    TParam* p = base.BaseParams.FindByCode(code);
    if (!p)
        throw std::logic_error(std::string("the base data have no parameter ") + code);
    p->Value = value;
    p->MatchValue = value;
}

std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

// "数据管理": the gauge file received (its captions assign time and pressure),
// loaded and handed on to pre-processing; then the rate history imported in
// the rate-history editor, the water cut typed on the flowing periods' rows.
void ReceiveGaugeFile(TDocumentSession& session, const TGaugeFileTest& t) {
    const std::string language = session.CurrentState.CurrentLanguageName;
    const std::string units = session.CurrentState.CurrentUnitName;
    TDemoPrompt prompt;
    TTestDataInput input(&session, prompt, language, units);
    input.NewRecord();
    TImportOutcome outcome;
    try {
        TImportControl control;
        outcome.Record =
            std::make_unique<TImportedRecord>(input.ImportJob(TImportKind::Text, t.Gauge)(control));
        outcome.State = TImportState::Finished;
    } catch (const std::exception&) {
        outcome.State = TImportState::Failed;
        outcome.Error = std::current_exception();
    }
    input.FinishImport(std::move(outcome));
    if (!input.Store())
        Refused("receiving " + t.Gauge.string(), prompt);

    TTestDataManagerLogic manager(&session, prompt, language, units);
    manager.Show();
    manager.LoadAll();
    if (manager.GoOn({2024, 5, 6}, {8, 30, 0}) != TGoOnResult::Proceed)
        Refused("going on to pre-processing", prompt);

    TRateHistoryEditor editor(&session, prompt, language);
    editor.Load();
    if (!editor.Import(t.Rates))
        Refused("importing the rates " + t.Rates.string(), prompt);
    if (t.WaterCut > 0) {
        for (int row = 1; row < editor.RowCount(); ++row) {
            if (std::stod(editor.Row(row).Cells[rcRate]) != 0)
                editor.SetCell(row, rcWaterCut, Fixed(t.WaterCut));
        }
    }
    if (!editor.Store())
        Refused("storing the rates", prompt);
}

// The period chosen on the history plot: its test kind from the pressures at
// its ends (rising: a buildup), the flow period marked used.
void SelectPeriod(TDocumentSession& session, int period) {
    TDataManager& document = *session.DataManager();
    TAnalysisDataManager& a = document.AnalysisData;
    if (!document.PrepareAnalysisData() || period >= a.RateHistory.Count)
        throw std::runtime_error("the record has no flow period " + std::to_string(period));
    const auto k = static_cast<size_t>(period);
    const TTestDataRecord& p = a.PressureHistory;
    const auto at = [&p](double time) {
        double value = p.Value[1];
        for (int i = 1; i <= p.Count && p.Time[static_cast<size_t>(i)] <= time + 1e-9; ++i)
            value = p.Value[static_cast<size_t>(i)];
        return value;
    };
    const int type = at(a.RateHistory.Time[k + 1]) > at(a.RateHistory.Time[k]) ? 2 : 1;
    TCurrentState& state = session.CurrentState;
    state.CurrentPeriodId = period;
    state.CurrentPeriodType = type;
    state.CurrentCoorId = 0;
    a.PeriodId = period;
    TFlowHistoryRecord& x = a.ExRateHistory;
    x.FlowType[k + 1] = type;
    x.Used[k + 1] = true;
}

} // namespace

TDemoRecord ReadGaugeFileRecord(TDemoTest test) {
    const auto [gauge, rates] = DemoGaugeFiles(test);
    TDemoRecord r;
    r.Times = r.Pressures = {0};
    r.RateTimes = r.Rates = r.RatePressures = {0};
    const auto read = [](const fs::path& file, std::vector<double>& a, std::vector<double>& b) {
        std::ifstream in(file);
        if (!in)
            throw std::runtime_error("cannot read " + file.string());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            double x = 0, y = 0;
            if (words >> x >> y)
                a.push_back(x), b.push_back(y);
        }
    };
    read(gauge, r.Times, r.Pressures);
    read(rates, r.RateTimes, r.Rates);
    // The rates file's lines are the record's rate changes as they stand: each
    // period's rate at its end time, the first line the start.
    r.RatePressures.assign(r.RateTimes.size(), 0.0);
    for (size_t k = 1; k < r.RateTimes.size(); ++k) {
        for (size_t i = 1; i < r.Times.size() && r.Times[i] <= r.RateTimes[k] + 1e-9; ++i)
            r.RatePressures[k] = r.Pressures[i];
    }
    r.SelectedPeriod = GaugeFileTest(test).Period;
    const auto k = static_cast<size_t>(r.SelectedPeriod);
    r.SelectedPeriodType = r.RatePressures[k + 1] < r.RatePressures[k] ? 1 : 2;
    return r;
}

bool IsGaugeFileTest(TDemoTest test) {
    return test == TDemoTest::GasBuildup || test == TDemoTest::OilWater;
}

std::pair<fs::path, fs::path> DemoGaugeFiles(TDemoTest test) {
    if (test == TDemoTest::GasBuildup) {
        const fs::path folder = TAVIX_DEMO_GAS_DATA_DIR;
        return {folder / "gas-buildup.txt", folder / "gas-buildup-rates.txt"};
    }
    if (test == TDemoTest::OilWater) {
        const fs::path folder = TAVIX_DEMO_DATA_DIR;
        return {folder / "oil-water.txt", folder / "oil-water-rates.txt"};
    }
    return {};
}

TDemoFluid DemoTestFluid(TDemoTest test, TDemoFluid chosen) {
    return IsGaugeFileTest(test) ? GaugeFileTest(test).Fluid : chosen;
}

namespace {

void BuildGaugeFileStates(TDocumentSession& session, const TDemoDocumentSpec& spec,
                          const TGaugeFileTest& t) {
    TDataManager& document = *session.DataManager();
    TBaseDataManager& base = document.BaseData;
    // The well form first, as for any well: the fluid kind.
    base.WellBaseInfo.LiquidType = DemoFluidKind(t.Fluid);
    base.WellBaseInfo.WellName = "Demo-1";
    base.TestInfos.LiquidAMethod = 1;
    if (spec.State == TDemoState::New)
        return;
    ReceiveGaugeFile(session, t);
    if (spec.State == TDemoState::Imported)
        return;
    // The fluid form's values as confirmed; "1.1" stands twice in the list (the
    // radius the models use first, the radius as entered last).
    for (const auto& [code, value] : t.Base)
        SetBaseValue(base, code, value);
    base.BaseParams[149].Value = base.BaseParams.FindByCode("1.1")->Value;
    SetBaseValue(base, "1.2", spec.Reservoir.Area);
    SetBaseValue(base, "2.11", spec.Reservoir.ShapeFactor);
    std::fill(base.PVTCalcFlags.begin(), base.PVTCalcFlags.end(), 1);
    base.PVTCalcFlags[19] = base.PVTCalcFlags[20] = base.PVTCalcFlags[21] = base.PVTCalcFlags[22] =
        0;
    base.MultiphaseSettings.TXSQXJson = t.RelPermSettings;
    if (t.Fluid == TDemoFluid::OilWater) {
        // The relative-permeability table of the same curves, Sw 0.2 to 0.8 every
        // 0.05 (the reservoir's 0.4 a row of it).
        base.OilAndWater.clear();
        for (int j = 0; j <= 12; ++j) {
            const double s = j / 12.0;
            base.OilAndWater.push_back(
                {Fixed(0.2 + 0.6 * s), Fixed(0.4 * s * s), Fixed((1 - s) * (1 - s))});
        }
    }
    SelectPeriod(session, t.Period);
    if (spec.State != TDemoState::ModelChosen)
        return;
    session.CurrentState.CurrenModelId = spec.ModelCode;
    if (!session.ModelFactory)
        return;
    const TCurrentState& state = session.CurrentState;
    session.CurrentModel =
        session.ModelFactory(spec.ModelCode, {.Document = &document,
                                              .Language = state.CurrentLanguageName,
                                              .UnitSystem = state.CurrentUnitName});
    if (!session.CurrentModel)
        throw std::invalid_argument("no model has the code " + spec.ModelCode);
    TModel& model = *session.CurrentModel;
    for (const auto& [code, value] :
         {std::pair{"17.3", t.Permeability}, std::pair{"17.2", t.Skin},
          std::pair{"17.1", t.Storage},
          std::pair{"17.20", base.BaseParams.FindByCode("2.8")->Value}}) {
        if (spec.ModelDefaults)
            break;
        TParam* p = model.Params.FindByCode(code);
        if (!p)
            throw std::logic_error("the model " + model.ModelCode + " has no parameter " + code);
        p->Value = p->MatchValue = value;
    }
}

} // namespace

void BuildGaugeFileDemo(TDocumentSession& session, const TDemoDocumentSpec& spec) {
    const TGaugeFileTest t = GaugeFileTest(spec.Test);
    BuildGaugeFileStates(session, spec, t);
    // The analysis on pseudo-pressure is chosen last: its table is built by the
    // property module, which this tool does not run, so the document is saved
    // without one and the program builds it when it opens the document (as for
    // any document whose table is missing), then makes the pressure history and
    // the selected period again on pseudo-pressure.
    session.DataManager()->BaseData.TestInfos.LiquidAMethod = t.AnalysisMethod;
}

} // namespace tavix
