#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A dynamic text's state entry in the text pool: the state's text followed directly by its value
// as four upper-case hexadecimal digits ("Stop" with value 2 is "Stop0002").
namespace atelion {

inline constexpr std::size_t kStateValueDigits = 4;

namespace detail {
// The value of a hexadecimal digit (either case), -1 for every other byte.
inline constexpr std::array<std::int8_t, 256> kHexValue = [] {
    std::array<std::int8_t, 256> v{};
    v.fill(-1);
    for (int d = 0; d < 10; ++d) {
        v[static_cast<std::size_t>('0' + d)] = static_cast<std::int8_t>(d);
    }
    for (int d = 0; d < 6; ++d) {
        v[static_cast<std::size_t>('A' + d)] = static_cast<std::int8_t>(10 + d);
        v[static_cast<std::size_t>('a' + d)] = static_cast<std::int8_t>(10 + d);
    }
    return v;
}();

// The first byte of a double-byte GBK character; the byte after it belongs to the character
// whatever its value.
constexpr bool isGbkLeadByte(std::uint8_t ch)
{
    return ch >= 0x81 && ch <= 0xFE;
}
} // namespace detail

// A text ending in four hexadecimal characters carries the state's value there: the value is
// taken and the text loses the digits. Characters, not bytes: the trail byte of a double-byte
// character may look like 'A'..'F'. The fourth last byte starts a character exactly when the run
// of lead bytes right before it is even, since a byte outside the lead range always ends a
// character. False (text untouched) when the entry carries no value.
inline bool takeHexSuffix(std::string_view &text, unsigned &value)
{
    if (text.size() < kStateValueDigits) {
        return false;
    }
    static_assert(kStateValueDigits == 4);
    const std::size_t from = text.size() - kStateValueDigits;
    const auto *tail = reinterpret_cast<const std::uint8_t *>(text.data() + from);
    const int d0 = detail::kHexValue[tail[0]];
    const int d1 = detail::kHexValue[tail[1]];
    const int d2 = detail::kHexValue[tail[2]];
    const int d3 = detail::kHexValue[tail[3]];
    if ((d0 | d1 | d2 | d3) < 0) {
        return false;
    }
    std::size_t leads = 0;
    while (leads < from &&
           detail::isGbkLeadByte(static_cast<std::uint8_t>(text[from - 1 - leads]))) {
        ++leads;
    }
    if (leads % 2 != 0) {
        return false;
    }
    value = static_cast<unsigned>((d0 << 12) | (d1 << 8) | (d2 << 4) | d3);
    text.remove_suffix(kStateValueDigits);
    return true;
}

// The entry of a state as the dynamic text dialog stores it: the text, then the value (0..65535)
// as four upper-case hexadecimal digits.
inline std::string composeStateEntry(std::string_view text, unsigned value)
{
    std::string entry(text);
    for (int shift = 12; shift >= 0; shift -= 4) {
        entry += "0123456789ABCDEF"[(value >> shift) & 0xF];
    }
    return entry;
}

} // namespace atelion
