// The jump list of page targets, the key rows' stored targets and the renumbering of a page.
#include "organs/page_jumps.h"

#include "model/project_file.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <memory>

namespace atelion {
namespace {

// Each test starts from a fresh PageStore that SetUp fills through newProject, so pages
// initialised by one test are never seen by another.
class PageJumps : public ::testing::Test
{
protected:
    void SetUp() override { newProject(*store, "1234"); }
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
};

// jumpList always has 256 entries indexed by target: 0 is the current-page entry in the chosen
// language, a used page shows its number and stored name, and the high numbers carry fixed system
// texts. Page 3's name is stored through utf8ToGbk yet expected back as UTF-8, so the list
// converts names when it builds the labels. Page 2 is never initialised and still gets a label.
TEST_F(PageJumps, jumpListNamesEveryTarget)
{
    store->InitPage(1, "Start");
    store->InitPage(3, utf8ToGbk("配方"));
    store->InitPage(240, "Last");
    struct Case
    {
        Language language;
        int target;
        const char *text;
    };
    const Case cases[] = {
        {Language::Chinese, 0, "当前页"},
        {Language::English, 0, "Current page"},
        {Language::Chinese, 1, "1: Start"},
        {Language::Chinese, 2, "2: ÷÷÷÷÷÷"},
        {Language::English, 3, "3: 配方"},
        {Language::Chinese, 240, "240: Last"},
        {Language::Chinese, 241, "241: 系统保留"},
        {Language::English, 249, "249: Sys.Reserve"},
        {Language::Chinese, 250, "250: 密码输入画面"},
        {Language::English, 251, "251: Alarm record Window"},
        {Language::English, 253, "253: Language Window"},
        {Language::Chinese, 255, "255: 系统保留"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        const auto list = jumpList(*store, c.language);
        // The size is checked first so the indexing below cannot run past the list.
        ASSERT_EQ(list.size(), 256u);
        EXPECT_EQ(list[static_cast<std::size_t>(c.target)], c.text);
    }
}

// storedJumpTarget parses the key row's text as a page number; anything that is not a whole number
// from 0 to 255 reads as 0, the current page, and 250 is accepted even though it names a system
// window.
TEST_F(PageJumps, storedTargetOfAKeyRow)
{
    store->InitPage(5, "P");
    struct Case
    {
        const char *name;
        const char *text;
        int expected;
    };
    const Case cases[] = {
        {"a page", "12", 12},
        {"the password page", "250", 250},
        {"empty reads as the current page", "", 0},
        {"not a number reads as the current page", "F1", 0},
        {"beyond the list reads as the current page", "256", 0},
        {"negative reads as the current page", "-1", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Row 21 of page 5 lives at attribute FirstKeyJump + 21; each case overwrites the same
        // text, so the cases do not depend on one another.
        store->setText(5, col::PageAttr, attr::FirstKeyJump + 21, c.text);
        EXPECT_EQ(storedJumpTarget(*store, 5, 21), c.expected);
    }
}

// keyRowText brackets the key name and adds the language's word for key; jumpLabel builds the
// prompt around that text, with spaces around it in the Chinese form and no space before the
// bracket in the English one.
TEST_F(PageJumps, keyRowTextsAndTheJumpLabel)
{
    EXPECT_EQ(keyRowText("F1", Language::Chinese), "[F1]键");
    EXPECT_EQ(keyRowText("ESC", Language::English), "[ESC]Key");
    EXPECT_EQ(jumpLabel("[F1]键", Language::Chinese), "按 [F1]键 跳转至:");
    EXPECT_EQ(jumpLabel("[F1]Key", Language::English), "Click[F1]Key JumpTo:");
}

// pageNumberTaken asks whether page 5 could be renumbered to the given number: a number is taken
// when a used record has that index or another page's number text names it, and page 5's own index
// never counts against it.
TEST_F(PageJumps, renumberingMeetsNoOtherPage)
{
    store->InitPage(5, "Five");
    store->InitPage(7, "Seven");
    store->InitPage(9, "Nine");
    store->setText(9, col::PageAttr, attr::Number, "11"); // a damaged number text
    struct Case
    {
        const char *name;
        int number;
        bool taken;
    };
    const Case cases[] = {
        {"a free number", 6, false},
        {"a used page", 7, true},
        {"the number text of another page", 11, true},
        {"a used record whatever its number text", 9, true},
        {"its own number", 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pageNumberTaken(*store, 5, c.number), c.taken);
    }
}

TEST_F(PageJumps, movingAPageCopiesItsRecordAndRemovesTheOld)
{
    store->InitPage(5, "Five");
    store->set(5, col::OrganType, 3, std::uint8_t{2});
    store->setText(5, col::PageAttr, attr::Number, "7");
    store->setText(5, col::PageAttr, attr::FirstKeyJump, "12");
    // record gives a view of the stored bytes, so a copy is kept to compare with after the move.
    const auto before = store->record(5);
    const std::vector<std::uint8_t> copy(before.begin(), before.end());
    // Moving 5 to 7 must give record 7 exactly the bytes of record 5, including the number text
    // "7" and the key jump written above, and must clear only the used mark of record 5.
    movePage(*store, 5, 7);
    const auto moved = store->record(7);
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), copy.begin(), copy.end()));
    EXPECT_TRUE(store->IsPageUsed(7));
    EXPECT_FALSE(store->IsPageUsed(5));
    // The old record keeps its organs and texts; only its mark is gone.
    EXPECT_EQ(store->get(5, col::OrganType, 3), 2);
    EXPECT_EQ(store->pageAttr(5, attr::Name), "Five");
}

} // namespace
} // namespace atelion
