/*
 * Holds the fixed table of drainage shapes that the picker draws and offers, looked up by shape
 * number. The numbers run from 2 to 21, which leaves 0 free to mean that nothing is selected.
 * ToggleShape produces that 0 and DrainageShapeOf turns it into a default entry.
 */
#include "tavix/ui/welldata/ShapeFactors.h"

namespace tavix {

namespace {

using O = TShapeOutline;
// Marks a shape without a well position; the picker then draws no well dot.
constexpr std::optional<double> None = std::nullopt;

// clang-format off
const std::array<TDrainageShape, ShapeCount> Shapes = {{
    {2,  O::Rectangle, 1, 0.5,   0.5,  1.0,  30.8828, 0.1},
    {3,  O::Rectangle, 1, 0.75,  0.5,  1.0,  12.9851, 0.7},
    {4,  O::Rectangle, 1, 0.25,  0.25, 1.0,  4.5132,  0.6},
    {5,  O::Rectangle, 1, 1.0,   0.5,  1.0,  3.3351,  0.7},
    {6,  O::Rectangle, 2, 0.5,   0.5,  1.0,  21.8369, 0.3},
    {7,  O::Rectangle, 2, 0.5,   0.75, 1.0,  10.8374, 0.4},
    {8,  O::Rectangle, 2, 0.75,  0.5,  1.0,  4.5141,  1.5},
    {9,  O::Rectangle, 2, 0.25,  0.25, 1.0,  2.0769,  1.7},
    {10, O::Rectangle, 2, 0.5,   1.0,  1.0,  3.1573,  0.4},
    {11, O::Rectangle, 2, 0.875, 0.5,  1.0,  0.5813,  2.0},
    {12, O::Rectangle, 2, 1.0,   0.5,  1.0,  0.1109,  3.0},
    {13, O::Rectangle, 4, 0.5,   0.5,  1.0,  5.379,   0.8},
    {14, O::Rectangle, 4, 0.5,   0.75, 1.0,  2.6896,  0.8},
    {15, O::Rectangle, 4, 0.75,  0.5,  1.0,  0.2318,  4.0},
    {16, O::Rectangle, 4, 0.25,  0.25, 1.0,  0.1155,  4.0},
    {17, O::Circle,    1, None,  None, 0.85, 31.62,   0.1},
    {18, O::Hexagon,   1, 0.5,   0.5,  1.0,  31.6,    0.1},
    {19, O::Triangle,  1, 0.5,   0.5,  1.0,  27.6,    0.2},
    {20, O::Circle,    1, None,  None, 1.0,  19.1,    0.15},
    {21, O::Circle,    1, None,  None, 0.65, 25.0,    0.15},
}};
// clang-format on

constexpr TDrainageShape NoSelection{0, O::Circle, 1, None, None, 1.0, 31.62, 0.1};

} // namespace

const std::array<TDrainageShape, ShapeCount>& DrainageShapes() {
    return Shapes;
}

// A number outside the table, 0 included, gives NoSelection instead of an error. That entry has
// the same 31.62 and 0.1 as shape 17, but Number 0.
TDrainageShape DrainageShapeOf(int number) {
    for (const TDrainageShape& s : Shapes) {
        if (s.Number == number) {
            return s;
        }
    }
    return NoSelection;
}

// Clicking the selected shape again clears it: 5 after 5 gives 0, while 7 after 5 gives 7.
int ToggleShape(int selected, int clicked) {
    return selected == clicked ? 0 : clicked;
}

} // namespace tavix
