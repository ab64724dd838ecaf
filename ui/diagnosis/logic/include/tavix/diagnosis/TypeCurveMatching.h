#pragma once
// Manual type-curve matching without widgets. The user picks one of the current
// model's listed parameters, a range and a number of curves; every curve of the
// family is the model with that parameter at one value of the range. The window
// draws the family, the best-curve search picks the curve closest to the
// measured pressure change, and the user fine-tunes the picked value.
//
// The window evaluates curves by writing values (and, through the range, bounds)
// into the model's parameters. TManualMatching keeps what they were when the
// window showed and puts every value and bound back unless the user keeps the
// edited values on closing, so that a look at a family changes nothing.

#include "tavix/core/ArrayTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace tavix {

class TModel;
class TParamItems;

// n + 1 times, element 0 left at 0: Grid[1] = start and each next time r times
// the one before, r = 10^((lg end - lg start) / n); the last is start r^(n - 1),
// one step short of end. {0} for n < 1 or bounds that are not positive.
TaryDouble MakeLogTimeGrid(int n, double start, double end);

// The family's n values over [a, b]: a + 1e-6 first, b - 1e-6 last, and
// a + i (b - a) / (n - 1) between (so the bounds themselves, where a model may
// give no value, are never used). Empty for n < 2.
std::vector<double> FamilyValues(int n, double a, double b);

// The best curve of a family of curveCount curves numbered 1..curveCount:
// the smallest sum of |lg curve(t_i) - lg dp_i| over the measured points
// i = 1 .. n - 1 (the last point n left out) with dp_i > 0 and t_i > 0.1 h.
// pressureAt(k, t) is curve k's pressure change (MPa); a negative change counts
// as 1e-5, and a curve that gives no finite value (or throws) at a point used is
// left out of the search. Ties go to the higher curve number. Best -1 when no
// curve is left.
struct TBestCurve {
    int Best = -1;
    double Misfit = 0;
};
TBestCurve FindBestCurve(int curveCount, const TaryDouble& t, const TaryDouble& dp,
                         const std::function<double(int k, double t)>& pressureAt);

// Every value, matched value and bound of a parameter list, to put back exactly.
class TParamSnapshot {
public:
    TParamSnapshot() = default;
    explicit TParamSnapshot(const TParamItems& params);
    void Restore(TParamItems& params) const;

private:
    struct TState {
        double Value, MatchValue, MinValue, MaxValue;
    };
    std::vector<TState> States_;
};

// One parameter of the window's list: its index in the model's fit list and the
// number its box shows (display units).
struct TListedParam {
    int Index = 0;
    std::string Symbol;
    double Shown = 0;
    double Initial = 0; // what the box showed when the list was built
};

// The window's state over the current model, without widgets.
class TManualMatching {
public:
    // Lists every shown fit parameter but the initial pressure ("pi"), in list
    // order, with its value in display units, and takes the snapshot.
    explicit TManualMatching(TModel& model);

    TModel& Model() const { return Model_; }
    std::vector<TListedParam>& Params() { return Params_; }
    const std::vector<TListedParam>& Params() const { return Params_; }
    // The chosen item of the list, -1 before the first choice.
    int Chosen() const { return Chosen_; }
    const std::string& ChosenSymbol() const;

    // The range and the fine-tune step of the chosen parameter (display units).
    double Min = 0, Max = 100, Step = 0.01;
    int Count = 10; // curves of the family, 1..100
    // The curve the search picked (1-based), -1 none.
    int Selected = -1;

    // Chooses an item: the range becomes its bounds, the step a hundredth of it.
    void Choose(int item);
    // The range edits: "" when taken, else the key of the refusal ("message372"
    // a minimum not below the maximum, "message373" a maximum not above the
    // minimum); a refused value leaves the range as it was.
    std::string SetMin(double value);
    std::string SetMax(double value);
    // The family's values from the range and count; the chosen parameter's
    // bounds become the range. False (nothing changed but the bounds) for fewer
    // than two curves ("message445").
    bool FillValues();
    const std::vector<double>& Values() const { return Values_; }
    // A list value edited by the user: "" when Min <= value <= Max, else
    // "message374" and the row keeps its value.
    std::string SetValue(int row, double value);

    // Every listed parameter takes its box's value when strictly inside its
    // bounds; at the first one outside them nothing more is done and the text
    // "lower < symbol < upper" (display units) is returned.
    std::string ApplyBoxes();
    // The chosen parameter at curve k's value (1-based).
    void UseCurve(int k);
    // Curve k picked by the search: its value goes into the chosen box.
    void TakeBest(int k);
    // The spin button: the selected row, the chosen box and the parameter take
    // the value (display units).
    void FineTune(double shown);
    // Every box back to the value it showed when the list was built.
    void Reset();
    // A picked curve has gone into a box since the last Reset: closing asks.
    bool Modified() const { return Modified_; }

    // Closing. keep (the user answered Yes): every listed parameter's matched
    // value and value become its box's value. Otherwise every value, matched
    // value and bound of the fit list is put back as it was when the window
    // showed.
    void Close(bool keep);

private:
    TModel& Model_;
    TParamSnapshot Snapshot_;
    std::vector<TListedParam> Params_;
    std::vector<double> Values_;
    int Chosen_ = -1;
    bool Modified_ = false;
};

} // namespace tavix
