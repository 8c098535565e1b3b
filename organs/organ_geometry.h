#pragma once

#include "model/page_store.h"
#include "organs/organ_placement.h"

#include <optional>

// Geometry rules of the page editor that need no window: clamping a slot onto its page, the
// bounds a dragged organ stays in, the eight resize handles and the arrow-key step. Positions
// are window coordinates (page pixel + kCanvasMargin), as OrganLeft/OrganTop store them.
namespace atelion {

struct OrganRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const OrganRect &, const OrganRect &) = default;
};

OrganRect organRect(const PageStore &store, int page, int slot);
void setOrganRect(PageStore &store, int page, int slot, const OrganRect &rect);

// The repair made when a slot's controls are created: positions past the page go back to 6,
// sizes past it are cut to it, a zero size becomes 16. Returns whether the record changed.
bool clampOrganToPage(PageStore &store, int page, int slot, Size pageSize);

// Where a dragged organ's edges may go: one pixel inside the page on every side.
struct MoveBounds
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
MoveBounds moveBounds(Size pageSize);

// A dragged rectangle put back inside the bounds: flush at the right or bottom bound when it
// passes them, then at the left or top bound (so a rectangle wider than the page sits left).
OrganRect clampIntoBounds(OrganRect moved, const MoveBounds &bounds);

// The resize handles, Shape2 .. Shape9 in that order.
enum class Handle { TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight };
inline constexpr int kHandleCount = 8;
inline constexpr int kHandleSize = 5;

// Top-left corner of a handle around the selection frame `frame`.
OrganPosition handlePosition(Handle handle, const OrganRect &frame);

// Which handles a selected organ shows: a line only its two end handles, by its direction.
bool handleVisible(Handle handle, int organType, int lineDirection);

struct ResizeResult
{
    OrganRect rect;
    int lineDirection = 0; // OrganOptionB of a line
};

// One movement step of a handle whose top-left corner is now at `handleAt` (already clamped
// like a moved organ). `stored` is the organ's stored geometry, `frame` the selection frame.
// Returns nothing when the step is not applied (too small, a picture); locked organs are the
// caller's to refuse.
std::optional<ResizeResult> resizeByHandle(Handle handle, OrganPosition handleAt,
                                           const OrganRect &stored, const OrganRect &frame,
                                           int organType, int lineDirection);

// One arrow-key step of one pixel (dx, dy each -1, 0 or 1) of a single organ: refused at the
// page edges; a locked organ moves like any other.
bool keyStepAllowed(const OrganRect &rect, int dx, int dy, Size pageSize);

} // namespace atelion
