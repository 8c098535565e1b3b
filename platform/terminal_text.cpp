// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal_text.h"

#include <cstdio>

namespace atelion {
namespace {

// UTF-8 of U+0080..U+009F: 0xC2 followed by 0x80..0x9F.
constexpr unsigned char kC1Lead = 0xC2;
constexpr unsigned char kC1First = 0x80;
constexpr unsigned char kC1Last = 0x9F;
constexpr unsigned char kDelete = 0x7F;

// True only when a complete two-byte C1 sequence starts at i; a lone 0xC2 as the last byte is
// copied through unchanged.
bool isC1At(std::string_view text, std::size_t i)
{
    if (static_cast<unsigned char>(text[i]) != kC1Lead || i + 1 >= text.size()) {
        return false;
    }
    const auto next = static_cast<unsigned char>(text[i + 1]);
    return next >= kC1First && next <= kC1Last;
}

} // namespace

std::string escapeControlCharacters(std::string_view utf8, bool keepLineBreaks)
{
    std::string out;
    out.reserve(utf8.size());
    const auto escape = [&out](unsigned char u) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\x%02X", u);
        out += esc;
    };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto u = static_cast<unsigned char>(utf8[i]);
        // Carriage return is never kept, so a Windows line end comes out as "\x0D" followed by a
        // line feed.
        const bool kept = keepLineBreaks && (u == '\n' || u == '\t');
        if (isC1At(utf8, i)) {
            // Only the second byte is escaped and the 0xC2 lead is dropped, so U+009B becomes
            // "\x9B"; the ++i stops the loop reading that byte again.
            escape(static_cast<unsigned char>(utf8[++i]));
        } else if ((u < 0x20 && !kept) || u == kDelete) {
            escape(u);
        } else {
            out += static_cast<char>(u);
        }
    }
    return out;
}

} // namespace atelion
