#include "tavix/analyses/MicroInjection.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/Regression.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tavix {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool KnownModel(const std::string& model) {
    return model == "PKN" || model == "KGD" || model == "Radial";
}

constexpr const char* kModels[] = {"PKN", "KGD", "Radial"};

// The editors kept as defaults, with their keys.
std::vector<std::pair<const char*, double TInjectionInputs::*>> DefaultFields() {
    using I = TInjectionInputs;
    return {{"h", &I::h}, {"hf", &I::hf}, {"n", &I::n},   {"v1", &I::v1},
            {"E", &I::E}, {"a", &I::a},   {"Ka", &I::Ka}, {"alpha", &I::alpha}};
}

void ResetAfterClosurePicks(TSlopeRecord& s) {
    s.LtStart = s.LtEnd = s.RtStart = s.RtEnd = -1;
}

} // namespace

std::string InjectionCheckKey(TInjectionCheck check) {
    return "message" + std::to_string(4430 + static_cast<int>(check));
}

std::string InjectionCheckText(TInjectionCheck check, std::string_view language) {
    return GetMessageText(InjectionCheckKey(check), language);
}

std::vector<TInjectionCheck> CheckInjectionInputs(const TInjectionInputs& in,
                                                  double firstPointMinutes) {
    std::vector<TInjectionCheck> failed;
    const auto check = [&](bool bad, TInjectionCheck c) {
        if (bad) {
            failed.push_back(c);
        }
    };
    check(in.V == 0, TInjectionCheck::VolumeZero);
    check(!(in.tp <= firstPointMinutes), TInjectionCheck::PumpingTooLong);
    check(in.h == 0, TInjectionCheck::LeakOffHeightZero);
    check(in.hf == 0, TInjectionCheck::FractureHeightZero);
    check(in.n == 0, TInjectionCheck::FluidIndexZero);
    check(in.E == 0, TInjectionCheck::YoungModulusZero);
    check(in.a == 0, TInjectionCheck::DragReductionZero);
    check(in.Ka == 0, TInjectionCheck::LeakOffZero);
    check(in.alpha == 0, TInjectionCheck::GrowthExponentZero);
    check(!KnownModel(in.fmodel), TInjectionCheck::UnknownModel);
    return failed;
}

bool ProposeInjection(const TaryDouble& T, const TaryDouble& Q, int k, double& V, double& tp) {
    if (k < 1 || static_cast<std::size_t>(k) >= T.size() ||
        static_cast<std::size_t>(k) >= Q.size()) {
        return false;
    }
    const double span = T[k] - T[k - 1];
    V = std::fabs(span * Q[k] / 24.0);
    tp = span * 60.0;
    return true;
}

TPowerLaw FitPowerLaw(const TaryDouble& dt, const TaryDouble& dp, int count, int i1, int i2) {
    TPowerLaw fit;
    if (i1 < 1 || i2 <= i1 || i2 > count || static_cast<std::size_t>(i2) >= dt.size() ||
        static_cast<std::size_t>(i2) >= dp.size()) {
        return fit;
    }
    TaryDouble x{0.0}, y{0.0};
    for (int j = i1; j <= i2; ++j) {
        x.push_back(std::log10(dt[j] == 0 ? dt[j] + 0.001 : dt[j]));
        y.push_back(std::log10(dp[j] == 0 ? dp[j] + 0.01 : dp[j]));
    }
    const int n = i2 - i1 + 1;
    fit.m = RegressionSlope(n, x, y);
    fit.b = std::pow(10.0, RegressionIntercept(n, x, y));
    return fit;
}

void LoadInjectionDefaults(const TDefaultValues& defaults, TInjectionInputs& in) {
    for (const auto& [key, field] : DefaultFields()) {
        in.*field = defaults.ReadFloat(kMicroInjectionSection, key, 0.0);
    }
    const double model = defaults.ReadFloat(kMicroInjectionSection, "fmodel", 0.0);
    in.fmodel = model == 1 ? kModels[1] : model == 2 ? kModels[2] : kModels[0];
}

void SaveInjectionDefaults(TDefaultValues& defaults, const TInjectionInputs& in) {
    std::vector<std::pair<std::string, double>> values;
    for (const auto& [key, field] : DefaultFields()) {
        values.emplace_back(key, in.*field);
    }
    double model = 0;
    for (int i = 0; i < 3; ++i) {
        if (in.fmodel == kModels[i]) {
            model = i;
        }
    }
    values.emplace_back("fmodel", model);
    defaults.WriteFloats(kMicroInjectionSection, values);
}

std::string ClosureText(double Gc) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", Gc);
    return text;
}

TMInjectOutRecord& TMicroInjectionState::ResultsOf(TBaseDataManager& document) {
    if (!document.MicroInjectionResults) {
        document.MicroInjectionResults = std::make_shared<TMInjectOutRecord>();
    }
    return *document.MicroInjectionResults;
}

bool TMicroInjectionState::Compute(TdmModel& dm, const TMicroInjectionPoints& points,
                                   const TInjectionInputs& in, double firstPointMinutes,
                                   std::vector<TInjectionCheck>* refused, std::string* error) {
    std::vector<TInjectionCheck> failed = CheckInjectionInputs(in, firstPointMinutes);
    if (refused != nullptr) {
        *refused = failed;
    }
    if (!failed.empty()) {
        if (error != nullptr) {
            *error = InjectionCheckKey(failed.front());
        }
        return false;
    }
    Params_.V = in.V, Params_.tp = in.tp, Params_.h = in.h, Params_.hf = in.hf;
    Params_.n = in.n, Params_.v1 = in.v1, Params_.E = in.E, Params_.a = in.a;
    Params_.Ka = in.Ka, Params_.alpha = in.alpha, Params_.fmodel = in.fmodel;
    TFracPressureGResult g;
    if (!RunFracPressureG(dm, points, in.tp, in.alpha, g, error)) {
        Params_.fBool = false;
        return false;
    }
    Results_ = TMInjectOutRecord{}; // the closure found before belongs to other inputs
    Results_.Rebuilt = true;
    Results_.GFunction = std::move(g);
    Results_.Gc = Results_.GFunction.Gc;
    Results_.pstar = Results_.GFunction.pstar;
    Params_.Gc = ClosureText(Results_.Gc);
    Params_.fBool = true;
    ResetAfterClosurePicks(Slopes_);
    return true;
}

void TMicroInjectionState::FlowPeriodSelected() {
    Params_.fBool = false;
    Slopes_.InJStart = Slopes_.InJEnd = -1;
}

TFracPressureGResult TMicroInjectionState::GFunctionSent() const {
    TFracPressureGResult g = Results_.GFunction;
    g.pstar = Results_.pstar;
    return g;
}

bool TMicroInjectionState::StoreClosure(const TFracPressureGGcResult& c, double Gc,
                                        std::string* error) {
    if (!std::isfinite(c.tc) || !std::isfinite(Gc)) {
        if (error != nullptr) {
            *error = "the closure request gave no closure";
        }
        return false;
    }
    Results_.Closure = c;
    Results_.Gc = Gc;
    Params_.Gc = ClosureText(Gc);
    return true;
}

bool TMicroInjectionState::RequestClosureFromGc(TdmModel& dm, const TMicroInjectionPoints& points,
                                                double Gc, std::string* error) {
    TFracPressureGGcResult c;
    return RunFracPressureGGc(dm, points, GFunctionSent(), Gc, Params_.tp, c, error) &&
           StoreClosure(c, Gc, error);
}

bool TMicroInjectionState::RequestClosureFromTime(TdmModel& dm, const TMicroInjectionPoints& points,
                                                  double tc, std::string* error) {
    TFracPressureGTcResult c;
    return RunFracPressureGTc(dm, points, GFunctionSent(), tc, Params_.tp, c, error) &&
           StoreClosure(c, c.Gc, error);
}

void TMicroInjectionState::SetSlopeLine(double y, double pstar) {
    Params_.y = y;
    Params_.pstar = pstar;
    Results_.pstar = pstar;
}

bool TMicroInjectionState::RequestAfterClosure(TdmModel& dm, const TMicroInjectionPoints& points,
                                               std::string* error) {
    return RunFracPressureACALtRt(dm, points, Results_.Closure.tc, Results_.AfterClosure, error);
}

bool TMicroInjectionState::RequestFracture(TdmModel& dm, double Ct, double porosity,
                                           double viscosity, double mL, double mR,
                                           std::string* error) {
    TFracPressureACAInputs in;
    in.tc = Results_.Closure.tc, in.Gc = Results_.Gc, in.pstar = Results_.pstar;
    in.V = Params_.V, in.tp = Params_.tp, in.h = Params_.h, in.hf = Params_.hf;
    in.n = Params_.n, in.v = Params_.v1, in.E = Params_.E, in.a = Params_.a;
    in.ka = Params_.Ka, in.Ct = Ct, in.fai = porosity, in.miu = viscosity;
    in.alpha = Params_.alpha, in.fmodel = Params_.fmodel, in.Lt_m = mL, in.Rt_m = mR;
    if (RunFracPressureACA(dm, in, Results_.Fracture, error)) {
        return true;
    }
    Results_.Fracture = {kNaN, kNaN, kNaN, kNaN};
    return false;
}

bool TMicroInjectionState::Rebuild(TdmModel& dm, const TMicroInjectionPoints& points,
                                   std::string* error) {
    if (!Params_.fBool) {
        return true;
    }
    TFracPressureGResult g;
    if (!RunFracPressureG(dm, points, Params_.tp, Params_.alpha, g, error)) {
        return false;
    }
    Results_.GFunction = std::move(g);
    double Gc = kNaN;
    const std::string& text = Params_.Gc;
    if (std::from_chars(text.data(), text.data() + text.size(), Gc).ec != std::errc{}) {
        Gc = Results_.GFunction.Gc;
    }
    Results_.Gc = Gc;
    Results_.pstar = Params_.pstar > 0 ? Params_.pstar : Results_.GFunction.pstar;
    Results_.Rebuilt =
        RequestClosureFromGc(dm, points, Gc, error) && RequestAfterClosure(dm, points, error);
    return Results_.Rebuilt;
}

bool TMicroInjectionState::EnsureRebuilt(TdmModel& dm, const TMicroInjectionPoints& points,
                                         std::string* error) {
    if (Results_.Rebuilt) {
        return true;
    }
    if (!Params_.fBool) {
        return true; // nothing computed yet, nothing to rebuild
    }
    return Rebuild(dm, points, error);
}

} // namespace tavix
