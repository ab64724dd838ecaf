/*
 * Turns a JSON match request into the spec of a demonstration document: rates and samples fill a
 * record counted from index 1, from which the rate-change pressures and the analysed period's
 * direction are then derived. The well's values go into the spec last, beside the finished record.
 */
#include "tavix/tools/MatchRequestDocument.h"

#include <cstddef>

namespace tavix {

TDemoDocumentSpec MatchRequestDocumentSpec(const nlohmann::json& request) {
    TDemoRecord r;
    // The rates from the request's start of the rates (0 unless it says).
    const double rateStart = request.value("rate_start", 0.0);
    // Slot 1 is the start at rate 0; each period then appends its end time with the rate held up
    // to it.
    r.RateTimes = {0, rateStart};
    r.Rates = {0, 0};
    for (const auto& period : request["rate_periods"]) {
        r.RateTimes.push_back(period[0].get<double>());
        r.Rates.push_back(period[1].get<double>());
    }
    r.Times = {0};
    r.Pressures = {0};
    for (std::size_t i = 0; i < request["t"].size(); ++i) {
        r.Times.push_back(request["t"][i].get<double>());
        r.Pressures.push_back(request["p"][i].get<double>());
    }
    // The pressure at each rate change: the last sample at or before it.
    r.RatePressures.assign(r.RateTimes.size(), r.Pressures[1]);
    for (std::size_t k = 1; k < r.RateTimes.size(); ++k) {
        // Stops at the first later sample, so times must ascend; a change before every sample
        // keeps the first pressure.
        for (std::size_t i = 1; i < r.Times.size() && r.Times[i] <= r.RateTimes[k]; ++i) {
            r.RatePressures[k] = r.Pressures[i];
        }
    }
    // The analysed period, and whether its pressure rises (2) or falls (1).
    const int analysed = request["analysed_period"].get<int>();
    r.SelectedPeriod = analysed + 1;
    // The request counts periods from 0: with rate_start 0 and periods ending at 24 and 72,
    // analysed_period 1 runs from slot 2 (24) to slot 3 (72).
    const double start = r.RateTimes[static_cast<std::size_t>(analysed) + 1];
    const double end = r.RateTimes[static_cast<std::size_t>(analysed) + 2];
    double first = 0, last = 0;
    bool seen = false;
    for (std::size_t i = 1; i < r.Times.size(); ++i) {
        // A sample exactly at the start belongs to the preceding period.
        if (r.Times[i] > start && r.Times[i] <= end) {
            first = seen ? first : r.Pressures[i];
            last = r.Pressures[i];
            seen = true;
        }
    }
    // Equal pressures, or fewer than two samples inside the period, give 1.
    r.SelectedPeriodType = last > first ? 2 : 1;
    TDemoDocumentSpec spec{.State = TDemoState::PeriodSelected};
    const nlohmann::json& well = request["well"];
    spec.Reservoir.Porosity = well["phi"];
    spec.Reservoir.Compressibility = well["Ct"];
    spec.Reservoir.Viscosity = well["miu"];
    spec.Reservoir.VolumeFactor = well["B"];
    spec.Reservoir.WellRadius = well["rw"];
    spec.Reservoir.Thickness = well["h"];
    spec.Record = r;
    return spec;
}

} // namespace tavix
