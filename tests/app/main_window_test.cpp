/*
 * Drives the main window through UiFixture with GoogleTest and checks what a user sees: which
 * menus and actions are live before and after a project exists, tree and tool commands, the grid
 * redraw, and whether toolbars, status panels and every window fit given sizes in both languages.
 * The fixture stands in for the user: `chosenFiles` answers file dialogs, `answers` answers
 * message boxes, and `messages` and `fileRequests` record what the window asked for. Most cases
 * call FileNew or FileOpen first, because the editor-dependent actions stay disabled until a
 * project is open. A second group writes and reads the program configuration file at start and at
 * exit.
 */
#include "tests/app/ui_fixture.h"

#include "app/organ_tools.h"
#include "editor/structure_page.h"
#include "organs/organ_catalogue.h"
#include "platform/data_dir.h"
#include "ui/elided_label.h"
#include "ui/window_fitting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include <fstream>

namespace atelion::test {
namespace {

using MainWindowTest = UiFixture;

TEST_F(MainWindowTest, onlyFileAndHelpBeforeAProjectIsOpen)
{
    // The menu bar is pinned at 11 entries, and each must carry a QMenu, so adding or dropping a
    // menu fails here before the visibility loop runs.
    ASSERT_EQ(window->menuBar()->actions().size(), 11);
    for (QAction *item : window->menuBar()->actions()) {
        QMenu *m = item->menu();
        ASSERT_NE(m, nullptr);
        SCOPED_TRACE(m->objectName().toStdString());
        // With no project, only the File and Help menus stay visible; every other menu's title
        // action must be hidden.
        const bool always = m->objectName() == "FileMenu" || m->objectName() == "HelpMenu";
        EXPECT_EQ(m->menuAction()->isVisible(), always);
    }
    EXPECT_FALSE(window->pageTree()->isVisible());
    // Save and New Page need a project, while New and Open are live at start.
    EXPECT_FALSE(window->action("FileSaveItem")->isEnabled());
    EXPECT_FALSE(window->action("NewPageItem")->isEnabled());
    EXPECT_TRUE(window->action("FileNewItem")->isEnabled());
    EXPECT_TRUE(window->action("FileOpenItem")->isEnabled());
    // Panel texts carry a leading space; panel 0 holds the ready message and panel 3 the pointer
    // position, which starts at zero.
    EXPECT_EQ(window->statusText(0), QStringLiteral(" 就绪"));
    EXPECT_EQ(window->statusText(3), QStringLiteral(" X: 0  Y: 0"));
}

TEST_F(MainWindowTest, newProjectOpensPageOneAndNamesTheWindow)
{
    window->files().FileNew();
    // The title and the page tree are checked only after one second tick of the window has run.
    window->secondTick();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vexmor - [ QVP1.QV3 ]"));
    EXPECT_TRUE(window->projectOpen());
    EXPECT_TRUE(window->pageTree()->isVisible());
    EXPECT_TRUE(window->menu("ToolsMenu")->menuAction()->isVisible());
    // A new project opens page 1 in exactly one editor, which is also the active one; its caption
    // joins the page number and the page name with a colon.
    EXPECT_EQ(window->state().CurrentPage, 1);
    ASSERT_EQ(window->editors().size(), 1);
    EXPECT_EQ(window->editors().front()->caption(), QStringLiteral("1:Window1"));
    EXPECT_EQ(window->activeEditor(), window->editors().front());
    EXPECT_TRUE(window->saveEnabled());
    // A fresh project must raise no message box and no status message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, fixedTreeNodesRunTheirCommands)
{
    window->files().FileNew();
    // The fixed nodes hang under the first top-level item at fixed child indices; index 2 is the
    // clock macro node.
    QTreeWidgetItem *root = window->pageTree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    struct Case
    {
        const char *name;
        int child;
        const char *status;
    };
    // System setup and alarm setup open their dialogs (tested with those dialogs); the clock
    // macro asks to save the new project first (tested with the tool windows).
    const Case cases[] = {{"clock macro", 2, " 请先保存此新工程 ！"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is called directly with the child item, so no mouse event and no tree
        // selection are involved.
        window->pages().treeNodeClicked(root->child(c.child));
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().text, QString::fromUtf8(c.status));
    }
}

TEST_F(MainWindowTest, organToolsSetTheToolCode)
{
    window->files().FileNew();
    // Each draw tool and organ tool action writes its own code into the window state when it is
    // triggered.
    for (const OrganToolItem &t : kDrawTools) {
        SCOPED_TRACE(t.name);
        window->action(t.name)->trigger();
        EXPECT_EQ(window->state().OrganTool, t.code);
    }
    for (const OrganToolItem &t : kOrganTools) {
        // The picture organ is skipped here: in an untitled project it asks for a save instead of
        // taking the tool, as the next case checks.
        if (t.code == kPictureOrgan) {
            continue;
        }
        SCOPED_TRACE(t.name);
        window->action(t.name)->trigger();
        EXPECT_EQ(window->state().OrganTool, t.code);
    }
}

TEST_F(MainWindowTest, pictureOrganInAnUntitledProjectAsksForASaveFirst)
{
    window->files().FileNew();
    // A non-zero tool is set beforehand, so the last check proves that the refused picture tool
    // left the tool untouched.
    window->state().OrganTool = 1;
    window->action("OrganPictureItem")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral(" 请先保存此新工程 ！"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Vexmor"));
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    ASSERT_EQ(fileRequests.size(), 1u); // the save dialog came up instead
    EXPECT_TRUE(fileRequests[0].save);
    EXPECT_EQ(window->state().OrganTool, 1);
}

TEST_F(MainWindowTest, gridToggleRedrawsTheActiveEditor)
{
    window->files().FileNew();
    TStructureP *editor = window->activeEditor();
    ASSERT_NE(editor, nullptr);
    const GridAttributes grid = window->state().grid;
    // While the grid is shown, a pixel at a grid spacing from the origin must differ from pixel
    // (1, 1), which the test takes as the background.
    const QPoint dot(grid.griY, grid.griX);
    const QRgb background = editor->canvasImage().pixel(1, 1);
    EXPECT_NE(editor->canvasImage().pixel(dot), background);
    // N2 is the grid toggle. The canvas is read straight after each trigger without processing
    // events, so the redraw must happen inside the trigger itself.
    window->action("N2")->trigger();
    EXPECT_FALSE(window->action("N2")->isChecked());
    EXPECT_EQ(editor->canvasImage().pixel(dot), background);
    window->action("N2")->trigger();
    EXPECT_NE(editor->canvasImage().pixel(dot), background);
}

TEST_F(MainWindowTest, viewMenuHidesAndShowsTheToolbars)
{
    // No project is opened here, so toolbar visibility is toggled on the empty window.
    QAction *item = window->action("EditBarItem");
    QWidget *bar = window->findChild<QWidget *>(QStringLiteral("EditToolBar"));
    ASSERT_NE(bar, nullptr);
    item->trigger();
    EXPECT_FALSE(bar->isVisible());
    item->trigger();
    EXPECT_TRUE(bar->isVisible());
}

// With text under or beside the icons most buttons hid behind the toolbar's "»" at 1100 px.
TEST_F(MainWindowTest, everyToolbarButtonIsInViewAt1100PixelsInEveryStyle)
{
    window->files().FileNew();
    // The width is fixed once. After that, no style change may widen the window or push a button
    // into the overflow.
    window->resize(1100, 720);
    for (const Language language : {Language::Chinese, Language::English}) {
        window->view().setLanguage(language);
        for (const char *style : {"Style1Item", "Style2Item", "Style3Item"}) {
            SCOPED_TRACE(style);
            window->action(style)->trigger();
            // Lets the toolbars lay themselves out in the new style before their geometry is read.
            QApplication::processEvents();
            EXPECT_EQ(window->width(), 1100);
            for (QToolBar *bar : window->toolBars()) {
                SCOPED_TRACE(bar->objectName().toStdString());
                EXPECT_LE(bar->geometry().right(), window->width());
                const auto *more =
                    bar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
                EXPECT_TRUE(more == nullptr || !more->isVisible());
            }
        }
    }
    // Ends in Chinese, the language the window starts in.
    window->view().setLanguage(Language::Chinese);
}

// The example project at the window's first size: every panel but the message panel shows its
// whole text in both languages, also beside a long message, and the window keeps its width.
TEST_F(MainWindowTest, statusPanelsShowTheirWholeTextAtTheDefaultWidth)
{
    const QSize initial = window->size();
    // chosenFiles answers the open dialog with the example project under the data directory.
    chosenFiles = {QString::fromStdString((dataDir() / "Examples" / "茶叶整形机.QV3").string())};
    window->files().FileOpen();
    ASSERT_TRUE(window->projectOpen());
    for (const Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(language == Language::English ? "English" : "Chinese");
        window->view().setLanguage(language);
        // Panel 3 gets a large position and panel 0 a long message ahead of its current text, so
        // the other panels are measured beside both.
        window->setStatusText(3, QStringLiteral(" X: 1279  Y: 1023"));
        window->setStatusText(
            0, QStringLiteral(" A very long message that the message panel cuts rather than "
                              "pushing the other panels out of the window ") +
                   window->statusText(0));
        window->secondTick();
        QApplication::processEvents();
        // Panel 0, the message panel, is left out. Each other panel must be at least as wide as
        // its size hint, which means it shows its whole text.
        for (int panel = 1; panel < kStatusPanelCount; ++panel) {
            auto *label = window->findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(panel));
            ASSERT_NE(label, nullptr);
            // An ElidedLabel may shorten its text only if its tooltip then carries the whole text.
            if (auto *link = dynamic_cast<ElidedLabel *>(label)) {
                // The link summary gives way to the organ's read-out: elided, whole in its tip.
                EXPECT_TRUE(link->shownText() == link->text() || link->toolTip() == link->text());
                continue;
            }
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        // Neither the language nor the long message may resize the window.
        EXPECT_EQ(window->size(), initial);
    }
}

// The macro editor and other windows opened partly below a laptop screen's bottom edge: what
// each window needs at least fits 1366 x 768 with its title bar, so that it can be fitted.
TEST_F(MainWindowTest, everyWindowFitsASmallLaptopScreen)
{
    window->files().FileNew();
    // The project is saved first, so commands that refuse an untitled project open their windows
    // rather than asking for a save.
    chosenFiles = {path(QStringLiteral("fit.QV3"))};
    ASSERT_TRUE(window->files().FileSave());
    // The usable area is the laptop screen less kFrameAllowance for the title bar and frame.
    const QSize room = QSize(1366, 768).shrunkBy(kFrameAllowance);
    std::vector<std::pair<QString, QSize>> needs;
    // Each modal dialog records the larger of its minimum size hint and its minimum size. It is
    // then rejected, so the trigger returns and the next command runs.
    uiHooks().runDialog = [&needs](QDialog &d) {
        needs.emplace_back(d.objectName(), d.minimumSizeHint().expandedTo(d.minimumSize()));
        return int(QDialog::Rejected);
    };
    for (const char *command :
         {"MacroItem", "PictureLibraryItem", "WorkParamItem", "KeyboardItem", "AlarmItem",
          "PortSetItem", "FirmwareItem", "AboutItem", "HelpTopicsItem", "RegisterLookupItem",
          "OrganStatItem", "BatchModifyItem", "GridAttrItem", "NewPageItem", "PageAttrItem",
          "SaveBackupItem", "AddressShiftItem", "MultiCopyItem"}) {
        window->action(command)->trigger();
    }
    // Windows that open without a modal loop stay up, so they are collected here by object name;
    // unnamed top-level widgets are skipped.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isWindow() && !w->objectName().isEmpty()) {
            needs.emplace_back(w->objectName(), w->minimumSizeHint().expandedTo(w->minimumSize()));
        }
    }
    // More than 10 entries shows that the hook and the scan really caught windows, so the size
    // checks below cannot pass on an empty list.
    EXPECT_GT(needs.size(), 10u);
    for (const auto &[name, need] : needs) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_LE(need.width(), room.width());
        EXPECT_LE(need.height(), room.height());
    }
}

// At 1100 x 720 the read-out of the selected organ was cut ("Lamp at[0") by the panels on the
// right: it has room for the longest organ name at the largest position in both languages.
TEST_F(MainWindowTest, theSelectedOrgansReadOutIsWholeAtTheDefaultSize)
{
    chosenFiles = {QString::fromStdString((dataDir() / "Examples" / "茶叶整形机.QV3").string())};
    window->files().FileOpen();
    ASSERT_TRUE(window->projectOpen());
    auto *panel = window->findChild<QLabel *>(QStringLiteral("StatusPanel0"));
    ASSERT_NE(panel, nullptr);
    for (const Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(language == Language::English ? "English" : "Chinese");
        window->view().setLanguage(language);
        window->setStatusText(3, QStringLiteral(" X: 1279  Y: 1023"));
        window->secondTick();
        // Each organ type's name in the current language is tried at the largest position and
        // size, and the panel's content width must cover the text's full advance.
        for (const OrganToolItem &tool : kOrganTools) {
            const QString name =
                QString::fromUtf8(organTypeName(tool.code, language).data());
            window->setStatusText(
                0, QStringLiteral(" %1 at[1279,1023] W:1280  H:1024").arg(name));
            QApplication::processEvents();
            EXPECT_GE(panel->contentsRect().width(),
                      panel->fontMetrics().horizontalAdvance(panel->text()))
                << panel->text().toStdString();
        }
        // The window keeps 1100 px, so the room must come from the layout and not from widening.
        EXPECT_EQ(window->width(), 1100);
    }
    window->view().setLanguage(Language::Chinese);
}

} // namespace
} // namespace atelion::test

namespace atelion::test {
namespace {

class ConfigurationTest : public UiFixture
{
protected:
    // Path of the configuration file the window reads; each test writes its own file there.
    std::filesystem::path configFile() const { return programConfigPath(); }
};

TEST_F(ConfigurationTest, valuesAreReadAtStartAndWrittenAtExit)
{
    // Each field is set away from its default, so every check below shows that the field was read.
    ProgramConfig written;
    written.gridX = 8;
    written.gridY = 24;
    written.gridColour = 0x0000FF;
    written.gridShown = false;
    written.fontOptimisation = true;
    written.autoSave = true;
    written.autoSaveMinutes = 2;
    written.backupOnSave = true;
    written.comPort = 3;
    written.lastFileCaption = "&1 /old/run/old.QV3";
    writeProgramConfig(configFile(), written);

    // gridShown false leaves N2 unchecked and fontOptimisation true checks N23. The interval is
    // minutes times 60000 ms, so 2 minutes gives 120000.
    window->files().readConfiguration();
    EXPECT_EQ(window->state().grid.griX, 8);
    EXPECT_EQ(window->state().grid.griY, 24);
    EXPECT_EQ(window->state().grid.colour, 0x0000FFu);
    EXPECT_FALSE(window->action("N2")->isChecked());
    EXPECT_TRUE(window->action("N23")->isChecked());
    EXPECT_TRUE(window->files().autoSaveTimerActive());
    EXPECT_EQ(window->files().autoSaveInterval(), 2 * 60000);
    EXPECT_EQ(window->action("LastFileOpenItem")->text(), QStringLiteral("&1 /old/run/old.QV3"));

    // An untitled project leaves the recent file of the previous run.
    window->files().FileNew();
    // No answers the save question for the untitled project. Closing then writes the
    // configuration, and the file must equal what was written, recent file included.
    answers = {MessageAnswer::No};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(readProgramConfig(configFile(), {}).config, written);
}

TEST_F(ConfigurationTest, savedProjectBecomesTheRecentFile)
{
    window->files().FileNew();
    chosenFiles = {path(QStringLiteral("recent.QV3"))};
    ASSERT_TRUE(window->files().FileSave());
    // Yes answers the question the close asks. The saved project is recorded with the &1 prefix at
    // recent/recent.QV3, inside a folder named after the file.
    answers = {MessageAnswer::Yes};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(QString::fromStdString(readProgramConfig(configFile(), {}).config.lastFileCaption),
              QStringLiteral("&1 ") + path(QStringLiteral("recent/recent.QV3")));
}

// An unreadable configuration leaves the serial ports at their defaults; the editor says so.
TEST_F(ConfigurationTest, oversizeConfigurationIsReportedInTheStatusBar)
{
    std::filesystem::create_directories(configFile().parent_path());
    {
        std::ofstream out(configFile());
        // More than 1100 KiB of filler after the section header makes the file oversize.
        out << "[configure]\n" << std::string(1100 * 1024, ';') << "\n";
    }
    window->files().readConfiguration();
    // The status text must be a space followed by the same warning that programConfigWarning
    // derives from the file.
    const std::optional<Message> warning = programConfigWarning(configFile());
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(window->statusText(0), QLatin1Char(' ') + uiText(*warning));
}

TEST_F(ConfigurationTest, withoutAFileTheSaveTimerWaitsForTheDialog)
{
    // With no configuration file the defaults say auto save every 5 minutes, yet the timer stays
    // off; the grid defaults to 32 by 16.
    window->files().readConfiguration();
    EXPECT_FALSE(window->files().autoSaveTimerActive());
    EXPECT_TRUE(window->config().autoSave);
    EXPECT_EQ(window->config().autoSaveMinutes, 5);
    EXPECT_FALSE(window->config().backupOnSave);
    EXPECT_EQ(window->state().grid.griX, 32);
    EXPECT_EQ(window->state().grid.griY, 16);
}

TEST_F(ConfigurationTest, englishConfigurationAppliesTheEnglishFileAtStart)
{
    ProgramConfig c;
    c.chinese = false;
    writeProgramConfig(configFile(), c);
    QApplication::clipboard()->setText(QStringLiteral("Vexmor .New.FileName:=QVP1.QV3"));
    window->startUp({});
    EXPECT_TRUE(messages.empty());
    // An English configuration checks the English item and gives menus and the page tab their
    // English texts at start-up, with no message raised.
    EXPECT_TRUE(window->action("EnglishItem")->isChecked());
    EXPECT_EQ(window->action("FileOpenItem")->text(), QStringLiteral("&Open..."));
    EXPECT_EQ(window->pageTabCaption(), QStringLiteral(" Window sum: 1"));
}

} // namespace
} // namespace atelion::test
