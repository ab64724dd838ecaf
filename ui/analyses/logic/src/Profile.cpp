#include "tavix/analyses/Profile.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/Derivative.h"
#include "tavix/core/ImageWell.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/AnalysisDataManager.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tavix {
namespace {

constexpr double kLevel = 9.21e-4; // radial-flow level per q mu B / (k h)
constexpr double kRadius = 2.802;  // radius of investigation per sqrt(k t / (phi mu Ct))
constexpr std::string_view kModel = "Profile_permeability";

double At(const TaryDouble& a, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < a.size() ? a[i] : std::nan("");
}

std::optional<double> Number(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ') {
        ++first;
    }
    while (last > first && last[-1] == ' ') {
        --last;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The ring values r/2 dy/dr + y of the disc averages y (arrays from 1).
void LocalValues(int n, const TaryDouble& r, const TaryDouble& y, TaryDouble& slope,
                 TaryDouble& local) {
    slope = WindowDerivative(n, r, y);
    local.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        local[i] = r[i] / 2 * slope[i] + y[i];
    }
}

} // namespace

TTableBracket FindTableBracket(double x, const TaryDouble& X, const TaryDouble& Y) {
    const std::size_t m = std::min(X.size(), Y.size());
    TTableBracket b;
    if (m == 0) {
        return b;
    }
    std::size_t upper = m - 1;
    for (std::size_t i = 0; i < m; ++i) {
        if (X[i] >= x) {
            upper = i;
            break;
        }
    }
    std::size_t lower = 0;
    bool below = true;
    for (std::size_t i = m; i-- > 0;) {
        if (X[i] <= x) {
            lower = i;
            below = false;
            break;
        }
    }
    if (below) {
        upper = 0; // under the first row: that row for both
    } else if (X[upper] < x) {
        lower = upper; // over the last row: that row for both
    }
    b.LowerX = X[lower];
    b.LowerY = Y[lower];
    b.UpperX = X[upper];
    b.UpperY = Y[upper];
    return b;
}

std::optional<TKroTable> ReadKroTable(const TaryOilAndWater& table, TProfileMessage& message) {
    if (table.size() < 2) {
        message = {"message4442", std::to_string(table.size())};
        return std::nullopt;
    }
    TKroTable t;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::optional<double> kro = Number(table[i].Kro);
        const std::optional<double> sw = Number(table[i].Sw);
        if (!kro || !sw) {
            message = {"message4443", std::to_string(i + 1)};
            return std::nullopt;
        }
        t.Kro.push_back(*kro);
        t.Sw.push_back(*sw);
    }
    SortXYPairs(t.Kro, t.Sw, true);
    return t;
}

double SaturationAt(const TKroTable& table, double kr) {
    if (!std::isfinite(kr)) {
        return std::nan("");
    }
    const TTableBracket b = FindTableBracket(kr, table.Kro, table.Sw);
    if (b.UpperX != b.LowerX) {
        return LinearInterpolate(kr, b.LowerX, b.LowerY, b.UpperX, b.UpperY);
    }
    return b.LowerY;
}

TProfileInputs ProfileInputs(const TData& period, const TWellDataRecord& well,
                             const TaryOilAndWater& table, double absolutePermeability) {
    TProfileInputs in;
    in.q = well.q();
    in.mu = well.mu();
    in.B = well.B();
    in.h = well.h();
    in.phi = well.phi();
    in.Ct = well.Ct();
    in.Count = period.Count;
    in.Time.assign(period.Count + 1, 0.0);
    in.Derivative.assign(period.Count + 1, 0.0);
    for (int i = 1; i <= period.Count; ++i) {
        in.Time[i] = At(period.COORDDT, i);
        in.Derivative[i] = At(period.DP_DT, i);
    }
    in.Table = table;
    in.AbsolutePermeability = absolutePermeability;
    return in;
}

bool ComputeInWindowProfiles(const TProfileInputs& in, TInWindowProfiles& out,
                             TProfileMessage& message) {
    out = {};
    for (const auto& [name, value] :
         {std::pair{"h", in.h}, {"μ", in.mu}, {"φ", in.phi}, {"Ct", in.Ct}, {"B", in.B}}) {
        if (!(value > 0) || !std::isfinite(value)) {
            message = {"message4440", name};
            return false;
        }
    }
    const double q = std::fabs(in.q);
    if (!(q > 0) || !std::isfinite(q)) {
        message = {"message4440", "q"};
        return false;
    }
    const std::optional<TKroTable> table = ReadKroTable(in.Table, message);
    if (!table) {
        return false;
    }
    TInWindowProfiles p;
    p.Time.push_back(0);
    TaryDouble level(1, 0.0);
    for (int i = 1; i <= in.Count; ++i) {
        const double t = At(in.Time, i);
        const double l = At(in.Derivative, i) * t;
        if (t > 0 && l > 0 && std::isfinite(l)) {
            p.Time.push_back(t);
            level.push_back(l);
        }
    }
    const int n = static_cast<int>(p.Time.size()) - 1;
    if (n == 0) {
        message = {"message4441", {}};
        return false;
    }
    p.Count = n;
    for (TaryDouble* a : {&p.k, &p.r, &p.lambda, &p.rLambda, &p.kr, &p.Sw, &p.So}) {
        a->assign(n + 1, 0.0);
    }
    for (int i = 1; i <= n; ++i) {
        p.k[i] = kLevel * q * in.mu * in.B / (in.h * level[i]);
        p.r[i] = kRadius * std::sqrt(p.k[i] * p.Time[i] / (in.phi * in.Ct * in.mu));
        p.lambda[i] = kLevel * q * in.B / (in.h * level[i]);
        p.rLambda[i] = kRadius * std::sqrt(p.lambda[i] * p.Time[i] / (in.phi * in.Ct));
    }
    LocalValues(n, p.r, p.k, p.dkdr, p.kL);
    LocalValues(n, p.rLambda, p.lambda, p.dldr, p.lambdaL);
    const double K = in.AbsolutePermeability == 0 ? 1.0 : in.AbsolutePermeability;
    for (int i = 1; i <= n; ++i) {
        p.kr[i] = p.kL[i] / K;
        p.Sw[i] = SaturationAt(*table, p.kr[i]);
        p.So[i] = 1 - p.Sw[i];
    }
    out = std::move(p);
    return true;
}

TJson ProfileRequestPar(const TData& period, const TWellDataRecord& well) {
    TJson t = TJson::array(), p = TJson::array(), dpw = TJson::array();
    for (int i = 1; i <= period.Count; ++i) {
        t.push_back(At(period.COORDDT, i));
        p.push_back(At(period.P, i));
        dpw.push_back(At(period.DPDT_DT, i));
    }
    return {{"mu", well.mu()}, {"Ct", well.Ct()}, {"phi", well.phi()},        {"rw", well.rw()},
            {"B", well.B()},   {"h", well.h()},   {"q", std::fabs(well.q())}, {"t", t},
            {"p", p},          {"dpw", dpw}};
}

bool ReadProfileReply(std::string_view answer, TProfileReply& reply, TProfileMessage& message) {
    const std::optional<TJson> json = ParseJsonText(answer);
    if (!json || !json->is_object()) {
        message = {"message4444", "the reply is not a JSON object"};
        return false;
    }
    if (JsonMessageCode(*json) != 0) {
        const auto text = json->find("message");
        message = {"message4444",
                   text != json->end() && text->is_string() ? text->get<std::string>() : ""};
        return false;
    }
    TProfileReply read;
    read.rn = JsonNumberArray(*json, "rn");
    read.k_i = JsonNumberArray(*json, "k_i");
    read.lambda_i = JsonNumberArray(*json, "lambda_i");
    read.p = JsonNumberArray(*json, "p");
    const std::size_t n = read.rn.size();
    if (n == 0 || read.k_i.size() != n || read.lambda_i.size() != n || read.p.size() != n) {
        message = {"message4444", "the reply's arrays are empty or of unequal length"};
        return false;
    }
    reply = std::move(read);
    return true;
}

bool RequestProfile(TdmModel& dm, const TJson& basicPar, TProfileReply& reply,
                    TProfileMessage& message) {
    std::string answer, error;
    if (!dm.CallMP(kModel, basicPar, answer, &error)) {
        message = {"message4444", error};
        return false;
    }
    if (ReadProfileReply(answer, reply, message)) {
        return true;
    }
    // The module's own words stay in the log; the user reads the program's.
    message.Detail =
        TellPythonFailure(ReplyFailureKind(answer), "Python 模块的剖面分析答复没有结果",
                          message.Detail, dm.LogFileName());
    return false;
}

} // namespace tavix
