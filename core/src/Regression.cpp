#include "tavix/core/Regression.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace tavix {
namespace {

void CheckPoints(const char* routine, int n, const TaryDouble& x, const TaryDouble& y) {
    if (n < 0 || x.size() < static_cast<size_t>(n) + 1 || y.size() < static_cast<size_t>(n) + 1) {
        throw std::out_of_range(std::string(routine) + ": " + std::to_string(n) +
                                " points do not fit the arrays");
    }
}

struct TSums {
    double MeanX = 0, MeanY = 0, Sxy = 0, Sxx = 0;
};

TSums CentredSums(int n, const TaryDouble& x, const TaryDouble& y) {
    TSums s;
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        s.MeanX += x[i];
        s.MeanY += y[i];
    }
    s.MeanX /= n;
    s.MeanY /= n;
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        s.Sxy += (x[i] - s.MeanX) * (y[i] - s.MeanY);
        s.Sxx += (x[i] - s.MeanX) * (x[i] - s.MeanX);
    }
    return s;
}

} // namespace

double RegressionSlope(int n, const TaryDouble& x, const TaryDouble& y) {
    CheckPoints("RegressionSlope", n, x, y);
    TSums s = CentredSums(n, x, y);
    return s.Sxy / s.Sxx;
}

double RegressionIntercept(int n, const TaryDouble& x, const TaryDouble& y) {
    CheckPoints("RegressionIntercept", n, x, y);
    TSums s = CentredSums(n, x, y);
    return s.MeanY - s.Sxy / s.Sxx * s.MeanX;
}

bool FitStraightLine(const TaryDouble& x, const TaryDouble& y, int kind, double& slope,
                     double& intercept) {
    const int n = x.empty() ? 0 : static_cast<int>(x.size()) - 1;
    CheckPoints("FitStraightLine", n, x, y);
    const auto count = static_cast<size_t>(n);
    if (kind != 0 && kind != 1 && kind != 2) {
        return true;
    }
    // A line the points do not fix is a failed fit, not a line of 0 or NaN.
    if (n < 1) {
        return false;
    }
    auto keep = [&](double s, double c) {
        if (!std::isfinite(s) || !std::isfinite(c)) {
            return false;
        }
        slope = s;
        intercept = c;
        return true;
    };
    if (kind == 1) {
        double sum = 0;
        for (size_t i = 1; i <= count; ++i) {
            sum += y[i] / n;
        }
        return keep(0, sum);
    }
    // Scaled to magnitudes of about one so that large times or pressures do not
    // swamp the sums.
    double ex = 1;
    double ey = 1;
    for (size_t i = 1; i <= count; ++i) {
        ex = std::max(ex, std::fabs(x[i]));
        ey = std::max(ey, std::fabs(y[i]));
    }
    double sx = 0, sy = 0;
    for (size_t i = 1; i <= count; ++i) {
        sx += x[i] / ex;
        sy += y[i] / ey;
    }
    if (kind == 2) {
        return keep((sy / sx) * (ey / ex), 0);
    }
    // s = (sum(xs*ys) - n*gx*gy) / (sum(xs^2) - n*gx^2), summed about the means:
    // the same value, without the cancellation that loses the slope of points
    // far from the origin.
    const double gx = sx / n;
    const double gy = sy / n;
    double cxy = 0, cxx = 0;
    for (size_t i = 1; i <= count; ++i) {
        const double dx = x[i] / ex - gx;
        cxy += dx * (y[i] / ey - gy);
        cxx += dx * dx;
    }
    if (!(cxx > 0)) {
        return false; // every X the same: no slope
    }
    const double s = cxy / cxx;
    const double c = gy - gx * s;
    return keep(s * ey / ex, c * ey);
}

} // namespace tavix
