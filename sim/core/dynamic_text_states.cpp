/*
 * Builds the state list of one dynamic-text slot from the page's text pool. The state count comes
 * from the slot's OrganOperand column. For each position, PoolIndex gives one entry in list one
 * and one in list two. A trailing four-hex-digit suffix is stripped from both texts, but only list
 * one's suffix becomes the state's value. Empty entries get a fallback text made of a prefix and
 * the position.
 */
#include "sim/core/dynamic_text_states.h"

#include <optional>

namespace atelion::sim {
namespace {

constexpr std::size_t kValueDigits = 4;
constexpr std::string_view kEmptyOne = "\xbf\xd5"; // "空" in GBK
constexpr std::string_view kEmptyTwo = "N";

// Shifts four bits per digit and ORs the digit in, accepting both letter cases, so "00A3" gives
// 163. Any other character gives nullopt, and an empty view gives 0.
std::optional<unsigned> hexValue(std::string_view digits)
{
    unsigned v = 0;
    for (const char c : digits) {
        v <<= 4;
        if (c >= '0' && c <= '9') {
            v |= static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            v |= static_cast<unsigned>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            v |= static_cast<unsigned>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
    }
    return v;
}

// The text without its value suffix, and the suffix's value when there is one.
std::pair<std::string, std::optional<unsigned>> splitValue(std::string_view text)
{
    // Texts shorter than four characters are never split. A text made only of four hex digits,
    // such as "BEEF", keeps an empty text and the value 0xBEEF.
    if (text.size() >= kValueDigits) {
        if (const auto v = hexValue(text.substr(text.size() - kValueDigits))) {
            return {std::string(text.substr(0, text.size() - kValueDigits)), v};
        }
    }
    return {std::string(text), std::nullopt};
}

std::string fallback(std::string_view prefix, int position)
{
    return std::string(prefix) + std::to_string(position);
}

} // namespace

std::vector<DynamicTextState> dynamicTextStates(const PageStore &store, int page, int slot)
{
    const int count = store.get(page, col::OrganOperand, slot);
    std::vector<DynamicTextState> states;
    // The loop stops at the first position PoolIndex cannot place, so later states are dropped.
    for (int i = 1; i <= count; ++i) {
        const std::optional<int> one = PoolIndex(slot, 1, i);
        const std::optional<int> two = PoolIndex(slot, 2, i);
        if (!one || !two) {
            break; // a slot without lists (below 135) has no states
        }
        DynamicTextState s;
        const std::string_view rawOne = store.text(page, col::OrganTextPool, *one);
        const std::string_view rawTwo = store.text(page, col::OrganTextPool, *two);
        auto [textOne, value] = splitValue(rawOne);
        // Only the low byte of the value is kept, so a suffix "0102" gives 2. Without a suffix,
        // the third state (i = 3) gets 2.
        s.value = static_cast<std::uint8_t>(value ? *value : static_cast<unsigned>(i - 1));
        s.languageOne = rawOne.empty() ? fallback(kEmptyOne, i - 1) : textOne;
        // List two's suffix is discarded: the state's value always comes from list one.
        s.languageTwo = rawTwo.empty() ? fallback(kEmptyTwo, i - 1) : splitValue(rawTwo).first;
        states.push_back(std::move(s));
    }
    return states;
}

} // namespace atelion::sim
