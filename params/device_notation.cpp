/*
 * Converts PLC addresses between their stored form, their running index and their written text. An
 * octal device stores its octal digits read in decimal, so addressIndex and storedAddress
 * translate digit by digit between base 10 and base 8, while decimal and hexadecimal addresses
 * pass through unchanged. formatAddress, parseAddress and addressRefusal cover the written side:
 * display, typed input checked character by character, and a two-language refusal that names the
 * valid range in the device's notation.
 */
#include "params/device_notation.h"

#include <algorithm>
#include <cctype>

namespace atelion {
namespace {

constexpr long kDecimalBase = 10;
constexpr long kOctalBase = 8;
constexpr long kHexBase = 16;
constexpr int kMinHexDigits = 3;
constexpr long kHexadecimalBitCount = -1;
// Past this a typed number only grows; it stays far beyond any device while never overflowing.
constexpr long kParseCeiling = 1'000'000'000L;

int digitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // toupper takes the char as unsigned char so negative chars stay defined; a..f count like
    // A..F, anything else gives -1.
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

long baseOf(AddressNotation notation)
{
    switch (notation) {
    case AddressNotation::Octal: return kOctalBase;
    case AddressNotation::Hexadecimal: return kHexBase;
    case AddressNotation::Decimal: break;
    }
    return kDecimalBase;
}

} // namespace

AddressNotation notationFromDb(std::string_view numbering, long bitCount)
{
    if (numbering == "oct") {
        return AddressNotation::Octal;
    }
    // An explicit numbering wins over the bit count: "dec" with bit count -1 stays decimal.
    if (numbering == "hex" || (numbering.empty() && bitCount == kHexadecimalBitCount)) {
        return AddressNotation::Hexadecimal;
    }
    return AddressNotation::Decimal;
}

std::optional<long> addressIndex(long stored, AddressNotation notation)
{
    if (notation != AddressNotation::Octal) {
        // Decimal and hexadecimal stored values already are the running number.
        return stored;
    }
    if (stored < 0) {
        return std::nullopt;
    }
    long index = 0;
    long weight = 1;
    // Reads decimal digits from the right as octal ones: stored 17 gives 7 + 1 x 8 = 15, stored 18
    // gives nothing.
    for (long rest = stored; rest > 0; rest /= kDecimalBase, weight *= kOctalBase) {
        const long digit = rest % kDecimalBase;
        if (digit >= kOctalBase) {
            return std::nullopt;
        }
        index += digit * weight;
    }
    return index;
}

long storedAddress(long index, AddressNotation notation)
{
    // Zero and negative indexes pass through unchanged.
    if (notation != AddressNotation::Octal || index <= 0) {
        return index;
    }
    long stored = 0;
    long weight = 1;
    // Writes base-8 digits as decimal ones: index 15 gives 7 + 1 x 10 = 17.
    for (long rest = index; rest > 0; rest /= kOctalBase, weight *= kDecimalBase) {
        stored += (rest % kOctalBase) * weight;
    }
    return stored;
}

long nextStoredAddress(long stored, AddressNotation notation)
{
    if (notation != AddressNotation::Octal) {
        return stored + 1;
    }
    // Every digit carries at 8, also from a stored address that already holds an 8 or 9.
    long next = stored + 1;
    // From 77: next is 78, the units 8 adds 2 to give 80, the tens 8 adds 20 to give 100.
    for (long place = 1; place <= next; place *= kDecimalBase) {
        const long digit = (next / place) % kDecimalBase;
        if (digit >= kOctalBase) {
            next += (kDecimalBase - digit) * place;
        }
    }
    return next;
}

bool isValidStored(long stored, AddressNotation notation)
{
    // Negatives fail in every notation, because addressIndex passes them through for decimal and
    // hexadecimal.
    return stored >= 0 && addressIndex(stored, notation).has_value();
}

std::string formatAddress(long stored, AddressNotation notation)
{
    if (notation != AddressNotation::Hexadecimal) {
        // An octal device's stored address already holds its digits.
        return std::to_string(stored);
    }
    std::string hex;
    // A negative address prints as 000; 255 builds FF, then padding gives 0FF.
    for (unsigned long v = static_cast<unsigned long>(std::max(stored, 0L)); v != 0; v >>= 4) {
        hex.insert(hex.begin(), "0123456789ABCDEF"[v & 0xF]);
    }
    if (hex.size() < kMinHexDigits) {
        hex.insert(0, kMinHexDigits - hex.size(), '0');
    }
    return hex;
}

std::string addressRange(long maxStored, AddressNotation notation)
{
    // A negative maximum is shown as 0.
    return "0 ~ " + formatAddress(std::max(maxStored, 0L), notation);
}

bool isDigitOf(char c, AddressNotation notation)
{
    const int v = digitValue(c);
    // Letters are refused for decimal and octal since their values are 10 and up; 8 and 9 are
    // refused for octal.
    return v >= 0 && v < baseOf(notation);
}

std::optional<long> parseAddress(std::string_view text, AddressNotation notation)
{
    if (text.empty()) {
        return std::nullopt;
    }
    // Octal digits are kept as they read in decimal.
    const long base = notation == AddressNotation::Octal ? kDecimalBase : baseOf(notation);
    long value = 0;
    for (const char c : text) {
        if (!isDigitOf(c, notation)) {
            return std::nullopt;
        }
        // Octal "17" gives 17 and hex "1A" gives 26; capping each step at kParseCeiling keeps a
        // long text at 1000000000 instead of overflowing.
        value = std::min(value * base + digitValue(c), kParseCeiling);
    }
    return value;
}

Message addressRefusal(std::string_view field, std::string_view typed, long maxStored,
                       AddressNotation notation)
{
    static const Message kNames[] = {{"十进制", "decimal"}, {"八进制", "octal"},
                                     {"十六进制", "hexadecimal"}};
    // The index follows the enum order Decimal, Octal, Hexadecimal.
    const Message &name = kNames[static_cast<int>(notation)];
    const std::string range = addressRange(maxStored, notation);
    const std::string f(field);
    const std::string t(typed);
    // The Message holds the Chinese text first and the English second; both put the range on a
    // second line after \r, and the English uses "an" only before octal.
    return {f + " \"" + t + "\" 不是" + name.zh + "地址 ！\r范围: " + range,
            f + " \"" + t + "\" is not " + (notation == AddressNotation::Octal ? "an " : "a ")
                + name.en + " address!\rRange: " + range};
}

} // namespace atelion
