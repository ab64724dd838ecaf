#pragma once
// Demonstration documents in given states, for the tests, the screenshots and
// the program's demonstrations: a synthetic well test written through the
// document layer (an imported gauge record, the rate and pressure history, the
// well, reservoir and fluid data, the selected flow period and the chosen
// model), so that a window is shown and tested on a real document file in the
// state a user would leave it. tools/demo-document writes one from the command
// line.
//
// The pressures are those of a well in an infinite homogeneous reservoir without
// wellbore storage: pD = E1(1/(4 tD))/2 + S superposed over the rate history,
// tD = 3.6 k t/(phi mu Ct rw^2), p = pi - pD |q_ref| mu B 0.001842/(k h);
// the gauge-file tests (GasBuildup, OilWater) hold the records of their own
// simulations instead.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

class TDocumentSession;
class TdmModel;

// How far the work on the document has come; each state holds the ones before it.
enum class TDemoState {
    New,            // a fresh document
    Imported,       // the gauge's pressure and rate imported and taken as the histories
    PeriodSelected, // the well, reservoir and fluid data entered, a flow period selected
    ModelChosen,    // the homogeneous model chosen
};

// The test the record holds.
enum class TDemoTest {
    Buildup,  // a drawdown, then a shut-in; the shut-in is the selected period
    Drawdown, // one rate; that period is selected
    TwoRate,  // a rate, then a lower one; the second rate's period is selected
    // Seen from an observation well 200 m away (line source, no skin, pressures
    // every 0.1 h), the second period selected: four pulses of 5 h at 50 m3/d
    // every 10 h, shut in between and for 15 h after the last;
    Pulse,
    // 50 m3/d for 24 h, then shut in for 48 h (an extremum after the shut-in).
    Interference,
    // A small injection (2 m3 in 10 min) and its fall-off, the selected period:
    // before closure the pressure falls linearly in Nolte's G (Carter leak-off,
    // fracture area growing linearly, ISIP 42 MPa, p* 1.6 MPa), closure at 1.5
    // pumping times after shut-in (tc 25 min from the start of pumping), then
    // the decline of an injection line source; see MicroInjectionPressure.
    MicroInjection,
    // The tests below are gauge files of independent simulations (DemoGaugeFiles)
    // taken the road a user takes, through the logic of the program's windows:
    // the well and fluid forms first (from the imported state on: the fluid
    // form's calculation, the mobility and the pseudo-pressure table through
    // TDemoDocumentSpec::Python), then the gauge file received, loaded and
    // handed on, its rates imported into the rate-history editor, and with the
    // period state the shut-in selected. Each has its own fluid (the described
    // document's Fluid is not used).
    // A dry gas well, 60000 m3/d for 24 h, then shut in for 48 h: the numerical
    // real-gas radial simulation of tools/oracles/gas_well_simulation.py (5 mD,
    // skin 3, gas in the wellbore), analysed on pseudo-pressure; the fluid form
    // holds the gas's gravity 0.65, 90 degrees C and 10 MPa and its properties
    // there calculated by the fluid form.
    GasBuildup,
    // An oil well with water (Sw 0.4, Corey curves, 21 % water at the surface),
    // 100 m3/d of liquid for 24 h, then shut in for 48 h: the two-phase line
    // source of tools/demodocument/data/make_oil_water.py on plain pressure.
    OilWater,
};

// The well, reservoir and fluid the pressures are computed for, in the internal
// units; written as the document's base data.
struct TDemoReservoir {
    double Permeability = 0.05;    // um2 (no base value: the model fits it)
    double Thickness = 10;         // m, "2.1"
    double Porosity = 0.2;         // "2.2"
    double Compressibility = 1e-3; // total, 1/MPa, "2.3"
    double Viscosity = 1;          // mPa s, "3.3"
    double VolumeFactor = 1.2;     // "3.2"
    double WellRadius = 0.1;       // m, "1.1"
    double Skin = 2;               // the pressures' skin factor
    double InitialPressure = 30;   // MPa, "2.8"
    double Area = 1e6;             // drainage area, m2, "1.2"
    double ShapeFactor = 31.62;    // "2.11"
    double Temperature = 80;       // degrees C, "2.9"
    double ProducingTime = 24;     // h, the first rate's length (buildup, two-rate)
    // Net withdrawal of the neighbouring wells (m3/d, negative for injection):
    // they draw the area down at q B / (24 phi Ct h A) MPa/h from time 0 on, a
    // drift linear in time added to every pressure (an interference fixture).
    double NeighbourRate = 0;
};

// The fluid of the well, one per fluid kind of the base data; from the state
// with the well data on, its properties are those of a typical reservoir fluid
// of the kind, as entered by the user.
enum class TDemoFluid {
    Oil,             // fluid kind 0, oil single phase
    Water,           // fluid kind 1
    Gas,             // fluid kind 2, dry gas
    OilGas,          // fluid kind 3
    OilWater,        // fluid kind 4
    OilGasWater,     // fluid kind 5
    CoalBedGas,      // fluid kind 6, coal-bed methane and shale gas
    GasWater,        // fluid kind 7
    Condensate,      // fluid kind 8, gas condensate without water
    CondensateWater, // fluid kind 9
};

// The wellbore configuration of the document: none, or the same completion in a
// vertical well or one that builds angle below 1000 m.
enum class TDemoWellbore { None, Vertical, Deviated };

struct TDemoRecord {
    std::vector<double> RateTimes, Rates, RatePressures;
    std::vector<double> Times, Pressures;
    // m: the pressures are an observation well's at this distance; 0 the tested well's.
    double ObservationSpacing = 0;
    int SelectedPeriod = 0;
    int SelectedPeriodType = 0; // 1 the pressure falls over the period, 2 it rises
};

// The temperature of the gauge's file with the pressure's sample i (from 1),
// degrees C (GaugeTemperature): a value of its own for every sample.
inline double DemoGaugeTemperature(std::size_t sample) {
    return 80 + 0.001 * static_cast<double>(sample);
}

struct TDemoDocumentSpec {
    TDemoState State = TDemoState::PeriodSelected;
    TDemoTest Test = TDemoTest::Buildup;
    TDemoFluid Fluid = TDemoFluid::Oil;
    TDemoReservoir Reservoir{};
    // Gauge samples per flow period (0: the default 60); the pressure history and
    // the report's test data grow with it.
    int Samples = 0;
    // With the model state: chart pictures stored as the analysis windows store
    // them (PNG; one EMF as older documents hold), for the report's picture
    // chapters and the customer formats' bookmarks (DemoChartPictures).
    bool ChartPictures = false;
    // The model the ModelChosen state chooses, with its permeability, skin and
    // initial pressure those of the reservoir and the storage Storage.
    std::string ModelCode = "AAAAAAAAAA";
    double Storage = 1e-5; // m3/MPa, small enough to end long before the first hour
    // With the well data: three neighbour wells (two producers, an injector) and
    // their pressure and rate points, as entered in the neighbour-well dialogs.
    bool NeighbourWells = false;
    // With the well data: an oil-water relative permeability table of eleven
    // rows (Sw 0.2 to 0.8, Corey exponents 2 for oil and water).
    bool RelativePermeability = false;
    // With the model state: the selected period's measured pressure change and
    // derivative stored as the log-log plot's lines, as an automatic match
    // leaves them (chart 92, coordinate system 0, method 3), for the comparison
    // with earlier tests.
    bool MatchedLines = false;
    // From the imported state on: a second selected pressure gauge, sampled at
    // other times and reading a little high with a drift.
    bool SecondGauge = false;
    // From the imported state on: the gauge's temperature ("32.7", 80 degrees C
    // warming by 0.5 degrees C per MPa drawn down) and casing pressure ("32.9",
    // 6 MPa below the bottom-hole pressure), selected beside its pressure.
    bool GaugeSeries = false;
    // From the imported state on: the gauge's file holds a temperature ("32.7")
    // beside the pressure, DemoGaugeTemperature of the sample at the pressure's
    // sample times except every seventh one, which has none, and one sample of
    // 79 degrees C at a time the pressure lacks (half-way between its first two
    // samples).
    bool GaugeTemperature = false;
    // From the imported state on: the sources the pressure tools work on, as the
    // data reception imports them: a flowing-gradient survey ("demo-gradient.txt",
    // pressure and temperature of a gauge stopping every 250 m down to 3000 m in
    // a gas, an oil and a water column) with the gradient tool's state (the stops
    // and the three lines, the oil gradient and the gas-oil crossing shown), the
    // daily fluid-level shots of a pumping well ("demo-fluid-level.txt", depth
    // and casing pressure) and a gas well's wellhead record every 2 h
    // ("demo-wellhead.txt", pressure, temperature, water and gas rates), the
    // series the gas profiles read.
    bool PressureSurveys = false;
    // The well kind (WellType: 1 and 2 have a row of their own in the report's
    // well data) and the test-well type (1 adds the period's wellbore pressures).
    int WellKind = 0;
    int TestWellType = 0;
    // With the well data: what the report's entry forms hold (the cover's texts,
    // the test information, the gauge, the memos, the production, course,
    // fluid-level, relative-permeability, layer and survey lists).
    bool ReportData = false;
    // With the well data: results of every kind of analysis, as the analyses store
    // them (DemoStoredResults).
    bool StoredResults = false;
    // With the well data: the wellbore configuration (casing, tubing,
    // perforations, linear temperatures) of a vertical or a deviated well.
    TDemoWellbore Wellbore = TDemoWellbore::None;
    // With the well data: the short-term analysis's band over the selected
    // period's points from 0.5 h to 2 h stored (codes "42.3" and "42.4", chart 92,
    // method 10 + the period's test kind), as the analysis window leaves it.
    bool ShortTermBand = false;
    // With the well data: the pressure calculation's bands stored as its window
    // leaves them (codes "71.1" and "71.2", chart 2): Hu's method (82) over the
    // period's points from 2 h to 20 h, the semi-log method (81) from 1 h to 10 h.
    bool PressureBands = false;
    // With the well data: the multi-well analysis's ranges stored as its window
    // leaves them, the Cartesian one over the selected period's points from 1 h
    // to 10 h ("42.3", "42.4", chart 2, method 91) and the semi-log one from
    // 0.05 h to 0.5 h ("42.5", "42.6", chart 8, method 92), as series points
    // from 0 (with Reservoir.NeighbourRate, an interference fixture).
    bool MultiWellRanges = false;
    // With the well data: the slug test's wellbore pressure p0 ("7.6", 0.5 MPa
    // below the period's smallest pressure) and initial reservoir pressure pi ("2.10", the
    // reservoir's), as the slug-test parameter dialog stores them.
    bool SlugPressures = false;
    // With the well data of the pulse or the interference test: the state the
    // pulse-test window leaves after analysing pulse 5 ("TPTJson"), or those of the
    // type-curve window after the data were dragged onto the line source
    // ("TITJPJson") and of the extremum window from 12 h to the extremum
    // ("TITEAJson").
    bool SpecialTestStates = false;
    // With the well data and the micro-injection test: the injection inputs
    // computed as the injection-segment window leaves them (closure at the
    // record's, after-closure segments picked on t = 30..60 min and 120..300 min,
    // the injection segment on 0.01..0.1 h of shut-in).
    bool MicroInjectionInputs = false;
    // A record of the caller's (rates, pressures and the selected period, as
    // MakeDemoRecord lays them out) in place of the test's own line-source one:
    // a synthetic test of an independent solution, imported as a gauge's.
    std::optional<TDemoRecord> Record = std::nullopt;
    // With the model state: the model keeps the start values it is created with
    // (freshly chosen) instead of the reservoir's.
    bool ModelDefaults = false;
    // The property module (the program's road into Python) the fluid form's
    // calculation and confirmation, the mobility and the pseudo-pressure table
    // of the gauge-file tests run through; they need it from the imported state
    // on, the other tests never.
    TdmModel* Python = nullptr;
};

// The pressure of the micro-injection test (MPa) at t minutes from the start
// of pumping.
double MicroInjectionPressure(double minutes);

// One stored result of the demonstration: code, chart type, analysis method and
// value in internal units.
struct TDemoResult {
    const char* Code;
    int ChartTypeId;
    int AnalMethTypeId;
    double Value;
};
// Permeability and skin of the semi-log straight line (chart 8, method 1) and of
// the model (chart 91, method 3); the semi-log slope "17.15"; the skin of a
// method-1 line on the test history (chart 1, which has no column); the extrapolated
// pressure "17.11" of the pressure calculations 81 and 83; kh/mu "17.5" of the
// multi-well analyses 91 and 92; the skin of the short-term analysis 11.
const std::vector<TDemoResult>& DemoStoredResults();

// The names tools/demo-document takes: "new", "imported", "period", "model",
// "buildup", "drawdown", "two-rate", "pulse", "interference", "micro-injection",
// "gas-buildup", "oil-water" and the fluids; nothing for any other name.
std::optional<TDemoState> DemoStateNamed(std::string_view name);
std::optional<TDemoTest> DemoTestNamed(std::string_view name);
// "oil", "water", "gas", "oil-gas", "oil-water", "oil-gas-water", "coal-bed-gas",
// "gas-water", "condensate", "condensate-water", or the fluid kind's number
// "0" to "9".
std::optional<TDemoFluid> DemoFluidNamed(std::string_view name);
std::vector<std::string_view> DemoFluidNames();
// The fluid kind of the document (its WellBaseInfo.LiquidType).
int DemoFluidKind(TDemoFluid fluid);
std::vector<std::string_view> DemoStateNames();
std::vector<std::string_view> DemoTestNames();

// The gauge file and the rate file of a gauge-file test (GasBuildup,
// OilWater); empty paths for the other tests.
std::pair<std::filesystem::path, std::filesystem::path> DemoGaugeFiles(TDemoTest test);
// The fluid of a document of the test: a gauge-file test's own, else the one chosen.
TDemoFluid DemoTestFluid(TDemoTest test, TDemoFluid chosen);

// The synthetic record of a test: rate-change times (h) and rates (m3/d) from
// index 1 (period k runs from time k to time k + 1 at rate k + 1) with the
// pressure at each change (MPa), the pressure samples (h, MPa) from index 1, and
// the period the states select.
TDemoRecord MakeDemoRecord(TDemoTest test, const TDemoReservoir& reservoir, int samples = 0);

// The stored pictures of ChartPictures: chart type, coordinates, analysis method,
// chart class and title in Chinese and in English (the document's language), titled
// as the report's catalogue names the single-picture items of their group.
struct TDemoPicture {
    int ChartTypeId, CoorTypeId, AnalMethTypeId;
    const char* ChartName;
    const char* ChartTitle;
    const char* EnglishTitle;
};
const std::vector<TDemoPicture>& DemoChartPictures();

// Writes a new document file in the state of spec through the session (its
// language, unit system and model factory; an unset factory stores the model code
// alone), then opens it again, so that the session holds the document as the
// program loads it. A file of that name is replaced. Errors of the document
// layer pass to the caller.
void WriteDemoDocument(TDocumentSession& session, const std::filesystem::path& file,
                       const TDemoDocumentSpec& spec);

} // namespace tavix
