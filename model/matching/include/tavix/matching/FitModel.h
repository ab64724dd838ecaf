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

// The view over a TModel. With tabulation (the default) a response over many
// rate changes tabulates the model's DimensionlessPressure once per parameter
// set on a logarithmic time grid (24 points a decade, over the times the
// superposition needs) and interpolates it by the polynomial of degree 7
// through the eight nearest nodes in ln tD for every superposition term,
// instead of inverting the kernel once per term; for the homogeneous model with
// storage and skin the interpolation differs from the inversion by less than
// 1e-9 of pD (the kernel's own roundoff is about 1e-11). The first tabulated
// evaluation is checked against the model's own PressureResponse and
// tabulation is dropped for good when they differ by more than 1e-4 (a model
// whose response is not the general superposition); it is not used for the
// models on storage-scaled time, when the grid would need as many inversions
// as there are terms, or when a grid value is not a number. While ranking
// (SetRanking) the grid has 8 points a decade and is not checked: the
// interpolation then differs from the inversion by some 1e-4 of pD at a
// storage hump, which orders candidates as the inversion does.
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
    void SetRanking(bool on) override { Ranking_ = on; }

    TModel& Model() { return Model_; }
    // Whether responses may be tabulated (false once the check found a difference).
    bool Tabulating() const { return Tabulate_; }
    // Whether the last response came from the table.
    bool LastTabulated() const { return LastTabulated_; }

private:
    void Direct(const TResponseContext& context, std::span<const double> x, std::span<double> out);
    // False when tabulation does not fit this call (the caller then computes directly).
    bool Tabulated(const TResponseContext& context, std::span<const double> x,
                   std::span<double> out);

    // The superposition terms of the points in hours: they stay the same while
    // only the parameters change, so that a new parameter set needs no more than
    // the table and one interpolation per term.
    struct TTerms {
        TaryDouble HistoryTimes, HistoryRates;
        double Rate = 0;                // |q| of the well record
        std::vector<double> Hours;      // x / tf of each point
        std::vector<std::size_t> First; // first term of each point (one more entry)
        std::vector<double> Elapsed;    // each term's time since its rate change, h
        std::vector<double> LogElapsed; // its logarithm (where positive)
        std::vector<double> Weights;    // each term's rate change over |q|
        double Shortest = 0;            // the smallest and largest positive elapsed times
        double Longest = 0;
        std::size_t Positive = 0;
        // Where each term reads the grid. The grid starts three nodes below
        // the shortest elapsed time on every parameter set, so a term's place
        // on it in ln tD does not move with tf: its first stencil node and its
        // eight interpolation weights (times its rate weight) are kept for the
        // grid's spacing they were found for (Step; 0 before the first).
        double Step = 0;
        std::size_t Nodes = 0;              // the grid's node count for Step
        std::vector<std::uint32_t> Stencil; // each term's first node (positive elapsed times)
        std::vector<double> Lagrange;       // eight weights per term (0 at elapsed times <= 0)
        // The terms at or before their rate change's own time, inverted directly:
        // (point, term).
        std::vector<std::pair<std::size_t, std::size_t>> AtChange;
    };
    bool SameTerms(const TResponseContext& context, std::span<const double> x, double tf) const;
    void BuildTerms(const TResponseContext& context, std::span<const double> x, double tf);
    void PlaceTerms(double step);

    TModel& Model_;
    bool Tabulate_;
    bool Checked_ = false;
    bool Ranking_ = false;
    bool LastTabulated_ = false;
    TTerms Terms_;
    std::vector<double> Grid_; // pD at the grid's nodes
};

} // namespace tavix
