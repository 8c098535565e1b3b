#pragma once

#include "organs/address_step.h"
#include "organs/organ_clipboard.h"

#include <functional>
#include <vector>

// The multiple copy: the copied organ repeated in a grid, each copy one gap beside the one
// before, its address counted up from copy to copy.
namespace atelion {

struct MultipleCopySettings
{
    int across = 2; // 1..10
    int down = 2;   // 1..10
    int gapX = 5;   // 1..50 pixels
    int gapY = 5;
    bool increaseAddress = true;
    bool acrossFirst = true; // rows first ("水平方向"), else columns first
};

struct MultipleCopyResult
{
    std::vector<int> newSlots; // the new organs in the order they were made
    bool noFreeSlot = false; // a paste found no slot; the copies after it were skipped
};

// Pastes the copies of clipboard slot `a` onto `page` (the original itself is not repeated:
// across x down - 1 copies). `made` reports the copies made in the current row or column.
MultipleCopyResult makeMultipleCopies(PageStore &store, int page, PageClipboard &clipboard, int a,
                                      Size display, const MultipleCopySettings &settings,
                                      const AddressLimits &limits,
                                      const std::function<void(int made)> &made = {});

} // namespace atelion
