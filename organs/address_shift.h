#pragma once

#include "organs/address_step.h"
#include "organs/organ_fields.h"

#include <span>
#include <string>
#include <vector>

// Moving a block of PLC addresses: N added to every address of one device, counted the way the
// multiple copy's address step counts (octal devices carry at 8, bits inside a word carry into
// the next word). Planned first, so that a shift that would take an organ out of the device's
// range is refused whole.
namespace atelion {

enum class DeviceKind { Word, Bit };

// One device of one link's word or bit list.
struct ShiftDevice
{
    DeviceKind kind = DeviceKind::Word;
    int link = 1; // 1 or 2
    int device = 0;
};

struct OrganAt
{
    int page = 0;
    int slot = 0;
};

// The register field of an organ that changes: the operand address, or one of a shape's
// horizontal-move and vertical-move registers.
// An operand as written for the user: address and, on a bit-in-word device, the bit.
struct ShiftOperand
{
    long address = 0;
    int bit = -1; // -1: the device has no bit inside a word
};

struct ShiftChange
{
    OrganAt organ;
    int type = 0;
    OrganColumn field = OrganColumn::Address; // the column that holds the address
    ShiftOperand from;
    ShiftOperand to; // meaningless for a refusal
};

struct ShiftPlan
{
    std::vector<ShiftChange> changes;
    std::vector<ShiftChange> refusals; // organs that would leave the device's range
    bool applicable() const { return refusals.empty() && !changes.empty(); }
};

// The organs in use on the existing pages among first..last, in page and slot order.
std::vector<OrganAt> organsOnPages(const PageStore &store, int first, int last);

// Every register field of `organs` that uses `device`, and where `by` steps take it. A result
// below 0 or above the device's maximum (or beyond what the field holds) is a refusal.
ShiftPlan planAddressShift(const PageStore &store, const AddressLimits &limits,
                           const ShiftDevice &device, long by, std::span<const OrganAt> organs);

// Writes the changes of a plan without refusals; a plan with refusals changes nothing.
void applyAddressShift(PageStore &store, const ShiftPlan &plan);


} // namespace atelion
