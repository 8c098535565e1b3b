#pragma once

#include "compiler/organ_context.h"

// One encoder per organ type code: each appends the organ's record(s) to the open page block.
namespace atelion {

// Writes the records of the organ in c.slot; codes without an encoder write nothing.
void encodeOrgan(OrganContext &c, int type);

// Whether the compiler has a record layout for the type (the types the catalogue encodes as
// Encoding::Record).
bool hasRecordLayout(int type);

// Lamps carry "0" and "1" for empty state texts; the page record keeps them afterwards.
void applyLampDefaults(PageStore &store, int page);

// The PLC bit address of a lamp, picture or bit switch under the Link 1 protocol.
std::uint32_t bitAddress(int protocol, std::uint16_t address, std::uint8_t operand);

} // namespace atelion
