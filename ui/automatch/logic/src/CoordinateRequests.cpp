/*
 * Builds the coordinate-transformation requests for a matched curve set, sends them through the
 * model's request object and writes the transformed model curves back into the set.
 * UsesCoordinateRequests decides whether a set qualifies, and TransformMatchedCurves pairs a data
 * object (measured or model points) with a fit object for each transform. Every reply passes
 * through Transformed, which turns a failed call, an unreadable answer or a refusal into an empty
 * optional. The set is written only after the four required requests have all answered.
 */
#include "tavix/automatch/CoordinateRequests.h"

#include "tavix/core/PythonRequests.h"
#include "tavix/matching/MatchedCurves.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace tavix {
namespace {

// X and Y are filled in pairs, so they have the same length and one index names one point in both.
struct TCurve {
    std::vector<double> X, Y;
};

// The reply's points, pairs with a value that is not a number left out; none
// when there is no answer, the transform refused (its "flag" not 0: the reply
// then echoes the points untransformed) or no point is left.
std::optional<TCurve> Transformed(TdmModel& requests, const TJson& dataPar, const TJson& fitPar) {
    std::string answer;
    if (!requests.CallWTMStartCoordinateTransformation(dataPar, fitPar, answer)) {
        return std::nullopt;
    }
    const std::optional<TJson> reply = ParseJsonText(answer);
    if (!reply || !reply->is_object()) {
        return std::nullopt;
    }
    // A reply without a flag is accepted, while a flag that is not a number counts as a refusal,
    // even the text "0".
    if (const auto flag = reply->find("flag");
        flag != reply->end() && !(flag->is_number() && flag->get<double>() == 0)) {
        return std::nullopt;
    }
    const std::vector<double> x = JsonNumberArray(*reply, "xdata");
    const std::vector<double> y = JsonNumberArray(*reply, "ydata");
    TCurve curve;
    // A bad value drops the whole pair, so the later points stay aligned. Arrays of unequal length
    // are read up to the shorter one here and then rejected below.
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (std::isfinite(x[i]) && std::isfinite(y[i])) {
            curve.X.push_back(x[i]);
            curve.Y.push_back(y[i]);
        }
    }
    if (curve.X.empty() || x.size() != y.size()) {
        return std::nullopt;
    }
    return curve;
}

} // namespace

bool UsesCoordinateRequests(const TMatchedCurveSet& set) {
    const int system = set.CoordinateSystem;
    if (system < 2 || system > 5 || set.ModelPeriodT.size() < 2) {
        return false;
    }
    // CurrentPeriod counts from 1. A value of 0 wraps to a huge index here, and the next test
    // rejects it before Rates is read.
    const auto cur = static_cast<std::size_t>(set.CurrentPeriod) - 1;
    if (set.CurrentPeriod < 1 || cur >= set.Periods.Count()) {
        return false;
    }
    // System 5 qualifies in any period, systems 2 to 4 only in a period whose rate is exactly 0.
    return system == 5 || set.Periods.Rates[cur] == 0;
}

TJson CoordinateDataPar(const TMatchedCurveSet& set, bool model) {
    // The selected period is sent counting from 0 and as a floating-point number: CurrentPeriod 3
    // goes out as 2.0.
    return {{"C0t", set.C0t},
            {"C0p", set.C0p},
            {"xdata", model ? set.ModelPeriodT : set.DataPeriodT},
            {"ydata", model ? set.ModelPeriodP : set.DataPeriodP},
            {"Flow_Period_Time", set.Periods.Ends},
            {"Flow_Period_Rate", set.Periods.Rates},
            {"Flow_Period_Selected", static_cast<double>(set.CurrentPeriod - 1)}};
}

// The calls below pass yMethod 1 for the pressure change, 2 for the derivative, 3 for dp/dt and 4
// for the SLPD. X_method and nexponent are the same in every request.
TJson CoordinateFitPar(int filtration, int sMethod, int yMethod) {
    return {{"Filtration", filtration},
            {"S_method", sMethod},
            {"X_method", 1},
            {"Y_method", yMethod},
            {"nexponent", 0.51}};
}

bool TransformMatchedCurves(TdmModel& requests, TMatchedCurveSet& set) {
    const int system = set.CoordinateSystem;
    const TJson data = CoordinateDataPar(set, false);
    const TJson model = CoordinateDataPar(set, true);
    // The measured points are asked for as well; their curves stay those drawn
    // from the period's own transform, but a refusal ends the drawing alike.
    if (!Transformed(requests, data, CoordinateFitPar(15, system, 1)) ||
        !Transformed(requests, data, CoordinateFitPar(30, system, 2))) {
        return false;
    }
    std::optional<TCurve> change = Transformed(requests, model, CoordinateFitPar(15, system, 1));
    if (!change) {
        return false;
    }
    std::optional<TCurve> derivative =
        Transformed(requests, model, CoordinateFitPar(30, system, 2));
    if (!derivative) {
        return false;
    }
    // The set is changed from here on. Each return above leaves its old curves whole, so a new
    // required request belongs before this line.
    set.ModelX = std::move(change->X);
    set.ModelDeltaP = std::move(change->Y);
    set.ModelDerivativeX = std::move(derivative->X);
    set.ModelDerivative = std::move(derivative->Y);
    set.ModelEarlyTime.clear();
    for (std::size_t i = 0; i < set.ModelX.size(); ++i) {
        set.ModelEarlyTime.push_back(
            EarlyTimeValue(set.ModelX[i], set.ModelDeltaP[i], kEarlyTimeConstant));
    }
    // dp/dt and the SLPD in elapsed time; the SLPD is drawn as a magnitude.
    set.ModelPpdX.clear();
    set.ModelPpdY.clear();
    set.ModelSlpdX.clear();
    set.ModelSlpdY.clear();
    // These two curves are optional: they ask for system 1 whatever the set uses, and a refusal
    // leaves them empty while the function still returns true. The SLPD is not requested when
    // dp/dt has failed.
    if (std::optional<TCurve> ppd = Transformed(requests, model, CoordinateFitPar(15, 1, 3))) {
        set.ModelPpdX = std::move(ppd->X);
        set.ModelPpdY = std::move(ppd->Y);
        if (std::optional<TCurve> slpd = Transformed(requests, model, CoordinateFitPar(15, 1, 4))) {
            set.ModelSlpdX = std::move(slpd->X);
            for (const double y : slpd->Y) {
                set.ModelSlpdY.push_back(std::fabs(y));
            }
        }
    }
    return true;
}

} // namespace tavix
