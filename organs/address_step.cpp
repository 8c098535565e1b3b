#include "organs/address_step.h"

#include "model/settings_record.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_types.h"

#include <algorithm>

namespace atelion {
namespace {

// Protocols whose bit devices 3 and 4 are numbered in octal (X and Y of the Mitsubishi PLCs).
constexpr int kOctalProtocols[] = {0, 1, 2, 11};
constexpr int kOctalDevices[] = {3, 4};
constexpr int kDecimalBase = 10;
constexpr int kOctalBase = 8;

bool contains(std::span<const int> values, int v)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

// A limit the device list does not give counts as 0.
long limitAt(const std::vector<long> &limits, int device)
{
    return device >= 0 && device < static_cast<int>(limits.size()) ? limits[device] : 0;
}

std::uint16_t clampAddress(long address, long max)
{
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
        int bit = OrganOperand::low(operand) + 1;
        if (bit > maxBit) {
            bit = 0;
            address = std::min(address + 1, maxAddr);
        }
        store.set(page, col::OrganOperand, slot,
                  static_cast<std::uint8_t>((operand & 0xF0) | (bit & 0x0F)));
    } else {
        address = isOctalBitDevice(limits, ref.link, ref.device) ? nextOctalAddress(address)
                                                                 : address + 1;
    }
    store.set(page, col::OrganAddress, slot, clampAddress(address, maxAddr));
}

void stepWord(PageStore &store, int page, int slot, OperandRef ref, const AddressLimits &limits)
{
    const long maxAddr = limitAt(limits.link(ref.link).wordMax, ref.device);
    const long address = store.get(page, col::OrganAddress, slot) + 1;
    store.set(page, col::OrganAddress, slot, clampAddress(address, maxAddr));
}

} // namespace

AddressLimits addressLimits(const DeviceLists &lists, const PageStore &store)
{
    AddressLimits limits;
    limits.links = {linkLimits(lists.link(1)), linkLimits(lists.link(2))};
    limits.protocol = {get(store, settings::Link1Protocol), get(store, settings::Link2Protocol)};
    return limits;
}

long nextOctalAddress(long address)
{
    long next = address + 1;
    for (long place = 1; place <= next; place *= kDecimalBase) {
        if ((next / place) % kDecimalBase >= kOctalBase) {
            next += (kDecimalBase - kOctalBase) * place;
        }
    }
    return next;
}

bool isOctalBitDevice(const AddressLimits &limits, int link, int device)
{
    return contains(kOctalProtocols, limits.protocolOf(link)) && contains(kOctalDevices, device);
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
