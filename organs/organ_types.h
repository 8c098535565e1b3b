#pragma once

#include "model/message.h"
#include "model/page_store.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The organ catalogue: the type codes the editor creates, their names in both languages, their
// placement sizes, and the bit layouts of the OrganFormat word and the OrganOperand byte.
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

struct OrganTypeInfo
{
    int code;
    const char *zh; // UTF-8
    const char *en;
    Size defaultSize; // for type 1 it depends on the project's text font
};

inline constexpr std::array<OrganTypeInfo, 16> kOrganTypes{{
    {organ::Text, "文本", "Text", {76, 26}},
    {organ::Register, "寄存器", "Register", {60, 26}},
    {organ::Lamp, "指示灯", "Lamp", {20, 20}},
    {organ::Trend, "趋势图", "Tendency chart", {200, 100}},
    {organ::Bar, "棒状图", "Bar graph", {20, 60}},
    {organ::Picture, "图片", "BMP", {16, 16}},
    {organ::DynamicText, "动态文本", "Dynamic text", {132, 32}},
    {organ::FunctionKey, "功能键", "Function key", {80, 32}},
    {organ::AsciiChinese, "ASCII中文", "ASCII Chinese", {132, 32}},
    {organ::Date, "日期", "Date", {180, 28}},
    {organ::Time, "时间", "Time", {158, 28}},
    {organ::Rectangle, "长方形", "Rectangle", {100, 50}},
    {organ::Scale, "刻度", "Scale", {30, 100}},
    {organ::Ellipse, "椭圆形", "Ellipse", {50, 50}},
    {organ::Line, "线", "Line", {50, 50}},
    {organ::BitSwitch, "位操作开关", "Bit Ope.Switch", {80, 32}},
}};

// Default size of a new text organ by the project's default text font (index 0..5).
inline constexpr std::array<Size, 6> kTextOrganSizes{
    {{52, 18}, {76, 26}, {98, 32}, {148, 48}, {196, 64}, {288, 96}}};

// The catalogue entry of a code, or nullptr for codes the editor does not create.
const OrganTypeInfo *organTypeInfo(int code);
// OrganTypeNames: the name of a code in one language; empty for codes without a name
// (including codes outside 1..34).
std::string_view organTypeName(int code, Language language);
Message organTypeNames(int code);
// Placement size of a type; the text organ's follows the default font (out of range: last).
Size defaultOrganSize(int code, std::uint32_t textFont);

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
        return static_cast<std::uint16_t>(((border & 0xF) << 12) | ((font & 0xF) << 8)
                                          | ((alignment & 0xF) << 4) | (level & 0xF));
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
        return static_cast<std::uint8_t>((low & 0xF) | ((device & 0x7) << 4) | (highBit ? 0x80 : 0));
    }
};

// Types 7, 9 and the shapes keep device and link in OrganFlags: bits 8..10 device, bit 11 link.
struct OrganFlagsOperand
{
    static constexpr int device(std::uint16_t flags) { return (flags >> 8) & 0x7; }
    static constexpr bool link2(std::uint16_t flags) { return (flags & 0x800) != 0; }
};

// Font lists of the dialogs (the index is stored).
inline constexpr std::array<std::string_view, 8> kStandardFonts{
    "16X16", "24X24", "32*32", "48*48", "64*64", "80*80", "96*96", "112*112"};
inline constexpr std::array<std::string_view, 10> kAsciiChineseFonts{
    "16X16", "24X24", "32X32", "48X48", "64X64", "96X96", "128X128", "192X192", "256X256", "320X320"};
inline constexpr std::array<std::string_view, 2> kDateTimeFonts{"16X16", "24X24"};

} // namespace atelion
