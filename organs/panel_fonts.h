#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

// The panel's fixed-width fonts, indexed by the font index 0..7 of OrganFormat bits 8..11 (a
// trend's label font: OrganParamB). The editor's previews, the compiler's date and time layout
// and the text tables all measure texts with these cells.
namespace atelion {

inline constexpr int kFontCount = 8;
// Character cell height in pixels.
inline constexpr std::array<int, kFontCount> FontPixelHeight{16, 24, 32, 48, 64, 80, 96, 112};
// Width of one byte of GBK text in pixels (a Chinese character counts two bytes).
inline constexpr std::array<int, kFontCount> FontCharWidth{8, 12, 17, 24, 32, 40, 48, 56};

// A lamp that shows its state's text uses font 1 from this height on, font 0 below it.
inline constexpr int kLampLargeFontMinHeight = 25;

// A font index as the tables take it: an index beyond them takes the last entry, a negative
// one the first.
constexpr std::size_t panelFontIndex(int index)
{
    return static_cast<std::size_t>(std::clamp(index, 0, kFontCount - 1));
}

// Width in pixels the panel gives a GBK text in a font.
constexpr int panelTextWidth(std::string_view gbk, int fontIndex)
{
    return static_cast<int>(gbk.size()) * FontCharWidth[panelFontIndex(fontIndex)];
}

} // namespace atelion
