#pragma once
// Buildups made of a model's own curve, for the checks of what the engine does
// with a record whose model is known exactly (every parameter moves, the
// intervals' coverage): 24 h at 50 m3/d, then 48 h shut in, sampled at a given
// number of points a decade of each period's elapsed time.

#include "tavix/matching/FitModel.h"
#include "tavix/matching/Objective.h"
#include "tavix/model/Model.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tavix::test {

constexpr double OwnFlowHours = 24, OwnShutInHours = 48, OwnRate = 50;

inline TWellDataRecord OwnWell() {
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.B() = 1.2;
    well.rw() = 0.1;
    well.h() = 10.0;
    well.q() = OwnRate;
    well.tp() = OwnFlowHours;
    return well;
}

inline TFitInputs OwnBuildupShape() {
    TFitInputs in;
    in.RateHistory.Count = 3;
    in.RateHistory.Time = {0, 0, OwnFlowHours, OwnFlowHours + OwnShutInHours};
    in.RateHistory.Value = {0, 0, OwnRate, 0};
    in.PeriodNo = 2;
    in.TestKind = 2;
    in.Well = OwnWell();
    in.PeriodStart = OwnFlowHours;
    return in;
}

// The model with the truth as its values, those fit codes selected and the
// others not; their fit-list indexes.
inline std::vector<int> SetTruth(TModel& model, const std::map<std::string, double>& truth) {
    std::vector<int> fitted;
    for (int i = 0; i < model.Params.Count(); ++i) {
        TParam& p = model.Params[i];
        const auto at = truth.find(p.Code);
        p.Selected = at != truth.end();
        if (p.Selected) {
            p.Value = p.MatchValue = at->second;
            fitted.push_back(i);
        }
    }
    return fitted;
}

// The model's pressures pi - drop at the times t (h) for its present values.
inline std::vector<double> OwnPressures(TModel& model, const std::vector<int>& fitted,
                                        const std::vector<double>& t, double pi) {
    TFitInputs in = OwnBuildupShape();
    in.Data = MakeFitData(t, t, t, t);
    TModelFitModel view(model);
    TObjective objective(view, in, fitted, TObjectiveForm::Pressure);
    std::vector<double> values;
    for (int i : fitted) {
        values.push_back(model.Params[i].Value);
    }
    std::vector<double> p;
    for (double d : objective.PressureDrops(values)) {
        p.push_back(pi - d);
    }
    return p;
}

// The record's times: the drawdown and the buildup, each from 1e-3 h after
// its rate change, `perDecade` points a decade.
struct TOwnTimes {
    std::vector<double> Drawdown, Buildup;
};
inline TOwnTimes OwnTimes(double perDecade) {
    TOwnTimes t;
    for (double dt = 1e-3; dt <= OwnFlowHours * (1 + 1e-12); dt *= std::pow(10.0, 1 / perDecade)) {
        t.Drawdown.push_back(dt);
    }
    for (double dt = 1e-3; dt <= OwnShutInHours; dt *= std::pow(10.0, 1 / perDecade)) {
        t.Buildup.push_back(OwnFlowHours + dt);
    }
    return t;
}

// The inputs of the buildup's points (its changes from the shut-in
// pressure) with the pressures p of the drawdown and buildup times, and the
// whole record as the pressure history.
inline TFitInputs OwnInputs(const TOwnTimes& times, const std::vector<double>& p,
                            double shutInPressure) {
    TFitInputs in = OwnBuildupShape();
    const std::size_t first = times.Drawdown.size();
    std::vector<double> t, pb, x, y;
    for (std::size_t i = 0; i < times.Buildup.size(); ++i) {
        t.push_back(times.Buildup[i]);
        pb.push_back(p[first + i]);
        x.push_back(times.Buildup[i] - OwnFlowHours);
        y.push_back(std::abs(p[first + i] - shutInPressure));
    }
    in.Data = MakeFitData(t, pb, x, y);
    in.HistoryT = times.Drawdown;
    in.HistoryT.insert(in.HistoryT.end(), times.Buildup.begin(), times.Buildup.end());
    in.HistoryP = p;
    return in;
}

} // namespace tavix::test
