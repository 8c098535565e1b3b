/*
 * Decodes a register organ's stored columns into a RegisterOrgan, formats its value for display,
 * and checks and writes operator entries. viewRegister applies the hide rule and then
 * formatRegisterValue. enterRegisterValue parses the typed text, scales it to stored units, checks
 * it against entryLimits and writes one or two words. Integer organs hold fixed-point values: a
 * register of 1234 with two decimals shows as 12.34, and typing 12.34 writes 1234.
 */
#include "sim/core/register_organ.h"

#include "organs/organ_types.h"
#include "organs/value_ranges.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace atelion::sim {
namespace {

constexpr std::uint8_t kFloatFormat = 0x80;
constexpr int kHideWhenZero = 1;
constexpr int kHideWhenNonZero = 2;

// This is a power of ten by repeated multiplication, and n of 0 or less gives 1.
double pow10(int n)
{
    double p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

std::uint32_t readRaw(const RegisterOrgan &organ, const SimMemory &memory, std::uint32_t address)
{
    // 32-bit and float organs read a double word, and the others read one word.
    return organ.is32Bit ? memory.dword(organ.device, address) : memory.word(organ.device, address);
}

// The raw word(s) as a number in the organ's units.
double rawValue(const RegisterOrgan &organ, std::uint32_t raw)
{
    // A float organ's 32 bits are reinterpreted as a float. Other organs take the bits as signed
    // or unsigned at their width, so 16-bit 0xFFFF is -1 signed and 65535 unsigned.
    if (organ.isFloat) {
        return static_cast<double>(std::bit_cast<float>(raw));
    }
    if (organ.is32Bit) {
        return organ.isSigned ? static_cast<double>(static_cast<std::int32_t>(raw)) : static_cast<double>(raw);
    }
    const auto w = static_cast<std::uint16_t>(raw);
    return organ.isSigned ? static_cast<double>(static_cast<std::int16_t>(w)) : static_cast<double>(w);
}

// A stored limit as a number: 16-bit limits keep their sign in the low word.
double limitValue(const RegisterOrgan &organ, std::uint32_t stored)
{
    if (!organ.isSigned) {
        return static_cast<double>(stored);
    }
    // Float limits use the signed 32-bit reading, not a float reinterpretation.
    return organ.is32Bit || organ.isFloat ? static_cast<double>(static_cast<std::int32_t>(stored))
                                          : static_cast<double>(static_cast<std::int16_t>(stored));
}

// Digits, at most one point, an optional leading minus; nothing else.
std::optional<double> parseTyped(std::string_view typed)
{
    // Text over 20 characters is refused before it is scanned.
    if (typed.empty() || typed.size() > 20) {
        return std::nullopt;
    }
    bool point = false;
    int digits = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        // A minus counts only as the first character, and a second point falls through to the
        // digit check and fails.
        if (c == '-' && i == 0) {
            continue;
        }
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        ++digits;
    }
    // Only 0-9 are counted, so "-1.5" has 2 digits. A lone "-" or "." has none and is refused.
    if (digits == 0 || digits > kMaxEntryDigits) {
        return std::nullopt;
    }
    double v = 0;
    const std::string text(typed);
    if (std::sscanf(text.c_str(), "%lf", &v) != 1) {
        return std::nullopt;
    }
    return v;
}

// A limit in stored units as the operator types it.
std::string shownLimit(const RegisterOrgan &organ, double stored)
{
    // Limits are in stored units, so an integer organ's limit is divided by 10^decimals: 1234 with
    // two decimals shows as 12.34. Float limits show with no decimals.
    const int decimals = organ.isFloat ? 0 : std::clamp(organ.decimals, 0, kMaxDecimals);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, stored / pow10(decimals));
    return buffer;
}

Message notANumber()
{
    return {"输入的不是有效的数值 ！", "The entry is not a valid number!"};
}

} // namespace

RegisterOrgan RegisterOrgan::fromSlot(const PageStore &store, int page, int slot)
{
    const std::uint8_t op = store.get(page, col::OrganOperand, slot);
    RegisterOrgan r;
    r.device = deviceCode(OrganOperand::device(op), 1); // the register organ is on Link 1 only
    r.address = store.get(page, col::OrganAddress, slot);
    // The float bit forces 32-bit and signed.
    r.isFloat = (op & kFloatFormat) != 0;
    r.is32Bit = OrganOperand::low(op) == 1 || r.isFloat;
    r.isSigned = store.get(page, col::OrganOptionB, slot) != 0 || r.isFloat;
    r.entryPermitted = store.get(page, col::OrganOptionA, slot) != 0;
    r.upperIndirect = store.get(page, col::OrganOptionC, slot) != 0;
    r.upper = store.get(page, col::OrganValueA, slot);
    r.lower = store.get(page, col::OrganValueB, slot);
    // ParamA holds the digit count in its high part and the decimals in its low part.
    const BytePair digits = BytePair::decode(store.get(page, col::OrganParamA, slot));
    r.digits = digits.high;
    r.decimals = digits.low;
    r.leadingZeros = RegisterFlags::decode(store.get(page, col::OrganFlags, slot)).leadingZeros;
    r.keyRegister = store.get(page, col::OrganParamB, slot);
    // In OptionD the high nibble picks the hide condition, and a low nibble of 1 hides the whole
    // organ instead of masking its value.
    const NibblePair hide = NibblePair::decode(store.get(page, col::OrganOptionD, slot));
    r.hideCondition = hide.high;
    r.hideOrgan = hide.low == 1;
    return r;
}

namespace {
// The digits of `v`, with zeros in front up to `width`.
std::string zeroPadded(unsigned long long v, int width)
{
    std::string digits = std::to_string(v);
    // Numbers already wider than width are left as they are.
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}
} // namespace

std::string formatRegisterValue(const RegisterOrgan &organ, std::uint32_t raw)
{
    const double value = rawValue(organ, raw);
    const int decimals = std::clamp(organ.decimals, 0, kMaxDecimals);
    if (organ.isFloat) {
        // NaN and infinities show as dashes.
        if (!std::isfinite(value)) {
            return "----";
        }
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return buffer;
    }
    // A scaled integer: the last `decimals` digits are the fraction.
    const auto n = static_cast<long long>(value);
    // The magnitude is split by integer division. -1234 with two decimals gives 12 and 34, shown
    // as -12.34, and the fraction is padded, so 5 shows 0.05.
    const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n)
                                               : static_cast<unsigned long long>(n);
    const auto scale = static_cast<unsigned long long>(pow10(decimals));
    // With leadingZeros, the whole part is padded to digits minus decimals, at least 1. With
    // digits 5 and decimals 2, the value 7 shows as 000.07.
    const int width = organ.leadingZeros ? std::clamp(organ.digits - decimals, 1, kMaxDigits) : 1;
    std::string text = n < 0 ? "-" : "";
    if (decimals > 0) {
        text += zeroPadded(magnitude / scale, width) + '.' + zeroPadded(magnitude % scale, decimals);
    } else {
        text += zeroPadded(magnitude, width);
    }
    return text;
}

RegisterView viewRegister(const RegisterOrgan &organ, const SimMemory &memory)
{
    const std::uint16_t key = memory.word(organ.device, organ.keyRegister);
    // Condition 1 hides while the key register is zero and 2 while it is nonzero. Any other
    // condition never hides.
    const bool hide = (organ.hideCondition == kHideWhenZero && key == 0)
                      || (organ.hideCondition == kHideWhenNonZero && key != 0);
    if (hide && organ.hideOrgan) {
        return {true, {}};
    }
    if (hide) {
        // The value is masked with as many asterisks as digits, 1 to kMaxDigits.
        return {false, std::string(static_cast<std::size_t>(std::clamp(organ.digits, 1, kMaxDigits)), '*')};
    }
    return {false, formatRegisterValue(organ, readRaw(organ, memory, organ.address))};
}

EntryLimits entryLimits(const RegisterOrgan &organ, const SimMemory &memory)
{
    // An indirect upper limit is a register of the same device, in the organ's own format.
    const double upper = organ.upperIndirect ? rawValue(organ, readRaw(organ, memory, organ.upper))
                                             : limitValue(organ, organ.upper);
    // The lower limit is always a constant.
    return {limitValue(organ, organ.lower), upper};
}

std::optional<Message> enterRegisterValue(const RegisterOrgan &organ, std::string_view typed,
                                          SimMemory &memory)
{
    if (!organ.entryPermitted) {
        return Message{"此寄存器不允许设定 ！", "This register does not take entries!"};
    }
    const std::optional<double> number = parseTyped(typed);
    // An unsigned organ refuses a leading minus even though parseTyped accepts it.
    if (!number || (!organ.isSigned && typed.front() == '-')) {
        return notANumber();
    }
    // The typed value in the organ's stored units: decimal places scale an integer organ.
    const double scaled = organ.isFloat ? *number : std::round(*number * pow10(organ.decimals));
    const EntryLimits limits = entryLimits(organ, memory);
    // Limits are compared in stored units and shown back in typed units.
    if (scaled < limits.lower || scaled > limits.upper) {
        const std::string lo = shownLimit(organ, limits.lower);
        const std::string hi = shownLimit(organ, limits.upper);
        return Message{"输入值超出范围: " + lo + " ~ " + hi + " ！",
                       "The value is out of range: " + lo + " ~ " + hi + "!"};
    }
    std::uint32_t raw = 0;
    if (organ.isFloat) {
        raw = std::bit_cast<std::uint32_t>(static_cast<float>(scaled));
    } else {
        // Going through int64 wraps negative values to two's complement. A 16-bit organ keeps only
        // the low word, so -1 is stored as 0xFFFF.
        raw = static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled));
    }
    if (organ.is32Bit) {
        memory.setDword(organ.device, organ.address, raw);
    } else {
        memory.setWord(organ.device, organ.address, static_cast<std::uint16_t>(raw));
    }
    return std::nullopt;
}

} // namespace atelion::sim
