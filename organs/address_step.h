#pragma once

#include "model/page_store.h"
#include "params/register_limits.h"

#include <array>

// The address step of the multiple copy: each copy of an organ takes the next PLC address (or
// the next bit of the word) of its device, never past the device's maximum.
namespace atelion {

// What the step needs to know of both links: the device limits and notations.
struct AddressLimits
{
    std::array<LinkLimits, 2> links;

    const LinkLimits &link(int n) const { return links[n == 2 ? 1 : 0]; }
};

AddressLimits addressLimits(const DeviceLists &lists);

// IncreaseAddress: steps the operand of the organ in `slot` by its type's rule. Bit organs
// (text, lamp, bit switch and the picture with its own bit operand) count the bit inside the
// word or the address; word organs count the register; both in the device's notation (octal
// devices carry at 8). The others are left alone.
void IncreaseAddress(PageStore &store, int page, int slot, const AddressLimits &limits);

} // namespace atelion
