/*
 * Performs the address step of the multiple copy. IncreaseAddress looks up the organ's type row,
 * reads its operand reference and hands bit operands to stepBit and word operands to stepWord.
 * Each of these reads the device's limits, advances the stored address in the device's notation
 * and writes it back clamped to 0..max. addressLimits builds those limits for links 1 and 2.
 */
#include "organs/address_step.h"

#include "organs/organ_catalogue.h"
#include "organs/organ_types.h"

#include <algorithm>

namespace atelion {
namespace {

// A limit the device list does not give counts as 0.
long limitAt(const std::vector<long> &limits, int device)
{
    return device >= 0 && device < static_cast<int>(limits.size()) ? limits[device] : 0;
}

std::uint16_t clampAddress(long address, long max)
{
    // A negative or missing maximum clamps every address to 0.
    return static_cast<std::uint16_t>(std::clamp<long>(address, 0, std::max<long>(max, 0)));
}

void stepBit(PageStore &store, int page, int slot, OperandRef ref, const AddressLimits &limits)
{
    const LinkLimits &link = limits.link(ref.link);
    const long maxAddr = limitAt(link.bitMax, ref.device);
    const long maxBit = limitAt(link.bitCount, ref.device);
    const std::uint8_t operand = store.get(page, col::OrganOperand, slot);
    long address = store.get(page, col::OrganAddress, slot);
    if (maxBit > 0) {
        // The bit is the low nibble plus one; with a bit count of 15, bit 15 becomes 16, wraps to
        // 0 and carries into the address.
        int bit = OrganOperand::low(operand) + 1;
        if (bit > maxBit) {
            bit = 0;
            // At the last address the carry is capped, so the bit wraps to 0 on the same word.
            address = std::min(address + 1, maxAddr);
        }
        // The high nibble of the operand byte is kept, and only the bit is replaced.
        store.set(page, col::OrganOperand, slot,
                  static_cast<std::uint8_t>((operand & 0xF0) | (bit & 0x0F)));
    } else {
        address = nextStoredAddress(address, link.bitNotationOf(ref.device));
    }
    store.set(page, col::OrganAddress, slot, clampAddress(address, maxAddr));
}

void stepWord(PageStore &store, int page, int slot, OperandRef ref, const AddressLimits &limits)
{
    const LinkLimits &link = limits.link(ref.link);
    const long maxAddr = limitAt(link.wordMax, ref.device);
    const long address = nextStoredAddress(store.get(page, col::OrganAddress, slot),
                                           link.wordNotationOf(ref.device));
    store.set(page, col::OrganAddress, slot, clampAddress(address, maxAddr));
}

} // namespace

AddressLimits addressLimits(const DeviceLists &lists)
{
    return {{linkLimits(lists.link(1)), linkLimits(lists.link(2))}};
}

void IncreaseAddress(PageStore &store, int page, int slot, const AddressLimits &limits)
{
    const OrganTypeRow &row = organRow(store.organType(page, slot));
    // Shapes keep the register that shows or hides them.
    if (row.check == CheckGroup::Shape) {
        return;
    }
    const OperandRef ref = operandOf(row.operandField, store.get(page, col::OrganOperand, slot),
                                     store.get(page, col::OrganFlags, slot));
    switch (row.operand) {
    case OperandKind::Bit:
        stepBit(store, page, slot, ref, limits);
        break;
    case OperandKind::Word:
        stepWord(store, page, slot, ref, limits);
        break;
    case OperandKind::None:
        break;
    }
}

} // namespace atelion
