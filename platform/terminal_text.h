// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Texts from outside (project texts, CSV cells, file names) written to a terminal: a control
// character in them could move the cursor or change the terminal's state, so each is shown as
// "\xNN" instead.
namespace atelion {

// `utf8` with its C0 controls, DEL and C1 controls (U+0080..U+009F) escaped; line feed and tab
// stay when `keepLineBreaks` is set.
std::string escapeControlCharacters(std::string_view utf8, bool keepLineBreaks);

} // namespace atelion
