#pragma once

#include "model/page_store.h"
#include "params/device_lists.h"
#include "params/register_limits.h"

#include <array>

// The address step of the multiple copy: each copy of an organ takes the next PLC address (or
// the next bit of the word) of its device, never past the device's maximum.
namespace atelion {

// What the step needs to know of both links: the device limits and the protocol index.
struct AddressLimits
{
    std::array<LinkLimits, 2> links;
    std::array<int, 2> protocol{};

    const LinkLimits &link(int n) const { return links[n == 2 ? 1 : 0]; }
    int protocolOf(int n) const { return protocol[n == 2 ? 1 : 0]; }
};

AddressLimits addressLimits(const DeviceLists &lists, const PageStore &store);

// IncreaseAddress: steps the operand of the organ in `slot` by its type's rule. Bit organs
// (text, lamp, bit switch and the picture with its own bit operand) count the bit inside the
// word or the address, octal on the devices that number that way; word organs count the
// register; the others are left alone.
void IncreaseAddress(PageStore &store, int page, int slot, const AddressLimits &limits);

// The next address on an octal-numbered device: every digit carries at 8 (777 -> 1000).
long nextOctalAddress(long address);

// Whether a bit device of a link (1 or 2) numbers its addresses in octal under the link's
// protocol.
bool isOctalBitDevice(const AddressLimits &limits, int link, int device);

} // namespace atelion
