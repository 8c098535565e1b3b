#pragma once

#include "model/page_store.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_fields.h"

#include <cstdint>
#include <vector>

// The PLC registers and bits an organ uses: the one answer that the register lookup, the
// used-data preview, the address shift and the simulator share. Only what the panel really reads
// or writes is listed: a text or picture organ's bit only when a bit switches it, a register
// organ's limit registers only when they are indirect and the entry permitted, a bar's full and
// zero registers only when indirect, a shape's registers only where its options switch them on.
namespace atelion {

// What the use is for, in the organ's own terms.
enum class UseRole : std::uint8_t {
    Value,       // the organ's operand: the register shown or the bit switched
    UpperLimit,  // register organ: entry limits held in registers
    LowerLimit,
    KeyRegister, // register organ: the register that hides it or shows asterisks
    FullScale,   // bar: full and zero values held in registers
    ZeroScale,
    MoveX,       // rectangle and ellipse: moved and shown by registers
    MoveY,
    Visibility,
};

struct OrganUse
{
    OperandKind kind = OperandKind::Word; // Word or Bit
    int link = 1;                         // 1 or 2
    int device = 0;   // index into the link's word-device or bit-device list
    long address = 0; // as stored (an octal device keeps its digits as written)
    // The bit number stored with a bit operand (bits 0..3 of OrganOperand); it means something
    // only on a device that counts bits inside words.
    int bit = 0;
    int registers = 1; // consecutive registers from `address`: 2 for 32-bit values, n for a text
    OrganColumn column = OrganColumn::Address; // where `address` is stored
    UseRole role = UseRole::Value;

    // Whether the use covers register `a` of its word device.
    bool coversRegister(long a) const { return a >= address && a < address + registers; }
};

// The uses of the organ in one slot, the main operand first; empty for an empty slot and for
// types without a PLC operand.
std::vector<OrganUse> organUses(const PageStore &store, int page, int slot);

} // namespace atelion
