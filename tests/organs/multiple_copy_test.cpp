// The multiple copy over the clipboard: positions in both orders, the address step from copy to
// copy, and the stop at the first paste without a free slot.
#include "organs/multiple_copy.h"
#include "organs/organ_geometry.h"
#include "organs/organ_types.h"

#include <gtest/gtest.h>

#include <memory>

namespace atelion {
namespace {

constexpr int kPage = 1;
constexpr Size kDisplay{320, 240};

class MultipleCopyTest : public ::testing::Test
{
protected:
    // A register at window (20, 10), 40 x 20, copied from slot 0.
    void SetUp() override
    {
        store->InitPage(kPage, "P");
        store->set(kPage, col::OrganType, 0, std::uint8_t(organ::Register));
        setOrganRect(*store, kPage, 0, {20, 10, 40, 20});
        store->set(kPage, col::OrganAddress, 0, std::uint16_t{98});
        const auto r = store->record(kPage);
        ASSERT_TRUE(clipboard.take({0, {}, {}}, {r.begin(), r.end()}));
        limits.links[0].wordMax = {100};
    }
    std::vector<std::pair<int, int>> positions(const MultipleCopyResult &result) const
    {
        std::vector<std::pair<int, int>> out;
        for (int slot : result.newSlots) {
            out.emplace_back(store->get(kPage, col::OrganLeft, slot),
                             store->get(kPage, col::OrganTop, slot));
        }
        return out;
    }
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
    PageClipboard clipboard;
    AddressLimits limits;
};

TEST_F(MultipleCopyTest, threeAcrossTwoDownInBothOrders)
{
    struct Case
    {
        bool acrossFirst;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {true, {{65, 10}, {110, 10}, {20, 35}, {65, 35}, {110, 35}}},
        {false, {{20, 35}, {65, 10}, {65, 35}, {110, 10}, {110, 35}}},
    };
    for (const Case &c : cases) {
        SetUp();
        for (int slot = 1; slot < kSlotCount; ++slot) {
            store->set(kPage, col::OrganType, slot, std::uint8_t{0});
        }
        MultipleCopySettings s;
        s.across = 3;
        s.down = 2;
        s.acrossFirst = c.acrossFirst;
        std::vector<int> progress;
        const auto result = makeMultipleCopies(*store, kPage, clipboard, 0, kDisplay, s, limits,
                                               [&](int made) { progress.push_back(made); });
        EXPECT_EQ(positions(result), c.expected) << c.acrossFirst;
        EXPECT_FALSE(result.noFreeSlot);
        EXPECT_EQ(result.newSlots.size(), 5u);
        // Addresses 99, 100, then the maximum.
        EXPECT_EQ(store->get(kPage, col::OrganAddress, result.newSlots[0]), 99);
        EXPECT_EQ(store->get(kPage, col::OrganAddress, result.newSlots[1]), 100);
        EXPECT_EQ(store->get(kPage, col::OrganAddress, result.newSlots[4]), 100);
        EXPECT_EQ(progress.front(), 1);
    }
}

// Near the left or top edge the next row (or column) starts below zero before the paste's step
// brings it back: it must start at the original's X (or Y), not pile up at the far edge.
TEST_F(MultipleCopyTest, copiesNearTheLeftAndTopEdgeStartEachLineAtTheOriginal)
{
    struct Case
    {
        const char *name;
        bool acrossFirst;
        std::vector<std::pair<int, int>> expected; // window coordinates (page + 5)
    };
    const Case cases[] = {
        {"rows first", true, {{32, 7}, {7, 32}, {32, 32}}},
        {"columns first", false, {{7, 32}, {32, 7}, {32, 32}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store = std::make_unique<PageStore>();
        store->InitPage(kPage, "P");
        store->set(kPage, col::OrganType, 0, std::uint8_t(organ::Lamp));
        setOrganRect(*store, kPage, 0, {7, 7, 20, 20}); // a lamp at page (2, 2)
        const auto r = store->record(kPage);
        ASSERT_TRUE(clipboard.take({0, {}, {}}, {r.begin(), r.end()}));
        MultipleCopySettings s;
        s.acrossFirst = c.acrossFirst;
        s.increaseAddress = false;
        const auto result = makeMultipleCopies(*store, kPage, clipboard, 0, kDisplay, s, limits);
        EXPECT_EQ(positions(result), c.expected);
    }
}

TEST_F(MultipleCopyTest, withoutTheAddressStepEveryCopyKeepsTheAddress)
{
    MultipleCopySettings s;
    s.increaseAddress = false;
    const auto result = makeMultipleCopies(*store, kPage, clipboard, 0, kDisplay, s, limits);
    ASSERT_EQ(result.newSlots.size(), 3u);
    for (int slot : result.newSlots) {
        EXPECT_EQ(store->get(kPage, col::OrganAddress, slot), 98);
    }
}

TEST_F(MultipleCopyTest, theFirstMissingSlotStopsTheRest)
{
    for (int slot = 1; slot < 198; ++slot) {
        store->set(kPage, col::OrganType, slot, std::uint8_t(organ::Lamp));
    }
    MultipleCopySettings s; // 3 copies, 2 free slots (198, 199)
    const auto result = makeMultipleCopies(*store, kPage, clipboard, 0, kDisplay, s, limits);
    EXPECT_EQ(result.newSlots, (std::vector<int>{198, 199}));
    EXPECT_TRUE(result.noFreeSlot);
}

} // namespace
} // namespace atelion
