#include "app/main_window.h"

#include "ui/icons.h"
#include "ui/message_box.h"
#include "app/new_page_dialog.h"
#include "app/save_backup_dialog.h"
#include "app/start_screen.h"
#include "ui/ui_text.h"
#include "editor/structure_page.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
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

namespace atelion {

TMainFrm::TMainFrm(QWidget *parent)
    : QMainWindow(parent)
    , m_store(std::make_unique<PageStore>())
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QString::fromLatin1(kMessageTitle));
    m_mdi = new QMdiArea;
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    buildMenus();
    buildToolbars();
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

    m_newPage = new TNpagefor(*m_store, this);
    m_saveBackup = new TForSav(this);
    m_start = new TForStart(this);
    createParameterDialogs();

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &TMainFrm::secondTick);
    m_clock->start();
    m_saveTimer = new QTimer(this);
    m_saveTimer->setInterval(kDefaultAutoSaveMinutes * kMillisecondsPerMinute);
    connect(m_saveTimer, &QTimer::timeout, this, &TMainFrm::autoSaveTick);

    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        if (auto *editor = w ? qobject_cast<TStructureP *>(w->widget()) : nullptr) {
            editor->activate();
        }
    });

    m_config.gridColour = 0x808080;
    m_state.grid = {m_config.gridX, m_config.gridY, m_config.gridColour, m_config.gridShown};
    setProjectCommandsVisible(false);
    clearStatusReady();
    resize(1100, 720);
    secondTick();
}

TMainFrm::~TMainFrm() = default;

QAction *TMainFrm::action(const char *objectName) const
{
    return findChild<QAction *>(QString::fromLatin1(objectName));
}

QMenu *TMainFrm::menu(const char *objectName) const
{
    return findChild<QMenu *>(QString::fromLatin1(objectName));
}

bool TMainFrm::saveEnabled() const
{
    return action("FileSaveItem")->isEnabled();
}

bool TMainFrm::autoSaveTimerActive() const
{
    return m_saveTimer->isActive();
}

int TMainFrm::autoSaveInterval() const
{
    return m_saveTimer->interval();
}

QString TMainFrm::statusText(int panel) const
{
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
    setStatusText(0, uiText(" 就绪", " Ready"));
}

QString TMainFrm::pageTabCaption() const
{
    return m_pageTabs->tabText(0);
}

// Until a project is open only the file and help menus and the New, Open and help buttons
// work, and the page tree is hidden.
void TMainFrm::setProjectCommandsVisible(bool open)
{
    for (QAction *item : menuBar()->actions()) {
        const QString name = item->menu() ? item->menu()->objectName() : QString();
        if (name != QLatin1String("FileMenu") && name != QLatin1String("HelpMenu")) {
            item->setVisible(open);
        }
    }
    static const char *const kProjectItems[] = {
        "FileSaveItem", "FileSaveAsItem", "FilePrintItem", "FilePrintSetupItem",
        "FileExportItem"};
    for (const char *name : kProjectItems) {
        action(name)->setEnabled(open);
    }
    for (QToolBar *bar : {m_standardBar, m_organBar, m_organBar2}) {
        for (QAction *a : bar->actions()) {
            const QString name = a->objectName();
            if (name != QLatin1String("FileNewItem") && name != QLatin1String("FileOpenItem")
                && name != QLatin1String("HelpTopicsItem") && !a->isSeparator()) {
                a->setEnabled(open);
            }
        }
    }
    m_editBar->setEnabled(open);
    // Commands that need a selection or a clipboard stay off until those exist.
    for (const char *name : {"EditCutItem", "EditCopyItem", "EditPasteItem", "MultiCopyItem",
                             "UndoItem", "RedoItem", "PagePasteItem", "LockItem", "UnlockItem",
                             "SendToBackButton"}) {
        action(name)->setEnabled(false);
    }
    m_treePanel->setVisible(open);
}

void TMainFrm::ToolbarInitialize()
{
    m_projectOpen = true;
    setProjectCommandsVisible(true);
}

void TMainFrm::secondTick()
{
    const QString caption = m_projectFileName.isEmpty()
                              ? QString::fromLatin1(kMessageTitle)
                              : QStringLiteral("Vexmor - [ ") + m_projectFileName + QStringLiteral(" ]");
    if (windowTitle() != caption) {
        setWindowTitle(caption);
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    setStatusText(4, QLatin1Char(' ') + locale.toString(now.date(), QLocale::ShortFormat)
                         + QStringLiteral("  ") + locale.toString(now.time(), QLocale::LongFormat));
    action("StandardBarItem")->setChecked(m_standardBar->isVisible() || !isVisible());
    action("OrganBarItem")->setChecked(m_organBar->isVisible() || !isVisible());
    action("EditBarItem")->setChecked(m_editBar->isVisible() || !isVisible());
}

void TMainFrm::notAvailable(const QString &caption)
{
    setStatusText(0, QLatin1Char(' ') + withoutAccelerator(caption)
                         + uiText(": 此功能尚未提供", ": not available yet"));
}

void TMainFrm::setGridShown(bool shown)
{
    m_config.gridShown = shown;
    m_state.grid.shown = shown;
    action("N2")->setChecked(shown);
    action("N2")->setIcon(glyphIcon(shown ? QStringLiteral("⋮") : QStringLiteral("·"),
                                    QColor(0x2e, 0x7d, 0x32)));
    if (TStructureP *editor = activeEditor()) {
        editor->StructureGridding();
    }
}

void TMainFrm::setFontOptimisation(bool on)
{
    m_config.fontOptimisation = on;
    m_state.fontOptimisation = on;
    action("N23")->setChecked(on);
    if (TStructureP *editor = activeEditor()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        editor->deselectAll(); // previews are redrawn here once they exist
        QApplication::restoreOverrideCursor();
    }
}

void TMainFrm::tileEditors(Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        if (w->isVisible() && !w->isMinimized()) {
            windows << w;
        }
    }
    if (windows.isEmpty()) {
        return;
    }
    const QRect area = m_mdi->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            const int h = area.height() / n;
            windows[i]->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows[i]->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    if (saveEnabled() && !m_projectFileName.isEmpty()) {
        const QString question =
            uiLanguage() == Language::English
                ? QStringLiteral("Do you want to save ") + m_projectFileName + QStringLiteral(" File ？")
                : QStringLiteral("是否保存 ") + m_projectFileName + QStringLiteral(" 文件 ？");
        const MessageAnswer answer = showMessage(this, question, MessageIcon::Question,
                                                 MessageButtons::YesNoCancel);
        // Closing after "Yes" only when the project really was written.
        if (answer == MessageAnswer::Cancel || (answer == MessageAnswer::Yes && !FileSave())) {
            event->ignore();
            return;
        }
    } else if (showMessage(this, uiText("是否退出程序 ？", "Whether to exit the program?"),
                           MessageIcon::Question, MessageButtons::YesNo)
               != MessageAnswer::Yes) {
        event->ignore();
        return;
    }
    m_saveTimer->stop();
    writeConfiguration();
    removeTemporaryFiles(true);
    event->accept();
}

} // namespace atelion
