#include "tavix/analyses/ProfileWindows.h"

#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Coordinate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavix {
namespace {

// Points 1..Count of a record's array, from 0 (NaN where the array is short).
std::vector<double> FromOne(const TaryDouble& a, int count) {
    std::vector<double> out;
    for (int i = 1; i <= count; ++i) {
        out.push_back(static_cast<std::size_t>(i) < a.size() ? a[i] : std::nan(""));
    }
    return out;
}

std::vector<double> Scaled(const TaryDouble& a, double factor) {
    std::vector<double> out;
    for (double v : a) {
        out.push_back(factor * v);
    }
    return out;
}

} // namespace

int IndexOfCoordinateType(const TDocumentSession& session, int number) {
    const TDataManager* document = session.DataManager();
    if (!document) {
        return -1;
    }
    const TCoordinateItems& list = document->Coordinates;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetItem(i).Number == number) {
            return i;
        }
    }
    return -1;
}

bool ChangeCoordinateSystem(TDocumentSession& session, int index) {
    TDataManager* document = session.DataManager();
    TCurrentState& state = session.CurrentState;
    if (!document || index < 0 || index >= document->Coordinates.Count() ||
        state.CurrentPeriodId < 0) {
        return false;
    }
    TCoordinateItems& list = document->Coordinates;
    TCoordinate& coordinate = list.GetItem(index);
    list.CurrentIndex = index;
    state.CurrentCoorId = index;
    coordinate.SetLanguage(state.CurrentLanguageName);
    if (!state.CurrentUnitName.empty()) {
        coordinate.SetUnitSystem(state.CurrentUnitName);
    }
    try {
        return document->AnalysisData.ComputePeriodData(state.CurrentPeriodId,
                                                        state.CurrentPeriodType, coordinate.Number,
                                                        session.AnalysisParams);
    } catch (const std::exception&) {
        return false;
    }
}

bool TEquivalentTimeSwitch::Enter() {
    if (!Session_ || !Session_->DataManager()) {
        return false;
    }
    const int target = IndexOfCoordinateType(*Session_, EquivalentTimeCoordinate);
    if (target < 0) {
        return false;
    }
    const int current = Session_->DataManager()->Coordinates.CurrentIndex;
    if (SavedIndex_ < 0) {
        SavedIndex_ = current;
    }
    return current == target || ChangeCoordinateSystem(*Session_, target);
}

void TEquivalentTimeSwitch::Restore() {
    if (SavedIndex_ < 0 || !Session_ || !Session_->DataManager()) {
        return;
    }
    const int saved = std::exchange(SavedIndex_, -1);
    if (Session_->DataManager()->Coordinates.CurrentIndex != saved) {
        ChangeCoordinateSystem(*Session_, saved);
    }
}

TProfilePlot MakeProfilePlot(const std::vector<double>& x, const std::vector<double>& y) {
    TProfilePlot plot;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isfinite(x[i]) && std::isfinite(y[i])) {
            plot.X.push_back(x[i]);
            plot.Y.push_back(y[i]);
        }
    }
    if (!plot.Empty()) {
        const auto [xMin, xMax] = std::minmax_element(plot.X.begin(), plot.X.end());
        const auto [yMin, yMax] = std::minmax_element(plot.Y.begin(), plot.Y.end());
        plot.XMin = *xMin;
        plot.XMax = *xMax;
        plot.YMin = *yMin;
        plot.YMax = *yMax;
    }
    return plot;
}

TLogLogPoints PeriodLogLogPoints(const TData& record) {
    return {FromOne(record.COORDDT, record.Count), FromOne(record.COORDDP, record.Count),
            FromOne(record.DPDT_DT, record.Count)};
}

bool TProfileAnalysisPresenter::Run(TdmModel* model) {
    Reply = {};
    Message.reset();
    LogLog = {};
    SavedIndex = -1;
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document) {
        return false;
    }
    PseudoPressure = document->BaseData.TestInfos.LiquidAMethod == 0;
    TProfileMessage message;
    bool answered = false;
    {
        TEquivalentTimeSwitch equivalentTime(Session_);
        equivalentTime.Enter();
        SavedIndex = equivalentTime.SavedIndex();
        const TJson par =
            ProfileRequestPar(document->AnalysisData.PeriodData, Session_->AnalysisParams);
        if (!model) {
            message = {"message4444", "the Python runner is not available"};
        } else {
            answered = RequestProfile(*model, par, Reply, message);
        }
    } // the earlier system is current again from here
    if (!answered) {
        Reply = {};
        Message = message;
    }
    LogLog = PeriodLogLogPoints(document->AnalysisData.PeriodData);
    return answered;
}

TProfilePlot TProfileAnalysisPresenter::Plot(TPlot plot) const {
    switch (plot) {
    case Permeability:
        return MakeProfilePlot(Reply.rn, Scaled(Reply.k_i, 1000));
    case Mobility:
        return MakeProfilePlot(Reply.rn, Scaled(Reply.lambda_i, 1000));
    case Pressure:
        return MakeProfilePlot(Reply.rn, Reply.p);
    }
    return {};
}

bool TPouMianAnalysePresenter::Show(double absolutePermeability) {
    Profiles = {};
    Message.reset();
    LogLog = {};
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document) {
        return false;
    }
    Switch_.Enter();
    const TData& record = document->AnalysisData.PeriodData;
    LogLog = PeriodLogLogPoints(record);
    const TProfileInputs in = ProfileInputs(record, Session_->AnalysisParams,
                                            document->BaseData.OilAndWater, absolutePermeability);
    TProfileMessage message;
    if (!ComputeInWindowProfiles(in, Profiles, message)) {
        Message = message;
        return false;
    }
    return true;
}

TProfilePlot TPouMianAnalysePresenter::Plot(TPlot plot) const {
    const auto from1 = [this](const TaryDouble& a) { return FromOne(a, Profiles.Count); };
    switch (plot) {
    case LocalPermeability:
        return MakeProfilePlot(from1(Profiles.r), from1(Profiles.kL));
    case LocalMobility:
        return MakeProfilePlot(from1(Profiles.rLambda), from1(Profiles.lambdaL));
    case OilSaturation:
        return MakeProfilePlot(from1(Profiles.r), from1(Profiles.So));
    }
    return {};
}

} // namespace tavix
