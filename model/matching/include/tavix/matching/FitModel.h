#pragma once
// The narrow view of a model that the fitting engines use: its fit list, the
// conversions and factors, and the superposed response R(x). TModelFitModel
// puts it over a TModel; tests put it over a cheap analytic model.
//
// The engines never make a model the process-wide current one: the caller does
// that on the window's thread before a fit, and nothing else evaluates the model
// while the fit writes its candidates into it.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/model/Superposition.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

class TModel;

// One item of the fit list, as a value copy.
struct TFitParam {
    std::string Code;
    std::string Symbol; // "pi": the initial pressure, never fitted here
    double Value = 0;
    double MatchValue = 0;
    double MinValue = 0;
    double MaxValue = 0;
    bool Selected = false;
};

// What R(x) reads besides the parameters: TModel::PressureResponse's arguments.
struct TResponseContext {
    int CoordinateSystemNo = 1;
    int PeriodNo = 1;
    int TestKind = 1;
    const TTestDataRecord* History = nullptr; // the rate history superposed (h, m3/d, from 1)
    const TTestDataRecord* Period = nullptr;  // the selected points (time, pressure)
    const TWellDataRecord* Well = nullptr;
};

// A fit-list parameter whose value must exceed another's (positions in the
// fit list): a composite member's boundary distance and its composite radius.
struct TFitParamFloor {
    int Index = -1;
    int Over = -1;
};

class IFitModel {
public:
    virtual ~IFitModel() = default;

    virtual std::string Code() const = 0;
    virtual int ParamCount() const = 0;
    virtual TFitParam Param(int index) const = 0;
    virtual void SetValue(int index, double value) = 0;
    virtual void SetMatchValue(int index, double value) = 0;

    virtual void ToDimensionless(const TWellDataRecord& well) = 0;
    // 1/h and 1/MPa, for the values last written.
    virtual double TimeFactor(const TWellDataRecord& well) = 0;
    virtual double PressureFactor(const TWellDataRecord& well) = 0;
    // The first value of the dimensionless list (the storage CD of most models).
    virtual double FirstDimensionlessValue() const = 0;
    // R(x) at every x (dimensionless, with superposition over the rate history).
    virtual void Responses(const TResponseContext& context, std::span<const double> x,
                           std::span<double> out) = 0;
    // Shares of the multiphase parameters after a Levenberg-Marquardt fit.
    virtual void SplitPhaseParams(const TWellDataRecord&) {}
    // The parameters held above others; none by default.
    virtual std::vector<TFitParamFloor> Floors() const { return {}; }
    // While on, the responses only rank candidates against each other (a start
    // estimate's sweeps): a model may give them faster at a lower accuracy.
    virtual void SetRanking(bool) {}
};

// The view over a TModel. Its responses on the ordinary branch are the one
// superposition of the rate history (TRateSuperposition, model/framework
// Superposition.h: tabulated by default for the many terms of a long history,
// checked against the direct sum once); the models on storage-scaled time
// answer their own PressureResponse, their table by test kind and plot.
class TModelFitModel : public IFitModel {
public:
    explicit TModelFitModel(TModel& model, bool tabulate = true);

    std::string Code() const override;
    int ParamCount() const override;
    TFitParam Param(int index) const override;
    void SetValue(int index, double value) override;
    void SetMatchValue(int index, double value) override;
    void ToDimensionless(const TWellDataRecord& well) override;
    double TimeFactor(const TWellDataRecord& well) override;
    double PressureFactor(const TWellDataRecord& well) override;
    double FirstDimensionlessValue() const override;
    void Responses(const TResponseContext& context, std::span<const double> x,
                   std::span<double> out) override;
    void SplitPhaseParams(const TWellDataRecord& well) override;
    std::vector<TFitParamFloor> Floors() const override;
    void SetRanking(bool on) override { Superposition_.SetRanking(on); }

    TModel& Model() { return Model_; }
    // Whether responses may be tabulated (false once the check found a difference).
    bool Tabulating() const { return Superposition_.Tabulating(); }
    // Whether the last response came from the table.
    bool LastTabulated() const { return Superposition_.LastTabulated(); }

private:
    void Direct(const TResponseContext& context, std::span<const double> x, std::span<double> out);

    TModel& Model_;
    TRateSuperposition Superposition_;
    std::vector<double> Hours_; // the points' times x / tf
};

} // namespace tavix
