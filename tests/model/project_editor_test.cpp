/*
 * Tests ProjectEditor by wrapping it around a PageStore with a Recorder observer, then driving
 * edit scopes and checking three things: the store bytes, canUndo/canRedo, and the observer calls.
 * A page gesture runs in a fixed order. pageActivated takes the starting snapshot, editPage opens
 * a PageEdit, and writes go through e.store(). commit() publishes the change with its flags, while
 * rollback() or dropping the scope restores the record. SettingsEdit follows the same scope
 * pattern for the settings record and takes no undo step. reload rewrites the whole store through
 * a callable.
 */
#include "model/page_store.h"
#include "model/project_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace atelion {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Records what the editor told its observers.
struct Recorder : ProjectObserver
{
    // One pageChanged call with both of its arguments, so tests can check the page and the flags
    // of each notification in order.
    struct PageCall
    {
        int page;
        unsigned flags;
    };
    // One entry per pageChanged call, in the order the calls arrived.
    std::vector<PageCall> pages;
    int settings = 0;
    // Keeps every value passed, in order, so a test can tell a single notification from a repeated
    // one.
    std::vector<bool> modified;
    int reloads = 0;

    void pageChanged(int page, unsigned flags) override { pages.push_back({page, flags}); }
    void settingsChanged() override { ++settings; }
    void modifiedChanged(bool m) override { modified.push_back(m); }
    void projectReloaded() override { ++reloads; }
};

class ProjectEditorTest : public ::testing::Test
{
protected:
    // Registering in the constructor means every test sees notifications from its first commit.
    // Tests that need different observers remove this one first.
    ProjectEditorTest() { editor.addObserver(&recorder); }

    // Copies the bytes, so the result is a snapshot of that moment and can be compared after later
    // edits.
    Bytes record(int page) const
    {
        const auto r = store->record(page);
        return Bytes(r.begin(), r.end());
    }

    // One gesture on `page`: the organ in slot 0 gets the left position `left`.
    void edit(int page, int left)
    {
        // Writes go through the scope's store and end with a commit. Without commit the scope
        // would be dropped, and ScopeDroppedWithoutCommitLeavesTheRecordUnchanged expects the
        // record restored.
        PageEdit e = editor.editPage(page);
        e.store().set(page, col::OrganLeft, 0, static_cast<std::uint16_t>(left));
        e.commit(page_change::Organs);
    }
    // Reads back the same field that edit() writes, organ slot 0's left position.
    int left(int page) const { return store->get(page, col::OrganLeft, 0); }

    // Declared before editor, so store is built first and destroyed last, and the editor's
    // reference stays valid for its whole life.
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
    ProjectEditor editor{*store};
    Recorder recorder;
};

// The history's rules, step by step: each row is the operation and what it leaves.
TEST_F(ProjectEditorTest, UndoRingFollowsItsRules)
{
    store->InitPage(1, "P1");
    struct Step
    {
        const char *name;
        char op;   // 'a' activate, 'e' edit (value), 'u' undo, 'r' redo
        int value; // for 'e': the new left position
        int shownLeft;
        bool canUndo;
        bool canRedo;
    };
    // Trace of the table: after the snapshot at 0 and edits 1 to 7, five undos reach 2 and stop,
    // because 0 and 1 are no longer reachable. Redo climbs back to 7 and then canRedo is false.
    // Two undos show 5, and edit 9 then removes the redo of 6 and 7.
    const Step steps[] = {
        {"first snapshot leaves nothing to undo", 'a', 0, 0, false, false},
        {"edit 1", 'e', 1, 1, true, false},
        {"edit 2", 'e', 2, 2, true, false},
        {"edit 3", 'e', 3, 3, true, false},
        {"edit 4", 'e', 4, 4, true, false},
        {"edit 5", 'e', 5, 5, true, false},
        {"edit 6", 'e', 6, 6, true, false},
        {"edit 7", 'e', 7, 7, true, false},
        {"undo 1", 'u', 0, 6, true, true},
        {"undo 2", 'u', 0, 5, true, true},
        {"undo 3", 'u', 0, 4, true, true},
        {"undo 4", 'u', 0, 3, true, true},
        {"undo 5: seven edits leave five steps", 'u', 0, 2, false, true},
        {"a sixth undo does nothing", 'u', 0, 2, false, true},
        {"redo", 'r', 0, 3, true, true},
        {"redo", 'r', 0, 4, true, true},
        {"redo", 'r', 0, 5, true, true},
        {"redo", 'r', 0, 6, true, true},
        {"redo back to the newest", 'r', 0, 7, true, false},
        {"undo", 'u', 0, 6, true, true},
        {"undo", 'u', 0, 5, true, true},
        {"an edit after two undos drops redo", 'e', 9, 9, true, false},
        {"and continues from the state shown", 'u', 0, 5, false, true},
    };
    // Each step is checked right after it runs. SCOPED_TRACE puts the step's name on any failure.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        switch (s.op) {
        case 'a':
            editor.pageActivated(1);
            break;
        case 'e':
            edit(1, s.value);
            break;
        case 'u':
            editor.undo(1);
            break;
        case 'r':
            editor.redo(1);
            break;
        }
        EXPECT_EQ(left(1), s.shownLeft);
        EXPECT_EQ(editor.canUndo(1), s.canUndo);
        EXPECT_EQ(editor.canRedo(1), s.canRedo);
    }
}

TEST_F(ProjectEditorTest, UndoAndRedoRestoreWholeRecordsWithTheirAttributes)
{
    store->InitPage(2, "Before");
    editor.pageActivated(2);
    // The gesture changes a page attribute, organ slot 7's type and a text-pool entry. Comparing
    // whole records checks that undo and redo bring back every touched part, not just one field.
    const Bytes before = record(2);
    {
        PageEdit e = editor.editPage(2);
        e.store().setText(2, col::PageAttr, attr::Name, "After");
        e.store().set(2, col::OrganType, 7, std::uint8_t{3});
        e.store().setText(2, col::OrganTextPool, 10, "pool");
        e.commit(page_change::Everything);
    }
    const Bytes after = record(2);
    ASSERT_NE(before, after);
    ASSERT_TRUE(editor.undo(2));
    EXPECT_EQ(record(2), before);
    ASSERT_TRUE(editor.redo(2));
    EXPECT_EQ(record(2), after);
}

TEST_F(ProjectEditorTest, SwitchingPagesStartsANewHistory)
{
    store->InitPage(1, "A");
    store->InitPage(2, "B");
    editor.pageActivated(1);
    edit(1, 10);
    edit(1, 20);
    ASSERT_TRUE(editor.canUndo(1));
    // Activating page 2 is expected to drop page 1's steps and to leave page 2 with nothing to
    // undo until it is edited.
    editor.pageActivated(2);
    EXPECT_FALSE(editor.canUndo(1));
    EXPECT_FALSE(editor.canUndo(2));
    edit(2, 5);
    EXPECT_TRUE(editor.canUndo(2));
    EXPECT_FALSE(editor.undo(1)) << "the history belongs to page 2 now";
    // The failed undo leaves page 1 at its last edited value.
    EXPECT_EQ(left(1), 20);
}

// Activating the page again without a change adds no empty step and keeps redo.
TEST_F(ProjectEditorTest, ReactivatingAnUnchangedPageKeepsTheHistory)
{
    store->InitPage(1, "A");
    editor.pageActivated(1);
    edit(1, 10);
    // This reactivation follows a committed edit. The next undo is expected to land on 0, the
    // first snapshot, so no extra step was recorded in between.
    editor.pageActivated(1);
    ASSERT_TRUE(editor.undo(1));
    EXPECT_EQ(left(1), 0);
    EXPECT_FALSE(editor.canUndo(1));
    // A reactivation with nothing changed is expected to keep the redo that the undo created.
    editor.pageActivated(1);
    EXPECT_TRUE(editor.canRedo(1));
}

TEST_F(ProjectEditorTest, CommitSetsModifiedOnceAndNotifiesOnceWithItsFlags)
{
    store->InitPage(3, "C");
    // No pageActivated here: commits still notify and set the modified flag.
    edit(3, 1);
    edit(3, 2);
    ASSERT_EQ(recorder.pages.size(), 2u);
    EXPECT_EQ(recorder.pages[0].page, 3);
    EXPECT_EQ(recorder.pages[0].flags, page_change::Organs);
    // Two commits give one modifiedChanged(true), because the flag was already set by the first.
    EXPECT_EQ(recorder.modified, std::vector<bool>{true});
    editor.setModified(false);
    EXPECT_EQ(recorder.modified, (std::vector<bool>{true, false}));
}

TEST_F(ProjectEditorTest, ScopeDroppedWithoutCommitLeavesTheRecordUnchanged)
{
    store->InitPage(4, "D");
    const Bytes before = record(4);
    // The lambda writes two fields and then throws, so the PageEdit is destroyed during unwinding
    // without a commit.
    const auto failingStore = [&] {
        PageEdit e = editor.editPage(4);
        e.store().set(4, col::OrganType, 0, std::uint8_t{2});
        e.store().setText(4, col::PageAttr, attr::Name, "half");
        throw std::runtime_error("dialog store failed");
    };
    EXPECT_THROW(failingStore(), std::runtime_error);
    EXPECT_EQ(record(4), before);
    {
        PageEdit cancelledDrag = editor.editPage(4);
        cancelledDrag.store().set(4, col::OrganLeft, 0, std::uint16_t{99});
        // Restores at once. The end of the scope that follows must leave the record as it is.
        cancelledDrag.rollback();
        EXPECT_EQ(record(4), before) << "rollback restores at once";
    }
    EXPECT_EQ(record(4), before);
    // Nothing was committed, so the modified flag stays unset and no page notification was sent.
    EXPECT_FALSE(editor.modified());
    EXPECT_TRUE(recorder.pages.empty());
}

TEST_F(ProjectEditorTest, SettingsScopeHasNoUndoButModifiesAndNotifies)
{
    const Bytes before = record(0);
    {
        SettingsEdit e = editor.editSettings();
        // This scope ends without commit, so the flip of byte 100 is expected to be reverted.
        e.store().record(0)[100] ^= 0xFF;
    }
    EXPECT_EQ(record(0), before);
    {
        SettingsEdit e = editor.editSettings();
        // A second XOR would cancel the first if the first had stayed. The EXPECT_NE below
        // therefore also shows that the uncommitted flip was undone.
        e.store().record(0)[100] ^= 0xFF;
        e.commit();
    }
    EXPECT_NE(record(0), before);
    EXPECT_EQ(recorder.settings, 1);
    EXPECT_TRUE(editor.modified());
    // A settings commit leaves the undo ring's page at 0, the value it has here with no page
    // activated.
    EXPECT_EQ(editor.undoRing().page(), 0);
}

TEST_F(ProjectEditorTest, WritesOutsideAGestureTakeNoUndoStep)
{
    store->InitPage(5, "E");
    editor.pageActivated(5);
    {
        PageEdit e = editor.editPage(5);
        e.store().set(5, col::OrganFrontCol, 0, std::uint32_t{1});
        // UndoStep::Skip commits and marks the project modified, but adds no step to the history.
        e.commit(page_change::Organs, UndoStep::Skip);
    }
    EXPECT_FALSE(editor.canUndo(5));
    EXPECT_TRUE(editor.modified());
}

TEST_F(ProjectEditorTest, RemovingThePageForgetsItsHistory)
{
    store->InitPage(6, "F");
    editor.pageActivated(6);
    edit(6, 3);
    {
        PageEdit e = editor.editPage(6);
        e.store().RemovePage(6);
        // The page is removed inside the scope, and committing with page_change::Removed is
        // expected to drop its history.
        e.commit(page_change::Removed);
    }
    EXPECT_FALSE(editor.canUndo(6));
    EXPECT_FALSE(store->IsPageUsed(6));
}

TEST_F(ProjectEditorTest, ReloadClearsTheHistoryAndTellsTheViews)
{
    store->InitPage(1, "A");
    editor.pageActivated(1);
    edit(1, 3);
    // The callable rewrites the store. The test expects one projectReloaded, no undo left and the
    // modified flag cleared.
    editor.reload([](PageStore &s) { s.ClearStore(1, kMaxPage); }, false);
    EXPECT_EQ(recorder.reloads, 1);
    EXPECT_FALSE(editor.canUndo(1));
    EXPECT_FALSE(editor.modified());
}

// A window that closes itself while being told of a change must not be called afterwards.
TEST_F(ProjectEditorTest, ObserverRemovedDuringANotificationIsNotCalledAgain)
{
    struct SelfRemoving : ProjectObserver
    {
        ProjectEditor *editor = nullptr;
        ProjectObserver *other = nullptr;
        // Removes the other observer from inside a notification. second is registered after first,
        // so it would be next in the same pass.
        void pageChanged(int, unsigned) override { editor->removeObserver(other); }
    } first;
    Recorder second;
    // Only the two observers below stay registered.
    editor.removeObserver(&recorder);
    editor.addObserver(&first);
    editor.addObserver(&second);
    first.editor = &editor;
    first.other = &second;
    store->InitPage(1, "A");
    edit(1, 1);
    EXPECT_TRUE(second.pages.empty());
}

} // namespace
} // namespace atelion
