/*
 * Drives the main window's tool commands for the macro editor and the picture library. An untitled
 * project only gets a save prompt and opens no tool window. For a saved project, every way into
 * the macro editor reaches one shared editor, and closing asks about unsaved macro lines. The
 * picture library dialog runs through the uiHooks().runDialog hook, which these tests replace to
 * act inside the modal dialog and then reject it. The tests also follow the library's shared
 * pointer in window state while a picture is stored, the image size meter after pictures are
 * added, and retranslation of open tool windows when the language changes.
 */
#include "tests/app/ui_fixture.h"

#include "app/image_size_meter.h"
#include "app/tool_window_commands.h"
#include "compiler/build_nx_data.h"
#include "macro/ui/macro_edit_window.h"
#include "organs/ui/picture_library_window.h"
#include "platform/file_io.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace atelion::test {
namespace {

class ToolWindowCommandsTest : public UiFixture
{
protected:
    // Gives each test a saved project named tea.QV3. Clearing messages and fileRequests afterwards
    // leaves only the prompts raised by the test itself.
    void saveProject()
    {
        window->files().FileNew();
        chosenFiles = {path(QStringLiteral("tea.QV3"))};
        ASSERT_TRUE(window->files().FileSave());
        messages.clear();
        fileRequests.clear();
    }
};

TEST_F(ToolWindowCommandsTest, untitledProjectIsSavedFirstInsteadOfOpeningAWindow)
{
    // Each case is one distinct way of reaching a tool window.
    struct Case
    {
        const char *name;
        std::function<void(TMainFrm &)> run;
    };
    const Case cases[] = {
        {"F11", [](TMainFrm &w) { w.action("MacroItem")->trigger(); }},
        {"toolbar function1", [](TMainFrm &w) { w.action("Function1Button")->trigger(); }},
        {"Clock宏 node",
         [](TMainFrm &w) { w.pages().treeNodeClicked(w.pageTree()->topLevelItem(0)->child(2)); }},
        {"picture library", [](TMainFrm &w) { w.action("PictureLibraryItem")->trigger(); }},
    };
    // The new project is never saved, so every case meets the untitled check.
    window->files().FileNew();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        fileRequests.clear();
        c.run(*window);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral(" 请先保存此新工程 ！"));
        EXPECT_EQ(messages[0].title, QStringLiteral("Vexmor"));
        EXPECT_EQ(fileRequests.size(), 1u); // the save dialog, cancelled here
        // The prompt alone does not create an editor, even after the save dialog was refused.
        EXPECT_EQ(window->toolWindows().macroEditor(), nullptr);
    }
}

TEST_F(ToolWindowCommandsTest, savedProjectOpensOneMacroEditorFromEveryPlace)
{
    saveProject();
    window->action("MacroItem")->trigger();
    TMacroEditFrm *editor = window->toolWindows().macroEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Clock 宏 (100ms)"));
    EXPECT_EQ(editor->project(), std::filesystem::path(window->projectFileName().toStdString()));
    // Closing only hides the editor, so the tree node and the toolbar button must bring back this
    // same object.
    editor->close();
    window->pages().treeNodeClicked(window->pageTree()->topLevelItem(0)->child(2));
    window->action("Function1Button")->trigger();
    EXPECT_EQ(window->toolWindows().macroEditor(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ToolWindowCommandsTest, closingTheProgramAsksAboutUnsavedMacroLinesFirst)
{
    saveProject();
    window->action("MacroItem")->trigger();
    TMacroEditFrm *editor = window->toolWindows().macroEditor();
    editor->selectLine(0);
    editor->deleteAll(); // a change to save
    // Yes is queued for the save question that closeWindows raises before it hides the editor.
    answers = {MessageAnswer::Yes};
    window->toolWindows().closeWindows();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].text, QStringLiteral("保存更改到 Clock 宏 (100ms) ？"));
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(ToolWindowCommandsTest, pictureLibraryWindowShowsTheProjectLibrary)
{
    saveProject();
    TMetaFileFrm *shown = nullptr;
    // The hook replaces the modal run: it records which dialog was shown and rejects it at once.
    uiHooks().runDialog = [&](QDialog &d) {
        shown = qobject_cast<TMetaFileFrm *>(&d);
        return int(QDialog::Rejected);
    };
    window->action("PictureLibraryItem")->trigger();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(window->pictures().isOpen());
    EXPECT_EQ(window->pictures().file(),
              pictureDbPathFor(std::filesystem::path(window->projectFileName().toStdString())));
    // Once the dialog returns, window state points at the project's library again.
    EXPECT_EQ(window->state().pictures, &window->pictures());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ToolWindowCommandsTest, pageEditorsLeaveTheLibraryAloneWhileAPictureIsStored)
{
    saveProject();
    const QString picture = path(QStringLiteral("p.bmp"));
    writeFileAtomic(std::filesystem::path(picture.toStdString()),
                    encodeBmp(RgbImage{2, 2, std::vector<std::uint8_t>(12, 0x80)}));
    uiHooks().runDialog = [&](QDialog &d) {
        auto &pictures = dynamic_cast<TMetaFileFrm &>(d);
        pictures.addPictureFile(picture);
        // While the picture is being stored, window state holds no library pointer, so page
        // editors cannot touch the library.
        EXPECT_EQ(window->state().pictures, nullptr);
        QElapsedTimer clock;
        clock.start();
        // QTest::qWait keeps the event loop running so the background store can finish, with a
        // 10-second cap.
        while (pictures.busy() && clock.elapsed() < 10000) {
            QTest::qWait(5);
        }
        EXPECT_EQ(window->state().pictures, &window->pictures());
        return int(QDialog::Rejected);
    };
    window->action("PictureLibraryItem")->trigger();
    EXPECT_TRUE(window->pictures().isListed(1));
    EXPECT_TRUE(messages.empty());
}

// The meter stayed at its old size after pictures were added: the library is not a page.
TEST_F(ToolWindowCommandsTest, theImageSizeMeterFollowsThePictureLibrary)
{
    saveProject();
    ImageSizeMeter *meter = window->sizeMeter();
    meter->recompute();
    const QString before = meter->text();
    const QString picture = path(QStringLiteral("big.bmp"));
    writeFileAtomic(std::filesystem::path(picture.toStdString()),
                    encodeBmp(RgbImage{160, 120, std::vector<std::uint8_t>(160 * 120 * 3, 0x40)}));
    uiHooks().runDialog = [&](QDialog &d) {
        auto &pictures = dynamic_cast<TMetaFileFrm &>(d);
        pictures.addPictureFile(picture);
        QElapsedTimer clock;
        clock.start();
        // The meter recomputes only when its idle timer fires, so the loop also waits for that
        // timer to stop.
        while ((pictures.busy() || meter->idleTimer()->isActive()) && clock.elapsed() < 10000) {
            QTest::qWait(5);
        }
        return int(QDialog::Rejected);
    };
    window->action("PictureLibraryItem")->trigger();
    ASSERT_TRUE(window->pictures().isListed(1));
    EXPECT_FALSE(meter->idleTimer()->isActive());
    // The expected size is compiled from a copy of the current store, the same data the meter
    // measures.
    auto copy = std::make_unique<PageStore>();
    std::ranges::copy(window->store().bytes(), copy->bytes().begin());
    const std::size_t compiled =
        buildDeviceImage(*copy, window->projectFileName().toStdString()).bytes.size();
    EXPECT_NE(meter->text(), before);
    // The size appears in kilobytes with one decimal, so an image of 51200 bytes reads "50.0 KB".
    EXPECT_TRUE(meter->text().startsWith(
        QStringLiteral("镜像: %1 KB").arg(QString::number(compiled / 1024.0, 'f', 1))))
        << meter->text().toStdString();
}

TEST_F(ToolWindowCommandsTest, languageFilesReachTheToolWindows)
{
    saveProject();
    window->action("MacroItem")->trigger();
    // The rejected dialog leaves the picture window object in place, so pictureWindow() can still
    // return it.
    uiHooks().runDialog = [](QDialog &) { return int(QDialog::Rejected); };
    window->action("PictureLibraryItem")->trigger();
    TMacroEditFrm *editor = window->toolWindows().macroEditor();
    TMetaFileFrm *pictures = window->toolWindows().pictureWindow();
    const auto text = [](QWidget *w, const char *name) {
        return w->findChild<QAbstractButton *>(QString::fromLatin1(name))->text();
    };
    // Switching language must reach window titles, buttons and actions in both open tool windows.
    // Switching back restores the Chinese strings, including the padded AddButton text.
    window->action("EnglishItem")->trigger();
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Clock macro (100ms)"));
    EXPECT_EQ(text(editor, "UpdateButton"), QStringLiteral("Update"));
    EXPECT_EQ(editor->action("SaveMacItem")->text(), QStringLiteral("Save macro file as..."));
    EXPECT_EQ(pictures->windowTitle(), QStringLiteral("Picture library"));
    EXPECT_EQ(text(pictures, "RotateRadio"), QStringLiteral("Rotate 90 degrees"));
    window->action("ChineseItem")->trigger();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Clock 宏 (100ms)"));
    EXPECT_EQ(text(pictures, "AddButton"), QStringLiteral(" 添加...   "));
}

} // namespace
} // namespace atelion::test
