// The main window's clipboard commands: cut, copy and paste of organs and groups, send to back,
// copy, cut and paste of pages, the clipboard tag and MCopy.Temp between instances, and the
// picture library that follows the project file.
#include "tests/app/ui_fixture.h"

#include "app/clipboard_commands.h"
#include "app/paste_page_dialog.h"
#include "editor/structure_page.h"
#include "model/project_file.h"
#include "organs/organ_types.h"
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "tests/support/scratch_dir.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace atelion::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Every test starts with a new project whose page 1 is open in the active editor. The helpers
// reach the system clipboard, the clipboard file in TempDir, the window's actions and the page
// store. clip().clipboard() is the window's own record of the last accepted copy, taken from the
// tag and the file, so the tests check it against both.
class ClipboardCommandsTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // FileNew opens page 1 in an editor. Tests call editor() without checking it, so SetUp
        // stops here when none is active.
        window->files().FileNew();
        ASSERT_NE(editor(), nullptr);
    }

    TStructureP *editor() const { return window->activeEditor(); }
    ClipboardCommands &clip() const { return window->clipboard(); }
    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
    static void setClipboardText(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
    }
    // This is the file another instance reads. It sits in TempDir, so each test starts without
    // one.
    static fs::path clipboardFile() { return TempDir() / kClipboardFileName; }
    bool enabled(const char *name) const { return window->action(name)->isEnabled(); }
    void trigger(const char *name) const { window->action(name)->trigger(); }

    // Writes one organ in a single changePage call at (left, top), 40 by 20, with address 1000 +
    // slot. After a paste or a reorder, the address still shows which organ came from where: slot
    // 7 carries 1007.
    void putOrgan(int page, int slot, int type, int left = 100, int top = 50)
    {
        changePage(page, [&](PageStore &s) {
            s.set(page, col::OrganType, slot, static_cast<std::uint8_t>(type));
            s.set(page, col::OrganLeft, slot, static_cast<std::uint16_t>(left));
            s.set(page, col::OrganTop, slot, static_cast<std::uint16_t>(top));
            s.set(page, col::OrganWidth, slot, std::uint16_t{40});
            s.set(page, col::OrganHeight, slot, std::uint16_t{20});
            s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(1000 + slot));
        });
    }
    // Copies the page's raw record, so a test can compare whole pages before and after a command
    // or an undo.
    Bytes record(int page) const
    {
        const auto r = window->store().record(page);
        return {r.begin(), r.end()};
    }
    static Bytes fileBytes(const fs::path &file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The record held by the window's clipboard. It changes only when a new tag and its file are
    // accepted.
    Bytes clipboardRecord() const
    {
        const auto r = clip().clipboard().record();
        return {r.begin(), r.end()};
    }
    // Before the window: TempDir (MCopy.Temp, templates) is this test's own.
    ScratchDir scratch;
};

TEST_F(ClipboardCommandsTest, copiedOrganPastesTenRightAndSixDownEachTimeOneUndoStepEach)
{
    // The organ sits in slot 0 at (100, 50). The fresh TempDir holds no clipboard file, so paste
    // starts disabled.
    putOrgan(1, 0, organ::Register, 100, 50);
    EXPECT_FALSE(enabled("EditPasteItem"));
    editor()->selectOrgan(0);
    trigger("EditCopyItem");

    // The tag is qz_QV: followed by two hex digits for the kind. For an organ this is the source
    // slot: 00 here, and 04 for slot 4 further down.
    EXPECT_EQ(clipboardText(), QStringLiteral("qz_QV:00"));
    // The file holds the whole page record, not only the copied organ.
    EXPECT_EQ(fileBytes(clipboardFile()), record(1));
    EXPECT_EQ(clip().clipboard().kind(), 0);
    EXPECT_TRUE(enabled("EditPasteItem"));
    // Kind 0 is an organ slot, so only the organ paste is offered, not the page paste.
    EXPECT_FALSE(enabled("PagePasteItem"));

    const Bytes copied = record(1);
    // There are three pastes, through the action and through the editor's pasteRequested signal.
    // Each takes the next free slot, 10 right and 6 down from the one before.
    trigger("EditPasteItem");
    emit editor()->pasteRequested(); // the editor's context menu
    trigger("EditPasteItem");
    // Slot n lies n steps from the source, so slot 3 is at 100 + 30 = 130 and 50 + 18 = 68. An
    // address of 1000 in each shows that every paste is a copy of slot 0.
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(window->store().organType(1, slot), organ::Register);
        EXPECT_EQ(window->store().get(1, col::OrganLeft, slot), 100 + 10 * slot);
        EXPECT_EQ(window->store().get(1, col::OrganTop, slot), 50 + 6 * slot);
        EXPECT_EQ(window->store().get(1, col::OrganAddress, slot), 1000);
    }
    // The selection follows the latest paste.
    EXPECT_EQ(window->state().SelectedSlot, 3);
    EXPECT_EQ(window->store().get(1, col::OrganLeft, 0), 100) << "the copied organ stays";
    EXPECT_TRUE(window->saveEnabled());

    // Each paste is its own undo step, undone newest first: slot 3, then 2, then 1.
    for (int i = 0; i < 3; ++i) {
        window->edit().undo();
        EXPECT_EQ(window->store().organType(1, 3 - i), 0) << "undo " << i;
    }
    EXPECT_EQ(record(1), copied);
}

TEST_F(ClipboardCommandsTest, copyInAnotherInstanceArrivesWithItsStateTexts)
{
    // What another instance leaves: its page record in MCopy.Temp and the tag on the clipboard.
    initPage(9, "Other");
    // Page 9 gets a DynamicText organ in slot 140 with operand 3, and texts for states 1 to 3 in
    // pool lists 1 and 2.
    changePage(9, [](PageStore &s) {
        s.set(9, col::OrganType, 140, static_cast<std::uint8_t>(organ::DynamicText));
        s.set(9, col::OrganOperand, 140, std::uint8_t{3});
        for (int j = 1; j <= 3; ++j) {
            s.setText(9, col::OrganTextPool, *PoolIndex(140, 1, j), "state" + std::to_string(j));
            s.setText(9, col::OrganTextPool, *PoolIndex(140, 2, j), "zustand" + std::to_string(j));
        }
    });
    // The page is written to the file the way a copy writes it. The tag 8C is 140 in hex, so the
    // kind names slot 140.
    writeFileAtomic(clipboardFile(), window->store().record(9));
    setClipboardText(QStringLiteral("qz_QV:8C"));
    // The window reads the new tag as soon as the clipboard text changes, so the kind is known
    // before any paste.
    EXPECT_EQ(clip().clipboard().kind(), 140);

    // On page 1 the organ lands in slot 135, the first free one. Its state texts move from slot
    // 140's pool positions to slot 135's.
    trigger("EditPasteItem");
    const PageStore &s = window->store();
    EXPECT_EQ(s.organType(1, 135), organ::DynamicText);
    EXPECT_EQ(s.get(1, col::OrganOperand, 135), 3);
    EXPECT_EQ(s.text(1, col::OrganTextPool, *PoolIndex(135, 1, 3)), "state3");
    EXPECT_EQ(s.text(1, col::OrganTextPool, *PoolIndex(135, 2, 1)), "zustand1");
    EXPECT_EQ(window->state().SelectedSlot, 135);
}

// The states beyond the target's lists went without a word.
TEST_F(ClipboardCommandsTest, pastingIntoASlotWithFewerStatesSaysHowManyWereDropped)
{
    // Slots 135..149 (100 states each) are taken: the paste lands in slot 150 (20 states).
    changePage(1, [](PageStore &s) {
        // Taking slots 135 to 149 leaves 150 as the first free DynamicText slot.
        for (int slot = 135; slot < 150; ++slot) {
            s.set(1, col::OrganType, slot, static_cast<std::uint8_t>(organ::DynamicText));
            s.set(1, col::OrganOperand, slot, std::uint8_t{1});
        }
        // The source organ in slot 140 gets 30 states.
        s.set(1, col::OrganOperand, 140, std::uint8_t{30});
    });
    editor()->selectOrgan(140);
    trigger("EditCopyItem");
    const Bytes before = record(1);
    trigger("EditPasteItem");
    ASSERT_EQ(window->store().organType(1, 150), organ::DynamicText);
    // The 30 states are cut down to the 20 that slot 150 can hold.
    EXPECT_EQ(window->store().get(1, col::OrganOperand, 150), 20);
    // 30 − 20 = 10, and that count of dropped states is shown in the status bar.
    EXPECT_EQ(window->statusText(0),
              QStringLiteral(" 粘贴位置的状态较少: 舍弃了 10 个状态 (撤消可恢复)"));

    window->edit().undo();
    EXPECT_EQ(record(1), before) << "one undo step takes the whole paste back";

    // A paste that keeps every state says nothing of the kind.
    changePage(1, [](PageStore &s) { s.set(1, col::OrganOperand, 140, std::uint8_t{5}); });
    // With 5 states the copy fits within slot 150's 20.
    editor()->selectOrgan(140);
    trigger("EditCopyItem");
    // The language is set to English so that the word dropped would appear in the status text if
    // the message came.
    setUiLanguage(Language::English);
    trigger("EditPasteItem");
    EXPECT_FALSE(window->statusText(0).contains(QStringLiteral("dropped")));
}

TEST_F(ClipboardCommandsTest, groupCopyNamesItsFrameAndMembersAndPastesThemAsTheNewGroup)
{
    // Lamps 0 to 5 sit 30 apart starting at left 20, so slot 5 is at 170 and slot 2 at 80, each 40
    // by 20.
    for (int slot = 0; slot <= 5; ++slot) {
        putOrgan(1, slot, organ::Lamp, 20 + 30 * slot, 40);
    }
    // Members are picked as 5 then 2, and the tag keeps that order.
    editor()->pickOrgan(5);
    editor()->pickOrgan(2);
    trigger("EditCopyItem");
    const int members[] = {5, 2};
    // The frame runs from 80 to 170 + 40 = 210, giving left 80, top 40, width 130 and height 20,
    // followed by the members.
    EXPECT_EQ(clipboardText().toStdString(), groupTag({80, 40, 130, 20}, members));
    EXPECT_EQ(clip().clipboard().kind(), kGroupKind);

    // With nothing selected, the group goes to the next free slots, 6 and 7, in member order.
    editor()->deselectAll();
    trigger("EditPasteItem");
    // Each member moves 10 to the right: slot 5's 170 becomes 180, and slot 2's 80 becomes 90.
    EXPECT_EQ(window->store().get(1, col::OrganLeft, 6), 180) << "member 5 first";
    EXPECT_EQ(window->store().get(1, col::OrganLeft, 7), 90);
    // The pasted organs become both the group selection and the pick list.
    EXPECT_EQ(window->state().GroupSelection, (std::vector<int>{6, 7}));
    EXPECT_EQ(window->state().PickList, (std::vector<int>{6, 7}));
    window->edit().undo();
    EXPECT_EQ(window->store().organType(1, 6), 0);
    EXPECT_EQ(window->store().organType(1, 7), 0) << "the whole group is one step";
}

TEST_F(ClipboardCommandsTest, groupPasteSkipsWhatFindsNoSlotAndSaysSoOnce)
{
    for (int slot = 0; slot <= 1; ++slot) {
        putOrgan(1, slot, organ::Lamp);
    }
    changePage(1, [](PageStore &s) {
        // Text organs fill slots 2 up to kMaxOrganSlot − 1, so after the two lamps only
        // kMaxOrganSlot is free.
        for (int slot = 2; slot < kMaxOrganSlot; ++slot) {
            s.set(1, col::OrganType, slot, static_cast<std::uint8_t>(organ::Text));
        }
    });
    editor()->pickOrgan(0);
    editor()->pickOrgan(1);
    trigger("EditCopyItem");
    // The first member takes kMaxOrganSlot. The second finds no slot and is skipped.
    trigger("EditPasteItem");
    EXPECT_EQ(window->store().organType(1, kMaxOrganSlot), organ::Lamp);
    EXPECT_TRUE(clip().pasteFailed());
    // The skip is reported in one message box, and the group holds only the organ that was placed.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("不再有这种类型的部件 ！"));
    EXPECT_EQ(window->state().GroupSelection, (std::vector<int>{kMaxOrganSlot}));
}

TEST_F(ClipboardCommandsTest, cutCopiesThenDeletesInOneUndoStep)
{
    // A Text organ is placed in slot 4 at (60, 30).
    putOrgan(1, 4, organ::Text, 60, 30);
    const Bytes before = record(1);
    editor()->selectOrgan(4);
    // Cut writes the tag 04, deletes the organ and clears the selection.
    trigger("EditCutItem");
    EXPECT_EQ(clipboardText(), QStringLiteral("qz_QV:04"));
    EXPECT_EQ(window->store().organType(1, 4), 0);
    EXPECT_EQ(window->state().SelectedSlot, -1);

    // The paste takes slot 0, the first free one, 10 right of the cut organ's 60.
    trigger("EditPasteItem");
    EXPECT_EQ(window->store().organType(1, 0), organ::Text);
    EXPECT_EQ(window->store().get(1, col::OrganLeft, 0), 70);
    // Two undos, first the paste and then the cut, bring back the page as it was before the cut.
    window->edit().undo();
    window->edit().undo();
    EXPECT_EQ(record(1), before);
}

TEST_F(ClipboardCommandsTest, copyThatCannotWriteItsFileSaysSoAndCutKeepsTheOrgan)
{
    putOrgan(1, 4, organ::Text);
    setClipboardText(QStringLiteral("before"));
    fs::create_directories(clipboardFile()); // in the way of the file
    editor()->selectOrgan(4);
    // The organ is deleted only after a copy that succeeded. Here the copy fails, so the organ and
    // the old clipboard text both stay, and the failure gets one message.
    trigger("EditCutItem");
    EXPECT_EQ(window->store().organType(1, 4), organ::Text);
    EXPECT_EQ(clipboardText(), QStringLiteral("before"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("复制失败: ")))
        << messages[0].text.toStdString();
}

TEST_F(ClipboardCommandsTest, nothingSelectedIsSaidAndNothingIsCopied)
{
    setClipboardText(QStringLiteral("before"));
    // With no organ selected, all three actions are off, and triggering them leaves the clipboard
    // text as it was.
    for (const char *name : {"EditCopyItem", "EditCutItem", "SendToBackButton"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(enabled(name));
        trigger(name);
        EXPECT_EQ(clipboardText(), QStringLiteral("before"));
    }
    // Reached another way (the editor's menu), the command says why it does nothing.
    window->setStatusText(0, QString());
    clip().copyOrgan();
    EXPECT_EQ(window->statusText(0), QStringLiteral(" 请先选择部件"));
    EXPECT_EQ(clipboardText(), QStringLiteral("before"));
}

TEST_F(ClipboardCommandsTest, copyReplacesTheFileInsteadOfRewritingIt)
{
    putOrgan(1, 0, organ::Lamp);
    editor()->selectOrgan(0);
    trigger("EditCopyItem");
    const Bytes first = record(1);
    // The reader opens the first copy before the second one is written.
    std::ifstream reader(clipboardFile(), std::ios::binary); // another instance, reading

    putOrgan(1, 1, organ::Text);
    editor()->selectOrgan(1);
    trigger("EditCopyItem");
    // The read happens after the second copy. Getting the first copy's bytes whole shows that the
    // second copy wrote a new file and put it in place, rather than truncating the file the reader
    // has open.
    const Bytes old{std::istreambuf_iterator<char>(reader), {}};
    EXPECT_EQ(old, first) << "the reader still has the whole first copy";
    EXPECT_EQ(fileBytes(clipboardFile()), record(1));
    int files = 0;
    // Every entry whose name begins with the clipboard file name is counted, so a temporary file
    // named after it would raise the count.
    for (const auto &entry : fs::directory_iterator(TempDir())) {
        files += entry.path().filename().string().starts_with(kClipboardFileName) ? 1 : 0;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left";
}

TEST_F(ClipboardCommandsTest, hostileClipboardTextsChangeNothing)
{
    putOrgan(1, 0, organ::Lamp);
    editor()->selectOrgan(0);
    trigger("EditCopyItem");
    // This is the window's record after a proper copy, with kind 0.
    const Bytes copied = clipboardRecord();
    // A different record in the file: taking it would show.
    putOrgan(1, 0, organ::Text);
    // The file now holds a Text organ in slot 0, so a tag that was wrongly accepted would load
    // this different record.
    writeFileAtomic(clipboardFile(), window->store().record(1));

    const char *texts[] = {
        "qz_QV:C9",                     // slot 201
        "qz_QV:FE",                     // kind 254
        "qz_QV:EE",                     // a group without members
        "qz_QV:EE02000A0014012C003203", // a count of 2 with one member
        "qz_QV:EE01000A0014012C0032C9", // member 201
        "qz_QV:EE01000A0014012C0032FF", // member 255
        "qz_QV:0G",                     // not hexadecimal
        "qz_QV:03\n",                   // text after the tag
        "qz_QV:03\xe4\xb8\x80",         // a Chinese character after the tag
    };
    // Each text must be refused whole: the kind and record stay from the copy, organ paste stays
    // on and page paste stays off.
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        setClipboardText(QString::fromUtf8(text));
        EXPECT_EQ(clip().clipboard().kind(), 0);
        EXPECT_EQ(clipboardRecord(), copied);
        EXPECT_TRUE(enabled("EditPasteItem"));
        EXPECT_FALSE(enabled("PagePasteItem"));
    }
}

TEST_F(ClipboardCommandsTest, aTagWithoutItsWholeRecordLeavesTheLastCopy)
{
    putOrgan(1, 0, organ::Lamp);
    editor()->selectOrgan(0);
    trigger("EditCopyItem");
    const Bytes copied = clipboardRecord();

    struct Case
    {
        const char *name;
        std::function<void()> arrange;
    };
    // Each case leaves the file unfit for a page tag. It is either gone, one byte shorter or
    // longer than a page record, or a symbolic link to a file that holds a full record.
    const Case cases[] = {
        {"file missing", [] { fs::remove(clipboardFile()); }},
        {"file one byte short",
         [this] {
             const auto r = window->store().record(1);
             writeFileAtomic(clipboardFile(), r.first(r.size() - 1));
         }},
        {"file one byte long",
         [this] {
             Bytes longer = record(1);
             longer.push_back(0);
             writeFileAtomic(clipboardFile(), longer);
         }},
        {"a link in place of the file",
         [this] {
             // The linked file's bytes are a full page record, so only the link itself can be the
             // reason to refuse.
             const fs::path elsewhere = scratch / "planted";
             writeFileAtomic(elsewhere, window->store().record(1));
             fs::remove(clipboardFile());
             fs::create_symlink(elsewhere, clipboardFile());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // FF is the page kind, and it is refused when its whole record is not in the file.
        setClipboardText(QStringLiteral("qz_QV:FF"));
        EXPECT_EQ(clip().clipboard().kind(), 0) << "the kind came without its record";
        EXPECT_EQ(clipboardRecord(), copied);
        EXPECT_FALSE(enabled("PagePasteItem"));
        // Emptying the text between cases means the next case's tag arrives as a change from
        // empty.
        setClipboardText(QString());
    }
}

TEST_F(ClipboardCommandsTest, theTimerTakesACopyWhoseNotificationWasMissed)
{
    putOrgan(1, 0, organ::Lamp);
    editor()->selectOrgan(0);
    {
        // Blocking the clipboard's signals keeps the copy's change notification from reaching the
        // window.
        const QSignalBlocker quiet(QGuiApplication::clipboard());
        trigger("EditCopyItem");
    }
    // The copy command does not fill the window's clipboard itself. It is filled only from the
    // system clipboard, so it stays empty until something reads it.
    EXPECT_TRUE(clip().clipboard().empty());
    // The once-a-second tick reads the tag and file that the missed notification would have
    // brought.
    window->secondTick();
    EXPECT_EQ(clip().clipboard().kind(), 0);
    EXPECT_TRUE(enabled("EditPasteItem"));
}

TEST_F(ClipboardCommandsTest, aCopyMadeBeforeTheStartIsPasteable)
{
    // The tag and file are in place, with the notification blocked, before the new window exists.
    writeFileAtomic(clipboardFile(), window->store().record(1));
    {
        const QSignalBlocker quiet(QGuiApplication::clipboard());
        setClipboardText(QStringLiteral("qz_QV:FF"));
    }
    // The fresh window has never seen a change notification, so it has to take the copy in
    // startUp.
    window = std::make_unique<TMainFrm>();
    window->startUp({});
    EXPECT_EQ(clip().clipboard().kind(), kPageKind);
}

TEST_F(ClipboardCommandsTest, sendToBackOfSlotSevenIsOneUndoStep)
{
    // Text organs go in slots 0 to 9, with addresses 1000 to 1009.
    for (int slot = 0; slot <= 9; ++slot) {
        putOrgan(1, slot, organ::Text, 10 + slot);
    }
    const Bytes before = record(1);
    editor()->selectOrgan(7);
    // Slot 7 moves to slot 0, and slots 0 to 6 each move up one. So 1007 ends in slot 0, 1006 in
    // slot 7, and slot 8 keeps 1008.
    trigger("SendToBackButton");
    EXPECT_EQ(window->store().get(1, col::OrganAddress, 0), 1007);
    EXPECT_EQ(window->store().get(1, col::OrganAddress, 7), 1006);
    EXPECT_EQ(window->store().get(1, col::OrganAddress, 8), 1008);
    // The selection is cleared after the move.
    EXPECT_EQ(window->state().SelectedSlot, -1);
    window->edit().undo();
    EXPECT_EQ(record(1), before);
}

TEST_F(ClipboardCommandsTest, sendToBackFromTheTextSlotsIsRefusedInTheStatusBar)
{
    putOrgan(1, 0, organ::Text);
    putOrgan(1, 140, organ::DynamicText);
    const Bytes before = record(1);
    const struct
    {
        Language language;
        const char *text;
    } cases[] = {
        {Language::Chinese, " 135 号及以后位置的部件不能移至底层 ！"},
        {Language::English, " An organ in slot 135 or above cannot be sent to back!"},
    };
    // In each language the refusal appears in the status bar and the page stays as it was.
    for (const auto &c : cases) {
        setUiLanguage(c.language);
        editor()->selectOrgan(140);
        // The request comes through the editor's signal, the route its menu takes.
        emit editor()->sendToBackRequested();
        EXPECT_EQ(window->statusText(0), QString::fromUtf8(c.text));
        EXPECT_EQ(record(1), before);
    }
}

TEST_F(ClipboardCommandsTest, copiedPageIsPastedAsNewPlusItsNameOntoAFreeNumber)
{
    putOrgan(1, 3, organ::Lamp);
    // Page copy writes the tag FF, so page paste from the menu and from the tree is on and organ
    // paste is off.
    trigger("PageCopyItem");
    EXPECT_EQ(clipboardText(), QStringLiteral("qz_QV:FF"));
    EXPECT_TRUE(enabled("PagePasteItem"));
    EXPECT_TRUE(enabled("TreePasteItem"));
    EXPECT_FALSE(enabled("EditPasteItem"));

    std::vector<QString> refusals;
    // runDialog takes the place of running the dialog. The lambda first tries number 1, which page
    // 1 already has, and then 5.
    uiHooks().runDialog = [&](QDialog &d) {
        auto &dialog = dynamic_cast<TCpagefor &>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("粘贴画面"));
        // The dialog offers CurrentPage + 1, which is 2 here.
        EXPECT_EQ(dialog.pageNumber(), 2); // CurrentPage + 1
        dialog.numberEdit()->setValue(1);
        dialog.accept();
        // accept() with a taken number shows a message naming the page and leaves the dialog open
        // and not accepted.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        refusals.push_back(messages.empty() ? QString() : messages.back().text);
        dialog.numberEdit()->setValue(5);
        dialog.accept();
        return dialog.result();
    };
    trigger("PagePasteItem");
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], QStringLiteral("1 号画面已存在 ！"));
    const PageStore &s = window->store();
    EXPECT_TRUE(s.IsPageUsed(5));
    // Page names are stored in GBK. The copy's name is the source name Window1 with the new-page
    // prefix of the current language in front.
    EXPECT_EQ(fromGbk(s.pageAttr(5, attr::Name)), QStringLiteral("新Window1"));
    EXPECT_EQ(s.pageAttr(5, attr::Number), "5");
    EXPECT_EQ(s.organType(5, 3), organ::Lamp);
    // The new page becomes the current page and opens in an editor captioned number:name.
    EXPECT_EQ(window->state().CurrentPage, 5);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->caption(), QStringLiteral("5:新Window1"));

    // In English the prefix is New. The tree's paste takes the same path and places the page at
    // number 6.
    setUiLanguage(Language::English);
    uiHooks().runDialog = [](QDialog &d) {
        dynamic_cast<TCpagefor &>(d).numberEdit()->setValue(6);
        return int(QDialog::Accepted);
    };
    trigger("TreePasteItem");
    EXPECT_EQ(fromGbk(s.pageAttr(6, attr::Name)), QStringLiteral("NewWindow1"));
}

TEST_F(ClipboardCommandsTest, cutPageCopiesThePageBeforeItGoes)
{
    putOrgan(1, 3, organ::Lamp);
    const Bytes page = record(1);
    // This is the tree node for page 1, as the cut below confirms.
    QTreeWidgetItem *node = window->pageTree()->topLevelItem(0)->child(3)->child(0);
    window->pageTree()->setCurrentItem(node);
    // The page is copied first and only then removed, with its editor closed. The clipboard holds
    // the page's record as it was.
    trigger("TreeCutItem");
    EXPECT_FALSE(window->store().IsPageUsed(1));
    EXPECT_TRUE(window->editors().isEmpty());
    EXPECT_EQ(clipboardText(), QStringLiteral("qz_QV:FF"));
    EXPECT_EQ(clipboardRecord(), page);
    EXPECT_TRUE(enabled("PagePasteItem"));
}

TEST_F(ClipboardCommandsTest, cutPageThatCannotBeCopiedKeepsThePage)
{
    // A folder in place of the file makes the page copy fail, so the page is not removed and one
    // message is shown.
    fs::create_directories(clipboardFile());
    window->pageTree()->setCurrentItem(window->pageTree()->topLevelItem(0)->child(3)->child(0));
    trigger("TreeCutItem");
    EXPECT_TRUE(window->store().IsPageUsed(1));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ClipboardCommandsTest, organCommandsNeedAnActiveEditor)
{
    putOrgan(1, 0, organ::Lamp);
    editor()->selectOrgan(0);
    trigger("EditCopyItem");
    // With every editor closed, the organ and page commands must not touch the store or the
    // clipboard.
    window->mdiArea()->closeAllSubWindows();
    const Bytes before = record(1);
    window->clipboard().paste();
    window->clipboard().OrganSendToBack();
    window->clipboard().copyCurrentPage();
    EXPECT_EQ(record(1), before);
    EXPECT_EQ(clipboardText(), QStringLiteral("qz_QV:00"));
    // The tick refreshes the actions and turns organ cut and copy off.
    window->secondTick();
    EXPECT_FALSE(enabled("EditCutItem"));
    EXPECT_FALSE(enabled("EditCopyItem"));
}

// The picture library follows the project file.
class PictureLibraryAttachTest : public UiFixture
{
protected:
    // A project file with page 1, written without the editor.
    QString writeProject(const QString &name)
    {
        const auto store = std::make_unique<PageStore>();
        newProject(*store, "1234");
        const QString file = path(name);
        EXPECT_TRUE(saveProject(*store, file.toStdString(), {}).ok);
        return file;
    }
    QString picturesOf(const QString &project) const
    {
        // The library path comes from the project path, so each project has its own library.
        return QString::fromStdString(pictureDbPathFor(project.toStdString()).string());
    }

    ScratchDir scratch;
};

TEST_F(PictureLibraryAttachTest, startPreparesTheTemplateAndOpenAttachesTheLibrary)
{
    const QString file = writeProject(QStringLiteral("pump.QV3"));
    // startUp puts the picture template in TempDir but attaches no library while no project is
    // open.
    window->startUp({});
    EXPECT_TRUE(fs::exists(TempDir() / kPictureTemplateName));
    EXPECT_EQ(window->state().pictures, nullptr);

    // chosenFiles supplies the answer to the open dialog.
    chosenFiles = {file};
    window->files().FileOpen();
    ASSERT_TRUE(window->projectOpen());
    ASSERT_EQ(window->state().pictures, &window->pictures());
    // Opening attaches the library that goes with the project. The system picture is listed
    // because the library is a copy of the template.
    EXPECT_TRUE(window->pictures().isOpen());
    EXPECT_EQ(QString::fromStdString(window->pictures().file().string()), picturesOf(file));
    EXPECT_TRUE(window->pictures().isListed(kSystemPictureId)) << "a copy of the template";
    EXPECT_TRUE(messages.empty());

    // answers gives Yes to the question that closing asks. Closing closes the library and clears
    // the window's pointer to it.
    answers = {MessageAnswer::Yes};
    ASSERT_TRUE(window->files().confirmClose()) << "exit";
    EXPECT_FALSE(window->pictures().isOpen());
    EXPECT_EQ(window->state().pictures, nullptr);
}

TEST_F(PictureLibraryAttachTest, newHasNoLibraryUntilTheFirstSaveNamesTheProject)
{
    // A new project has no file name, so it has no library. The first save gives it a name and
    // attaches a library at the path derived from it.
    window->files().FileNew();
    EXPECT_EQ(window->state().pictures, nullptr);
    chosenFiles = {path(QStringLiteral("a.QV3"))};
    ASSERT_TRUE(window->files().FileSave());
    const QString first = window->projectFileName();
    ASSERT_EQ(window->state().pictures, &window->pictures());
    EXPECT_EQ(QString::fromStdString(window->pictures().file().string()), picturesOf(first));
}

TEST_F(PictureLibraryAttachTest, saveAsAttachesTheCopiedLibrary)
{
    window->files().FileNew();
    chosenFiles = {path(QStringLiteral("a.QV3"))};
    ASSERT_TRUE(window->files().FileSave());
    chosenFiles = {path(QStringLiteral("b.QV3"))};
    // Saving as b.QV3 puts the project in a folder named b. The library is copied with it,
    // attached at the new path, and still lists the system picture.
    window->files().FileSaveAs();
    const QString second = window->projectFileName();
    EXPECT_EQ(second, path(QStringLiteral("b/b.QV3")));
    ASSERT_NE(window->state().pictures, nullptr);
    EXPECT_EQ(QString::fromStdString(window->pictures().file().string()), picturesOf(second));
    EXPECT_TRUE(window->pictures().isListed(kSystemPictureId));
    EXPECT_TRUE(messages.empty());
}

TEST_F(PictureLibraryAttachTest, aLibraryThatCannotBeOpenedIsSaidAndLeavesNoPictures)
{
    const QString file = writeProject(QStringLiteral("bad.QV3"));
    fs::create_directories(picturesOf(file).toStdString()); // a folder where the file belongs
    chosenFiles = {file};
    // The project opens anyway. state().pictures stays null and one message names the library's
    // path.
    window->files().FileOpen();
    EXPECT_TRUE(window->projectOpen()) << "the project opens without its pictures";
    EXPECT_EQ(window->state().pictures, nullptr);
    EXPECT_FALSE(window->pictures().isOpen());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("图形库无法打开: ") + picturesOf(file)))
        << messages[0].text.toStdString();
}

} // namespace
} // namespace atelion::test
