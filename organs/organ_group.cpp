/*
 * Works on one page's organs through PageStore: organsInside picks the slots a rubber band
 * encloses, makeGroup puts a slot list together with the box around it, and groupHint and
 * markerPositions give the text and corners the group frame shows. alignGroup and moveGroup
 * rewrite OrganLeft, OrganTop, OrganWidth or OrganHeight member by member, reading each rectangle
 * back with organRect first. groupStepAllowed decides an arrow step from the frame alone, without
 * reading the store.
 */
#include "organs/organ_group.h"

#include "organs/organ_types.h"

#include <algorithm>
#include <cstdio>

namespace atelion {
namespace {

// The start of the box search: larger than any page.
constexpr int kBoxStartLeft = 1280;
constexpr int kBoxStartTop = 1024;

// Keeps only the low 16 bits of the column value, so -3 is stored as 65533.
std::uint16_t wrap(int value)
{
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::vector<int> organsInside(const PageStore &store, int page, const OrganRect &band)
{
    std::vector<int> inside;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // A type code of 0 marks an empty slot, which is never taken.
        if (store.organType(page, slot) == 0) {
            continue;
        }
        const OrganRect r = organRect(store, page, slot);
        // The right and bottom tests are strict: with a band at left 10, width 100 (right 110), an
        // organ at left 20, width 90 ends at 110 and is left out.
        if (r.left >= band.left && r.right() < band.right() && r.top >= band.top &&
            r.bottom() < band.bottom()) {
            inside.push_back(slot);
        }
    }
    return inside;
}

OrganGroup makeGroup(const PageStore &store, int page, std::vector<int> members)
{
    int left = kBoxStartLeft, top = kBoxStartTop, right = 0, bottom = 0;
    for (int slot : members) {
        const OrganRect r = organRect(store, page, slot);
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
    OrganGroup group{std::move(members), {}};
    // With no members the min/max search never runs, and the box would come out as 0 - 1280 wide;
    // it keeps its all-zero default instead.
    if (!group.empty()) {
        group.box = {left, top, right - left, bottom - top};
    }
    return group;
}

std::string groupHint(const std::vector<int> &members)
{
    std::string hint;
    for (int slot : members) {
        char digits[3];
        // "%02X" of a value masked to 0xFF is always two digits, which with the terminator fills
        // the three-byte buffer exactly: slot 17 gives "11", slot 140 gives "8C".
        std::snprintf(digits, sizeof digits, "%02X", slot & 0xFF);
        hint += digits;
    }
    return hint;
}

std::array<OrganPosition, 4> markerPositions(const OrganRect &r)
{
    // The corners are pulled in by kHandleSize so each marker lies inside the organ: left 100,
    // width 40 puts the right markers at 135.
    const int right = r.left + r.width - kHandleSize;
    const int bottom = r.top + r.height - kHandleSize;
    return {{{r.left, r.top}, {right, r.top}, {r.left, bottom}, {right, bottom}}};
}

void alignGroup(PageStore &store, int page, const std::vector<int> &members, Alignment mode,
                Size pageSize)
{
    if (members.empty()) {
        return;
    }
    // The reference is read once before the loop, so rewriting the first member, which the loop
    // also visits, cannot shift the others.
    const OrganRect ref = organRect(store, page, members.front());
    for (int slot : members) {
        const OrganRect r = organRect(store, page, slot);
        const auto set = [&](Column<std::uint16_t> c, int v) { store.set(page, c, slot, wrap(v)); };
        switch (mode) {
        case Alignment::Left: set(col::OrganLeft, ref.left); break;
        case Alignment::HorizontalCentre:
            set(col::OrganLeft, ref.left + ref.width / 2 - r.width / 2);
            break;
        case Alignment::Right: set(col::OrganLeft, ref.left + ref.width - r.width); break;
        case Alignment::Top: set(col::OrganTop, ref.top); break;
        case Alignment::VerticalCentre:
            set(col::OrganTop, ref.top + ref.height / 2 - r.height / 2);
            break;
        case Alignment::Bottom: set(col::OrganTop, ref.top + ref.height - r.height); break;
        case Alignment::SameWidth: set(col::OrganWidth, ref.width); break;
        case Alignment::SameHeight: set(col::OrganHeight, ref.height); break;
        case Alignment::SameSize:
            set(col::OrganWidth, ref.width);
            set(col::OrganHeight, ref.height);
            break;
        }
        // Runs for every member and every mode, so a size taken from the reference that is too
        // large for the page is cut back here as well.
        clampOrganToPage(store, page, slot, pageSize);
    }
}

void moveGroup(PageStore &store, int page, const std::vector<int> &members, int dx, int dy)
{
    for (int slot : members) {
        const OrganRect r = organRect(store, page, slot);
        // No clamping follows, so a step past 0 wraps; the bounds come from groupStepAllowed on
        // the frame.
        store.set(page, col::OrganLeft, slot, wrap(r.left + dx));
        store.set(page, col::OrganTop, slot, wrap(r.top + dy));
    }
}

bool groupStepAllowed(const OrganRect &frame, int dx, int dy, Size pageSize)
{
    // The left and top bounds are the canvas margin: a frame at left 5 cannot step left, one at 6
    // can. Only the directions the step actually moves in are tested, so dx 0 never blocks on a
    // horizontal edge.
    if ((dx < 0 && frame.left <= kCanvasMargin) || (dy < 0 && frame.top <= kCanvasMargin)) {
        return false;
    }
    // On a page 320 wide, a frame whose right edge is at 325 (320 + margin) may not step right.
    if (dx > 0 && frame.right() >= pageSize.width + kCanvasMargin) {
        return false;
    }
    if (dy > 0 && frame.bottom() >= pageSize.height + kCanvasMargin) {
        return false;
    }
    return true;
}

} // namespace atelion
