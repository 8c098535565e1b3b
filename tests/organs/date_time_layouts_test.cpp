// The date and time layouts and their format word, as the dialog stores them and the compiler
// expands them.
#include "organs/date_time_layouts.h"
#include "organs/organ_types.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace atelion {
namespace {

// Besides the sample text, each case checks that isDateTimeLayout accepts exactly the layouts
// 0..2, whatever the type.
TEST(DateTimeLayouts, sampleTextOfEachLayoutByType)
{
    struct Case
    {
        const char *name;
        int type;
        int layout;
        std::optional<std::string> text;
    } cases[] = {
        {"date year first", organ::Date, 0, "YYYY-MM-DD"},
        {"date month first", organ::Date, 1, "MM/DD/YYYY"},
        {"date with slashes", organ::Date, 2, "YYYY/MM/DD"},
        {"time with Chinese units", organ::Time, 0, "HH时MM分"},
        {"time with seconds", organ::Time, 1, "HH:MM:SS"},
        {"time without seconds", organ::Time, 2, "HH:MM"},
        {"a layout beyond the three has no text", organ::Date, 3, std::nullopt},
        {"a negative layout has no text", organ::Time, -1, std::nullopt},
        {"another type has no layouts", organ::Text, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = dateTimeLayoutText(c.type, c.layout);
        // The result is turned into an owning optional string so it can be compared with the
        // expected text; it stays empty when the type and layout have no text.
        EXPECT_EQ(text ? std::optional<std::string>(std::string(*text)) : std::nullopt, c.text);
        // Layout validity does not depend on the type: layout 0 of a Text organ counts as a layout
        // here even though it has no sample text.
        EXPECT_EQ(isDateTimeLayout(c.layout), c.layout >= 0 && c.layout <= 2);
    }
}

TEST(DateTimeLayouts, borderIsNoneOrThreeDimensionalAndTheWordKeepsOnlyBorderAndFont)
{
    struct Case
    {
        const char *name;
        int storedBorder;
        int choice;
    } borders[] = {
        {"none", 0, 0},
        {"plain, as the dialog stores 3-D", 1, 1},
        {"3-D of a placed organ", 2, 1},
        {"any other value", 15, 1},
    };
    for (const Case &c : borders) {
        SCOPED_TRACE(c.name);
        // Only a stored 0 means no border; 1, 2 and any other value all choose 3-D.
        EXPECT_EQ(dateTimeBorderChoice(c.storedBorder), c.choice);
    }
    EXPECT_EQ(dateTimeFormatWord(0, 0), 0x0000);
    // The border goes in bits 12..15 and the font in bits 8..11, so border 1 and font 1 give
    // 0x1100; the low byte stays 0.
    EXPECT_EQ(dateTimeFormatWord(1, 1), 0x1100);
    EXPECT_EQ(dateTimeFormatWord(0, 5), 0x0500); // a font beyond the list is kept
}

} // namespace
} // namespace atelion
