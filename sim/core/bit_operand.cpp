/*
 * Locates an organ's bit from its page slot: the operand byte gives device index, link (Link 2
 * when its high bit is set) and bit number; OrganAddress gives the address.
 */
#include "sim/core/bit_operand.h"

#include "organs/organ_types.h"

namespace atelion::sim {

Location organBit(const PageStore &store, int page, int slot, const BitDeviceShape &shape)
{
    const std::uint8_t op = store.get(page, col::OrganOperand, slot);
    const int device = deviceCode(OrganOperand::device(op), OrganOperand::highBit(op) ? 2 : 1);
    return shape.locate(device, store.get(page, col::OrganAddress, slot), OrganOperand::low(op));
}

} // namespace atelion::sim
