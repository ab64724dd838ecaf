// The numerical models' curves in the program: tables of the Python side's
// solvers, asked through the bridge the model was made with.

#include "tavix/core/NumberFormat.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/families/Model42/Models.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

namespace Model42 {

// Node 0 is 1, node NodesPerDecade is 10, and negative k gives times below 1. The cast keeps the
// division in floating point, without which nodes inside a decade could collapse onto one another.
double GridNode(int k) {
    return std::pow(10.0, static_cast<double>(k) / NodesPerDecade);
}

// Lays the logarithmic grid anew from the start of each period, because pressure changes fastest
// just after a rate change. With starts 0 and 100 and rates 1 and 0.5, the first period's nodes
// run up to 100 at rate 1, and the second's begin at 100 plus the smallest offset at rate 0.5.
// Times and Rates stay parallel, and PeriodStart holds the index of each kept period's first node.
TRateSchedule RateSchedule(std::span<const double> starts, std::span<const double> rates,
                           double last, int lowest) {
    TRateSchedule out;
    const std::size_t n = std::min(starts.size(), rates.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double start = starts[i];
        const bool final = i + 1 == n;
        // Infinity means the last period is never cut by a successor; it stops at `last` instead.
        const double end = final ? std::numeric_limits<double>::infinity() : starts[i + 1];
        if (!(end > start)) {
            continue; // a period of no length has no node and its rate never acts
        }
        // Recorded before any node is added, so the size is the index the period's first node will
        // get.
        out.PeriodStart.push_back(out.Times.size());
        for (int k = lowest;; ++k) {
            const double offset = GridNode(k);
            const double t = start + offset;
            if (!(t < end)) {
                break;
            }
            // a node that rounds onto the one before it is no step
            if (out.Times.empty() || t > out.Times.back()) {
                out.Times.push_back(t);
                out.Rates.push_back(rates[i]);
            }
            // Tested after the node is stored, so the grid includes the first node at or beyond
            // `last`.
            if (final && offset >= last) {
                break; // the last period reaches `last`
            }
        }
        // a period shorter than the grid's first offset holds its end node only
        if (!final && (out.Times.empty() || end > out.Times.back())) {
            out.Times.push_back(end);
            out.Rates.push_back(rates[i]);
        }
    }
    return out;
}

} // namespace Model42

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The solver's names of the dimensionless values, by code.
struct TSolverName {
    std::string_view Code;
    std::string_view Name;
};
// Links a parameter's code to its key in the request. Solve walks the member's own parameters, so
// a circle model sends S, CD, gammaD and reD, and the moving front's sends S, CD and lmdD.
constexpr TSolverName SolverNames[] = {
    {"17.2", "S"}, {"17.1", "CD"}, {"60.35", "gammaD"}, {"60.36", "reD"}, {"60.34", "lmdD"}};

// The monotone cubic through (x[i], y[i]) (x ascending, i from first to last)
// at x: Fritsch and Carlson's slopes (the weighted harmonic mean of the
// neighbouring secants, 0 where they differ in sign; the ends by the three-point
// rule kept in shape), so no value overshoots its neighbours.
double MonotoneCubic(const std::vector<double>& x, const std::vector<double>& y, std::size_t first,
                     std::size_t last, double at) {
    // Finds j with x[j] <= at < x[j + 1]; the clamp to `last` makes the final node use the
    // interval before it. For x = 0, 1, 2, 3, at 1.5 gives j = 1 and at 3 gives j = 2. The caller
    // must keep `at` from falling below x[first], or j would land before the range.
    const std::size_t j =
        std::min<std::size_t>(std::upper_bound(x.begin() + static_cast<std::ptrdiff_t>(first),
                                               x.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                                               at) -
                                  x.begin(),
                              last) -
        1;
    if (at == x[j]) {
        return y[j];
    }
    const auto secant = [&](std::size_t k) { return (y[k + 1] - y[k]) / (x[k + 1] - x[k]); };
    const auto slope = [&](std::size_t k) {
        if (first == last) {
            return 0.0;
        }
        if (k == first || k == last) {
            // the three-point end rule, kept in shape
            const bool start = k == first;
            // Here a is the interval at the end and b the next one inward, so a single formula
            // serves both ends. With only two nodes there is no b, and the lone secant makes the
            // curve a straight line.
            const std::size_t a = start ? k : k - 1;
            const double d0 = secant(a);
            if (last - first < 2) {
                return d0;
            }
            const std::size_t b = start ? k + 1 : k - 2;
            const double d1 = secant(b);
            const double h0 = x[a + 1] - x[a];
            const double h1 = x[b + 1] - x[b];
            // For equal spacing, secants 2 and 1 give (3 * 2 - 1) / 2 = 2.5. Secants 1 and -5 give
            // 4, which the limit below cuts to 3, since the curve turns and a steeper end would
            // overshoot.
            double d = ((2.0 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
            if (d * d0 <= 0.0) {
                d = 0.0;
            } else if (d0 * d1 <= 0.0 && std::abs(d) > std::abs(3.0 * d0)) {
                d = 3.0 * d0;
            }
            return d;
        }
        const double d0 = secant(k - 1);
        const double d1 = secant(k);
        // Besides flattening a local peak or trough, this keeps a zero secant out of the divisions
        // below.
        if (d0 * d1 <= 0.0) {
            return 0.0;
        }
        const double h0 = x[k] - x[k - 1];
        const double h1 = x[k + 1] - x[k];
        const double w0 = 2.0 * h1 + h0;
        const double w1 = h1 + 2.0 * h0;
        // With equal spacing, secants 1 and 3 give 6 / (3 + 1) = 1.5, below their plain mean of 2:
        // the gentler side holds the slope back.
        return (w0 + w1) / (w0 / d0 + w1 / d1);
    };
    // Cubic Hermite form on t from 0 to 1; the slopes are per unit of x, hence the factor h on
    // them.
    const double h = x[j + 1] - x[j];
    const double t = (at - x[j]) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2.0 * t3 - 3.0 * t2 + 1.0) * y[j] + (t3 - 2.0 * t2 + t) * h * slope(j) +
           (-2.0 * t3 + 3.0 * t2) * y[j + 1] + (t3 - t2) * h * slope(j + 1);
}

// The table's LogElapsed from its times and periods.
void SetLogElapsed(TNumericalMember::TTable& table) {
    // Needs Times and PeriodStart already filled. Time is counted from the period's own start, so
    // a node at 100.01 in a period begun at 100 is stored as ln 0.01, not ln 100.01. Ascending
    // times keep each logarithm's argument above 0.
    table.LogElapsed.resize(table.Times.size());
    for (std::size_t p = 0; p < table.PeriodStart.size(); ++p) {
        const std::size_t first = table.PeriodStart[p];
        const std::size_t end =
            p + 1 < table.PeriodStart.size() ? table.PeriodStart[p + 1] : table.Times.size();
        const double start = p == 0 ? 0.0 : table.Times[first - 1];
        for (std::size_t i = first; i < end; ++i) {
            table.LogElapsed[i] = std::log(table.Times[i] - start);
        }
    }
}

} // namespace

void TNumericalMember::Create(const TModelCreation& creation) {
    TDescriptorMember::Create(creation);
    // Only the pointer is kept, so the bridge has to stay alive for as long as Solve may use it.
    Python_ = creation.Python;
}

void TNumericalMember::SetPythonBridge(TdmModel* bridge) {
    Python_ = bridge;
    // Tables answered through the former bridge must not stand for the new one; the next pressure
    // asked for sends a fresh request.
    ForgetTables();
}

void TNumericalMember::ForgetTables() {
    Unit_ = {};
    History_ = {};
}

// The values in list order form the start of both tables' keys. Keys are compared exactly, so a
// changed parameter makes a table stale without any notification.
std::vector<double> TNumericalMember::Values() const {
    std::vector<double> values;
    for (const auto& param : DimensionlessParams) {
        values.push_back(param->Value);
    }
    return values;
}

// On false, Status holds the reason and the callers return NaN before replacing their stored
// table, so a failed request leaves the earlier one in place.
bool TNumericalMember::Solve(const std::vector<double>& times, const std::vector<double>& rates,
                             std::vector<double>& values) {
    if (Python_ == nullptr) {
        Status = "the numerical model " + ModelCode +
                 " is computed by the Python side, and the model was made without it";
        return false;
    }
    TJson par = TJson::object();
    for (const auto& param : DimensionlessParams) {
        for (const TSolverName& name : SolverNames) {
            if (param->Code == name.Code) {
                par[std::string(name.Name)] = param->Value;
            }
        }
    }
    // Counted before the sending, so failed requests count too, but a model without a bridge never
    // gets here.
    ++Requests_;
    std::string answer;
    std::string error;
    if (!Python_->Send(GastrelNumericalPwDRequest(PythonModelId, par, times, rates), answer,
                       &error)) {
        Status = "the numerical model's request failed: " + error;
        return false;
    }
    const std::optional<TJson> reply = ParseJsonText(answer);
    const std::optional<long long> code =
        reply ? JsonMessageCode(*reply) : std::optional<long long>{};
    // A reply that is not JSON or has no code fails like one with a code other than 0. The
    // solver's own message is passed on when it is a string.
    if (!code || *code != 0) {
        const auto message = reply && reply->is_object() && reply->contains("message") &&
                                     (*reply)["message"].is_string()
                                 ? (*reply)["message"].get<std::string>()
                                 : std::string("the reply is not the numerical model's answer");
        Status = "the numerical model gives no value: " + message;
        return false;
    }
    values = JsonNumberArray(*reply, "pwD");
    // Read uses one index for times and values, so a length mismatch cannot be accepted. Whether
    // the values are finite is left to Read, which tests the nodes it uses.
    if (values.size() != times.size()) {
        Status = "the numerical model gave " + std::to_string(values.size()) + " values for " +
                 std::to_string(times.size()) + " times";
        return false;
    }
    return true;
}

// Finds the period, then reads a straight line up to its first node and the monotone cubic in log
// elapsed time beyond. Periods are never interpolated across, as the curve has a kink at a rate
// change. The table must not be empty, and tD must not exceed its last time.
double TNumericalMember::Read(const TTable& table, double tD) {
    // The period holding tD: its start is the end of the one before (0 first).
    std::size_t p = 0;
    // The strict comparison leaves a time equal to a period's end in that period, where it is a
    // stored node.
    while (p + 1 < table.PeriodStart.size() && table.Times[table.PeriodStart[p + 1] - 1] < tD) {
        ++p;
    }
    const std::size_t first = table.PeriodStart[p];
    const std::size_t last =
        p + 1 < table.PeriodStart.size() ? table.PeriodStart[p + 1] - 1 : table.Times.size() - 1;
    const double start = p == 0 ? 0.0 : table.Times[first - 1];
    const double before = p == 0 ? 0.0 : table.Values[first - 1];
    const auto fail = [&](double at) {
        Status = "the numerical model's solver gives no finite pressure at tD = " +
                 FormatPrintf("%g", at);
        return NaN;
    };
    const double elapsed = tD - start;
    const double e0 = table.Times[first] - start;
    // The logarithm runs to minus infinity at the period's start, so this stretch is linear in
    // time: from 0 to 0.01 at offset 0.001, an elapsed 0.0005 reads 0.005. It also meets
    // MonotoneCubic's lower limit and handles a period of one node entirely.
    if (elapsed <= e0) {
        // up to the period's first node: from the value at its start
        const double v0 = table.Values[first];
        if (!std::isfinite(v0) || !std::isfinite(before)) {
            return fail(table.Times[first]);
        }
        return before + (v0 - before) * elapsed / e0;
    }
    const double at = std::log(elapsed);
    // the nodes the cubic reads: the interval's and one either side
    const auto begin = table.LogElapsed.begin();
    const std::size_t j = std::min<std::size_t>(
        static_cast<std::size_t>(std::upper_bound(begin + static_cast<std::ptrdiff_t>(first),
                                                  begin + static_cast<std::ptrdiff_t>(last) + 1,
                                                  at) -
                                 begin) -
            1,
        last);
    // For an interval starting at node 5 these are nodes 4 to 7. A non-finite value farther off
    // does not refuse this time, so the rest of the curve remains readable.
    for (std::size_t i = j == first ? first : j - 1; i <= std::min(j + 2, last); ++i) {
        if (!std::isfinite(table.Values[i])) {
            return fail(table.Times[i]);
        }
    }
    return MonotoneCubic(table.LogElapsed, table.Values, first, last, at);
}

double TNumericalMember::DimensionlessPressure(double tD) {
    if (!(tD > 0.0)) {
        Status.clear();
        return 0.0;
    }
    if (std::string problem = DomainProblem(); !problem.empty()) {
        Status = std::move(problem);
        return NaN;
    }
    const std::vector<double> key = Values();
    // The index of the grid node at or just below tD; floor, unlike a cast, also rounds down for
    // times below 1.
    const int k = static_cast<int>(std::floor(Model42::NodesPerDecade * std::log10(tD)));
    const bool same = Unit_.Key == key && !Unit_.Times.empty();
    // One solved table serves a whole curve. A time before the first node also extends the grid,
    // although Read could draw a straight line to it from 0.
    if (!same || tD < Unit_.Times.front() || tD > Unit_.Times.back()) {
        // the grid: 1e-3 to 1e8 (a decade beyond a time asked outside them), and
        // what the table of these values held already
        int lowest = Model42::LowestNode;
        int highest = Model42::HighestNode;
        if (tD < Model42::GridNode(lowest)) {
            lowest = k - Model42::NodesPerDecade;
        }
        // Node k + 1 is not below tD and NodesPerDecade more make it tenfold: for tD 2e9 the grid
        // reaches at least 2e10, so slightly later times need no new request.
        if (tD > Model42::GridNode(highest)) {
            highest = k + 1 + Model42::NodesPerDecade;
        }
        // Keeping the old range stops alternating very early and very late times from solving
        // again at every call.
        if (same) {
            lowest = std::min(lowest, Unit_.Lowest);
            highest = std::max(highest, Unit_.Lowest + static_cast<int>(Unit_.Times.size()) - 1);
        }
        TTable table;
        for (int n = lowest; n <= highest; ++n) {
            table.Times.push_back(Model42::GridNode(n));
        }
        // A rate of 1 throughout makes this the unit response, which PressureResponse also uses
        // for a single period at the record's rate.
        if (!Solve(table.Times, std::vector<double>(table.Times.size(), 1.0), table.Values)) {
            return NaN;
        }
        table.Key = key;
        table.Lowest = lowest;
        table.PeriodStart = {0};
        SetLogElapsed(table);
        Unit_ = std::move(table);
    }
    // Cleared before Read, which may set a reason of its own.
    Status.clear();
    return Read(Unit_, tD);
}

// Takes x as dimensionless time and solves the whole rate history in one request instead of adding
// up unit responses: the stress-sensitive and threshold models are not linear, so superposition
// would not hold.
double TNumericalMember::PressureResponse(int, int, double x, int, const TTestDataRecord& history,
                                          const TTestDataRecord&, const TWellDataRecord& well) {
    if (!(x > 0.0)) {
        Status.clear();
        return 0.0;
    }
    const int n = history.Count;
    const double qr = std::abs(well.q());
    const double tf = TimeFactor(well);
    // Value is read up to index n, so a size of n is one too few.
    if (n < 1 || static_cast<int>(history.Time.size()) <= n ||
        static_cast<int>(history.Value.size()) <= n || !(qr > 0.0) || !(tf > 0.0) ||
        !std::isfinite(tf)) {
        Status = "the rate history, the rate or the time factor cannot give a response";
        return NaN;
    }
    // The periods begun before x: period i (from 1) starts at Time[i - 1] (0 for
    // the first) with the rate Value[i], relative to the record's rate.
    // A period of no length (a record's rate before the test, given at time 0)
    // never acts: the next period's rate replaces its own.
    std::vector<double> starts = {0.0};
    std::vector<double> rates = {history.Value[1] / qr};
    if (!std::isfinite(rates[0])) {
        Status = "the rate history's periods are out of order or have no rate";
        return NaN;
    }
    for (int i = 2; i <= n; ++i) {
        const double start = history.Time[static_cast<std::size_t>(i) - 1] * tf;
        // Later rates cannot affect x, so they are neither checked nor put in the key. With starts
        // 0, 100 and 300, x = 150 keeps the first two.
        if (!(x > start)) {
            break;
        }
        const double rate = history.Value[static_cast<std::size_t>(i)] / qr;
        if (!(start >= starts.back()) || !std::isfinite(rate)) {
            Status = "the rate history's periods are out of order or have no rate";
            return NaN;
        }
        // With a reference rate of 100, rates 80 and then 100 both at time 0 leave the single
        // relative rate 1, which qualifies for the unit table below.
        if (start == starts.back()) {
            rates.back() = rate;
        } else {
            starts.push_back(start);
            rates.push_back(rate);
        }
    }
    if (starts.size() == 1 && rates[0] == 1.0) {
        return DimensionlessPressure(x); // the unit table itself
    }
    if (std::string problem = DomainProblem(); !problem.empty()) {
        Status = std::move(problem);
        return NaN;
    }
    // The starts and rates join the key because the table holds for this history alone. Once x
    // passes the start of another period the key grows and the table is solved again.
    std::vector<double> key = Values();
    key.insert(key.end(), starts.begin(), starts.end());
    key.insert(key.end(), rates.begin(), rates.end());
    if (History_.Key != key || History_.Times.empty() || x > History_.Times.back()) {
        // The last period is solved to ten times the elapsed time, or to the grid's top node if
        // that is later: an elapsed 5e7 reaches 5e8. Later times in the same period then read the
        // stored table.
        const double elapsed = x - starts.back();
        Model42::TRateSchedule schedule = Model42::RateSchedule(
            starts, rates, std::max(Model42::GridNode(Model42::HighestNode), 10.0 * elapsed));
        TTable table;
        if (!Solve(schedule.Times, schedule.Rates, table.Values)) {
            return NaN;
        }
        table.Key = std::move(key);
        table.Times = std::move(schedule.Times);
        table.PeriodStart = std::move(schedule.PeriodStart);
        table.Lowest = Model42::LowestNode;
        SetLogElapsed(table);
        History_ = std::move(table);
    }
    Status.clear();
    return Read(History_, x);
}

double TNumericalMember::LaplaceSolution(double) {
    Status = "the numerical model " + ModelCode + " is solved in time, not in Laplace space";
    return NaN;
}

} // namespace tavix
