#pragma once

#include "params/device_notation.h"

#include <cstdint>

// Which PLC bit raises alarm k: the alarm kind is one of the first two bit devices of Link 1.
// Kind 0 reads the device as 16-bit words from the start (alarm k is bit k mod 16 of word
// start + k / 16), kind 1 takes one address of the device per alarm from the start. The
// dialog names these bits and the simulator watches them, both from here.
namespace atelion {

inline constexpr int kAlarmWordKind = 0;
inline constexpr int kAlarmBitsPerWord = 16;

// The shape of the alarm's bit device.
struct AlarmDevice
{
    AddressNotation notation = AddressNotation::Decimal;
    bool bitsInWords = false; // the device numbers bits inside words ("IR10.3")
};

// An alarm's bit: a stored address (in the device's notation) and, on a device that numbers
// bits inside words, the bit number; -1 otherwise.
struct AlarmBit
{
    long address = 0;
    int bit = -1;
};

AlarmBit alarmBit(int kind, long start, int k, const AlarmDevice &device);

} // namespace atelion
