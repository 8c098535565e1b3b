#pragma once

#include <array>
#include <cstdint>

// The line settings vocabulary of the serial driver; ordinals are the stored values.
namespace atelion {

enum TComPortNumber : std::uint8_t {
    pnCOM1,
    pnCOM2,
    pnCOM3,
    pnCOM4,
    pnCOM5,
    pnCOM6,
    pnCOM7,
    pnCOM8
};
enum TComPortBaudRate : std::uint8_t {
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200
};
enum TComPortDataBits : std::uint8_t { db5BITS, db6BITS, db7BITS, db8BITS };
enum TComPortStopBits : std::uint8_t { sb1BITS, sb1HALFBITS, sb2BITS };
enum TComPortParity : std::uint8_t { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };
enum TComPortHwHandshaking : std::uint8_t { hhNONE, hhRTSCTS };
enum TComPortSwHandshaking : std::uint8_t { shNONE, shXONXOFF };

inline constexpr int kComPortCount = 8;

// Baud rate of each TComPortBaudRate ordinal: the number in its name.
inline constexpr std::array<int, 13> kBaudRates = {110,   300,   600,   1200,  2400,  4800,  9600,
                                                   14400, 19200, 38400, 56000, 57600, 115200};

inline constexpr int baudRate(TComPortBaudRate b)
{
    return kBaudRates[b];
}
inline constexpr int dataBits(TComPortDataBits d)
{
    return d + 5;
}

struct LineSettings
{
    TComPortBaudRate speed = br9600;
    TComPortDataBits dataBits = db8BITS;
    TComPortParity parity = ptNONE;
    TComPortStopBits stopBits = sb1BITS;
    TComPortHwHandshaking hw = hhNONE;
    TComPortSwHandshaking sw = shNONE;
    bool operator==(const LineSettings &) const = default;
};

// Time one character takes on the wire: start, data, parity and stop bits. The protocols' time
// budgets count 11 bits a byte (8 data bits, parity, one stop bit).
inline constexpr double kBitsPerWireByte = 11.0;
inline constexpr double wireSeconds(std::size_t bytes, int baud)
{
    return static_cast<double>(bytes) * kBitsPerWireByte / baud;
}

} // namespace atelion
