// Groups of organs: the band's strict inside test, the reference, the hint, markers, the nine
// alignments with their repair, and the group step at the page edges.
#include "organs/organ_group.h"
#include "organs/organ_types.h"

#include <gtest/gtest.h>

#include <memory>

namespace atelion {
namespace {

constexpr int kPage = 1;
constexpr Size kPageSize{320, 240};

class OrganGroupTest : public ::testing::Test
{
protected:
    void put(int slot, OrganRect r)
    {
        store->set(kPage, col::OrganType, slot, std::uint8_t(organ::Register));
        setOrganRect(*store, kPage, slot, r);
    }
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
};

TEST_F(OrganGroupTest, theBandTakesOrgansStrictlyInsideInSlotOrder)
{
    put(9, {20, 20, 10, 10});
    put(2, {40, 20, 10, 10});
    put(5, {60, 20, 10, 10});
    put(7, {20, 50, 10, 10}); // touches the band's bottom edge exactly
    put(8, {80, 20, 20, 10}); // touches the right edge exactly
    const OrganRect band{10, 10, 90, 50}; // right 100, bottom 60
    const std::vector<int> inside = organsInside(*store, kPage, band);
    EXPECT_EQ(inside, (std::vector<int>{2, 5, 9}));
    // The band's group follows slot order: slot 2 is the reference; picks keep their order.
    EXPECT_EQ(makeGroup(*store, kPage, inside).reference(), 2);
    const OrganGroup picked = makeGroup(*store, kPage, {9, 2, 5});
    EXPECT_EQ(picked.reference(), 9);
    EXPECT_EQ(picked.box, (OrganRect{20, 20, 50, 10}));
    EXPECT_TRUE(makeGroup(*store, kPage, {}).empty());
}

TEST_F(OrganGroupTest, hintAndMarkers)
{
    EXPECT_EQ(groupHint({3, 17, 140}), "03118C");
    const auto m = markerPositions({20, 30, 40, 20});
    EXPECT_EQ(m[0].left, 20);
    EXPECT_EQ(m[1].left, 55);
    EXPECT_EQ(m[2].top, 45);
    EXPECT_EQ(m[3].left, 55);
    EXPECT_EQ(m[3].top, 45);
}

TEST_F(OrganGroupTest, alignmentFollowsTheReference)
{
    struct Case
    {
        Alignment mode;
        OrganRect expected; // of the member (30 x 10 at 200, 150) after aligning to the reference
    };
    const Case cases[] = {
        {Alignment::Left, {50, 150, 30, 10}},
        {Alignment::HorizontalCentre, {85, 150, 30, 10}}, // 50 + 50 - 15
        {Alignment::Right, {120, 150, 30, 10}},
        {Alignment::Top, {200, 40, 30, 10}},
        {Alignment::VerticalCentre, {200, 55, 30, 10}},
        {Alignment::Bottom, {200, 70, 30, 10}},
        {Alignment::SameWidth, {200, 150, 100, 10}},
        {Alignment::SameHeight, {200, 150, 30, 40}},
        {Alignment::SameSize, {200, 150, 100, 40}},
    };
    for (const Case &c : cases) {
        put(1, {50, 40, 100, 40});
        put(4, {200, 150, 30, 10});
        alignGroup(*store, kPage, {1, 4}, c.mode, kPageSize);
        EXPECT_EQ(organRect(*store, kPage, 4), c.expected) << static_cast<int>(c.mode);
        EXPECT_EQ(organRect(*store, kPage, 1), (OrganRect{50, 40, 100, 40}));
    }
}

// A result left of the page wraps in the 16-bit column; it is repaired at once.
TEST_F(OrganGroupTest, alignmentPastThePageEdgeIsRepairedAtOnce)
{
    put(1, {6, 40, 10, 40});
    put(4, {100, 150, 30, 10});
    alignGroup(*store, kPage, {1, 4}, Alignment::Right, kPageSize); // 6 + 10 - 30 = -14
    EXPECT_EQ(organRect(*store, kPage, 4).left, 6);
}

TEST_F(OrganGroupTest, aGroupMovesWholeAndStopsAtTheEdges)
{
    put(1, {20, 20, 10, 10});
    put(2, {40, 30, 10, 10});
    store->set(kPage, col::OrganLocked, 2, std::uint8_t{1});
    moveGroup(*store, kPage, {1, 2}, 3, -2);
    EXPECT_EQ(organRect(*store, kPage, 1), (OrganRect{23, 18, 10, 10}));
    EXPECT_EQ(organRect(*store, kPage, 2), (OrganRect{43, 28, 10, 10})); // locked moves too
    struct Case
    {
        OrganRect frame;
        int dx, dy;
        bool allowed;
    };
    const Case cases[] = {{{5, 20, 50, 20}, -1, 0, false}, {{6, 20, 50, 20}, -1, 0, true},
                          {{20, 5, 50, 20}, 0, -1, false}, {{275, 20, 50, 20}, 1, 0, false},
                          {{274, 20, 50, 20}, 1, 0, true}, {{20, 225, 50, 20}, 0, 1, false}};
    for (const Case &c : cases) {
        EXPECT_EQ(groupStepAllowed(c.frame, c.dx, c.dy, kPageSize), c.allowed)
            << c.frame.left << "," << c.frame.top;
    }
}

} // namespace
} // namespace atelion
