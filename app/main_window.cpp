/*
 * The main window: it builds actions from the command table, menus, tool bars, the page tree and
 * the status bar, then the command objects, each holding a reference back to the window. Every
 * action triggers runCommand, which calls the handler registered with bind under the action's
 * objectName, or reports the command as not available. The window observes the project to keep
 * Save and the page list current, and a one-second clock refreshes the title, command enabling and
 * the time panel. Visibility and enabling follow the open-project state held in m_session.
 */
#include "app/main_window.h"

#include "app/application_commands.h"
#include "app/clipboard_commands.h"
#include "app/command_icons.h"
#include "app/command_table.h"
#include "app/edit_commands.h"
#include "app/image_size_meter.h"
#include "app/file_commands.h"
#include "app/language_applier.h"
#include "app/organ_tools.h"
#include "app/page_commands.h"
#include "app/parameter_commands.h"
#include "app/project_tool_commands.h"
#include "app/tool_window_commands.h"
#include "app/toolbar_rows.h"
#include "app/view_commands.h"
#include "editor/editor_scroll_area.h"
#include "editor/structure_page.h"
#include "model/project_file.h"
#include "organs/organ_catalogue.h"
#include "organs/picture_library.h"
#include "organs/ui/organ_dialogs.h"
#include "platform/temp_dir.h"
#include "ui/elided_label.h"
#include "ui/message_box.h"
#include "ui/qt_translations.h"
#include "ui/ui_text.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace atelion {
namespace {

constexpr QSize kToolIconSize(20, 20);
constexpr QSize kInitialWindowSize(1100, 720);
// Index of the status panel with the link summary.
constexpr int kLinkPanel = 2;
constexpr int kLinkPanelMinimumWidth = 120;
constexpr QRgb kDrawToolTile = 0x455a64;
constexpr QRgb kOrganToolTile = 0x00695c;

// Commands that stay usable without a project.
bool worksWithoutProject(const QString &name)
{
    return name == QLatin1String("FileNewItem") || name == QLatin1String("FileOpenItem") ||
           name == QLatin1String("HelpTopicsItem");
}

} // namespace

TMainFrm::TMainFrm(QWidget *parent)
    : QMainWindow(parent), m_store(std::make_unique<PageStore>()),
      m_pictures(std::make_unique<PictureLibrary>()), m_project(*m_store)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QString::fromLatin1(kMessageTitle));
    useQtTranslations(uiLanguage()); // the interface starts in Chinese
    m_mdi = new QMdiArea;
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Actions come first: the page tree's context menus and later lookups find them by objectName.
    buildCommands();
    buildPageTree();
    buildStatusBar();

    auto *splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(m_treePanel);
    splitter->addWidget(m_mdi);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    // Keyboard input for the page editors arrives here while an editor is used.
    m_keyField = new QLineEdit(this);
    m_keyField->setObjectName(QStringLiteral("Clr"));
    m_keyField->hide();
    m_keyField->installEventFilter(this);

    // m_params is made before the dialogs because they take its device lists, and m_toolWindows
    // before setPictures, whose chooser calls it.
    m_files = std::make_unique<FileCommands>(*this);
    m_pages = std::make_unique<PageCommands>(*this);
    m_params = std::make_unique<ParameterCommands>(*this);
    m_edit = std::make_unique<EditCommands>(*this);
    m_view = std::make_unique<ViewCommands>(*this);
    m_clipboard = std::make_unique<ClipboardCommands>(*this);
    // The property dialogs work from the parameters' device lists, which are refilled in place;
    // each is made on first use and then speaks the interface language.
    for (const QString &window : OrganDialogs::windowNames()) {
        deferWindow(window);
    }
    // Reads m_state at each call, so later display size changes reach the dialogs.
    const auto canvas = [this] { return Size{m_state.DisplayWidth, m_state.DisplayHeight}; };
    m_dialogs = std::make_unique<OrganDialogs>(m_project, m_params->deviceLists(), canvas, this,
                                               [this] { m_view->translateNewWindow(); });
    m_state.dialogs = m_dialogs.get();
    m_apps = std::make_unique<ApplicationCommands>(*this);
    m_toolWindows = std::make_unique<ToolWindowCommands>(*this);
    // The picture organ dialog shows the project's pictures and chooses in the library window.
    m_dialogs->setPictures(
        {[this] { return m_state.pictures; },
         [this](long long chosen) { return m_toolWindows->choosePicture(chosen); }});
    m_tools = std::make_unique<ProjectToolCommands>(*this);
    m_project.addObserver(this);
    // The callback returns nothing while no project is open, which makes the meter hide.
    m_sizeMeter = new ImageSizeMeter(m_project, *m_store, [this] {
        return projectOpen() ? std::optional(projectPath()) : std::nullopt;
    });
    statusBar()->addPermanentWidget(m_sizeMeter);

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &TMainFrm::secondTick);
    m_clock->start();

    m_state.grid = {m_config.gridX, m_config.gridY, m_config.gridColour, m_config.gridShown};
    setProjectCommandsVisible(false);
    clearStatusReady();
    resize(kInitialWindowSize);
    // Run once at once so the title and clock panel are filled before the first timeout.
    secondTick();
}

TMainFrm::~TMainFrm()
{
    m_project.removeObserver(this);
    // The editors observe the project; close them while it still exists.
    delete m_mdi;
    m_mdi = nullptr;
    delete m_sizeMeter; // it observes the project too
    m_sizeMeter = nullptr;
}

void TMainFrm::startUp(const QStringList &arguments)
{
    m_clipboard->startUp();
    m_files->startUp(arguments);
}

QAction *TMainFrm::action(const char *objectName) const
{
    // findChild searches recursively and returns nullptr when no action has the name.
    return findChild<QAction *>(QString::fromLatin1(objectName));
}

QMenu *TMainFrm::menu(const char *objectName) const
{
    return findChild<QMenu *>(QString::fromLatin1(objectName));
}

QList<QToolBar *> TMainFrm::toolBars() const
{
    // Direct children only, so tool bars nested in other widgets are not listed.
    return findChildren<QToolBar *>(Qt::FindDirectChildrenOnly);
}

void TMainFrm::bind(const char *name, std::function<void()> handler)
{
    // A second bind under the same name replaces the first handler.
    m_handlers.insert(QString::fromLatin1(name), std::move(handler));
}

void TMainFrm::runCommand(QAction *a)
{
    const auto handler = m_handlers.constFind(a->objectName());
    if (handler != m_handlers.constEnd()) {
        (*handler)();
    } else {
        // One place for every command whose window comes later.
        notAvailable(a->text());
    }
}

void TMainFrm::buildCommands()
{
    // The tooltip defaults to the caption without its accelerator; a table hint replaces it below.
    const auto makeAction = [this](const char *name, const QString &caption, QKeyCombination key) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setToolTip(withoutAccelerator(caption));
        connect(a, &QAction::triggered, this, [this, a] { runCommand(a); });
        return a;
    };
    for (const CommandEntry &c : commandTable()) {
        QAction *a = makeAction(c.name, QString::fromUtf8(c.caption), c.shortcut);
        if (c.hint) {
            a->setToolTip(QString::fromUtf8(c.hint));
        }
        a->setIcon(commandIcon(c.name, c.glyph, c.tile));
        a->setCheckable(c.flags & command_flag::Checkable);
        a->setChecked(c.flags & command_flag::Checked);
        a->setVisible(!(c.flags & command_flag::Hidden));
        a->setEnabled(!(c.flags & command_flag::Disabled));
    }
    // Draw and organ tool actions get no shortcut or flags, only an icon on their group's tile
    // colour.
    const auto addTools = [&](std::span<const OrganToolItem> tools, QRgb tile) {
        for (const OrganToolItem &t : tools) {
            QAction *a = makeAction(t.name, QString::fromUtf8(t.caption), {});
            a->setIcon(commandIcon(t.name, t.glyph, tile));
        }
    };
    addTools(kDrawTools, kDrawToolTile);
    addTools(kOrganTools, kOrganToolTile);
    // Exclusive choices.
    for (auto names : {std::vector<const char *>{"Style1Item", "Style2Item", "Style3Item"},
                       std::vector<const char *>{"BitOffButton", "BitOnButton"}}) {
        auto *group = new QActionGroup(this);
        for (const char *name : names) {
            group->addAction(action(name));
        }
    }

    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuEntry &m : menuTable()) {
        const QString caption = QString::fromUtf8(m.caption);
        // A submenu's parent must come earlier in the table, since menu() finds it among the menus
        // already made.
        QMenu *created = m.parent ? menu(m.parent)->addMenu(caption) : bar->addMenu(caption);
        created->setObjectName(QString::fromLatin1(m.name));
        for (const char *item : m.items) {
            // Separators are recognised by pointer identity with kSeparator, not by text.
            if (item == kSeparator) {
                created->addSeparator();
            } else {
                created->addAction(action(item));
            }
        }
    }
    for (const ToolBarEntry &t : toolBarTable()) {
        addToolBarGroups(*this, t, kToolIconSize, [this](const char *item) { return action(item); });
    }
    wrapToolBars(*this);
}

void TMainFrm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Tool bars are rewrapped to the new width on every resize.
    wrapToolBars(*this);
}

void TMainFrm::buildPageTree()
{
    m_treePanel = new QWidget(this);
    m_treePanel->setObjectName(QStringLiteral("Panel2"));
    m_pageTabs = new QTabWidget(m_treePanel);
    m_pageTabs->setObjectName(QStringLiteral("PageControl1"));
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pageTabs->addTab(m_tree, QString());
    auto *layout = new QVBoxLayout(m_treePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageTabs);
    // The panel stays between 170 and 260 pixels wide in the splitter.
    m_treePanel->setMinimumWidth(170);
    m_treePanel->setMaximumWidth(260);

    const auto contextMenu = [this](const char *name, std::initializer_list<const char *> items) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        for (const char *item : items) {
            m->addAction(action(item));
        }
    };
    contextMenu("TreeGroupMenu", {"TreeNewItem", "TreePasteItem"});
    contextMenu("TreePageMenu", {"TreeCutItem", "TreeCopyItem", "TreeDeleteItem", "TreeAttrItem"});
}

void TMainFrm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // Panel 0 holds messages, panel 2 the link summary, panel 3 the pointer position and panel 4
    // the clock.
    for (int i = 0; i < kStatusPanelCount; ++i) {
        // The link summary (a protocol name can be long) gives way first, elided in the
        // middle; model, pointer and clock always show their whole text.
        m_panels[i] = i == kLinkPanel ? new ElidedLabel(kLinkPanelMinimumWidth, bar)
                                      : new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        if (i == 0) {
            // The message panel takes what is left, but keeps room for the selected organ's
            // read-out (reserveReadOutRoom).
            m_panels[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // Only panel 0 is a normal widget with stretch 1; the others are permanent widgets on
            // the right.
            bar->addWidget(m_panels[i], 1);
        } else {
            if (i != kLinkPanel) {
                m_panels[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            }
            bar->addPermanentWidget(m_panels[i]);
        }
    }
    m_panels[3]->setText(QStringLiteral(" X: 0  Y: 0"));
    reserveReadOutRoom();
}

// The widest read-out of a selected organ in the interface language: the longest organ name
// at the largest position and size a page has.
void TMainFrm::reserveReadOutRoom()
{
    const QFontMetrics metrics = m_panels[0]->fontMetrics();
    int widest = 0;
    for (const auto *tools : {&kDrawTools, &kOrganTools}) {
        for (const OrganToolItem &tool : *tools) {
            const std::string_view name = organTypeName(tool.code, uiLanguage());
            // Each organ name from both tool lists is measured in the same read-out text, and the
            // widest result is kept.
            const QString readOut = QStringLiteral(" %1 at[1279,1023] W:1280  H:1024")
                                        .arg(QString::fromUtf8(name.data(), qsizetype(name.size())));
            widest = std::max(widest, metrics.horizontalAdvance(readOut));
        }
    }
    // Margins and frame on both sides are added, so the widest read-out fits without clipping.
    const QMargins margins = m_panels[0]->contentsMargins();
    m_panels[0]->setMinimumWidth(widest + margins.left() + margins.right() +
                                 2 * m_panels[0]->frameWidth());
}

bool TMainFrm::saveEnabled() const
{
    // Save's enabled state stands for "modified" (see modifiedChanged).
    return action("FileSaveItem")->isEnabled();
}

QString TMainFrm::statusText(int panel) const
{
    // An out-of-range panel gives an empty string; setStatusText ignores it.
    return panel >= 0 && panel < kStatusPanelCount ? m_panels[panel]->text() : QString();
}

void TMainFrm::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < kStatusPanelCount) {
        m_panels[panel]->setText(text);
    }
}

void TMainFrm::clearStatusReady()
{
    reserveReadOutRoom(); // called at every change of the interface language
    setStatusText(0, uiText(" 就绪", " Ready"));
}

QString TMainFrm::pageTabCaption() const
{
    return m_pageTabs->tabText(0);
}

QList<TStructureP *> TMainFrm::editors() const
{
    QList<TStructureP *> list;
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        if (TStructureP *editor = editorIn(w)) {
            list << editor;
        }
    }
    return list;
}

TStructureP *TMainFrm::activeEditor() const
{
    // m_mdi is null once the destructor has deleted it, and no editor is returned then.
    return m_mdi ? editorIn(m_mdi->activeSubWindow()) : nullptr;
}

// Until a project is open only the file and help menus and the New, Open and help buttons
// work, and the page tree is hidden.
void TMainFrm::setProjectCommandsVisible(bool open)
{
    // Only top-level menu bar entries are affected; the file and help menus stay visible.
    for (QAction *item : menuBar()->actions()) {
        const QString name = item->menu() ? item->menu()->objectName() : QString();
        if (name != QLatin1String("FileMenu") && name != QLatin1String("HelpMenu")) {
            item->setVisible(open);
        }
    }
    for (const char *name : {"FileSaveItem", "FileSaveAsItem", "FilePrintItem",
                             "FilePrintSetupItem", "FileExportItem"}) {
        action(name)->setEnabled(open);
    }
    // The edit tool bars are enabled or disabled as a whole, other tool bars action by action.
    const QList<QToolBar *> editBars = toolBarGroup(*this, "EditToolBar");
    for (QToolBar *bar : toolBars()) {
        if (editBars.contains(bar)) {
            bar->setEnabled(open);
            continue;
        }
        for (QAction *a : bar->actions()) {
            if (!worksWithoutProject(a->objectName()) && !a->isSeparator()) {
                a->setEnabled(open);
            }
        }
    }
    // Commands that need a selection or a clipboard stay off until those exist.
    for (const char *name :
         {"EditCutItem", "EditCopyItem", "EditPasteItem", "MultiCopyItem", "UndoItem", "RedoItem",
          "PagePasteItem", "LockItem", "UnlockItem", "SendToBackButton"}) {
        // These are turned off even when a project opens; their own updates enable them later.
        action(name)->setEnabled(false);
    }
    m_treePanel->setVisible(open);
}

void TMainFrm::ToolbarInitialize()
{
    // Set before Save's state is taken, since modifiedChanged checks it.
    m_session.open = true;
    setProjectCommandsVisible(true);
    // Save shows at once whether the opened project is already modified.
    action("FileSaveItem")->setEnabled(m_project.modified());
    m_clipboard->updateEnabling();
}

void TMainFrm::modifiedChanged(bool modified)
{
    // "Modified" is the enabled state of Save, and only while a project is open.
    action("FileSaveItem")->setEnabled(modified && m_session.open);
}

void TMainFrm::pageChanged(int /*page*/, unsigned flags)
{
    // The page list shows names and numbers; organ changes do not touch it.
    if (flags & (page_change::Created | page_change::Removed | page_change::Attributes)) {
        m_pages->PageCountRefresh();
    }
}

void TMainFrm::secondTick()
{
    // kMessageTitle without a file name, otherwise the name in brackets after "Vexmor - ".
    const QString caption =
        m_session.fileName.isEmpty()
            ? QString::fromLatin1(kMessageTitle)
            : QStringLiteral("Vexmor - [ ") + m_session.fileName + QStringLiteral(" ]");
    // Compared first, so the title is not reset every second.
    if (windowTitle() != caption) {
        setWindowTitle(caption);
    }
    m_edit->updateEnabling();
    m_clipboard->tick();
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    // Short date and long time in the default locale, after a leading space.
    setStatusText(4, QLatin1Char(' ') + locale.toString(now.date(), QLocale::ShortFormat) +
                         QStringLiteral("  ") + locale.toString(now.time(), QLocale::LongFormat));
    m_view->updateBarCheckMarks();
}

void TMainFrm::notAvailable(const QString &caption)
{
    setStatusText(0, QLatin1Char(' ') + withoutAccelerator(caption) +
                         uiText(": 此功能尚未提供", ": not available yet"));
}

// What reaches the hidden key field goes to the active page editor.
bool TMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Only key events of the hidden field are forwarded; with no active editor, and for every
    // other event, the base class decides.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (watched == m_keyField && key) {
        if (TStructureP *editor = activeEditor()) {
            QCoreApplication::sendEvent(editor, event);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    // The macro editor asks about its unsaved lines first; it may stay open.
    if (m_toolWindows->closeWindows() && m_files->confirmClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

std::filesystem::path TMainFrm::projectPath() const
{
    // The untitled project is kept in the temporary directory under its untitled name; any other
    // name is used as the path.
    if (projectFileName() == QString::fromLatin1(kUntitledProjectName)) {
        return TempDir() / kUntitledProjectName;
    }
    return projectFileName().toStdString();
}

} // namespace atelion
