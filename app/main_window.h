#pragma once

#include "editor/editor_state.h"
#include "model/page_store.h"
#include "model/program_config.h"
#include "model/project_editor.h"
#include "model/project_observer.h"
#include "model/settings_record.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;

// The application frame: menus and toolbars from the command table, the page tree, the status
// bar and the page editors in an MDI area. It owns the page store and the project editor, and
// creates the command classes that do the work; they learn of changes through the project
// editor's observer calls, not from each other.
namespace atelion {

class ApplicationCommands;
class ClipboardCommands;
class EditCommands;
class FileCommands;
class OrganDialogs;
class PageCommands;
class ParameterCommands;
class PictureLibrary;
class ProjectToolCommands;
class ImageSizeMeter;
class TStructureP;
class ToolWindowCommands;
class ViewCommands;

inline constexpr int kStatusPanelCount = 5;

// The state of the project file (the store holds the project itself).
struct ProjectSession
{
    QString fileName;
    bool open = false;
    ReservedEntries reserved;
};

class TMainFrm : public QMainWindow, private ProjectObserver
{
    Q_OBJECT
public:
    explicit TMainFrm(QWidget *parent = nullptr);
    ~TMainFrm() override;

    // After show(): configuration, stale temporary files, then the project named by
    // `arguments`, the one handed over through the clipboard, or the start screen.
    void startUp(const QStringList &arguments);

    // Read access to the project; every change goes through project().
    const PageStore &store() const { return *m_store; }
    ProjectEditor &project() { return m_project; }
    EditorState &state() { return m_state; }
    ProgramConfig &config() { return m_config; }
    ProjectSession &session() { return m_session; }
    const QString &projectFileName() const { return m_session.fileName; }
    bool projectOpen() const { return m_session.open; }
    // Where the project's files are: its file, or for an untitled project a name in the
    // program's temporary folder, so that its databases never land in the working folder.
    std::filesystem::path projectPath() const;
    bool saveEnabled() const;

    FileCommands &files() { return *m_files; }
    PageCommands &pages() { return *m_pages; }
    ParameterCommands &params() { return *m_params; }
    EditCommands &edit() { return *m_edit; }
    ViewCommands &view() { return *m_view; }
    ClipboardCommands &clipboard() { return *m_clipboard; }
    ProjectToolCommands &tools() { return *m_tools; }
    // The image size in the status bar, right of the fixed panels.
    ImageSizeMeter *sizeMeter() const { return m_sizeMeter; }
    // The picture library of the open project (attached by the file commands).
    PictureLibrary &pictures() { return *m_pictures; }
    ApplicationCommands &apps() { return *m_apps; }
    ToolWindowCommands &toolWindows() { return *m_toolWindows; }
    // The organ property dialogs (the page list hands them its jump targets).
    OrganDialogs &organDialogs() { return *m_dialogs; }

    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);
    void clearStatusReady();
    QTreeWidget *pageTree() const { return m_tree; }
    QTabWidget *pageTabs() const { return m_pageTabs; }
    QString pageTabCaption() const;
    QMdiArea *mdiArea() const { return m_mdi; }
    QList<TStructureP *> editors() const;
    TStructureP *activeEditor() const;
    QAction *action(const char *objectName) const;
    QMenu *menu(const char *objectName) const;
    QList<QToolBar *> toolBars() const;

    // Connects the command `name` of the command table to `handler`; commands without one
    // report that they are not available yet.
    void bind(const char *name, std::function<void()> handler);
    // ToolbarInitialize: switches to the project-open state.
    void ToolbarInitialize();
    // The one-second timer: caption, undo and redo enabling, clock, toolbar check marks.
    void secondTick();
    void notAvailable(const QString &caption);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCommands();
    void buildPageTree();
    void buildStatusBar();
    void reserveReadOutRoom();
    void setProjectCommandsVisible(bool open);
    void runCommand(QAction *action);

    void pageChanged(int page, unsigned flags) override;
    void modifiedChanged(bool modified) override;

    std::unique_ptr<PageStore> m_store;
    std::unique_ptr<PictureLibrary> m_pictures;
    ProjectEditor m_project;
    EditorState m_state;
    ProgramConfig m_config;
    ProjectSession m_session;
    QHash<QString, std::function<void()>> m_handlers;

    QMdiArea *m_mdi = nullptr;
    QTabWidget *m_pageTabs = nullptr;
    QTreeWidget *m_tree = nullptr;
    QWidget *m_treePanel = nullptr;
    QLabel *m_panels[kStatusPanelCount] = {};
    QLineEdit *m_keyField = nullptr;
    QTimer *m_clock = nullptr;

    std::unique_ptr<FileCommands> m_files;
    std::unique_ptr<PageCommands> m_pages;
    std::unique_ptr<ParameterCommands> m_params;
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<ViewCommands> m_view;
    std::unique_ptr<ClipboardCommands> m_clipboard;
    std::unique_ptr<OrganDialogs> m_dialogs;
    std::unique_ptr<ApplicationCommands> m_apps;
    std::unique_ptr<ToolWindowCommands> m_toolWindows;
    std::unique_ptr<ProjectToolCommands> m_tools;
    ImageSizeMeter *m_sizeMeter = nullptr;
};

} // namespace atelion
