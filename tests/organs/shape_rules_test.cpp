// The drawn shapes' rules: the line's end points as its dialog shows them, the tick ranges of
// the scale and the flags word of the shape dialog.
#include "organs/shape_rules.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

TEST(ShapeRules, lineEndPointsFollowTheDirectionFlag)
{
    struct Case
    {
        const char *name;
        int left, top, width, height;
        bool rising;
        LineEnds ends;
    } cases[] = {
        {"falling line", 25, 15, 40, 20, false, {21, 12, 59, 29}},
        {"rising line", 25, 15, 40, 20, true, {21, 29, 59, 11}},
        {"at the canvas margin", 5, 5, 2, 2, false, {1, 2, 1, 1}},
        {"left of the margin shows negative ends", 0, 0, 50, 50, true, {-4, 44, 44, -4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dialogLineEnds(c.left, c.top, c.width, c.height, c.rising), c.ends);
    }
}

TEST(ShapeRules, scaleTicksArePulledIntoTheirRanges)
{
    // One major tick cannot span a side and no minor step divides nothing: the dialog never
    // stores them.
    struct Case
    {
        const char *name;
        const ValueRange &range;
        long stored, kept;
    } cases[] = {
        {"no major ticks", kMajorTickRange, 0, 2},
        {"one major tick", kMajorTickRange, 1, 2},
        {"too many major ticks", kMajorTickRange, 255, 99},
        {"no minor step", kMinorTickRange, 0, 1},
        {"minor ticks in range", kMinorTickRange, 4, 4},
        {"line width 0", kLineWidthRange, 0, 1},
        {"line width 3", kLineWidthRange, 3, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.range.clamp(c.stored), c.kept);
    }
}

TEST(ShapeRules, flagsHoldFillOrAxisDeviceAndLinkOnly)
{
    EXPECT_EQ(shapeFlags(false, 0, false), 0x0000);
    EXPECT_EQ(shapeFlags(true, 3, false), 0x0301);
    EXPECT_EQ(shapeFlags(true, 2, true), 0x0A01);
    EXPECT_EQ(shapeFlags(false, 9, false), 0x0100); // three bits of device
    EXPECT_FALSE(fillOrAxisTicked(0x0F00));         // device and link are not the box
    EXPECT_TRUE(fillOrAxisTicked(0x0002));          // any bit of the low byte ticks it
    EXPECT_TRUE(fillOrAxisTicked(0x0B01));
}

} // namespace
} // namespace atelion
