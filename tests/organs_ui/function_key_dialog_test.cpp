// The function key dialog: every field stored, the jump targets it is handed, the kind rule
// and the function rule.
#include "tests/organs_ui/organ_dialog_fixture.h"

#include "organs/organ_types.h"
#include "organs/page_jumps.h"

namespace atelion::test {
namespace {

class FunctionKeyDialog : public OrganDialogFixture
{
protected:
    // Page 12 gets its name before the jump list is built, so the name appears among the targets.
    // The dialogs are handed this list and do not build their own, which
    // theJumpListIsTheMainWindowsAndKeepsAStoredTarget relies on.
    void SetUp() override
    {
        OrganDialogFixture::SetUp();
        store->InitPage(12, "Recipes");
        QStringList targets;
        // Each target string goes in unchanged and in order, so list entry 12 is the target for
        // page 12.
        for (const std::string &t : jumpList(*store, Language::Chinese)) {
            targets << QString::fromStdString(t);
        }
        dialogs->setJumpList(targets);
    }
};

TEST_F(FunctionKeyDialog, storesEveryFieldIntoItsColumn)
{
    const int slot = place(organ::FunctionKey);
    // The 0x0100 bit is not carried through: the expected flags below are exactly 7, while the
    // transparent bit 1 stays.
    store->set(kPage, col::OrganFlags, slot, std::uint16_t{0x0101}); // transparent and a high bit
    expectStored(
        slot,
        [](OrganDialog *d) {
            editOf(d, "Text1Edit")->setText(QString::fromUtf8("配方"));
            editOf(d, "Text2Edit")->setText(QStringLiteral("Recipe"));
            checkOf(d, "PasswordCheck")->setChecked(true);
            radioOf(d, "PageJumpRadio")->click();
            listOf(d, "JumpList")->setCurrentIndex(12);
            listOf(d, "BorderList")->setCurrentIndex(1);
            listOf(d, "FontList")->setCurrentIndex(0);
        },
        [](SlotColumns &e) {
            e.text1 = gbk("配方");
            e.text2 = "Recipe";
            e.flags = 1 + 2 + 4; // transparent (greyed, kept), password, page jump
            // valueB holds the jump target, which is the index chosen in JumpList.
            e.valueB = 12;
            e.paramB = 0;
            // Only the low byte of the placed format is kept. Border index 1 lands as 0x1000, and
            // font index 0 adds nothing.
            e.format = (e.format & 0x00FF) | 0x1000;
        },
        columns(slot));
}

TEST_F(FunctionKeyDialog, theJumpListIsTheMainWindowsAndKeepsAStoredTarget)
{
    const int slot = place(organ::FunctionKey);
    store->set(kPage, col::OrganValueB, slot, std::uint32_t{250});
    OrganDialog *d = load(slot);
    QComboBox *list = listOf(d, "JumpList");
    // The list holds 256 targets, and entry 12 carries the page name given in SetUp.
    EXPECT_EQ(list->count(), 256);
    EXPECT_EQ(list->itemText(12), QStringLiteral("12: Recipes"));
    EXPECT_EQ(list->currentText(), QString::fromUtf8("250: 密码输入画面"));
    // A target the list does not offer stays as it was.
    store->set(kPage, col::OrganValueB, slot, std::uint32_t{300});
    d = load(slot);
    ASSERT_TRUE(ok(d, slot));
    // 300 lies past the last of the 256 entries, and OK writes it back unchanged rather than
    // replacing it with a list index.
    EXPECT_EQ(columns(slot).valueB, 300u);
}

TEST_F(FunctionKeyDialog, kindRule)
{
    struct Case
    {
        const char *name;
        std::uint16_t flags;
        bool jumpShown, functionShown; // which list is enabled
        int storedKindBits;
    };
    // The cases run in order on one dialog: without either bit the buttons keep the last kind.
    const Case cases[] = {
        {"page jump", 0x4, true, false, 0x4},
        {"neither bit keeps the last kind", 0x0, true, false, 0x4},
        {"advanced function", 0x8, false, true, 0x8},
        {"neither bit again", 0x0, false, true, 0x8},
    };
    const int slot = place(organ::FunctionKey);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->set(kPage, col::OrganFlags, slot, c.flags);
        OrganDialog *d = load(slot);
        EXPECT_EQ(listOf(d, "JumpList")->isEnabled(), c.jumpShown);
        EXPECT_EQ(listOf(d, "FunctionList")->isEnabled(), c.functionShown);
        ASSERT_TRUE(ok(d, slot));
        // 0xC masks the two kind bits: 0x4 is page jump and 0x8 is advanced function. A 0x0 input
        // comes back with the previous case's bit, so reordering the cases changes what they
        // expect.
        EXPECT_EQ(columns(slot).flags & 0xC, c.storedKindBits);
    }
}

TEST_F(FunctionKeyDialog, functionRule)
{
    struct Case
    {
        const char *name;
        int function;
        const char *text1, *text2;
        bool editable;
    };
    const Case cases[] = {
        {"a function with own captions", 3, "Lang", "Lang", true},
        {"the last function of the list", 7, "Lang", "Lang", true},
        {"15 proposes the input captions", 15, "拼音输入", "Abc输入", false},
        {"16 proposes on", 16, "开", "ON", false},
    };
    // Each case places a fresh slot with "Lang" captions and the advanced function bit 0x8, so
    // only the function number in paramB differs between cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = place(organ::FunctionKey);
        store->setText(kPage, col::OrganText1, slot, "Lang");
        store->setText(kPage, col::OrganText2, slot, "Lang");
        store->set(kPage, col::OrganFlags, slot, std::uint16_t{0x8});
        store->set(kPage, col::OrganParamB, slot, static_cast<std::uint16_t>(c.function));
        OrganDialog *d = load(slot);
        EXPECT_EQ(editOf(d, "Text1Edit")->text(), QString::fromUtf8(c.text1));
        EXPECT_EQ(editOf(d, "Text2Edit")->text(), QString::fromUtf8(c.text2));
        // Functions 15 and 16 replace the stored captions with their own and lock both edits.
        // Functions 3 and 7 keep the stored "Lang" and stay editable.
        EXPECT_EQ(editOf(d, "Text1Edit")->isEnabled(), c.editable);
        EXPECT_EQ(editOf(d, "Text2Edit")->isEnabled(), c.editable);
        ASSERT_TRUE(ok(d, slot));
        EXPECT_EQ(columns(slot).paramB, c.function);
        // The proposed caption is what gets stored: for function 16, text1 becomes the GBK form of
        // 开, not Lang.
        EXPECT_EQ(columns(slot).text1, gbk(c.text1));
    }
}

TEST_F(FunctionKeyDialog, captionsTakeTwentyCharacters)
{
    const int slot = place(organ::FunctionKey);
    OrganDialog *d = load(slot);
    // 25 single-byte letters are cut to 20 on OK.
    editOf(d, "Text1Edit")->setText(QString(25, QLatin1Char('k')));
    editOf(d, "Text2Edit")
        ->setText(QString::fromUtf8("一二三四五六七八九十一二三四五六七八九十一"));
    ASSERT_TRUE(ok(d, slot));
    EXPECT_EQ(columns(slot).text1, std::string(20, 'k'));
    EXPECT_EQ(columns(slot).text2, gbk("一二三四五六七八九十一二三四五六七八九十"));
}

} // namespace
} // namespace atelion::test
