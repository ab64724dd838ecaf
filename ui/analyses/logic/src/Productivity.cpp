/*
 * Turns a well's flow and pressure history into inflow test points, checks them, builds the JSON
 * request for the productivity calculation and turns its reply into result lines or a failure
 * message. TProductivityPresenter holds the shared state: the combo rows with their capacity
 * lists, the test points, the average pressure and the last result. Show fills the rows,
 * FillPoints takes the points from a document, CheckInputs vets them, and BuildParams copies them
 * into the parameters. RunProductivityEvaluation then stores the raw reply text, which TakeAnswer
 * parses into the result that ResultLines prints.
 */
#include "tavix/analyses/Productivity.h"

#include "tavix/core/GasCorrelation.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PhysicalRanges.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/PythonRequests.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>

namespace tavix {
namespace {

// Also the lowest pressure of the gas table, so a table top must lie above it.
constexpr double kStandardPressure = 0.101325; // MPa
constexpr double kZeroCelsius = 273.15;        // K
// 41 points make 40 equal pressure steps.
constexpr int kGasTablePoints = 41;

// Keys of MessageName.ini.
constexpr const char* kCaptionInformation = "message1"; // 提示信息
constexpr const char* kCaptionCue = "message3202";      // 提示
constexpr const char* kEnterSetting = "message3310";    // 请填写有效数值！
constexpr const char* kEnterCell = "message3311";       // 请填写有效数值
constexpr const char* kNoMethod = "message3320";
constexpr const char* kCalculationError = "message3321";
// "The average reservoir pressure lies outside its range, 0 to 500 MPa:", "A
// test point lies outside its range (pressures 0 to 500 MPa, rates -1e8 to 1e8
// m3/d), row".
constexpr const char* kPressureOutside = "message5135";
constexpr const char* kPointOutside = "message5136";
// Shown with three arguments in this order: the method's text, the points needed and the points
// present.
constexpr const char* kTooFewForMethod = "message7370";
// Shown with two row numbers counted from 1, the smaller first.
constexpr const char* kPointsNotFalling = "message7371";

// A value as a message shows it: six significant digits.
std::string ShownNumber(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}
constexpr const char* kNotProvided = "message3322";
constexpr const char* kTooFewPoints = "message3323";
constexpr const char* kBadPoint = "message3324";
constexpr const char* kNoSolution = "message3325";
constexpr const char* kNoCapacityFile = "message3326";
constexpr const char* kNoGasTable = "message3327";
constexpr const char* kBadRequest = "message3328";

// A key as an integer (production kind, boundary); 0 when it is none.
int KeyNumber(const std::string& key) {
    // The whole key must be digits with an optional minus sign: "2" gives 2, while "2a", " 2" and
    // an empty key give 0. A key "0" therefore can't be told from a key that is no number.
    int value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    return error == std::errc() && end == key.data() + key.size() ? value : 0;
}

// The pressure of a history (from index 1) at the last sample at or before t
// and after from; nothing when there is none.
std::optional<double> PressureAt(const TTestDataRecord& history, double from, double t) {
    std::optional<double> found;
    // Index 0 is a placeholder, so an array of size s holds s - 1 samples. Taking the smallest of
    // Count and both array lengths keeps the loop in bounds when they disagree, and the size
    // checks stop 0 - 1 from wrapping.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(history.Count, 0)),
                                    history.Time.size() ? history.Time.size() - 1 : 0,
                                    history.Value.size() ? history.Value.size() - 1 : 0});
    for (std::size_t i = 1; i <= n; ++i) {
        // The interval is open at from and closed at t, so a sample taken exactly at a period
        // change belongs to the period that ends there. Later matches overwrite earlier ones, so
        // the samples are expected in time order.
        if (history.Time[i] > from && history.Time[i] <= t) {
            found = history.Value[i];
        }
    }
    return found;
}

} // namespace

// The returned word is more than a label: ProductivityEvaluationPar picks the fluid properties to
// send by it, and BuildParams decides by it whether a gas table is needed. A kind without a case
// here counts as gas.
std::string FluidTypeOfKind(int fluidKind) {
    switch (fluidKind) {
    case 0: // oil
    case 3: // oil and gas
    case 4: // oil and water
    case 5: // oil, gas and water
        return "oil";
    case 1:
        return "water";
    default: // gas, coal-bed or shale gas, gas and water, condensate gas
        return "gas";
    }
}

// Integrates 2p/(mu Z) over pressure by the trapezoid rule, starting from 0 at the first table
// entry. The factor 2 cancels the rule's one half, which is why neither appears. With mu Z = 1 and
// pressures 1 and 2 the step is (2 + 1) * (2 - 1) = 3, the same as 2² - 1². The result is as long
// as the shortest input.
TaryDouble PseudoPressureTable(const TaryDouble& P0, const TaryDouble& Z0,
                               const TaryDouble& miug0) {
    const std::size_t n = std::min({P0.size(), Z0.size(), miug0.size()});
    TaryDouble pp0(n, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        pp0[i + 1] =
            pp0[i] + (P0[i + 1] / (miug0[i + 1] * Z0[i + 1]) + P0[i] / (miug0[i] * Z0[i])) *
                         (P0[i + 1] - P0[i]);
    }
    return pp0;
}

bool FillGasTable(const TGasOfWell& gas, double top, int count, TProductivityParams& params) {
    // The comparisons are written negated so that NaN fails them too. A count of at least 2 keeps
    // the division by count - 1 below defined.
    if (!(gas.Gravity > 0) || !(gas.Temperature > -kZeroCelsius) || !(top > kStandardPressure) ||
        count < 2) {
        return false;
    }
    double ppc = 0, tpc = 0;
    GasPseudoCritical(gas.Condensate, ppc, tpc, gas.Gravity, gas.yN2, gas.yCO2, gas.yH2S);
    // An entered value replaces the correlation's. The pressure counts as entered when positive,
    // but the temperature is in °C and may well be negative, so there only 0 means not entered.
    if (gas.EnteredPpc > 0) {
        ppc = gas.EnteredPpc;
    }
    if (gas.EnteredTpc != 0) {
        tpc = gas.EnteredTpc;
    }
    // Both temperatures are converted to kelvin before dividing, as a ratio of Celsius values
    // would mean nothing.
    const double tpr = (gas.Temperature + kZeroCelsius) / (tpc + kZeroCelsius);
    TaryDouble p0, z0, mu0;
    for (int i = 0; i < count; ++i) {
        // Spaces the pressures evenly, with both ends included: i = 0 gives standard pressure and
        // i = count - 1 gives top. For a top of 30.6 MPa and 41 points the step is (30.6 -
        // 0.101325) / 40, about 0.762 MPa.
        const double p = kStandardPressure + (top - kStandardPressure) * i / (count - 1);
        const double ppr = p / ppc;
        const double z = GasZFactorDPR(tpr, ppr);
        const double mu =
            GasViscosityCKB(gas.Gravity, gas.Temperature, tpr, ppr, gas.yN2, gas.yCO2, gas.yH2S);
        // One unusable value rejects the whole table, because PseudoPressureTable divides by the
        // product of mu and Z.
        if (!(std::isfinite(z) && z > 0 && std::isfinite(mu) && mu > 0)) {
            return false;
        }
        p0.push_back(p);
        z0.push_back(z);
        mu0.push_back(mu);
    }
    // The columns are moved in only once complete, so a failure leaves the caller's old table as
    // it was and the three arrays keep the same length.
    params.P0 = std::move(p0);
    params.Z0 = std::move(z0);
    params.miug0 = std::move(mu0);
    return true;
}

// Builds the request object. The common keys are written for every fluid, the fluid properties
// only for the fluid in use, and for gas either the table (PreFun 1) or single values of Z and
// viscosity (PreFun 2). The key names are the interface to the called module, so renaming one here
// breaks the request.
TJson ProductivityEvaluationPar(std::string_view method, int proInj,
                                const TProductivityParams& params) {
    TJson par = TJson::object();
    par["method"] = std::string(method);
    par["ProInj"] = proInj;
    par["fluidtype"] = params.fluidtype;
    par["n"] = params.n;
    par["rw"] = params.rw;
    par["h"] = params.h;
    par["K"] = params.K;
    par["d"] = params.d;
    par["xf"] = params.xf;
    par["Pavg"] = params.Pavg;
    par["pwfpre"] = params.pwfpre;
    par["D"] = params.D;
    par["c0method"] = params.c0method;
    if (params.fluidtype == "oil") {
        par["Bo"] = params.Bo;
        par["miuo"] = params.miuo;
    } else if (params.fluidtype == "water") {
        par["Bw"] = params.Bw;
        par["miuw"] = params.miuw;
    } else if (params.fluidtype == "gas") {
        par["PreFun"] = params.PreFun;
        par["T"] = params.T;
        if (params.PreFun == 1) {
            par["P0"] = params.P0;
            par["Z0"] = params.Z0;
            par["miug0"] = params.miug0;
            par["Pp0"] = PseudoPressureTable(params.P0, params.Z0, params.miug0);
        } else if (params.PreFun == 2) {
            par["Z"] = params.Z;
            par["miug"] = params.miug;
        }
    }
    par["pdata"] = params.pdata;
    par["qdata"] = params.qdata;
    par["testtype"] = params.testtype;
    // The key is left out rather than sent empty; FillParams empties this array for tests other
    // than "MIT".
    if (!params.pwsdata.empty()) {
        par["pwsdata"] = params.pwsdata;
    }
    return par;
}

// Building the request happens inside the try as well, so an exception there is reported like a
// failed call: false, with its text in error if the caller passed one.
bool RunProductivityEvaluation(TdmModel& dm, std::string_view method, int proInj,
                               TProductivityParams& params, std::string* error) {
    try {
        std::string answer;
        if (dm.CallProductivityEvaluation(ProductivityEvaluationPar(method, proInj, params), answer,
                                          error)) {
            params.Answer = std::move(answer);
            return true;
        }
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
    }
    // Reached on a refused call and after an exception. Clearing the text keeps an earlier reply
    // from being read as the answer to this request.
    params.Answer.clear();
    return false;
}

TProductivityMessage ProductivityFailureMessage(std::optional<long long> code, std::string detail) {
    static const std::pair<TProductivityCode, const char*> texts[] = {
        {TProductivityCode::BadRequest, kBadRequest},
        {TProductivityCode::NotProvided, kNotProvided},
        {TProductivityCode::TooFewPoints, kTooFewPoints},
        {TProductivityCode::BadPoint, kBadPoint},
        {TProductivityCode::NoSolution, kNoSolution},
    };
    // The general text stays in place for a code outside the table and for no code at all, since
    // an empty optional equals none of the listed values.
    const char* text = kCalculationError;
    for (const auto& [c, key] : texts) {
        if (code == static_cast<long long>(c)) {
            text = key;
        }
    }
    return {kCaptionCue, text, std::move(detail), {}};
}

int ProductivityMethodId(std::string_view method) {
    static constexpr std::pair<std::string_view, int> ids[] = {
        {"Vogel", 93}, {"Fetkovich", 94}, {"BackPressure", 95}, {"LIT", 96}};
    for (const auto& [name, id] : ids) {
        if (name == method) {
            return id;
        }
    }
    // 0 means the method has no id. The names are compared exactly, including case.
    return 0;
}

std::vector<std::pair<std::string, double>> ProductivityResultValues(const TProductivityResult& r) {
    // The open flow comes first and is present for every result, under one code for gas and
    // another for liquids. The constants follow only where the reply gave them, so the length of
    // the list varies with the method.
    std::vector<std::pair<std::string, double>> values{{r.Gas ? "81.2" : "81.1", r.OpenFlow}};
    const std::pair<const char*, const std::optional<double>*> constants[] = {
        {"81.3", &r.C}, {"81.4", &r.n}, {"81.5", &r.a}, {"81.6", &r.b}};
    for (const auto& [code, value] : constants) {
        if (*value) {
            values.emplace_back(code, **value);
        }
    }
    return values;
}

bool ReadProductivityReply(std::string_view answer, TProductivityResult& result,
                           TProductivityMessage& message) {
    const std::optional<TJson> reply = ParseJsonText(answer);
    if (!reply || !reply->is_object()) {
        message = ProductivityFailureMessage(std::nullopt, "the reply is not a JSON object");
        return false;
    }
    const std::optional<long long> code = JsonMessageCode(*reply);
    // An empty optional also differs from 0, so a reply without a code is treated as a failure and
    // reported with "code none".
    if (code != 0) {
        const auto text = reply->find("message");
        std::string reason =
            text != reply->end() && text->is_string() ? text->get<std::string>() : "";
        if (reason.empty())
            reason = "the module gave no reason (code " +
                     (code ? std::to_string(*code) : std::string("none")) + ")";
        message = ProductivityFailureMessage(code, reason);
        return false;
    }
    // Everything is read into a local object and moved to the caller's at the end, so a rejected
    // reply leaves result unchanged.
    TProductivityResult read;
    const auto text = [&reply](const char* key) {
        const auto it = reply->find(key);
        return it != reply->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    read.Method = text("method");
    read.TestType = text("testtype");
    // The presence of the key "AOF" decides that this is a gas result, and with it which key holds
    // the open flow. If that number is missing it becomes NaN, which the check below refuses.
    read.Gas = reply->contains("AOF");
    read.OpenFlow = JsonNumber(*reply, read.Gas ? "AOF" : "qmax").value_or(std::nan(""));
    read.C = JsonNumber(*reply, "C");
    read.n = JsonNumber(*reply, "n");
    read.a = JsonNumber(*reply, "a");
    read.b = JsonNumber(*reply, "b");
    read.Qpre = JsonNumber(*reply, "qpre");
    read.Pwf = JsonNumberArray(*reply, "pwf");
    read.Q = JsonNumberArray(*reply, "q");
    read.Delta = JsonNumberArray(*reply, "delta");
    const auto finite = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
    };
    // A curve needs at least two points and one pressure for each rate. The constants stay
    // optional, since which of them exist depends on the method.
    if (read.Q.size() < 2 || read.Pwf.size() != read.Q.size() || !finite(read.Q) ||
        !finite(read.Pwf) || !std::isfinite(read.OpenFlow)) {
        message = ProductivityFailureMessage(
            std::nullopt, "the reply has no inflow curve of equal-length arrays");
        return false;
    }
    result = std::move(read);
    return true;
}

// ---- TProductivityPresenter

TProductivityPresenter::TProductivityPresenter(std::filesystem::path capacityFile)
    : Capacity(std::move(capacityFile)) {}

// Selects the first entry, or blank text for an empty list. With hideEmpty the visibility is set
// both ways, so a row hidden for one method comes back when the next one has entries.
void TProductivityPresenter::Fill(TComboRow& row, const TCapacityList& list, bool hideEmpty) {
    row.Items = FillComboItems(list);
    row.Value = list.empty() ? std::string() : list.front().Text;
    if (hideEmpty) {
        row.Visible = !list.empty();
    }
}

void TProductivityPresenter::Show(int wellTypeIndex, int fluidKind) {
    WellTypeIndex_ = wellTypeIndex;
    FluidKind_ = fluidKind;
    // Both texts must be set before the lists are loaded: one selects the well types, and
    // ShowIPRMethods reads the other.
    WellTypeText = std::to_string(wellTypeIndex);
    FluidKindText = std::to_string(fluidKind);
    Capacity.LoadWellTypes(WellTypeText);
    Fill(Row(TCapacityRow::WellType), Capacity.WellTypes, false);
    if (Capacity.WellTypes.empty()) {
        return; // the rows keep their first state
    }
    // The lists form a chain: the well type gives the methods, and the method gives the production
    // modes, test types and boundaries. The first entry is the one Fill has just selected, so its
    // key matches what the row shows.
    ShowIPRMethods(Capacity.WellTypes.front().Key);
    if (!Capacity.IPRMethods.empty()) {
        ShowDependentRows(Capacity.IPRMethods.front().Key);
    }
}

void TProductivityPresenter::Reload(std::filesystem::path capacityFile) {
    // The keys are read before Capacity is replaced, because they are found by looking up the
    // shown texts in the old lists. Selections are carried over by key since the new file may word
    // the same entry differently.
    const std::string keys[] = {WellTypeKey(), IPRKey(), ProductionModeKey(), TestTypeKey(),
                                BoundaryKey()};
    Capacity = TCapacityDM(std::move(capacityFile));
    Show(WellTypeIndex_, FluidKind_);
    const auto textOf = [](const std::string& key, const TCapacityList& list) {
        for (const TCapacityEntry& entry : list) {
            if (!key.empty() && entry.Key == key) {
                return entry.Text;
            }
        }
        return std::string();
    };
    // The order follows the chain: WellTypeChanged refills the methods and IPRMethodChanged
    // refills the three dependent rows, so a dependent choice restored earlier would be
    // overwritten. A key the new file lacks leaves the default selection standing.
    if (const std::string text = textOf(keys[0], Capacity.WellTypes); !text.empty()) {
        WellTypeChanged(text);
    }
    if (const std::string text = textOf(keys[1], Capacity.IPRMethods); !text.empty()) {
        IPRMethodChanged(text);
    }
    const std::pair<TCapacityRow, const TCapacityList*> dependent[] = {
        {TCapacityRow::ProductionMode, &Capacity.ProductionModes},
        {TCapacityRow::TestType, &Capacity.TestTypes},
        {TCapacityRow::Boundary, &Capacity.C0Methods}};
    for (std::size_t i = 0; i < 3; ++i) {
        // keys[2] to keys[4] line up with the three entries of dependent. A row that was hidden
        // gave an empty key, which textOf refuses to match.
        if (const std::string text = textOf(keys[i + 2], *dependent[i].second); !text.empty()) {
            Row(dependent[i].first).Value = text;
        }
    }
}

void TProductivityPresenter::ShowIPRMethods(const std::string& wellTypeKey) {
    Capacity.LoadIPRMethods(wellTypeKey, FluidKindText);
    Fill(Row(TCapacityRow::IPRMethod), Capacity.IPRMethods, false);
}

void TProductivityPresenter::ShowDependentRows(const std::string& iprKey) {
    Capacity.LoadProductionModes(iprKey);
    Fill(Row(TCapacityRow::ProductionMode), Capacity.ProductionModes, true);
    Capacity.LoadTestTypes(iprKey);
    Fill(Row(TCapacityRow::TestType), Capacity.TestTypes, true);
    Capacity.LoadC0Methods(iprKey);
    Fill(Row(TCapacityRow::Boundary), Capacity.C0Methods, true);
}

void TProductivityPresenter::WellTypeChanged(const std::string& text) {
    // The text is stored even when it matches no entry; the lists then stay as they are.
    Row(TCapacityRow::WellType).Value = text;
    const std::string key = FindOptionName(text, Capacity.WellTypes);
    if (key.empty()) {
        return;
    }
    ShowIPRMethods(key);
    // Read after the refill, so this is the key of the new list's first method, not of the one
    // chosen before.
    const std::string ipr = IPRKey();
    if (!ipr.empty()) {
        ShowDependentRows(ipr);
    }
}

void TProductivityPresenter::IPRMethodChanged(const std::string& text) {
    Row(TCapacityRow::IPRMethod).Value = text;
    const std::string key = IPRKey();
    if (!key.empty()) {
        ShowDependentRows(key);
    }
}

std::string TProductivityPresenter::WellTypeKey() const {
    return FindOptionName(Row(TCapacityRow::WellType).Value, Capacity.WellTypes);
}

std::string TProductivityPresenter::IPRKey() const {
    return FindOptionName(Row(TCapacityRow::IPRMethod).Value, Capacity.IPRMethods);
}

std::string TProductivityPresenter::ProductionModeKey() const {
    const TComboRow& row = Row(TCapacityRow::ProductionMode);
    // A hidden row counts as having no choice, whatever text it still holds. TestTypeKey and
    // BoundaryKey follow the same rule, and FillParams relies on it for its defaults.
    return row.Visible ? FindOptionName(row.Value, Capacity.ProductionModes) : std::string();
}

std::string TProductivityPresenter::TestTypeKey() const {
    const TComboRow& row = Row(TCapacityRow::TestType);
    return row.Visible ? FindOptionName(row.Value, Capacity.TestTypes) : std::string();
}

std::string TProductivityPresenter::BoundaryKey() const {
    const TComboRow& row = Row(TCapacityRow::Boundary);
    return row.Visible ? FindOptionName(row.Value, Capacity.C0Methods) : std::string();
}

std::optional<TProductivityMessage> TProductivityPresenter::CapacityNotice() const {
    const std::vector<std::string> missing = Capacity.MissingSections();
    if (missing.empty()) {
        return std::nullopt;
    }
    std::string detail = Capacity.FileName().string();
    for (const std::string& section : missing) {
        // Produces a detail such as "file: [A], [B]": the first section is introduced by a colon,
        // the later ones by commas.
        detail += (section == missing.front() ? ": [" : ", [") + section + "]";
    }
    return TProductivityMessage{kCaptionInformation, kNoCapacityFile, detail, {}};
}

// Makes one test point for each flowing period. Period i runs from Time[i - 1] to Time[i] at rate
// Value[i], so the first entry serves only as the start of the second. With times 0, 10, 20, 30
// and rates 5000, 0, 8000 for the three periods, two points result, and the second takes its
// shut-in pressure from the samples after 10 and up to 20.
void TProductivityPresenter::FillPoints(const TProductivityDocument& document) {
    Points.clear();
    const TTestDataRecord& periods = document.FlowPeriods;
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(periods.Count, 0)),
                                    periods.Time.size() ? periods.Time.size() - 1 : 0,
                                    periods.Value.size() ? periods.Value.size() - 1 : 0});
    for (std::size_t i = 2; i <= n; ++i) {
        const double start = periods.Time[i - 1];
        const double end = periods.Time[i];
        const double rate = periods.Value[i];
        const std::optional<double> pwf = PressureAt(document.Pressures, start, end);
        // Skips shut-in periods, negative rates and periods without a pressure sample, so a point
        // made here has both a pressure and a rate.
        if (!(rate > 0) || !pwf) {
            continue;
        }
        TTestPoint point{pwf, rate, std::nullopt};
        // A shut-in pressure exists only if the period just before had zero rate. i > 2 is needed
        // because that period's own start is Time[i - 2], and index 0 is a placeholder.
        if (i > 2 && periods.Value[i - 1] == 0) {
            point.Pws = PressureAt(document.Pressures, periods.Time[i - 2], start);
        }
        Points.push_back(point);
    }
    if (document.InitialPressure > 0) {
        // Falls back to the first pressure sample when the document has no positive initial
        // pressure. With neither, the previous average pressure is kept.
        Pavg = document.InitialPressure;
    } else if (document.Pressures.Count >= 1 && document.Pressures.Value.size() > 1) {
        Pavg = document.Pressures.Value[1];
    }
}

// Returns the first problem found, with the cell to point at, or nothing when the inputs can be
// sent. The order matters: later checks dereference the pressures and rates that earlier ones have
// shown to be present.
std::optional<TProductivityPresenter::TInputProblem> TProductivityPresenter::CheckInputs() const {
    if (IPRKey().empty()) {
        return TInputProblem{{kCaptionInformation, kNoMethod, {}, {}}};
    }
    if (!Pavg || !(*Pavg > 0)) {
        TInputProblem problem{{kCaptionInformation, kEnterSetting, {}, {}}};
        problem.ReservoirPressure = true;
        return problem;
    }
    // A value beyond its physics is refused before the request: the module's
    // answer to it would be no reason the user can act on.
    const TPhysicalRange pressures = *PhysicalRangeOf(TQuantity::Pressure);
    const TPhysicalRange rates = *PhysicalRangeOf(TQuantity::Rate);
    const auto inside = [](double v, const TPhysicalRange& range) {
        // NaN fails both comparisons and so counts as outside.
        return v >= range.Min && v <= range.Max;
    };
    if (!inside(*Pavg, pressures)) {
        TInputProblem problem{{kCaptionInformation, kPressureOutside, ShownNumber(*Pavg), {}}};
        problem.ReservoirPressure = true;
        return problem;
    }
    for (std::size_t r = 0; r < Points.size(); ++r) {
        // Columns are numbered 1 for the flowing pressure, 2 for the rate and 3 for the shut-in
        // pressure; -1 means no fault in the row. A missing shut-in pressure is accepted here and
        // checked against the range only when given.
        const int column = !Points[r].Pwf ? 1 : (!Points[r].Q ? 2 : -1);
        if (column > 0) {
            return TInputProblem{
                {kCaptionInformation, kEnterCell, {}, {}}, static_cast<int>(r), column};
        }
        const TTestPoint& p = Points[r];
        const int outside = !inside(*p.Pwf, pressures)            ? 1
                            : !inside(*p.Q, rates)                ? 2
                            : p.Pws && !inside(*p.Pws, pressures) ? 3
                                                                  : -1;
        if (outside > 0) {
            const double v = outside == 1 ? *p.Pwf : outside == 2 ? *p.Q : *p.Pws;
            return TInputProblem{{kCaptionInformation,
                                  kPointOutside,
                                  std::to_string(r + 1) + ": " + ShownNumber(v),
                                  {}},
                                 static_cast<int>(r),
                                 outside};
        }
    }
    // Vogel's curve is fixed by one stabilised point; C and n, or a and b, by
    // two; an isochronal test needs two transient points besides its
    // stabilised one.
    const std::string method = IPRKey();
    const bool isochronal = TestTypeKey() == "MIT";
    // Vogel is tested first, so one point is enough for it whatever the test type. The need is
    // thus at least 1, which keeps Points.size() - 1 below from wrapping.
    const std::size_t need = method == "Vogel" ? 1 : isochronal ? 3 : 2;
    if (Points.size() < need) {
        TInputProblem problem{{kCaptionInformation,
                               kTooFewForMethod,
                               {},
                               {Row(TCapacityRow::IPRMethod).Value, std::to_string(need),
                                std::to_string(Points.size())}}};
        return problem;
    }
    // The points measured from one pressure: the larger the squared-pressure
    // difference, the larger the rate must be.
    const std::size_t compared = isochronal ? Points.size() - 1 : Points.size();
    std::vector<std::size_t> order(compared);
    for (std::size_t i = 0; i < compared; ++i) {
        order[i] = i;
    }
    const auto drawdown = [&](std::size_t i) {
        // An isochronal point starts from its own shut-in pressure where it has one; otherwise the
        // average pressure is used. From 30 MPa, a flowing pressure of 25 gives 900 - 625 = 275
        // and one of 20 gives 500.
        const double from = isochronal && Points[i].Pws ? *Points[i].Pws : *Pavg;
        return from * from - *Points[i].Pwf * *Points[i].Pwf;
    };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return drawdown(a) < drawdown(b); });
    for (std::size_t k = 1; k < order.size(); ++k) {
        const std::size_t a = order[k - 1], b = order[k];
        // After sorting, comparing neighbours is enough to prove the order for all pairs. Both
        // comparisons are strict, so equal rates or equal differences are refused too: with the
        // values 275 and 500, rates of 8000 and 8000 fail while 8000 and 12000 pass.
        if (!(*Points[b].Q > *Points[a].Q) || !(drawdown(b) > drawdown(a))) {
            const std::size_t first = std::min(a, b), second = std::max(a, b);
            return TInputProblem{{kCaptionInformation,
                                  kPointsNotFalling,
                                  {},
                                  {std::to_string(first + 1), std::to_string(second + 1)}},
                                 static_cast<int>(second),
                                 2};
        }
    }
    return std::nullopt;
}

int TProductivityPresenter::ProInj() const {
    return KeyNumber(ProductionModeKey());
}

// Writes only the fields that come from the presenter's inputs. Well and reservoir data such as
// rw, h and K stay as the caller set them.
void TProductivityPresenter::FillParams(TProductivityParams& params) const {
    params.fluidtype = FluidType();
    params.Pavg = Pavg.value_or(0.0);
    params.pwfpre = PwfPredicted.value_or(std::nan(""));
    params.PreFun = PreFun;
    params.c0method = KeyNumber(BoundaryKey());
    const std::string testType = TestTypeKey();
    // The default applies when the test type row is hidden or its text matches no entry.
    params.testtype = testType.empty() ? "FAF" : testType;
    params.pdata.clear();
    params.qdata.clear();
    params.pwsdata.clear();
    for (const TTestPoint& point : Points) {
        // Missing values are entered as NaN rather than skipped, so that index i means the same
        // test point in all three arrays.
        params.pdata.push_back(point.Pwf.value_or(std::nan("")));
        params.qdata.push_back(point.Q.value_or(std::nan("")));
        params.pwsdata.push_back(point.Pws.value_or(std::nan("")));
    }
    if (params.testtype != "MIT") {
        params.pwsdata.clear();
    }
}

std::optional<TProductivityMessage>
TProductivityPresenter::BuildParams(const TGasOfWell& gas, TProductivityParams& params) const {
    FillParams(params);
    // Only gas with pseudo-pressure needs the table; other requests are complete after FillParams.
    if (params.fluidtype != "gas" || params.PreFun != 1) {
        return std::nullopt;
    }
    double top = params.Pavg;
    for (const TaryDouble* values : {&params.pdata, &params.pwsdata}) {
        for (double p : *values) {
            // Ignores the NaN placeholders for missing pressures, so the top is the highest known
            // pressure and at least Pavg. With a highest pressure of 30 MPa the table below
            // reaches 30.6.
            top = std::isfinite(p) ? std::max(top, p) : top;
        }
    }
    // A little room above the highest pressure, which the table must reach.
    if (!FillGasTable(gas, 1.02 * top, kGasTablePoints, params)) {
        return TProductivityMessage{kCaptionInformation, kNoGasTable, {}, {}};
    }
    return std::nullopt;
}

// Takes the outcome of the call: on success it replaces Result and returns nothing, on failure it
// clears Result, logs the cause and returns the message to show.
std::optional<TProductivityMessage> TProductivityPresenter::TakeAnswer(bool answered,
                                                                       const std::string& answer,
                                                                       const std::string& error) {
    TProductivityMessage message;
    if (!answered) {
        message = ProductivityFailureMessage(
            std::nullopt, error.empty() ? std::string("the request got no answer") : error);
    } else if (ReadProductivityReply(answer, Result, message)) {
        return std::nullopt;
    }
    Result = {};
    // A failure says why, to the user and in the log, with the inputs it had.
    std::string points;
    for (const TTestPoint& p : Points)
        points +=
            " (" + ShownNumber(p.Pwf.value_or(NAN)) + ", " + ShownNumber(p.Q.value_or(NAN)) + ")";
    // Must come before Detail is overwritten below, since at this point it still holds the
    // module's own reason.
    AppendPythonLog(LogFile.empty() ? PythonLogFileName() : LogFile,
                    "Productivity evaluation " + IPRKey() + " failed: " + message.Detail +
                        "; Pavg " + ShownNumber(Pavg.value_or(NAN)) + " MPa, points" + points);
    // The user reads the program's words: the bridge's message, or the message
    // of the module's code, with the program's word for it where that message
    // is the general one; the module's own text is in the log line above.
    if (!answered) {
        message.Detail = error.empty() ? PythonFailureText(TPythonFailure::Failed) : error;
    } else {
        message.Detail =
            message.TextKey == kCalculationError ? PythonFailureText(ReplyFailureKind(answer)) : "";
    }
    return message;
}

// Lays out the last result as text lines, with labels from the caller's text function, which gets
// a key and a fallback. The method and test type lines show the rows' current texts.
std::vector<std::string> TProductivityPresenter::ResultLines(
    const std::function<std::string(const std::string&, const std::string&)>& text) const {
    const TProductivityResult& r = Result;
    if (r.Empty()) {
        return {};
    }
    std::vector<std::string> lines;
    // A label that ends in ASCII ":" or "=" is followed by a blank (the
    // language files keep no trailing blanks).
    const auto add = [&](const char* key, const char* fallback, const std::string& value) {
        const std::string label = text(key, fallback);
        // Only the last byte is tested, so a label ending in the full-width colon of the fallbacks
        // gets no blank.
        const bool blank = !label.empty() && (label.back() == ':' || label.back() == '=');
        lines.push_back(label + (blank ? " " : "") + value);
    };
    add("ResultMethod", "IPR类型：", Row(TCapacityRow::IPRMethod).Value);
    if (Row(TCapacityRow::TestType).Visible && !Row(TCapacityRow::TestType).Value.empty()) {
        add("ResultTestType", "测试类型：", Row(TCapacityRow::TestType).Value);
    }
    if (r.Gas) {
        add("ResultPressureFunction", "压力函数：",
            PreFun == 1 ? text("PseudoPressure", "拟压力") : text("SquaredPressure", "压力平方"));
    }
    const auto number = [](double x) {
        char buffer[32];
        // Five significant digits suit constants of very different size: 0.000123456 prints as
        // 0.00012346, where a fixed number of decimals could leave mostly zeros.
        std::snprintf(buffer, sizeof buffer, "%.5g", x);
        return std::string(buffer);
    };
    // The constants are printed only as complete pairs, since one without the other does not
    // define an inflow equation.
    if (r.C && r.n) {
        lines.push_back("C = " + number(*r.C));
        lines.push_back("n = " + FormatNumber(4, *r.n));
    }
    if (r.a && r.b) {
        lines.push_back("a = " + number(*r.a));
        lines.push_back("b = " + number(*r.b));
    }
    add(r.Gas ? "ResultAOF" : "ResultQmax", r.Gas ? "无阻流量 AOF：" : "最大产量 qmax：",
        FormatNumber(2, r.OpenFlow) + " m3/d");
    // The line states a rate together with its pressure, so both must be present. The rate comes
    // from the reply, the pressure from the presenter's input.
    if (r.Qpre && PwfPredicted) {
        add("ResultPredicted", "预测产量：",
            FormatNumber(2, *r.Qpre) + " m3/d (pwf = " + FormatNumber(4, *PwfPredicted) + " MPa)");
    }
    return lines;
}

} // namespace tavix
