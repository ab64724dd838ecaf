#pragma once
// Extreme values, a membership test, in-place sorting of pairs and the logarithmic
// time grid over arrays of doubles. (Plain extremes, sums, searches and sorts are
// the standard library's algorithms where the program needs them.) Each routine states which
// elements it uses: "1..N" means elements 1 to N (element 0 ignored), "0..N-1" the first N
// elements. A routine that would read past the end of an array throws std::out_of_range; an empty
// array gives 0 in the extreme-value routines.

#include "tavix/core/ArrayTypes.h"

namespace tavix {

// Extreme values. "A smaller/larger element replaces" the current result; ties
// keep the earlier element.
double MaxOfArray1(int n, const TaryDouble& a); // 1..N, start A[1] (A[1] when N <= 1)
double MaxOfArray0(int n, const TaryDouble& a); // 0..N-1, start A[0]
// Start A[1], or with SkipLeadingZeros the first non-zero element of the
// range (0 for an all-zero range); the elements after the start may replace it.
double MinOfArray1(bool skipLeadingZeros, int n, const TaryDouble& a); // 1..N
// As MinOfArray1, but only a non-zero element replaces (the start may be 0).
double MinNonZeroOfArray1(bool skipLeadingZeros, int n, const TaryDouble& a);
double MinNonZeroOfArray0(bool skipLeadingZeros, int n, const TaryDouble& a);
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

// Sorts X (0..High(X) when ZeroBased, else 1..High(X)) and exchanges the Y
// elements at the same indices; Y must be at least as long as X.
void SortXYPairs(TaryDouble& x, TaryDouble& y, bool zeroBased);

// N points per decade starting at First, used from index 1, up to and including
// the first point at or beyond RangeEnd, at most N*(d+1)+1 points where d =
// trunc(lg RangeEnd - lg RangeStart). Bad arguments throw std::invalid_argument.
void BuildLogTimeGrid(int n, int& count, TaryDouble& grid, double rangeStart, double rangeEnd,
                      double first);

} // namespace tavix
