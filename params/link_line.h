#pragma once

#include <array>

// The line settings of a link as the working parameters store them: each is an index into one of
// these lists (baud rate, parity, data bits, stop bits).
namespace atelion {

inline constexpr std::array<int, 5> kLinkBaudRates = {9600, 19200, 38400, 57600, 115200};
inline constexpr std::array<char, 3> kLinkParities = {'N', 'O', 'E'}; // none, odd, even
inline constexpr std::array<int, 3> kLinkDataBits = {6, 7, 8};
inline constexpr std::array<int, 2> kLinkStopBits = {1, 2};

} // namespace atelion
