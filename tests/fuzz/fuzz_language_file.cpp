// The language file reader ("apchs.ini", "apeng.ini") and the key and value helpers the editor
// applies its lines with. Any bytes give lines numbered in order, each with a key of at least
// one element and a value that is not blank, as UTF-8 text; list values split into pieces that
// rebuild the value's start; an indexed element is either refused or read as a name and index.
#include "model/language_file.h"
#include "tests/fuzz/fuzz_support.h"

#include <string_view>

namespace {

using namespace atelion;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((t & 0xC0) != 0x80) {
                return false;
            }
            cp = cp << 6 | (t & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

bool blank(std::string_view s)
{
    return s.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

void checkIndexed(const std::string &element, char open, char close)
{
    try {
        const PathElement e = parseIndexed(element, open, close);
        FUZZ_CHECK(e.index >= -1);
        FUZZ_CHECK(e.index == -1 ? e.name == element : !e.name.empty());
    } catch (const LanguageError &) {
    }
}

void checkList(const std::string &value)
{
    std::string rebuilt;
    for (const std::string &piece : splitListValue(value)) {
        FUZZ_CHECK(piece.find("\\n") == std::string::npos);
        rebuilt += piece + "\\n";
    }
    FUZZ_CHECK(std::string_view(value).starts_with(rebuilt));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    int previous = 0;
    for (const LanguageLine &line : parseLanguageText(bytes)) {
        FUZZ_CHECK(line.lineNumber > previous);
        previous = line.lineNumber;
        FUZZ_CHECK(!line.path.empty());
        FUZZ_CHECK(!blank(line.value) && line.value.find('\n') == std::string::npos);
        FUZZ_CHECK(isUtf8(line.value));
        for (const std::string &element : line.path) {
            FUZZ_CHECK(isUtf8(element));
            checkIndexed(element, '(', ')');
            checkIndexed(element, '[', ']');
        }
        checkList(line.value);
    }
    return 0;
}
