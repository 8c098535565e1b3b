/*
 * Maps a date or time organ's layout index to the sample text the editor shows. It also builds the
 * date/time format word from a border choice and a font, with alignment and level left at 0.
 */
#include "organs/date_time_layouts.h"

#include "organs/organ_types.h"

#include <array>

namespace atelion {

namespace {
// The same texts label the layout choices in both languages.
constexpr std::array<std::string_view, kDateTimeLayoutCount> kDateLayouts{
    "YYYY-MM-DD", "MM/DD/YYYY", "YYYY/MM/DD"};
constexpr std::array<std::string_view, kDateTimeLayoutCount> kTimeLayouts{"HH时MM分", "HH:MM:SS",
                                                                          "HH:MM"};
} // namespace

std::optional<std::string_view> dateTimeLayoutText(int organType, int layout)
{
    if (!isDateTimeLayout(layout)) {
        return std::nullopt;
    }
    // After the range check the index is 0..2 and selects the same position in either table.
    const auto i = static_cast<std::size_t>(layout);
    if (organType == organ::Date) {
        return kDateLayouts[i];
    }
    if (organType == organ::Time) {
        return kTimeLayouts[i];
    }
    return std::nullopt;
}

std::uint16_t dateTimeFormatWord(int borderChoice, int font)
{
    return OrganFormat{borderChoice, font, 0, 0}.encode();
}

} // namespace atelion
