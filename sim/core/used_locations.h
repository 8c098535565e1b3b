#pragma once

#include "model/page_store.h"
#include "sim/core/bit_operand.h"
#include "sim/core/macro_program.h"

#include <set>
#include <span>

// Every register and bit a laid-back image reads or writes: the organs of all pages, the macro,
// the alarms and the page-exchange registers. The memory panel lists them; the online link reads
// them from the device.
namespace atelion::sim {

struct UsedLocations
{
    std::set<Location> words;
    std::set<Location> bits;
};

UsedLocations usedLocations(const PageStore &store, std::span<const MacroInstruction> macro,
                            const BitDeviceShape &shape);

} // namespace atelion::sim
