#pragma once

#include "compiler/organ_context.h"
#include "organs/organ_catalogue.h"

#include <array>

// One encoder per organ type code: each appends the organ's record(s) to the open page block.
namespace atelion {

// Writes the records of the organ in c.slot, of type `type`.
using OrganEncoder = void (*)(OrganContext &c, int type);

// The encoder of every type code, chosen by the code's catalogue row; nullptr for the codes that
// write nothing (no bytes and no count).
const std::array<OrganEncoder, 256> &organEncoders();

// At most the bytes that the encoder writes for an organ of the type, a dynamic text's states
// not counted (dynamicTextStatesBound).
std::size_t organBytesBound(const OrganTypeRow &row);

// Whether the compiler has a record layout for the type (the types the catalogue encodes as
// Encoding::Record).
bool hasRecordLayout(int type);

// Lamps carry "0" and "1" for empty state texts; the page record keeps them afterwards. For the
// lamp in `slot` of the page.
void applyLampDefaults(PageStore &store, int page, int slot);

// The PLC bit address of a lamp, picture or bit switch under the Link 1 protocol.
std::uint32_t bitAddress(int protocol, std::uint16_t address, std::uint8_t operand);

} // namespace atelion
