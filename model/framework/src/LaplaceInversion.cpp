/*
 * Supplies the Stehfest weight tables by term count and two logarithmic transforms of a pressure
 * value, which report a missing result as NaN.
 */
#include "tavix/model/LaplaceInversion.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace tavix {

std::span<const double> StehfestWeights(int termCount) {
    if (termCount == 8) {
        return StehfestWeights8;
    }
    if (termCount == 10) {
        return StehfestWeights10;
    }
    if (termCount == 12) {
        return StehfestWeights12;
    }
    if (termCount == 14) {
        return StehfestWeights14;
    }
    if (termCount == 16) {
        return StehfestWeights16;
    }
    throw std::invalid_argument("Stehfest inversion: " + std::to_string(termCount) +
                                " terms (8, 10, 12, 14 or 16 expected)");
}

double CoalBedLogTransform(double pw, double gamma) {
    const double argument = 1.0 - gamma * pw;
    // Negative gamma is accepted here; zero would divide by zero. With gamma 0.1 and pw 5 the
    // argument is 0.5 and the result about 6.93.
    if (gamma != 0.0 && argument > 0.0) {
        return -0.5 * std::log(argument * argument) / gamma;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double StressSensitiveLogTransform(double pw, double gamma) {
    // The negated test also catches NaN. The floor avoids division by zero and nearly keeps pw:
    // 100 becomes about 100.05.
    if (!(gamma >= 1e-5)) {
        gamma = 1e-5;
    }
    // Monotone up to 1 - gamma pw = 0 and no value beyond: the squared form would
    // fall again there and turn negative past gamma pw = 2.
    const double argument = 1.0 - gamma * pw;
    if (!(argument > 0.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return -0.5 * std::log(argument * argument) / gamma;
}

} // namespace tavix
