#include "tavix/interference/Extremum.h"

#include <algorithm>
#include <cmath>

namespace tavix {

TTestDataRecord UsableRecord(const TTestDataRecord& record) {
    TTestDataRecord r = record;
    r.Count = std::max(0, std::min<int>(r.Count, std::min(r.Time.size(), r.Value.size()) - 1));
    return r;
}

std::optional<TRateChange> RateChangeAtOrBefore(const TTestDataRecord& rates, double x) {
    const int n = UsableRecord(rates).Count;
    if (n < 1) {
        return std::nullopt;
    }
    const auto change = [&](int i) {
        const double size = i < n ? std::abs(rates.Value[i] - rates.Value[i + 1]) : 0.0;
        return TRateChange{rates.Time[i], size};
    };
    if (x < rates.Time[1]) {
        return change(1);
    }
    for (int i = 1; i < n; ++i) {
        if (rates.Time[i] <= x && x <= rates.Time[i + 1]) {
            return change(i);
        }
    }
    return change(n);
}

TExtremumResult ExtremumDiffusivity(const TExtremumInputs& in) {
    if (!(in.dq1 > 0) || !(in.dq2 > 0)) {
        return {std::nullopt, "message4500"};
    }
    if (!(in.t1 >= 0 && in.t1 < in.t2 && in.t2 < in.te)) {
        return {std::nullopt, "message4501"};
    }
    if (!(in.Spacing > 0)) {
        return {std::nullopt, "message4502"};
    }
    const double L = std::log(in.dq2 * (in.te - in.t1) / (in.dq1 * (in.te - in.t2)));
    if (!(L > 0) || !std::isfinite(L)) {
        return {std::nullopt, "message4503"};
    }
    const double eta =
        in.Spacing * in.Spacing * (in.t2 - in.t1) / (14.4 * (in.te - in.t1) * (in.te - in.t2) * L);
    return {eta, {}};
}

} // namespace tavix
