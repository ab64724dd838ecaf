#pragma once
// The fitted straight lines of the dual-porosity families' analysis tests: a
// segment's semilog line and the transition's level set as the user's fit
// leaves them, and a least-squares line through a synthetic drawdown's rows.

#include "LeastSquaresLine.h"
#include "SegmentResults.h"
#include "tavix/model/Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::test {

// A fitted semilog line p = b + m lg t with its permeability and skin.
inline void Line(TModel& model, std::string_view id, double m, double b, double k,
                 double skin = 1.0) {
    TFlowSegment& segment = Segment(model, id);
    segment.Calced = true;
    SetResult(segment, "17.15", m);
    SetResult(segment, "17.14", b);
    SetResult(segment, "17.3", k);
    SetResult(segment, "17.2", skin);
    SetResult(segment, "17.9", 7.0);
}

inline void Transition(TModel& model, double level) {
    TFlowSegment& segment = Segment(model, "12");
    segment.Calced = true;
    SetResult(segment, "19.1", level);
}

// The mean pressure of the rows with tD in [from, to] (the transition's level
// as the window that places the segments sets it).
inline double MeanPressure(const std::vector<std::vector<std::string>>& rows, double timeFactor,
                           double from, double to) {
    double sum = 0;
    int count = 0;
    for (const auto& row : rows) {
        const double td = std::stod(row[0]) * timeFactor;
        if (td >= from && td <= to) {
            sum += std::stod(row[1]);
            ++count;
        }
    }
    return sum / count;
}

// The synthetic drawdowns' well: phi mu Ct rw^2 = 1e-6 (rw 0.1 m), B 1.
inline TWellDataRecord DrawdownWell(double q, double h) {
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.rw() = 0.1;
    well.h() = h;
    well.q() = q;
    well.B() = 1.0;
    return well;
}

} // namespace tavix::test
