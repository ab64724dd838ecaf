#pragma once
// A least-squares semilog line through a synthetic drawdown's rows, for the
// analysis tests of the families.

#include <cmath>
#include <string>
#include <vector>

namespace tavix::test {

// Least-squares line p = b + m lg t through the rows with tD in [from, to].
struct TFit {
    double M, B;
};
inline TFit FitLine(const std::vector<std::vector<std::string>>& rows, double timeFactor,
                    double from, double to) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& row : rows) {
        const double t = std::stod(row[0]);
        if (t * timeFactor >= from && t * timeFactor <= to) {
            const double x = std::log10(t);
            const double y = std::stod(row[1]);
            n += 1;
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
    }
    const double m = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {m, (sy - m * sx) / n};
}

} // namespace tavix::test
