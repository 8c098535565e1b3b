// The organ and page clipboard without windows: the tags, pasting one organ (position steps,
// state texts, state count), send to back and page paste.
#include "organs/organ_clipboard.h"

#include "organs/organ_types.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace atelion {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Pastes go to page 1 and are copied from page 2.
constexpr int kPage = 1;
constexpr int kSourcePage = 2;
// The display size bounds how far a paste may step right and down.
constexpr Size kDisplay{320, 240};

class OrganClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store->InitPage(kPage, "Target");
        store->InitPage(kSourcePage, "Source");
    }

    // Only the type and frame are written. Every other column keeps what InitPage left.
    void putOrgan(int page, int slot, int type, int left = 20, int top = 20, int width = 40,
                  int height = 20)
    {
        store->set(page, col::OrganType, slot, static_cast<std::uint8_t>(type));
        store->set(page, col::OrganLeft, slot, static_cast<std::uint16_t>(left));
        store->set(page, col::OrganTop, slot, static_cast<std::uint16_t>(top));
        store->set(page, col::OrganWidth, slot, static_cast<std::uint16_t>(width));
        store->set(page, col::OrganHeight, slot, static_cast<std::uint16_t>(height));
    }
    // Lamps own no pool entries, so filling slots with them leaves the text pool untouched.
    void occupy(int page, int first, int last)
    {
        for (int s = first; s <= last; ++s) {
            putOrgan(page, s, organ::Lamp);
        }
    }
    // Every pool entry of the page gets its own text, "p<page>e<entry>".
    void fillPool(int page)
    {
        // Each entry's text is unique, so a moved or copied entry is easy to trace. Target entries
        // read "p1e<entry index>".
        for (int e = 0; e < kPoolEntryCount; ++e) {
            store->setText(page, col::OrganTextPool, e,
                           "p" + std::to_string(page) + "e" + std::to_string(e));
        }
    }
    std::string pool(int page, int slot, int list, int j) const
    {
        // PoolIndex gives the pool entry of a slot's list (1 or 2) at position j, counting from 1.
        return std::string(store->text(page, col::OrganTextPool, *PoolIndex(slot, list, j)));
    }
    // The clipboard takes a copy of the source page, as ReceiveClipboardData would.
    void copySource(int kind)
    {
        // The tag carries only the kind, here the source slot, with an empty frame and no members.
        const auto r = store->record(kSourcePage);
        ASSERT_TRUE(clipboard.take({kind, {}, {}}, Bytes(r.begin(), r.end())));
    }
    Bytes record(int page) const
    {
        const auto r = store->record(page);
        return {r.begin(), r.end()};
    }

    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
    PageClipboard clipboard;
};

TEST(ClipboardTag, organGroupAndPageTagsReadBackAsWritten)
{
    // A kind is written as two upper-case hex digits after the prefix. Slot 200 becomes C8, and
    // the page kind becomes FF.
    EXPECT_EQ(organTag(3), "qz_QV:03");
    EXPECT_EQ(organTag(200), "qz_QV:C8");
    EXPECT_EQ(organTag(kPageKind), "qz_QV:FF");
    const int members[] = {3, 17, 140};
    // The group tag reads as follows: kind EE, member count 03, then the frame in four-digit hex
    // fields (000A 0014 012C 0032, which is 10, 20, 300, 50), then one byte per member (03 11 8C,
    // which is 3, 17, 140).
    const std::string group = groupTag({10, 20, 300, 50}, members);
    EXPECT_EQ(group, "qz_QV:EE03000A0014012C003203118C");

    const ClipboardTag organ{3, {}, {}};
    EXPECT_EQ(parseClipboardTag("qz_QV:03"), organ);
    EXPECT_EQ(parseClipboardTag("qz_QV:FF")->kind, kPageKind);
    EXPECT_EQ(parseClipboardTag("qz_QV:C8")->kind, 200);
    EXPECT_EQ(parseClipboardTag("qz_QV:0a")->kind, 10); // hexadecimal in either case
    const ClipboardTag expected{kGroupKind, {10, 20, 300, 50}, {3, 17, 140}};
    EXPECT_EQ(parseClipboardTag(group), expected);
}

TEST(ClipboardTag, anythingButAWellFormedTagIsRefused)
{
    struct Case
    {
        const char *name;
        std::string text;
    };
    // A valid 16-digit frame, so the group cases below fail only on the part they name.
    const std::string frame = "000A0014012C0032";
    // The refusals show that single-organ kinds reach only from 0 to 200, that FF takes no
    // members, that a group needs at least one member, and that a group's member count must match
    // its member bytes exactly. They also show that the prefix is case-sensitive and that no
    // surrounding text is allowed.
    const Case cases[] = {
        {"empty", ""},
        {"other text", "Vexmor .OpenFileName:=/tmp/a.QV3"},
        {"prefix alone", "qz_QV:"},
        {"one digit", "qz_QV:0"},
        {"prefix in other case", "QZ_QV:03"},
        {"text before the prefix", " qz_QV:03"},
        {"text after the kind", "qz_QV:03 "},
        {"kind not hexadecimal", "qz_QV:0G"},
        {"kind with a sign", "qz_QV:+3"},
        {"slot 201", "qz_QV:C9"},
        {"kind 237", "qz_QV:ED"},
        {"kind 254", "qz_QV:FE"},
        {"group kind without a group", "qz_QV:EE"},
        {"page kind with members", "qz_QV:FF01" + frame + "03"},
        {"group of none", "qz_QV:EE00" + frame},
        {"group shorter than its count", "qz_QV:EE03" + frame + "0311"},
        {"group longer than its count", "qz_QV:EE02" + frame + "03118C"},
        {"group count of 255 with one member", "qz_QV:EEFF" + frame + "03"},
        {"group member 201", "qz_QV:EE02" + frame + "03C9"},
        {"group member 255", "qz_QV:EE01" + frame + "FF"},
        {"group member not hexadecimal", "qz_QV:EE02" + frame + "03Z1"},
        {"group frame not hexadecimal", "qz_QV:EE01000A0014012C00 2"
                                        "03"},
        {"group count not hexadecimal", "qz_QV:EE0X" + frame + "03"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseClipboardTag(c.text), std::nullopt);
    }
}

TEST_F(OrganClipboardTest, groupFrameIsTheMembersBoundingBox)
{
    // Organ 3 spans x 40 to 90 and y 30 to 50; organ 9 spans x 100 to 120 and y 12 to 32.
    putOrgan(kPage, 3, organ::Text, 40, 30, 50, 20);
    putOrgan(kPage, 9, organ::Lamp, 100, 12, 20, 20);
    const int members[] = {3, 9};
    // The box runs from the smallest left and top to the largest right and bottom: 40, 12, width
    // 120 - 40 = 80, height 50 - 12 = 38.
    EXPECT_EQ(groupFrameOf(*store, kPage, members), (GroupFrame{40, 12, 80, 38}));
}

TEST_F(OrganClipboardTest, threePastesStepRightAndDownUntilThePageEdgeStopsThem)
{
    struct Case
    {
        const char *name;
        int left, top, width, height;
        int lefts[3], tops[3];
    };
    // Each paste moves 10 right and 6 down from the previous one, starting from the copy itself,
    // and is clamped to the 320 by 240 display. For example, 265 + 10 = 275, but 285 + 40 would
    // exceed 320, so the left edge stops at 280. On the vertical axis, 214 + 30 would exceed 240,
    // so the top stops at 210. An organ wider than the page is pinned to left 0.
    const Case cases[] = {
        {"room for all three", 100, 50, 40, 20, {110, 120, 130}, {56, 62, 68}},
        {"right edge after one step", 265, 50, 40, 20, {275, 280, 280}, {56, 62, 68}},
        {"bottom edge after two steps", 100, 196, 40, 30, {110, 120, 130}, {202, 208, 210}},
        {"wider than the page", 3, 3, 400, 20, {0, 0, 0}, {9, 15, 21}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reinitialising the target makes the three pastes take slots 0, 1 and 2 again.
        store->InitPage(kPage, "Target");
        putOrgan(kSourcePage, 4, organ::Register, c.left, c.top, c.width, c.height);
        copySource(4);
        for (int i = 0; i < 3; ++i) {
            // The step builds up across the three pastes, so each paste must move the clipboard's
            // copy of the organ.
            const std::optional<int> s = Paste1PcsOrgan(*store, kPage, clipboard, 4, kDisplay);
            ASSERT_EQ(s, i);
            EXPECT_EQ(store->get(kPage, col::OrganLeft, i), c.lefts[i]);
            EXPECT_EQ(store->get(kPage, col::OrganTop, i), c.tops[i]);
        }
        // The source page itself stays where it was: only the clipboard's copy moves.
        EXPECT_EQ(store->get(kSourcePage, col::OrganLeft, 4), c.left);
    }
}

TEST_F(OrganClipboardTest, pasteCopiesEveryColumnOfTheOrgan)
{
    putOrgan(kSourcePage, 6, organ::Register, 30, 40, 60, 26);
    store->setText(kSourcePage, col::OrganText1, 6, "first");
    store->setText(kSourcePage, col::OrganShortText2, 6, "short");
    store->set(kSourcePage, col::OrganLocked, 6, std::uint8_t{1});
    store->set(kSourcePage, col::OrganBackCol, 6, 0x123456u);
    store->set(kSourcePage, col::OrganAddress, 6, std::uint16_t{4321});
    store->set(kSourcePage, col::OrganValueB, 6, 0xDEADBEEFu);
    store->set(kSourcePage, col::OrganFlags, 6, std::uint16_t{0x0A0B});
    store->set(kSourcePage, col::OrganOptionD, 6, std::uint8_t{7});
    // Slots 0 and 1 are occupied, so the paste must take slot 2.
    occupy(kPage, 0, 1);
    copySource(6);

    ASSERT_EQ(Paste1PcsOrgan(*store, kPage, clipboard, 6, kDisplay), 2);
    EXPECT_EQ(store->organType(kPage, 2), organ::Register);
    // The texts are ASCII, so their stored bytes can be compared without conversion.
    EXPECT_EQ(store->text(kPage, col::OrganText1, 2), "first");
    EXPECT_EQ(store->text(kPage, col::OrganShortText2, 2), "short");
    EXPECT_EQ(store->get(kPage, col::OrganLocked, 2), 1);
    EXPECT_EQ(store->get(kPage, col::OrganWidth, 2), 60);
    EXPECT_EQ(store->get(kPage, col::OrganBackCol, 2), 0x123456u);
    EXPECT_EQ(store->get(kPage, col::OrganAddress, 2), 4321);
    EXPECT_EQ(store->get(kPage, col::OrganValueB, 2), 0xDEADBEEFu);
    EXPECT_EQ(store->get(kPage, col::OrganFlags, 2), 0x0A0B);
    EXPECT_EQ(store->get(kPage, col::OrganOptionD, 2), 7);
}

TEST_F(OrganClipboardTest, stateTextsFollowAsFarAsBothListsReach)
{
    struct Case
    {
        const char *name;
        int type;
        int source;        // clipboard slot
        int firstFree;     // the slot the paste takes
        int copiedEntries; // per list
    };
    // A pool owner copies as many entries per list as the shorter of the source and target lists.
    // Slot 140 has lists of 100 and slot 152 lists of 20, so 20 entries are copied in either
    // direction, and 100 are copied when both slots hold 100. Text organs own no lists, so none
    // are copied.
    const Case cases[] = {
        {"dynamic text 140 into 152", organ::DynamicText, 140, 152, 20},
        {"dynamic text 160 into 141", organ::DynamicText, 160, 141, 20},
        {"dynamic text 140 into 136", organ::DynamicText, 140, 136, 100},
        {"text organ in 140 into 3", organ::Text, 140, 3, 0},
        {"text organ in 3 into 140", organ::Text, 3, 140, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->InitPage(kPage, "Target");
        fillPool(kPage);
        fillPool(kSourcePage);
        putOrgan(kSourcePage, c.source, c.type);
        // Fills only the range the type searches from, so the paste lands on firstFree.
        occupy(kPage, c.firstFree < kFirstPoolSlot ? 0 : kFirstPoolSlot, c.firstFree - 1);
        // Text organs search from slot 0, so to reach slot 140 the whole low range must also be
        // full.
        if (c.firstFree >= kFirstPoolSlot && c.type == organ::Text) {
            occupy(kPage, 0, kFirstPoolSlot - 1);
        }
        const Bytes before = record(kPage);
        copySource(c.source);

        ASSERT_EQ(Paste1PcsOrgan(*store, kPage, clipboard, c.source, kDisplay), c.firstFree);
        const int s = c.firstFree;
        for (int list = 1; list <= 2; ++list) {
            for (int j = 1; j <= poolListSize(s); ++j) {
                // Target entries beyond the copied count keep the target page's own texts.
                const std::string expected = j <= c.copiedEntries
                                                 ? pool(kSourcePage, c.source, list, j)
                                                 : "p1e" + std::to_string(*PoolIndex(s, list, j));
                EXPECT_EQ(pool(kPage, s, list, j), expected) << "list " << list << " entry " << j;
            }
        }
        // Nothing outside the target slot's lists changes in the pool.
        int changed = 0;
        const std::size_t poolEnd = col::OrganTextPool.end();
        for (std::size_t i = col::OrganTextPool.offset; i < poolEnd; ++i) {
            changed += store->record(kPage)[i] != before[i] ? 1 : 0;
        }
        // At most two lists of copiedEntries entries may change, and none for a text organ.
        EXPECT_LE(changed, 2 * c.copiedEntries * static_cast<int>(col::OrganTextPool.width()));
    }
}

TEST_F(OrganClipboardTest, aStateCountBeyondTheTargetListsIsCutToThem)
{
    struct Case
    {
        const char *name;
        int count;
        int firstFree;
        int expected;
    };
    // The operand column holds the dynamic text's state count. A count above the target's list
    // size, 60 into a 20-entry slot, is cut to 20. A count that fits, 60 into a 100-entry slot,
    // stays as it is.
    const Case cases[] = {
        {"60 states into a slot of 20", 60, 152, 20},
        {"20 states into a slot of 20", 20, 152, 20},
        {"60 states into a slot of 100", 60, 141, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->InitPage(kPage, "Target");
        putOrgan(kSourcePage, 140, organ::DynamicText);
        store->set(kSourcePage, col::OrganOperand, 140, static_cast<std::uint8_t>(c.count));
        // Every pool slot below firstFree is taken, so the paste lands there.
        occupy(kPage, kFirstPoolSlot, c.firstFree - 1);
        copySource(140);
        ASSERT_EQ(Paste1PcsOrgan(*store, kPage, clipboard, 140, kDisplay), c.firstFree);
        EXPECT_EQ(store->get(kPage, col::OrganOperand, c.firstFree), c.expected);
    }
}

TEST_F(OrganClipboardTest, noFreeSlotOrNoOrganWritesNothingAndKeepsTheCopyInPlace)
{
    putOrgan(kSourcePage, 140, organ::DynamicText, 50, 50);
    occupy(kPage, kFirstPoolSlot, kMaxOrganSlot);
    copySource(140);
    const Bytes before = record(kPage);
    const Bytes copy(clipboard.record().begin(), clipboard.record().end());

    EXPECT_EQ(Paste1PcsOrgan(*store, kPage, clipboard, 140, kDisplay), std::nullopt);
    // Slot 7 of the copied page holds no organ, so the paste fails even though slots 0 to 134 of
    // the target are free.
    EXPECT_EQ(Paste1PcsOrgan(*store, kPage, clipboard, 7, kDisplay), std::nullopt); // free slot
    EXPECT_EQ(record(kPage), before);
    // A failed paste must not step the clipboard's copy either.
    EXPECT_EQ(Bytes(clipboard.record().begin(), clipboard.record().end()), copy);
}

TEST_F(OrganClipboardTest, clipboardTakesTagAndRecordTogetherOrNeither)
{
    copySource(5);
    const Bytes copy(clipboard.record().begin(), clipboard.record().end());
    // A record one byte short, or empty, is refused. The kind and record taken before stay
    // unchanged.
    EXPECT_FALSE(clipboard.take({9, {}, {}}, Bytes(kRecordSize - 1, 0)));
    EXPECT_FALSE(clipboard.take({9, {}, {}}, Bytes{}));
    EXPECT_EQ(clipboard.kind(), 5);
    EXPECT_EQ(Bytes(clipboard.record().begin(), clipboard.record().end()), copy);
}

TEST_F(OrganClipboardTest, sendToBackOfSlotSevenMovesSlotsZeroToSixUpByOne)
{
    // Each slot gets distinct values in several columns, so any column left behind by the move
    // shows up.
    for (int s = 0; s <= 9; ++s) {
        putOrgan(kPage, s, organ::Text, 10 + s, 20 + s);
        store->set(kPage, col::OrganAddress, s, static_cast<std::uint16_t>(100 + s));
        store->setText(kPage, col::OrganText1, s, "organ" + std::to_string(s));
        store->set(kPage, col::OrganOptionD, s, static_cast<std::uint8_t>(s));
    }
    fillPool(kPage);
    const Bytes before = record(kPage);

    ASSERT_EQ(OrganSendToBack(*store, kPage, 7), SendToBackResult::Moved);
    // The organ of slot 7 moves to slot 0, slots 0 to 6 each move up one, and slots 8 and 9 stay
    // where they are.
    const int wasIn[] = {7, 0, 1, 2, 3, 4, 5, 6, 8, 9}; // slot -> where its organ came from
    for (int s = 0; s <= 9; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(store->text(kPage, col::OrganText1, s), "organ" + std::to_string(wasIn[s]));
        EXPECT_EQ(store->get(kPage, col::OrganAddress, s), 100 + wasIn[s]);
        EXPECT_EQ(store->get(kPage, col::OrganLeft, s), 10 + wasIn[s]);
        EXPECT_EQ(store->get(kPage, col::OrganOptionD, s), wasIn[s]);
    }
    const Bytes after = record(kPage);
    // Page texts and the text pool stay where they were.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + col::OrganType.offset, before.begin()));
}

TEST_F(OrganClipboardTest, sendToBackRefusalsChangeNothing)
{
    struct Case
    {
        const char *name;
        int slot;
        SendToBackResult result;
    };
    // Each refusal is reported by its own result and leaves the record unchanged. A pool-owning
    // organ cannot be sent back, because its slot ties it to its state lists.
    const Case cases[] = {
        {"slot 0 is at the back", 0, SendToBackResult::AlreadyAtBack},
        {"a free slot", 5, SendToBackResult::NoOrgan},
        {"no slot selected", -1, SendToBackResult::NoOrgan},
        {"a slot that owns state texts", 140, SendToBackResult::OwnsTexts},
    };
    putOrgan(kPage, 0, organ::Text);
    putOrgan(kPage, 140, organ::DynamicText);
    const Bytes before = record(kPage);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrganSendToBack(*store, kPage, c.slot), c.result);
        EXPECT_EQ(record(kPage), before);
    }
}

TEST(PastedPageName, prefixAndNameCutToTwentyBytesWithoutSplittingACharacter)
{
    struct Case
    {
        const char *name;
        const char *prefix; // UTF-8
        const char *copied;
        const char *expected;
    };
    // The name is cut in GBK bytes, where each Chinese character takes two. For example, "新" (2
    // bytes) plus twenty letters makes 22 bytes, so the last two letters go. "新A" (3 bytes) plus
    // nine characters makes 21 bytes, and dropping a single byte would split a character, so the
    // whole last character goes, leaving 19 bytes.
    const Case cases[] = {
        {"short name", "新", "Window1", "新Window1"},
        {"twenty letters", "新", "ABCDEFGHIJKLMNOPQRST", "新ABCDEFGHIJKLMNOPQR"},
        {"ten Chinese characters", "新", "一二三四五六七八九十", "新一二三四五六七八九"},
        {"a letter and nine Chinese characters", "新", "A一二三四五六七八九",
         "新A一二三四五六七八"},
        {"English interface", "New", "Window1", "NewWindow1"},
        {"English interface, long name", "New", "ABCDEFGHIJKLMNOPQRST", "NewABCDEFGHIJKLMNOPQ"},
        {"English interface, Chinese name", "New", "一二三四五六七八九十", "New一二三四五六七八"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gbkToUtf8(pastedPageName(utf8ToGbk(c.prefix), utf8ToGbk(c.copied))), c.expected);
    }
}

TEST_F(OrganClipboardTest, pastedPageTakesEverythingWithItsNewNameAndNumber)
{
    store->setText(kSourcePage, col::PageAttr, attr::Name, utf8ToGbk("一二三四五六七八九十"));
    store->setText(kSourcePage, col::PageAttr, attr::OwnSize, "Y");
    putOrgan(kSourcePage, 12, organ::Lamp, 70, 80);
    fillPool(kSourcePage);
    const auto copied = store->record(kSourcePage);
    const Bytes copy(copied.begin(), copied.end());

    // The page is pasted into page 9. The prefix is in GBK, like all stored page texts.
    pastePageRecord(*store, 9, copy, utf8ToGbk("新"));
    EXPECT_TRUE(store->IsPageUsed(9));
    // Prefixing the ten-character name gives 22 bytes, which is cut to the prefix plus nine
    // characters.
    EXPECT_EQ(gbkToUtf8(store->pageAttr(9, attr::Name)), "新一二三四五六七八九");
    // The number attribute becomes the new page's own number, while other attributes such as
    // OwnSize come over as copied.
    EXPECT_EQ(store->pageAttr(9, attr::Number), "9");
    EXPECT_EQ(store->pageAttr(9, attr::OwnSize), "Y");
    EXPECT_EQ(store->organType(9, 12), organ::Lamp);
    EXPECT_EQ(store->get(9, col::OrganLeft, 12), 70);
    // The last entry of slot 140's second list shows the text pool is copied to its end.
    EXPECT_EQ(pool(9, 140, 2, 100), pool(kSourcePage, 140, 2, 100));
}

} // namespace
} // namespace atelion
