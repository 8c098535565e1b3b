/*
 * Drives the editor's file commands (new, open, save, save as, automatic save and closing the
 * window) through the fixture's window, with every dialog answered from queued lists. chosenFiles
 * supplies the file dialog's results and answers supplies the message boxes' results. fileRequests
 * and messages record what was asked. The tests check the project name, status text, title, files
 * and locks on disk, the program configuration, and the clipboard text that hands a project to a
 * new instance. Many tests first replace window with a fresh TMainFrm, because an editor that
 * already holds a project passes a further new or open on to another instance.
 */
#include "tests/app/ui_fixture.h"

#include "editor/structure_page.h"
#include "model/project_file.h"
#include "model/project_lock.h"
#include "platform/file_io.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <filesystem>
#include <unistd.h>

namespace atelion::test {
namespace {

namespace fs = std::filesystem;

class FileCommandsTest : public UiFixture
{
protected:
    // Converts through std::string, so it gives the same location as path() for the
    // std::filesystem checks.
    fs::path fsPath(const QString &name) const { return fs::path(path(name).toStdString()); }

    // Saves a new project as dir/<name>/<name>.QV3 through the save dialog.
    QString saveNewProjectAs(const QString &name)
    {
        window->files().FileNew();
        chosenFiles = {path(name + QStringLiteral(".QV3"))};
        EXPECT_TRUE(window->files().FileSave());
        // The file lands in a folder named after the typed base name, so typing "plant.QV3" yields
        // dir/plant/plant.QV3.
        return path(name + QStringLiteral("/") + name + QStringLiteral(".QV3"));
    }

    void writeText(const fs::path &p, const std::string &text)
    {
        QFile f(QString::fromStdString(p.string()));
        // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on
        // after a failed open.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

    bool closeWindow()
    {
        // A QEvent starts accepted, so a false result means the window's close handling ignored
        // it, as it does after Cancel or a cancelled save.
        QCloseEvent event;
        QApplication::sendEvent(window.get(), &event);
        return event.isAccepted();
    }
};

TEST_F(FileCommandsTest, saveThroughTheDialogWritesIntoTheProjectsOwnFolder)
{
    const QString file = saveNewProjectAs(QStringLiteral("plant"));
    EXPECT_EQ(window->projectFileName(), file);
    EXPECT_TRUE(fs::exists(file.toStdString()));
    // A successful save clears the modified state, which turns Save off.
    EXPECT_FALSE(window->saveEnabled());
    EXPECT_EQ(window->statusText(0), QStringLiteral(" 文件压缩成功"));
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, QStringLiteral("保存QV3文件"));
    // The dialog proposes the untitled project's name.
    EXPECT_EQ(fileRequests[0].proposed, QStringLiteral("QVP1.QV3"));
    // The title is checked only after the per-second tick, which is where it gets refreshed.
    window->secondTick();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vexmor - [ ") + file + QStringLiteral(" ]"));
}

// Page 1 is removed, so page 4 is the lowest page left when the file is reopened.
TEST_F(FileCommandsTest, openThroughTheDialogShowsTheLowestPage)
{
    window->files().FileNew();
    initPage(4, "Mixer");
    removePage(1);
    chosenFiles = {path(QStringLiteral("mix.QV3"))};
    ASSERT_TRUE(window->files().FileSave());
    const QString file = window->projectFileName();

    // A fresh window is needed because this one already holds a project.
    window = std::make_unique<TMainFrm>();
    window->show();
    chosenFiles = {file};
    window->files().FileOpen();
    EXPECT_TRUE(window->projectOpen());
    EXPECT_EQ(window->projectFileName(), file);
    // With pages {4}, the reopened project starts on page 4, and its editor's caption combines the
    // number and the name.
    EXPECT_EQ(window->state().CurrentPage, 4);
    ASSERT_NE(window->activeEditor(), nullptr);
    EXPECT_EQ(window->activeEditor()->caption(), QStringLiteral("4:Mixer"));
    EXPECT_EQ(fileRequests.back().title, QStringLiteral("打开QV3文件"));
    EXPECT_TRUE(messages.empty());
}

// The save and open read-outs were English in a Chinese interface.
TEST_F(FileCommandsTest, saveAndOpenReadOutsFollowTheInterfaceLanguage)
{
    // Each case pairs a language with the status texts expected after a save and after an open.
    struct Case
    {
        const char *name;
        Language language;
        const char *saved;
        const char *opened;
    };
    const Case cases[] = {
        {"Chinese", Language::Chinese, " 文件压缩成功", " 文件打开成功"},
        {"English", Language::English, " The compressed file success", " Open the file Success"},
    };
    const QString file = saveNewProjectAs(QStringLiteral("plant"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->view().setLanguage(c.language);
        // Marks the project changed so this save writes again and sets the status text.
        window->project().setModified(true);
        ASSERT_TRUE(window->files().FileSave());
        EXPECT_EQ(window->statusText(0), QString::fromUtf8(c.saved));
        // An editor with a project hands an open to a new instance: open in a fresh one.
        window = std::make_unique<TMainFrm>();
        window->show();
        window->view().setLanguage(c.language);
        chosenFiles = {file};
        window->files().FileOpen();
        ASSERT_TRUE(window->projectOpen());
        EXPECT_EQ(window->statusText(0), QString::fromUtf8(c.opened));
    }
    // The loop ends in English, so the interface is put back to Chinese.
    window->view().setLanguage(Language::Chinese);
}

TEST_F(FileCommandsTest, openOfAForeignFileShowsTheOpenFailure)
{
    // Text that is not a project file, under a project extension, so the dialog accepts it.
    writeText(fsPath(QStringLiteral("junk.QV3")), "not a project");
    chosenFiles = {path(QStringLiteral("junk.QV3"))};
    window->files().FileOpen();
    EXPECT_FALSE(window->projectOpen());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Open:")))
        << messages[0].text.toStdString();
}

// Seeds a recent-file entry and checks it survives failed opens: neither an unreadable file nor a
// missing one may replace it.
TEST_F(FileCommandsTest, failedOpenLeavesThePreviousNameAndTheRecentFile)
{
    ProgramConfig config;
    config.lastFileCaption = "&1 /old/run/good.QV3";
    writeProgramConfig(programConfigPath(), config);
    window->files().readConfiguration();
    writeText(fsPath(QStringLiteral("junk.QV3")), "not a project");
    struct Case
    {
        const char *name;
        QString file;
    };
    const Case cases[] = {{"not a project", path(QStringLiteral("junk.QV3"))},
                          {"missing file", path(QStringLiteral("missing.QV3"))}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        chosenFiles = {c.file};
        window->files().FileOpen();
        EXPECT_FALSE(window->projectOpen());
        EXPECT_EQ(messages.size(), 1u);
        // No project is open, so the name stays empty and the title stays bare.
        EXPECT_EQ(window->projectFileName(), QString());
        window->secondTick();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Vexmor"));
    }
    // With nothing to save, closing asks only whether to exit, and Yes writes the configuration
    // that is read back below.
    answers = {MessageAnswer::Yes};
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(readProgramConfig(programConfigPath(), {}).config.lastFileCaption,
              "&1 /old/run/good.QV3");
}

// The dialog asks about the name typed; the file written is inside a folder of that name.
TEST_F(FileCommandsTest, existingTargetInsideTheProjectFolderIsAskedAbout)
{
    // The first save creates dir/line/line.QV3, which the second window's save will collide with.
    const QString first = saveNewProjectAs(QStringLiteral("line"));
    const auto before = fs::last_write_time(first.toStdString());
    window = std::make_unique<TMainFrm>();
    window->show();
    messages.clear();

    window->files().FileNew();
    // "line.QV3" resolves to the existing dir/line/line.QV3, and the question names that inner
    // file rather than the typed one.
    chosenFiles = {path(QStringLiteral("line.QV3"))};
    // No refuses the overwrite: the save fails, the file's write time is unchanged, and the
    // project stays untitled and modified.
    answers = {MessageAnswer::No};
    EXPECT_FALSE(window->files().FileSave());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(first)) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(fs::last_write_time(first.toStdString()), before);
    EXPECT_EQ(window->projectFileName(), QStringLiteral("QVP1.QV3"));
    EXPECT_TRUE(window->saveEnabled());

    // A bare "line" resolves to the same folder and file, and Yes lets the overwrite go through.
    chosenFiles = {path(QStringLiteral("line"))};
    answers = {MessageAnswer::Yes};
    EXPECT_TRUE(window->files().FileSave());
    EXPECT_EQ(window->projectFileName(), first);
}

TEST_F(FileCommandsTest, saveAsCopiesThePictureAndMacroFiles)
{
    const QString first = saveNewProjectAs(QStringLiteral("a"));
    // Sidecar files beside a/a.QV3 should be copied under the new base name, b/b.PIC and b/b.M.
    writeText(fsPath(QStringLiteral("a/a.PIC")), "pictures");
    writeText(fsPath(QStringLiteral("a/a.M")), "macro");
    chosenFiles = {path(QStringLiteral("b.QV3"))};
    window->files().FileSaveAs();
    EXPECT_EQ(window->projectFileName(), path(QStringLiteral("b/b.QV3")));
    EXPECT_TRUE(fs::exists(fsPath(QStringLiteral("b/b.PIC"))));
    EXPECT_TRUE(fs::exists(fsPath(QStringLiteral("b/b.M"))));
}

TEST_F(FileCommandsTest, cancelledSaveAsKeepsTheOldName)
{
    const QString first = saveNewProjectAs(QStringLiteral("keep"));
    // No chosen file means the dialog is cancelled.
    window->files().FileSaveAs();
    EXPECT_EQ(window->projectFileName(), first);
    // The pending state is gone: the next save writes the old file without asking.
    const std::size_t asked = fileRequests.size();
    EXPECT_TRUE(window->files().FileSave());
    EXPECT_EQ(fileRequests.size(), asked);
}

// A tick of the automatic save inside the save dialog must not run a second save, which would
// clear the Save As state and skip the sidecar copies.
TEST_F(FileCommandsTest, automaticSaveInsideTheSaveDialogIsSkipped)
{
    saveNewProjectAs(QStringLiteral("c"));
    writeText(fsPath(QStringLiteral("c/c.M")), "macro");
    int ticks = 0;
    // Runs an automatic-save tick while the save dialog is up, the way a timer could fire during
    // the dialog.
    onChooseFile = [&] {
        ++ticks;
        window->files().autoSaveTick();
    };
    chosenFiles = {path(QStringLiteral("d.QV3"))};
    window->files().FileSaveAs();
    // One tick means the dialog was shown exactly once, and the macro copy below shows the Save As
    // still completed.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(window->projectFileName(), path(QStringLiteral("d/d.QV3")));
    EXPECT_TRUE(fs::exists(fsPath(QStringLiteral("d/d.M"))));
}

TEST_F(FileCommandsTest, automaticSaveWritesOnlyAModifiedProject)
{
    const QString file = saveNewProjectAs(QStringLiteral("auto"));
    // The file is deleted so that any write by the tick shows up as the file reappearing.
    fs::remove(file.toStdString());
    window->files().autoSaveTick();
    EXPECT_FALSE(fs::exists(file.toStdString())); // not modified
    // Adding a page marks the project modified, so the next tick writes it.
    initPage(2, "Window2");
    window->files().autoSaveTick();
    EXPECT_TRUE(fs::exists(file.toStdString()));
}

// Another editor or program saved the project since this editor opened it: the save used to
// replace that work without a word.
TEST_F(FileCommandsTest, saveOfAFileChangedByAnotherProgramAsksFirst)
{
    // Each case gives whether the save is automatic, the answer to the question, and whether the
    // file is then overwritten or a Save As copy exists.
    struct Case
    {
        const char *name;
        bool automatic;
        MessageAnswer answer;
        bool overwritten;
        bool savedAs;
    };
    const Case cases[] = {
        {"overwrite", false, MessageAnswer::Yes, true, false},
        {"save as", false, MessageAnswer::No, false, true},
        {"cancel", false, MessageAnswer::Cancel, false, false},
        {"automatic save", true, MessageAnswer::Ok, false, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in a fresh window under its own numbered name, so files and folders do
        // not carry over between cases.
        window = std::make_unique<TMainFrm>();
        window->show();
        const QString name = QStringLiteral("changed") + QString::number(n++);
        const QString file = saveNewProjectAs(name);
        // A separate store with a different page is saved over the same file, standing for another
        // program's work. The read-back bytes are what must stay if nothing overwrites them.
        const auto other = std::make_unique<PageStore>();
        newProject(*other, "1111");
        other->InitPage(9, "Other");
        ASSERT_TRUE(saveProject(*other, file.toStdString(), {}).ok);
        const auto theirs = readFile(file.toStdString());
        initPage(2, "Mine");
        messages.clear();
        if (!c.automatic) {
            // Only a manual save gets an answer; the automatic case must not ask anything at all.
            answers = {c.answer};
        }
        // Used only when the save turns into a Save As, which is the "No" case: it yields
        // name-mine/name-mine.QV3.
        chosenFiles = {path(name + QStringLiteral("-mine.QV3"))};
        if (c.automatic) {
            window->files().autoSaveTick();
            EXPECT_TRUE(messages.empty());
            EXPECT_TRUE(window->statusText(0).contains(QStringLiteral("其他程序")));
        } else {
            window->files().FileSave();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.contains(QStringLiteral("已被其他程序修改")))
                << messages[0].text.toStdString();
        }
        // The file differs from the other program's bytes only when this editor overwrote it.
        EXPECT_EQ(readFile(file.toStdString()) != theirs, c.overwritten);
        EXPECT_EQ(fs::exists(fsPath(name + QStringLiteral("-mine/") + name +
                                    QStringLiteral("-mine.QV3"))),
                  c.savedAs);
        // Save stays on only when nothing was written: Cancel gives false and false, so Save
        // remains enabled.
        EXPECT_EQ(window->saveEnabled(), !c.overwritten && !c.savedAs);
    }
}

// The editor's own earlier save must not count as another program's change, so two saves in a row
// raise no question.
TEST_F(FileCommandsTest, aSaveAfterItsOwnSaveDoesNotAsk)
{
    saveNewProjectAs(QStringLiteral("own"));
    initPage(2, "Two");
    messages.clear();
    EXPECT_TRUE(window->files().FileSave());
    initPage(3, "Three");
    EXPECT_TRUE(window->files().FileSave());
    EXPECT_TRUE(messages.empty());
}

// Save used to rename over a file of mode 444, which came back writable.
TEST_F(FileCommandsTest, aReadOnlyProjectIsNotReplacedAndSaveAsIsOffered)
{
    const QString file = saveNewProjectAs(QStringLiteral("ro"));
    // Mode 444: readable by all, writable by nobody.
    fs::permissions(file.toStdString(), fs::perms::owner_read | fs::perms::group_read |
                                            fs::perms::others_read);
    const auto before = readFile(file.toStdString());
    initPage(2, "Two");
    messages.clear();
    // Yes accepts the offered Save As, and rw.QV3 becomes rw/rw.QV3, while the read-only file
    // keeps its bytes and its mode.
    answers = {MessageAnswer::Yes};
    chosenFiles = {path(QStringLiteral("rw.QV3"))};
    EXPECT_TRUE(window->files().FileSave());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("只读"))) << messages[0].text.toStdString();
    EXPECT_EQ(readFile(file.toStdString()), before);
    EXPECT_EQ(fs::status(file.toStdString()).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(window->projectFileName(), path(QStringLiteral("rw/rw.QV3")));
}

TEST_F(FileCommandsTest, openOfAProjectThatAnotherEditorHoldsSaysSo)
{
    struct Case
    {
        const char *name;
        // Holders are told apart by whether that process is running: the parent process is, so its
        // lock counts as another editor's.
        long pid; // of the lock's holder; 0: no lock file
        bool told;
    };
    const Case cases[] = {
        {"no other editor", 0, false},
        {"another running editor", static_cast<long>(::getppid()), true},
        {"a stale lock of an ended editor", 999999999L, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<TMainFrm>();
        window->show();
        // The saving window is replaced, and the open happens in a second fresh window with any
        // lock first cleared.
        const QString file = saveNewProjectAs(QStringLiteral("lock") + QString::number(n++));
        window = std::make_unique<TMainFrm>();
        window->show();
        const fs::path lock = lockPathFor(file.toStdString());
        fs::remove(lock);
        if (c.pid != 0) {
            // The lock holds the host name on one line and the process id on the next, both
            // newline-terminated.
            const std::string text = thisHost() + "\n" + std::to_string(c.pid) + "\n";
            writeFileAtomic(lock, std::span(reinterpret_cast<const std::uint8_t *>(text.data()),
                                            text.size()));
        }
        messages.clear();
        chosenFiles = {file};
        window->files().FileOpen();
        ASSERT_TRUE(window->projectOpen());
        // A message appears only for a live holder, and it names that holder's process id.
        EXPECT_EQ(messages.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_TRUE(messages[0].text.contains(QString::number(c.pid)));
        }
        // The lock names this editor unless another one holds it, and goes with it.
        const std::vector<std::uint8_t> held = readFile(lock);
        // The last line gives the holder's id: the other editor's when told, otherwise this
        // process's, which has taken over a missing or stale lock.
        EXPECT_EQ(std::string(held.begin(), held.end()).ends_with(
                      "\n" + std::to_string(c.told ? c.pid : ::getpid()) + "\n"),
                  true);
        // Destroying the window removes only a lock it holds itself, so another editor's lock
        // remains.
        window.reset();
        EXPECT_EQ(fs::exists(lock), c.told);
    }
}

TEST_F(FileCommandsTest, exitQuestionAnswers)
{
    struct Case
    {
        const char *name;
        std::deque<MessageAnswer> answers;
        const char *chosen; // save dialog answer ("" = cancel)
        bool closes;
    };
    const Case cases[] = {
        {"cancel stays", {MessageAnswer::Cancel}, "", false},
        {"no closes without saving", {MessageAnswer::No}, "", true},
        {"yes with a cancelled save dialog stays", {MessageAnswer::Yes}, "", false},
        {"yes with a completed save closes", {MessageAnswer::Yes}, "exit.QV3", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window = std::make_unique<TMainFrm>();
        window->show();
        window->files().FileNew();
        messages.clear();
        answers = c.answers;
        // Cleared so that a case without a chosen name cancels the save dialog.
        chosenFiles.clear();
        if (*c.chosen) {
            chosenFiles.push_back(path(QString::fromUtf8(c.chosen)));
        }
        EXPECT_EQ(closeWindow(), c.closes);
        // Whatever follows, the first message is always the save question about the untitled
        // project, with Yes, No and Cancel.
        ASSERT_GE(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("是否保存 QVP1.QV3 文件 ？"));
        EXPECT_EQ(messages[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(messages[0].icon, MessageIcon::Question);
    }
}

TEST_F(FileCommandsTest, exitWithoutChangesAsksWhetherToExit)
{
    answers = {MessageAnswer::No};
    // An unmodified project still asks before exiting, and No keeps the window open.
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("是否退出程序 ？"));
    answers = {MessageAnswer::Yes};
    EXPECT_TRUE(closeWindow());
}

TEST_F(FileCommandsTest, secondProjectGoesToANewInstanceThroughTheClipboard)
{
    // The first new project stays in this window; the second is handed off by putting a command on
    // the clipboard and starting an instance.
    window->files().FileNew();
    QClipboard *clipboard = QApplication::clipboard();
    window->files().FileNew();
    EXPECT_EQ(clipboard->text(), QStringLiteral("Vexmor .New.FileName:=QVP1.QV3"));
    EXPECT_EQ(instancesStarted, 1);

    const QString other = path(QStringLiteral("other/other.QV3"));
    chosenFiles = {other};
    window->files().FileOpen();
    // An open is handed off the same way, with the full path after the marker, and this window
    // keeps its project and single editor.
    EXPECT_EQ(clipboard->text(), QStringLiteral("Vexmor .OpenFileName:=") + other);
    EXPECT_EQ(instancesStarted, 2);
    EXPECT_EQ(window->projectFileName(), QStringLiteral("QVP1.QV3"));
    EXPECT_EQ(window->editors().size(), 1);
}

TEST_F(FileCommandsTest, newInstanceTakesOverTheHandedProject)
{
    const QString file = saveNewProjectAs(QStringLiteral("handed"));
    QClipboard *clipboard = QApplication::clipboard();

    window = std::make_unique<TMainFrm>();
    window->show();
    // At start-up the instance reads the handed command, answers "OK" on the clipboard and takes
    // over the project; the second block does the same for a new project.
    clipboard->setText(QStringLiteral("Vexmor .OpenFileName:=") + file);
    window->startUp({});
    EXPECT_EQ(clipboard->text(), QStringLiteral("OK"));
    EXPECT_TRUE(window->projectOpen());
    EXPECT_EQ(window->projectFileName(), file);

    window = std::make_unique<TMainFrm>();
    window->show();
    clipboard->setText(QStringLiteral("Vexmor .New.FileName:=QVP1.QV3"));
    window->startUp({});
    EXPECT_EQ(clipboard->text(), QStringLiteral("OK"));
    EXPECT_TRUE(window->projectOpen());
    EXPECT_EQ(window->projectFileName(), QStringLiteral("QVP1.QV3"));
}

TEST_F(FileCommandsTest, commandLineOpensTheNamedProject)
{
    const QString file = saveNewProjectAs(QStringLiteral("cmd"));
    window = std::make_unique<TMainFrm>();
    window->show();
    // Unrelated clipboard text is set so that start-up takes the project from the command line and
    // not from a hand-off.
    QApplication::clipboard()->setText(QStringLiteral("unrelated"));
    window->startUp({file});
    EXPECT_FALSE(window->projectOpen()); // opened by a short timer
    // processEvents returns at once when nothing is due: wait for the timer by the clock.
    QElapsedTimer waited;
    waited.start();
    // Polls for up to 2000 ms, giving events up to 20 ms per pass and sleeping 5 ms between
    // passes.
    while (!window->projectOpen() && waited.elapsed() < 2000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    EXPECT_TRUE(window->projectOpen());
    EXPECT_EQ(window->projectFileName(), file);
}

} // namespace
} // namespace atelion::test
