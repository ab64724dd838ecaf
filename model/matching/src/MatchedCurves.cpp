#include "tavix/matching/MatchedCurves.h"

#include "tavix/core/Derivative.h"
#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/core/TestDataTransform.h"
#include "tavix/matching/AutoMatch.h"
#include "tavix/matching/Objective.h"
#include "tavix/model/Model.h"
#include "tavix/model/Superposition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace tavix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kFirstElapsed = 1e-5; // h: where each period's grid starts

// The document's layout of a rate history: row 1 the start, row k+1 the end and
// the rate of period k.
void HistoryRows(const TFlowPeriods& periods, TaryDouble& times, TaryDouble& rates) {
    times.assign(periods.Count() + 2, 0.0);
    rates.assign(periods.Count() + 2, 0.0);
    for (std::size_t k = 0; k < periods.Count(); ++k) {
        times[k + 2] = periods.Ends[k];
        rates[k + 2] = periods.Rates[k];
    }
}

void CheckPeriods(const TFlowPeriods& periods, int currentPeriod) {
    if (periods.Ends.size() != periods.Rates.size() || periods.Count() == 0) {
        throw std::invalid_argument("the flow periods need as many rates as end times");
    }
    for (std::size_t k = 0; k < periods.Count(); ++k) {
        if (!(std::isfinite(periods.Ends[k]) && periods.Ends[k] > periods.Start(k)) ||
            !std::isfinite(periods.Rates[k])) {
            throw std::invalid_argument("flow period " + std::to_string(k + 1) +
                                        " does not end after it starts");
        }
    }
    if (currentPeriod < 1 || static_cast<std::size_t>(currentPeriod) > periods.Count()) {
        throw std::invalid_argument("there is no flow period " + std::to_string(currentPeriod));
    }
}

} // namespace

double EarlyTimeValue(double x, double y, double K) {
    const double d = y - x;
    if (d == 0) {
        return NaN;
    }
    return std::abs(x * x * x * K / (d * d));
}

double RadialFlowLevel(double k, const TWellDataRecord& well, bool) {
    if (k == 0) {
        return 0.5;
    }
    // 1 / (2 pi 86.4): MPa per (m3/d mPa s) / (um2 m). A Python-road model's k
    // is held in um2 too (its requests convert to the modules' mD and back).
    const double C = 0.001842;
    return 0.5 * C * std::abs(well.q()) * well.B() * well.mu() / (k * well.h());
}

std::vector<double> MatchedCurveGrid(const TFlowPeriods& periods, int perDecade) {
    std::vector<double> grid;
    for (std::size_t k = 0; k < periods.Count(); ++k) {
        const double start = periods.Start(k);
        const double length = periods.Ends[k] - start;
        if (length > kFirstElapsed) {
            // Whole steps counted back from the period's end: the last step is
            // as long as the others. (Counted on from the first point, the end
            // fell anywhere within a step: the curve's last derivative, a
            // one-sided quotient scaled to join its neighbour's, then spanned
            // more than that neighbour's and came out up to 9 % high on a
            // semilog line.)
            const int steps =
                static_cast<int>(std::ceil(perDecade * std::log10(length / kFirstElapsed) - 1e-9));
            for (int i = steps; i > 0; --i) {
                grid.push_back(start + length * std::pow(10.0, -double(i) / perDecade));
            }
        }
        grid.push_back(periods.Ends[k]);
    }
    return grid;
}

std::vector<double> TMatchedCurveSet::Dimensionless(std::span<const double> values,
                                                    double factor) const {
    std::vector<double> out(values.size());
    std::transform(values.begin(), values.end(), out.begin(), [&](double v) { return factor * v; });
    return out;
}

TCoordinateCurve PeriodCoordinates(std::span<const double> dt, std::span<const double> dp,
                                   const TFlowPeriods& periods, int currentPeriod,
                                   int coordinateSystem) {
    CheckPeriods(periods, currentPeriod);
    if (dt.size() != dp.size()) {
        throw std::invalid_argument("the period's times and pressure changes differ in number");
    }
    TCoordinateCurve curve;
    const bool shutIn = periods.Rates[static_cast<std::size_t>(currentPeriod) - 1] == 0;
    if (dt.empty() || (coordinateSystem >= 2 && coordinateSystem <= 4 && !shutIn)) {
        return curve;
    }
    TaryDouble times, rates;
    HistoryRows(periods, times, rates);
    TaryDouble et(dt.size() + 1, 0.0), ep(dp.size() + 1, 0.0);
    std::copy(dt.begin(), dt.end(), et.begin() + 1);
    std::copy(dp.begin(), dp.end(), ep.begin() + 1);
    TTransformedTestData out;
    TransformTestData(et, ep, times, rates, times, rates, shutIn ? 2 : 1,
                      static_cast<int>(periods.Count()) + 1, currentPeriod, coordinateSystem,
                      static_cast<int>(dt.size()), currentPeriod, out);
    for (int i = 1; i <= out.Count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        curve.X.push_back(out.TimeX[k]);
        curve.DeltaP.push_back(out.DeltaP[k]);
        curve.Derivative.push_back(out.PressureLogDerivative[k]);
        curve.Ppd.push_back(out.PressureDerivative[k]);
        curve.Slpd.push_back(out.DerivativeSlope[k]);
    }
    return curve;
}

void FinishMatchedCurveSet(TMatchedCurveSet& set, const TFlowPeriods& periods,
                           std::span<const double> modelT, std::span<const double> modelP,
                           std::span<const double> dataT, std::span<const double> dataP,
                           double firstParamValue, const TWellDataRecord& well, bool pythonModel) {
    CheckPeriods(periods, set.CurrentPeriod);
    // Elapsed times and pressure changes from each series' first point.
    const auto changes = [](std::span<const double> t, std::span<const double> p,
                            std::vector<double>& dt, std::vector<double>& dp) {
        if (t.size() != p.size()) {
            throw std::invalid_argument("a curve's times and pressures differ in number");
        }
        for (std::size_t i = 1; i < t.size(); ++i) {
            if (t[i] > t[0]) {
                dt.push_back(t[i] - t[0]);
                dp.push_back(std::abs(p[i] - p[0]));
            }
        }
    };
    set.Periods = periods;
    set.ModelPeriodT.assign(modelT.begin(), modelT.end());
    set.ModelPeriodP.assign(modelP.begin(), modelP.end());
    set.DataPeriodT.assign(dataT.begin(), dataT.end());
    set.DataPeriodP.assign(dataP.begin(), dataP.end());
    std::vector<double> mdt, mdp, ddt, ddp;
    changes(modelT, modelP, mdt, mdp);
    set.ModelStartPressure = modelP.empty() ? 0.0 : modelP.front();
    changes(dataT, dataP, ddt, ddp);
    TCoordinateCurve model =
        PeriodCoordinates(mdt, mdp, periods, set.CurrentPeriod, set.CoordinateSystem);
    TCoordinateCurve data =
        PeriodCoordinates(ddt, ddp, periods, set.CurrentPeriod, set.CoordinateSystem);
    set.ModelX = std::move(model.X);
    set.ModelDeltaP = std::move(model.DeltaP);
    set.ModelDerivative = std::move(model.Derivative);
    set.ModelPpdX = set.ModelX;
    set.ModelPpdY = std::move(model.Ppd);
    set.ModelSlpdX = set.ModelX;
    set.ModelSlpdY.clear();
    for (const double s : model.Slpd) {
        set.ModelSlpdY.push_back(std::abs(s));
    }
    set.DataX = std::move(data.X);
    set.DataDeltaP = std::move(data.DeltaP);
    set.DataDerivative = std::move(data.Derivative);
    set.ModelEarlyTime.clear();
    set.DataEarlyTime.clear();
    for (std::size_t i = 0; i < set.ModelX.size(); ++i) {
        set.ModelEarlyTime.push_back(
            EarlyTimeValue(set.ModelX[i], set.ModelDeltaP[i], kEarlyTimeConstant));
    }
    for (std::size_t i = 0; i < set.DataX.size(); ++i) {
        set.DataEarlyTime.push_back(
            EarlyTimeValue(set.DataX[i], set.DataDeltaP[i], kEarlyTimeConstant));
    }
    set.RadialLevel = RadialFlowLevel(firstParamValue, well, pythonModel);
    set.DimensionlessRadialLevel = 0.5;
}

std::string DrawdownViewKind(std::string_view modelCode) {
    if (modelCode.size() < 9 || modelCode[8] != 'A') {
        return {};
    }
    const char letter = modelCode[7];
    return letter == 'K' || letter == 'J' ? std::string{letter, 'A'} : std::string{};
}

void AddDrawdownView(TMatchedCurveSet& set, TModel& model, const TWellDataRecord& well) {
    set.DrawdownViewKind = DrawdownViewKind(model.ModelCode);
    set.DrawdownX.clear();
    set.DrawdownY.clear();
    set.DrawdownDerivative.clear();
    if (set.DrawdownViewKind.empty()) {
        return;
    }
    const double tf = model.TimeFactor(well);
    const double cd =
        model.DimensionlessParams.Empty() ? 0.0 : model.DimensionlessParams.GetItem(0).Value;
    const double toPlot = set.DimensionlessTimeFactor();
    TaryDouble x(1, 0.0), y(1, 0.0);
    // The first time is the period's start: left out, as its curve begins
    // after it.
    for (std::size_t i = 1; i < set.ModelPeriodT.size(); ++i) {
        const double t = set.ModelPeriodT[i];
        if (!(t > 0.0)) {
            continue;
        }
        const double tD = tf * t;
        const double p =
            model.DimensionlessPressure(model.UsesStorageScaledTime() && cd > 0 ? tD / cd : tD);
        if (std::isfinite(p) && std::isfinite(tD)) {
            x.push_back(toPlot * t);
            y.push_back(p);
        }
    }
    const int n = static_cast<int>(x.size()) - 1;
    if (n < 2) {
        set.DrawdownViewKind.clear();
        return;
    }
    const TaryDouble d = LogDerivative(n, x, y);
    set.DrawdownX.assign(x.begin() + 1, x.end());
    set.DrawdownY.assign(y.begin() + 1, y.end());
    set.DrawdownDerivative.assign(d.begin() + 1, d.begin() + 1 + n);
}

TMatchedCurveSet ComputeNativeMatchedCurves(TModel& model, const TWellDataRecord& well,
                                            const TNativeMatchedInputs& inputs) {
    const TFlowPeriods& periods = inputs.Periods;
    CheckPeriods(periods, inputs.CurrentPeriod);
    if (inputs.T.size() != inputs.P.size() || inputs.T.empty()) {
        throw std::invalid_argument("the period's measured times and pressures differ in number");
    }
    if (model.Params.Count() == 0 || model.Params[0].Value == 0) {
        throw std::runtime_error("the first fit parameter is 0: there is nothing to draw");
    }
    // The status from here on is of this drawing (a factor without the data it
    // needs says which).
    model.Status.clear();
    model.ToDimensionless(well);
    const double tf = model.TimeFactor(well);
    const double pf = model.PressureFactor(well);
    if (!(std::isfinite(pf) && pf > 0)) {
        // The model's own word, where it has one, says what the document lacks.
        throw std::runtime_error(model.Status.empty()
                                     ? std::string("the model's pressure factor is not usable")
                                     : "the model gives no curve: " + model.Status);
    }
    const std::size_t cur = static_cast<std::size_t>(inputs.CurrentPeriod) - 1;

    // The model's clock on the periods' time (h since the first period's
    // start; unchanged without one). The grid is spaced on that clock, so that
    // every period's start is resolved on the time the model runs on.
    const TGasShutInClock clock = inputs.Clock.From(inputs.ClockOrigin);
    TFlowPeriods modelPeriods = periods;
    for (double& end : modelPeriods.Ends) {
        end = clock(end);
    }
    const double start = modelPeriods.Start(cur);
    std::vector<double> taus = MatchedCurveGrid(modelPeriods);
    const std::size_t gridSize = taus.size();
    // One superposition for the grid and the period's first measured point,
    // in test time.
    std::vector<double> hours(gridSize + inputs.T.size());
    std::transform(taus.begin(), taus.end(), hours.begin(),
                   [&clock](double tau) { return clock.Inverse(tau); });
    std::copy(inputs.T.begin(), inputs.T.end(), hours.begin() + gridSize);
    TTestDataRecord history;
    HistoryRows(periods, history.Time, history.Value);
    history.Count = static_cast<int>(periods.Count()) + 1;
    std::vector<double> drop(hours.size());
    TRateSuperposition(true).Evaluate(model, well, history, hours, drop, clock);
    for (std::size_t i = 0; i < drop.size(); ++i) {
        if (!std::isfinite(drop[i])) {
            // The status of that time's own evaluation: the later times of the
            // run may have left none.
            double again = 0;
            TRateSuperposition(false).Evaluate(model, well, history, std::span(&hours[i], 1),
                                               std::span(&again, 1), clock);
            throw std::runtime_error("the model gives no curve: " +
                                     (model.Status.empty()
                                          ? "no value at " + std::to_string(hours[i]) + " h"
                                          : model.Status));
        }
    }
    // A slug test's model answers the normalised pressure (pi - p) / (pi - p0),
    // 1 at the opening and falling to 0, with PF = 1 / (pi - p0) of its own
    // last parameter pi: the well's pressure is pi - pD / PF, from p0 at the
    // opening up to pi (the data's history is the pressure itself, not a drop
    // from an initial pressure).
    const bool slug = BranchOfModelCode(model.ModelCode) == TModelBranch::Slug;
    double pi = 0;
    if (slug) {
        pi = model.Params[model.Params.Count() - 1].Value;
    } else if (inputs.InitialPressure) {
        pi = *inputs.InitialPressure;
    } else {
        // Without a fixed or hand-set value: the level that puts the model's
        // pressures over the period's measured ones on average (the model's
        // pressure with pi = 0 is minus its drop).
        std::vector<double> simulated(inputs.T.size());
        for (std::size_t i = 0; i < simulated.size(); ++i) {
            simulated[i] = -drop[gridSize + i] / pf;
        }
        const TInitialPressureEstimate estimate =
            TAutoMatch_GA::EstimateInitialPressure(0.0, inputs.P, simulated);
        if (!estimate.Valid) {
            throw std::runtime_error("the model gives no curve: " + estimate.Reason);
        }
        pi = estimate.Value;
    }

    TMatchedCurveSet set;
    set.CoordinateSystem = inputs.CoordinateSystem;
    set.CurrentPeriod = inputs.CurrentPeriod;
    set.InitialPressure = pi;
    set.C0t = tf;
    // The dimensionless plot shows tD/CD, as every other curve on it.
    const double cd =
        model.DimensionlessParams.Empty() ? 0.0 : model.DimensionlessParams.GetItem(0).Value;
    set.PlotTimeFactor = std::isfinite(cd) && cd > 0 ? tf / cd : tf;
    set.C0p = pf;
    set.C0q = 1.0 / std::abs(well.q());
    std::vector<double> modelT, modelP;
    // The history curve is the one superposition with the one initial pressure
    // over the whole test: every period is drawn where the model puts it. It is
    // not anchored on the current period (earlier periods from an unmatched
    // initial pressure, lowered by the jump at the period's start), which would
    // draw before the period a pressure the model does not give.
    for (std::size_t i = 0; i < gridSize; ++i) {
        const double p = pi - drop[i] / pf;
        set.HistoryTimes.push_back(hours[i]);
        set.HistoryPressures.push_back(p);
        // The period's curve, counted from its start (the previous period's end
        // on the grid, or the test's start).
        if (taus[i] > start && taus[i] <= modelPeriods.Ends[cur]) {
            if (modelT.empty()) {
                modelT.push_back(start);
                modelP.push_back(slug       ? pi - 1.0 / pf
                                 : cur == 0 ? pi
                                            : set.HistoryPressures[i - 1]);
            }
            modelT.push_back(taus[i]);
            modelP.push_back(p);
        }
    }
    // The period's coordinates on the model's clock, as the period's plots
    // read the measured points.
    std::vector<double> dataT(inputs.T.size());
    std::transform(inputs.T.begin(), inputs.T.end(), dataT.begin(),
                   [&clock](double t) { return clock(t); });
    FinishMatchedCurveSet(set, modelPeriods, modelT, modelP, dataT, inputs.P, model.Params[0].Value,
                          well, !model.PythonModelId.empty());
    AddDrawdownView(set, model, well);
    return set;
}

std::filesystem::path WriteMatchedValueForReport(std::string_view language,
                                                 std::string_view wellName,
                                                 std::string_view modelCode, double value) {
    if (modelCode == "BAAAAAAAAA") {
        return {};
    }
    const std::filesystem::path file = AdditionalInfoFileName(language);
    if (file.empty()) {
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        throw EFileError("cannot make the folder " + file.parent_path().string() + ": " +
                         ec.message());
    }
    TIniFile ini(file);
    ini.WriteFloat("MNFX", SanitisedIniKey(std::string(wellName) + "MNFX_Value0"), value);
    ini.UpdateFile();
    return file;
}

} // namespace tavix
