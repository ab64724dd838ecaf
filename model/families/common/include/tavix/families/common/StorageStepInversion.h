#pragma once
// The changing-storage laws inverted in time (TStorageStep): the member's
// constant-storage pressure P, tabulated once on a grid uniform in ln x, and the
// law's convolution of it by Gauss-Legendre panels,
//   pw(t) = P(t) + a int_0^inf [P(t) - P(t - v)] |k'(v)| dv.
// Stehfest's sums of the product factor x P do not resolve a change that comes
// long after the wellbore storage has ended (the pressure then steps within a
// narrow span of log time: twelve terms miss the H law's step by 7 %); P is
// smooth in ln t there, so its own Stehfest sums hold it.

#include "tavix/families/common/StorageLaws.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tavix::families {

// P on x_j = First 2^(j/3), j = 0..n-1 (ten points a decade: a point's Stehfest
// abscissae i ln2/x_j of even i are those of i/2 at x_(j-3), so each point
// past the first three costs half its terms), interpolated by the eight-point
// Lagrange rule in ln x (measured: a storage line P = x to 3e-7, a line bending
// into a constant to 1.3e-6, P = ln x to rounding; with two points an octave
// 9e-6 and 2e-4, which the law's storage ratio multiplies); below First P is
// taken as the storage line P(First) x/First, and 0 at or below x = 0.
class TLogTable {
public:
    static constexpr int PointsPerOctave = 3;
    static constexpr int Order = 8;

    TLogTable() = default;
    // first > 0 and at least Order values (std::invalid_argument otherwise).
    TLogTable(double first, std::vector<double> values);

    // The grid's points from x = first until past last with the rule's half
    // width beyond it.
    static int PointCount(double first, double last);
    static double PointAt(double first, int j) {
        return first * std::exp2(static_cast<double>(j) / PointsPerOctave);
    }

    bool Empty() const { return Values_.empty(); }
    double First() const { return First_; }
    double Last() const { return Empty() ? 0.0 : PointAt(First_, Count() - 1); }
    int Count() const { return static_cast<int>(Values_.size()); }
    double operator()(double x) const {
        if (!(x > 0.0)) {
            return 0.0;
        }
        return x <= First_ ? Values_[0] * (x / First_) : Inside(std::log(x));
    }
    // The same for x > 0 given with its logarithm (the convolution's graded
    // panels step their nodes by fixed factors, so their logarithms are sums).
    double AtLog(double x, double logX) const {
        return logX <= LogFirst_ ? Values_[0] * (x / First_) : Inside(logX);
    }

private:
    static constexpr double PointsPerLog = PointsPerOctave / std::numbers::ln2;
    // The interval's polynomial at ln x >= ln First, by Estrin's scheme (its
    // products independent, for the many nodes of a time in flight at once).
    double Inside(double logX) const {
        static_assert(Order == 8, "the evaluation below is written for eight coefficients");
        const double r = (logX - LogFirst_) * PointsPerLog;
        const int i = std::min(static_cast<int>(r), LastInterval_);
        const double y = r - i;
        const double* c = &Coefficients_[static_cast<std::size_t>(i) * Order];
        const double y2 = y * y;
        const double low = (c[0] + c[1] * y) + (c[2] + c[3] * y) * y2;
        const double high = (c[4] + c[5] * y) + (c[6] + c[7] * y) * y2;
        return low + high * (y2 * y2);
    }

    double First_ = 0.0;
    double LogFirst_ = 0.0;
    int LastInterval_ = 0;
    std::vector<double> Values_;
    std::vector<double> Coefficients_; // Order a interval, lowest power first
};

// The step's pressure over a table of the constant-storage pressure, its
// kernel's fixed panels (their nodes and weights) made once for the many times
// of a curve. Pressure(p, t) is pw(t) for t > 0 within the table (t <=
// p.Last()): the kernel's v to 40 tau (F) or 6.5 tau (H), where |k'| has
// fallen below 1e-17 of its scale, on Gauss-Legendre panels of 2 tau (F) or
// tau (H), graded by quarters of t - v to the table's first point where
// t - v -> 0 within that reach; the part beyond is P(t) k(v) in closed form.
class TStorageStepRule {
public:
    TStorageStepRule() = default;
    explicit TStorageStepRule(const TStorageStep& step);
    const TStorageStep& Step() const { return Step_; }
    double Pressure(const TLogTable& p, double t) const;

private:
    TStorageStep Step_;
    std::vector<double> V_;
    std::vector<double> W_;
};

} // namespace tavix::families
