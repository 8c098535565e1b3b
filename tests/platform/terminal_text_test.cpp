// SPDX-License-Identifier: GPL-3.0-or-later
// Outside texts on a terminal: every control that could drive it is shown as \xNN, C1 included.
#include "platform/terminal_text.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

TEST(TerminalText, controlCharactersAreShownEscaped)
{
    struct Case
    {
        const char *name;
        std::string text;
        bool keepLineBreaks;
        std::string shown;
    };
    // Expected texts use uppercase hex. A C1 character such as U+009B, which takes two bytes in
    // UTF-8, is shown as one \x9B escape of its code point, while U+00A0, just above the C1 range,
    // passes through unchanged.
    const Case cases[] = {
        {"plain text and Chinese stay", "D100 电机", false, "D100 电机"},
        {"ESC of a colour sequence", "\x1b[31mred", true, "\\x1B[31mred"},
        {"OSC title sequence ended by BEL", "\x1b]0;x\x07", true, "\\x1B]0;x\\x07"},
        {"C1 CSI (U+009B)", "a\xc2\x9b" "2Jb", true, "a\\x9B2Jb"},
        {"U+00A0 is no control", "a\xc2\xa0z", true, "a\xc2\xa0z"},
        {"DEL", "a\x7f", true, "a\\x7F"},
        {"line feed and tab kept for messages", "a\nb\tc", true, "a\nb\tc"},
        {"line feed and tab escaped in a quoted field", "a\nb\tc", false, "a\\x0Ab\\x09c"},
        {"a lead byte at the end stays", "a\xc2", true, "a\xc2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument keeps line feed and tab only when true; every other control is
        // escaped either way.
        EXPECT_EQ(escapeControlCharacters(c.text, c.keepLineBreaks), c.shown);
    }
}

} // namespace
} // namespace atelion
