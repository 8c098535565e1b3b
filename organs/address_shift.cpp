/*
 * Shifts the PLC addresses of one device across a set of organs in two passes. planAddressShift
 * turns each matching operand into a running index through the device's Numbering, adds the step
 * and converts the index back. It files each result as a change or a refusal. applyAddressShift
 * then writes the changes into the column that holds the address and into the bit nibble of the
 * operand byte, and writes nothing if any refusal exists. organsOnPages gathers the slots the
 * planner takes.
 */
#include "organs/address_shift.h"

#include "organs/organ_catalogue.h"
#include "organs/organ_operand.h"
#include "organs/organ_types.h"
#include "organs/organ_uses.h"

#include <limits>
#include <optional>

namespace atelion {
namespace {

constexpr int kBitMask = 0x0F;

// How one device counts: a shift works on the running number of an operand (the n-th address,
// or the n-th bit when bits are counted inside words) and writes it back the same way.
struct Numbering
{
    AddressNotation notation = AddressNotation::Decimal;
    long bitsPerWord = 0; // 0: the address alone is the operand
    // This is the largest address, not index, and it is compared after the index is converted
    // back.
    long max = 0;
};

long limitAt(const std::vector<long> &limits, int device)
{
    // A device outside the list counts as limit 0, so every shifted address above 0 is refused.
    return device >= 0 && device < static_cast<int>(limits.size()) ? limits[device] : 0;
}

Numbering numberingOf(const AddressLimits &limits, const ShiftDevice &d)
{
    const LinkLimits &link = limits.link(d.link);
    if (d.kind == DeviceKind::Word) {
        return {link.wordNotationOf(d.device), 0, limitAt(link.wordMax, d.device)};
    }
    const long bitCount = limitAt(link.bitCount, d.device);
    if (bitCount > 0) {
        // The bit count is the highest bit number, as in the address step, so a count of 15 gives
        // bits 0..15 and 16 bits per word.
        return {AddressNotation::Decimal, bitCount + 1, limitAt(link.bitMax, d.device)};
    }
    return {link.bitNotationOf(d.device), 0, limitAt(link.bitMax, d.device)};
}

std::optional<long> toIndex(const ShiftOperand &op, const Numbering &n)
{
    if (n.bitsPerWord > 0) {
        // Example: with 16 bits per word, address 3 bit 5 is index 53.
        return op.address * n.bitsPerWord + op.bit;
    }
    // When addressIndex gives nothing, shifted turns the operand into a refusal.
    return addressIndex(op.address, n.notation);
}

ShiftOperand fromIndex(long index, const Numbering &n)
{
    if (n.bitsPerWord > 0) {
        // This is the inverse of toIndex: with 16 bits per word, index 53 is address 3 bit 5.
        return {index / n.bitsPerWord, static_cast<int>(index % n.bitsPerWord)};
    }
    return {storedAddress(index, n.notation), -1};
}

// Where `by` steps take an operand, or nothing when that leaves the device or the field.
std::optional<ShiftOperand> shifted(const ShiftOperand &from, long by, const Numbering &n,
                                    long fieldMax)
{
    const std::optional<long> index = toIndex(from, n);
    // A negative result is refused before conversion, so fromIndex only sees indices of 0 or more.
    if (!index || *index + by < 0) {
        return std::nullopt;
    }
    const ShiftOperand to = fromIndex(*index + by, n);
    // Only the address needs checking, because the modulo in fromIndex keeps the bit below
    // bitsPerWord.
    if (to.address > n.max || to.address > fieldMax) {
        return std::nullopt;
    }
    return to;
}

bool onDevice(const OrganUse &use, const ShiftDevice &d)
{
    // A word device matches only word operands and a bit device only bit operands, on the same
    // link and device number.
    const OperandKind wanted = d.kind == DeviceKind::Word ? OperandKind::Word : OperandKind::Bit;
    return use.kind == wanted && use.link == d.link && use.device == d.device;
}

// The largest number the column holding an address can store.
long fieldMax(OrganColumn field)
{
    // The two value columns are written as 32-bit words, and the other columns hold 16 bits.
    return field == OrganColumn::ValueA || field == OrganColumn::ValueB
               ? std::numeric_limits<std::int32_t>::max()
               : std::numeric_limits<std::uint16_t>::max();
}

void writeField(PageStore &store, const OrganAt &at, OrganColumn field, long value)
{
    // Values that pass fieldMax fit into 16 bits for the 16-bit columns.
    const auto word = static_cast<std::uint16_t>(value);
    switch (field) {
    case OrganColumn::ValueA:
        store.set(at.page, col::OrganValueA, at.slot, static_cast<std::uint32_t>(value));
        break;
    case OrganColumn::ValueB:
        store.set(at.page, col::OrganValueB, at.slot, static_cast<std::uint32_t>(value));
        break;
    case OrganColumn::ParamA:
        store.set(at.page, col::OrganParamA, at.slot, word);
        break;
    case OrganColumn::ParamB:
        store.set(at.page, col::OrganParamB, at.slot, word);
        break;
    case OrganColumn::Flags:
        store.set(at.page, col::OrganFlags, at.slot, word);
        break;
    default:
        // Address and any other column write the operand address.
        store.set(at.page, col::OrganAddress, at.slot, word);
        break;
    }
}

} // namespace

std::vector<OrganAt> organsOnPages(const PageStore &store, int first, int last)
{
    std::vector<OrganAt> organs;
    // The range is clamped to pages 1..kMaxPage, and a slot with organ type 0 holds no organ.
    for (int page = std::max(first, 1); page <= std::min(last, kMaxPage); ++page) {
        if (!store.IsPageUsed(page)) {
            continue;
        }
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (store.organType(page, slot) != 0) {
                organs.push_back({page, slot});
            }
        }
    }
    return organs;
}

ShiftPlan planAddressShift(const PageStore &store, const AddressLimits &limits,
                           const ShiftDevice &device, long by, std::span<const OrganAt> organs)
{
    const Numbering numbering = numberingOf(limits, device);
    ShiftPlan plan;
    for (const OrganAt &at : organs) {
        const int type = store.organType(at.page, at.slot);
        // Only the operands the organ uses: an unused bit of a text or picture stays as stored.
        for (const OrganUse &use : organUses(store, at.page, at.slot)) {
            if (!onDevice(use, device)) {
                continue;
            }
            // The bit is kept only for bit-in-word numbering; otherwise -1 makes toIndex count by
            // address alone.
            const int bit = numbering.bitsPerWord > 0 && use.kind == OperandKind::Bit ? use.bit : -1;
            ShiftChange change{at, type, use.column, {use.address, bit}, {}};
            // A stored bit beyond the device's bit count cannot be counted from.
            const bool bitValid = bit < 0 || bit < numbering.bitsPerWord;
            const auto to =
                bitValid ? shifted(change.from, by, numbering, fieldMax(use.column)) : std::nullopt;
            if (to) {
                change.to = *to;
                plan.changes.push_back(change);
            } else {
                plan.refusals.push_back(change);
            }
        }
    }
    return plan;
}

void applyAddressShift(PageStore &store, const ShiftPlan &plan)
{
    // A plan with refusals is all or nothing, so not even the valid changes are written.
    if (!plan.refusals.empty()) {
        return;
    }
    for (const ShiftChange &c : plan.changes) {
        const OrganAt &at = c.organ;
        writeField(store, at, c.field, c.to.address);
        if (c.to.bit >= 0) {
            // Only the low nibble is replaced: operand 0x35 with bit 9 becomes 0x39.
            const std::uint8_t operand = store.get(at.page, col::OrganOperand, at.slot);
            store.set(at.page, col::OrganOperand, at.slot,
                      static_cast<std::uint8_t>((operand & ~kBitMask) | (c.to.bit & kBitMask)));
        }
    }
}

} // namespace atelion
