#pragma once
// A cheap model for the automatic matching tests: R(x) = a ln(1 + b x) over a
// fit list of a, b and the initial pressure, and a fit request on data made with
// a = 2.123456789, b = 3.

#include "tavix/automatch/AutoMatchPresenter.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Param.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>

namespace tavix::test {

class TItemsFitModel : public IFitModel {
public:
    explicit TItemsFitModel(TParamItems& items) : Items(items) {}
    TParamItems& Items;
    std::string ModelCode = "AAAAAAAAAA";
    std::atomic<int> Calls{0};
    std::atomic<int> DelayMs{0};
    std::atomic<int> SlowFrom{-1}; // from this call on (>= 0) each takes SlowMs more
    std::atomic<int> SlowMs{3};
    // A gate: the call numbered HoldAt (>= 1) waits inside the model until
    // Release(), HeldCall naming it meanwhile, so that a test acts while a fit
    // is surely under way, however slowly a loaded machine runs the test.
    std::atomic<int> HoldAt{-1};
    std::atomic<int> HeldCall{0};
    void Release() { HoldAt = -1; }
    bool Throw = false;
    std::vector<double> FirstValues; // the parameters at the first evaluation

    std::string Code() const override { return ModelCode; }
    int ParamCount() const override { return Items.Count(); }
    TFitParam Param(int i) const override {
        const TParam& p = Items[i];
        return {p.Code, p.Symbol, p.Value, p.MatchValue, p.MinValue, p.MaxValue, p.Selected};
    }
    void SetValue(int i, double v) override { Items[i].Value = v; }
    void SetMatchValue(int i, double v) override { Items[i].MatchValue = v; }
    void ToDimensionless(const TWellDataRecord&) override {}
    double TimeFactor(const TWellDataRecord&) override { return 1; }
    double PressureFactor(const TWellDataRecord&) override { return 1; }
    double FirstDimensionlessValue() const override { return 1; }
    void Responses(const TResponseContext&, std::span<const double> x,
                   std::span<double> out) override {
        const int call = ++Calls;
        if (call == 1) {
            for (int i = 0; i < Items.Count(); ++i) {
                FirstValues.push_back(Items[i].Value);
            }
        }
        if (call == HoldAt.load()) {
            HeldCall = call;
            while (HoldAt.load() == call) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            HeldCall = 0;
        }
        if (Throw) {
            throw std::runtime_error("the model gave no curve");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(DelayMs.load()));
        if (const int from = SlowFrom.load(); from >= 0 && Calls >= from) {
            std::this_thread::sleep_for(std::chrono::milliseconds(SlowMs.load()));
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            out[i] = Items[0].Value * std::log1p(Items[1].Value * x[i]);
        }
    }
};

inline void Add(TParamItems& items, const char* code, const char* symbol, double value,
                double lower, double upper) {
    TParamSymbolRecord record;
    record.Symbol = symbol;
    record.Decimals = 4;
    TParam& p = items.Add(std::make_unique<TParam>(code, record));
    p.Name = symbol;
    p.UnitFactor = 1;
    p.MinValue = lower;
    p.MaxValue = upper;
    p.Value = p.MatchValue = value;
    p.Selected = true;
}

inline TFitRequest CheapRequest(int points = 20) {
    TFitRequest r;
    std::vector<double> t, y;
    for (int k = 0; k < points; ++k) {
        t.push_back(std::pow(10.0, k / 4.0));
        y.push_back(2.123456789 * std::log1p(3 * t.back()));
        r.MatchPoints.push_back(k);
    }
    r.LevenbergMarquardt = true;
    r.WideSearch = false;
    r.IterationText = "10";
    r.Inputs.Data = SelectedPointRecord(r.MatchPoints, t, t, t, y);
    r.Inputs.RateHistory.Count = 1;
    r.Inputs.RateHistory.Time = {0, 0};
    r.Inputs.RateHistory.Value = {0, 1};
    r.Inputs.Well.q() = 1;
    r.Inputs.PeriodStart = 0;
    return r;
}

} // namespace tavix::test
