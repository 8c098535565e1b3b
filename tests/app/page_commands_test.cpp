/*
 * Tests the main window's page commands: the jump list and page tree built from the store, the new
 * page dialog's proposal and its refusal of used numbers, deletion after a confirmation, and tree
 * clicks that open or raise editors. Most tests start from FileNew, which leaves page 1 "Window1"
 * open in the only editor. The fixture records message boxes in messages and answers confirmations
 * from answers in order, and uiHooks().runDialog scripts modal dialogs in place of the user.
 */
#include "tests/app/ui_fixture.h"

#include "app/new_page_dialog.h"
#include "editor/structure_page.h"
#include "organs/page_jumps.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

namespace atelion::test {
namespace {

using PageCommandsTest = UiFixture;

// The fourth child of the project root, whose children are the page nodes.
QTreeWidgetItem *pageGroup(TMainFrm &w)
{
    return w.pageTree()->topLevelItem(0)->child(3);
}

TEST_F(PageCommandsTest, pageListAndJumpListOfPagesOneThreeAndLast)
{
    window->files().FileNew();
    initPage(3, "Boiler");
    initPage(240, "Last");
    // initPage only changes the store. This refresh rebuilds the jump list, the tab caption and
    // the tree from it.
    window->pages().PageCountRefresh();

    const QStringList &jump = window->pages().jumpList();
    ASSERT_EQ(jump.size(), kJumpTargetCount);
    // Entry 0 is a fixed first entry ahead of the page numbers, so entry n stands for page n.
    EXPECT_EQ(jump[0], QStringLiteral("当前页"));
    EXPECT_EQ(jump[1], QStringLiteral("1: Window1"));
    EXPECT_EQ(jump[2], QStringLiteral("2: ÷÷÷÷÷÷"));
    EXPECT_EQ(jump[3], QStringLiteral("3: Boiler"));
    EXPECT_EQ(jump[239], QStringLiteral("239: ÷÷÷÷÷÷"));
    EXPECT_EQ(jump[240], QStringLiteral("240: Last"));
    EXPECT_EQ(jump[241], QStringLiteral("241: 系统保留"));
    EXPECT_EQ(jump[249], QStringLiteral("249: 系统保留"));
    EXPECT_EQ(jump[250], QStringLiteral("250: 密码输入画面"));
    EXPECT_EQ(jump[253], QStringLiteral("253: 系统语言画面"));
    EXPECT_EQ(jump[255], QStringLiteral("255: 系统保留"));
    // Entries 1 to 240 are the page range. Pages 1, 3 and 240 are used, so 240 − 3 = 237 entries
    // hold the unused text.
    EXPECT_EQ(jump.mid(1, 240).filter(QStringLiteral("÷")).size(), 237);
    EXPECT_EQ(window->pageTabCaption(), QStringLiteral(" 画面数: 3"));

    QTreeWidgetItem *root = window->pageTree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("工程"));
    EXPECT_EQ(root->data(0, Qt::UserRole).toInt(), tree_image::Root);
    const int roles[] = {tree_image::SystemSetup, tree_image::AlarmSetup, tree_image::ClockMacro,
                         tree_image::PageGroup};
    ASSERT_EQ(root->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(root->child(i)->data(0, Qt::UserRole).toInt(), roles[i]);
    }
    QTreeWidgetItem *group = pageGroup(*window);
    ASSERT_EQ(group->childCount(), 3);
    EXPECT_EQ(group->child(0)->text(0), QStringLiteral("1:Window1"));
    EXPECT_EQ(group->child(1)->text(0), QStringLiteral("3:Boiler"));
    EXPECT_EQ(group->child(2)->text(0), QStringLiteral("240:Last"));
    EXPECT_EQ(group->child(2)->data(0, Qt::UserRole).toInt(), tree_image::Page);
    // The tree selection follows the active editor, which is page 1's.
    EXPECT_EQ(window->pageTree()->currentItem(), group->child(0)); // the active editor's page
}

TEST_F(PageCommandsTest, newPageOnAUsedNumberIsRefusedAndTheDialogStaysOpen)
{
    window->files().FileNew();
    std::vector<QString> refusals;
    uiHooks().runDialog = [&](QDialog &d) {
        auto &dialog = dynamic_cast<TNpagefor &>(d);
        // FileNew makes page 1 current, so the proposal is 1 + 1 = 2.
        EXPECT_EQ(dialog.pageNumber(), 2); // CurrentPage + 1
        // The first try uses page 1, which exists. The refused accept() leaves the result not
        // Accepted and the dialog open for a second try.
        dialog.numberEdit()->setValue(1);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // Records the warning raised by the refusal, or an empty string if none was raised, so a
        // missing message fails the size and text checks.
        refusals.push_back(messages.empty() ? QString() : messages.back().text);
        dialog.numberEdit()->setValue(7);
        dialog.accept();
        return dialog.result();
    };
    window->pages().NewPage();
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], QStringLiteral("1 号画面已存在 ！"));
    EXPECT_EQ(messages.back().icon, MessageIcon::Warning);
    EXPECT_TRUE(window->store().IsPageUsed(7));
    EXPECT_EQ(fromGbk(window->store().pageAttr(7, attr::Name)), QStringLiteral("Window7"));
    EXPECT_EQ(window->state().CurrentPage, 7);
    ASSERT_NE(window->activeEditor(), nullptr);
    EXPECT_EQ(window->activeEditor()->caption(), QStringLiteral("7:Window7"));
    EXPECT_EQ(window->pageTabCaption(), QStringLiteral(" 画面数: 2"));
}

TEST_F(PageCommandsTest, newPageProposalIsClampedAndTheLastPageCanCollide)
{
    window->files().FileNew();
    initPage(240, "Last");
    // Loaded with 240 as the current page, the proposal stays 240 instead of 241, so it collides
    // with the existing last page.
    TNpagefor &dialog = *window->pages().newPageDialog();
    dialog.load(window->store(), 240);
    EXPECT_EQ(dialog.pageNumber(), 240);
    EXPECT_EQ(dialog.pageName(), QStringLiteral("Window240"));
    EXPECT_EQ(dialog.validate()->message, QStringLiteral("240 号画面已存在 ！"));
    setUiLanguage(Language::English);
    // The refusal text is built at each validate() call in the current UI language, so switching
    // language changes the next message.
    EXPECT_EQ(dialog.validate()->message, QStringLiteral("Window240 already exists ！"));
}

TEST_F(PageCommandsTest, pageNameFollowsTheNumberUntilTheUserRenamesIt)
{
    TNpagefor &dialog = *window->pages().newPageDialog();
    // With page 1 current the proposed number is 2, and the name is derived from it.
    dialog.load(window->store(), 1);
    EXPECT_EQ(dialog.pageName(), QStringLiteral("Window2"));
    dialog.numberEdit()->setValue(5);
    EXPECT_EQ(dialog.pageName(), QStringLiteral("Window5"));
    // A name the user typed is kept when the number changes afterwards.
    dialog.nameEdit()->setText(QStringLiteral("Boiler"));
    dialog.numberEdit()->setValue(6);
    EXPECT_EQ(dialog.pageName(), QStringLiteral("Boiler"));
    // This name is not kept: the next number change replaces it with "Window8".
    dialog.nameEdit()->setText(QStringLiteral("Window-x"));
    dialog.numberEdit()->setValue(8);
    EXPECT_EQ(dialog.pageName(), QStringLiteral("Window8"));
}

TEST_F(PageCommandsTest, deletePageClosesItsEditorAndKeepsTheOrganData)
{
    window->files().FileNew();
    changePage(1, [](PageStore &store) {
        // Organ data is written straight into the store for page 1, so it can be checked after the
        // delete.
        store.set(1, col::OrganType, 0, std::uint8_t{3});
        store.set(1, col::OrganLeft, 0, std::uint16_t{40});
    });
    const PageStore &store = window->store();
    // The delete asks one confirmation, answered Yes here.
    answers = {MessageAnswer::Yes};
    window->action("DeletePageItem")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("您确定删除该画面 ？"));
    EXPECT_FALSE(store.IsPageUsed(1));
    EXPECT_TRUE(window->editors().isEmpty());
    EXPECT_EQ(window->state().CurrentPage, 0);
    // Deleting only frees the page. Its organ type and position stay in the store.
    EXPECT_EQ(store.organType(1, 0), 3);
    EXPECT_EQ(store.get(1, col::OrganLeft, 0), 40);
    EXPECT_EQ(pageGroup(*window)->childCount(), 0);

    // Created again, the page starts empty.
    initPage(1, "Window1");
    // initPage resets the organ count, so the data kept after the delete is not counted for the
    // recreated page.
    EXPECT_EQ(store.organCount(1), 0);
}

TEST_F(PageCommandsTest, deleteAnsweredNoKeepsThePage)
{
    window->files().FileNew();
    answers = {MessageAnswer::No};
    window->pages().DeletePage(false);
    EXPECT_TRUE(window->store().IsPageUsed(1));
    EXPECT_EQ(window->editors().size(), 1);
}

// The tree's page is deleted together with its own editor, even while another page is the
// current one.
TEST_F(PageCommandsTest, deleteFromTheTreeDeletesTheSelectedNodesPage)
{
    window->files().FileNew();
    initPage(2, "Window2");
    // Page 2 is made current, so the delete below must act on the tree selection and not on the
    // current page.
    window->state().CurrentPage = 2;
    window->pages().PageCountRefresh();
    ASSERT_EQ(window->editors().size(), 2);
    ASSERT_EQ(window->state().CurrentPage, 2);
    window->pageTree()->setCurrentItem(pageGroup(*window)->child(0)); // "1:Window1"
    answers = {MessageAnswer::Yes};
    // true makes the delete take its page from the selected tree node, page 1 here.
    window->pages().DeletePage(true);
    EXPECT_FALSE(window->store().IsPageUsed(1));
    EXPECT_TRUE(window->store().IsPageUsed(2));
    ASSERT_EQ(window->editors().size(), 1);
    EXPECT_EQ(window->editors().front()->pageNumber(), 2);
}

TEST_F(PageCommandsTest, deleteIsRefusedOnTheRootAndPageGroupNodes)
{
    window->files().FileNew();
    // Neither node is a page, so the delete does nothing and raises no confirmation, as the empty
    // messages list shows.
    for (QTreeWidgetItem *node : {window->pageTree()->topLevelItem(0), pageGroup(*window)}) {
        window->pageTree()->setCurrentItem(node);
        window->pages().DeletePage(false);
        EXPECT_TRUE(window->store().IsPageUsed(1));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PageCommandsTest, clickingAPageNodeOpensOrRaisesItsEditor)
{
    window->files().FileNew();
    initPage(5, "Pump");
    window->pages().PageCountRefresh();
    ASSERT_EQ(window->editors().size(), 1);
    // The nodes are in page number order, so child(1) is page 5. It has no editor yet, so the
    // click opens one.
    window->pages().treeNodeClicked(pageGroup(*window)->child(1));
    ASSERT_EQ(window->editors().size(), 2);
    EXPECT_EQ(window->state().CurrentPage, 5);
    EXPECT_EQ(window->activeEditor()->caption(), QStringLiteral("5:Pump"));
    // Page 1 already has an editor, so the click raises it and makes page 1 current without adding
    // a third editor.
    window->pages().treeNodeClicked(pageGroup(*window)->child(0));
    EXPECT_EQ(window->editors().size(), 2);
    EXPECT_EQ(window->state().CurrentPage, 1);
}

} // namespace
} // namespace atelion::test
