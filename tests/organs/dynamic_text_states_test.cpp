// The state table of a dynamic text in the text pool: what a pool entry reads as, how a state
// is written back, which entries a slot owns, and the value rules of the dialog.
#include "organs/dynamic_text_states.h"

#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace atelion {
namespace {

// Turns the UTF-8 literals into the GBK bytes the text pool stores.
std::string gbk(const char *utf8)
{
    return utf8ToGbk(utf8);
}

// Copies the text-pool column out of a page's record, so the whole pool can be compared before and
// after a write.
std::vector<std::uint8_t> poolBytes(const PageStore &store, int page)
{
    const auto r = store.record(page);
    return {r.begin() + static_cast<std::ptrdiff_t>(col::OrganTextPool.offset),
            r.begin() + static_cast<std::ptrdiff_t>(col::OrganTextPool.end())};
}

TEST(DynamicTextStates, readingAPoolEntry)
{
    struct Case
    {
        const char *name;
        std::string entry; // GBK
        int id;
        DynamicState expected;
    };
    // The last four bytes are read as a hexadecimal value when all four are hex digits: "Stop0002"
    // reads as "Stop" and 2, and "00ff" as 255. Otherwise the whole entry is text and the ID given
    // becomes the value.
    const Case cases[] = {
        {"text and value", "Stop0002", 5, {"Stop", "2"}},
        {"lower-case digits are read too", "Run00ff", 5, {"Run", "255"}},
        {"only the value", "FFFF", 3, {"", "65535"}},
        {"no hexadecimal tail: all text, the ID as value", "Motor on", 7, {"Motor on", "7"}},
        {"shorter than four characters", "AB", 4, {"AB", "4"}},
        {"empty entry reads value 0", "", 9, {"", "0"}},
        {"Chinese text and value", gbk("停止") + "000A", 1, {gbk("停止"), "10"}},
        // 丄 is 0x81 0x41: its trail byte looks like 'A' but belongs to the character.
        {"a trail byte is no digit", gbk("丄") + "BCD", 2, {gbk("丄") + "BCD", "2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readStateEntry(c.entry, c.id), c.expected);
    }
}

TEST(DynamicTextStates, composingAPoolEntry)
{
    const std::string chinese26 = gbk("一二三四五六七八九十一二三四五六七八九十一二三四五六");
    struct Case
    {
        const char *name;
        std::string text; // GBK
        long value;
        std::string expected;
    };
    // An entry holds up to 26 text bytes and then four hex digits. 29 'y' are cut to 26. 26
    // Chinese characters are 52 bytes, so 13 characters are kept. "a" plus 13 characters is 27
    // bytes, and cutting at 26 would split the last character, so only 12 are kept (25 bytes).
    const Case cases[] = {
        {"text and value", "Stop", 2, "Stop0002"},
        {"26 characters and 255 fill the entry", std::string(26, 'x'), 255,
         std::string(26, 'x') + "00FF"},
        {"a longer text is cut to leave room for the value", std::string(29, 'y'), 65535,
         std::string(26, 'y') + "FFFF"},
        {"26 Chinese characters keep their value: 13 characters and the digits", chinese26, 4660,
         chinese26.substr(0, 26) + "1234"},
        {"a cut never splits a Chinese character", "a" + gbk("一二三四五六七八九十一二三"), 1,
         "a" + gbk("一二三四五六七八九十一二") + "0001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string entry = composeStateEntry(c.text, c.value);
        EXPECT_EQ(entry, c.expected);
        EXPECT_LE(entry.size(), col::OrganTextPool.capacity);
        // What is written reads back as the value it was given.
        EXPECT_EQ(readStateEntry(entry, 99).value, std::to_string(c.value));
    }
}

class StateLists : public ::testing::Test
{
protected:
    static constexpr int kPage = 3;
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
};

TEST_F(StateLists, eachSlotOwnsItsEntriesAndNoOthers)
{
    struct Case
    {
        const char *name;
        int slot;
        int capacity;
        int firstEntryOne, firstEntryTwo;
    };
    // Slots 135..149 own two lists of 100 entries each, 200 per slot: slot 149 starts at 1 +
    // 14·200 = 2801. Slots 150..199 own two lists of 20 from entry 3011: slot 199 starts at 3011 +
    // 49·40 = 4971. Lower slots own none.
    const Case cases[] = {
        {"first large slot", 135, 100, 1, 101},    {"last large slot", 149, 100, 2801, 2901},
        {"first small slot", 150, 20, 3011, 3031}, {"last slot", 199, 20, 4971, 4991},
        {"below the pool slots", 134, 0, 0, 0},    {"slot 0", 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stateCapacity(c.slot), c.capacity);
        for (int i = 1; i < col::OrganTextPool.entries; ++i) {
            // Every entry gets its own old text, so any entry that is overwritten can be found.
            store->setText(kPage, col::OrganTextPool, i, "old" + std::to_string(i));
        }
        const auto before = poolBytes(*store, kPage);
        // Five states more than the capacity: the extra states must be dropped rather than spill
        // into another slot's entries.
        std::vector<DynamicState> states(static_cast<std::size_t>(c.capacity) + 5,
                                         DynamicState{"s", "7"});
        writeStates(*store, kPage, c.slot, 1, states);
        writeStates(*store, kPage, c.slot, 2, states);
        ASSERT_EQ(readStates(*store, kPage, c.slot, 1).size(),
                  static_cast<std::size_t>(c.capacity));
        int changed = 0;
        for (int i = 1; i < col::OrganTextPool.entries; ++i) {
            const std::string_view now = store->text(kPage, col::OrganTextPool, i);
            if (now != "old" + std::to_string(i)) {
                ++changed;
                const bool inOne = i >= c.firstEntryOne && i < c.firstEntryOne + c.capacity;
                const bool inTwo = i >= c.firstEntryTwo && i < c.firstEntryTwo + c.capacity;
                EXPECT_TRUE(inOne || inTwo) << "entry " << i;
                // The state "s" with value 7 is stored as "s0007".
                EXPECT_EQ(now, "s0007");
            }
        }
        EXPECT_EQ(changed, 2 * c.capacity);
        if (c.capacity == 0) {
            // A slot with no state list leaves every byte of the pool unchanged.
            EXPECT_EQ(poolBytes(*store, kPage), before);
        }
    }
}

TEST_F(StateLists, writingFewerStatesKeepsTheEntriesBeyond)
{
    const int slot = 150;
    writeStates(*store, kPage, slot, 1, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    // The second write has one state, so only the first entry is replaced.
    writeStates(*store, kPage, slot, 1, {{"x", "9"}});
    const auto states = readStates(*store, kPage, slot, 1);
    EXPECT_EQ(states[0], (DynamicState{"x", "9"}));
    EXPECT_EQ(states[1], (DynamicState{"b", "2"}));
    EXPECT_EQ(states[2], (DynamicState{"c", "3"}));
    EXPECT_EQ(states[3], (DynamicState{"", "0"})); // never written
}

TEST(DynamicTextStates, valueRules)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> values;
        std::optional<std::pair<int, int>> duplicate;
        std::optional<int> outOfRange;
    };
    // Duplicates are compared as text. The first row with a later twin is reported: rows 0 and 4
    // win over rows 1 and 3. The range check returns the index of the first value above 65535. ""
    // and "x" both count as 0 there, yet as texts they are no duplicates.
    const Case cases[] = {
        {"all different", {"0", "1", "2"}, std::nullopt, std::nullopt},
        {"textual comparison: 1 and 01 differ", {"1", "01"}, std::nullopt, std::nullopt},
        {"the first row with a later twin",
         {"5", "3", "4", "3", "5"},
         std::pair{0, 4},
         std::nullopt},
        {"a later pair", {"0", "3", "4", "3"}, std::pair{1, 3}, std::nullopt},
        {"the largest value", {"65535"}, std::nullopt, std::nullopt},
        {"above four hexadecimal digits", {"1", "65536"}, std::nullopt, 1},
        {"a text that is not a number counts as 0", {"", "x"}, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DynamicState> states;
        for (const std::string &v : c.values) {
            states.push_back({"t", v});
        }
        EXPECT_EQ(firstDuplicateValue(states), c.duplicate);
        EXPECT_EQ(firstValueOutOfRange(states), c.outOfRange);
    }
}

TEST(DynamicTextStates, raisingTheCountNumbersTheZeroValues)
{
    std::vector<DynamicState> states = {{"a", "0"}, {"", "0"}, {"", "0"}, {"", "00"}, {"", "0"}};
    // With count 4, rows 1..3 whose value is exactly "0" take their row index as their value.
    numberZeroValues(states, 4);
    std::vector<std::string> values;
    for (const DynamicState &s : states) {
        values.push_back(s.value);
    }
    // The first state keeps 0 (its ID); "00" is not exactly "0"; rows beyond the count stay.
    EXPECT_EQ(values, (std::vector<std::string>{"0", "1", "2", "00", "0"}));
}

} // namespace
} // namespace atelion
