/*
 * Lays measured points on one of several type curves by sliding them in log-log space. Curves and
 * points are turned to natural logs, then each trial moves the points along x and reads the curve
 * by linear interpolation between its sorted logs. The curve and shift with the least scatter win,
 * first on a coarse grid, then on a fine one around that winner.
 */
#include "tavix/ui/charts/CurveShift.h"

#include "tavix/ui/charts/QCustomPlot.h"

#include <algorithm>
#include <cmath>

namespace tavix {

TPlotPoints LogCurve(const TPlotPoints& curve) {
    TPlotPoints logs;
    for (const auto& [x, y] : curve) {
        if (x > 0 && y > 0 && std::isfinite(x) && std::isfinite(y)) {
            logs.emplace_back(std::log(x), std::log(y));
        }
    }
    // LogCurveAt searches by bisection, so the logs must ascend in x.
    std::sort(logs.begin(), logs.end());
    return logs;
}

double LogCurveAt(const TPlotPoints& curve, double logX) {
    const auto hi =
        std::lower_bound(curve.begin(), curve.end(), logX,
                         [](const std::pair<double, double>& p, double x) { return p.first < x; });
    // There is no extrapolation: NaN past the last point, and also at or before the first.
    if (hi == curve.end() || hi == curve.begin()) {
        return std::nan("");
    }
    const auto& [x0, y0] = *(hi - 1);
    const auto& [x1, y1] = *hi;
    return x1 > x0 ? y0 + (logX - x0) / (x1 - x0) * (y1 - y0) : y0;
}

TPlotPoints GraphPoints(const QCPGraph& graph) {
    TPlotPoints points;
    for (auto it = graph.data()->constBegin(); it != graph.data()->constEnd(); ++it) {
        points.emplace_back(it->key, it->value);
    }
    return points;
}

double CurveAt(const TPlotPoints& curve, double x) {
    return x > 0 ? std::exp(LogCurveAt(LogCurve(curve), std::log(x))) : std::nan("");
}

TCurveShift BestCurveShift(const std::vector<TPlotPoints>& curves, const TPlotPoints& points,
                           double logXFrom, double logXTo) {
    std::vector<TPlotPoints> logCurves;
    for (const TPlotPoints& curve : curves) {
        logCurves.push_back(LogCurve(curve));
    }
    TPlotPoints logPoints;
    for (const auto& [x, y] : points) {
        if (x > 0 && y > 0 && std::isfinite(x) && std::isfinite(y)) {
            logPoints.emplace_back(std::log(x), std::log(y));
        }
    }
    TCurveShift best;
    if (logPoints.size() < 2) {
        return best;
    }
    const auto tryShift = [&](int c, double lx) {
        double sum = 0, sum2 = 0;
        for (const auto& [px, py] : logPoints) {
            const double d = LogCurveAt(logCurves[static_cast<std::size_t>(c)], px + lx) - py;
            // One point off the curve rejects the whole shift; otherwise a shift overlapping few
            // points could win.
            if (!std::isfinite(d)) {
                return;
            }
            sum += d;
            sum2 += d * d;
        }
        const double n = static_cast<double>(logPoints.size());
        // The variance of the gaps: their mean is the y shift, so only shape counts. Gaps 1 and 3
        // give shift 2, misfit 5 - 4 = 1.
        const double misfit = sum2 / n - (sum / n) * (sum / n);
        if (misfit < best.Misfit) {
            best = {c, lx, sum / n, misfit};
        }
    };
    for (int c = 0; c < static_cast<int>(logCurves.size()); ++c) {
        for (int k = 0; logXFrom + 0.02 * k <= logXTo; ++k) {
            tryShift(c, logXFrom + 0.02 * k);
        }
    }
    if (best.Curve < 0) {
        return best;
    }
    const TCurveShift coarse = best;
    // Covers 0.03 either side, more than one coarse step, so it may pass logXFrom or logXTo.
    for (int k = 0; k <= 120; ++k) {
        tryShift(coarse.Curve, coarse.LogX - 0.03 + 0.0005 * k);
    }
    return best;
}

} // namespace tavix
