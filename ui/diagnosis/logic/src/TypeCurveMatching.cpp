/*
 * Computes the curves' parameter values, ranks the curves against measured points, and carries the
 * user's edits into the model. The free functions hold no state, while TManualMatching works on a
 * model it only refers to, which must outlive it. Its constructor takes the snapshot before
 * anything is edited; choosing a parameter fills the family, a picked curve can then be tuned, and
 * Close either restores or commits. Ranges, boxes and family values are in display units and are
 * converted whenever they reach the model.
 */
#include "tavix/diagnosis/TypeCurveMatching.h"

#include "tavix/model/Model.h"
#include "tavix/model/Param.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

namespace tavix {

namespace {

// A number as the bounds message shows it: 15 significant digits, no trailing zeros.
std::string NumberText(double x) {
    // The longest text of this format, such as -1.23456789012345e-308, has 22 characters and fits.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", x);
    return text;
}

} // namespace

TaryDouble MakeLogTimeGrid(int n, double start, double end) {
    if (n < 1 || !(start > 0) || !(end > 0))
        return {0};
    TaryDouble grid(static_cast<std::size_t>(n) + 1, 0.0);
    // For n = 4 from 0.01 to 100 the factor is 10, which gives 0.01, 0.1, 1 and 10.
    const double r = std::pow(10.0, (std::log10(end) - std::log10(start)) / n);
    grid[1] = start;
    for (int i = 2; i <= n; ++i)
        grid[i] = grid[i - 1] * r;
    return grid;
}

std::vector<double> FamilyValues(int n, double a, double b) {
    // This also keeps the divisor n - 1 below from being zero.
    if (n < 2)
        return {};
    std::vector<double> values(static_cast<std::size_t>(n));
    const double h = (b - a) / (n - 1);
    for (int i = 0; i < n; ++i)
        values[i] = a + i * h;
    values.front() = a + 1e-6;
    values.back() = b - 1e-6;
    return values;
}

TBestCurve FindBestCurve(int curveCount, const TaryDouble& t, const TaryDouble& dp,
                         const std::function<double(int k, double t)>& pressureAt) {
    TBestCurve best;
    const std::size_t n = std::min(t.size(), dp.size());
    // Returns NaN for a curve to be left out. When no measured point is usable every sum is 0, so
    // the highest curve number wins with misfit 0.
    const auto misfit = [&](int k) {
        double sum = 0;
        // Points 1 .. n - 1 of the record; the last one (index n - 1 here) is left out.
        for (std::size_t i = 1; i + 1 < n; ++i) {
            if (!(dp[i] > 0) || !(t[i] > 0.1))
                continue;
            // Starting from NaN sends a curve that throws into the same check as one that returns
            // no finite value.
            double p = std::numeric_limits<double>::quiet_NaN();
            try {
                p = pressureAt(k, t[i]);
            } catch (const std::exception&) {
            }
            if (!std::isfinite(p))
                return std::numeric_limits<double>::quiet_NaN();
            if (p <= 0)
                p = 1e-5;
            sum += std::fabs(std::log10(p) - std::log10(dp[i]));
        }
        return sum;
    };
    // From the last curve down: only a strictly smaller misfit replaces, so a
    // tie keeps the higher number.
    for (int k = curveCount; k >= 1; --k) {
        const double m = misfit(k);
        if (!std::isfinite(m))
            continue;
        // The first test is needed because Misfit starts at 0, and no sum of absolute values is
        // smaller than that.
        if (best.Best < 0 || m < best.Misfit) {
            best.Best = k;
            best.Misfit = m;
        }
    }
    return best;
}

TParamSnapshot::TParamSnapshot(const TParamItems& params) {
    for (const auto& p : params)
        States_.push_back({p->Value, p->MatchValue, p->MinValue, p->MaxValue});
}

// States are matched to parameters by position alone, so the list must keep its order between
// snapshot and restore. Parameters beyond the saved ones are left untouched.
void TParamSnapshot::Restore(TParamItems& params) const {
    int i = 0;
    for (auto& p : params) {
        if (static_cast<std::size_t>(i) >= States_.size())
            break;
        const TState& s = States_[i++];
        p->Value = s.Value;
        p->MatchValue = s.MatchValue;
        p->MinValue = s.MinValue;
        p->MaxValue = s.MaxValue;
    }
}

// The snapshot covers the whole list, including parameters skipped below. Because of those skips a
// position in Params_ can differ from the model's, which is why each entry stores its own index.
TManualMatching::TManualMatching(TModel& model) : Model_(model), Snapshot_(model.Params) {
    for (int i = 0; i < model.Params.Count(); ++i) {
        const TParam& p = model.Params[i];
        if (!p.Shown || p.Symbol == "pi")
            continue;
        const double shown = p.ToDisplay(p.Value);
        Params_.push_back({i, p.Symbol, shown, shown});
    }
}

const std::string& TManualMatching::ChosenSymbol() const {
    // A static string, so that the returned reference stays valid when nothing is chosen.
    static const std::string none;
    return Chosen_ >= 0 ? Params_[Chosen_].Symbol : none;
}

void TManualMatching::Choose(int item) {
    if (item < 0 || item >= static_cast<int>(Params_.size()))
        return;
    Chosen_ = item;
    // Cleared here as well, since FillValues returns before clearing it when Count is below 2.
    Selected = -1;
    const TParam& p = Model_.Params[Params_[item].Index];
    Min = p.ToDisplay(p.MinValue);
    Max = p.ToDisplay(p.MaxValue);
    Step = (Max - Min) / 100;
    FillValues();
}

// The negated comparison refuses NaN too. Each edit is checked against the current other end, so
// moving 0..4 to 5..6 takes SetMax(6) first. The model's bounds and the family follow only at the
// next FillValues.
std::string TManualMatching::SetMin(double value) {
    if (!(value < Max))
        return "message372";
    Min = value;
    Step = (Max - Min) / 100;
    return {};
}

std::string TManualMatching::SetMax(double value) {
    if (!(value > Min))
        return "message373";
    Max = value;
    Step = (Max - Min) / 100;
    return {};
}

bool TManualMatching::FillValues() {
    if (Chosen_ >= 0) {
        TParam& p = Model_.Params[Params_[Chosen_].Index];
        p.MinValue = p.FromDisplay(Min);
        p.MaxValue = p.FromDisplay(Max);
    }
    if (Count < 2)
        return false;
    Values_ = FamilyValues(Count, Min, Max);
    Selected = -1;
    return true;
}

std::string TManualMatching::SetValue(int row, double value) {
    // Rows count from 0, curves from 1. An unknown row is ignored with the same empty answer as an
    // accepted value.
    if (row < 0 || row >= static_cast<int>(Values_.size()))
        return {};
    if (!(value >= Min && value <= Max))
        return "message374";
    Values_[row] = value;
    return {};
}

std::string TManualMatching::ApplyBoxes() {
    for (const TListedParam& item : Params_) {
        TParam& p = Model_.Params[item.Index];
        const double v = p.FromDisplay(item.Shown);
        // The comparison is in model units, the message in display units. Parameters earlier in
        // the list have already taken their new values when a later one stops the loop.
        if (!(p.MinValue < v && v < p.MaxValue))
            return NumberText(p.ToDisplay(p.MinValue)) + " < " + p.Symbol + " < " +
                   NumberText(p.ToDisplay(p.MaxValue));
        p.Value = v;
    }
    return {};
}

// Changes the model's value only; the box keeps its number while the family is evaluated.
void TManualMatching::UseCurve(int k) {
    if (Chosen_ < 0 || k < 1 || k > static_cast<int>(Values_.size()))
        return;
    TParam& p = Model_.Params[Params_[Chosen_].Index];
    p.Value = p.FromDisplay(Values_[k - 1]);
}

// The counterpart of UseCurve: the box takes the value and the model's parameter is left alone.
void TManualMatching::TakeBest(int k) {
    if (Chosen_ < 0 || k < 1 || k > static_cast<int>(Values_.size()))
        return;
    Selected = k;
    Params_[Chosen_].Shown = Values_[k - 1];
    Modified_ = true;
}

void TManualMatching::FineTune(double shown) {
    if (Chosen_ < 0 || Selected < 1 || Selected > static_cast<int>(Values_.size()))
        return;
    // Row, box and model change together, so a later Close(true), which reads the box, commits the
    // tuned number.
    Values_[Selected - 1] = shown;
    Params_[Chosen_].Shown = shown;
    TParam& p = Model_.Params[Params_[Chosen_].Index];
    p.Value = p.FromDisplay(shown);
}

// Only the boxes go back; the model, the family and the selected curve stay as they are.
void TManualMatching::Reset() {
    for (TListedParam& item : Params_)
        item.Shown = item.Initial;
    Modified_ = false;
}

void TManualMatching::Close(bool keep) {
    if (!keep) {
        Snapshot_.Restore(Model_.Params);
        return;
    }
    // The boxes are the source because UseCurve may have left the model at the last curve
    // evaluated. Bounds set from the range stay in place.
    for (const TListedParam& item : Params_) {
        TParam& p = Model_.Params[item.Index];
        p.MatchValue = p.FromDisplay(item.Shown);
        p.Value = p.MatchValue;
    }
}

} // namespace tavix
