/*
 * Builds gas pseudo-pressure and pseudo-time tables by trapezoid sums, reads such tables in either
 * direction, and maps real time to a clock that changes speed during shut-ins. TGasState fixes the
 * reduced temperature once per gas and then gives viscosity, Z factor and compressibility at a
 * pressure. Reading goes from CheckTable to TableLookup, which finds the interval and picks a
 * Hermite curve, a parabola or a straight line. Lists hold their points from index 1; index 0 is
 * the origin, the start or unread. Results are built locally and moved out last, so a refusal
 * leaves the caller's list untouched.
 */
#include "tavix/core/PseudoPressureTable.h"

#include "tavix/core/Errors.h"
#include "tavix/core/GasCorrelation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavix {

namespace {

// x rounded to 10 decimals the way a number is shown with 10 decimals.
double RoundTo10Decimals(double x) {
    // The widest finite double needs 322 characters here: a sign, 309 digits, the point, 10
    // decimals and the terminator.
    char text[400];
    std::snprintf(text, sizeof text, "%.10f", x);
    return std::strtod(text, nullptr);
}

bool AllFinite(const TaryDouble& a) {
    return std::all_of(a.begin(), a.end(), [](double v) { return std::isfinite(v); });
}

// A table must hold the origin and at least one point, both lists of one length,
// and ascending columns so that it can be read in both directions. A refusal
// names the program's message for the user and keeps the engine's text for the
// log.
void CheckTable(const TMPDataRecord& table) {
    // Lengths are compared first because the loop below uses one index for both lists.
    if (table.Pressure.size() != table.PseudoPressure.size()) {
        throw EGasTableInputError("message7481",
                                  "The pseudo-pressure table has lists of different lengths.");
    }
    if (table.Pressure.size() < 2) {
        throw EGasTableInputError("message7480", "The pseudo-pressure table is empty.");
    }
    // This must come before the order check: a NaN makes both < comparisons false and would pass
    // as ascending.
    if (!AllFinite(table.Pressure) || !AllFinite(table.PseudoPressure)) {
        throw EGasTableInputError("message7482",
                                  "The pseudo-pressure table holds a value that is not a number.");
    }
    // Equal neighbours pass, so TableLookup has to cope with repeated knots in either column.
    for (std::size_t i = 1; i < table.Pressure.size(); ++i) {
        if (table.Pressure[i] < table.Pressure[i - 1] ||
            table.PseudoPressure[i] < table.PseudoPressure[i - 1]) {
            throw EGasTableInputError("message7483", "The pseudo-pressure table is not ascending.");
        }
    }
}

// The slope at knot k of the curve through the knots lo..hi (strictly
// ascending x): the parabola's through k and its neighbours (at an end, the
// parabola's through the end and its two neighbours), held to 0 where the
// values turn and to three times the smaller neighbouring secant, so that a
// monotone table reads monotone.
double KnotSlope(const TaryDouble& x, const TaryDouble& y, std::size_t lo, std::size_t hi,
                 std::size_t k) {
    const auto secant = [&](std::size_t a) { return (y[a + 1] - y[a]) / (x[a + 1] - x[a]); };
    // Two knots leave one interval, and its secant serves as the slope at both ends.
    if (hi - lo < 2) {
        return secant(lo);
    }
    double d = 0, s0 = 0, s1 = 0;
    if (k == lo || k == hi) {
        const std::size_t a = k == lo ? lo : hi - 2; // the end's two intervals
        const double h0 = x[a + 1] - x[a], h1 = x[a + 2] - x[a + 1];
        s0 = secant(a);
        s1 = secant(a + 1);
        // For y = x * x at x = 0, 1, 3 the secants are 1 and 4 with h0 = 1 and h1 = 2. The lower
        // end gives (4 * 1 - 1 * 4) / 3 = 0 and the upper end (5 * 4 - 2 * 1) / 3 = 6, the true
        // slopes.
        d = k == lo ? ((2 * h0 + h1) * s0 - h0 * s1) / (h0 + h1)
                    : ((2 * h1 + h0) * s1 - h1 * s0) / (h0 + h1);
        const double s = k == lo ? s0 : s1;
        return d * s <= 0 ? 0.0 : (std::fabs(d) > 3 * std::fabs(s) ? 3 * s : d);
    }
    const double h0 = x[k] - x[k - 1], h1 = x[k + 1] - x[k];
    s0 = secant(k - 1);
    s1 = secant(k);
    // A product of 0 means a flat neighbour, which also forces slope 0; otherwise the curve would
    // leave the flat stretch.
    if (s0 * s1 <= 0) {
        return 0.0;
    }
    d = (h1 * s0 + h0 * s1) / (h0 + h1);
    // With equal intervals and secants 1 and 10 the parabola's slope is 5.5, and the bound cuts it
    // to 3.
    const double bound = 3 * std::min(std::fabs(s0), std::fabs(s1));
    return std::fabs(d) > bound ? std::copysign(bound, d) : d;
}

// The cubic Hermite curve through the knots lo..hi with the slopes above, at x
// in [x[j], x[j + 1]]: continuous in its slope across the knots, exact for a
// quadratic, so that a curve read between knots 1.34 MPa apart keeps its
// slope (a straight line between the knots of a convex pseudo-pressure gives
// slopes off by up to a tenth).
double HermiteAt(const TaryDouble& x, const TaryDouble& y, std::size_t lo, std::size_t hi,
                 std::size_t j, double t) {
    const double h = x[j + 1] - x[j];
    // u runs from 0 at knot j to 1 at knot j + 1, so the slopes are multiplied by h to become
    // slopes in u. At u = 0 only y[j] remains, at u = 1 only y[j + 1].
    const double u = (t - x[j]) / h;
    const double d0 = KnotSlope(x, y, lo, hi, j), d1 = KnotSlope(x, y, lo, hi, j + 1);
    const double u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * y[j] + (u3 - 2 * u2 + u) * h * d0 +
           (-2 * u3 + 3 * u2) * y[j + 1] + (u3 - u2) * h * d1;
}

// Whether x[lo..hi] strictly ascends.
bool StrictlyAscending(const TaryDouble& x, std::size_t lo, std::size_t hi) {
    for (std::size_t i = lo + 1; i <= hi; ++i) {
        // Written as a negation so that a NaN also counts as not ascending.
        if (!(x[i] > x[i - 1])) {
            return false;
        }
    }
    return true;
}

// Reads ys at x over the ascending xs (origin at index 0, points from 1).
double TableLookup(const TaryDouble& xs, const TaryDouble& ys, double x) {
    const int n = static_cast<int>(xs.size()) - 1;
    // One point besides the origin gives a straight line that is also followed beyond the point:
    // with (0, 0) and (10, 50), x = 12 reads 60.
    if (n == 1) {
        if (!(xs[1] > xs[0])) {
            throw ETavixError("The pseudo-pressure table has a single point at the origin.");
        }
        return ys[0] + (ys[1] - ys[0]) * (x - xs[0]) / (xs[1] - xs[0]);
    }
    int i = FindIntervalRounded(xs, x);
    // FindIntervalRounded answers 0 on both sides of the table; here a value above the last knot
    // becomes n, and one below the first point stays in the interval from the origin.
    if (i == 0) {
        i = x > xs[n] ? n : 0;
    }
    if (i >= 1 && x == xs[i]) {
        return ys[i];
    }
    // Inside the table: on the slope-continuous curve of InterpolateTableSmooth
    // (from the first of repeated leading knots, the inverse table's zeros).
    std::size_t first = 0;
    while (first + 1 < xs.size() && xs[first + 1] == xs[first]) {
        ++first;
    }
    const auto last = static_cast<std::size_t>(n);
    // The curve needs at least four distinct knots and an x inside them. Shorter tables and values
    // beyond the last knot go on to the parabola, which extrapolates through the last three
    // points.
    if (last >= first + 3 && x >= xs[first] && x < xs[last] && StrictlyAscending(xs, first, last)) {
        const auto j = static_cast<std::size_t>(
            std::upper_bound(xs.begin() + static_cast<std::ptrdiff_t>(first), xs.end(), x) -
            xs.begin() - 1);
        return HermiteAt(xs, ys, first, last, j, x);
    }
    const int q = std::min(i, n - 2); // first of the three points of the parabola
    // Strict order keeps the denominators of QuadraticInterpolate away from zero.
    if (xs[q] < xs[q + 1] && xs[q + 1] < xs[q + 2]) {
        return QuadraticInterpolate(x, xs[q], ys[q], xs[q + 1], ys[q + 1], xs[q + 2], ys[q + 2]);
    }
    // Repeated pressures: read linearly between the interval's end and the nearest
    // distinct point below it.
    const int hi = std::min(i, n - 1) + 1;
    int lo = hi - 1;
    // For xs = 0, 2, 5, 5 and x = 6, hi is 3 and lo steps from 2 down to 1, so the line runs
    // through the knots at 2 and 5 and not through two equal ones.
    while (lo > 0 && xs[lo] >= xs[hi]) {
        --lo;
    }
    if (!(xs[lo] < xs[hi])) {
        return ys[hi];
    }
    return ys[lo] + (ys[hi] - ys[lo]) * (x - xs[lo]) / (xs[hi] - xs[lo]);
}

// mu z (mPa s) of the gas at pressure p (MPa).
struct TGasState {
    double ppc = 0.0;
    double tpr = 0.0;
    // Only the address is kept, so the conditions must outlive this object. The functions below
    // create it as a local beside their own gas parameter.
    const TGasTableConditions* gas = nullptr;

    explicit TGasState(const TGasTableConditions& g) : gas(&g) {
        double tpc = 0.0;
        GasPseudoCritical(g.Condensate, ppc, tpc, g.Gamma, g.yN2, g.yCO2, g.yH2S);
        // Both temperatures are in degrees Celsius and must be made absolute before their ratio
        // means anything.
        tpr = (g.Temperature + 273.15) / (tpc + 273.15);
    }
    double Z(double p) const { return GasZFactorDPR(tpr, p / ppc); }
    double Mu(double p) const {
        return GasViscosityCKB(gas->Gamma, gas->Temperature, tpr, p / ppc, gas->yN2, gas->yCO2,
                               gas->yH2S);
    }
    double Cg(double p, double z) const { return GasCompressibilityDPR(tpr, p / ppc, ppc, z); }
};

} // namespace

void ComputeGasPseudoPressure(const TGasTableConditions& gas, int n, double maxPressure,
                              TMPDataRecord& table) {
    if (n < 2) {
        throw EGasTableInputError("message7431",
                                  "The gas pseudo-pressure table needs at least 2 points.");
    }
    // The negated tests refuse NaN as well as zero and negative pressures.
    if (!(maxPressure > 0.0) || !(gas.ReferencePressure > 0.0)) {
        throw EGasTableInputError("message7432",
                                  "The gas pseudo-pressure table needs positive pressures.");
    }
    const TGasState state(gas);
    const double pr = gas.ReferencePressure;
    // Scaling by mu z / p at the reference pressure gives the result the unit of pressure. If mu z
    // were constant, the table would hold p * p / (2 * pr): at p = pr = 20 that is 10.
    const double factor = state.Mu(pr) * state.Z(pr) / pr;
    // n counts the origin, so there are n - 1 steps and the last point lands on maxPressure: n = 5
    // and 40 MPa give 0, 10, 20, 30, 40.
    const double dp = maxPressure / static_cast<double>(n - 1);

    TMPDataRecord out;
    out.Count = n;
    out.Pressure.resize(static_cast<std::size_t>(n));
    out.PseudoPressure.resize(static_cast<std::size_t>(n));
    double previous = 0.0; // p / (mu z) at the previous point; 0 at p = 0
    for (int k = 1; k < n; ++k) {
        const double p = static_cast<double>(k) * dp;
        const double current = p / (state.Mu(p) * state.Z(p));
        out.Pressure[k] = p;
        out.PseudoPressure[k] =
            out.PseudoPressure[k - 1] + (current + previous) * dp * 0.5 * factor;
        previous = current;
    }
    if (!AllFinite(out.PseudoPressure)) {
        throw EGasTableInputError(
            "message7433",
            "The gas pseudo-pressure table could not be computed from the gas data.");
    }
    table = std::move(out);
}

void ComputeGasPseudoTime(const TGasTableConditions& gas, const TaryDouble& times,
                          const TaryDouble& pressures, TMPDataRecord& table) {
    if (times.size() != pressures.size() || times.empty()) {
        throw EGasTableInputError("message7434",
                                  "The gas pseudo-time table needs one pressure per time.");
    }
    if (!(gas.ReferencePressure > 0.0)) {
        throw EGasTableInputError("message7435",
                                  "The gas pseudo-time table needs a positive reference pressure.");
    }
    const TGasState state(gas);
    const double pr = gas.ReferencePressure;
    const double zr = state.Z(pr);
    const double factor = state.Mu(pr) * state.Cg(pr, zr);
    auto inverseMuC = [&](double p) {
        const double z = state.Z(p);
        return 1.0 / (state.Mu(p) * state.Cg(p, z));
    };

    TMPDataRecord out;
    out.Count = static_cast<int>(times.size());
    // The record is reused: its Pressure column holds the times and its PseudoPressure column the
    // pseudo-times.
    out.Pressure = times;
    out.PseudoPressure.assign(times.size(), 0.0);
    // The first point stands for the start of the history; the compressibility is
    // infinite at zero pressure, so a low pressure of 0.1 MPa is used there.
    double previous = inverseMuC(0.1);
    for (std::size_t k = 1; k < times.size(); ++k) {
        // pressures[0] is never read; it is needed only to keep the two lists the same length.
        const double current = inverseMuC(pressures[k]);
        out.PseudoPressure[k] = out.PseudoPressure[k - 1] +
                                (current + previous) * (times[k] - times[k - 1]) * 0.5 * factor;
        previous = current;
    }
    if (!AllFinite(out.PseudoPressure)) {
        throw EGasTableInputError(
            "message7436", "The gas pseudo-time table could not be computed from the gas data.");
    }
    table = std::move(out);
}

double PseudoPressureAt(const TMPDataRecord& table, double x) {
    CheckTable(table);
    // Zero, negative and NaN inputs come back unchanged, but a bad table is refused first,
    // whatever x is.
    if (x <= 0.0 || std::isnan(x)) {
        return x;
    }
    return TableLookup(table.Pressure, table.PseudoPressure, x);
}

double PressureAtPseudoPressure(const TMPDataRecord& table, double m) {
    CheckTable(table);
    if (m <= 0.0 || std::isnan(m)) {
        return m;
    }
    // The columns change places, so the inverse has a curve of its own. Between knots a round trip
    // through both functions need not return exactly the starting value.
    return TableLookup(table.PseudoPressure, table.Pressure, m);
}

void MapToPseudoPressure(const TMPDataRecord& table, const TaryDouble& values, TaryDouble& result) {
    // One check serves the whole list. Entry 0 of values is skipped and stays 0 in the result.
    CheckTable(table);
    TaryDouble out(values.size(), 0.0);
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double x = values[i];
        out[i] =
            (x <= 0.0 || std::isnan(x)) ? x : TableLookup(table.Pressure, table.PseudoPressure, x);
    }
    result = std::move(out);
}

int FindIntervalRounded(const TaryDouble& a, double x) {
    const int n = static_cast<int>(a.size()) - 1;
    if (n < 1 || std::isnan(x)) {
        return 0;
    }
    // Both sides are rounded so that noise does not push an end value out: with last knot 30, x =
    // 30.00000000001 still counts as 30 and yields n.
    const double rx = RoundTo10Decimals(x);
    if (rx < RoundTo10Decimals(a[1]) || rx > RoundTo10Decimals(a[n])) {
        return 0;
    }
    // Equal to an end after rounding: read as that end.
    x = std::clamp(x, a[1], std::max(a[1], a[n]));
    if (x >= a[n]) {
        return n;
    }
    // Largest index with a[lo] <= x; a[lo] <= x < a[hi] holds throughout.
    int lo = 1;
    int hi = n;
    // For a = 0, 10, 20, 30 and x = 25 the search starts with 1 and 3, moves lo to 2 and returns
    // 2. Among equal knots it ends on the last one.
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (x >= a[mid]) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

int FindNearestIndex(const TaryDouble& a, double x) {
    const int last = static_cast<int>(a.size()) - 1;
    if (last < 1) {
        return 0;
    }
    if (x <= a[1]) {
        return 1;
    }
    if (x >= a[last]) {
        return last;
    }
    int lo = 1;
    int hi = last;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (x > a[mid]) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    // A tie goes to the upper index: 15 between 10 and 20 picks 20.
    return std::fabs(x - a[lo]) < std::fabs(x - a[hi]) ? lo : hi;
}

double QuadraticInterpolate(double x, double x1, double y1, double x2, double y2, double x3,
                            double y3) {
    // Lagrange's form, which needs three different abscissas. Through (1, 1), (2, 4), (3, 9) at x
    // = 4 it gives 1 - 12 + 27 = 16.
    return y1 * (x - x2) * (x - x3) / ((x1 - x2) * (x1 - x3)) +
           y2 * (x - x1) * (x - x3) / ((x2 - x1) * (x2 - x3)) +
           y3 * (x - x2) * (x - x1) / ((x3 - x1) * (x3 - x2));
}

void InterpolateTable(const TaryDouble& Xs, const TaryDouble& Ys, const TaryDouble& targets,
                      TaryDouble& result) {
    const std::size_t count = Xs.size();
    if (Ys.size() != count) {
        throw ETavixError("The interpolation table has lists of different lengths.");
    }
    if (count < 2) {
        throw ETavixError("The interpolation table has no point.");
    }
    TaryDouble out(targets.size(), 0.0);
    for (std::size_t i = 1; i < targets.size(); ++i) {
        const double t = targets[i];
        // Targets outside the knots are held at the end values, whereas TableLookup extrapolates.
        if (t <= Xs[1]) {
            out[i] = Ys[1];
            continue;
        }
        if (t >= Xs[count - 1]) {
            out[i] = Ys[count - 1];
            continue;
        }
        // Knots that fall and rise again still bracket t somewhere; only a NaN
        // target finds no interval and gives NaN.
        out[i] = std::nan("");
        for (std::size_t j = 1; j + 1 < count; ++j) {
            if (Xs[j] <= t && t <= Xs[j + 1]) {
                // A repeated abscissa would divide by zero, so the first of the two values is
                // taken.
                out[i] = Xs[j + 1] == Xs[j]
                             ? Ys[j]
                             : Ys[j] + (Ys[j + 1] - Ys[j]) / (Xs[j + 1] - Xs[j]) * (t - Xs[j]);
                break;
            }
        }
    }
    result = std::move(out);
}

void InterpolateTableSmooth(const TaryDouble& Xs, const TaryDouble& Ys, const TaryDouble& targets,
                            TaryDouble& result) {
    const std::size_t count = Xs.size();
    if (Ys.size() != count) {
        throw ETavixError("The interpolation table has lists of different lengths.");
    }
    if (count < 4 || !StrictlyAscending(Xs, 1, count - 1)) {
        InterpolateTable(Xs, Ys, targets, result);
        return;
    }
    TaryDouble out(targets.size(), 0.0);
    for (std::size_t i = 1; i < targets.size(); ++i) {
        const double t = targets[i];
        // NaN passes neither end test; upper_bound would then return the end and HermiteAt would
        // read past the last knot.
        if (std::isnan(t)) {
            out[i] = t;
        } else if (t <= Xs[1]) {
            out[i] = Ys[1];
        } else if (t >= Xs[count - 1]) {
            out[i] = Ys[count - 1];
        } else {
            const auto j = static_cast<std::size_t>(std::upper_bound(Xs.begin() + 1, Xs.end(), t) -
                                                    Xs.begin() - 1);
            out[i] = HermiteAt(Xs, Ys, 1, count - 1, j, t);
        }
    }
    result = std::move(out);
}

double InterpolateTableValue(const TaryDouble& Xs, const TaryDouble& Ys, double value) {
    TaryDouble result;
    // The leading 0.0 fills the unread index 0, so the value sits at index 1, where the result is
    // picked up.
    InterpolateTable(Xs, Ys, TaryDouble{0.0, value}, result);
    return result[1];
}

void CumulativeIntegral(const TaryDouble& x, const TaryDouble& y, TaryDouble& result) {
    if (x.size() != y.size()) {
        throw ETavixError("The integral needs one value per abscissa.");
    }
    TaryDouble out(x.size(), 0.0);
    if (x.size() >= 2) {
        // The stretch from 0 to x[1] counts as a rectangle of height y[1]. With x = 0, 2, 4 and y
        // = 0, 3, 5 the result is 0, 6, 14.
        out[1] = x[1] * y[1];
    }
    for (std::size_t i = 2; i < x.size(); ++i) {
        out[i] = out[i - 1] + (y[i] + y[i - 1]) * 0.5 * (x[i] - x[i - 1]);
    }
    result = std::move(out);
}

double GasMuCgRatio(const TGasTableConditions& gas, double p) {
    if (!(gas.ReferencePressure > 0.0)) {
        throw ETavixError("The gas's mu cg needs a positive reference pressure.");
    }
    const TGasState state(gas);
    const auto muC = [&state](double x) {
        x = std::max(x, 0.1);
        return state.Mu(x) * state.Cg(x, state.Z(x));
    };
    const double ratio = muC(p) / muC(gas.ReferencePressure);
    if (!std::isfinite(ratio) || !(ratio > 0.0)) {
        throw ETavixError("The gas data give no finite viscosity or compressibility.");
    }
    return ratio;
}

TGasShutInClock::TGasShutInClock(const TGasTableConditions& gas, std::span<const double> times,
                                 std::span<const double> pressures,
                                 std::span<const std::pair<double, double>> shutIns) {
    if (times.size() != pressures.size() || times.size() < 2) {
        throw EGasTableInputError("message7434",
                                  "The gas pseudo-time needs one pressure per time.");
    }
    if (!(gas.ReferencePressure > 0.0)) {
        throw EGasTableInputError("message7435",
                                  "The gas pseudo-time table needs a positive reference pressure.");
    }
    // Strictly rising times keep the division in pressureAt away from zero.
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (!(times[i] > times[i - 1])) {
            throw EGasTableInputError("message7437",
                                      "The gas pseudo-time needs times that increase.");
        }
    }
    // Without shut-ins Knots_ stays empty, which the other methods take to mean that the clock
    // equals real time. The input checks above still apply.
    if (shutIns.empty()) {
        return;
    }
    const TGasState state(gas);
    auto muC = [&](double p) {
        // The compressibility grows without bound towards zero pressure; a record
        // never holds a pressure below 0.1 MPa that means anything here.
        p = std::max(p, 0.1);
        return state.Mu(p) * state.Cg(p, state.Z(p));
    };
    const double reference = muC(gas.ReferencePressure);
    auto pressureAt = [&](double t) {
        if (t <= times.front()) {
            return pressures.front();
        }
        if (t >= times.back()) {
            return pressures.back();
        }
        const auto j = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) -
                                                times.begin());
        const double w = (t - times[j - 1]) / (times[j] - times[j - 1]);
        return pressures[j - 1] + w * (pressures[j] - pressures[j - 1]);
    };
    auto inShutIn = [&](double t) {
        return std::any_of(shutIns.begin(), shutIns.end(),
                           [t](const auto& s) { return t > s.first && t < s.second; });
    };
    std::vector<double> knots(times.begin(), times.end());
    for (const auto& [start, end] : shutIns) {
        knots.push_back(start);
        knots.push_back(end);
    }
    // Sorting must precede unique, which drops only adjacent duplicates. A duplicate left in would
    // give a step of zero length and make Inverse divide by zero.
    std::sort(knots.begin(), knots.end());
    knots.erase(std::unique(knots.begin(), knots.end()), knots.end());
    std::vector<double> rate(knots.size());
    for (std::size_t j = 0; j < knots.size(); ++j) {
        rate[j] = reference / muC(pressureAt(knots[j]));
        if (!std::isfinite(rate[j]) || !(rate[j] > 0.0)) {
            throw EGasTableInputError(
                "message7436",
                "The gas pseudo-time could not be computed from the gas data at the record's "
                "pressures.");
        }
    }
    Clock_.assign(knots.size(), knots.front());
    for (std::size_t j = 1; j < knots.size(); ++j) {
        const double dt = knots[j] - knots[j - 1];
        // Shut-in ends are knots themselves, so an interval lies wholly inside or outside a
        // shut-in and its midpoint decides. Example: knots 0, 10, 14, 20, a shut-in from 10 to 14
        // and rates 0.5 and 0.7 at its ends give speed 0.6 and clock 0, 10, 12.4, 18.4.
        const double speed =
            inShutIn(0.5 * (knots[j] + knots[j - 1])) ? 0.5 * (rate[j] + rate[j - 1]) : 1.0;
        Clock_[j] = Clock_[j - 1] + speed * dt;
    }
    Knots_ = std::move(knots);
}

double TGasShutInClock::operator()(double t) const {
    if (Knots_.empty() || !std::isfinite(t)) {
        return t;
    }
    if (t <= Knots_.front()) {
        return Clock_.front() + (t - Knots_.front());
    }
    // Past the last knot the clock runs at real speed but keeps the offset gained: in the
    // constructor's example t = 25 gives 18.4 + 5 = 23.4, while t = 12 gives 11.2.
    if (t >= Knots_.back()) {
        return Clock_.back() + (t - Knots_.back());
    }
    const auto j = static_cast<std::size_t>(std::upper_bound(Knots_.begin(), Knots_.end(), t) -
                                            Knots_.begin());
    const double w = (t - Knots_[j - 1]) / (Knots_[j] - Knots_[j - 1]);
    return Clock_[j - 1] + w * (Clock_[j] - Clock_[j - 1]);
}

double TGasShutInClock::Inverse(double c) const {
    if (Knots_.empty() || !std::isfinite(c)) {
        return c;
    }
    // Mirrors operator() with the two lists exchanged, including unit speed outside the knots, so
    // 11.2 leads back to 12.
    if (c <= Clock_.front()) {
        return Knots_.front() + (c - Clock_.front());
    }
    if (c >= Clock_.back()) {
        return Knots_.back() + (c - Clock_.back());
    }
    // The clock rises strictly: every rate is positive.
    const auto j = static_cast<std::size_t>(std::upper_bound(Clock_.begin(), Clock_.end(), c) -
                                            Clock_.begin());
    const double w = (c - Clock_[j - 1]) / (Clock_[j] - Clock_[j - 1]);
    return Knots_[j - 1] + w * (Knots_[j] - Knots_[j - 1]);
}

TGasShutInClock TGasShutInClock::From(double origin) const {
    TGasShutInClock shifted;
    if (Knots_.empty() || !std::isfinite(origin)) {
        return *this;
    }
    // Knots move by origin and clock values by the clock at origin, so the shifted clock reads 0
    // at 0. With origin 12 in the same example, real time 2 reads 12.4 - 11.2 = 1.2.
    const double at = (*this)(origin);
    shifted.Knots_.reserve(Knots_.size());
    shifted.Clock_.reserve(Clock_.size());
    for (std::size_t j = 0; j < Knots_.size(); ++j) {
        shifted.Knots_.push_back(Knots_[j] - origin);
        shifted.Clock_.push_back(Clock_[j] - at);
    }
    return shifted;
}

} // namespace tavix
