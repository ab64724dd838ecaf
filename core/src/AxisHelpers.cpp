#include "tavix/core/AxisHelpers.h"

#include <cmath>
#include <utility>

namespace tavix {
namespace {

// Rounds to the nearest integer, ties to the even one, whatever the current
// rounding mode.
double RoundHalfEven(double x) {
    const double low = std::floor(x);
    const double fraction = x - low;
    if (fraction > 0.5) {
        return low + 1;
    }
    if (fraction < 0.5) {
        return low;
    }
    return std::fmod(low, 2.0) == 0 ? low : low + 1;
}

} // namespace

double LogAxisLowerBound(double x) {
    if (!std::isfinite(x) || x <= 0) {
        return 0.001;
    }
    const double decade = std::trunc(std::log10(x));
    return x >= 1 ? std::pow(10.0, decade) : std::pow(10.0, decade - 1);
}

double LogAxisUpperBound(double x) {
    if (!std::isfinite(x)) {
        return 0;
    }
    if (x <= 0) {
        return 0.001;
    }
    const double decade = std::trunc(std::log10(x));
    return x >= 1 ? std::pow(10.0, decade + 1) : std::pow(10.0, decade);
}

double NiceAxisStep(double x) {
    if (!std::isfinite(x)) {
        return 0.001;
    }
    double step;
    if (x <= 0.01) {
        step = 0.001;
    } else if (x <= 0.1) {
        step = 0.01;
    } else if (x <= 1) {
        step = 0.1;
    } else if (x <= 10) {
        step = 1;
    } else if (x <= 100) {
        step = x > 50 ? x / 2 : x / 5;
    } else if (x <= 1000) {
        step = x / 10;
    } else if (x <= 10000) {
        step = x / 100;
    } else if (x <= 100000) {
        step = x / 1000;
    } else {
        step = x;
    }
    return step > 1 ? RoundHalfEven(step) : step;
}

double IntPart(double x) {
    return std::trunc(x);
}

double IntPartPlusOne(double x) {
    return std::trunc(x) + 1;
}

void OrderIntegerPair(int& a, int& b) {
    if (a >= b) {
        std::swap(a, b);
    }
}

} // namespace tavix
