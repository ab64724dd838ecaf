#include "tavix/matching/StartEstimate.h"

#include "tavix/matching/Objective.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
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

} // namespace

// The mean of the readings of a record at rest before its first flowing
// period, when that period is the one analysed and at least three such
// readings exist; nothing otherwise.
static std::optional<double> RestingPressure(const TFitInputs& in) {
    const TTestDataRecord& q = in.RateHistory;
    const int rates = std::min<int>(q.Count, static_cast<int>(q.Value.size()) - 1);
    int firstFlow = 0;
    for (int k = 2; k <= rates && firstFlow == 0; ++k) {
        firstFlow = q.Value[static_cast<std::size_t>(k)] != 0 ? k : 0;
    }
    if (firstFlow == 0 || in.PeriodNo != firstFlow - 1) {
        return std::nullopt;
    }
    double sum = 0;
    int count = 0;
    for (double p : in.RestingP) {
        if (std::isfinite(p)) {
            sum += p;
            ++count;
        }
    }
    if (count < 3) {
        return std::nullopt;
    }
    return sum / count;
}

TStartProposal ProposeStartValues(IFitModel& model, const TFitInputs& in,
                                  const std::vector<int>& indexes, TObjectiveForm form,
                                  double derivativeWeight) {
    TStartProposal out;
    const int count = model.ParamCount();
    std::vector<TFitParam> params;
    for (int i = 0; i < count; ++i) {
        params.push_back(model.Param(i));
        out.Values.push_back(params.back().Value);
        out.Proposed.push_back(false);
    }
    if (BranchOfModelCode(model.Code()) != TModelBranch::Ordinary) {
        out.Reason = "the record gives start values for the models of a rate history only";
        return out;
    }
    const TFitData& d = in.Data;
    const int n = d.Count;
    if (n < 5 || d.X.size() <= static_cast<std::size_t>(n) ||
        d.Y.size() <= static_cast<std::size_t>(n)) {
        out.Reason = "the analysed period holds fewer than five points";
        return out;
    }
    // The rate history: period k (from 1) from Time[k] at the rate Value[k + 1].
    const TTestDataRecord& h = in.RateHistory;
    const int periods = std::min<int>(in.PeriodNo, h.Count - 1);
    std::vector<double> starts, changes;
    double before = 0;
    for (int k = 1; k <= periods; ++k) {
        const double q = h.Value[static_cast<std::size_t>(k) + 1];
        starts.push_back(h.Time[static_cast<std::size_t>(k)]);
        changes.push_back(q - before);
        before = q;
    }
    const double dq = changes.empty() ? 0.0 : changes.back();
    if (!(std::abs(dq) > 0)) {
        out.Reason = "the analysed period starts with no change of rate";
        return out;
    }
    const TWellDataRecord& w = in.Well;
    const double mu = w.mu(), b = w.B(), thick = w.h();
    const double diffusivity = 3.6 / (w.phi() * mu * w.Ct() * w.rw() * w.rw()); // tf / k
    const double periodStart = starts.back();

    // The points: elapsed time, change, the superposition time and lg X.
    std::vector<double> x, y, sup, lx;
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double t = d.T[k];
        double s = 0;
        bool ok = d.X[k] > 0 && d.Y[k] > 0;
        for (std::size_t j = 0; j < starts.size() && ok; ++j) {
            ok = t > starts[j];
            s += changes[j] / dq * std::log(t - starts[j]);
        }
        if (!ok) {
            continue;
        }
        x.push_back(d.X[k]);
        y.push_back(d.Y[k]);
        sup.push_back(s);
        lx.push_back(std::log10(d.X[k]));
    }
    const std::size_t m = x.size();
    if (m < 5) {
        out.Reason = "the analysed period holds fewer than five usable points";
        return out;
    }
    // The Bourdet derivative on the superposition time, over +-0.2 decade.
    std::vector<double> der(m), lder(m);
    for (std::size_t i = 0; i < m; ++i) {
        der[i] = std::abs(LocalSlope(lx, sup, y, i, 0.2));
        lder[i] = der[i] > 0 ? std::log10(der[i]) : NaN;
    }
    std::vector<double> flat(m);
    for (std::size_t i = 0; i < m; ++i) {
        flat[i] = LocalSlope(lx, lx, lder, i, 0.25);
    }
    // The earliest stretch of half a decade where the derivative is flat.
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
    if (first == m) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < m; ++i) {
            if (std::isfinite(flat[i]) &&
                (!std::isfinite(flat[best]) || std::abs(flat[i]) < std::abs(flat[best]))) {
                best = i;
            }
        }
        first = best;
        last = best + 1;
    }
    const double level =
        Median(std::vector<double>(der.begin() + static_cast<std::ptrdiff_t>(first),
                                   der.begin() + static_cast<std::ptrdiff_t>(last)));
    // The other levels the derivative shows: each further stretch of 0.15
    // decade or more where it is flat within 15 % a decade, at a level more than
    // a quarter away from the one found and from each other (a fault's second
    // plateau, a late radial level after a double-porosity valley, the true
    // level beside a flat stretch that one misplaced sample made in the
    // storage hump). A single flat point, such as the top of the hump or the
    // bottom of a valley, is no level. The three earliest are kept: each costs
    // the sweeps once more.
    std::vector<double> otherLevels;
    const auto distinct = [&](double candidate) {
        if (std::abs(std::log(candidate / level)) <= std::log(1.25)) {
            return false;
        }
        for (double seen : otherLevels) {
            if (std::abs(std::log(candidate / seen)) <= std::log(1.25)) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < m && otherLevels.size() < 3;) {
        std::size_t j = i;
        while (j < m && std::abs(flat[j]) < 0.15 && std::isfinite(der[j]) && der[j] > 0) {
            ++j;
        }
        if (j == i) {
            ++i;
            continue;
        }
        const bool chosen = i < last && j > first;
        if (!chosen && lx[j - 1] - lx[i] >= 0.15) {
            const double other =
                Median(std::vector<double>(der.begin() + static_cast<std::ptrdiff_t>(i),
                                           der.begin() + static_cast<std::ptrdiff_t>(j)));
            if (other > 0 && distinct(other)) {
                otherLevels.push_back(other);
            }
        }
        i = j;
    }
    // A level reached after the derivative fell from the storage hump to a
    // valley below it may be a sealing fault's second plateau, at twice the
    // radial level that the hump hid: half the level is tried too.
    if (first > 0) {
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
        if (der[peak] > level && valley < 0.8 * level && distinct(0.5 * level)) {
            otherLevels.push_back(0.5 * level);
        }
    }
    double k = PressureUnit * std::abs(dq) * b * mu / (2 * thick * level);
    // The unit slope: the first points' storage.
    std::vector<double> storages;
    for (std::size_t i = 0; i < std::min<std::size_t>(5, m); ++i) {
        storages.push_back(std::abs(dq) * b * x[i] / (24 * y[i]));
    }
    double c = Median(storages);
    // The skin from the radial stretch against the superposed semi-log lines.
    const double pressureScale = PressureUnit * b * mu / (k * thick);
    const auto line = [&](double t, bool withLast) {
        double sum = 0;
        const std::size_t terms = withLast ? starts.size() : starts.size() - 1;
        for (std::size_t j = 0; j < terms; ++j) {
            sum += changes[j] * 0.5 * (std::log(diffusivity * k * (t - starts[j])) + 0.80907);
        }
        return sum;
    };
    std::vector<double> skins;
    for (std::size_t i = first; i < last; ++i) {
        const double t = periodStart + x[i];
        const double dSemilog = line(t, true) - line(periodStart, false);
        const double signedChange = (dq > 0 ? 1.0 : -1.0) * y[i] / pressureScale;
        skins.push_back((signedChange - dSemilog) / dq);
    }
    double skin = Median(skins);
    if (!std::isfinite(skin)) {
        skin = 0;
    }
    out.Notes.push_back("k " + Text(k) + " um2 from the derivative's radial level " + Text(level) +
                        " MPa");
    out.Notes.push_back("C " + Text(c) + " m3/MPa from the early unit slope");
    out.Notes.push_back("S " + Text(skin) + " from the pressure change on the radial level");
    // The initial pressure: the last pressure of a buildup, else the first;
    // for the first flowing period of a record that starts at rest, the mean
    // of the readings before the rate changed.
    const bool buildup = h.Value[static_cast<std::size_t>(periods) + 1] == 0;
    double piRecord = buildup ? d.P[static_cast<std::size_t>(n)] : d.P[1];
    if (const std::optional<double> rest = RestingPressure(in); rest && !buildup) {
        piRecord = *rest;
        out.HoldInitialPressure = true;
        // The value itself is in the table (on the pressure scale there).
        out.Notes.push_back("pi from the readings before the rate changed, held");
    }

    // The proposal before the sweeps, each value in its bounds.
    double kCentre = k; // the permeability the sweeps refine around
    std::vector<int> swept;
    std::vector<std::function<std::vector<double>(double)>> grids;
    for (int index : indexes) {
        if (index < 0 || index >= count) {
            continue;
        }
        const TFitParam& p = params[static_cast<std::size_t>(index)];
        const auto i = static_cast<std::size_t>(index);
        const double lower = p.MinValue, upper = p.MaxValue;
        if (p.Symbol == "pi") {
            out.Values[i] = piRecord;
            out.Proposed[i] = true;
            continue;
        }
        double value = p.Value;
        std::function<std::vector<double>(double)> grid;
        if (SymbolIs(p, {"K", "k"})) {
            // The level is read to a few per cent: the sweep refines k
            // within a factor of 2^0.5 of the formula's value at the level the
            // sweeps start from, never further.
            value = k;
            kCentre = k;
            grid = [&kCentre](double) {
                std::vector<double> g;
                for (int j = -2; j <= 2; ++j) {
                    g.push_back(kCentre * std::pow(2.0, 0.25 * j));
                }
                return g;
            };
        } else if (SymbolIs(p, {"C"})) {
            // The unit slope's median: C refined within 10^0.25 of it.
            value = c;
            grid = [c](double) {
                std::vector<double> g;
                for (int j = -2; j <= 2; ++j) {
                    g.push_back(c * std::pow(10.0, 0.125 * j));
                }
                return g;
            };
        } else if (SymbolIs(p, {"S"})) {
            value = skin;
            grid = [lower, upper](double) {
                std::vector<double> g;
                for (double s = std::max(lower, -6.0); s <= std::min(upper, 40.0); s += 1.0) {
                    g.push_back(s);
                }
                return g;
            };
        } else {
            const double top = upper;
            const double bottom = lower > 0 ? lower : upper * 1e-9;
            if (!(top > bottom && bottom > 0)) {
                continue; // a value of either sign: the model's own start
            }
            // Two points a decade: a value without an estimate is swept with
            // the skin, so each point costs one evaluation per skin step.
            const int points = std::min(40, static_cast<int>(4 * std::log10(top / bottom)) + 1);
            grid = [bottom, top, points](double) {
                std::vector<double> g;
                for (int j = 0; j < points; ++j) {
                    g.push_back(bottom * std::pow(top / bottom, (j + 0.5) / points));
                }
                return g;
            };
            value = std::sqrt(bottom * top);
        }
        if (!std::isfinite(value)) {
            value = p.Value;
        }
        out.Values[i] = value;
        out.Proposed[i] = true;
        swept.push_back(index);
        grids.push_back(grid);
    }

    // The sweeps, ranked by the pressure-history residuals.
    if (!swept.empty()) {
        TFitInputs inputs = in;
        TObjective objective(model, inputs, swept, form, {},
                             form == TObjectiveForm::Pressure ? derivativeWeight : 0.0);
        std::vector<double> v;
        for (int index : swept) {
            v.push_back(out.Values[static_cast<std::size_t>(index)]);
        }
        const auto misfit = [&](const std::vector<double>& values) {
            const TResidualVector r = objective.Evaluate(values);
            return r.Usable() ? r.Sum : std::numeric_limits<double>::infinity();
        };
        // The values the formulas give no estimate for go first.
        std::vector<std::size_t> order;
        for (std::size_t j = 0; j < swept.size(); ++j) {
            if (!SymbolIs(params[static_cast<std::size_t>(swept[j])], {"K", "k", "C", "S"})) {
                order.push_back(j);
            }
        }
        for (std::size_t j = 0; j < swept.size(); ++j) {
            if (SymbolIs(params[static_cast<std::size_t>(swept[j])], {"S"})) {
                order.push_back(j);
            }
        }
        for (std::size_t j = 0; j < swept.size(); ++j) {
            if (SymbolIs(params[static_cast<std::size_t>(swept[j])], {"K", "k", "C"})) {
                order.push_back(j);
            }
        }
        // The skin's position in v, if it is swept: each value without an
        // estimate is swept together with it, since the two trade off.
        std::size_t skinAt = swept.size();
        for (std::size_t j = 0; j < swept.size(); ++j) {
            if (SymbolIs(params[static_cast<std::size_t>(swept[j])], {"S"})) {
                skinAt = j;
            }
        }
        const auto inBounds = [&](std::size_t j, double value) {
            const TFitParam& p = params[static_cast<std::size_t>(swept[j])];
            return value >= p.MinValue && value <= p.MaxValue;
        };
        // Three sweeps from v (its misfit `best`), each value in turn.
        const auto sweepFrom = [&](std::vector<double>& v, double& best) {
            for (int sweep = 0; sweep < 3; ++sweep) {
                for (std::size_t j : order) {
                    const bool withSkin =
                        j != skinAt && skinAt < swept.size() &&
                        !SymbolIs(params[static_cast<std::size_t>(swept[j])], {"K", "k", "C"});
                    // The skin steps next to its current value only.
                    std::vector<double> skins{NaN};
                    if (withSkin) {
                        skins.clear();
                        for (int step = -6; step <= 6; ++step) {
                            skins.push_back(v[skinAt] + step);
                        }
                    }
                    for (double candidate : grids[j](v[j])) {
                        if (!inBounds(j, candidate)) {
                            continue;
                        }
                        for (double skinValue : skins) {
                            std::vector<double> trial = v;
                            trial[j] = candidate;
                            if (withSkin) {
                                if (!inBounds(skinAt, skinValue)) {
                                    continue;
                                }
                                trial[skinAt] = skinValue;
                            }
                            const double f = misfit(trial);
                            if (f < best) {
                                best = f;
                                v = trial;
                            }
                        }
                    }
                }
            }
        };
        // The sweeps from the permeability of the level found and from that of
        // each other level the derivative shows: the best end wins. A level
        // the record does not show is never tried (a blind restart at half or
        // twice the permeability won on a changing-storage record whose
        // derivative rises from its one minimum, and missed its k by 18 %).
        std::size_t kAt = swept.size();
        for (std::size_t j = 0; j < swept.size(); ++j) {
            if (SymbolIs(params[static_cast<std::size_t>(swept[j])], {"K", "k"})) {
                kAt = j;
            }
        }
        const std::vector<double> estimate = v;
        double best = std::numeric_limits<double>::infinity();
        std::vector<double> factors{1.0};
        if (kAt < swept.size()) {
            for (double other : otherLevels) {
                factors.push_back(level / other);
            }
        }
        for (double factor : factors) {
            std::vector<double> trial = estimate;
            if (kAt < swept.size()) {
                trial[kAt] *= factor;
                kCentre = trial[kAt];
            }
            double f = misfit(trial);
            sweepFrom(trial, f);
            if (f < best) {
                best = f;
                v = trial;
            }
        }
        for (std::size_t j = 0; j < swept.size(); ++j) {
            out.Values[static_cast<std::size_t>(swept[j])] = v[j];
        }
        // The model's own values back.
        for (int i = 0; i < count; ++i) {
            model.SetValue(i, params[static_cast<std::size_t>(i)].Value);
        }
        model.ToDimensionless(in.Well);
        if (!std::isfinite(best)) {
            out.Notes.push_back("the model gives no usable point near the estimates");
        }
    }
    // Every value inside its bounds.
    for (int index : indexes) {
        if (index < 0 || index >= count) {
            continue;
        }
        const auto i = static_cast<std::size_t>(index);
        const TFitParam& p = params[i];
        if (!out.Proposed[i] || p.Symbol == "pi") {
            continue;
        }
        const double v = out.Values[i];
        if (v < p.MinValue || v > p.MaxValue) {
            out.Values[i] = std::clamp(v, p.MinValue, p.MaxValue);
            out.Notes.push_back(p.Code + ": the estimate " + Text(v) + " moved into its bounds [" +
                                Text(p.MinValue) + ", " + Text(p.MaxValue) + "]");
        }
    }
    out.Valid = true;
    return out;
}

} // namespace tavix
