// File commands of the main window: start-up, New, Open, Save, Save As, recent file, example
// library, automatic save and the program configuration.
#include "app/main_window.h"

#include "app/language_applier.h"
#include "ui/message_box.h"
#include "app/save_backup_dialog.h"
#include "app/start_screen.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"
#include "editor/page_background.h"
#include "editor/structure_page.h"
#include "model/language_file.h"
#include "model/project_file.h"
#include "platform/data_dir.h"
#include "platform/file_io.h"
#include "platform/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMdiArea>
#include <QPalette>
#include <QTimer>
#include <QToolButton>

namespace atelion {
namespace {

const QString kUntitled = QString::fromLatin1(kUntitledProjectName);
const QString kRecentPrefix = QStringLiteral("&1 ");
constexpr int kCommandLineDelayMs = 10;
constexpr int kStartScreenDelayMs = 300;

std::filesystem::path toPath(const QString &s)
{
    return std::filesystem::path(s.toStdString());
}

QString exampleProjectPath()
{
    return QString::fromStdString((dataDir() / "Examples" / "茶叶整形机.QV3").string());
}

// Restores the wait cursor on every way out of a command.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// Start-up order: configuration first, then stale temporary files, then the project. Another
// instance asks this one to open or create a project by placing kOpenHandOff plus a path, or
// kNewHandOff, on the clipboard before starting it (see handOffToNewInstance). This instance
// overwrites that text with kHandOffAnswer, so the request is acted on only once.
void TMainFrm::startUp(const QStringList &arguments)
{
    readConfiguration();
    removeTemporaryFiles(false);
    // Arguments are joined with spaces so that a path split across several arguments becomes one
    // string again, and leading spaces are dropped; for example {"", "a.QV3"} joins to " a.QV3"
    // and becomes "a.QV3".
    m_commandLine = arguments.join(QLatin1Char(' '));
    while (m_commandLine.startsWith(QLatin1Char(' '))) {
        m_commandLine.remove(0, 1);
    }
    if (!m_commandLine.isEmpty()) {
        // With a command line, LastFileOpen takes its command-line branch and runs the open from
        // the event loop after kCommandLineDelayMs.
        LastFileOpen();
    } else {
        QClipboard *clipboard = QApplication::clipboard();
        const QString text = clipboard ? clipboard->text() : QString();
        const QString openPrefix = QString::fromLatin1(kOpenHandOff);
        if (text.startsWith(openPrefix)) {
            clipboard->setText(QString::fromLatin1(kHandOffAnswer));
            m_projectFileName = text.mid(openPrefix.size());
            // m_openRequest tells FileOpen to open m_projectFileName directly instead of showing
            // the file dialog.
            m_openRequest = true;
            FileOpen();
        } else if (text.startsWith(QString::fromLatin1(kNewHandOff))) {
            clipboard->setText(QString::fromLatin1(kHandOffAnswer));
            FileNew();
        } else {
            // No argument and no hand-off: the start screen appears after kStartScreenDelayMs,
            // once startUp has returned.
            QTimer::singleShot(kStartScreenDelayMs, this, &TMainFrm::showStartScreen);
        }
    }
    // The menus are built with Chinese captions and ChineseItem checked, so only the English
    // setting needs applying here.
    if (!m_config.chinese) {
        setLanguage(Language::English);
    }
}

// readProgramConfig receives the current settings as its defaults. On a FileError the message is
// shown and `read` stays {current, false}, so the first-run defaults below apply just as they do
// when no file exists.
void TMainFrm::readConfiguration()
{
    ProgramConfig current = m_config;
    ConfigReadResult read{current, false};
    try {
        read = readProgramConfig(programConfigPath(), current);
    } catch (const FileError &e) {
        showMessage(this, QString::fromStdString(e.what()));
    }
    if (!read.fileFound) {
        // First-run defaults: the grid colour is taken from the palette's inactive Mid colour,
        // automatic save is on at kDefaultAutoSaveMinutes, and no backup is made on save.
        current.gridColour = colourToStore(palette().color(QPalette::Inactive, QPalette::Mid));
        current.autoSave = true;
        current.autoSaveMinutes = kDefaultAutoSaveMinutes;
        current.backupOnSave = false;
        read.config = current;
    }
    m_config = read.config;
    // The settings are pushed into the editor state and into the check marks of N2 (grid) and N23
    // (font optimisation); writeConfiguration later reads those check marks back.
    m_state.grid = {m_config.gridX, m_config.gridY, m_config.gridColour, m_config.gridShown};
    action("N2")->setChecked(m_config.gridShown);
    action("N23")->setChecked(m_config.fontOptimisation);
    m_state.fontOptimisation = m_config.fontOptimisation;
    action("ChineseItem")->setChecked(m_config.chinese);
    action("EnglishItem")->setChecked(!m_config.chinese);
    QAction *recent = action("LastFileOpenItem");
    // The recent-file command shows the stored caption and stays hidden while that caption is
    // empty.
    recent->setText(QString::fromStdString(m_config.lastFileCaption));
    recent->setVisible(!m_config.lastFileCaption.empty());
    // Kept so that writeConfiguration can write the previous session's recent entry back when no
    // named project was opened in this one.
    m_startupLastCaption = QString::fromStdString(m_config.lastFileCaption);
    m_saveTimer->setInterval(m_config.autoSaveMinutes * kMillisecondsPerMinute);
    // Without a configuration file the timer waits until the save settings are confirmed.
    applyAutoSaveTimer(read.fileFound && m_config.autoSave);
}

// Collects the settings from the check marks and the editor's grid, then writes them. A write
// failure is reported to the user and never thrown out of this method.
void TMainFrm::writeConfiguration()
{
    m_config.gridShown = action("N2")->isChecked();
    m_config.fontOptimisation = action("N23")->isChecked();
    m_config.chinese = action("ChineseItem")->isChecked();
    m_config.gridX = m_state.grid.griX;
    m_config.gridY = m_state.grid.griY;
    m_config.gridColour = m_state.grid.colour;
    // A named project becomes the recent entry, e.g. "D:/p.QV3" is stored as "&1 D:/p.QV3". An
    // empty or untitled name keeps the caption read at start-up.
    const bool named = !m_projectFileName.isEmpty() && m_projectFileName != kUntitled;
    m_config.lastFileCaption =
        (named ? kRecentPrefix + m_projectFileName : m_startupLastCaption).toStdString();
    try {
        writeProgramConfig(programConfigPath(), m_config);
    } catch (const std::exception &e) {
        showMessage(this, QString::fromStdString(e.what()));
    }
}

// The interval is recomputed on every call so that minutes changed in the save dialog take effect;
// 5 minutes gives 5 × kMillisecondsPerMinute.
void TMainFrm::applyAutoSaveTimer(bool start)
{
    m_saveTimer->setInterval(m_config.autoSaveMinutes * kMillisecondsPerMinute);
    if (start) {
        m_saveTimer->start();
    } else {
        m_saveTimer->stop();
    }
}

// The error_code overloads make a missing file harmless. MCopy.Temp is removed only when the
// caller asks for it. A TempDirError, raised when the temporary folder cannot be had, ends the
// method quietly.
void TMainFrm::removeTemporaryFiles(bool includingClipboardFile)
{
    try {
        const std::filesystem::path dir = TempDir();
        std::error_code ec;
        std::filesystem::remove(dir / "G1.Temp", ec);
        std::filesystem::remove(dir / "G2.Temp", ec);
        if (includingClipboardFile) {
            std::filesystem::remove(dir / "MCopy.Temp", ec);
        }
    } catch (const TempDirError &) {
        // Nothing of ours can be there.
    }
}

// The request text goes on the clipboard before the new instance starts, because that instance's
// startUp reads it from there.
void TMainFrm::handOffToNewInstance(const QString &clipboardText)
{
    if (QClipboard *clipboard = QApplication::clipboard()) {
        clipboard->setText(clipboardText);
    }
    startOwnInstance();
}

void TMainFrm::FileNew()
{
    // One project per instance: while a project is open, New starts a new instance instead.
    if (m_projectOpen) {
        handOffToNewInstance(QString::fromLatin1(kNewHandOff));
        return;
    }
    // The new settings are placed in the store before WorkParameters runs. If that dialog is
    // cancelled, the settings stay in the store but no pages are cleared.
    applyNewProjectSettings(*m_store, makeSuperPassword());
    if (!WorkParameters()) {
        return; // the settings stay filled; nothing else happens
    }
    // Editors are closed before the store is cleared and page 1 is re-created; CurrentPage then
    // points at that page.
    m_mdi->closeAllSubWindows();
    m_store->ClearStore(1, kMaxPage);
    m_store->InitPage(1, kFirstPageName);
    m_reserved = {};
    m_state.CurrentPage = 1;
    m_projectFileName = kUntitled;
    ToolbarInitialize();
    m_saveAsPending = false;
    PageCountRefresh();
}

// There are two ways in. With m_openRequest set, the path is already in m_projectFileName (command
// line, recent file or hand-off). Otherwise the file dialog is shown, preset to m_openProposal.
void TMainFrm::FileOpen()
{
    QString path;
    if (m_openRequest) {
        path = m_projectFileName;
    } else {
        path = chooseFile(this, {false, QStringLiteral("打开QV3文件"),
                                 QStringLiteral("QV3文件 (*.QV3);;备份文件 (*.BAK);;All Files (*)"),
                                 m_openProposal});
        if (path.isEmpty()) {
            return;
        }
        // Remembered so that a hand-off, or a Save As that is cancelled, can put the name back.
        m_previousFileName = m_projectFileName;
    }
    m_openRequest = true;
    if (m_projectOpen) {
        m_openRequest = false;
        // With a project already open, the path is passed to a new instance and this window keeps
        // its own file name.
        handOffToNewInstance(QString::fromLatin1(kOpenHandOff) + path);
        m_projectFileName = m_previousFileName;
        return;
    }
    m_openRequest = false;
    setStatusText(0, QString::fromLatin1(kStatusDecompressing));
    OpenResult result;
    {
        WaitCursor wait;
        result = openProject(*m_store, toPath(path));
    }
    m_projectFileName = path;
    // On failure the status returns to ready, the message is shown and the temporary files are
    // removed.
    if (!result.outcome.ok) {
        clearStatusReady();
        showMessage(this, uiText(result.outcome.message));
        removeTemporaryFiles(false);
        return;
    }
    setStatusText(0, QString::fromLatin1(kStatusOpened));
    ToolbarInitialize();
    m_saveAsPending = false;
    // The reserved entries read from the file are kept and written back by the next save.
    m_reserved = result.reserved;
    reloadDeviceLists();
    m_mdi->closeAllSubWindows();
    removeTemporaryFiles(false);
    // The current page is taken from the file only when the file records one; otherwise
    // CurrentPage keeps its value.
    if (result.currentPage) {
        m_state.CurrentPage = *result.currentPage;
    }
    PageCountRefresh();
    if (TStructureP *editor = activeEditor()) {
        editor->deselectAll();
    }
}

bool TMainFrm::askReplaceExisting(const QString &path)
{
    // The language is chosen by uiLanguage; "\r" breaks the line in the message. The method
    // returns true only for Yes.
    const QString question =
        uiLanguage() == Language::English
            ? QStringLiteral("File ") + path + QStringLiteral(" already exists.\rDo you want to replace it?")
            : QStringLiteral("文件 ") + path + QStringLiteral(" 已存在。\r要替换它吗？");
    return showMessage(this, question, MessageIcon::Warning, MessageButtons::YesNo)
        == MessageAnswer::Yes;
}

// Asks for the name of an untitled project and makes it the project file. False when the user
// cancelled (Save As then returns to the previous name).
bool TMainFrm::chooseSaveTarget()
{
    // In a Save As, cancelling clears the pending flag and restores the previous name. For a plain
    // Save of an untitled project, the name stays kUntitled.
    const auto cancel = [this] {
        if (m_saveAsPending) {
            m_saveAsPending = false;
            m_projectFileName = m_previousFileName;
        }
        return false;
    };
    const QString chosen = chooseFile(this, {true, QStringLiteral("保存QV3文件"),
                                             QStringLiteral("QV3文件 (*.QV3);;All Files (*)"),
                                             kUntitled});
    if (chosen.isEmpty()) {
        return cancel();
    }
    const SaveTarget target = resolveSaveName(chosen.toStdString());
    const QString file = QString::fromStdString(target.file.string());
    std::error_code ec;
    // The file dialog asked about the name the user typed; the file written is inside the
    // project's own folder, so ask about that one.
    if (std::filesystem::exists(target.file, ec) && !askReplaceExisting(file)) {
        return cancel();
    }
    // With the error_code overload, a folder that already exists is not an error.
    std::filesystem::create_directories(target.folder, ec);
    if (ec) {
        showMessage(this, uiText("无法创建文件夹 ", "Cannot create the folder ")
                              + QString::fromStdString(target.folder.string()) + QStringLiteral(": ")
                              + QString::fromStdString(ec.message()));
        return cancel();
    }
    if (m_saveAsPending) {
        // Save As copies the sidecar files from the old project path to the new one before the
        // name switches.
        copySidecars(toPath(m_previousFileName), target.file);
    }
    // The picture library follows the project to its new ".PIC" once it exists.
    m_saveAsPending = false;
    m_projectFileName = file;
    return true;
}

// Returns true only when the file was written. Reset clears m_saving on every return path,
// including an early return after a cancelled name choice.
bool TMainFrm::FileSave()
{
    // The automatic save and a nested command must not start a second save inside a running
    // one: it would clear the Save As state of the first.
    if (m_saving || !m_projectOpen) {
        return false;
    }
    m_saving = true;
    const struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_saving};

    if (m_projectFileName == kUntitled && !chooseSaveTarget()) {
        return false;
    }
    // Disabled while writing; it is re-enabled only on failure.
    action("FileSaveItem")->setEnabled(false);
    setStatusText(0, QString::fromLatin1(kStatusCompressing));
    SaveOptions options;
    options.backup = m_config.backupOnSave;
    FileOutcome outcome;
    {
        WaitCursor wait;
        outcome = saveProject(*m_store, toPath(m_projectFileName), m_reserved, options);
        // The temporary files are removed while the wait cursor is still shown.
        removeTemporaryFiles(false);
    }
    if (!outcome.ok) {
        // Nothing was written, so the project still counts as modified.
        action("FileSaveItem")->setEnabled(true);
        clearStatusReady();
        showMessage(this, uiText(outcome.message));
        return false;
    }
    setStatusText(0, QString::fromLatin1(kStatusCompressed));
    return true;
}

// Setting the name to kUntitled sends FileSave through chooseSaveTarget. The saved previous name
// lets a cancel restore it.
void TMainFrm::FileSaveAs()
{
    m_previousFileName = m_projectFileName;
    m_saveAsPending = true;
    m_projectFileName = kUntitled;
    action("FileSaveItem")->setEnabled(true);
    FileSave();
}

// The command line is opened once: the deferred call clears it before FileOpen runs.
void TMainFrm::LastFileOpen()
{
    if (!m_commandLine.isEmpty()) {
        QTimer::singleShot(kCommandLineDelayMs, this, [this] {
            m_projectFileName = m_commandLine;
            m_commandLine.clear();
            m_openRequest = true;
            FileOpen();
        });
        return;
    }
    const QString caption = action("LastFileOpenItem")->text();
    // A caption of "&1 " or shorter holds no path.
    if (caption.size() <= kRecentPrefix.size()) {
        return; // no project was opened before
    }
    m_previousFileName = m_projectFileName;
    m_projectFileName = caption.mid(kRecentPrefix.size());
    m_openRequest = true;
    FileOpen();
}

void TMainFrm::OpenExample()
{
    // The example only presets the file dialog; the user still chooses the file.
    m_openProposal = exampleProjectPath();
    m_openRequest = false;
    FileOpen();
}

void TMainFrm::SaveBackupSettings()
{
    // A cancelled dialog changes nothing. After OK, the timer is restarted or stopped according to
    // the new settings.
    m_saveBackup->load(m_config);
    if (runDialog(*m_saveBackup) != QDialog::Accepted) {
        return;
    }
    m_saveBackup->store(m_config);
    applyAutoSaveTimer(m_config.autoSave);
}

void TMainFrm::autoSaveTick()
{
    // Skipped while a save is running or while saving is disabled.
    if (m_saving || !saveEnabled()) {
        return;
    }
    FileSave();
}

void TMainFrm::showStartScreen()
{
    const QString caption = action("LastFileOpenItem")->text();
    m_start->setLastFile(caption.mid(kRecentPrefix.size()));
    // The last-file button is enabled only when the recent caption holds a path after the "&1 "
    // prefix.
    m_start->button(TForStart::Choice::LastFile)->setEnabled(caption.size() > kRecentPrefix.size());
    runDialog(*m_start);
    switch (m_start->choice()) {
    case TForStart::Choice::NewFile:
        FileNew();
        break;
    case TForStart::Choice::LastFile:
        LastFileOpen();
        break;
    case TForStart::Choice::OpenFile:
        m_openRequest = false;
        FileOpen();
        break;
    case TForStart::Choice::Example:
        m_projectFileName.clear();
        OpenExample();
        break;
    case TForStart::Choice::None:
        break;
    }
}

} // namespace atelion
