#pragma once

#include <cstdint>

// What the image's packed words can carry of an organ's PLC operand. The record layouts are the
// panel's and stay as they are; where a field of a packed word is narrower than what the store
// holds, the organ would reach the panel as another device or bit, so the compile check refuses
// it and the dialogs do not offer it.
namespace atelion {

// How many device kinds (the first ones of a link's list) the record of an organ type carries.
// Lamp and picture put bit 2 of the device index on the negative-logic (visibility) bit, the
// bit switch on its password bit, and the register keeps the two low bits only; every other
// type carries all eight.
int carriedDeviceKinds(int type);

// Whether a lamp's, picture's or bit switch's bit address fits the low 16 bits of its packed
// word (beyond, it runs into the bit number, link and device fields).
bool bitAddressFits(int protocol, std::uint16_t address, std::uint8_t operand);

// Whether a register organ's device index runs into its password flag (both use bit 31 of the
// packed word, so device 2 or 3 with password protection reaches the panel as device 0 or 1
// without it).
bool registerPasswordCollides(std::uint8_t operand, std::uint16_t flags);

} // namespace atelion
