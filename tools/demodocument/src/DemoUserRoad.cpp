#include "DemoUserRoad.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/PseudoPressureBuild.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/document/MultiphaseValues.h"
#include "tavix/gaugedata/RateHistoryEditor.h"
#include "tavix/gaugedata/ReceptionPrompt.h"
#include "tavix/gaugedata/TestDataInput.h"
#include "tavix/gaugedata/TestDataManagerLogic.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/model/Model.h"
#include "tavix/model/WellData.h"
#include "tavix/welldata/FluidCalculation.h"
#include "tavix/welldata/RelPermSettings.h"
#include "tavix/welldata/WellInfoModel.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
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

// One gauge-file test: its files, fluid, what the user types into the well
// and fluid forms (internal units) and which properties the fluid form is to
// calculate, the period it selects and the model's values (permeability um2,
// skin, storage m3/MPa).
struct TGaugeFileTest {
    fs::path Gauge, Rates;
    TDemoFluid Fluid;
    int AnalysisMethod; // 0 pseudo-pressure, 1 plain pressure
    double WaterCut;    // of the flowing periods, at the surface
    std::vector<std::pair<TFluidField, double>> Typed;
    std::vector<TCalcBox> Calculated;
    // The oil-water system of "相渗曲线参数设置" in its page's order (Swr, Sorw,
    // Krow max, Krwo max and the two exponents); none for a single phase.
    std::optional<TRelPermParams> OilWaterCurves;
    int Period;
    double Permeability, Skin, Storage;
    // The generator's volume factor times viscosity of the fluid it simulated
    // (0: the well record's are the simulation's): the model's permeability is
    // the one the record gives with the well record's B and mu.
    double SimulatedBMu = 0;
};

TGaugeFileTest GaugeFileTest(TDemoTest test) {
    using F = TFluidField;
    const auto [gauge, rates] = DemoGaugeFiles(test);
    if (test == TDemoTest::GasBuildup) {
        // The real-gas simulation of tools/oracles/gas_well_simulation.py
        // ("gas-buildup"): 5 mD, skin 3, 1 m3 of gas in the wellbore, whose
        // storage is its gas's compressibility at the initial pressure. The
        // fluid form calculates the gas's pseudo-criticals, z, Bg, viscosity and
        // compressibility from its gravity, temperature and pressure; the total
        // compressibility is typed as the simulation has it.
        return {
            gauge,
            rates,
            TDemoFluid::Gas,
            0,
            0,
            {{F::h, 10},
             {F::Phi, 0.12},
             {F::Ct, 0.10771401977158894},
             {F::Cf, 4.35e-4},
             {F::pF, 10},
             {F::Tf, 90},
             {F::Rg, 0.65}},
            {TCalcBox::Pc, TCalcBox::Tc, TCalcBox::Zg, TCalcBox::Bg, TCalcBox::MuG, TCalcBox::Cg},
            std::nullopt,
            2,
            5 * 9.869233e-4,
            3,
            1.0 * 0.10727901977158893};
    }
    // tools/demodocument/data/make_oil_water.py: oil and water at So 0.6 and
    // Sw 0.4 typed with their properties; the relative permeabilities are the
    // Corey curves between Swr 0.2 and Sorw 0.2 (end points 0.4 and 1,
    // exponents 2) of the relative-permeability settings.
    return {gauge,
            rates,
            TDemoFluid::OilWater,
            1,
            0.20725388601036263,
            {{F::h, 10},
             {F::Phi, 0.2},
             {F::Ct, 0.0014},
             {F::Cf, 5e-4},
             {F::So, 0.6},
             {F::Sw, 0.4},
             {F::Sg, 0},
             {F::pF, 30},
             {F::Tf, 80},
             {F::Bo, 1.2},
             {F::MuO, 1},
             {F::Co, 1.2e-3},
             {F::Ro, 0.85},
             {F::Bw, 1.02},
             {F::MuW, 0.45},
             {F::Cw, 4.5e-4},
             {F::Ws, 30000}},
            {},
            TRelPermParams{0.2, 0.2, 1.0, 0.4, 2.0, 2.0},
            2,
            0.05,
            2,
            1e-5,
            // Perrine's total reservoir rate per surface liquid rate times
            // 1/(kro/mu_o + krw/mu_w); the property module weighs the phases'
            // viscosities by mass, with the oil's volume factor.
            1.1626943005181347 * 1.8409090909090906};
}

std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

// Answers the well and fluid forms as the user of the demonstration does: Yes
// to the property form's question, and the property form run for the kind.
class TDemoWellHost : public IWellInfoHost, public IFluidCalcHost {
public:
    bool AskFluidProperties() override { return true; }
    bool AskDropModel() override { return true; }
    std::optional<int> RunFluidProperties(int fluidKind, int method) override {
        return Fluid(fluidKind, method);
    }
    void Refuse(const TWellInfoRefusal& refusal) override {
        Refusal = refusal.Key + " " + refusal.Text;
    }
    std::function<std::optional<int>(int, int)> Fluid;
    std::string Refusal;
};

// The pressures of the property tables (TdmMain's grid): 0.2 to 200.2 MPa.
TaryDouble PropertyPressureGrid() {
    TaryDouble grid(150);
    for (size_t i = 0; i < grid.size(); ++i)
        grid[i] = 0.2 + static_cast<double>(i) * (200.0 / 149.0);
    return grid;
}

// "基础数据": the well's name, fluid, analysis method and radius; "确定" opens
// the reservoir and fluid property form, where the values are typed, the
// chosen properties calculated ("计算") and the form confirmed; "确定" again
// stores the well data. Then what the main window does after the well form:
// the well record, the mobility of a fluid of several phases and, on
// pseudo-pressure, the table.
void EnterWellAndFluid(TDocumentSession& session, const TDemoDocumentSpec& spec,
                       const TGaugeFileTest& t, TdmModel& dm) {
    TDataManager& document = *session.DataManager();
    TBaseDataManager& base = document.BaseData;
    const std::string language = session.CurrentState.CurrentLanguageName;
    const TWellTypeLists lists = ReadWellTypeLists(CurrentProgramFolder(), language);
    TWellInfoForm form = LoadWellInfoForm(base, 0.1, static_cast<int>(lists.Methods.size()));
    form.WellName = "Demo-1";
    PickFluid(form, DemoFluidKind(t.Fluid));
    form.Method = t.AnalysisMethod;
    form.Radius = 0.1;
    form.Area = spec.Reservoir.Area;
    form.ShapeFactor = spec.Reservoir.ShapeFactor;
    if (t.OilWaterCurves) {
        // "相渗曲线参数设置": the system's values, its curves computed over the
        // saturation grid, and the settings text its OK hands to the well form.
        TRelPermSettings curves;
        curves[TRelPermPair::OilWater] = *t.OilWaterCurves;
        curves.CurvesOf(TRelPermPair::OilWater) =
            CalcRelPermCurves(dm, TRelPermPair::OilWater, *t.OilWaterCurves, PvtSaturationGrid());
        form.RelPermJson = RelPermJson(curves, DemoFluidKind(t.Fluid));
    }
    TDemoWellHost host;
    std::string problem;
    host.Fluid = [&](int kind, int method) -> std::optional<int> {
        TFluidFormState fluid = LoadFluidForm(base, kind, method);
        for (TCalcBox box = TCalcBox::Bo; box != TCalcBox::Count;
             box = static_cast<TCalcBox>(static_cast<int>(box) + 1))
            fluid.SetChecked(box, false);
        for (const auto& [field, value] : t.Typed)
            fluid[field] = value;
        for (TCalcBox box : t.Calculated)
            fluid.SetChecked(box, true);
        if (!t.Calculated.empty()) {
            const TFluidCalcOutcome out =
                RunFluidCalculation(fluid, GasCompositionOf(base), dm, host);
            for (const TFormMessage& m : out.Messages)
                problem += m.Text(language) + "\n";
            if (out.Status != TCalcStatus::Done || !out.Messages.empty())
                return std::nullopt;
            fluid = out.Form;
        }
        const TFluidConfirmation c = PrepareFluidConfirmation(
            fluid, base.TestInfos.TestWellType, base.BaseParams, base.PVTCalcFlags, dm, host);
        if (c.Refusal || c.Stopped) {
            problem += c.Refusal ? c.Refusal->Message.Text(language) : "stopped";
            return std::nullopt;
        }
        CommitFluidConfirmation(c, session);
        return kind;
    };
    const TWellInfoCaption caption = [](TWellInfoField) { return std::string(); };
    if (ConfirmWellInfo(form, session, host, caption) != TWellInfoOutcome::Stopped ||
        form.ConfirmedFluid != DemoFluidKind(t.Fluid))
        throw std::runtime_error("the reservoir and fluid property form was refused: " + problem);
    if (ConfirmWellInfo(form, session, host, caption) != TWellInfoOutcome::Committed)
        throw std::runtime_error("the well data were refused: " + host.Refusal);

    LoadBaseParamsIntoWellData(&document, session.CurrentState.CurrentPeriodId,
                               session.AnalysisParams);
    if (!ComputeMultiphaseParams(base, DemoFluidKind(t.Fluid), session.AnalysisParams, dm,
                                 language))
        throw std::runtime_error("the mobility of the fluid could not be computed");
    if (t.AnalysisMethod == 0) {
        const TaryDouble grid = PropertyPressureGrid();
        if (const auto fault =
                CheckPseudoPressureInputs(PvtDocumentDataOf(base), DemoFluidKind(t.Fluid), grid))
            throw std::runtime_error("the pseudo-pressure inputs: " + fault->Key + " " +
                                     fault->Value);
        if (!PreparePseudoPressureTable(base, DemoFluidKind(t.Fluid), grid, dm))
            throw std::runtime_error("the pseudo-pressure table could not be built");
    }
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

// The period chosen by a double click on the history plot half-way through it,
// through the plots' own selection: its test kind, coordinate systems, the
// flow periods lined up with the samples, the period's water cut into the well
// record and the mobility of its fluid (through the property module, the
// session's last made, which is the one given).
void SelectPeriod(TDocumentSession& session, int period, TdmModel& dm) {
    if (TdmModel::Instance() != &dm)
        throw std::logic_error("the property module given is not the program's");
    const TTestDataRecord& rates = session.DataManager()->AnalysisData.RateHistory;
    if (period < 1 || period >= rates.Count)
        throw std::runtime_error("the record has no flow period " + std::to_string(period));
    const auto k = static_cast<size_t>(period);
    const TPeriodSelection chosen =
        SelectFlowPeriod(session, 0.5 * (rates.Time[k] + rates.Time[k + 1]));
    if (!chosen.Selected || session.CurrentState.CurrentPeriodId != period)
        throw std::runtime_error("the flow period " + std::to_string(period) +
                                 " could not be selected: " + chosen.MessageKey);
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
    if (spec.State == TDemoState::New) {
        session.DataManager()->BaseData.WellBaseInfo.LiquidType = DemoFluidKind(t.Fluid);
        return;
    }
    if (!spec.Python)
        throw std::invalid_argument("the gauge-file tests need the property module");
    // As for any well: the well and fluid data first (the pseudo-pressure
    // table comes with them), then the gauge file and its rates.
    EnterWellAndFluid(session, spec, t, *spec.Python);
    ReceiveGaugeFile(session, t);
    if (spec.State == TDemoState::Imported)
        return;
    TDataManager& document = *session.DataManager();
    TBaseDataManager& base = document.BaseData;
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
    SelectPeriod(session, t.Period, *spec.Python);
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
    const double bmu =
        base.BaseParams.FindByCode("3.2")->Value * base.BaseParams.FindByCode("3.3")->Value;
    const double k = t.SimulatedBMu > 0 ? t.Permeability * bmu / t.SimulatedBMu : t.Permeability;
    for (const auto& [code, value] :
         {std::pair{"17.3", k}, std::pair{"17.2", t.Skin}, std::pair{"17.1", t.Storage},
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
    BuildGaugeFileStates(session, spec, GaugeFileTest(spec.Test));
}

} // namespace tavix
