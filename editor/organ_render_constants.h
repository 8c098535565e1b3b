#pragma once

#include "organs/panel_fonts.h"

#include <array>
#include <cstdint>
#include <string_view>

// The fixed values of the organ previews: the three font tables, the shades of the frames and
// the few offsets the drawings use. Colours are 0x00BBGGRR as in the store.
namespace atelion::preview {

// Editor font sizes in points, by the panel font index (cells: organs/panel_fonts.h).
inline constexpr std::array<int, kFontCount> FontPointSize{12, 19, 24, 38, 48, 55, 72, 98};
// Point sizes are meant for a 96-dpi screen: pixels = points x 96 / 72, rounded.
inline constexpr int kScreenDpi = 96;
inline constexpr int kPointsPerInch = 72;

// Every preview text asks for this family; where it is not installed (it never is outside
// Windows), the first installed of the fallbacks is used: CJK Song faces first, then any CJK face.
inline constexpr const char *kPreviewFontFamily = "宋体";
inline constexpr std::array<const char *, 9> kFallbackFontFamilies{"SimSun",
                                                                   "NSimSun",
                                                                   "AR PL UMing CN",
                                                                   "AR PL UMing TW",
                                                                   "Noto Serif CJK SC",
                                                                   "Noto Sans CJK SC",
                                                                   "Source Han Serif SC",
                                                                   "WenQuanYi Zen Hei",
                                                                   "WenQuanYi Micro Hei"};

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kColourMask = 0xFFFFFF;
// Text of a bit switch that the panel does not show.
inline constexpr std::uint32_t kInvisibleTextGrey = 0xB9B9B9;

// The platform's system colours when no application palette exists (Windows classic scheme), so
// that a renderer without a QApplication draws the same pixels everywhere.
inline constexpr std::uint32_t kClassicScrollBar = 0xC8D0D4;    // RGB 212, 208, 200
inline constexpr std::uint32_t kClassicButtonShadow = 0x808080; // RGB 128, 128, 128
inline constexpr std::uint32_t kClassicDarkShadow = 0x404040;   // RGB 64, 64, 64
inline constexpr std::uint32_t kClassicWindow = 0xFFFFFF;

// Dotted lines as the platform's dot pen draws them: 3 pixels on, 3 off.
inline constexpr int kDotLength = 3;

// Text start of the text-like organs without and with a border.
inline constexpr int kTextLeftUnframed = 1;
inline constexpr int kTextLeftFramed = 3;
// Lamp with its text (shape 2): text start (its font: kLampLargeFontMinHeight).
inline constexpr int kLampTextLeft = 2;
// Bit switch: text start when left-aligned; right margin when right-aligned, and the start of a
// right-aligned text wider than the switch.
inline constexpr int kSwitchTextLeft = 2;
inline constexpr int kSwitchTextRightMargin = 3;
inline constexpr int kSwitchTextOverflowLeft = 3;

// Trend: time label texts by OrganOptionD, the gap above the labels, the sample curve's inset.
inline constexpr std::array<std::string_view, 3> TrendLabelFormats{"MM:SS", "HH:MM", "HH:MM:SS"};
inline constexpr int kTrendLabelGap = 2;
inline constexpr int kTrendCurveInset = 5;

// Editor previews are never larger than a page can be; a forged record cannot make one allocate
// gigabytes.
inline constexpr int kMaxPreviewSide = 4096;
// The editor's replacement for an organ size of 0 (it writes it back when it opens the page).
inline constexpr int kEmptySideReplacement = 16;

} // namespace atelion::preview
