#pragma once

#include "model/message.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// The download image the panel runs: a flat little-endian byte image of the project header,
// one block per page with its organ records, the alarm texts, the macro block and the picture
// table. These offsets are the panel's and must never move.
namespace atelion {

inline constexpr std::size_t kMaxImageSize = 153600; // what the panel accepts (150 KB)

namespace image {
inline constexpr std::size_t PictureTableOffset = 0; // 32-bit: where the picture table starts
inline constexpr std::size_t HeaderFirst = 4;
inline constexpr std::size_t HeaderEnd = 118;
inline constexpr std::size_t AlarmTableOffset = 122; // 32-bit
inline constexpr std::size_t Signature = 126;        // 0x16, 0xE9
inline constexpr std::size_t MacroMarker = 150;      // 0x16, 0xE9, n, n, 0xE9, 0x16
inline constexpr std::size_t MacroLines = 156;
inline constexpr std::size_t MacroLineSize = 8;
inline constexpr int MaxMacroLines = 80;
inline constexpr std::size_t PageCount = 800;
inline constexpr std::size_t FirstPageBlock = 801;
static_assert(MacroLines + MacroLineSize * MaxMacroLines + 4 == PageCount);

// Page block header.
inline constexpr std::uint8_t PageMark[6] = {0xEE, 0xEE, 0x11, 0x11, 0xEE, 0xEE};
inline constexpr std::size_t BlockPageNumber = 6;
inline constexpr std::size_t BlockCounts = 7;
inline constexpr int CountedTypes = 50;
inline constexpr std::size_t BlockBackground = 57;
inline constexpr std::size_t BlockKeyJumps = 59;
inline constexpr std::size_t BlockOrgans = 81;
static_assert(BlockCounts + CountedTypes == BlockBackground);
static_assert(BlockKeyJumps + 22 == BlockOrgans);

inline constexpr int MaxAlarms = 80;
} // namespace image

// A compile that cannot produce a correct image; the message names the cause.
struct CompileError : std::runtime_error
{
    explicit CompileError(Message m)
        : std::runtime_error(m.en), message(std::move(m))
    {
    }
    Message message;
};

// Colour 0x00BBGGRR of the store as the panel's RGB565 word.
constexpr std::uint16_t Rgb565(std::uint32_t c)
{
    const std::uint32_t r = c & 0xFF;
    const std::uint32_t g = (c >> 8) & 0xFF;
    const std::uint32_t b = (c >> 16) & 0xFF;
    return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
static_assert(Rgb565(0xFFFFFF) == 0xFFFF && Rgb565(0x0000FF) == 0xF800 && Rgb565(0xFF0000) == 0x001F);

} // namespace atelion
