#include "tavix/core/ArrayUtils.h"

#include "tavix/core/NumberFormat.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace tavix {
namespace {

// Element i of A, or std::out_of_range naming the routine.
double At(const TaryDouble& a, long long i, const char* routine) {
    if (i < 0 || static_cast<unsigned long long>(i) >= a.size()) {
        throw std::out_of_range(std::string(routine) + ": index " + std::to_string(i) +
                                " outside an array of " + std::to_string(a.size()) + " elements");
    }
    return a[static_cast<size_t>(i)];
}

// The range first..last must lie inside A (an empty range always does).
void CheckRange(const TaryDouble& a, long long first, long long last, const char* routine) {
    if (last >= first) {
        At(a, first, routine);
        At(a, last, routine);
    }
}

template <class Better>
double Extreme(const TaryDouble& a, long long first, long long last, const char* routine,
               Better better) {
    double r = At(a, first, routine);
    CheckRange(a, first + 1, last, routine);
    for (long long i = first + 1; i <= last; ++i) {
        if (better(a[static_cast<size_t>(i)], r)) {
            r = a[static_cast<size_t>(i)];
        }
    }
    return r;
}

// Minimum over first..last with the start rule of SkipLeadingZeros; with
// nonZeroOnly, only non-zero elements replace.
double MinFrom(bool skipLeadingZeros, const TaryDouble& a, long long first, long long last,
               bool nonZeroOnly, const char* routine) {
    long long s = first;
    if (skipLeadingZeros) {
        CheckRange(a, first, last, routine);
        while (s <= last && a[static_cast<size_t>(s)] == 0) {
            ++s;
        }
        if (s > last) {
            return 0.0;
        }
    }
    return Extreme(a, s, last, routine,
                   [&](double v, double r) { return v < r && (!nonZeroOnly || v != 0); });
}

bool Greater(double a, double b) {
    return a > b;
}

// Quicksort over lo..hi with the pivot at (lo+hi)/2 and Hoare-style exchanges;
// the order in which equal keys (and their partners) end up is part of the
// routines' contract, so this exact scheme is kept. The larger
// part is handled by the loop and the smaller one by recursion, which keeps the
// depth logarithmic whatever the data.
template <class Key, class Exchange>
void QuickSort(long long lo, long long hi, Key key, Exchange exchange) {
    while (lo < hi) {
        const double pivot = key((lo + hi) / 2);
        long long i = lo;
        long long j = hi;
        do {
            while (i < hi && key(i) < pivot) {
                ++i;
            }
            while (j > lo && pivot < key(j)) {
                --j;
            }
            if (i <= j) {
                exchange(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j) {
                QuickSort(lo, j, key, exchange);
            }
            lo = i;
        } else {
            if (i < hi) {
                QuickSort(i, hi, key, exchange);
            }
            hi = j;
        }
    }
}

constexpr long long kMaxGridPoints = 10'000'000;

void CheckGridArgs(const char* routine, int n, std::initializer_list<double> values) {
    if (n < 1) {
        throw std::invalid_argument(std::string(routine) +
                                    ": points per decade must be at least 1");
    }
    for (double v : values) {
        if (!(v > 0) || !std::isfinite(v)) {
            throw std::invalid_argument(std::string(routine) +
                                        ": grid bounds must be positive finite numbers");
        }
    }
}

} // namespace

double MaxOfArray1(int n, const TaryDouble& a) {
    return a.empty() ? 0.0 : Extreme(a, 1, n, "MaxOfArray1", Greater);
}

double MaxOfArray0(int n, const TaryDouble& a) {
    return a.empty() ? 0.0 : Extreme(a, 0, static_cast<long long>(n) - 1, "MaxOfArray0", Greater);
}

double MinOfArray1(bool skipLeadingZeros, int n, const TaryDouble& a) {
    return a.empty() ? 0.0 : MinFrom(skipLeadingZeros, a, 1, n, false, "MinOfArray1");
}

double MinNonZeroOfArray1(bool skipLeadingZeros, int n, const TaryDouble& a) {
    return a.empty() ? 0.0 : MinFrom(skipLeadingZeros, a, 1, n, true, "MinNonZeroOfArray1");
}

double MinNonZeroOfArray0(bool skipLeadingZeros, int n, const TaryDouble& a) {
    return a.empty() ? 0.0
                     : MinFrom(skipLeadingZeros, a, 0, static_cast<long long>(n) - 1, true,
                               "MinNonZeroOfArray0");
}

bool ArrayHasValueAt6Decimals(const TaryDouble& a, double value) {
    const std::string text = FormatNumber(6, value);
    for (size_t i = 1; i < a.size(); ++i) {
        if (FormatNumber(6, a[i]) == text) {
            return true;
        }
    }
    return false;
}

void AbsValues(TaryDouble& a) {
    for (double& v : a) {
        v = std::fabs(v);
    }
}

void RemoveDuplicateTimes(TTestDataRecord& rec) {
    TaryDouble& t = rec.Time;
    TaryDouble& v = rec.Value;
    if (v.size() < t.size()) {
        throw std::out_of_range("RemoveDuplicateTimes: fewer values than times");
    }
    if (t.size() < 2) {
        rec.Count = 0;
        return;
    }
    // In place: the kept points move down over the dropped ones.
    size_t kept = 2;
    for (size_t j = 2; j < t.size(); ++j) {
        if (t[j] != t[kept - 1] && t[j] != t[1]) {
            t[kept] = t[j];
            v[kept] = v[j];
            ++kept;
        }
    }
    t.resize(kept);
    v.resize(kept);
    rec.Count = static_cast<int>(kept) - 1;
}

void MPDataRecordToOneBased(const TMPDataRecord& src, TMPDataRecord& dst) {
    const int count = src.Count;
    if (count < 0 || src.Pressure.size() < static_cast<size_t>(count) ||
        src.PseudoPressure.size() < static_cast<size_t>(count)) {
        throw std::out_of_range(
            "MPDataRecordToOneBased: the table holds fewer points than its count");
    }
    TMPDataRecord result;
    result.Count = count + 1; // the origin counts as a point
    result.Pressure.assign(static_cast<size_t>(count) + 1, 0.0);
    result.PseudoPressure.assign(static_cast<size_t>(count) + 1, 0.0);
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        result.Pressure[i + 1] = src.Pressure[i];
        result.PseudoPressure[i + 1] = src.PseudoPressure[i];
    }
    dst = std::move(result);
}

void SortXYPairs(TaryDouble& x, TaryDouble& y, bool zeroBased) {
    if (y.size() < x.size()) {
        throw std::out_of_range("SortXYPairs: Y is shorter than X");
    }
    QuickSort(
        zeroBased ? 0 : 1, static_cast<long long>(x.size()) - 1,
        [&](long long i) { return x[static_cast<size_t>(i)]; },
        [&](long long i, long long j) {
            std::swap(x[static_cast<size_t>(i)], x[static_cast<size_t>(j)]);
            std::swap(y[static_cast<size_t>(i)], y[static_cast<size_t>(j)]);
        });
}

void BuildLogTimeGrid(int n, int& count, TaryDouble& grid, double rangeStart, double rangeEnd,
                      double first) {
    CheckGridArgs("BuildLogTimeGrid", n, {rangeStart, rangeEnd, first});
    const double d = std::trunc(std::log10(rangeEnd) - std::log10(rangeStart));
    const double points = std::max(1.0, n * (d + 1) + 1);
    if (points + 1 > kMaxGridPoints) {
        throw std::invalid_argument("BuildLogTimeGrid: too many grid points");
    }
    count = static_cast<int>(points);
    grid.assign(static_cast<size_t>(count) + 1, 0.0);
    grid[1] = first;
    const double ratio = std::pow(10.0, 1.0 / n);
    for (int i = 2; i <= count; ++i) {
        grid[static_cast<size_t>(i)] = ratio * grid[static_cast<size_t>(i) - 1];
        if (grid[static_cast<size_t>(i)] >= rangeEnd) {
            count = i;
            grid.resize(static_cast<size_t>(i) + 1);
            break;
        }
    }
}

} // namespace tavix
