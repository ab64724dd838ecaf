#pragma once
// The plots as the report prints them. A stored picture goes into the Word
// report at a fixed printed height (tavix/word/Primitives.h PlacedPictureSize),
// so the size a picture is laid out at decides the size its texts print at: the
// picture is laid out in the report's landscape shape, just small enough that
// the plot's smallest text prints at 8 pt or more, and drawn at twice that
// resolution. The result box goes where it hides the fewest drawn points at the
// picture's layout (ResultBox.h).

#include <QSize>

namespace tavix {

class TBaseChart;

// Width over height of every report picture: narrower than the text width of
// an A4 page at the printed height, so that no picture is narrowed (and its
// texts shrunk) on the page.
constexpr double ReportPictureAspect = 1.5;
// The least printed size of a picture's texts, in points.
constexpr double ReportPictureLeastTextPoints = 8;
// The picture's pixels per layout pixel.
constexpr double ReportPictureScale = 2;

// The layout size of a report picture whose smallest text is `smallestTextPixels`
// high (its em, in layout pixels): the tallest picture, up to 480 pixels, at
// which that text prints at ReportPictureLeastTextPoints; never below 240 pixels
// high.
QSize ReportPictureSize(double smallestTextPixels);

// The em height in pixels of the smallest text the plot draws: its title, the
// titles and tick labels of its visible axes, the legend when shown and every
// visible note.
double SmallestTextPixels(const TBaseChart& chart);

} // namespace tavix
