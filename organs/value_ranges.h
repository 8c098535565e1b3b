#pragma once

#include <cstdint>
#include <string>

// The value ranges of the register, trend and bar dialogs and the register organ's own words:
// limit ranges by data type and sign, the sample text of the preview, the flags word.
namespace atelion {

inline constexpr long kMax16Bit = 65535;
inline constexpr long kMax32Bit = 999999999;
inline constexpr long kMinSigned16Bit = -32768;
inline constexpr long kMaxSigned16Bit = 32767;

struct ValueRange
{
    long min = 0;
    long max = 0;
    long clamp(long v) const { return v < min ? min : (v > max ? max : v); }
    // "min ~ max", the hint of the field.
    std::string hint() const;
    friend bool operator==(const ValueRange &, const ValueRange &) = default;
};

// A direct limit of the register organ by data type (32 bit when set) and sign.
ValueRange directLimitRange(bool is32Bit, bool isSigned);
// The upper limit field: a direct constant, or a register number of the device when indirect.
ValueRange upperLimitRange(bool indirect, bool is32Bit, bool isSigned, long deviceMax);
// The full and zero values of trend and bar: 65535 for 16 bit, 999999999 for 32 bit.
long fullScaleMax(bool is32Bit);

// Register organ: digits 1..10, decimals 0..9.
inline constexpr int kMinDigits = 1;
inline constexpr int kMaxDigits = 10;
inline constexpr int kMaxDecimals = 9;
// The panel takes at most 9 digits on entry.
inline constexpr int kMaxEntryDigits = 9;

// The sample value the preview shows: the first `digits` of 1234567890 with a decimal point
// before the last `decimals`, "0" in front of the point when all are decimals, "-" in front
// when signed.
std::string registerSampleText(int digits, int decimals, bool isSigned);

// Data type 1 in bits 0..3 of the operand byte of register, trend and bar organs: a 32-bit value
// over two registers (0 is 16 bit).
inline constexpr int kDataType32Bit = 1;
// Bit 2 of the register organ's OrganFlags: the lower limit is held in a register.
inline constexpr std::uint16_t kRegisterLowerIndirectFlag = 0x4;

// OrganFlags of the register organ: bit 0 leading zeros, bit 1 password protected.
struct RegisterFlags
{
    bool leadingZeros = false;
    bool password = false;

    static constexpr RegisterFlags decode(std::uint16_t flags)
    {
        return {(flags & 1) != 0, (flags & 2) != 0};
    }
    constexpr std::uint16_t encode() const
    {
        return static_cast<std::uint16_t>((leadingZeros ? 1 : 0) | (password ? 2 : 0));
    }
};

// Two small numbers packed as high byte x 256 + low byte (digits and decimals, grid counts)
// or high nibble x 16 + low nibble (condition and action).
struct BytePair
{
    int high = 0;
    int low = 0;
    static constexpr BytePair decode(std::uint16_t w) { return {(w >> 8) & 0xFF, w & 0xFF}; }
    constexpr std::uint16_t encode() const
    {
        return static_cast<std::uint16_t>(((high & 0xFF) << 8) | (low & 0xFF));
    }
};
struct NibblePair
{
    int high = 0;
    int low = 0;
    static constexpr NibblePair decode(std::uint8_t b) { return {(b >> 4) & 0xF, b & 0xF}; }
    constexpr std::uint8_t encode() const
    {
        return static_cast<std::uint8_t>(((high & 0xF) << 4) | (low & 0xF));
    }
};

} // namespace atelion
