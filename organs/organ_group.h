#pragma once

#include "organs/organ_geometry.h"

#include <array>
#include <string>
#include <vector>

// A group of organs on one page: which organs a rubber band takes, the box around them, the
// group frame's hint, the corner markers, the alignment to the first member and moving the
// group as a whole. Rectangles are window coordinates as stored.
namespace atelion {

// The members in their order and the box around them.
struct OrganGroup
{
    std::vector<int> members; // the first is the reference that alignment follows
    OrganRect box;

    bool empty() const { return members.empty(); }
    int reference() const { return members.empty() ? -1 : members.front(); }
};

// The organs lying inside the band, in slot order: an organ touching the band's right or bottom
// edge is outside.
std::vector<int> organsInside(const PageStore &store, int page, const OrganRect &band);

// The group of these members in their order, with the box around them.
OrganGroup makeGroup(const PageStore &store, int page, std::vector<int> members);

// The group frame's hint: each member as two upper-case hexadecimal digits ("03118C").
std::string groupHint(const std::vector<int> &members);

// Top-left corners of an organ's four markers, corners 0..3 (inside the organ's corners).
std::array<OrganPosition, 4> markerPositions(const OrganRect &organ);

// The nine alignment modes of the alignment bar, in their button order.
enum class Alignment {
    Left = 1,
    HorizontalCentre,
    Right,
    Top,
    VerticalCentre,
    Bottom,
    SameWidth,
    SameHeight,
    SameSize
};
inline constexpr int kAlignmentModes = 9;

// Aligns every member to the first. A result outside the page (a negative position wraps in the
// 16-bit column) is put back with the clamp of opening a page, so the page compiles as shown.
void alignGroup(PageStore &store, int page, const std::vector<int> &members, Alignment mode,
                Size pageSize);

// Moves every member by (dx, dy), locked or not.
void moveGroup(PageStore &store, int page, const std::vector<int> &members, int dx, int dy);

// One arrow-key step of a group, measured on its frame: refused at the page edges.
bool groupStepAllowed(const OrganRect &frame, int dx, int dy, Size pageSize);

} // namespace atelion
