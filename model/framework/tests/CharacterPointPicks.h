#pragma once
// The characteristic points of a log-log record picked on a model as the
// characteristic-points window picks them, for the families' analysis tests.

#include "tavix/model/CharacterDot.h"
#include "tavix/model/Model.h"

#include <cmath>

namespace tavix::test {

struct TCharacterPoint {
    double T = 0, Dp = 0, Derivative = 0; // h, MPa, MPa
};

// Picks the points of mask (bit i: point i + 1) on the model, each computing its
// own results: the storage point holds its time as Y; rates divide the
// pressures for the later periods (kinds 3, 4).
inline void PickCharacterPoints(TModel& model, const TCharacterPoint (&points)[3], int mask,
                                int kind, const TWellDataRecord& w) {
    model.EstimateMode = 2;
    model.TestKind = kind;
    const double per = kind >= 3 ? std::abs(w.q()) : 1.0;
    for (int i = 0; i < 3; ++i) {
        TzhtzCharacterDot& dot = model.ZhtzDots[i];
        dot.Picked = false;
        if ((mask & (1 << i)) == 0) {
            continue;
        }
        const TCharacterPoint& p = points[i];
        if (i == 0) {
            dot.PointY = p.T;
            dot.PointX = p.Dp / per;
        } else {
            dot.PointX = p.T;
            dot.PointY = p.Dp / per;
            dot.PointDerivative = p.Derivative / per;
        }
        dot.Calculate(0, kind, w);
    }
}

} // namespace tavix::test
