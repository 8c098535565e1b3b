/*
 * Converts a dynamic text's state lists between pool entries and the rows the dialog edits.
 * readStates parses each entry of a list with readStateEntry. writeStates composes the entries
 * back with composeStateEntry after stateValue turns each value cell into a number. The check
 * helpers find duplicate or out-of-range values before writing, and stateCapacity bounds both
 * directions.
 */
#include "organs/dynamic_text_states.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <cstdio>

namespace atelion {

int stateCapacity(int slot)
{
    return poolListSize(slot);
}

DynamicState readStateEntry(std::string_view entry, int id)
{
    if (entry.empty()) {
        // An empty entry gives an empty text with the value "0", whatever its id.
        return {std::string(), "0"};
    }
    std::string_view text = entry;
    unsigned value = 0;
    // Example: "Open0010" gives the text "Open" and the value "16".
    if (takeHexSuffix(text, value)) {
        return {std::string(text), std::to_string(value)};
    }
    return {std::string(entry), std::to_string(id)};
}

std::string composeStateEntry(std::string_view text, long value)
{
    // Clamping keeps the value within four hexadecimal digits.
    const long v = std::clamp(value, 0L, kMaxStateValue);
    char digits[kStateValueDigits + 1] = {};
    // Example: 300 becomes "012C". Only the digits are appended, without the terminator.
    std::snprintf(digits, sizeof digits, "%04lX", static_cast<unsigned long>(v));
    std::string entry(cutGbk(text, kStateTextBytes));
    entry.append(digits, kStateValueDigits);
    return entry;
}

std::vector<DynamicState> readStates(const PageStore &store, int page, int slot, int list)
{
    std::vector<DynamicState> states;
    const int capacity = stateCapacity(slot);
    states.reserve(static_cast<std::size_t>(capacity));
    for (int j = 1; j <= capacity; ++j) {
        const auto index = PoolIndex(slot, list, j);
        // The pool index counts from 1, while the id passed is the 0-based row.
        states.push_back(readStateEntry(store.text(page, col::OrganTextPool, *index), j - 1));
    }
    return states;
}

void writeStates(PageStore &store, int page, int slot, int list,
                 const std::vector<DynamicState> &states)
{
    const int count = std::min(static_cast<int>(states.size()), stateCapacity(slot));
    for (int j = 1; j <= count; ++j) {
        const DynamicState &s = states[static_cast<std::size_t>(j - 1)];
        store.setText(page, col::OrganTextPool, *PoolIndex(slot, list, j),
                      composeStateEntry(s.text, stateValue(s.value)));
    }
}

long stateValue(std::string_view cell)
{
    const std::optional<long long> v = parseDecimal(cell);
    // Clamping to -1..0x10000 keeps any out-of-range value out of range after narrowing, so
    // "99999" gives 65536, which firstValueOutOfRange reports.
    return v ? static_cast<long>(std::clamp<long long>(*v, -1, kMaxStateValue + 1)) : 0;
}

std::optional<std::pair<int, int>> firstDuplicateValue(const std::vector<DynamicState> &states)
{
    for (std::size_t i = 0; i < states.size(); ++i) {
        for (std::size_t k = i + 1; k < states.size(); ++k) {
            if (states[i].value == states[k].value) {
                return std::pair{static_cast<int>(i), static_cast<int>(k)};
            }
        }
    }
    return std::nullopt;
}

std::optional<int> firstValueOutOfRange(const std::vector<DynamicState> &states)
{
    for (std::size_t i = 0; i < states.size(); ++i) {
        const long v = stateValue(states[i].value);
        if (v < 0 || v > kMaxStateValue) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void numberZeroValues(std::vector<DynamicState> &states, int count)
{
    const int n = std::min(count, static_cast<int>(states.size()));
    for (int i = 0; i < n; ++i) {
        // Only the exact text "0" is renumbered, so "00" stays as it is.
        if (states[static_cast<std::size_t>(i)].value == "0") {
            states[static_cast<std::size_t>(i)].value = std::to_string(i);
        }
    }
}

} // namespace atelion
