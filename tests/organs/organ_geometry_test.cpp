// The page editor's geometry rules: the clamp onto the page, drag bounds, the handle table with
// its even rounding and the line's direction flip, and the arrow-key step at the edges.
#include "organs/organ_geometry.h"
#include "organs/organ_types.h"

#include <gtest/gtest.h>

#include <memory>

namespace atelion {
namespace {

constexpr Size kPage{240, 320};

TEST(OrganGeometry, clampOntoThePageRepairsWhatLiesOutside)
{
    struct Case
    {
        OrganRect stored;
        OrganRect expected;
        bool changed;
    };
    const Case cases[] = {
        {{20, 30, 60, 26}, {20, 30, 60, 26}, false},
        {{241, 30, 60, 26}, {6, 30, 60, 26}, true},   // left past the page width
        {{240, 321, 60, 26}, {240, 6, 60, 26}, true}, // the page width itself stays
        {{20, 30, 0, 0}, {20, 30, 16, 16}, true},
        {{20, 30, 500, 400}, {20, 30, 240, 320}, true},
    };
    auto store = std::make_unique<PageStore>();
    for (const Case &c : cases) {
        setOrganRect(*store, 1, 3, c.stored);
        EXPECT_EQ(clampOrganToPage(*store, 1, 3, kPage), c.changed);
        EXPECT_EQ(organRect(*store, 1, 3), c.expected);
    }
}

TEST(OrganGeometry, dragStaysOnePixelInsideThePage)
{
    const MoveBounds b = moveBounds(kPage);
    EXPECT_EQ(b.left, 6);
    EXPECT_EQ(b.right, 244);
    struct Case
    {
        OrganRect moved;
        int left, top;
    };
    const Case cases[] = {
        {{-20, 40, 60, 26}, 6, 40},    // against the left edge: page x 1
        {{200, 40, 60, 26}, 184, 40},  // flush at the right bound
        {{30, 310, 60, 26}, 30, 298},  // flush at the bottom bound
        {{30, -3, 60, 26}, 30, 6},
        {{100, 40, 300, 26}, 6, 40},   // wider than the page: the left bound wins
    };
    for (const Case &c : cases) {
        const OrganRect r = clampIntoBounds(c.moved, b);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.width, c.moved.width);
    }
}

TEST(OrganGeometry, handlesSitAroundTheFrame)
{
    const OrganRect frame{20, 30, 60, 26};
    EXPECT_EQ(handlePosition(Handle::TopLeft, frame).left, 18);
    EXPECT_EQ(handlePosition(Handle::TopLeft, frame).top, 28);
    EXPECT_EQ(handlePosition(Handle::Top, frame).left, 48);
    EXPECT_EQ(handlePosition(Handle::Right, frame).left, 77);
    EXPECT_EQ(handlePosition(Handle::Right, frame).top, 41);
    EXPECT_EQ(handlePosition(Handle::BottomRight, frame).top, 53);
    EXPECT_TRUE(handleVisible(Handle::Top, organ::Register, 0));
    EXPECT_TRUE(handleVisible(Handle::BottomRight, organ::Line, 0));
    EXPECT_FALSE(handleVisible(Handle::TopRight, organ::Line, 0));
    EXPECT_TRUE(handleVisible(Handle::BottomLeft, organ::Line, 1));
    EXPECT_FALSE(handleVisible(Handle::TopLeft, organ::Line, 1));
}

// The handle moved by (dx, dy) from where it sits around an organ at (20, 30) 60 x 26.
TEST(OrganGeometry, resizeTable)
{
    const OrganRect organ{20, 30, 60, 26};
    struct Case
    {
        const char *what;
        Handle handle;
        int dx, dy;
        std::optional<OrganRect> expected;
    };
    const Case cases[] = {
        {"right handle to a 17-pixel width stores 16", Handle::Right, -43, 0,
         OrganRect{20, 30, 16, 26}},
        {"right handle keeps even widths", Handle::Right, 1, 0, OrganRect{20, 30, 60, 26}},
        {"right handle below 9 is refused", Handle::Right, -52, 0, std::nullopt},
        {"left handle gives odd widths", Handle::Left, 3, 0, OrganRect{23, 30, 57, 26}},
        {"top-left moves the corner", Handle::TopLeft, 4, 5, OrganRect{24, 35, 56, 21}},
        {"top handle", Handle::Top, 0, -7, OrganRect{20, 23, 60, 33}},
        {"top handle too small", Handle::Top, 0, 20, std::nullopt},
        {"bottom handle rounds to even", Handle::Bottom, 0, 4, OrganRect{20, 30, 60, 28}},
        {"bottom-left", Handle::BottomLeft, -2, 3, OrganRect{18, 30, 62, 28}},
        {"bottom-right rounds both", Handle::BottomRight, 4, 4, OrganRect{20, 30, 62, 28}},
        {"top-right", Handle::TopRight, 5, 3, OrganRect{20, 33, 64, 23}},
    };
    for (const Case &c : cases) {
        const OrganPosition at = handlePosition(c.handle, organ);
        const auto r = resizeByHandle(c.handle, {at.left + c.dx, at.top + c.dy}, organ, organ,
                                      organ::Register, 0);
        ASSERT_EQ(r.has_value(), c.expected.has_value()) << c.what;
        if (r) {
            EXPECT_EQ(r->rect, *c.expected) << c.what;
        }
    }
}

TEST(OrganGeometry, aPictureIsNotResized)
{
    const OrganRect organ{20, 30, 60, 26};
    const OrganPosition at = handlePosition(Handle::Right, organ);
    EXPECT_FALSE(resizeByHandle(Handle::Right, {at.left + 10, at.top}, organ, organ,
                                organ::Picture, 0));
}

TEST(OrganGeometry, aLineTurnsOverWhenItsEndCrossesTheOtherEdge)
{
    const OrganRect line{20, 30, 50, 50};
    // Bottom-right end dragged above the top edge: direction 1, top on an odd window row.
    OrganPosition at = handlePosition(Handle::BottomRight, line);
    auto r = resizeByHandle(Handle::BottomRight, {at.left, 20}, line, line, organ::Line, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lineDirection, 1);
    EXPECT_EQ(r->rect.top, 21);    // t = 22: ((22 - 5) div 2) x 2 + 5
    EXPECT_EQ(r->rect.height, 58); // old bottom 80 - t
    // Top-right end (direction 1) dragged below the bottom edge: back to direction 0.
    at = handlePosition(Handle::TopRight, line);
    r = resizeByHandle(Handle::TopRight, {at.left, 98}, line, line, organ::Line, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lineDirection, 0);
    EXPECT_EQ(r->rect.top, 30);
    EXPECT_EQ(r->rect.height, 70); // t - old top
    // A flat line is still applied: sizes below 2 count as 2.
    r = resizeByHandle(Handle::BottomRight, {at.left, 28}, line, line, organ::Line, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rect.height, 2);
}

TEST(OrganGeometry, arrowKeyStepsStopAtTheEdges)
{
    struct Case
    {
        OrganRect rect;
        int dx, dy;
        bool allowed;
    };
    const Case cases[] = {
        {{6, 30, 60, 26}, -1, 0, true},   // page x 1 still steps to 0
        {{5, 30, 60, 26}, -1, 0, false},
        {{20, 5, 60, 26}, 0, -1, false},
        {{184, 30, 60, 26}, 1, 0, true},  // right edge at 244
        {{185, 30, 60, 26}, 1, 0, false}, // right edge at the page width + 5
        {{20, 299, 60, 26}, 0, 1, false},
        {{20, 298, 60, 26}, 0, 1, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(keyStepAllowed(c.rect, c.dx, c.dy, kPage), c.allowed)
            << c.rect.left << "," << c.rect.top << " " << c.dx << "," << c.dy;
    }
}

} // namespace
} // namespace atelion
