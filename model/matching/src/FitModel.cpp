#include "tavix/matching/FitModel.h"

#include "tavix/model/Model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

TModelFitModel::TModelFitModel(TModel& model, bool tabulate)
    : Model_(model), Superposition_(tabulate) {}

std::string TModelFitModel::Code() const {
    return Model_.ModelCode;
}

int TModelFitModel::ParamCount() const {
    return Model_.Params.Count();
}

TFitParam TModelFitModel::Param(int index) const {
    const TParam& p = Model_.Params[index];
    return {p.Code, p.Symbol, p.Value, p.MatchValue, p.MinValue, p.MaxValue, p.Selected};
}

void TModelFitModel::SetValue(int index, double value) {
    Model_.Params[index].Value = value;
}

void TModelFitModel::SetMatchValue(int index, double value) {
    Model_.Params[index].MatchValue = value;
}

void TModelFitModel::ToDimensionless(const TWellDataRecord& well) {
    Model_.ToDimensionless(well);
}

double TModelFitModel::TimeFactor(const TWellDataRecord& well) {
    return Model_.TimeFactor(well);
}

double TModelFitModel::PressureFactor(const TWellDataRecord& well) {
    return Model_.PressureFactor(well);
}

double TModelFitModel::FirstDimensionlessValue() const {
    return Model_.DimensionlessParams.Empty() ? std::numeric_limits<double>::quiet_NaN()
                                              : Model_.DimensionlessParams[0].Value;
}

void TModelFitModel::SplitPhaseParams(const TWellDataRecord& well) {
    Model_.SplitPhaseParams(well);
}

std::vector<TFitParamFloor> TModelFitModel::Floors() const {
    std::vector<TFitParamFloor> floors;
    for (const TModel::TFitFloor& f : Model_.FitFloors()) {
        floors.push_back({.Index = f.Index, .Over = f.Over});
    }
    return floors;
}

void TModelFitModel::Direct(const TResponseContext& c, std::span<const double> x,
                            std::span<double> out) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        out[i] = Model_.PressureResponse(c.CoordinateSystemNo, c.PeriodNo, x[i], c.TestKind,
                                         *c.History, *c.Period, *c.Well);
    }
}

void TModelFitModel::Responses(const TResponseContext& c, std::span<const double> x,
                               std::span<double> out) {
    const double tf = Model_.TimeFactor(*c.Well);
    if (Model_.UsesStorageScaledTime() || !(tf > 0) || !std::isfinite(tf)) {
        Direct(c, x, out);
        return;
    }
    Hours_.resize(x.size());
    std::transform(x.begin(), x.end(), Hours_.begin(), [tf](double v) { return v / tf; });
    Superposition_.Evaluate(Model_, *c.Well, *c.History, Hours_, out);
}

} // namespace tavix
