#pragma once
// Extreme values, statistics, membership tests, in-place sorting and logarithmic
// grids over arrays of doubles. Each routine states which elements it uses: "1..N"
// means elements 1 to N (element 0 ignored), "0..N-1" the first N elements. A
// routine that would read past the end of an array throws std::out_of_range; an
// empty array gives 0 in the extreme-value routines.

#include "tavix/core/ArrayTypes.h"

namespace tavix {

// Extreme values. "A smaller/larger element replaces" the current result; ties
// keep the earlier element.
double MaxOfArray1(int n, const TaryDouble& a); // 1..N, start A[1] (A[1] when N <= 1)
double MaxOfArray0(int n, const TaryDouble& a); // 0..N-1, start A[0]
double MaxOfFirstN(int n, const TaryDouble& a); // 1..N; 0 when N < 1
double MinOfFirstN(int n, const TaryDouble& a); // 1..N; 0 when N < 1
// Start A[1] (A[0]), or with SkipLeadingZeros the first non-zero element of the
// range (0 for an all-zero range); the elements after the start may replace it.
double MinOfArray1(bool skipLeadingZeros, int n, const TaryDouble& a); // 1..N
double MinOfArray0(bool skipLeadingZeros, int n, const TaryDouble& a); // 0..N-1
// As MinOfArray1/0, but only a non-zero element replaces (the start may be 0).
double MinNonZeroOfArray1(bool skipLeadingZeros, int n, const TaryDouble& a);
double MinNonZeroOfArray0(bool skipLeadingZeros, int n, const TaryDouble& a);
// Start A[1] whatever its sign; a later element replaces when it is > 0 and
// larger (smaller). 0 when N < 1.
double MaxPositiveOfFirstN(int n, const TaryDouble& a);
double MinPositiveOfFirstN(int n, const TaryDouble& a);
// Over elements Start..End as indexed: Kind 0 the maximum, 1 the arithmetic mean,
// 2 the minimum, any other 0. End < Start gives 0.
double RangeStatistic(int start, int end, const TaryDouble& a, int kind);

// True when some element 1..High(A) equals Value exactly.
bool ArrayContainsValue(const TaryDouble& a, double value);
// True when some element 1..High(A) has the same FormatNumber text with 6 digits
// as Value.
bool ArrayHasValueAt6Decimals(const TaryDouble& a, double value);
// Every element 0..High(A) replaced by its absolute value, in place.
void AbsValues(TaryDouble& a);
// Keeps point 1 and each later point whose time differs from that of the last
// kept point and from that of point 1; the count follows.
void RemoveDuplicateTimes(TTestDataRecord& rec);
// Dst[i+1] = Src[i] for i = 0..Count-1, element 0 = 0, Dst.Count = Src.Count + 1.
void MPDataRecordToOneBased(const TMPDataRecord& src, TMPDataRecord& dst);

// Quicksort, ascending, in place, not stable: the pivot is the key at (lo+hi)/2.
void SortDoubles(TaryDouble& a); // 0..High(A)
// Sorts X (0..High(X) when ZeroBased, else 1..High(X)) and exchanges the Y
// elements at the same indices; Y must be at least as long as X.
void SortXYPairs(TaryDouble& x, TaryDouble& y, bool zeroBased);

// A sort key with a companion value.
struct TValuePair {
    double Key = 0;
    double Value = 0;
};
// Sorts by Key; an exchange swaps the contents of the two records, the pointers
// stay where they are. A null pointer throws std::invalid_argument.
void SortByFirstValue(std::vector<TValuePair*>& p);

// N points per decade from Start to End (both > 0), used from index 1: Grid[1] =
// Start, each next point 10^(1/N) times the one before, and End as the last point
// (the last step is at most one grid ratio); End below 10^(1/N)*Start gives End
// alone. Bad arguments (N < 1, non-positive or non-finite bounds, more than ten
// million points) throw std::invalid_argument.
void MakeLogGrid(int n, TaryDouble& grid, double start, double end);
// N points per decade starting at First, used from index 1, up to and including
// the first point at or beyond RangeEnd, at most N*(d+1)+1 points where d =
// trunc(lg RangeEnd - lg RangeStart). Bad arguments throw std::invalid_argument.
void BuildLogTimeGrid(int n, int& count, TaryDouble& grid, double rangeStart, double rangeEnd,
                      double first);

} // namespace tavix
