#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The organ type codes the editor creates and the bit layouts of the OrganFormat word and the
// OrganOperand byte. What each type is and does (names, sizes, placement values, dialog, ...)
// is its row in the catalogue, organs/organ_catalogue.h.
namespace atelion {

namespace organ {
inline constexpr int Text = 1;
inline constexpr int Register = 2;
inline constexpr int Lamp = 3;
inline constexpr int Trend = 4;
inline constexpr int Bar = 5;
inline constexpr int Picture = 6;
inline constexpr int DynamicText = 7;
inline constexpr int FunctionKey = 8;
inline constexpr int AsciiChinese = 9;
inline constexpr int Date = 10;
inline constexpr int Time = 11;
inline constexpr int Rectangle = 20;
inline constexpr int Scale = 25;
inline constexpr int Ellipse = 26;
inline constexpr int Line = 27;
inline constexpr int BitSwitch = 34;
inline constexpr int MaxCode = 34; // OrganTypeNames covers codes 1..34
} // namespace organ

// OrganLeft and OrganTop are the panel position plus this margin of the editor canvas:
// dialogs show them less 5, the compiler subtracts 5.
inline constexpr int kCanvasMargin = 5;

// OrganFormat: border x 4096 + font x 256 + alignment x 16 + password level.
struct OrganFormat
{
    int border = 0;
    int font = 0;
    int alignment = 0;
    int level = 0;

    static constexpr OrganFormat decode(std::uint16_t word)
    {
        return {(word >> 12) & 0xF, (word >> 8) & 0xF, (word >> 4) & 0xF, word & 0xF};
    }
    constexpr std::uint16_t encode() const
    {
        return static_cast<std::uint16_t>(((border & 0xF) << 12) | ((font & 0xF) << 8) |
                                          ((alignment & 0xF) << 4) | (level & 0xF));
    }
};

// OrganOperand of types 2..6 and 34: bits 0..3 data type or bit number, bits 4..6 device index,
// bit 7 link (Link 2 when set) or, for the register organ, the number format (Float when set).
struct OrganOperand
{
    static constexpr int low(std::uint8_t op) { return op & 0x0F; }
    static constexpr int device(std::uint8_t op) { return (op >> 4) & 0x7; }
    static constexpr bool highBit(std::uint8_t op) { return (op & 0x80) != 0; }
    static constexpr std::uint8_t make(int low, int device, bool highBit)
    {
        return static_cast<std::uint8_t>((low & 0xF) | ((device & 0x7) << 4) |
                                         (highBit ? 0x80 : 0));
    }
};

// A function key that switches pages by an ID in OrganValueA: bit 3 of its flags set and no
// page parameter (OrganParamB 0).
inline constexpr std::uint16_t kFunctionKeyPageIdFlag = 0x0008;
constexpr bool switchesPageById(std::uint16_t flags, std::uint16_t paramB)
{
    return (flags & kFunctionKeyPageIdFlag) != 0 && paramB == 0;
}

// Types 7, 9 and the shapes keep device and link in OrganFlags: bits 8..10 device, bit 11 link.
struct OrganFlagsOperand
{
    static constexpr int device(std::uint16_t flags) { return (flags >> 8) & 0x7; }
    static constexpr bool link2(std::uint16_t flags) { return (flags & 0x800) != 0; }
    // `flags` with the device and link bits replaced; the other bits are kept.
    static constexpr std::uint16_t make(std::uint16_t flags, int device, bool link2)
    {
        return static_cast<std::uint16_t>((flags & ~0x0F00) | ((device & 0x7) << 8) |
                                          (link2 ? 0x800 : 0));
    }
};

// Font lists of the dialogs (the index is stored).
inline constexpr std::array<std::string_view, 8> kStandardFonts{
    "16X16", "24X24", "32*32", "48*48", "64*64", "80*80", "96*96", "112*112"};
inline constexpr std::array<std::string_view, 10> kAsciiChineseFonts{
    "16X16", "24X24",   "32X32",   "48X48",   "64X64",
    "96X96", "128X128", "192X192", "256X256", "320X320"};
inline constexpr std::array<std::string_view, 2> kDateTimeFonts{"16X16", "24X24"};

} // namespace atelion
