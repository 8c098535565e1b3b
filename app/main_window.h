#pragma once

#include "editor/editor_state.h"
#include "model/message.h"
#include "model/page_store.h"
#include "model/program_config.h"
#include "model/settings_record.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The application frame: menus, toolbars, the page tree, the status bar and the page editors
// in an MDI area. It owns the page store and every dialog and runs the file and page commands.
namespace atelion {

class TAlarmSetFrm;
class TForKeyLed;
class TForSav;
class TForStart;
class TSystemSetFor;
class TsetCOMpro;
class TNpagefor;
class TStructureP;

// Roles of the page tree nodes, told apart by their image index.
namespace tree_image {
inline constexpr int Root = 24;
inline constexpr int SystemSetup = 17;
inline constexpr int AlarmSetup = 88;
inline constexpr int ClockMacro = 87;
inline constexpr int PageGroup = 42;
inline constexpr int Page = 43;
inline constexpr int PageSelected = 41;
} // namespace tree_image

inline constexpr int kStatusPanelCount = 5;
inline constexpr int kJumpListSize = 256;
inline constexpr const char *kOpenHandOff = "Vexmor .OpenFileName:=";
inline constexpr const char *kNewHandOff = "Vexmor .New.FileName:=QVP1.QV3";
inline constexpr const char *kHandOffAnswer = "OK";

class TMainFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainFrm(QWidget *parent = nullptr);
    ~TMainFrm() override;

    // After show(): configuration, stale temporary files, then the project named by
    // `arguments`, the one handed over through the clipboard, or the start screen.
    void startUp(const QStringList &arguments);
    void readConfiguration();
    void writeConfiguration();

    PageStore &store() { return *m_store; }
    EditorState &state() { return m_state; }
    ProgramConfig &config() { return m_config; }
    const QString &projectFileName() const { return m_projectFileName; }
    bool projectOpen() const { return m_projectOpen; }
    bool saveEnabled() const;
    bool autoSaveTimerActive() const;
    int autoSaveInterval() const;
    const QStringList &jumpList() const { return m_jumpList; }
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);
    QTreeWidget *pageTree() const { return m_tree; }
    QString pageTabCaption() const;
    QMdiArea *mdiArea() const { return m_mdi; }
    QList<TStructureP *> editors() const;
    TStructureP *activeEditor() const;
    TNpagefor *newPageDialog() const { return m_newPage; }
    TForSav *saveBackupDialog() const { return m_saveBackup; }
    TForStart *startScreen() const { return m_start; }
    QAction *action(const char *objectName) const;
    QMenu *menu(const char *objectName) const;

    // File commands.
    void FileNew();
    void FileOpen();
    // True when the project file was written.
    bool FileSave();
    void FileSaveAs();
    void LastFileOpen();
    void OpenExample();
    void SaveBackupSettings();
    void autoSaveTick();
    void showStartScreen();

    // Page commands.
    void PageCountRefresh();
    void ToolbarInitialize();
    void NewPage();
    // From the tree's context menu the selected node's page is deleted, otherwise CurrentPage.
    void DeletePage(bool fromTree = false);
    void CutPage();
    void treeNodeClicked(QTreeWidgetItem *item);
    // Brings the editor with `caption` to the front, or opens its page. Selecting the organ in
    // `slot` arrives with organ selection.
    void LookupFrmShow(const QString &caption, int slot);
    void selectOrganTool(int code);
    void setGridShown(bool shown);
    void setFontOptimisation(bool on);
    void setLanguage(Language language);
    void tileEditors(Qt::Orientation orientation);

    // Working parameters, keys and LEDs, alarms and the download port. WorkParameters is true
    // when the dialog was confirmed.
    bool WorkParameters();
    void KeyLedSettings();
    void AlarmSettings();
    void DownloadPortSettings();
    // The device lists for the current settings (after New and Open); a database error is
    // shown and leaves the lists as they were.
    void reloadDeviceLists();
    TSystemSetFor *systemSetDialog() const { return m_systemSet; }
    TForKeyLed *keyLedDialog() const { return m_keyLed; }
    TAlarmSetFrm *alarmDialog() const { return m_alarmSet; }
    TsetCOMpro *comPortDialog() const { return m_comPort; }

    // The one-second timer: caption, clock, toolbar check marks.
    void secondTick();
    // The commands whose windows are not built yet report it in the status bar.
    void notAvailable(const QString &caption);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbars();
    void buildPageTree();
    void buildStatusBar();
    void createParameterDialogs();
    void settingsChanged();
    QAction *addItem(QMenu *menu, const char *name, const char *caption,
                     const QKeySequence &key = {}, std::function<void()> handler = {});
    void setProjectCommandsVisible(bool visible);
    void retranslateComposedTexts();

    void handOffToNewInstance(const QString &clipboardText);
    bool askReplaceExisting(const QString &path);
    bool chooseSaveTarget();
    void removeTemporaryFiles(bool includingClipboardFile);
    void applyAutoSaveTimer(bool start);
    void clearStatusReady();

    TStructureP *openEditor(int page);
    TStructureP *findEditor(const QString &caption) const;
    QMdiSubWindow *subWindowOf(const TStructureP *editor) const;
    void editorActivated(int page, const QString &caption);
    void closeEditorsOfPage(int page);
    void treeContextMenu(const QPoint &pos);
    int nodeRole(const QTreeWidgetItem *item) const;

    std::unique_ptr<PageStore> m_store;
    EditorState m_state;
    ProgramConfig m_config;
    ReservedEntries m_reserved;

    QString m_projectFileName;
    QString m_previousFileName;
    QString m_commandLine;
    QString m_openProposal;
    QString m_startupLastCaption;
    bool m_saveAsPending = false;
    bool m_openRequest = false;
    bool m_projectOpen = false;
    bool m_saving = false;

    QStringList m_jumpList;
    QMdiArea *m_mdi = nullptr;
    QTabWidget *m_pageTabs = nullptr;
    QTreeWidget *m_tree = nullptr;
    QWidget *m_treePanel = nullptr;
    QLabel *m_panels[kStatusPanelCount] = {};
    QLineEdit *m_keyField = nullptr;
    QToolBar *m_standardBar = nullptr;
    QToolBar *m_organBar = nullptr;
    QToolBar *m_organBar2 = nullptr;
    QToolBar *m_editBar = nullptr;
    QMenu *m_treeGroupMenu = nullptr;
    QMenu *m_treePageMenu = nullptr;
    QTimer *m_clock = nullptr;
    QTimer *m_saveTimer = nullptr;
    TNpagefor *m_newPage = nullptr;
    TForSav *m_saveBackup = nullptr;
    TForStart *m_start = nullptr;
    TSystemSetFor *m_systemSet = nullptr;
    TForKeyLed *m_keyLed = nullptr;
    TAlarmSetFrm *m_alarmSet = nullptr;
    TsetCOMpro *m_comPort = nullptr;
};

} // namespace atelion
