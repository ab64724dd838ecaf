#pragma once
// The interference extremum analysis: the active well changes its rate at t1 by
// dq1 and at t2 by dq2 the other way; the observation well's pressure passes an
// extremum at te. On the line source the pressure's slope is
//   dq1 exp(-a/(t - t1))/(t - t1) - dq2 exp(-a/(t - t2))/(t - t2),  a = r^2/(14.4 eta),
// and its zero at te gives
//   L = ln(dq2 (te - t1) / (dq1 (te - t2))),
//   eta = r^2 (t2 - t1) / (14.4 (te - t1) (te - t2) L),
// with 14.4 = 4 x 3.6 of tD/rD^2 = 3.6 eta t / r^2 (h, m). The permeability is
// k = eta phi mu Ct (um2).

#include "tavix/core/ArrayTypes.h"

#include <optional>
#include <string>

namespace tavix {

// The record with its count cut to the elements its arrays hold (a document's
// record is outside input).
TTestDataRecord UsableRecord(const TTestDataRecord& record);

// A rate change of the rate history: its time (h) and size (m3/d, >= 0).
struct TRateChange {
    double Time = 0;
    double Size = 0;
};

// The rate change at or before x on the rate curve, whose points are the rate
// history's times and rates from index 1 (the rate of point i + 1 holds from
// time i to time i + 1): the change at the first time when x lies before it, the
// last time (size 0: no change follows) when x lies after it, otherwise at X(i)
// of the first i with X(i) <= x <= X(i + 1), of size |Y(i) - Y(i + 1)|. Nothing
// without points.
std::optional<TRateChange> RateChangeAtOrBefore(const TTestDataRecord& rates, double x);

struct TExtremumInputs {
    double Spacing = 0; // r, m
    double t1 = 0, t2 = 0, te = 0;
    double dq1 = 0, dq2 = 0;
};

// The diffusivity eta (um2 MPa/(mPa s)), or the message key of the refusal:
// "message4500" a rate change that is not positive, "message4501" times not in
// the order 0 <= t1 < t2 < te, "message4502" a non-positive spacing,
// "message4503" rate changes with no extremum after the second one (L <= 0).
struct TExtremumResult {
    std::optional<double> Diffusivity;
    std::string MessageKey;
};
TExtremumResult ExtremumDiffusivity(const TExtremumInputs& in);

} // namespace tavix
