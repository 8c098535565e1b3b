#pragma once

#include "model/page_store.h"

#include <vector>

// The register lookup: every organ of the project that uses one PLC address of one device.
namespace atelion {

// The lookup's kinds: "Word 寄存器", "bit 寄存器", "其 它" (the function keys' page IDs).
enum class LookupKind { Word, Bit, Other };

struct LookupQuery
{
    LookupKind kind = LookupKind::Word;
    int link = 1;   // 1 or 2
    int device = 0; // index into the link's device list of the kind
    long address = 0;
};

struct LookupHit
{
    int page = 0;
    int slot = 0;
    friend bool operator==(const LookupHit &, const LookupHit &) = default;
};

// Pages 1..240 in use, slots in order. An organ matches when it uses the address (organUses):
// a bit on its address whatever its bit number inside a word, a register anywhere in the
// registers a use covers (the second register of a 32-bit value, the registers of a text).
std::vector<LookupHit> findRegister(const PageStore &store, const LookupQuery &query);

} // namespace atelion
