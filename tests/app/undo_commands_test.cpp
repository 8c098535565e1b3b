/*
 * Drives the main window's page, parameter and undo commands through the UI fixture and checks
 * each against the bytes of the store's records and against what the project editor reports to an
 * observer. Every test starts from a new project with the modified flag cleared and a
 * Notifications object registered, so each page change, settings change or rise of the modified
 * flag counted afterwards comes from the command under test. The undo tests make their changes
 * through changePage on page 1, the page FileNew leaves open. They call secondTick before reading
 * whether UndoItem or RedoItem is enabled.
 */
#include "tests/app/ui_fixture.h"

#include "editor/structure_page.h"
#include "params/ui/key_led_dialog.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QSpinBox>

namespace atelion::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts what the project editor tells its observers while a command runs.
struct Notifications : ProjectObserver
{
    // One entry per pageChanged call: the page number with its change flags, in the order
    // received.
    std::vector<std::pair<int, unsigned>> pages;
    int settings = 0;
    // Counts only notifications that turn the modified flag on; a notification that turns it off
    // adds nothing.
    int modifiedOn = 0;

    void pageChanged(int page, unsigned flags) override { pages.emplace_back(page, flags); }
    void settingsChanged() override { ++settings; }
    void modifiedChanged(bool m) override { modifiedOn += m ? 1 : 0; }
};

class UndoCommandsTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        window->files().FileNew();
        // Cleared after FileNew, so that modifiedOn can reach 1 only through the command a test
        // runs.
        window->project().setModified(false);
        // Registered after the new project exists, so FileNew's own notifications are not counted;
        // TearDown removes it before the fixture destroys the window.
        window->project().addObserver(&seen);
    }
    void TearDown() override
    {
        window->project().removeObserver(&seen);
        UiFixture::TearDown();
    }

    // Copies record r into a vector, so a snapshot keeps its bytes after later edits and can be
    // compared with ==.
    Bytes record(int r) const
    {
        const auto bytes = window->store().record(r);
        return {bytes.begin(), bytes.end()};
    }
    // A gesture on the open page 1: the organ in slot 0 moves to `left`.
    void moveOrgan(int left)
    {
        // Each call is one committed edit with the Organs flag, and so one step in page 1's undo
        // history.
        changePage(
            1,
            [left](PageStore &s) {
                s.set(1, col::OrganType, 0, std::uint8_t{1});
                s.set(1, col::OrganLeft, 0, static_cast<std::uint16_t>(left));
            },
            page_change::Organs);
    }
    bool enabled(const char *name) const { return window->action(name)->isEnabled(); }

    Notifications seen;
};

TEST_F(UndoCommandsTest, NewPageIsOneChangeThatModifiesOnce)
{
    // Accepts any dialog NewPage shows; the new page is expected to be page 2, after the new
    // project's page 1.
    uiHooks().runDialog = [](QDialog &) { return int(QDialog::Accepted); };
    window->pages().NewPage();
    ASSERT_EQ(seen.pages.size(), 1u);
    EXPECT_EQ(seen.pages[0].first, 2);
    EXPECT_EQ(seen.pages[0].second, page_change::Created);
    EXPECT_EQ(seen.modifiedOn, 1);
    EXPECT_TRUE(window->saveEnabled());
    EXPECT_TRUE(window->store().IsPageUsed(2));
}

TEST_F(UndoCommandsTest, DeletePageIsOneChangeThatModifiesOnce)
{
    const Bytes before = record(1);
    // Answers the one confirmation DeletePage shows; afterwards record 1 must differ from its
    // snapshot.
    answers = {MessageAnswer::Yes};
    window->pages().DeletePage(false);
    ASSERT_EQ(seen.pages.size(), 1u);
    EXPECT_EQ(seen.pages[0].second, page_change::Removed);
    EXPECT_EQ(seen.modifiedOn, 1);
    EXPECT_FALSE(window->store().IsPageUsed(1));
    EXPECT_NE(record(1), before);
}

TEST_F(UndoCommandsTest, ParameterDialogsStoreInOneSettingsChangeAndCancelTouchesNothing)
{
    const Bytes before = record(0);
    // Rejecting all three dialogs must leave record 0 unchanged byte for byte and send no
    // notification.
    uiHooks().runDialog = [](QDialog &) { return int(QDialog::Rejected); };
    window->params().KeyLedSettings();
    window->params().AlarmSettings();
    window->params().WorkParameters();
    EXPECT_EQ(record(0), before);
    EXPECT_EQ(seen.settings, 0);
    EXPECT_EQ(seen.modifiedOn, 0);

    uiHooks().runDialog = [](QDialog &d) {
        // dynamic_cast to a reference throws when the dialog is not TForKeyLed, so the test fails
        // instead of setting a value on some other dialog.
        dynamic_cast<TForKeyLed &>(d).findChild<QSpinBox *>("KeyFirstSpin")->setValue(7);
        return int(QDialog::Accepted);
    };
    window->params().KeyLedSettings();
    EXPECT_EQ(seen.settings, 1);
    EXPECT_EQ(seen.modifiedOn, 1);
    EXPECT_EQ(get(window->store(), settings::KeyRegister), 7);
    EXPECT_TRUE(seen.pages.empty()) << "no page history for the settings";
}

TEST_F(UndoCommandsTest, UndoAndRedoCommandsRestoreTheActivePagesRecords)
{
    ASSERT_NE(window->activeEditor(), nullptr);
    EXPECT_FALSE(enabled("UndoItem")) << "opening a page leaves nothing to undo";
    const Bytes opened = record(1);
    moveOrgan(30);
    const Bytes moved = record(1);
    moveOrgan(60);
    const Bytes movedAgain = record(1);
    window->secondTick();
    EXPECT_TRUE(enabled("UndoItem"));
    EXPECT_FALSE(enabled("RedoItem"));

    // Two undos step back through the two moves in reverse order; two redos then reapply both.
    window->action("UndoItem")->trigger();
    EXPECT_EQ(record(1), moved);
    window->action("UndoItem")->trigger();
    EXPECT_EQ(record(1), opened);
    EXPECT_FALSE(enabled("UndoItem"));
    EXPECT_TRUE(enabled("RedoItem"));
    window->action("RedoItem")->trigger();
    window->action("RedoItem")->trigger();
    EXPECT_EQ(record(1), movedAgain);
    EXPECT_FALSE(enabled("RedoItem"));
    EXPECT_TRUE(window->saveEnabled());
}

TEST_F(UndoCommandsTest, UndoNeedsAnActiveEditor)
{
    moveOrgan(30);
    const Bytes moved = record(1);
    // Closing every editor and processing the events leaves no active editor, so undo must leave
    // record 1 as moved.
    window->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    window->edit().undo();
    EXPECT_EQ(record(1), moved);
    window->secondTick();
    EXPECT_FALSE(enabled("UndoItem"));
}

// A page opened again after its editor was closed keeps its history: the ring belongs to the
// page, and only another page starts a new one.
TEST_F(UndoCommandsTest, ActivatingAnotherPageStartsANewHistory)
{
    moveOrgan(30);
    initPage(2, "Window2");
    window->state().CurrentPage = 2;
    window->pages().PageCountRefresh();
    ASSERT_EQ(window->activeEditor()->pageNumber(), 2);
    window->secondTick();
    EXPECT_FALSE(enabled("UndoItem"));
    window->pages().LookupFrmShow(QStringLiteral("1:Window1"), -1);
    ASSERT_EQ(window->activeEditor()->pageNumber(), 1);
    window->edit().undo();
    // After page 2 was active, undo on page 1 finds no history, so the organ stays at the left of
    // 30 set before.
    EXPECT_EQ(window->store().get(1, col::OrganLeft, 0), 30) << "page 1's old history is gone";
}

} // namespace
} // namespace atelion::test
