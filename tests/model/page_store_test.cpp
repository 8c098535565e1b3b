/*
 * Tests of PageStore: where typed columns and length-prefixed texts land in a page's bytes, range
 * checks, the exact use mark, page set-up and clearing, the slot search, the pool index arithmetic
 * and the page size lookup. Each test gets a fresh store from the fixture. Values go in through
 * set and setText and come back through the accessors or through record(). The tests treat
 * record() as a writable view of the page's bytes, so raw edits made through it show up in later
 * reads.
 */
#include "model/page_store.h"
#include "model/settings_record.h"

#include <gtest/gtest.h>
#include <memory>

namespace atelion {
namespace {

class PageStoreTest : public ::testing::Test
{
protected:
    // Each test gets its own store on the heap, so nothing written in one test is seen by another.
    std::unique_ptr<PageStore> m_store = std::make_unique<PageStore>();
    PageStore &store() { return *m_store; }

    // Marks slots first to last, both included, with a nonzero type, which FindFreeSlot and
    // organCount count as taken.
    void fill(int page, int first, int last, int type = 1)
    {
        for (int s = first; s <= last; ++s) {
            store().set(page, col::OrganType, s, static_cast<std::uint8_t>(type));
        }
    }
};

TEST_F(PageStoreTest, ColumnsLandAtTheirFileOffsets)
{
    store().set(3, col::OrganLeft, 2, std::uint16_t{0x1234});
    store().set(3, col::OrganValueB, 200, std::uint32_t{0xA1B2C3D4});
    store().setText(3, col::OrganText2, 1, "ab");
    const auto r = store().record(3);
    // Slot 2 of a two-byte column is 4 bytes into it, low byte first: 0x1234 is stored as 0x34
    // then 0x12.
    EXPECT_EQ(r[189142 + 4], 0x34);
    EXPECT_EQ(r[189142 + 5], 0x12);
    // Slot 200 of a four-byte column is 800 bytes in, also low byte first, so 0xD4 is at +800 and
    // 0xA1 at +803.
    EXPECT_EQ(r[194572 + 800], 0xD4);
    EXPECT_EQ(r[194572 + 803], 0xA1);
    // Text entries here take 51 bytes each, a length byte then the characters, so entry 1 starts
    // at 51 with length 2 and 'a' follows at 52.
    EXPECT_EQ(r[170448 + 51], 2);
    EXPECT_EQ(r[170448 + 52], 'a');
    // record() points into bytes() at page * kRecordSize instead of holding a copy, which is why
    // raw writes through it reach the store.
    EXPECT_EQ(store().bytes().data() + 3 * kRecordSize, r.data());
}

TEST_F(PageStoreTest, TextKeepsBytesBeyondItsLengthAndClampsABadLength)
{
    auto r = store().record(1);
    // Attribute entries are 21 bytes, a length byte and up to 20 characters, so entry 4 starts at
    // 84.
    r[21 * 4] = 3;
    std::memcpy(&r[21 * 4 + 1], "abcdefgh", 8);
    // A shorter text rewrites only the length byte and its own two bytes.
    store().setText(1, col::PageAttr, 4, "xy");
    EXPECT_EQ(store().pageAttr(1, 4), "xy");
    EXPECT_EQ(r[21 * 4 + 3], 'c'); // beyond the new length: untouched
    r[0] = 255;                    // a length byte beyond the capacity of 20
    // A read returns at most the 20-byte capacity, whatever the stored length byte says.
    EXPECT_EQ(store().pageAttr(1, 0).size(), 20u);
}

TEST_F(PageStoreTest, SetTextCutsToCapacityWithoutSplittingACharacter)
{
    // 19 single bytes plus a two-byte character make 21 bytes; a cut at 20 would keep half the
    // character, so the whole character is dropped and 19 bytes remain.
    const std::string nineteenAndHalf = std::string(19, 'a') + "\xB2\xE8";
    store().setText(1, col::PageAttr, 0, nineteenAndHalf);
    EXPECT_EQ(store().pageAttr(1, 0), std::string(19, 'a'));
}

TEST_F(PageStoreTest, OutOfRangeAccessThrows)
{
    // Pages go up to 240, slots up to 200 and pool entries up to 5024; one past each limit throws.
    EXPECT_THROW(store().get(241, col::OrganType, 0), std::out_of_range);
    EXPECT_THROW(store().get(1, col::OrganType, 201), std::out_of_range);
    EXPECT_THROW(store().text(1, col::OrganTextPool, 5025), std::out_of_range);
    EXPECT_NO_THROW(store().text(1, col::OrganTextPool, 5024));
}

TEST_F(PageStoreTest, UseMarkMustMatchExactly)
{
    struct Case
    {
        const char *name;
        std::string mark;
        bool used;
    };
    const Case cases[] = {
        {"Use", "Use", true}, {"lower case", "use", false}, {"trailing blank", "Use ", false},
        {"empty", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store().setText(5, col::PageAttr, attr::UseMark, c.mark);
        EXPECT_EQ(store().IsPageUsed(5), c.used);
    }
    // Bytes beyond the length do not matter.
    auto r = store().record(5);
    // Offset 42 is attribute entry 2 (2 * 21), the use mark; its length byte of 3 makes only "Use"
    // count.
    std::memcpy(&r[42], "\x03UseXYZ", 7);
    EXPECT_TRUE(store().IsPageUsed(5));
    // Page 0 has never been set up in this store.
    EXPECT_FALSE(store().IsPageUsed(0));
}

TEST_F(PageStoreTest, InitPageWritesItsTextsAndFreesAllSlots)
{
    set(store(), settings::PageBackground, std::uint32_t{0xFFFF00});
    fill(5, 0, 10);
    store().set(5, col::OrganLeft, 3, std::uint16_t{77});
    // RemovePage drops the use mark, and InitPage sets it again.
    store().RemovePage(5);
    EXPECT_FALSE(store().IsPageUsed(5));
    store().InitPage(5, "Window5");
    EXPECT_TRUE(store().IsPageUsed(5));
    EXPECT_EQ(store().pageAttr(5, attr::Name), "Window5");
    EXPECT_EQ(store().pageAttr(5, attr::Number), "5");
    // The background setting is written as decimal text: 0xFFFF00 is 16776960.
    EXPECT_EQ(store().pageAttr(5, attr::Background), "16776960");
    EXPECT_EQ(store().pageAttr(5, attr::AddressOffset), "0");
    // Slots 0 to 10 were filled, yet every slot counts as free after InitPage.
    EXPECT_EQ(store().organCount(5), 0);
    EXPECT_EQ(store().get(5, col::OrganLeft, 3), 77); // old values stay
}

TEST_F(PageStoreTest, ClearStoreEmptiesAttributesAndTypesOnly)
{
    store().InitPage(2, "P");
    fill(2, 0, 5);
    store().set(2, col::OrganWidth, 0, std::uint16_t{9});
    // Clears pages 1 to 240: the attributes and the slot types are emptied, while other columns
    // such as the width keep their values.
    store().ClearStore(1, 240);
    EXPECT_FALSE(store().IsPageUsed(2));
    EXPECT_EQ(store().pageAttr(2, attr::Name), "");
    EXPECT_EQ(store().organCount(2), 0);
    EXPECT_EQ(store().get(2, col::OrganWidth, 0), 9);
}

// The slot-based part of FindFreeSlot; which range a type gets is the organ catalogue's and is
// tested there (tests/organs/organ_catalogue_test.cpp).
TEST_F(PageStoreTest, FindFreeSlotInARange)
{
    struct Case
    {
        const char *name;
        int firstTaken, lastTaken; // slots filled before the search (-1: none)
        SlotRange range;
        std::optional<int> expected;
    };
    // Ranges include both ends; slot 200 exists in the columns, but the search never goes past
    // 199.
    const Case cases[] = {
        {"empty page", -1, -1, {0, 199}, 0},
        {"pool range starts at 135", -1, -1, {135, 199}, 135},
        {"from 0 the walk goes past 134", 0, 134, {0, 199}, 135},
        {"a full range fails", 135, 199, {135, 199}, std::nullopt},
        {"the large lists end at 149", 135, 149, {135, 149}, std::nullopt},
        {"a wider range goes on to 150", 135, 149, {135, 199}, 150},
        {"slot 200 is never used", 0, 199, {0, 199}, std::nullopt},
        {"a range beyond 199 stops at 199", 0, 199, {0, 200}, std::nullopt},
        {"the last slot of a range", 135, 148, {135, 149}, 149},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears page 1's types between cases so that slots filled by one case do not carry into
        // the next.
        store().ClearStore(1, 1);
        if (c.firstTaken >= 0) {
            fill(1, c.firstTaken, c.lastTaken);
        }
        EXPECT_EQ(store().FindFreeSlot(1, c.range), c.expected);
    }
}

TEST(PoolIndex, ListsOfBothSizeClasses)
{
    struct Case
    {
        const char *name;
        int slot, list, j;
        std::optional<int> expected;
    };
    // The cases fit 1-based indexes. Slots 135 to 149 own two lists of 100 entries each:
    // (slot-135)*200 + (list-1)*100 + j, so slot 149, list 2, j 100 gives 2800+100+100 = 3000.
    // Slots 150 to 199 own two lists of 20 entries each, numbered from 3010: slot 199, list 2, j
    // 20 gives 3010+49*40+20+20 = 5010.
    const Case cases[] = {
        {"slot 135 list 1 first", 135, 1, 1, 1},
        {"slot 135 list 2 first", 135, 2, 1, 101},
        {"slot 149 list 2 last", 149, 2, 100, 3000},
        {"slot 150 list 1 first", 150, 1, 1, 3011},
        {"slot 150 list 2 last", 150, 2, 20, 3050},
        {"slot 199 list 2 last", 199, 2, 20, 5010},
        {"slot below 135 owns nothing", 134, 1, 1, std::nullopt},
        {"j beyond a small list", 150, 1, 21, std::nullopt},
        {"j zero", 140, 1, 0, std::nullopt},
        {"list 3", 140, 3, 1, std::nullopt},
        {"slot 200", 200, 1, 1, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PoolIndex(c.slot, c.list, c.j), c.expected);
    }
}

TEST_F(PageStoreTest, PageSize)
{
    struct Case
    {
        const char *name;
        std::uint16_t model;
        const char *own, *width, *height;
        Size expected;
    };
    // Sizes come from the model's table entry; a model beyond the table takes entry 0. An own size
    // counts only when its marker is exactly "Y", and an own size that is not a number gives
    // 200x100.
    const Case cases[] = {
        {"model 1", 1, "", "", "", {320, 240}},
        {"model 5", 5, "", "", "", {256, 64}},
        {"hidden entry 7", 7, "", "", "", {240, 320}},
        {"high bits ignored", 0x41, "", "", "", {320, 240}},
        {"model beyond the table uses entry 0", 9, "", "", "", {240, 320}},
        {"own size", 1, "Y", "100", "50", {100, 50}},
        {"own size marker must be Y", 1, "y", "100", "50", {320, 240}},
        {"own size not a number", 1, "Y", "abc", "50", {200, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set(store(), settings::PanelModel, c.model);
        store().setText(1, col::PageAttr, attr::OwnSize, c.own);
        store().setText(1, col::PageAttr, attr::OwnWidth, c.width);
        store().setText(1, col::PageAttr, attr::OwnHeight, c.height);
        EXPECT_EQ(store().PageSize(1), c.expected);
    }
    set(store(), settings::PanelModel, std::uint16_t{9});
    // Model 9 falls back to entry 0 for the size, but the fallback is not written back into the
    // settings.
    store().PageSize(1);
    EXPECT_EQ(get(store(), settings::PanelModel), 9); // the stored value is kept
}

} // namespace
} // namespace atelion
