#include "compiler/dynamic_text_encoder.h"

#include "compiler/device_image.h"
#include "organs/organ_types.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace atelion {
namespace {

constexpr const char *kEmptyStateOne = "\xBF\xD5"; // 空, followed by the state number
constexpr const char *kEmptyStateTwo = "N";
constexpr std::size_t kHexSuffixLength = 4;

struct State
{
    std::uint8_t value;
    std::string text; // GBK
};

bool isHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}

// A text ending in four hexadecimal characters carries the state's value there. Characters,
// not bytes: the trail byte of a double-byte character may look like 'A'..'F'.
std::optional<unsigned> takeHexSuffix(std::string &text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        const auto lead = static_cast<unsigned char>(text[i]);
        i += (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) ? 2 : 1;
    }
    if (starts.size() < kHexSuffixLength) {
        return std::nullopt;
    }
    const std::size_t from = starts[starts.size() - kHexSuffixLength];
    if (text.size() - from != kHexSuffixLength
        || !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), isHexDigit)) {
        return std::nullopt;
    }
    const unsigned value = static_cast<unsigned>(std::stoul(text.substr(from), nullptr, 16));
    text.erase(from);
    return value;
}

std::vector<State> readStates(const OrganContext &c, int list, int count)
{
    std::vector<State> states;
    for (int i = 1; i <= count; ++i) {
        const auto entry = PoolIndex(c.slot, list, i);
        std::string text(entry ? c.store.text(c.page, col::OrganTextPool, *entry) : "");
        if (text.empty()) {
            text = (list == 1 ? kEmptyStateOne : kEmptyStateTwo) + std::to_string(i - 1);
        }
        const auto hex = takeHexSuffix(text);
        const auto index = static_cast<std::uint8_t>(i - 1);
        states.push_back({list == 1 && hex ? static_cast<std::uint8_t>(*hex) : index, text});
    }
    return states;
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
    const std::vector<State> one = readStates(c, 1, count);
    const std::vector<State> two = readStates(c, 2, count);
    std::size_t longest = 0;
    for (const State &s : one) {
        longest = std::max(longest, s.text.size());
    }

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
    out.u8(static_cast<std::uint32_t>(longest));
    for (const auto *list : {&one, &two}) {
        for (const State &s : *list) {
            out.u8(s.value);
            out.text(s.text);
        }
    }
}

} // namespace atelion
