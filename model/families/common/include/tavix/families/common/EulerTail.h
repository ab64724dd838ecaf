#pragma once
// The rest of an oscillating series, the sum over n > M of cos(n theta + phi) g(n)
// with g smooth (algebraic, no poles beyond M), by the Euler transform of its
// oscillation z = e^(i theta):
//
//   sum_{n >= N} z^n g(n) = z^N/(1 - z) sum_j (z/(1 - z))^j Delta^j g(N),  N = M + 1,
//
// from the forward differences of g at M + 1, M + 2 ..., taken to its smallest
// term, or to the first below what counts. Fast where M |1 - z| reaches
// EulerTailReach (its terms then fall like j!/EulerTailReach^j, to about 1e-10 of
// the first by EulerTailOrders); a harmonic that barely oscillates needs M the
// larger. Several harmonics of one g share one table of differences.

#include <array>
#include <cstddef>

namespace tavix::families {

inline constexpr int EulerTailOrders = 24;
inline constexpr double EulerTailReach = 24.0;

using TForwardDifferences = std::array<double, EulerTailOrders + 1>;

// Delta^j g(M + 1), j < count, from values = g(M + 1) .. g(M + count).
TForwardDifferences ForwardDifferences(TForwardDifferences values, std::size_t count);

struct TEulerTail {
    double Value = 0.0;
    double Error = 0.0; // the smallest term taken
    bool Ready = true;  // false: more differences could still make the rest smaller
};

// The rest after M of cos(n theta + phi) g(n), the differences from
// ForwardDifferences (count of them); negligible: a term's size that ends the sum.
TEulerTail EulerTail(double theta, double phi, int m, const TForwardDifferences& differences,
                     std::size_t count, double negligible);

} // namespace tavix::families
