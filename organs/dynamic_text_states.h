#pragma once

#include "model/page_store.h"
#include "organs/state_value_suffix.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The state table of a dynamic text: two lists in the page's text pool (language one and two),
// each entry a state's text followed by its value as four hexadecimal digits. Only slots
// 135..199 own lists; the other slots have none, and nothing here reads or writes the pool
// for them.
namespace atelion {

// A state's text leaves room for its value in the 30-byte pool entry.
inline constexpr std::size_t kStateTextBytes = col::OrganTextPool.capacity - kStateValueDigits;
static_assert(kStateTextBytes == 26);
inline constexpr long kMaxStateValue = 0xFFFF;
// A value cell holds at most this many characters.
inline constexpr int kStateValueChars = 5;

// One state as the dialog shows it: the GBK text and the value as the cell's text.
struct DynamicState
{
    std::string text;
    std::string value;
    friend bool operator==(const DynamicState &, const DynamicState &) = default;
};

// States per list of the slot: 100 for 135..149, 20 for 150..199, 0 for any other slot.
int stateCapacity(int slot);

// Reads a pool entry as state number `id` (0-based) shows it: the text without its hexadecimal
// tail and the tail's value in decimal; an entry without such a tail is all text, with `id` as
// its value; an empty entry has the value 0.
DynamicState readStateEntry(std::string_view entryGbk, int id);
// The pool entry of a state: the text cut to kStateTextBytes (never splitting a double-byte
// character) and the value (0..kMaxStateValue) as four upper-case hexadecimal digits.
std::string composeStateEntry(std::string_view textGbk, long value);

// Every state of one list (1 or 2) of the slot, capacity entries; empty without lists.
std::vector<DynamicState> readStates(const PageStore &store, int page, int slot, int list);
// Writes the first states.size() states of the list (at most its capacity); entries beyond
// stay as they are. The value cell is read as a decimal number (a text that is not a number
// counts as 0) and must lie in 0..kMaxStateValue.
void writeStates(PageStore &store, int page, int slot, int list,
                 const std::vector<DynamicState> &states);

// The value cell read as a decimal number: 0 for a text that is not one.
long stateValue(std::string_view cell);

// The first pair of rows (in row order) whose value cells are the same text, compared as texts:
// "1" and "01" differ.
std::optional<std::pair<int, int>> firstDuplicateValue(const std::vector<DynamicState> &states);
// The first row whose value lies outside 0..kMaxStateValue.
std::optional<int> firstValueOutOfRange(const std::vector<DynamicState> &states);

// After the state count changed: the first `count` rows whose value cell holds exactly "0" take
// their row number (the ID) instead.
void numberZeroValues(std::vector<DynamicState> &states, int count);

} // namespace atelion
