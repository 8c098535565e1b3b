/*
 * Carries out the view menu. Its actions update the saved config, the shared editor state and the
 * open page editors, and each change that moves toolbar widths rewraps the bars. A language switch
 * sets the interface and Qt translations, applies the language file, and then refreshes texts
 * built in code: the editors, the status texts, the applications and the page count. After the
 * first switch, windows made later get the language file through translateNewWindow.
 */
#include "app/view_commands.h"

#include "app/application_commands.h"
#include "app/compile_check_window.h"
#include "app/external_programs.h"
#include "app/language_applier.h"
#include "app/image_size_meter.h"
#include "app/main_window.h"
#include "app/toolbar_rows.h"
#include "app/page_commands.h"
#include "app/parameter_commands.h"
#include "editor/structure_page.h"
#include "model/language_file.h"
#include "platform/data_dir.h"
#include "ui/icons.h"
#include "ui/message_box.h"
#include "ui/qt_translations.h"
#include "ui/ui_text.h"
#include "ui/wait_cursor.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

namespace atelion {

ViewCommands::ViewCommands(TMainFrm &frame) : m_frame(frame)
{
    TMainFrm &f = m_frame;
    // The action's check state after the trigger is passed on as the new setting.
    f.bind("N2", [this] { setGridShown(m_frame.action("N2")->isChecked()); });
    f.bind("N23", [this] { setFontOptimisation(m_frame.action("N23")->isChecked()); });
    f.bind("ChineseItem", [this] { setLanguage(Language::Chinese); });
    f.bind("EnglishItem", [this] { setLanguage(Language::English); });
    f.bind("Style1Item", [this] { setToolButtonStyle(Qt::ToolButtonIconOnly); });
    f.bind("Style2Item", [this] { setToolButtonStyle(Qt::ToolButtonTextUnderIcon); });
    f.bind("Style3Item", [this] { setToolButtonStyle(Qt::ToolButtonTextBesideIcon); });
    f.bind("BitOffButton", [this] { setBitDisplay(false); });
    f.bind("BitOnButton", [this] { setBitDisplay(true); });
    f.bind("CascadeItem", [this] { m_frame.mdiArea()->cascadeSubWindows(); });
    f.bind("TileHorzItem", [this] { tileEditors(Qt::Horizontal); });
    f.bind("TileVertItem", [this] { tileEditors(Qt::Vertical); });
    f.bind("CloseAllItem", [this] { m_frame.mdiArea()->closeAllSubWindows(); });
    f.bind("PaintButton", [this] { startPaintProgram(&m_frame); });
    f.bind("CalculatorButton", [this] { startCalculator(&m_frame); });
    // The check marks are handled by toggled; the trigger itself has nothing more to do.
    for (const char *item : {"StandardBarItem", "OrganBarItem", "EditBarItem", "StatusBarItem"}) {
        f.bind(item, [] {});
    }
    // The bars are collected once, here, so only the toolbars that exist when ViewCommands is made
    // are hidden or shown.
    bindBarToggle("StandardBarItem", {"StandardToolBar"});
    // One menu item hides or shows two command-table toolbars, each with all its continuation
    // bars.
    bindBarToggle("OrganBarItem", {"OrganToolBar", "OrganToolBar2"});
    bindBarToggle("EditBarItem", {"EditToolBar"});
    QObject::connect(f.action("StatusBarItem"), &QAction::toggled, f.statusBar(),
                     &QWidget::setVisible);
}

void ViewCommands::bindBarToggle(const char *item, const std::initializer_list<const char *> &bars)
{
    std::vector<QWidget *> targets;
    for (const char *name : bars) {
        for (QToolBar *b : toolBarGroup(m_frame, name)) {
            targets.push_back(b);
        }
    }
    QObject::connect(m_frame.action(item), &QAction::toggled, &m_frame, [this, targets](bool shown) {
        for (QWidget *w : targets) {
            w->setVisible(shown);
        }
        // Rewrapped because a hidden bar leaves its row and a shown one takes room.
        wrapToolBars(m_frame);
    });
}

void ViewCommands::updateBarCheckMarks()
{
    const auto shown = [this](const char *bar) {
        // While the main window itself is hidden every bar reports invisible, so the marks count
        // as checked then.
        return m_frame.findChild<QToolBar *>(QString::fromLatin1(bar))->isVisible() ||
               !m_frame.isVisible();
    };
    m_frame.action("StandardBarItem")->setChecked(shown("StandardToolBar"));
    m_frame.action("OrganBarItem")->setChecked(shown("OrganToolBar"));
    m_frame.action("EditBarItem")->setChecked(shown("EditToolBar"));
}

void ViewCommands::setToolButtonStyle(Qt::ToolButtonStyle style)
{
    for (QToolBar *b : m_frame.toolBars()) {
        b->setToolButtonStyle(style);
    }
    // The button style changes bar widths, so the rows are rewrapped.
    wrapToolBars(m_frame);
}

void ViewCommands::setGridShown(bool shown)
{
    // The config keeps the choice, and the shared state is what the editors draw from.
    m_frame.config().gridShown = shown;
    m_frame.state().grid.shown = shown;
    QAction *grid = m_frame.action("N2");
    grid->setChecked(shown);
    // The icon follows the state as well as the check mark.
    grid->setIcon(bundledIcon(shown ? QStringLiteral("grid-shown") : QStringLiteral("grid-hidden")));
    if (TStructureP *editor = m_frame.activeEditor()) {
        editor->StructureGridding();
    }
}

void ViewCommands::setFontOptimisation(bool on)
{
    m_frame.config().fontOptimisation = on;
    m_frame.state().fontOptimisation = on;
    m_frame.action("N23")->setChecked(on);
    refreshEditors();
}

void ViewCommands::setBitDisplay(bool on)
{
    m_frame.state().bitDisplayOn = on;
    refreshEditors();
}

// Every open page shows the same display choices; the active editor then deselects, as after
// any redraw of the whole page.
void ViewCommands::refreshEditors()
{
    // The wait cursor stays for the whole loop and the deselect.
    const WaitCursor wait;
    for (TStructureP *editor : m_frame.editors()) {
        editor->PageRefresh();
    }
    if (TStructureP *editor = m_frame.activeEditor()) {
        editor->deselectAll();
    }
}

void ViewCommands::tileEditors(Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *w : m_frame.mdiArea()->subWindowList()) {
        // Hidden and minimized subwindows are left out and keep their places.
        if (w->isVisible() && !w->isMinimized()) {
            windows << w;
        }
    }
    if (windows.isEmpty()) {
        return;
    }
    const QRect area = m_frame.mdiArea()->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        // showNormal comes first so that a maximized window can take the new geometry.
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            // Integer division: a viewport 1000 high with 3 windows gives each 333, at y 0, 333
            // and 666, and leaves 1 pixel unused.
            const int h = area.height() / n;
            windows[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void ViewCommands::setLanguage(Language language)
{
    const bool english = language == Language::English;
    m_frame.action("ChineseItem")->setChecked(!english);
    m_frame.action("EnglishItem")->setChecked(english);
    // config.chinese stores the opposite of english.
    m_frame.config().chinese = !english;
    setUiLanguage(language);
    useQtTranslations(language);
    // Set before the file is applied, so from now on translateNewWindow applies it to every new
    // window.
    m_languageApplied = true;
    applyCurrentLanguageFile();
    retranslateComposedTexts();
}

void ViewCommands::applyCurrentLanguageFile()
{
    const char *file =
        uiLanguage() == Language::English ? kEnglishLanguageFile : kChineseLanguageFile;
    try {
        // Only a LanguageError is shown as a message here; other exceptions pass on to the caller.
        applyLanguageFile(dataDir() / file);
    } catch (const LanguageError &e) {
        showMessage(&m_frame, QString::fromStdString(e.what()));
    }
}

void ViewCommands::translateNewWindow()
{
    if (m_languageApplied) {
        applyCurrentLanguageFile();
    }
}

void ViewCommands::retranslateComposedTexts()
{
    for (TStructureP *editor : m_frame.editors()) {
        editor->retranslate();
        editor->PageRefresh(); // organ texts come in the interface language
    }
    m_frame.clearStatusReady();
    m_frame.params().retranslateStatus();
    m_frame.sizeMeter()->retranslate();
    m_frame.apps().retranslate();
    wrapToolBars(m_frame); // the captions' widths changed
    // The page count is redone only when a project is open.
    if (m_frame.projectOpen()) {
        m_frame.pages().PageCountRefresh();
    }
}

} // namespace atelion
