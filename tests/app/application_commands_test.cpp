// The commands that compile and hand the image on (download, simulation, update package), the
// compile check window, and the commands around them: firmware, help, print, export, about.
#include "tests/app/ui_fixture.h"

#include "app/about_box.h"
#include "app/application_commands.h"
#include "app/online_sim_dialog.h"
#include "app/compile_check_window.h"
#include "app/page_printout.h"
#include "comm/ui/download_form.h"
#include "comm/ui/firmware_form.h"
#include "editor/structure_page.h"
#include "model/settings_record.h"
#include "organs/device_help.h"
#include "organs/ui/plc_device_help.h"
#include "organs/organ_types.h"
#include "platform/file_io.h"
#include "ui/help_window.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <filesystem>

namespace atelion::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class ApplicationCommandsTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The opener records each URL as a local file path and reports success, so commands that
        // show a folder carry on as if a file manager had opened it. Tests read `opened` to see
        // which folder would have been shown.
        apps().desktop().openUrl = [this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        };
        // Each start is recorded as one list with the program first and its arguments after it.
        // The simulation tests compare whole lists such as {simulator, image, "--lang", "zh"}, and
        // no recorded program ever runs.
        apps().desktop().startProgram = [this](const QString &program, const QStringList &args) {
            started << (QStringList{program} + args);
            return true;
        };
        // The program folder is a bin directory under the test path. Whether the updater or
        // simulator counts as present then depends only on which stubs writeExecutable places
        // there.
        apps().setProgramFolder(path(QStringLiteral("bin")));
        QDir().mkpath(path(QStringLiteral("bin")));
        // QV.bin sits in the shared temporary directory, so an image left by an earlier test would
        // satisfy the existence checks. std::filesystem::remove returns false instead of failing
        // when the file is absent.
        fs::remove(imageFile());
    }

    // All commands are reached through the main window's ApplicationCommands, so the desktop hooks
    // set above are the ones those commands use.
    ApplicationCommands &apps() { return window->apps(); }
    // The compiled image the commands write. Dialog hooks also read this path directly while a
    // command is still running.
    static fs::path imageFile() { return TempDir() / "QV.bin"; }

    // A new project saved as dir/m/m.QV3 (page 1, the initial page, exists).
    QString saveProject(const QString &name = QStringLiteral("m"))
    {
        // FileNew gives an untitled project. FileSave then takes its target from chosenFiles, so
        // no real dialog appears.
        window->files().FileNew();
        chosenFiles = {path(name + QStringLiteral(".QV3"))};
        EXPECT_TRUE(window->files().FileSave());
        // Requests and messages from the save are dropped so that each test counts only what its
        // own command produced.
        fileRequests.clear();
        messages.clear();
        // Returns the saved path, for example ".../m.QV3". Callers chop its last 4 characters to
        // get ".../m".
        return window->projectFileName();
    }
    // A register organ whose register number is beyond its device's range.
    void placeBadRegister(int page = 1, int slot = 0)
    {
        changePage(page, [&](PageStore &s) {
            s.set(page, col::OrganType, slot, static_cast<std::uint8_t>(organ::Register));
            s.set(page, col::OrganOperand, slot, std::uint8_t{0});
            // 65535 is the largest 16-bit value. Setting this column back to 0 later is what makes
            // the organ valid again.
            s.set(page, col::OrganAddress, slot, std::uint16_t{65535});
        });
    }
    void setInitialPage(std::uint32_t page)
    {
        // The value is written into the edit's store and only reaches the project through
        // commit(). Without commit the commands would still see the old initial page.
        SettingsEdit edit = window->project().editSettings();
        set(edit.store(), settings::InitialPage, page);
        edit.commit();
    }
    void writeExecutable(const QString &name)
    {
        // The stub only has to exist and be executable under the expected name in the program
        // folder. Its content never runs because startProgram only records the call.
        QFile f(path(QStringLiteral("bin/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // Dialogs run through the hook are recorded by class name and rejected.
    void recordDialogs()
    {
        // Rejecting closes every modal dialog at once, without its effects. Class names carry
        // their namespace, for example "atelion::TSystemSetFor".
        uiHooks().runDialog = [this](QDialog &d) {
            dialogs << QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        };
    }

    // The online simulation's device dialog answered by `answer`, then OK pressed.
    void answerOnlineDevice(std::function<void(OnlineSimDialog &)> answer)
    {
        // Any dialog other than the device dialog is rejected. The answer fills the controls
        // before accept(), so result() is Accepted and the command reads what was set.
        uiHooks().runDialog = [answer](QDialog &d) {
            auto *device = qobject_cast<OnlineSimDialog *>(&d);
            if (device == nullptr) {
                return int(QDialog::Rejected);
            }
            answer(*device);
            device->accept();
            return device->result();
        };
    }

    // Local paths handed to openUrl, in call order.
    QStringList opened;
    // One entry per program start: program, then arguments.
    QList<QStringList> started;
    // Class names of dialogs run through the hook, filled only after recordDialogs() or a hook
    // that appends.
    QStringList dialogs;
};

// Pairs a trace label with a pointer to a member function, so one loop can run all three compiling
// commands through (apps().*c.run)().
struct CompilingCommand
{
    const char *name;
    void (ApplicationCommands::*run)();
};
const CompilingCommand kCompilingCommands[] = {
    {"download", &ApplicationCommands::Download},
    {"simulation", &ApplicationCommands::Simulation},
    {"update package", &ApplicationCommands::UpdatePackage},
};

// Page 7 does not exist, so reaching the initial-page check would open a dialog. An empty
// `dialogs` list therefore proves the compile check stopped each command first.
TEST_F(ApplicationCommandsTest, aCompileCheckErrorStopsEachCommandBeforeTheInitialPageTest)
{
    saveProject();
    placeBadRegister();
    setInitialPage(7); // would open the working parameters if it were reached
    recordDialogs();
    for (const CompilingCommand &c : kCompilingCommands) {
        SCOPED_TRACE(c.name);
        // The check window is the same object on every pass. Its row count staying at 1 shows that
        // each run replaces the rows rather than adding to them.
        messages.clear();
        (apps().*c.run)();
        TCompileCheckFrm *check = apps().compileCheckWindow();
        EXPECT_FALSE(check->isHidden());
        ASSERT_EQ(check->list()->topLevelItemCount(), 1);
        EXPECT_EQ(check->list()->topLevelItem(0)->text(3), QStringLiteral("寄存器号设置错误 ！"));
        EXPECT_EQ(check->labelText(), QStringLiteral("编译错误信息: 1 条"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("总共找到 1 错误; 请参考编译错误信息栏修正错误。"));
        EXPECT_TRUE(dialogs.isEmpty());
        EXPECT_TRUE(fileRequests.empty());
        // A failed check writes no image, so nothing stale can be downloaded, simulated or
        // packaged.
        EXPECT_FALSE(fs::exists(imageFile()));
    }
    EXPECT_TRUE(started.isEmpty());
}

// With a valid page but a missing initial page, Download shows the message and opens only the
// working-parameters dialog. The compile check window stays hidden and no image is written.
TEST_F(ApplicationCommandsTest, aMissingInitialPageOpensTheWorkingParametersAndCompilesNothing)
{
    saveProject();
    setInitialPage(7);
    recordDialogs();
    apps().Download();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("您设置的初始(主控)画面号: [7] 不存在！\n请检查或重新设置..."));
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("atelion::TSystemSetFor")});
    EXPECT_TRUE(apps().compileCheckWindow()->isHidden());
    EXPECT_FALSE(fs::exists(imageFile()));
}

// An untitled project has no folder or name to compile beside. Download asks the user to save,
// starts Save's file request, and stops.
TEST_F(ApplicationCommandsTest, anUntitledProjectStartsSaveAndCompilesNothing)
{
    window->files().FileNew();
    messages.clear();
    recordDialogs();
    apps().Download();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral(" 请先保存此新工程 ！"));
    ASSERT_EQ(fileRequests.size(), 1u); // Save's dialog, cancelled here
    EXPECT_EQ(fileRequests[0].title, QStringLiteral("保存QV3文件"));
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_FALSE(fs::exists(imageFile()));
}

// Another instance may replace QV.bin while the window is open: the window keeps the bytes it
// was given.
TEST_F(ApplicationCommandsTest, downloadSendsTheBytesJustCompiledWhateverHappensToTheFile)
{
    saveProject();
    // A port is configured so that Download gets as far as showing its form.
    window->config().comPort = 2;
    Bytes compiled;
    // The hook runs while the download form is modal, after the compile. It takes the fresh bytes
    // and then empties the file, so an equal image() proves the form holds its own copy.
    uiHooks().runDialog = [&compiled](QDialog &d) {
        // 1 << 20 is 1,048,576 bytes, passed as readFile's second argument. The image of a new
        // project fits within it.
        compiled = readFile(TempDir() / "QV.bin", 1 << 20);
        writeFileAtomic(TempDir() / "QV.bin", Bytes{}); // emptied by someone else
        EXPECT_NE(qobject_cast<TDownloadForm *>(&d), nullptr);
        return int(QDialog::Rejected);
    };
    apps().Download();
    EXPECT_EQ(window->statusText(0), QStringLiteral("编译成功!"));
    ASSERT_FALSE(compiled.empty());
    EXPECT_EQ(apps().downloadForm()->image(), compiled);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ApplicationCommandsTest, updatePackageHoldsTheUpdaterAndTheImage)
{
    const QString project = saveProject();
    writeExecutable(QStringLiteral("NXUpdate.exe"));
    window->setStatusText(0, QStringLiteral(" 就绪"));
    const QString folder = path(QStringLiteral("out/m"));
    chosenFiles = {folder};
    apps().UpdatePackage();

    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, QStringLiteral("保存项目文件"));
    // The proposed folder is the project path without ".QV3". For example, ".../m.QV3" proposes
    // ".../m".
    EXPECT_EQ(fileRequests[0].proposed, project.chopped(4));
    EXPECT_TRUE(fileRequests[0].proposed.endsWith(QStringLiteral("/m")));
    // A successful compile appends U+3000 (ideographic space) and U+221A (check mark) to the first
    // status field.
    EXPECT_EQ(window->statusText(0), QStringLiteral(" 就绪\u3000\u221A"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/NXUpdate.exe")));
    // Dat.bin in the package must match QV.bin byte for byte; the package copies the image just
    // compiled.
    EXPECT_EQ(readFile(fs::path(folder.toStdString()) / "Dat.bin", 1 << 20),
              readFile(imageFile(), 1 << 20));
    // The finished folder is shown once through the desktop opener.
    EXPECT_EQ(opened, QStringList{folder});
    EXPECT_TRUE(messages.empty());
}

// The build has no updater: a folder with Dat.bin alone looked like a package but could not be
// installed.
TEST_F(ApplicationCommandsTest, updatePackageWithoutTheUpdaterSaysSoAndMakesNoFolder)
{
    saveProject();
    const QString folder = path(QStringLiteral("pkg"));
    chosenFiles = {folder};
    apps().UpdatePackage();
    // No file request means the updater is looked for before any folder is asked for. An empty
    // chosenFiles is never consumed.
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("NXUpdate.exe")));
    // The message ends with the image path, so the compiled image can still be found without a
    // package.
    EXPECT_TRUE(messages[0].text.endsWith(QString::fromStdString(imageFile().string())));
    EXPECT_TRUE(fs::exists(imageFile()));

    // The same run under English must give the English wording of the missing-updater message.
    setUiLanguage(Language::English);
    messages.clear();
    apps().UpdatePackage();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("This build does not include the updater program NXUpdate.exe")));
}

TEST_F(ApplicationCommandsTest, updatePackageThatCannotBeWrittenIsReportedAndNotShown)
{
    saveProject();
    writeExecutable(QStringLiteral("NXUpdate.exe"));
    struct Case
    {
        const char *name;
        std::function<QString()> arrange; // returns the chosen folder
    };
    // Both cases make writing fail at a different step. A regular file blocks creating the folder,
    // and a non-empty directory named Dat.bin blocks replacing the image.
    const Case cases[] = {
        {"the name is a file",
         [this] {
             const QString f = path(QStringLiteral("taken"));
             writeFileAtomic(f.toStdString(), Bytes{1});
             return f;
         }},
        {"Dat.bin cannot be replaced",
         [this] {
             const QString f = path(QStringLiteral("stale"));
             // The directory inside Dat.bin makes it a non-empty directory rather than a file.
             QDir().mkpath(f + QStringLiteral("/Dat.bin/inside"));
             return f;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        opened.clear();
        chosenFiles = {c.arrange()};
        apps().UpdatePackage();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("更新包写入失败: ")))
            << messages[0].text.toStdString();
        // A failed package is never shown in the file manager.
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(ApplicationCommandsTest, cancellingThePackageDialogLeavesOnlyTheCompiledImage)
{
    saveProject();
    writeExecutable(QStringLiteral("NXUpdate.exe"));
    // No answer is queued for the package folder request, so it returns nothing. The image
    // compiled before the request stays.
    apps().UpdatePackage();
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(fs::exists(imageFile()));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ApplicationCommandsTest, simulationStartsTheSimulatorWithTheImageWhenItExists)
{
    saveProject();
    // Without a simulator stub the compile still runs and writes QV.bin, but nothing starts and no
    // message appears.
    apps().Simulation();
    EXPECT_TRUE(fs::exists(imageFile()));
    EXPECT_TRUE(started.isEmpty()) << "no simulator: nothing, silently";
    EXPECT_TRUE(messages.empty());

    writeExecutable(QStringLiteral("atelion-sim"));
    window->setStatusText(0, QStringLiteral(" 就绪"));
    // The menu action is triggered instead of calling the method, which also covers the action's
    // connection to the command.
    window->action("OfflineSimItem")->trigger();
    const QString simulator = QFileInfo(path(QStringLiteral("bin/atelion-sim"))).absoluteFilePath();
    const QString image = QString::fromStdString(imageFile().string());
    ASSERT_EQ(started.size(), 1);
    // "--lang zh" follows the editor's language, Chinese unless a test switches it.
    EXPECT_EQ(started[0], (QStringList{simulator, image, "--lang", "zh"})) << "the window in the editor's language";
    EXPECT_EQ(window->statusText(0), QStringLiteral(" 就绪\u3000\u221A"));

    // comPort is zero-based: 2 becomes "--port COM3" in the expected arguments below.
    window->config().comPort = 2;
    answerOnlineDevice([](OnlineSimDialog &d) { d.rtuChoice()->setChecked(true); });
    window->action("OnlineSimItem")->trigger();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[1], (QStringList{simulator, image, "--lang", "zh", "--online", "--port", "COM3"}));
}

TEST_F(ApplicationCommandsTest, onlineSimulationOffersModbusTcpAndRemembersTheChoice)
{
    saveProject();
    writeExecutable(QStringLiteral("atelion-sim"));
    const QString simulator = QFileInfo(path(QStringLiteral("bin/atelion-sim"))).absoluteFilePath();
    const QString image = QString::fromStdString(imageFile().string());
    struct Case
    {
        std::string name;
        QString host;
        bool accepted;
        QStringList device; // the device's arguments; empty when nothing starts
    };
    // The unit value 3 from the spin box becomes "--unit 3". The port 70000 is above the 65535
    // maximum for a TCP port, so that host is refused.
    const Case cases[] = {
        {"a host and port", "192.168.1.20:1502", true, {"--tcp", "192.168.1.20:1502", "--unit", "3"}},
        {"a host alone", "plc.local", true, {"--tcp", "plc.local", "--unit", "3"}},
        {"no host", "", false, {}},
        {"a port out of range", "plc.local:70000", false, {}},
    };
    // Cases run in order. The last accepted host is "plc.local", and the two refused cases after
    // it must not overwrite it; the remembered-choice check below relies on that.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        messages.clear();
        answerOnlineDevice([&](OnlineSimDialog &d) {
            d.tcpChoice()->setChecked(true);
            d.hostEdit()->setText(c.host);
            d.unitEdit()->setValue(3);
        });
        window->action("OnlineSimItem")->trigger();
        if (!c.accepted) {
            EXPECT_TRUE(started.isEmpty());
            EXPECT_FALSE(messages.empty()) << "the refusal is shown";
            continue;
        }
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started[0], QStringList({simulator, image, "--lang", "zh", "--online"}) + c.device);
        // Only an accepted TCP choice is stored in the configuration, both the transport flag and
        // the host text as typed.
        EXPECT_TRUE(window->config().simOverTcp);
        EXPECT_EQ(window->config().simTcpHost, c.host.toStdString());
    }
    // The next time, the dialog opens on the remembered choice.
    answerOnlineDevice([](OnlineSimDialog &d) {
        EXPECT_TRUE(d.tcpChoice()->isChecked());
        EXPECT_EQ(d.hostEdit()->text(), "plc.local");
        EXPECT_EQ(d.unitEdit()->value(), 3);
    });
    started.clear();
    window->action("OnlineSimItem")->trigger();
    EXPECT_EQ(started.size(), 1);
}

TEST_F(ApplicationCommandsTest, statusBarKeepsOneCompiledMarkAfterRepeatedCompiles)
{
    saveProject();
    writeExecutable(QStringLiteral("atelion-sim"));
    window->setStatusText(0, QStringLiteral(" 就绪"));
    // Three successful compiles in a row must still leave a single mark after " 就绪", not three.
    for (int i = 0; i < 3; ++i) {
        apps().Simulation();
    }
    EXPECT_EQ(window->statusText(0), QStringLiteral(" 就绪\u3000\u221A"));
}

// The size-limit box carries the compiler's title and is followed by the command's own
// "compile failed", so that nobody takes the silence for a download.
TEST_F(ApplicationCommandsTest, anImageOverTheLimitShowsTheBuildBoxThenCompileFailed)
{
    saveProject();
    // Text on twenty pages pushes the image past the 150 KB limit that the first message names.
    for (int page = 1; page <= 20; ++page) {
        fillPageWithTexts(page);
    }
    recordDialogs();
    for (const CompilingCommand &c : kCompilingCommands) {
        SCOPED_TRACE(c.name);
        messages.clear();
        (apps().*c.run)();
        // Each command gives exactly two messages, the compiler's own box first and the command's
        // failure second. It opens no dialog and asks for no file.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].title, QStringLiteral("Build"));
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("目标文件超过 150 KB ！\n已放弃生成目标文件 ！"));
        EXPECT_EQ(messages[1].title, QStringLiteral("Vexmor"));
        EXPECT_EQ(messages[1].text, QStringLiteral("编译程序失败 ！"));
        EXPECT_TRUE(dialogs.isEmpty());
        EXPECT_TRUE(fileRequests.empty());
    }
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(ApplicationCommandsTest, compileCheckRowsGiveAHintAndLeadToTheOrgan)
{
    saveProject();
    // Slot 3 instead of 0 makes the slot column distinguishable from a default value.
    placeBadRegister(1, 3);
    apps().Download();
    TCompileCheckFrm *check = apps().compileCheckWindow();
    QTreeWidgetItem *row = check->list()->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    // Column 2 holds the slot number as text, column 0 the page caption and column 3 the error
    // text.
    EXPECT_EQ(row->text(2), QStringLiteral("3"));
    // A single click only puts the hint into the status bar; it does not move the editor.
    emit check->list()->itemClicked(row, 0);
    EXPECT_EQ(window->statusText(0), QStringLiteral(" Hint: 寄存器号设置错误 ！ Please re-set..."));
    // Resetting the selection first means a SelectedSlot of 3 can only come from the double click.
    window->state().SelectedSlot = -1;
    emit check->list()->itemDoubleClicked(row, 0);
    ASSERT_NE(window->activeEditor(), nullptr);
    EXPECT_EQ(window->activeEditor()->caption(), row->text(0));
    EXPECT_EQ(window->state().SelectedSlot, 3);

    // Switching language retranslates rows already in the list, not just later checks.
    window->view().setLanguage(Language::English);
    EXPECT_EQ(check->list()->topLevelItem(0)->text(3), QStringLiteral("Register setting error!"));
    EXPECT_EQ(check->labelText(), QStringLiteral("The compiler error messages: 1 Item"));
    window->view().setLanguage(Language::Chinese);

    // Mended: the next check hides the window and the command goes on.
    changePage(1, [](PageStore &s) { s.set(1, col::OrganAddress, 3, std::uint16_t{0}); });
    // The download form is rejected so that Download returns once the check has passed and the
    // image is written.
    uiHooks().runDialog = [](QDialog &) { return int(QDialog::Rejected); };
    apps().Download();
    EXPECT_TRUE(check->isHidden());
    EXPECT_EQ(check->list()->topLevelItemCount(), 0);
    EXPECT_TRUE(fs::exists(imageFile()));
}

TEST_F(ApplicationCommandsTest, keyRegistersAboveTheRangeAreLoweredThroughTheProjectAndShown)
{
    saveProject();
    setInitialPage(1);
    {
        SettingsEdit edit = window->project().editSettings();
        set(edit.store(), settings::KeyRegister, std::uint16_t{65535});
        edit.commit();
    }
    // Clearing the modified flag first means an enabled Save can only come from the check's
    // change.
    window->project().setModified(false);
    recordDialogs();
    apps().StartCheck();
    ASSERT_GE(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("设定下键盘按键 & 指示灯 ID 错误 !"));
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("atelion::TForKeyLed")});
    // The check writes a lower value into the project store after the message and the key/LED
    // dialog.
    EXPECT_LT(get(window->store(), settings::KeyRegister), 65535);
    EXPECT_TRUE(window->saveEnabled()) << "the lowered value is a change of the project";
}

// The compiler fills the empty state texts of lamps: the project learns of it through the
// project editor (modified, views told), without an undo step.
TEST_F(ApplicationCommandsTest, compilerDefaultsReachTheProjectWithoutAnUndoStep)
{
    saveProject();
    changePage(1, [](PageStore &s) {
        // Slot 5 becomes a lamp with both state texts empty. The compiler fills them with "0" and
        // "1".
        s.set(1, col::OrganType, 5, static_cast<std::uint8_t>(organ::Lamp));
        s.clearText(1, col::OrganText1, 5);
        s.clearText(1, col::OrganText2, 5);
    });
    window->project().setModified(false);
    // The undo ring's shown state is copied into plain bytes so that it can be compared after the
    // command.
    const auto shown = [this] {
        const auto state = window->project().undoRing().shown();
        return Bytes(state.begin(), state.end());
    };
    const Bytes before = shown();
    const bool couldUndo = window->project().undoRing().canUndo();
    uiHooks().runDialog = [](QDialog &) { return int(QDialog::Rejected); };
    apps().Download();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(window->store().text(1, col::OrganText1, 5), "0");
    EXPECT_EQ(window->store().text(1, col::OrganText2, 5), "1");
    EXPECT_TRUE(window->saveEnabled());
    // Both the undo availability and the shown state must be unchanged. The compiler's defaults
    // mark the project modified but leave the history alone.
    EXPECT_EQ(window->project().undoRing().canUndo(), couldUndo);
    EXPECT_EQ(shown(), before) << "no new state in the page's history";
}

TEST_F(ApplicationCommandsTest, firmwareWindowStartsOnTheConfiguredPort)
{
    window->files().FileNew();
    // Unlike the simulator's "COMn" argument, the firmware form receives the configured number
    // unchanged: 3 stays 3.
    window->config().comPort = 3;
    recordDialogs();
    window->action("FirmwareItem")->trigger();
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("atelion::TFirmwareFrm")});
    EXPECT_EQ(apps().firmwareForm()->comPort(), 3);
    EXPECT_EQ(apps().firmwareForm()->windowTitle(), QStringLiteral("固件更新 V3.81"));
}

// Help used to go to the desktop's browser: nothing at all where there is none.
TEST_F(ApplicationCommandsTest, helpShowsTheIndexInTheProgramsOwnWindow)
{
    // Help needs no project, only the data folder that the test main points ATELION_DATA_DIR at.
    window->action("HelpTopicsItem")->trigger(); // works without a project
    EXPECT_TRUE(opened.isEmpty()) << "no outside browser";
    THelpWindow *help = existingHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    QTextBrowser *browser = help->browser();
    EXPECT_TRUE(browser->source().toLocalFile().endsWith(QStringLiteral("/help/index.htm")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Make a project")));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("帮助 - Vexmor help"));

    // Resolving a relative URL against the current page stands in for following a link inside the
    // index.
    browser->setSource(browser->source().resolved(QUrl(QStringLiteral("project.htm")))); // a link
    EXPECT_TRUE(browser->source().toLocalFile().endsWith(QStringLiteral("/help/project.htm")));
    auto *back = help->findChild<QToolButton *>(QStringLiteral("BackButton"));
    auto *forward = help->findChild<QToolButton *>(QStringLiteral("ForwardButton"));
    ASSERT_TRUE(back && forward);
    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_TRUE(browser->source().toLocalFile().endsWith(QStringLiteral("/help/index.htm")));
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    // Contents returns to the index from any page, here after going back and forward again.
    help->findChild<QToolButton *>(QStringLiteral("ContentsButton"))->click();
    EXPECT_TRUE(browser->source().toLocalFile().endsWith(QStringLiteral("/help/index.htm")));

    // A language switch retranslates the open help window's buttons and title.
    window->view().setLanguage(Language::English);
    EXPECT_EQ(back->text(), QStringLiteral("Back"));
    EXPECT_TRUE(help->windowTitle().startsWith(QStringLiteral("Help")));
    window->view().setLanguage(Language::Chinese);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ApplicationCommandsTest, deviceHelpOpensTheProtocolsPageInTheHelpWindow)
{
    window->files().FileNew();
    // Device 1's help page is opened in the program's own help window, at the file deviceHelpFile
    // gives for the same store and device.
    SpecifyingPLCDevicesHelp(window->store(), 1);
    THelpWindow *help = existingHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->browser()->source().toLocalFile(),
              QString::fromStdString(deviceHelpFile(window->store(), 1).string()));
    help->findChild<QToolButton *>(QStringLiteral("ContentsButton"))->click();
    EXPECT_TRUE(
        help->browser()->source().toLocalFile().endsWith(QStringLiteral("/help/index.htm")));
}

TEST_F(ApplicationCommandsTest, helpWithoutItsPagesSaysWhatIsMissing)
{
    const QByteArray previous = qgetenv("ATELION_DATA_DIR");
    // The data directory points at a folder that does not exist. It is restored before any
    // assertion, so a failing check cannot leave the variable changed.
    qputenv("ATELION_DATA_DIR", path(QStringLiteral("nothing")).toUtf8());
    apps().HelpTopics();
    qputenv("ATELION_DATA_DIR", previous);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("找不到帮助文件: ")));
    // The message names the full path looked for, ending in the help index under the data
    // directory.
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("nothing/help/index.htm")));
}

// Paint and the calculator used to fail on stderr only.
TEST_F(ApplicationCommandsTest, desktopProgramsThatCannotStartAreNamedInAMessage)
{
    window->files().FileNew();
    const QString bin = path(QStringLiteral("desktop-bin"));
    QDir().mkpath(bin);
    const QByteArray previous = qgetenv("PATH");
    // PATH holds only an empty folder, so no desktop program can be found until a case writes a
    // stub.
    qputenv("PATH", bin.toUtf8());
    struct Case
    {
        const char *name;
        const char *button;
        const char *installed; // nothing when none of the list is installed
        const char *message;   // what the box starts with; nothing when no box
    };
    // Cases run in order. The paint stub is written only in the last case, so the first two still
    // find nothing installed.
    const Case cases[] = {
        {"no paint program", "PaintButton", nullptr, "画图程序 无法启动: 没有安装"},
        {"no calculator", "CalculatorButton", nullptr, "计算器 无法启动: 没有安装"},
        {"a paint program", "PaintButton", "mtpaint", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        if (c.installed) {
            QFile f(bin + QLatin1Char('/') + QString::fromLatin1(c.installed));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The stub exits with 0, so starting it succeeds and no message follows.
            f.write("#!/bin/sh\nexit 0\n");
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        window->action(c.button)->trigger();
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8(c.message)))
                << messages[0].text.toStdString();
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
    qputenv("PATH", previous);
}

TEST_F(ApplicationCommandsTest, aPackageFolderThatCannotBeShownIsNamedInAMessage)
{
    saveProject();
    writeExecutable(QStringLiteral("NXUpdate.exe"));
    // The opener now reports failure. The package must still be written, and the folder path is
    // given in an information box instead.
    apps().desktop().openUrl = [](const QUrl &) { return false; };
    const QString folder = path(QStringLiteral("out/m"));
    chosenFiles = {folder};
    apps().UpdatePackage();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Dat.bin")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(messages[0].text.endsWith(folder));
}

// "No printer is installed!" was all a machine without a printer got: now the preview, and the
// print dialog's PDF.
TEST_F(ApplicationCommandsTest, printWithoutAPrinterOffersThePreviewAndAPdf)
{
    // Printers that are present would change which dialog opens, so the test runs only where none
    // is installed.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        GTEST_SKIP() << "this machine has a printer";
    }
    // The PDF goes beside the project file, for example ".../m.pdf" for ".../m.QV3".
    const QString pdf = saveProject().chopped(4) + QStringLiteral(".pdf"); // beside m.QV3
    uiHooks().runDialog = [this](QDialog &d) {
        dialogs << QString::fromLatin1(d.metaObject()->className());
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(&d)) {
            // Emitting paintRequested with the preview's printer makes the page be drawn into it
            // as the print button would. Accepting then returns to the command.
            emit preview->paintRequested(preview->printer()); // its print button
        }
        return int(QDialog::Accepted);
    };
    window->action("FilePrintItem")->trigger();
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("QPrintPreviewDialog")});
    // With no printer the command sets the printer to PDF output, and the file it names must have
    // content.
    EXPECT_EQ(apps().printer().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(apps().printer().outputFileName(), pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(messages.empty());

    dialogs.clear();
    // Print setup opens the standard print dialog, with no message about a missing printer.
    window->action("FilePrintSetupItem")->trigger();
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("QPrintDialog")});
    EXPECT_TRUE(messages.empty());
}

// The printout is the page as `atelion --render` draws it: no selection frame, no grid.
TEST_F(ApplicationCommandsTest, thePrintoutIsThePageAsTheRenderVerbDrawsIt)
{
    window->files().FileNew();
    // A 60 by 40 rectangle at 25,25 gives the page something to draw besides its background.
    changePage(1, [](PageStore &s) {
        s.set(1, col::OrganType, 0, static_cast<std::uint8_t>(organ::Rectangle));
        s.set(1, col::OrganLeft, 0, std::uint16_t{25});
        s.set(1, col::OrganTop, 0, std::uint16_t{25});
        s.set(1, col::OrganWidth, 0, std::uint16_t{60});
        s.set(1, col::OrganHeight, 0, std::uint16_t{40});
    });
    TStructureP *editor = window->activeEditor();
    ASSERT_NE(editor, nullptr);
    // The reference image is rendered before any selection exists. Comparing afterwards shows that
    // the printout ignores the editor's selection.
    const QImage rendered =
        renderPage(window->store(), 1, printoutOptions(window->store(), std::nullopt, false),
                   nullptr);
    editor->selectOrgan(0); // the selection's handles are the editor's, not the page's
    EXPECT_EQ(apps().printout(), rendered);
}

TEST_F(ApplicationCommandsTest, thePageImagePrintsToAFilePrinter)
{
    window->files().FileNew();
    ASSERT_NE(window->activeEditor(), nullptr);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("page.pdf")));
    // A grab of the editor prints to the PDF printer and gives a non-empty file.
    EXPECT_TRUE(ApplicationCommands::printImage(printer, window->activeEditor()->grab().toImage()));
    EXPECT_GT(QFileInfo(path(QStringLiteral("page.pdf"))).size(), 0);
    // A null image is refused with false rather than printed as an empty page.
    EXPECT_FALSE(ApplicationCommands::printImage(printer, QImage()));
}

TEST_F(ApplicationCommandsTest, exportPictureSavesThePageAsABitmap)
{
    window->files().FileNew();
    TStructureP *editor = window->activeEditor();
    ASSERT_NE(editor, nullptr);
    // The answer has no extension. The saved file must still be "page1.bmp", so the command adds
    // it.
    chosenFiles = {path(QStringLiteral("page1"))};
    window->action("FileExportItem")->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, QStringLiteral("输出图形为BMP格式"));
    EXPECT_EQ(fileRequests[0].proposed, QStringLiteral("1号画面"));
    QImage saved;
    ASSERT_TRUE(saved.load(path(QStringLiteral("page1.bmp")), "BMP"));
    // The bitmap has the editor widget's size.
    EXPECT_EQ(saved.size(), editor->size());

    setUiLanguage(Language::English);
    fileRequests.clear();
    // Under English the proposed name follows the language, "1#Window" for page 1.
    apps().ExportPicture();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].proposed, QStringLiteral("1#Window"));
}

TEST_F(ApplicationCommandsTest, aboutBoxCarriesTheHiddenModelList)
{
    recordDialogs();
    window->action("AboutItem")->trigger();
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("atelion::TAboutBox")});
    QListWidget *models = apps().aboutBox()->modelList();
    // The list holds 7 entries and stays hidden, so the box shows none of them.
    EXPECT_EQ(models->count(), 7);
    EXPECT_TRUE(models->isHidden());
}

TEST_F(ApplicationCommandsTest, aboutBoxShowsNoPlaceholderAddress)
{
    // Every label of the box is checked, and SCOPED_TRACE names the one that fails.
    for (const QLabel *label : apps().aboutBox()->findChildren<QLabel *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_FALSE(label->text().contains(QStringLiteral("example.")));
    }
}

} // namespace
} // namespace atelion::test
