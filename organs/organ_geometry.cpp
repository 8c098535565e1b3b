/*
 * Computes organ rectangles in canvas coordinates and keeps them on the page. It reads and writes
 * the four geometry columns, repairs stored sizes and positions, and clamps dragged moves into
 * bounds inset one pixel from the canvas margin. It places eight handles on a 3 × 3 grid around a
 * frame and turns a dragged handle into a new rectangle, where lines show only their two end
 * handles and can flip direction. It also decides whether an arrow-key step may move an organ
 * further.
 */
#include "organs/organ_geometry.h"

#include "organs/organ_types.h"

#include <algorithm>

namespace atelion {
namespace {

// What the clamp gives a position past the page, and a zero size.
constexpr int kRepairedPosition = 6;
// Used by clampOrganToPage for a zero width or height.
constexpr int kRepairedSize = 16;
// Handle steps that leave less than this are not applied.
constexpr int kMinResized = 8;
// A handle sits this far outside the frame's corner; the frame edge is its middle pixel.
constexpr int kHandleReach = 2;

// Clears the low bit, rounding toward minus infinity: 9 gives 8, −3 gives −4.
int roundDownToEven(int value)
{
    return value - (value & 1);
}

bool isLine(int organType)
{
    return organType == organ::Line;
}

} // namespace

OrganRect organRect(const PageStore &store, int page, int slot)
{
    return {store.get(page, col::OrganLeft, slot), store.get(page, col::OrganTop, slot),
            store.get(page, col::OrganWidth, slot), store.get(page, col::OrganHeight, slot)};
}

void setOrganRect(PageStore &store, int page, int slot, const OrganRect &rect)
{
    // Truncates to 16 bits, so a left edge of −6 is stored as 65530; steppedPosition in the
    // clipboard code reads such values back as signed.
    const auto word = [](int v) { return static_cast<std::uint16_t>(v); };
    store.set(page, col::OrganLeft, slot, word(rect.left));
    store.set(page, col::OrganTop, slot, word(rect.top));
    store.set(page, col::OrganWidth, slot, word(rect.width));
    store.set(page, col::OrganHeight, slot, word(rect.height));
}

bool clampOrganToPage(PageStore &store, int page, int slot, Size pageSize)
{
    const OrganRect before = organRect(store, page, slot);
    OrganRect r = before;
    // A position past the page is reset to 6, not pulled to the edge. Example: page 640 × 480 and
    // rect {700, 10, 0, 500} become {6, 10, 16, 480}.
    if (r.left > pageSize.width) {
        r.left = kRepairedPosition;
    }
    if (r.top > pageSize.height) {
        r.top = kRepairedPosition;
    }
    r.width = std::min(r.width, pageSize.width);
    r.height = std::min(r.height, pageSize.height);
    if (r.width == 0) {
        r.width = kRepairedSize;
    }
    if (r.height == 0) {
        r.height = kRepairedSize;
    }
    // Writes only when something changed, and the return value reports whether it did.
    if (r == before) {
        return false;
    }
    setOrganRect(store, page, slot, r);
    return true;
}

MoveBounds moveBounds(Size pageSize)
{
    // Allowed edges lie one pixel inside the canvas on each side, offset by kCanvasMargin.
    return {kCanvasMargin + 1, kCanvasMargin + 1, kCanvasMargin + pageSize.width - 1,
            kCanvasMargin + pageSize.height - 1};
}

OrganRect clampIntoBounds(OrganRect moved, const MoveBounds &bounds)
{
    // The right edge is tested before the left, so an organ wider than the bounds ends up at
    // bounds.left; the vertical tests work the same way.
    if (moved.right() > bounds.right) {
        moved.left = bounds.right - moved.width;
    }
    if (moved.left < bounds.left) {
        moved.left = bounds.left;
    }
    if (moved.bottom() > bounds.bottom) {
        moved.top = bounds.bottom - moved.height;
    }
    if (moved.top < bounds.top) {
        moved.top = bounds.top;
    }
    return moved;
}

OrganPosition handlePosition(Handle handle, const OrganRect &frame)
{
    // Three x positions: left − 2, centre − 2 and right − kHandleSize + 2; the tops follow the
    // same pattern.
    const int lefts[] = {frame.left - kHandleReach, frame.left + frame.width / 2 - kHandleReach,
                         frame.left + frame.width - kHandleSize + kHandleReach};
    const int tops[] = {frame.top - kHandleReach, frame.top + frame.height / 2 - kHandleReach,
                        frame.top + frame.height - kHandleSize + kHandleReach};
    // Column and row of each handle in the 3 x 3 grid around the frame.
    static constexpr int column[kHandleCount] = {0, 1, 2, 0, 2, 0, 1, 2};
    static constexpr int row[kHandleCount] = {0, 0, 0, 1, 1, 2, 2, 2};
    // The handle's index picks its column and row; indices 0..7 run row by row around the grid,
    // skipping the centre.
    const auto i = static_cast<int>(handle);
    return {lefts[column[i]], tops[row[i]]};
}

bool handleVisible(Handle handle, int organType, int lineDirection)
{
    if (!isLine(organType)) {
        return true;
    }
    // Direction 0 shows the top-left and bottom-right ends; any other value shows top-right and
    // bottom-left.
    return lineDirection == 0 ? handle == Handle::TopLeft || handle == Handle::BottomRight
                              : handle == Handle::TopRight || handle == Handle::BottomLeft;
}

namespace {

// The line end at the top-right handle: crossing the bottom edge turns the line over.
void lineTopRight(int t, const OrganRect &stored, ResizeResult &result)
{
    // t is the new top edge. Example: stored top 100, height 40, t = 150 gives −10, so the height
    // becomes 50, the top stays at 100 and the direction becomes 0.
    result.rect.height = stored.top + stored.height - t;
    if (result.rect.height < 0) {
        result.rect.height = t - stored.top;
        result.lineDirection = 0;
    } else {
        result.rect.top = t;
    }
}

// The line end at the bottom-right handle: crossing the top edge turns the line over.
void lineBottomRight(int t, const OrganRect &stored, ResizeResult &result)
{
    result.rect.height = stored.top + stored.height - t;
    // Snaps the top to an even distance from the canvas margin: t − margin = 7 becomes 6 + margin.
    result.rect.top = ((t - kCanvasMargin) / 2) * 2 + kCanvasMargin;
    result.lineDirection = 1;
}

} // namespace

std::optional<ResizeResult> resizeByHandle(Handle handle, OrganPosition handleAt,
                                           const OrganRect &stored, const OrganRect &frame,
                                           int organType, int lineDirection)
{
    // Pictures are never resized by handle.
    if (organType == organ::Picture) {
        return std::nullopt;
    }
    const int hx = handleAt.left;
    const int hy = handleAt.top;
    // Left and top extents come from the stored rect; right and bottom extents come from the
    // frame's origin.
    const int fromLeft = stored.left + stored.width - hx - kHandleReach;  // width, left edge moved
    const int fromTop = stored.top + stored.height - hy - kHandleReach;   // height, top edge moved
    const int toRight = hx - frame.left + kHandleReach;                   // width, right edge moved
    const int toBottom = hy - frame.top + kHandleReach;                   // height, bottom moved
    const bool line = isLine(organType);
    ResizeResult r{stored, lineDirection};
    bool applied = false;
    switch (handle) {
    case Handle::TopLeft:
        // Example: stored {100, 100, 50, 40} with the handle at (118, 108) gives fromLeft =
        // fromTop = 30 and rect {120, 110, 30, 30}, which is applied.
        r.rect = {hx + kHandleReach, hy + kHandleReach, fromLeft, fromTop};
        applied = fromLeft > kMinResized && fromTop > kMinResized;
        break;
    case Handle::Top:
        r.rect.top = hy + kHandleReach;
        r.rect.height = fromTop;
        applied = fromTop > kMinResized;
        break;
    case Handle::TopRight:
        // Width is at least 2; for a line the width is then applied with no minimum check.
        r.rect.width = std::max(toRight, 2);
        if (line) {
            lineTopRight(hy + kHandleReach, stored, r);
            applied = true;
        } else {
            r.rect.height = std::max(fromTop, 2);
            r.rect.top = hy + kHandleReach;
            applied = r.rect.width > kMinResized && r.rect.height > kMinResized;
        }
        break;
    case Handle::Left:
        r.rect.left = hx + kHandleReach;
        r.rect.width = fromLeft;
        applied = fromLeft > kMinResized;
        break;
    case Handle::Right:
        // The width is rounded down to even, but the threshold tests the unrounded value.
        r.rect.width = roundDownToEven(toRight);
        applied = toRight > kMinResized;
        break;
    case Handle::BottomLeft:
        r.rect.left = hx + kHandleReach;
        r.rect.width = fromLeft;
        r.rect.height = toBottom;
        applied = fromLeft > kMinResized && toBottom > kMinResized;
        break;
    case Handle::Bottom:
        r.rect.height = roundDownToEven(toBottom);
        applied = toBottom > kMinResized;
        break;
    case Handle::BottomRight:
        r.rect.width = std::max(roundDownToEven(toRight), 2);
        // A line dragged above its top turns over; other organs keep at least 2 pixels and round
        // down to even.
        if (line && toBottom < 0) {
            lineBottomRight(hy + kHandleReach, stored, r);
        } else {
            r.rect.height = std::max(roundDownToEven(toBottom), 2);
        }
        // Line resizes by this handle are always applied; other organs need both sides above
        // kMinResized.
        applied = line || (r.rect.width > kMinResized && r.rect.height > kMinResized);
        break;
    }
    if (!applied) {
        return std::nullopt;
    }
    return r;
}

bool keyStepAllowed(const OrganRect &rect, int dx, int dy, Size pageSize)
{
    const int first = kCanvasMargin + 1;
    // Refuses a step toward an edge the rect already touches; each axis is checked on its own, and
    // a zero step is always allowed.
    if ((dx < 0 && rect.left < first) || (dy < 0 && rect.top < first)) {
        return false;
    }
    if (dx > 0 && rect.right() >= pageSize.width + kCanvasMargin) {
        return false;
    }
    if (dy > 0 && rect.bottom() >= pageSize.height + kCanvasMargin) {
        return false;
    }
    return true;
}

} // namespace atelion
