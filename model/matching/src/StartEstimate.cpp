#include "tavix/matching/StartEstimate.h"

#include "tavix/matching/Confidence.h"
#include "tavix/matching/Objective.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <sstream>

namespace tavix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double PressureUnit = 0.001842; // MPa per m3/d mPa s / (um2 m)

std::string Text(double x) {
    std::ostringstream t;
    t.precision(4);
    t << x;
    return t.str();
}

double Median(std::vector<double> v) {
    if (v.empty()) {
        return NaN;
    }
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// The least-squares slope of y over x for the points whose lg X lies within
// `half` decades of point i's.
double LocalSlope(const std::vector<double>& lx, const std::vector<double>& x,
                  const std::vector<double>& y, std::size_t i, double half) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (std::size_t j = 0; j < lx.size(); ++j) {
        if (std::abs(lx[j] - lx[i]) <= half && std::isfinite(y[j]) && std::isfinite(x[j])) {
            sx += x[j];
            sy += y[j];
            sxx += x[j] * x[j];
            sxy += x[j] * y[j];
            ++n;
        }
    }
    const double det = n * sxx - sx * sx;
    if (n < 3 || !(std::abs(det) > 0)) {
        return NaN;
    }
    return (n * sxy - sx * sy) / det;
}

bool SymbolIs(const TFitParam& p, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (p.Symbol == name) {
            return true;
        }
    }
    return false;
}

bool CodeIs(const TFitParam& p, std::initializer_list<const char*> codes) {
    for (const char* code : codes) {
        if (p.Code == code) {
            return true;
        }
    }
    return false;
}

bool IsSkin(TStartKind kind) {
    return kind == TStartKind::Skin || kind == TStartKind::FaceSkin;
}

bool HasEstimate(TStartKind kind) {
    return kind == TStartKind::Permeability || kind == TStartKind::Storage ||
           kind == TStartKind::EarlyStorage || IsSkin(kind) ||
           kind == TStartKind::DimensionlessDistance;
}

// The log-spaced candidates of a positive range, `perDecade` a decade (three
// at least, forty at most), each in the middle of its share of the range.
std::vector<double> LogGrid(const TValueRange& range, double perDecade) {
    std::vector<double> g;
    if (!(range.Lower > 0 && range.Upper > range.Lower)) {
        return g;
    }
    const double decades = std::log10(range.Upper / range.Lower);
    const int points = std::clamp(static_cast<int>(perDecade * decades) + 1, 3, 40);
    for (int j = 0; j < points; ++j) {
        g.push_back(range.Lower * std::pow(range.Upper / range.Lower, (j + 0.5) / points));
    }
    return g;
}

} // namespace

TRestingReadings ReadRestingReadings(const TFitInputs& in) {
    TRestingReadings out;
    const TTestDataRecord& q = in.RateHistory;
    const int rates = std::min<int>(q.Count, static_cast<int>(q.Value.size()) - 1);
    int firstFlow = 0;
    for (int k = 2; k <= rates && firstFlow == 0; ++k) {
        firstFlow = q.Value[static_cast<std::size_t>(k)] != 0 ? k : 0;
    }
    if (firstFlow == 0 || in.PeriodNo != firstFlow - 1) {
        return out;
    }
    std::vector<double> p;
    for (double v : in.RestingP) {
        if (std::isfinite(v)) {
            p.push_back(v);
        }
    }
    out.Count = static_cast<int>(p.size());
    if (p.empty()) {
        return out;
    }
    double sum = 0;
    for (double v : p) {
        sum += v;
    }
    out.Mean = sum / static_cast<double>(p.size());
    const std::size_t n = p.size();
    if (n < 3) {
        out.Drift = 0;
        out.Flat = true;
        return out;
    }
    // The line through the readings on their order.
    const double xm = (static_cast<double>(n) - 1) / 2;
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxx += (static_cast<double>(i) - xm) * (static_cast<double>(i) - xm);
        sxy += (static_cast<double>(i) - xm) * (p[i] - out.Mean);
    }
    const double slope = sxy / sxx;
    double ss = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = p[i] - out.Mean - slope * (static_cast<double>(i) - xm);
        ss += r * r;
    }
    out.Drift = slope * static_cast<double>(n - 1);
    const double driftError =
        std::sqrt(ss / static_cast<double>(n - 2) / sxx) * static_cast<double>(n - 1);
    // The gauge's resolution: the smallest step between successive readings
    // of the record.
    double resolution = std::numeric_limits<double>::infinity();
    const auto steps = [&resolution](const std::vector<double>& v) {
        for (std::size_t i = 1; i < v.size(); ++i) {
            const double d = std::abs(v[i] - v[i - 1]);
            if (d > 0 && std::isfinite(d)) {
                resolution = std::min(resolution, d);
            }
        }
    };
    steps(p);
    steps(in.HistoryP);
    const double t = StudentQuantile(0.975, static_cast<double>(n - 2));
    out.Flat = std::abs(out.Drift) <= 2 * resolution || std::abs(out.Drift) <= t * driftError;
    return out;
}

std::optional<double> RestingPressure(const TFitInputs& in) {
    const TRestingReadings rest = ReadRestingReadings(in);
    if (rest.Count < 3 || !rest.Flat) {
        return std::nullopt;
    }
    return rest.Mean;
}

TRecordPoints ReadRecordPoints(const TFitInputs& in) {
    TRecordPoints r;
    const TFitData& d = in.Data;
    const int n = d.Count;
    if (n < 5 || d.X.size() <= static_cast<std::size_t>(n) ||
        d.Y.size() <= static_cast<std::size_t>(n) || d.T.size() <= static_cast<std::size_t>(n) ||
        d.P.size() <= static_cast<std::size_t>(n)) {
        r.Reason = "the analysed period holds fewer than five points";
        return r;
    }
    // The rate history: period k (from 1) from Time[k] at the rate Value[k + 1].
    const TTestDataRecord& h = in.RateHistory;
    const int periods = std::min<int>(in.PeriodNo, h.Count - 1);
    double before = 0;
    for (int k = 1; k <= periods && static_cast<std::size_t>(k) + 1 < h.Value.size(); ++k) {
        const double q = h.Value[static_cast<std::size_t>(k) + 1];
        r.Starts.push_back(h.Time[static_cast<std::size_t>(k)]);
        r.Changes.push_back(q - before);
        before = q;
    }
    r.RateChange = r.Changes.empty() ? 0.0 : r.Changes.back();
    if (!(std::abs(r.RateChange) > 0)) {
        r.Reason = "the analysed period starts with no change of rate";
        return r;
    }
    r.PeriodStart = r.Starts.back();
    r.Buildup = before == 0;
    // The changes from the record's last pressure at or before the period's
    // start (the flowing pressure at a shut-in), else from the initial
    // pressure held for a period from the initial state, else from the
    // period's first two pressures extrapolated back to its start (exact while
    // the storage alone acts, whose pressure changes linearly with time): as
    // tools/match measures them, whatever reference the coordinate system's Y
    // was measured from.
    std::optional<double> reference;
    for (std::size_t i = 0; i < in.HistoryT.size() && i < in.HistoryP.size(); ++i) {
        if (in.HistoryT[i] <= r.PeriodStart) {
            reference = in.HistoryP[i];
        }
    }
    if (!reference && r.Starts.size() == 1 && in.InitialPressure) {
        reference = *in.InitialPressure;
    }
    if (!reference && d.T[2] > d.T[1] && d.T[1] >= r.PeriodStart) {
        reference = d.P[1] - (d.P[2] - d.P[1]) * (d.T[1] - r.PeriodStart) / (d.T[2] - d.T[1]);
    }
    // The elapsed time since the period's rate change, whatever the
    // coordinate system's X (a buildup after a flow history is shown on the
    // superposition or equivalent time): the formulas read elapsed hours.
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double t = d.T[k];
        const double elapsed = t - r.PeriodStart;
        const double change = reference ? std::abs(d.P[k] - *reference) : d.Y[k];
        double s = 0;
        bool ok = elapsed > 0 && change > 0;
        for (std::size_t j = 0; j < r.Starts.size() && ok; ++j) {
            ok = t > r.Starts[j];
            s += r.Changes[j] / r.RateChange * std::log(t - r.Starts[j]);
        }
        if (!ok) {
            continue;
        }
        r.X.push_back(elapsed);
        r.Y.push_back(change);
        r.Superposition.push_back(s);
        r.LgX.push_back(std::log10(elapsed));
    }
    if (r.X.size() < 5) {
        r.Reason = "the analysed period holds fewer than five usable points";
        return r;
    }
    // The initial pressure: the last pressure of a buildup, else the first;
    // for the first flowing period of a record that starts at rest, the mean
    // of the readings before the rate changed.
    r.InitialPressure = r.Buildup ? d.P[static_cast<std::size_t>(n)] : d.P[1];
    if (const std::optional<double> rest = RestingPressure(in); rest && !r.Buildup) {
        r.InitialPressure = *rest;
        r.InitialPressureAtRest = true;
    }
    double last = d.T[static_cast<std::size_t>(n)];
    if (!in.HistoryT.empty()) {
        last = std::max(last, in.HistoryT.back());
    }
    r.Duration = last - r.Starts.front();
    return r;
}

namespace {

// A level more than a quarter away from the one found and from each other one
// kept.
bool IsDistinctLevel(double candidate, double level, const std::vector<double>& others) {
    if (std::abs(std::log(candidate / level)) <= std::log(1.25)) {
        return false;
    }
    for (double seen : others) {
        if (std::abs(std::log(candidate / seen)) <= std::log(1.25)) {
            return false;
        }
    }
    return true;
}

// The earliest stretch of half a decade where the derivative is flat, as the
// points [First, Last); without one, the flattest point alone and Found false.
struct TFlatStretch {
    std::size_t First = 0;
    std::size_t Last = 0;
    bool Found = false;
};

TFlatStretch EarliestFlatStretch(const std::vector<double>& lx, const std::vector<double>& der,
                                 const std::vector<double>& flat) {
    const std::size_t m = lx.size();
    std::size_t first = m, last = m;
    for (std::size_t i = 0; i < m && first == m; ++i) {
        std::size_t j = i;
        while (j < m && std::abs(flat[j]) < 0.1 && std::isfinite(der[j])) {
            ++j;
        }
        if (j > i && lx[j - 1] - lx[i] >= 0.5) {
            first = i;
            last = j;
        }
    }
    if (first < m) {
        return {first, last, true};
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < m; ++i) {
        if (std::isfinite(flat[i]) &&
            (!std::isfinite(flat[best]) || std::abs(flat[i]) < std::abs(flat[best]))) {
            best = i;
        }
    }
    return {best, best + 1, false};
}

// The index of the storage hump's top: the derivative's largest value.
std::size_t HumpTop(const std::vector<double>& der) {
    std::size_t peak = 0;
    for (std::size_t i = 1; i < der.size(); ++i) {
        if (std::isfinite(der[i]) && (!std::isfinite(der[peak]) || der[i] > der[peak])) {
            peak = i;
        }
    }
    return peak;
}

// Without a flat half decade, the radial level is a run after the storage
// hump's top flat within 15 % a decade for 0.15 decade or more, that the
// derivative never rises from by more than a quarter (a valley's bottom): the
// highest of them, or a later one within a tenth of it. On a double-porosity
// record the total-system level after the transition's trough, else the
// fracture system's before it, at the same level; never the top of a rise
// out of the trough that the record ends in, lower than either. Without such
// a run there is no level: the flattest point after the hump's top stands in
// (its top, the flattest point of all on a record whose storage hides the
// early level, read a permeability seven times too low), not a valley's
// bottom where a later point is flat, Found false.
TFlatStretch LateFlatRun(const std::vector<double>& lx, const std::vector<double>& der,
                         const std::vector<double>& flat, const TFlatStretch& flattest) {
    const std::size_t m = lx.size();
    const std::size_t peak = HumpTop(der);
    TFlatStretch late;
    double lateLevel = 0;
    for (std::size_t i = peak + 1; i < m;) {
        std::size_t j = i;
        while (j < m && std::abs(flat[j]) < 0.15 && std::isfinite(der[j]) && der[j] > 0) {
            ++j;
        }
        if (j > i && lx[j - 1] - lx[i] >= 0.15) {
            // A run the derivative later rises from by more than a quarter
            // is a valley's bottom.
            const double level =
                Median(std::vector<double>(der.begin() + static_cast<std::ptrdiff_t>(i),
                                           der.begin() + static_cast<std::ptrdiff_t>(j)));
            double after = 0;
            for (std::size_t k = j; k < m; ++k) {
                after = std::isfinite(der[k]) ? std::max(after, der[k]) : after;
            }
            if (after <= 1.25 * level && (!late.Found || level > 0.9 * lateLevel)) {
                late = {i, j, true};
                lateLevel = std::max(level, lateLevel);
            }
        }
        i = std::max(j, i + 1);
    }
    if (late.Found) {
        return late;
    }
    if (peak + 1 >= m) {
        return flattest;
    }
    // The flattest point after the derivative's least value past the hump
    // (the late level of a double-porosity record, read where the record
    // bends it down at its end, rather than the trough's bottom, a
    // permeability three times too high), that the derivative does not later
    // rise from by more than a quarter; without one, the flattest point
    // after the hump.
    std::size_t least = peak + 1;
    for (std::size_t i = peak + 2; i < m; ++i) {
        if (std::isfinite(der[i]) && (!std::isfinite(der[least]) || der[i] < der[least])) {
            least = i;
        }
    }
    std::vector<double> after(m + 1, 0.0);
    for (std::size_t i = m; i-- > 0;) {
        after[i] = std::isfinite(der[i]) ? std::max(after[i + 1], der[i]) : after[i + 1];
    }
    std::optional<std::size_t> best;
    for (std::size_t i = least + 1; i < m; ++i) {
        if (std::isfinite(flat[i]) && !(after[i + 1] > 1.25 * der[i]) &&
            (!best || std::abs(flat[i]) < std::abs(flat[*best]))) {
            best = i;
        }
    }
    for (std::size_t i = peak + 1; i < m && !best; ++i) {
        if (std::isfinite(flat[i]) && (!best || std::abs(flat[i]) < std::abs(flat[*best]))) {
            best = i;
        }
    }
    const std::size_t chosen = best ? *best : flattest.First;
    return {chosen, chosen + 1, false};
}

// The other levels the derivative shows: each further stretch of 0.15 decade
// or more where it is flat within 15 % a decade, at a distinct level (a fault's
// second plateau, a late radial level after a double-porosity valley, the true
// level beside a flat stretch that one misplaced sample made in the storage
// hump). A single flat point, such as the top of the hump or the bottom of a
// valley, is no level. The three earliest are kept: each costs the sweeps once
// more.
void AddFlatLevels(const std::vector<double>& lx, const std::vector<double>& der,
                   const std::vector<double>& flat, const TFlatStretch& stretch,
                   TDerivativeLevels& out) {
    const std::size_t m = lx.size();
    std::vector<double>& others = out.Others;
    for (std::size_t i = 0; i < m && others.size() < 3;) {
        std::size_t j = i;
        while (j < m && std::abs(flat[j]) < 0.15 && std::isfinite(der[j]) && der[j] > 0) {
            ++j;
        }
        if (j == i) {
            ++i;
            continue;
        }
        const bool chosen = i < stretch.Last && j > stretch.First;
        if (!chosen && lx[j - 1] - lx[i] >= 0.15) {
            const double other =
                Median(std::vector<double>(der.begin() + static_cast<std::ptrdiff_t>(i),
                                           der.begin() + static_cast<std::ptrdiff_t>(j)));
            if (other > 0 && IsDistinctLevel(other, out.Level, others)) {
                others.push_back(other);
            }
        }
        i = j;
    }
}

// Without a flat stretch the level is the flattest point, which may be the
// bottom of a valley (a double-porosity transition read through the noise) as
// well as the radial level: the flattest point of each other run flat within
// 15 % a decade after the storage hump's top is offered too, the flattest
// first, and the sweeps' misfit chooses.
void AddFlattestPointsAfterHump(const std::vector<double>& der, const std::vector<double>& flat,
                                const TFlatStretch& stretch, TDerivativeLevels& out) {
    const std::size_t m = der.size();
    std::size_t peak = 0;
    for (std::size_t i = 1; i < m; ++i) {
        if (std::isfinite(der[i]) && (!std::isfinite(der[peak]) || der[i] > der[peak])) {
            peak = i;
        }
    }
    std::vector<std::size_t> runs; // the flattest point of each run
    for (std::size_t i = peak + 1; i < m;) {
        std::size_t j = i, flattest = i;
        while (j < m && std::abs(flat[j]) < 0.15 && std::isfinite(der[j]) && der[j] > 0) {
            flattest = std::abs(flat[j]) < std::abs(flat[flattest]) ? j : flattest;
            ++j;
        }
        if (j > i && !(i <= stretch.First && stretch.First < j)) {
            runs.push_back(flattest);
        }
        i = std::max(j, i + 1);
    }
    std::sort(runs.begin(), runs.end(),
              [&](std::size_t a, std::size_t b) { return std::abs(flat[a]) < std::abs(flat[b]); });
    for (std::size_t k : runs) {
        if (out.Others.size() < 3 && IsDistinctLevel(der[k], out.Level, out.Others)) {
            out.Others.push_back(der[k]);
        }
    }
}

// A level reached after the derivative fell from the storage hump to a valley
// below it may be a sealing fault's second plateau, at twice the radial level
// that the hump hid: half the level is tried too.
void AddHalfLevelAfterValley(const std::vector<double>& der, std::size_t first,
                             TDerivativeLevels& out) {
    std::size_t peak = 0;
    for (std::size_t i = 1; i < first; ++i) {
        if (der[i] > der[peak]) {
            peak = i;
        }
    }
    double valley = std::numeric_limits<double>::infinity();
    for (std::size_t i = peak + 1; i < first; ++i) {
        valley = std::min(valley, der[i]);
    }
    const double level = out.Level;
    if (der[peak] > level && valley < 0.8 * level &&
        IsDistinctLevel(0.5 * level, level, out.Others)) {
        out.Others.push_back(0.5 * level);
    }
}

} // namespace

// The derivative and its flatness, the level of the earliest flat stretch, and
// then the other levels worth a sweep.
TDerivativeLevels FindDerivativeLevels(const TRecordPoints& points) {
    TDerivativeLevels out;
    const std::vector<double>& lx = points.LgX;
    const std::size_t m = lx.size();
    // The Bourdet derivative on the superposition time, over +-0.2 decade.
    std::vector<double>& der = out.Derivative;
    der.assign(m, NaN);
    std::vector<double> lder(m);
    for (std::size_t i = 0; i < m; ++i) {
        der[i] = std::abs(LocalSlope(lx, points.Superposition, points.Y, i, 0.2));
        lder[i] = der[i] > 0 ? std::log10(der[i]) : NaN;
    }
    std::vector<double> flat(m);
    for (std::size_t i = 0; i < m; ++i) {
        flat[i] = LocalSlope(lx, lx, lder, i, 0.25);
    }
    TFlatStretch stretch = EarliestFlatStretch(lx, der, flat);
    if (!stretch.Found) {
        stretch = LateFlatRun(lx, der, flat, stretch);
    }
    out.Flat = stretch.Found;
    out.First = stretch.First;
    out.Last = stretch.Last;
    out.Level =
        Median(std::vector<double>(der.begin() + static_cast<std::ptrdiff_t>(stretch.First),
                                   der.begin() + static_cast<std::ptrdiff_t>(stretch.Last)));
    AddFlatLevels(lx, der, flat, stretch, out);
    if (!stretch.Found) {
        AddFlattestPointsAfterHump(der, flat, stretch, out);
    }
    if (stretch.First > 0) {
        AddHalfLevelAfterValley(der, stretch.First, out);
    }
    return out;
}

TRecordEstimates RecordFormulas(const TRecordPoints& points, const TDerivativeLevels& levels,
                                const TWellDataRecord& w) {
    TRecordEstimates e;
    const double dq = points.RateChange;
    const double mu = w.mu(), b = w.B(), thick = w.h();
    const double k = PressureUnit * std::abs(dq) * b * mu / (2 * thick * levels.Level);
    e.K = k;
    // The unit slope: the first points' storage.
    std::vector<double> storages;
    for (std::size_t i = 0; i < std::min<std::size_t>(5, points.X.size()); ++i) {
        storages.push_back(std::abs(dq) * b * points.X[i] / (24 * points.Y[i]));
    }
    e.C = Median(storages);
    // A storage that changes shows its early value on the first points.
    e.EarlyStorageD = e.C / (2 * 3.141592653589793 * w.phi() * w.Ct() * thick * w.rw() * w.rw());
    // The skin from the radial stretch against the superposed semi-log lines.
    const double diffusivity = 3.6 / (w.phi() * mu * w.Ct() * w.rw() * w.rw()); // tf / k
    const double pressureScale = PressureUnit * b * mu / (k * thick);
    const auto line = [&](double t, bool withLast) {
        double sum = 0;
        const std::size_t terms = withLast ? points.Starts.size() : points.Starts.size() - 1;
        for (std::size_t j = 0; j < terms; ++j) {
            sum += points.Changes[j] * 0.5 *
                   (std::log(diffusivity * k * (t - points.Starts[j])) + 0.80907);
        }
        return sum;
    };
    std::vector<double> skins;
    for (std::size_t i = levels.First; i < levels.Last && i < points.X.size(); ++i) {
        const double t = points.PeriodStart + points.X[i];
        const double dSemilog = line(t, true) - line(points.PeriodStart, false);
        const double signedChange = (dq > 0 ? 1.0 : -1.0) * points.Y[i] / pressureScale;
        skins.push_back((signedChange - dSemilog) / dq);
    }
    e.S = Median(skins);
    if (!std::isfinite(e.S)) {
        e.S = 0;
    }
    e.WellRadius = w.rw();
    e.Thickness = w.h();
    e.InvestigationRadius = 2 * std::sqrt(3.6 * k * points.Duration / (w.phi() * mu * w.Ct()));
    double largest =
        0.5 * (std::log(diffusivity * k * points.Duration) + 0.80907) + std::max(e.S, 0.0);
    for (double y : points.Y) {
        largest = std::max(largest, std::abs(y) / (pressureScale * std::abs(dq)));
    }
    e.LargestPressureD = largest;
    e.FirstTime = points.X.empty() ? NaN : points.X.front();
    e.Duration = points.Duration;
    return e;
}

TStartKind StartKindOf(const TFitParam& p) {
    if (p.Symbol == "pi") {
        return TStartKind::InitialPressure;
    }
    // The permeability the record's radial level reads: the reservoir's, the
    // inner zone's of a radial composite, the first layer's of two with
    // cross-flow, the horizontal one of an anisotropic layer.
    if (SymbolIs(p, {"K", "k"}) || (CodeIs(p, {"50.1"}) && SymbolIs(p, {"k1"})) ||
        (CodeIs(p, {"60.15"}) && SymbolIs(p, {"kh"}))) {
        return TStartKind::Permeability;
    }
    if (SymbolIs(p, {"C"})) {
        return TStartKind::Storage;
    }
    if (CodeIs(p, {"60.8"})) {
        return TStartKind::EarlyStorage;
    }
    // The fracture-face skins: their kernels take no negative value.
    if (CodeIs(p, {"26.1", "16.7"})) {
        return TStartKind::FaceSkin;
    }
    if (SymbolIs(p, {"S"})) {
        return TStartKind::Skin;
    }
    // The storativity ratios and the interporosity (cross-flow, interlayer,
    // transfer) coefficients of the double-porosity, double-permeability,
    // triple-medium and coal-bed members; a code that also means another
    // quantity (19.2 the outer zone's thickness ratio) by its symbol.
    if (CodeIs(p, {"19.2", "20.4", "38.1", "38.2", "38.3", "49.5", "49.10", "60.18", "72.1"}) &&
        SymbolIs(p, {"ω", "ω1", "ω2", "ω3"})) {
        return TStartKind::StorativityRatio;
    }
    if (CodeIs(p, {"19.3", "20.5", "38.4", "38.5", "43.0", "47.2", "47.3", "49.6", "49.11", "56.3",
                   "56.4", "60.17", "72.2"}) &&
        SymbolIs(p, {"λ", "λ1", "λ2"})) {
        return TStartKind::Interporosity;
    }
    // An observation well's distance over the active well's radius.
    if (CodeIs(p, {"9.3"}) && SymbolIs(p, {"rD"})) {
        return TStartKind::DimensionlessDistance;
    }
    // An anisotropic layer's geometry (a horizontal well, a partially
    // penetrating one). Searched over nine decades as any other value, the
    // sweeps reached a well on the layer's face (zwD 3e-5), a vertical
    // permeability 1e-6 of the horizontal and a well a few centimetres long,
    // where the vertical series needs up to millions of modes a Laplace point
    // and one evaluation took seconds.
    if (CodeIs(p, {"60.16"}) && SymbolIs(p, {"kv"})) {
        return TStartKind::VerticalPermeability;
    }
    if (CodeIs(p, {"60.23"}) && SymbolIs(p, {"L"})) {
        return TStartKind::WellLength;
    }
    if (CodeIs(p, {"60.24", "60.14"}) && SymbolIs(p, {"zwD", "b"})) {
        return TStartKind::LayerFraction;
    }
    if (CodeIs(p, {"60.13"}) && SymbolIs(p, {"ht", "hb"})) {
        return TStartKind::LayerDepth;
    }
    // The boundary distances, the outer radius, the fracture half-length, the
    // horizontal fracture's radius and the radius of a composite's inner zone
    // (m). The horizontal fracture's radius was searched as any other value,
    // down to 1e-7 m: a layer of some 1e8 fracture radii, whose vertical modes
    // cost 200000 Bessel functions a Laplace point and then give no value, so
    // that the estimate alone ran for many minutes.
    if (CodeIs(p, {"10.1", "11.1", "12.1", "12.2", "13.1", "13.2", "13.3", "14.1", "14.2", "14.3",
                   "15.1", "15.2", "15.3", "15.4", "26.3", "28.2"}) ||
        (CodeIs(p, {"18.4"}) && SymbolIs(p, {"R", "L"}))) {
        return TStartKind::Distance;
    }
    return TStartKind::Other;
}

namespace {

// The values whose bounds of their own say nothing of where a reservoir holds
// them (0 to 1e10, the default of a dimensionless value, or 0 to 2 of a
// power-law index), each with the range its meaning gives and the value a
// new member holds: the sweeps start from that value and search the range,
// and the fit keeps inside it. Searched over nine decades below their upper
// bound they started at 316228 (the index at 6e-5), far from any reservoir:
// the easy-flow member then has no value (its index e^E - 1 outside (0, 1])
// and the window refused a water-heat coupling beyond its range.
struct TTypicalRange {
    std::initializer_list<const char*> Codes;
    std::initializer_list<const char*> Symbols;
    TValueRange Range;
    double Start = 0;
};

const std::initializer_list<TTypicalRange> TypicalRanges = {
    // The power-law (flow-behaviour) index of a shear-thinning fluid, 1 a
    // Newtonian one.
    {{"34.1"}, {"n"}, {0.05, 1.0}, 0.5},
    // The easy-flow parameter E, whose kernel takes the index n = e^E - 1:
    // n from 0.05 to 1, 0.5 at the start.
    {{"38.9"}, {"E"}, {0.048790164, 0.69314718}, 0.40546511},
    // The non-Darcy share of the skin, A = Dn (S + ln CD / 2) of the
    // quadratic skin A q^2 + (S - A) q.
    {{"35.1"}, {"Dn"}, {1e-3, 1.0}, 0.1},
    // A fracture's dimensionless conductivity: from a choked fracture to one
    // that is all but infinitely conductive.
    {{"25.3", "52.3", "60.2"}, {"FcD", "FCD"}, {0.1, 1e4}, 10.0},
    // The mobility and diffusivity ratios of a composite's zones, and the
    // ratio of the zones' storativities, about a homogeneous reservoir's 1.
    {{"58.7", "58.8", "59.0", "59.1", "18.5", "18.6"},
     {"M2", "M3", "η2", "η3", "M", "F"},
     {1e-3, 1e3},
     1.0},
    // The time factor of a changing storage's amplitude law, whose time
    // constant is |CphiD| CD alphaD on tD.
    {{"21.2"}, {"αD"}, {1e-2, 1e5}, 31.6227766},
    // A coal seam's desorption coefficient beta (the matrix's desorbed gas
    // over the fracture system's storage).
    {{"39.1"}, {"β"}, {1e-3, 1e3}, 1.0},
    // The water-heat coupling factor X of the thermal member: no computation
    // reads its fit value (the inversion reads the base data's), but the
    // window holds it to its code's physical range, up to 25000, which a
    // start of 316228 left.
    {{"45.7"}, {"X"}, {316.227766, 25000.0}, 2811.7},
};

const TTypicalRange* TypicalRangeOf(const TFitParam& p) {
    for (const TTypicalRange& t : TypicalRanges) {
        if (CodeIs(p, t.Codes) && SymbolIs(p, t.Symbols)) {
            return &t;
        }
    }
    return nullptr;
}

// The pressure-sensitivity modulus gammaD of a member whose kernel takes
// -ln(1 - gammaD pD) / gammaD, which has no value from gammaD pD = 1 on.
bool IsPressureModulus(const TFitParam& p) {
    return CodeIs(p, {"38.9"}) && SymbolIs(p, {"γ"});
}

// A value whose range comes from its meaning (TypicalRanges) or from the
// record's limit (the pressure modulus): the fit keeps inside it.
bool HasOwnRange(const TFitParam& p) {
    return TypicalRangeOf(p) != nullptr || IsPressureModulus(p);
}

} // namespace

TValueRange PhysicalRange(const TFitParam& p, const TRecordEstimates& record, double estimate) {
    const TValueRange own{std::min(p.MinValue, p.MaxValue), std::max(p.MinValue, p.MaxValue)};
    TValueRange r = own;
    const bool estimated = estimate > 0 && std::isfinite(estimate);
    switch (StartKindOf(p)) {
    case TStartKind::Permeability:
    case TStartKind::Storage:
    case TStartKind::EarlyStorage:
        if (estimated) {
            r = {estimate / 1000, estimate * 1000};
        }
        break;
    case TStartKind::FaceSkin:
        r = {std::max(own.Lower, 0.0), own.Upper};
        break;
    case TStartKind::StorativityRatio:
        // Below 1 for two layers with cross-flow, whose members have no
        // value at omega = 1: a fit whose bounds reached it ended there with
        // no curve.
        r = {1e-4, CodeIs(p, {"20.4"}) ? 0.999 : 1.0};
        break;
    case TStartKind::Interporosity:
        r = {1e-10, 1e-2};
        break;
    case TStartKind::Distance:
        if (record.WellRadius > 0 && record.InvestigationRadius > 0 &&
            std::isfinite(record.InvestigationRadius)) {
            r = {record.WellRadius, 10 * std::max(record.InvestigationRadius, record.WellRadius)};
        }
        break;
    case TStartKind::Other:
        // A composite's mobility and diffusivity ratios, outer zone over
        // inner, bounded by the file only at 1e10: three decades either side
        // of a homogeneous reservoir's 1 (nine decades below 1e10 would leave
        // every ratio below 10 unreachable). Any other value is searched over
        // its own positive bounds (nine decades below the upper one when the
        // lower is 0).
        if (CodeIs(p, {"50.9", "25.6"}) && SymbolIs(p, {"M", "η"})) {
            r = {1e-3, 1e3};
        } else if (const TTypicalRange* typical = TypicalRangeOf(p)) {
            r = typical->Range;
        } else if (CodeIs(p, {"21.2", "21.4"}) && SymbolIs(p, {"α"})) {
            // A changing storage's time constant (h): a change the record
            // shows, from its first point to ten times its duration (its
            // bounds of 0 to 1e6 h sent the sweeps to 7.6e5 h, a storage that
            // never changes in the record).
            if (record.FirstTime > 0 && record.Duration > record.FirstTime) {
                r = {record.FirstTime, 10 * record.Duration};
            }
        } else if (IsPressureModulus(p)) {
            // Searched below 0.9 over the largest pD the record reaches, from
            // a thousandth of that (all but the plain kernel) up.
            const double pd = record.LargestPressureD;
            if (pd > 0 && std::isfinite(pd)) {
                r = {1e-3 / pd, 0.9 / pd};
            }
        } else if (own.Upper > 0 && own.Lower >= 0) {
            r = {own.Lower > 0 ? own.Lower : own.Upper * 1e-9, own.Upper};
        }
        break;
    case TStartKind::VerticalPermeability:
        if (record.K > 0 && std::isfinite(record.K)) {
            r = {record.K / 1000, record.K * 10};
        }
        break;
    case TStartKind::WellLength:
        if (record.Thickness > 0 && record.InvestigationRadius > 0 &&
            std::isfinite(record.InvestigationRadius)) {
            r = {record.Thickness, 10 * std::max(record.InvestigationRadius, record.Thickness)};
        }
        break;
    case TStartKind::LayerFraction:
        r = {0.02, 0.98};
        break;
    case TStartKind::LayerDepth:
        if (record.Thickness > 0 && std::isfinite(record.Thickness)) {
            r = {0.0, 0.98 * record.Thickness};
        }
        break;
    case TStartKind::Skin:
    case TStartKind::InitialPressure:
    case TStartKind::DimensionlessDistance:
        break;
    }
    r = {std::max(r.Lower, own.Lower), std::min(r.Upper, own.Upper)};
    return r.Lower < r.Upper ? r : own;
}

namespace {

// The least size of a changing storage's amplitude CphiD searched from a start
// of either sign: a redistribution pressure of 1e-3 in pD, far below what any
// gauge reads.
constexpr double AmplitudeFloor = 1e-3;

bool IsStorageAmplitude(const TFitParam& p) {
    return CodeIs(p, {"21.1", "9.14"}) && SymbolIs(p, {"CφD"});
}

} // namespace

TParameterScale SearchScaleOf(const TFitParam& p) {
    const double lower = p.MinValue, upper = p.MaxValue;
    const TStartKind kind = StartKindOf(p);
    // A changing storage's amplitude CphiD is the pressure of phase
    // redistribution in pD, of either sign (a storage that grows or one that
    // shrinks) and of any size over decades; at 0 its law vanishes and its
    // time factor alphaD acts on nothing. From a start of one sign it is
    // searched on the logarithm of its size on that side of 0 (AmplitudeFloor
    // to its bound): searched linearly on its bounds of -1000 to 1000, a fit
    // of a horizontal fracture's F storage (CphiD 1.5) from a start of 2.25
    // crossed 0 and converged at -18.7, k +9 %, S +35 %. A start of 0 says no
    // side: the bounds linearly.
    if (IsStorageAmplitude(p) && std::isfinite(p.Value) && p.Value != 0) {
        if (p.Value > 0 && upper > AmplitudeFloor && p.Value >= lower) {
            return TParameterScale::ForPositive(std::max(lower, AmplitudeFloor), upper);
        }
        if (p.Value < 0 && lower < -AmplitudeFloor && p.Value <= upper) {
            return TParameterScale::ForNegative(lower, std::min(upper, -AmplitudeFloor));
        }
    }
    const bool positive = kind != TStartKind::Skin && kind != TStartKind::FaceSkin &&
                          kind != TStartKind::InitialPressure &&
                          kind != TStartKind::LayerFraction &&
                          !(kind == TStartKind::Other && lower < 0);
    if (!positive || !(upper > 0) || lower < 0) {
        return TParameterScale::ForBounds(lower, upper);
    }
    double low = lower;
    if (!(low > 0)) {
        low = kind == TStartKind::Interporosity      ? 1e-10
              : kind == TStartKind::StorativityRatio ? 1e-6
                                                     : 1e-12 * upper;
        if (p.Value > 0 && std::isfinite(p.Value)) {
            low = std::min(low, p.Value);
        }
    }
    if (!(low < upper)) {
        return TParameterScale::ForBounds(lower, upper);
    }
    return TParameterScale::ForPositive(low, upper);
}

TFitInputs ThinnedForSweeps(const TFitInputs& in, int perDecade) {
    TFitInputs out = in;
    // Keeps sample i of a run when the lg of its time since `origin` leaves
    // the bin of the last one kept, or it ends the run.
    const auto thin = [perDecade](std::span<const double> elapsed, std::span<const double> origin) {
        std::vector<std::size_t> kept;
        double lastBin = NaN;
        for (std::size_t i = 0; i < elapsed.size(); ++i) {
            const bool newRun = i == 0 || origin[i] != origin[i - 1];
            const bool endRun = i + 1 == elapsed.size() || origin[i + 1] != origin[i];
            const double bin =
                elapsed[i] > 0 ? std::floor(perDecade * std::log10(elapsed[i])) : NaN;
            if (newRun || endRun || !(bin == lastBin)) {
                kept.push_back(i);
                lastBin = bin;
            }
        }
        return kept;
    };
    const TFitData& d = in.Data;
    const auto n = static_cast<std::size_t>(std::max(d.Count, 0));
    if (n > 0 && d.X.size() > n && d.T.size() > n && d.P.size() > n && d.Y.size() > n) {
        const std::vector<double> origin(n, 0.0);
        const std::vector<std::size_t> kept =
            thin(std::span<const double>(d.X).subspan(1, n), origin);
        std::vector<double> t, p, x, y;
        for (std::size_t i : kept) {
            t.push_back(d.T[i + 1]);
            p.push_back(d.P[i + 1]);
            x.push_back(d.X[i + 1]);
            y.push_back(d.Y[i + 1]);
        }
        out.Data = MakeFitData(t, p, x, y);
    }
    if (!in.HistoryT.empty() && in.HistoryT.size() == in.HistoryP.size()) {
        // Each sample's time since the rate change before it.
        const TTestDataRecord& h = in.RateHistory;
        std::vector<double> elapsed, origin;
        for (double t : in.HistoryT) {
            double since = h.Time.size() > 1 ? h.Time[1] : 0.0;
            for (int k = 1; k < h.Count && static_cast<std::size_t>(k) < h.Time.size(); ++k) {
                if (h.Time[static_cast<std::size_t>(k)] < t) {
                    since = h.Time[static_cast<std::size_t>(k)];
                }
            }
            elapsed.push_back(t - since);
            origin.push_back(since);
        }
        out.HistoryT.clear();
        out.HistoryP.clear();
        for (std::size_t i : thin(elapsed, origin)) {
            out.HistoryT.push_back(in.HistoryT[i]);
            out.HistoryP.push_back(in.HistoryP[i]);
        }
    }
    return out;
}

std::vector<double> SweepGrid(const TSweptValue& value, double present, int sweep) {
    std::vector<double> g;
    switch (value.Kind) {
    case TStartKind::DimensionlessDistance:
        // e^-S is read to a few tens of per cent: a decade either side of it
        // first, then a quarter of a decade around the value reached.
        for (int j = sweep == 0 ? -8 : -2; j <= (sweep == 0 ? 8 : 2); ++j) {
            g.push_back((sweep == 0 ? value.Centre : present) * std::pow(10.0, 0.125 * j));
        }
        break;
    case TStartKind::Permeability:
        // The level is read to a few per cent: k is refined within a factor
        // of 2^0.5 of the formula's value at the level the sweeps start from,
        // never further.
        for (int j = -2; j <= 2; ++j) {
            g.push_back(value.Centre * std::pow(2.0, 0.25 * j));
        }
        break;
    case TStartKind::Storage:
    case TStartKind::EarlyStorage:
        // The unit slope's median: C refined within 10^0.25 of it. A late
        // storage after a change the slope does not read: from two decades
        // below it to half a decade above, four steps a decade.
        if (value.Unread) {
            for (int j = -8; j <= 2; ++j) {
                g.push_back(value.Centre * std::pow(10.0, 0.25 * j));
            }
            break;
        }
        for (int j = -2; j <= 2; ++j) {
            g.push_back(value.Centre * std::pow(10.0, 0.125 * j));
        }
        break;
    case TStartKind::Skin:
    case TStartKind::FaceSkin:
        // Steps of one over the skins a well shows.
        for (double s = std::max(value.Range.Lower, -6.0); s <= std::min(value.Range.Upper, 40.0);
             s += 1.0) {
            g.push_back(s);
        }
        break;
    case TStartKind::InitialPressure:
        break; // not swept
    case TStartKind::LayerFraction:
    case TStartKind::LayerDepth:
        // A place in the layer: five evenly spaced over its range.
        for (int j = 0; j < 5; ++j) {
            g.push_back(value.Range.Lower +
                        (value.Range.Upper - value.Range.Lower) * (j + 0.5) / 5);
        }
        break;
    default:
        // Four points a decade over its range, in every sweep (a later one
        // may find another basin once k, C and S have moved): a value without
        // an estimate is swept with the skin, so each point costs one
        // evaluation per skin step.
        g = LogGrid(value.Range, 4.0);
        break;
    }
    return g;
}

bool DistinctBasins(const std::vector<TSweptValue>& values, const std::vector<double>& a,
                    const std::vector<double>& b) {
    for (std::size_t j = 0; j < values.size() && j < a.size() && j < b.size(); ++j) {
        if (!(a[j] > 0) || !(b[j] > 0)) {
            continue;
        }
        const double decades = std::abs(std::log10(a[j] / b[j]));
        const TStartKind kind = values[j].Kind;
        if (kind == TStartKind::Permeability ? decades >= std::log10(2.0)
                                             : !HasEstimate(kind) && decades >= 1.0) {
            return true;
        }
    }
    return false;
}

void SweepValues(const std::vector<TSweptValue>& values, const TStartMisfit& misfit,
                 std::vector<double>& v, double& best, int firstSweep, int endSweep) {
    // The values the formulas give no estimate for go first, then the skin,
    // then k and C.
    std::vector<std::size_t> order;
    std::size_t skinAt = values.size();
    for (std::size_t j = 0; j < values.size(); ++j) {
        if (!HasEstimate(values[j].Kind)) {
            order.push_back(j);
        }
    }
    for (std::size_t j = 0; j < values.size(); ++j) {
        if (IsSkin(values[j].Kind)) {
            order.push_back(j);
            skinAt = skinAt < values.size() ? skinAt : j;
        }
    }
    for (std::size_t j = 0; j < values.size(); ++j) {
        if (values[j].Kind == TStartKind::Permeability || values[j].Kind == TStartKind::Storage ||
            values[j].Kind == TStartKind::EarlyStorage) {
            order.push_back(j);
        }
    }
    for (int sweep = firstSweep; sweep < endSweep; ++sweep) {
        bool moved = false;
        for (std::size_t j : order) {
            // A value without an estimate trades off against the skin: each of
            // its candidates is tried with the skin steps next to the skin's
            // present value.
            const bool withSkin = skinAt < values.size() && !HasEstimate(values[j].Kind);
            std::vector<double> skins{NaN};
            if (withSkin) {
                skins.clear();
                for (int step = -6; step <= 6; ++step) {
                    skins.push_back(v[skinAt] + step);
                }
            }
            for (double candidate : SweepGrid(values[j], v[j], sweep)) {
                if (!values[j].Range.Contains(candidate)) {
                    continue;
                }
                for (double skin : skins) {
                    std::vector<double> trial = v;
                    trial[j] = candidate;
                    if (withSkin) {
                        if (!values[skinAt].Range.Contains(skin)) {
                            continue;
                        }
                        trial[skinAt] = skin;
                    }
                    const double f = misfit(trial);
                    if (f < best) {
                        best = f;
                        v = std::move(trial);
                        moved = true;
                    }
                }
            }
        }
        if (!moved) {
            break; // a sweep that changed nothing leaves the next the same
        }
    }
}

double ChooseAmongRestarts(std::vector<TSweptValue> values, const TStartMisfit& misfit,
                           std::vector<double>& v, const std::vector<double>& kFactors) {
    std::size_t kAt = values.size();
    for (std::size_t j = 0; j < values.size(); ++j) {
        if (values[j].Kind == TStartKind::Permeability) {
            kAt = j;
        }
    }
    // The sweeps from each level's permeability; the lowest end wins.
    const std::vector<double> estimate = v;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t r = 0; r < kFactors.size() && (r == 0 || kAt < values.size()); ++r) {
        std::vector<double> trial = estimate;
        if (kAt < values.size()) {
            trial[kAt] *= kFactors[r];
            values[kAt].Centre = trial[kAt];
        }
        double f = misfit(trial);
        SweepValues(values, misfit, trial, f);
        if (f < best || r == 0) {
            best = f;
            v = std::move(trial);
        }
    }
    return best;
}

namespace {

// The values to sweep, in the order of `indexes`: their fit-list indexes, what
// each is, its range and the formula's value it starts from.
struct TSweepPlan {
    std::vector<int> Indexes;
    std::vector<TSweptValue> Values;
    std::vector<double> Start;
};

// The radii of a fracture's composite zones, each beyond the one inside it:
// the first zone's outer radius beyond the half-length, the second's beyond
// the first's. Started at the middle of the same range all three were equal,
// where the member has no value, and a sweep of one value at a time never
// leaves that: they start at a new member's 5 and 20 half-lengths.
void NestZoneRadii(const std::vector<TFitParam>& params, TSweepPlan& plan, TStartProposal& out) {
    struct TNested {
        const char* Code;
        const char* Symbol;
        const char* Inside;
        double Factor;
    };
    const auto at = [&](const char* code, const char* symbol) -> int {
        for (std::size_t j = 0; j < plan.Indexes.size(); ++j) {
            const TFitParam& p = params[static_cast<std::size_t>(plan.Indexes[j])];
            if (p.Code == code && (symbol == nullptr || p.Symbol == symbol)) {
                return static_cast<int>(j);
            }
        }
        return -1;
    };
    for (const TNested& n :
         {TNested{"58.4", "L2", "25.2", 5.0}, TNested{"58.5", "L3", "58.4", 4.0}}) {
        const int outer = at(n.Code, n.Symbol), inner = at(n.Inside, nullptr);
        if (outer < 0 || inner < 0) {
            continue;
        }
        const auto o = static_cast<std::size_t>(outer), i = static_cast<std::size_t>(inner);
        if (!(plan.Start[o] > plan.Start[i])) {
            plan.Start[o] = std::min(n.Factor * plan.Start[i], plan.Values[o].Range.Upper);
            out.Values[static_cast<std::size_t>(plan.Indexes[o])] = plan.Start[o];
        }
    }
}

// The proposal before the sweeps: each value from the record's formulas (pi
// the record's, a value without a formula the geometric middle of its range)
// with its bounds, moved into them with a note where outside; the values to
// sweep.
TSweepPlan ProposeBeforeSweeps(const std::vector<TFitParam>& params,
                               const std::vector<int>& indexes, const TRecordPoints& points,
                               const TRecordEstimates& record, TStartProposal& out) {
    TSweepPlan plan;
    const auto count = static_cast<int>(params.size());
    // With an early storage of its own the unit slope reads that, and the
    // late storage is swept below it.
    const bool changing = std::any_of(indexes.begin(), indexes.end(), [&](int i) {
        return i >= 0 && i < count &&
               StartKindOf(params[static_cast<std::size_t>(i)]) == TStartKind::EarlyStorage;
    });
    for (int index : indexes) {
        if (index < 0 || index >= count) {
            continue;
        }
        const auto i = static_cast<std::size_t>(index);
        const TFitParam& p = params[i];
        const TStartKind kind = StartKindOf(p);
        if (kind == TStartKind::InitialPressure) {
            out.Values[i] = points.InitialPressure;
            out.Proposed[i] = true;
            continue;
        }
        const double estimate = kind == TStartKind::Permeability            ? record.K
                                : kind == TStartKind::Storage               ? record.C
                                : kind == TStartKind::EarlyStorage          ? record.EarlyStorageD
                                : kind == TStartKind::DimensionlessDistance ? std::exp(-record.S)
                                                                            : NaN;
        const TValueRange range = PhysicalRange(p, record, estimate);
        double value = IsSkin(kind) ? record.S : estimate;
        if (kind == TStartKind::LayerFraction || kind == TStartKind::LayerDepth) {
            value = 0.5 * (range.Lower + range.Upper); // the layer's middle
        } else if (!HasEstimate(kind)) {
            if (!(range.Lower > 0)) {
                continue; // a value of either sign: the model's own start
            }
            const TTypicalRange* typical = TypicalRangeOf(p);
            value = typical != nullptr ? typical->Start : std::sqrt(range.Lower * range.Upper);
        }
        if (!std::isfinite(value)) {
            value = p.Value;
        }
        if (!range.Contains(value)) {
            const double moved = std::clamp(value, range.Lower, range.Upper);
            out.Notes.push_back(p.Code + ": the estimate " + Text(value) +
                                " lies outside its bounds [" + Text(range.Lower) + ", " +
                                Text(range.Upper) + "] and was moved to " + Text(moved));
            out.Clamped.push_back(index);
            value = moved;
        }
        out.Values[i] = value;
        out.Proposed[i] = true;
        out.Lower[i] = range.Lower;
        out.Upper[i] = range.Upper;
        plan.Indexes.push_back(index);
        plan.Values.push_back({kind, range, estimate, kind == TStartKind::Storage && changing});
        plan.Start.push_back(value);
    }
    NestZoneRadii(params, plan, out);
    return plan;
}

// The starts handed on: the sweeps' end (the proposal itself), then the
// lowest points met that lie in another basin than every start before them
// (DistinctBasins), at most MaxStartCandidates in all.
void CollectCandidates(const TSweepPlan& plan, const std::vector<double>& end, double endMisfit,
                       std::vector<std::pair<double, std::vector<double>>> met,
                       const std::vector<std::pair<double, std::vector<double>>>& reserved,
                       TStartProposal& out) {
    const auto full = [&](const std::vector<double>& swept, double f) {
        TStartCandidate c{out.Values, f};
        for (std::size_t j = 0; j < plan.Indexes.size() && j < swept.size(); ++j) {
            c.Values[static_cast<std::size_t>(plan.Indexes[j])] = swept[j];
        }
        return c;
    };
    out.Candidates.push_back(full(end, endMisfit));
    std::vector<std::vector<double>> chosen{end};
    // The reserved points (the ends of the searches a family's basins need)
    // first, whatever their misfit: the many points met near the sweeps' end
    // would otherwise fill every place.
    const auto take = [&](double f, const std::vector<double>& point) {
        const bool distinct = std::all_of(chosen.begin(), chosen.end(), [&](const auto& c) {
            return DistinctBasins(plan.Values, c, point);
        });
        if (distinct) {
            chosen.push_back(point);
            out.Candidates.push_back(full(point, f));
        }
    };
    for (const auto& [f, point] : reserved) {
        if (out.Candidates.size() < static_cast<std::size_t>(MaxStartCandidates)) {
            take(f, point);
        }
    }
    std::stable_sort(met.begin(), met.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [f, point] : met) {
        if (out.Candidates.size() >= static_cast<std::size_t>(MaxStartCandidates)) {
            break;
        }
        take(f, point);
    }
}

// The elapsed time (h) of the derivative's trough: the point lowest below
// both the highest derivative before it and the highest after it, by more than
// a quarter of the lower of the two (the dip of a double-porosity transition
// between the storage hump, or the fissures' level, and the total system's);
// NaN when the derivative shows none.
double TroughTime(const TRecordPoints& points, const TDerivativeLevels& levels) {
    const std::vector<double>& d = levels.Derivative;
    const std::size_t m = std::min(d.size(), points.X.size());
    if (m < 5) {
        return NaN;
    }
    std::vector<double> before(m), after(m);
    double high = 0;
    for (std::size_t i = 0; i < m; ++i) {
        high = std::isfinite(d[i]) ? std::max(high, d[i]) : high;
        before[i] = high;
    }
    high = 0;
    for (std::size_t i = m; i-- > 0;) {
        high = std::isfinite(d[i]) ? std::max(high, d[i]) : high;
        after[i] = high;
    }
    double deepest = 0.75;
    double at = NaN;
    for (std::size_t i = 1; i + 1 < m; ++i) {
        const double rim = std::min(before[i], after[i]);
        if (d[i] > 0 && rim > 0 && d[i] / rim < deepest) {
            deepest = d[i] / rim;
            at = points.X[i];
        }
    }
    return at;
}

// A grid's lowest point `at` (misfit `lowest`) and its end after the local
// sweeps, both kept in `reserved` as starts of their own: the sweeps, which
// move one value at a time, can walk the point out of its basin (lambda to its
// bound) where a descent from the point itself reaches the optimum. The end
// replaces v when it lies below `best`, whose misfit `best` then takes.
void KeepGridPoint(const TSweepPlan& plan, const TStartMisfit& misfit, std::vector<double> at,
                   double lowest, std::vector<double>& v, double& best,
                   std::vector<std::pair<double, std::vector<double>>>& reserved) {
    reserved.emplace_back(lowest, at);
    SweepValues(plan.Values, misfit, at, lowest, 1, 3);
    if (!std::isfinite(lowest)) {
        return;
    }
    reserved.emplace_back(lowest, at);
    if (lowest < best) {
        best = lowest;
        v = std::move(at);
    }
}

// The further starts of a double-porosity member (a storativity ratio and an
// interporosity coefficient among the swept values): a grid of omega over
// 0.01 to 0.3 a half decade apart, each with the lambda that puts the
// Warren-Root derivative's minimum, tD = omega ln(1/omega) / lambda, on the
// record's trough, and a factor of 3 either side (without a trough: lambda a
// decade either side of the sweeps' end), at the formulas' k, C and S. The
// lowest grid point is refined by the local sweeps; its end is returned in v
// when it lies below `best`, whose misfit `best` then takes; the grid point
// and that end are added to `reserved` in any case: the fit refines them as
// starts of their own, as the
// grid's basin is often not the one the sweeps' ranking prefers (a
// double-permeability drawdown whose sweeps ended at lambda 5e-4 for 2e-7).
// Every point is ranked through `misfit`, and so met by the candidates.
void SweepDoublePorosityGrid(const TSweepPlan& plan, const TRecordPoints& points,
                             const TDerivativeLevels& levels, const TRecordEstimates& record,
                             const TWellDataRecord& well, const TStartMisfit& misfit,
                             std::vector<double>& v, double& best,
                             std::vector<std::pair<double, std::vector<double>>>& reserved) {
    std::size_t omegaAt = plan.Values.size(), lambdaAt = plan.Values.size();
    for (std::size_t j = 0; j < plan.Values.size(); ++j) {
        if (plan.Values[j].Kind == TStartKind::StorativityRatio) {
            omegaAt = j;
        } else if (plan.Values[j].Kind == TStartKind::Interporosity) {
            lambdaAt = j;
        }
    }
    if (omegaAt == plan.Values.size() || lambdaAt == plan.Values.size()) {
        return;
    }
    const double trough = TroughTime(points, levels);
    const double tf = 3.6 * record.K / (well.phi() * well.mu() * well.Ct() * well.rw() * well.rw());
    const bool shown = trough > 0 && tf > 0 && std::isfinite(tf);
    std::vector<double> at;
    double lowest = std::numeric_limits<double>::infinity();
    for (const double omega : {0.01, 0.03, 0.1, 0.3}) {
        const double centre = shown ? omega * std::log(1 / omega) / (tf * trough) : v[lambdaAt];
        const double step = shown ? 3.0 : 10.0;
        for (const double factor : {1 / step, 1.0, step}) {
            std::vector<double> trial = plan.Start;
            trial[omegaAt] = std::clamp(omega, plan.Values[omegaAt].Range.Lower,
                                        plan.Values[omegaAt].Range.Upper);
            trial[lambdaAt] = std::clamp(centre * factor, plan.Values[lambdaAt].Range.Lower,
                                         plan.Values[lambdaAt].Range.Upper);
            const double f = misfit(trial);
            if (f < lowest) {
                lowest = f;
                at = std::move(trial);
            }
        }
    }
    if (at.empty()) {
        return;
    }
    KeepGridPoint(plan, misfit, std::move(at), lowest, v, best, reserved);
}

// The elapsed time (h) at which the derivative first rises 15 % above the
// radial level after the radial stretch: the nearest no-flow boundary's
// image adds 0.5 exp(-d^2 / (eta t)) to the derivative's 0.5, so the rise
// shows at d^2 = 1.9 eta t. NaN when the derivative never rises so.
double DepartureTime(const TRecordPoints& points, const TDerivativeLevels& levels) {
    const std::vector<double>& d = levels.Derivative;
    const std::size_t m = std::min(d.size(), points.X.size());
    if (!(levels.Level > 0)) {
        return NaN;
    }
    for (std::size_t i = levels.First; i < m; ++i) {
        if (d[i] > 1.15 * levels.Level && i + 1 < m && d[i + 1] > 1.15 * levels.Level) {
            return points.X[i];
        }
    }
    return NaN;
}

// The further starts of a rectangle (four boundary distances among the swept
// values): the sweeps move one distance at a time and end where the area is
// right and the shape is not (a 160 x 330 m rectangle swept to 500 x 110). The
// nearest side is read from the time the derivative leaves radial flow, a
// factor of 2 either side of it; the three others from a set of candidates
// from that nearest distance to 16 times it, a factor of 2 apart (the
// rectangle's symmetry lets the nearest side be the first and the third side
// the nearer of its pair), at the sweeps' k, C and S. The lowest grid point
// is refined by the local sweeps; its end replaces v when lower than `best`,
// and the grid point and that end are kept as starts of their own.
void SweepRectangleGrid(const TSweepPlan& plan, const TRecordPoints& points,
                        const TDerivativeLevels& levels, const TRecordEstimates& record,
                        const TWellDataRecord& well, const TStartMisfit& misfit,
                        std::vector<double>& v, double& best,
                        std::vector<std::pair<double, std::vector<double>>>& reserved) {
    std::vector<std::size_t> sides;
    for (std::size_t j = 0; j < plan.Values.size(); ++j) {
        if (plan.Values[j].Kind == TStartKind::Distance) {
            sides.push_back(j);
        }
    }
    if (sides.size() != 4) {
        return;
    }
    const double departure = DepartureTime(points, levels);
    const double eta = 3.6 * record.K / (well.phi() * well.mu() * well.Ct());
    const double nearest = std::sqrt(eta * departure / 1.9);
    if (!(nearest > 0) || !std::isfinite(nearest)) {
        return;
    }
    const auto within = [&](std::size_t j, double d) {
        return std::clamp(d, plan.Values[j].Range.Lower, plan.Values[j].Range.Upper);
    };
    const std::vector<double> factors{1.0, 2.0, 4.0, 8.0, 16.0};
    std::vector<double> at;
    double lowest = std::numeric_limits<double>::infinity();
    for (const double first : {nearest / 2, nearest, 2 * nearest}) {
        for (const double opposite : factors) {
            for (std::size_t a = 0; a < factors.size(); ++a) {
                for (std::size_t b = a; b < factors.size(); ++b) {
                    std::vector<double> trial = v;
                    trial[sides[0]] = within(sides[0], first);
                    trial[sides[1]] = within(sides[1], first * opposite);
                    trial[sides[2]] = within(sides[2], first * factors[a]);
                    trial[sides[3]] = within(sides[3], first * factors[b]);
                    const double f = misfit(trial);
                    if (f < lowest) {
                        lowest = f;
                        at = std::move(trial);
                    }
                }
            }
        }
    }
    if (at.empty()) {
        return;
    }
    KeepGridPoint(plan, misfit, std::move(at), lowest, v, best, reserved);
}

// The sweeps of the plan's values, ranked by the fit's objective on the
// thinned record with the model's quick responses, from the permeability of
// each level the derivative shows; their end into the proposal, the model's
// own values back.
void SweepIntoProposal(IFitModel& model, const TFitInputs& in, const std::vector<TFitParam>& params,
                       const TRecordPoints& points, const TDerivativeLevels& levels,
                       const TRecordEstimates& record, TSweepPlan& plan, TObjectiveForm form,
                       double derivativeWeight, const std::function<bool()>& stopped,
                       TStartProposal& out) {
    const TFitInputs thinned = ThinnedForSweeps(in);
    // The sweeps only rank their candidates: the model may be quick about it.
    struct TRanking {
        IFitModel& Model;
        explicit TRanking(IFitModel& m) : Model(m) { Model.SetRanking(true); }
        ~TRanking() { Model.SetRanking(false); }
        TRanking(const TRanking&) = delete;
        TRanking& operator=(const TRanking&) = delete;
    } ranking(model);
    TObjective objective(model, thinned, plan.Indexes, form, {},
                         form == TObjectiveForm::Pressure ? derivativeWeight : 0.0);
    // Every point the sweeps rank is kept with its misfit: the best distinct
    // ones are the fit's further starts.
    std::vector<std::pair<double, std::vector<double>>> met;
    const TStartMisfit misfit = [&](const std::vector<double>& trial) {
        if (stopped && stopped()) {
            return std::numeric_limits<double>::infinity(); // stopped: nothing more evaluated
        }
        const TResidualVector r = objective.Evaluate(trial);
        const double f = r.Usable() ? r.Sum : std::numeric_limits<double>::infinity();
        if (std::isfinite(f)) {
            met.emplace_back(f, trial);
        }
        return f;
    };
    // From the permeability of the level found and from that of each other
    // level the derivative shows: the best end wins. A level the record does
    // not show is never tried (a blind restart at half or twice the
    // permeability won on a changing-storage record whose derivative rises
    // from its one minimum, and missed its k by 18 %).
    std::vector<double> factors{1.0};
    for (double other : levels.Others) {
        factors.push_back(levels.Level / other);
    }
    std::vector<double> v = plan.Start;
    double best = ChooseAmongRestarts(plan.Values, misfit, v, factors);
    std::vector<std::pair<double, std::vector<double>>> reserved;
    SweepDoublePorosityGrid(plan, points, levels, record, in.Well, misfit, v, best, reserved);
    SweepRectangleGrid(plan, points, levels, record, in.Well, misfit, v, best, reserved);
    out.Evaluations = static_cast<long>(met.size());
    for (std::size_t j = 0; j < plan.Indexes.size(); ++j) {
        out.Values[static_cast<std::size_t>(plan.Indexes[j])] = v[j];
    }
    CollectCandidates(plan, v, best, std::move(met), reserved, out);
    for (std::size_t i = 0; i < params.size(); ++i) {
        model.SetValue(static_cast<int>(i), params[i].Value);
    }
    model.ToDimensionless(in.Well);
    if (!std::isfinite(best)) {
        out.Notes.push_back("the model gives no usable point near the estimates");
    }
}

// pi's start on the pressure history: the level the objective itself takes
// for the other start values (its least-squares pi), where the record has no
// readings at rest before the analysed flow. A buildup's last pressure, the
// record's own first guess, lies short of pi by the rise still to come (0.6 %
// on a gas buildup of 48 h after a drawdown of 24 h to 65 % of pi).
void StartAtTheHistorysLevel(IFitModel& model, const TFitInputs& in,
                             const std::vector<TFitParam>& params, const std::vector<int>& indexes,
                             TStartProposal& out) {
    std::vector<int> others;
    std::vector<double> values;
    int piIndex = -1;
    for (int index : indexes) {
        if (index < 0 || index >= static_cast<int>(params.size())) {
            continue;
        }
        if (StartKindOf(params[static_cast<std::size_t>(index)]) == TStartKind::InitialPressure) {
            piIndex = index;
        } else {
            others.push_back(index);
            values.push_back(out.Values[static_cast<std::size_t>(index)]);
        }
    }
    if (piIndex < 0 || in.InitialPressure) {
        return;
    }
    TObjective objective(model, in, others, TObjectiveForm::Pressure);
    double pi = NaN;
    objective.PressureMisfit(values, pi);
    for (std::size_t i = 0; i < params.size(); ++i) {
        model.SetValue(static_cast<int>(i), params[i].Value);
    }
    model.ToDimensionless(in.Well);
    if (std::isfinite(pi)) {
        out.Values[static_cast<std::size_t>(piIndex)] = pi;
        out.Notes.push_back("pi " + Text(pi) +
                            " MPa: the pressure history's level at the other "
                            "start values");
    }
}

} // namespace

TStartProposal ProposeStartValues(IFitModel& model, const TFitInputs& in,
                                  const std::vector<int>& indexes, TObjectiveForm form,
                                  double derivativeWeight, const std::function<bool()>& stopped) {
    TStartProposal out;
    const int count = model.ParamCount();
    std::vector<TFitParam> params;
    for (int i = 0; i < count; ++i) {
        params.push_back(model.Param(i));
        out.Values.push_back(params.back().Value);
        out.Proposed.push_back(false);
        out.Lower.push_back(std::min(params.back().MinValue, params.back().MaxValue));
        out.Upper.push_back(std::max(params.back().MinValue, params.back().MaxValue));
    }
    if (BranchOfModelCode(model.Code()) != TModelBranch::Ordinary) {
        out.Reason = "the record gives start values for the models of a rate history only";
        return out;
    }
    const TRecordPoints points = ReadRecordPoints(in);
    if (!points.Reason.empty()) {
        out.Reason = points.Reason;
        return out;
    }
    const TDerivativeLevels levels = FindDerivativeLevels(points);
    const TRecordEstimates record = RecordFormulas(points, levels, in.Well);
    // A note for each value the proposal gives from a formula, of those asked for.
    const auto asked = [&](std::initializer_list<TStartKind> kinds) {
        return std::any_of(indexes.begin(), indexes.end(), [&](int i) {
            return i >= 0 && i < count &&
                   std::find(kinds.begin(), kinds.end(),
                             StartKindOf(params[static_cast<std::size_t>(i)])) != kinds.end();
        });
    };
    if (asked({TStartKind::Permeability})) {
        out.Notes.push_back(
            levels.Flat ? "k " + Text(record.K) + " um2 from the derivative's radial level " +
                              Text(levels.Level) + " MPa"
                        : "k " + Text(record.K) +
                              " um2: the derivative shows no flat radial level; its flattest "
                              "point after the storage hump and the trough, " +
                              Text(levels.Level) + " MPa, stands in, the other levels tried");
    }
    if (asked({TStartKind::EarlyStorage})) {
        out.Notes.push_back("CaD " + Text(record.EarlyStorageD) + " from the early unit slope, " +
                            Text(record.C) + " m3/MPa; C swept below it");
    } else if (asked({TStartKind::Storage})) {
        out.Notes.push_back("C " + Text(record.C) + " m3/MPa from the early unit slope");
    }
    if (asked({TStartKind::Skin, TStartKind::FaceSkin})) {
        out.Notes.push_back("S " + Text(record.S) +
                            " from the pressure change on the radial level");
    }
    if (asked({TStartKind::DimensionlessDistance})) {
        out.Notes.push_back("rD " + Text(std::exp(-record.S)) +
                            " from the apparent skin at the observation well, " + Text(record.S) +
                            " (rD = e^-S)");
    }
    if (const TRestingReadings rest = ReadRestingReadings(in); rest.Count >= 3 && !rest.Flat) {
        out.RestingDrift = rest.Drift;
        out.Notes.push_back("pi fitted: the " + std::to_string(rest.Count) +
                            " readings before the rate changed drift by " + Text(rest.Drift) +
                            " MPa, more than the gauge's noise; they are no static pressure");
    }
    if (points.InitialPressureAtRest) {
        out.HoldInitialPressure = true;
        // The value itself is in the table (on the pressure scale there).
        out.Notes.push_back("pi from the readings before the rate changed, held");
    }
    TSweepPlan plan = ProposeBeforeSweeps(params, indexes, points, record, out);
    if (!plan.Indexes.empty()) {
        SweepIntoProposal(model, in, params, points, levels, record, plan, form, derivativeWeight,
                          stopped, out);
    }
    if (form == TObjectiveForm::Pressure && !points.InitialPressureAtRest) {
        StartAtTheHistorysLevel(model, in, params, indexes, out);
    }
    // A value of no physical range of its own is searched a factor of 1000
    // either side of where the sweeps left it, inside its own bounds; one
    // whose meaning or the record gives it a range keeps to that.
    for (std::size_t j = 0; j < plan.Indexes.size(); ++j) {
        const auto i = static_cast<std::size_t>(plan.Indexes[j]);
        const TFitParam& p = params[i];
        if (plan.Values[j].Kind == TStartKind::Other && out.Values[i] > 0 && !HasOwnRange(p)) {
            const double lower = std::max(std::min(p.MinValue, p.MaxValue), out.Values[i] / 1000);
            const double upper = std::min(std::max(p.MinValue, p.MaxValue), out.Values[i] * 1000);
            if (lower < upper) {
                out.Lower[i] = lower;
                out.Upper[i] = upper;
            }
        }
    }
    out.Valid = true;
    return out;
}

namespace {

// A proposal of no values (none made yet) takes the params' own.
void FillProposalFrom(TStartProposal& proposal, const TParamItems& params) {
    const auto n = static_cast<std::size_t>(params.Count());
    if (proposal.Values.size() != n || proposal.Proposed.size() != n) {
        proposal.Values.assign(n, 0.0);
        proposal.Proposed.assign(n, false);
        for (std::size_t i = 0; i < n; ++i) {
            proposal.Values[i] = params[static_cast<int>(i)].Value;
        }
    }
}

} // namespace

bool ProposeFromLineEstimates(TStartProposal& proposal, const TParamItems& params,
                              const std::vector<std::pair<std::string, double>>& estimates) {
    FillProposalFrom(proposal, params);
    bool any = false;
    for (const auto& [code, value] : estimates) {
        const int i = params.IndexOfCode(code);
        if (i < 0 || !std::isfinite(value)) {
            continue;
        }
        proposal.Values[static_cast<std::size_t>(i)] = value;
        proposal.Proposed[static_cast<std::size_t>(i)] = true;
        proposal.Notes.push_back(code + " " + Text(value) + " from the straight lines' results");
        any = true;
    }
    if (any) {
        proposal.Valid = true;
    }
    return any;
}

bool ProposeFromDiagnosticLines(TStartProposal& proposal, const TParamItems& params,
                                const TDiagnosticStart& lines) {
    FillProposalFrom(proposal, params);
    bool any = false;
    const auto put = [&](const char* code, double value, const char* note) {
        const int i = params.IndexOfCode(code);
        if (i < 0 || !std::isfinite(value)) {
            return;
        }
        proposal.Values[static_cast<std::size_t>(i)] = value;
        proposal.Proposed[static_cast<std::size_t>(i)] = true;
        proposal.Notes.push_back(std::string(code) + " " + Text(value) + note);
        any = true;
    };
    put("17.1", lines.C, " m3/MPa from the unit-slope line drawn on the log-log plot");
    put("17.3", lines.K, " um2 from the radial-flow line drawn on the log-log plot");
    put("17.2", lines.S, " from the radial-flow line and the pressure change there");
    // A closed circle's radius from the pore volume of pseudo-steady flow.
    if (const int i = params.IndexOfCode("10.1"); i >= 0 && params[i].Symbol == "re") {
        put("10.1", lines.Radius, " m from the pseudo-steady unit slope drawn on the log-log plot");
    }
    if (any) {
        proposal.Valid = true;
    }
    return any;
}

} // namespace tavix
