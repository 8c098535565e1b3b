/*
 * Decodes language-file bytes into numbered key/value lines and helps split their keys and values
 * further. parseLanguageText drops a UTF-8 byte order mark, chooses UTF-8 or GBK for the whole
 * text, keeps lines with a key and a non-blank value, and splits each key with splitKey.
 * readLanguageFile feeds it the file's bytes, and splitListValue and parseIndexed work on the
 * resulting values and path elements.
 */
#include "model/language_file.h"

#include "platform/file_io.h"
#include "platform/text_trim.h"
#include "platform/text_codec.h"

#include <cctype>
#include <charconv>

namespace atelion {
namespace {

// 4 << 20 is 4194304 bytes, the limit handed to readFile.
constexpr std::uintmax_t kMaxLanguageFileBytes = 4 << 20;

// Strict UTF-8: overlong forms, surrogates and values above U+10FFFF are not UTF-8. GBK text
// often looks like UTF-8 to a looser test ("蜡" is C0 AF, an overlong "/").
bool isValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte fixes the count of continuation bytes, and 80..C1 and F5..FF cannot lead.
        // Overlong E0 and F0 forms fail the minimum test below.
        const int extra = c < 0x80                 ? 0
                          : c >= 0xC2 && c <= 0xDF ? 1
                          : (c >> 4) == 0xE        ? 2
                          : c >= 0xF0 && c <= 0xF4 ? 3
                                                   : -1;
        // A multi-byte sequence must end inside the text; the (extra == 0) term keeps the test
        // from firing for ASCII.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0)) {
            return false;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t >> 6) != 0x2) {
                return false;
            }
            cp = cp << 6 | (t & 0x3F);
        }
        const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Empty parts are kept, so "a..b" gives "a", "", "b". With no dot left, dot - start is huge and
// substr takes the rest.
std::vector<std::string> splitKey(std::string_view key)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = key.find('.', start);
        parts.emplace_back(key.substr(start, dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

} // namespace

std::vector<LanguageLine> parseLanguageText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    // One invalid sequence anywhere sends the whole text through gbkToUtf8; the choice is never
    // made for single lines.
    const std::string text = isValidUtf8(bytes) ? std::string(bytes) : gbkToUtf8(bytes);
    std::vector<LanguageLine> lines;
    std::size_t start = 0;
    // Skipped lines are counted too, so lineNumber matches the line in the file.
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ++number;
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // Only the first "=" splits, so a value may contain "=". The value keeps its surrounding
        // spaces and loses only a trailing CR.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trimWhitespace(line.substr(0, eq));
        std::string_view value = line.substr(eq + 1);
        if (value.ends_with('\r')) {
            value.remove_suffix(1);
        }
        if (key.empty() || trimWhitespace(value).empty()) {
            continue;
        }
        lines.push_back({number, splitKey(key), std::string(value)});
    }
    return lines;
}

std::vector<LanguageLine> readLanguageFile(const std::filesystem::path &path)
{
    try {
        const std::vector<std::uint8_t> bytes = readFile(path, kMaxLanguageFileBytes);
        return parseLanguageText(
            std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    } catch (const FileError &e) {
        throw LanguageError(e.what());
    }
}

// Example: "a\nb\n" gives "a" and "b", "a\nb" gives only "a", and a value with no separator gives
// no pieces.
std::vector<std::string> splitListValue(std::string_view value)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t sep = value.find("\\n", start);
        if (sep == std::string_view::npos) {
            return pieces; // the piece after the last separator is left out
        }
        pieces.emplace_back(value.substr(start, sep - start));
        start = sep + 2;
    }
}

// Example "Name(3)": o is 4 and digits is "3", giving {"Name", 3}. Without the open character the
// whole element is the name.
PathElement parseIndexed(std::string_view element, char open, char close)
{
    const std::size_t o = element.find(open);
    if (o == std::string_view::npos) {
        return {std::string(element), -1};
    }
    if (!element.ends_with(close) || o == 0) {
        throw LanguageError("'" + std::string(element) + "' is not a valid name");
    }
    const std::string_view digits = element.substr(o + 1, element.size() - o - 2);
    int index = -1;
    const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Catches "Name()", text after the digits, values beyond int, and a minus sign, which
    // from_chars accepts.
    if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || index < 0) {
        throw LanguageError("'" + std::string(element) + "' has an invalid index");
    }
    return {std::string(element.substr(0, o)), index};
}

} // namespace atelion
