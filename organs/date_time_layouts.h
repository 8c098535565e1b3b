#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The three layouts of the date and time organs (OrganOperand) with the sample text the editor
// shows for each (OrganText1), and the date/time form of the OrganFormat word: a border that is
// only "none" or "3-D" (stored 1), the font, no alignment and no level.
namespace atelion {

inline constexpr int kDateTimeLayoutCount = 3;

// Whether the compiler expands a layout index into clock registers; other values give a frame.
constexpr bool isDateTimeLayout(int layout)
{
    return layout >= 0 && layout < kDateTimeLayoutCount;
}

// The sample text (UTF-8) of a layout of a date (type 10) or time (type 11) organ; nothing for
// another type or a layout beyond the three.
std::optional<std::string_view> dateTimeLayoutText(int organType, int layout);

// The list index the border shows: 0 "none" for a stored 0, 1 "3-D" for any other value.
constexpr int dateTimeBorderChoice(int storedBorder)
{
    return storedBorder == 0 ? 0 : 1;
}

// border x 4096 + font x 256; alignment and level are 0.
std::uint16_t dateTimeFormatWord(int borderChoice, int font);

} // namespace atelion
