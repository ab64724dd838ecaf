#pragma once
// The drainage shapes of the shape-factor picker ("选择油藏形状因子CA"): for each
// picture the Dietz shape factor CA and the dimensionless time tDA from which
// pseudo-steady state holds, and how the picture is drawn (outline, side ratio,
// where the well stands). One table gives both the values and the pictures.
//
// The values are those of the published table of Dietz shape factors (Dietz,
// JPT Aug. 1965; Earlougher, Advances in Well Test Analysis, 1977, Table C.1,
// column "exact for tDA >"). The two circles without a well mark are the
// table's "water-drive reservoirs" (CA 19.1) and "reservoirs of unknown
// production character" (CA 25.0), for which the table gives no time; 0.15 is
// kept for them.

#include <array>
#include <optional>

namespace tavix {

enum class TShapeOutline { Rectangle, Circle, Hexagon, Triangle };

struct TDrainageShape {
    int Number; // the picture's number, 2 to 21 (0: no selection)
    TShapeOutline Outline;
    double Aspect;                      // long side over short side (1 for the other outlines)
    std::optional<double> WellX, WellY; // the well: fractions of the long side and
                                        // of the short side from one corner; none:
                                        // no well mark
    double Scale;                       // the outline's size within its picture (1 full)
    double CA;                          // Dietz shape factor
    double tDA;                         // pseudo-steady state from this dimensionless time
};

inline constexpr int ShapeCount = 20;
inline constexpr int FirstShape = 2;
// The twenty pictures, numbers 2 to 21 in order.
const std::array<TDrainageShape, ShapeCount>& DrainageShapes();
// The shape of a number; 0 and any number without a picture give the circle
// values of no selection (CA 31.62, tDA 0.1).
TDrainageShape DrainageShapeOf(int number);

// The picker's choice: a click selects a picture, a click on the selected one
// selects nothing (0).
int ToggleShape(int selected, int clicked);

} // namespace tavix
