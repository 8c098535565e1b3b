#include "compiler/dynamic_text_encoder.h"

#include "compiler/device_image.h"
#include "organs/organ_types.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace atelion {
namespace {

constexpr std::string_view kEmptyStateOne = "\xBF\xD5"; // 空, followed by the state number
constexpr std::string_view kEmptyStateTwo = "N";
constexpr std::size_t kHexSuffixLength = 4;

bool isHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}

unsigned hexValue(char ch)
{
    return ch <= '9' ? static_cast<unsigned>(ch - '0') : static_cast<unsigned>((ch | 0x20) - 'a' + 10);
}

// One state text after its default and its hexadecimal suffix are applied.
struct StateText
{
    std::array<char, 40> storage{}; // a pool text (30 bytes) or a default
    std::size_t length = 0;
    std::optional<unsigned> hex;

    std::string_view view() const { return {storage.data(), length}; }
};

// A text ending in four hexadecimal characters carries the state's value there. Characters,
// not bytes: the trail byte of a double-byte character may look like 'A'..'F'.
void takeHexSuffix(StateText &t)
{
    std::array<std::size_t, kHexSuffixLength> lastStarts{};
    std::size_t characters = 0;
    for (std::size_t i = 0; i < t.length;) {
        lastStarts[characters % kHexSuffixLength] = i;
        ++characters;
        const auto lead = static_cast<unsigned char>(t.storage[i]);
        i += (lead >= 0x81 && lead <= 0xFE && i + 1 < t.length) ? 2 : 1;
    }
    if (characters < kHexSuffixLength) {
        return;
    }
    const std::size_t from = lastStarts[characters % kHexSuffixLength]; // the 4th last character
    if (t.length - from != kHexSuffixLength) {
        return;
    }
    unsigned value = 0;
    for (std::size_t i = from; i < t.length; ++i) {
        if (!isHexDigit(t.storage[i])) {
            return;
        }
        value = value * 16 + hexValue(t.storage[i]);
    }
    t.hex = value;
    t.length = from;
}

StateText stateText(const OrganContext &c, int list, int i)
{
    StateText t;
    const auto entry = PoolIndex(c.slot, list, i);
    const std::string_view stored = entry ? c.text(col::OrganTextPool, *entry) : std::string_view{};
    if (stored.empty()) {
        // "空" + n in list one, "N" + n in list two (n = i - 1, at most 99).
        const std::string_view prefix = list == 1 ? kEmptyStateOne : kEmptyStateTwo;
        std::copy(prefix.begin(), prefix.end(), t.storage.begin());
        const auto [end, ec] = std::to_chars(t.storage.data() + prefix.size(), t.storage.data() + t.storage.size(), i - 1);
        (void)ec;
        t.length = static_cast<std::size_t>(end - t.storage.data());
    } else {
        t.length = std::min(stored.size(), t.storage.size());
        std::copy_n(stored.begin(), t.length, t.storage.begin());
    }
    takeHexSuffix(t);
    return t;
}

// Writes the states of one list; returns the longest text in bytes.
std::size_t writeStates(const OrganContext &c, int list, int count)
{
    std::size_t longest = 0;
    for (int i = 1; i <= count; ++i) {
        const StateText t = stateText(c, list, i);
        const auto index = static_cast<std::uint32_t>(i - 1);
        c.out.u8(list == 1 && t.hex ? *t.hex : index);
        c.out.text(t.view());
        longest = std::max(longest, t.length);
    }
    return longest;
}

std::uint8_t flagsByte(const OrganContext &c)
{
    const std::uint16_t flags = c.get(col::OrganFlags);
    return static_cast<std::uint8_t>((c.get(col::OrganOptionA) != 0 ? 1 : 0)
                                     | (c.get(col::OrganOptionB) != 0 ? 2 : 0)
                                     | ((flags & 1) << 2) | ((flags & 2) << 2)
                                     | (((flags >> 8) & 0x0F) << 4));
}

} // namespace

void encodeDynamicText(OrganContext &c)
{
    // A state count above the slot's list capacity would read other slots' texts; slots below
    // 135 own no lists at all.
    const int count = std::min<int>(c.get(col::OrganOperand), poolListSize(c.slot));

    c.counts.add(organ::DynamicText);
    ImageWriter &out = c.out;
    out.u8(organ::DynamicText);
    writeGeometry(c);
    out.u16(c.get(col::OrganFormat));
    out.u16(Rgb565(c.get(col::OrganBackCol)));
    out.u16(Rgb565(c.get(col::OrganFrontCol)));
    out.u16(c.get(col::OrganAddress));
    out.u8(flagsByte(c));
    out.u8(c.slotId());
    out.u8(static_cast<std::uint32_t>(count));
    const std::size_t longestAt = out.position();
    out.u8(0);
    const std::size_t longest = writeStates(c, 1, count);
    writeStates(c, 2, count);
    out.patchU8(longestAt, static_cast<std::uint32_t>(longest));
}

} // namespace atelion
