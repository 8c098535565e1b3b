#pragma once

#include "params/device_lists.h"
#include "params/device_notation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// PLC operands as the organ dialogs enter them: which devices a link offers an organ, how far
// an address goes, and how a device's address is written (its notation).
namespace atelion {

// One device an organ can use. For word devices bitCount is 0.
struct OperandDevice
{
    std::string name;  // GBK, as the protocol database holds it
    long max = 0;      // highest address as stored (0 when the text is not a number)
    long bitCount = 0; // highest bit number; 0 a plain bit, -1 a hexadecimal-numbered device
    AddressNotation notation = AddressNotation::Decimal;
};

// The word or bit devices of a link (1 or 2) that an organ may store: the first
// kMaxDeviceKinds of the list, since the organ keeps the index in three bits.
std::vector<OperandDevice> wordDevices(const DeviceLists &lists, int link);
std::vector<OperandDevice> bitDevices(const DeviceLists &lists, int link);

// The entry a refilled device list selects: the remembered one when the list has it, else the
// last entry; -1 for an empty list.
int chooseDevice(int remembered, int count);

// An address lowered to the device's maximum (and never below 0).
long clampToMax(long value, long max);

AddressNotation notationOf(const OperandDevice &device);
// An operand as the engineer writes it: the device's name, the stored address in its notation
// and, on a device that numbers bits inside words, the bit ("X17", "D100", "X01F", "IR10.A").
std::string operandText(const OperandDevice &device, long stored, int bit);
// The address field losing the focus: an empty text reads as 0, a value above `max` becomes
// `max`; a text that is not a number in the notation gives nothing (the field keeps its
// previous address).
std::optional<long> readAddress(std::string_view text, AddressNotation notation, long max);

// The bit-number field is shown only for devices with a positive bit count.
bool showsBitNumber(const OperandDevice &device);
// The bit number an operand byte gets from the dialog: a plain bit device keeps the stored
// number, a hexadecimal device stores 15, others the shown number lowered to the bit count.
int bitNumberToStore(const OperandDevice &device, int shown, int stored);

} // namespace atelion
