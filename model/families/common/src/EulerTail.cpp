/*
 * Sums the tail of an oscillating series, the real part of f(n)·exp(i(n·theta + phi)) from n = m +
 * 1 on, by Euler's transformation. ForwardDifferences prepares the leading differences of f, whose
 * first sample must belong to n = m + 1, and EulerTail weights them with powers of z / (1 - z).
 * Theta must not be a multiple of 2π, where 1 - z is zero.
 */
#include "tavix/families/common/EulerTail.h"

#include <cmath>
#include <complex>

namespace tavix::families {

TForwardDifferences ForwardDifferences(TForwardDifferences values, std::size_t count) {
    TForwardDifferences out{};
    for (std::size_t j = 0; j < count; ++j) {
        // Each pass overwrites the samples with their differences: 1, 4, 9 gives 1, 3, 2.
        out[j] = values[0];
        for (std::size_t k = 0; k + j + 1 < count; ++k) {
            values[k] = values[k + 1] - values[k];
        }
    }
    return out;
}

TEulerTail EulerTail(double theta, double phi, int m, const TForwardDifferences& differences,
                     std::size_t count, double negligible) {
    const std::complex<double> z = std::polar(1.0, theta);
    const std::complex<double> ratio = z / (1.0 - z);
    const double step = std::abs(ratio);
    const std::complex<double> lead = std::polar(1.0, (m + 1) * theta + phi) / (1.0 - z);
    const double scale = std::abs(lead);
    std::complex<double> sum = 0.0;
    std::complex<double> power = 1.0;
    double magnitude = 1.0; // |ratio|^j
    double smallest = HUGE_VAL;
    bool ended = false;
    for (std::size_t j = 0; j < count; ++j) {
        const double size = magnitude * std::abs(differences[j]);
        // A growing term is left out, so Error keeps the smallest one.
        if (size > smallest) {
            ended = true;
            break;
        }
        smallest = size;
        sum += power * differences[j];
        if (scale * size < negligible) {
            ended = true;
            break;
        }
        power *= ratio;
        magnitude *= step;
    }
    return {.Value = (lead * sum).real(), .Error = scale * smallest, .Ready = ended};
}

} // namespace tavix::families
