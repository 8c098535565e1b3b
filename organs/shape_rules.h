#pragma once

#include "organs/value_ranges.h"

#include <cstdint>

// Rules of the drawn shapes (rectangle, scale, ellipse, line and the foreign codes 21..24) that
// need no window: the ranges the shape dialog keeps, where it shows a line's end points, and the
// OrganFlags word it writes.
namespace atelion {

// A shape may be as small as 2 x 2 pixels (other organs 8 x 8).
inline constexpr int kShapeMinSize = 2;
// A scale needs two major ticks to span its side and at least one step between them; a line
// keeps its unused tick columns in the same ranges.
inline constexpr ValueRange kMajorTickRange{2, 99};
inline constexpr ValueRange kMinorTickRange{1, 99};
inline constexpr ValueRange kLineWidthRange{1, 2};

// The end points a line shows in its dialog (panel pixels), from its stored OrganLeft/OrganTop
// (with the canvas margin), width, height and direction flag (OrganOptionB, set: rising).
struct LineEnds
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const LineEnds &, const LineEnds &) = default;
};
LineEnds dialogLineEnds(int storedLeft, int storedTop, int width, int height, bool rising);

// The fill box of rectangle and ellipse, the axis box of the scale: the low byte of OrganFlags.
constexpr bool fillOrAxisTicked(std::uint16_t flags)
{
    return (flags & 0xFF) != 0;
}
// OrganFlags as the shape dialog writes it: fill/axis in bit 0, device and link; nothing else.
std::uint16_t shapeFlags(bool fillOrAxis, int device, bool link2);

} // namespace atelion
