/*
 * Runs the file menu and the program's start and end: new, open, save, save as, reopening the last
 * file, the example project, save and backup settings, and exit. Several commands talk to one
 * another through member flags instead of arguments: m_openRequest tells FileOpen to take the path
 * already in the session instead of asking, and m_saveAsPending with m_previousFileName lets Save
 * As fall back to the old name when cancelled. FileSaveAs sets the name to kUntitled and calls
 * FileSave, which asks for a target through chooseSaveTarget. When a project is already open, New
 * and Open start another instance and pass the request through clipboard text, which that
 * instance's startUp reads. The program configuration, the auto-save timer, the picture library,
 * the project file lock and the file's disk stamp are kept in step with each open, save and close.
 */
#include "app/file_commands.h"

#include "app/language_applier.h"
#include "app/main_window.h"
#include "app/page_commands.h"
#include "app/parameter_commands.h"

#include "app/save_backup_dialog.h"
#include "app/start_screen.h"
#include "app/view_commands.h"
#include "editor/page_background.h"
#include "editor/structure_page.h"
#include "model/language_file.h"
#include "model/project_commit.h"
#include "model/project_lock.h"
#include "model/project_file.h"
#include "organs/picture_library.h"
#include "platform/data_dir.h"
#include "platform/file_io.h"
#include "platform/temp_dir.h"
#include "ui/long_work_dialog.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"
#include "ui/wait_cursor.h"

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

// A project with this name has no file yet; FileSave then asks for one and the recent-file entry
// is not updated from it.
const QString kUntitled = QString::fromLatin1(kUntitledProjectName);
// The recent-file action's text is this prefix followed by the path, so the path is the text from
// index 3 on, e.g. "&1 D:/a.QV3" gives "D:/a.QV3".
const QString kRecentPrefix = QStringLiteral("&1 ");
constexpr int kCommandLineDelayMs = 10;
constexpr int kStartScreenDelayMs = 300;

std::filesystem::path toPath(const QString &s)
{
    // The path is built from the UTF-8 bytes that toStdString returns.
    return std::filesystem::path(s.toStdString());
}

QString exampleProjectPath()
{
    return QString::fromStdString((dataDir() / "Examples" / "茶叶整形机.QV3").string());
}

} // namespace

FileCommands::FileCommands(TMainFrm &frame)
    : m_frame(frame), m_saveTimer(new QTimer(&frame)), m_saveBackup(new TForSav(&frame)),
      m_start(new TForStart(&frame))
{
    m_saveTimer->setInterval(kDefaultAutoSaveMinutes * kMillisecondsPerMinute);
    // The frame is the connection's context, so the handler is dropped when the frame is
    // destroyed; the interval set above is replaced by readConfiguration.
    QObject::connect(m_saveTimer, &QTimer::timeout, &frame, [this] { autoSaveTick(); });
    frame.bind("FileNewItem", [this] { FileNew(); });
    // A menu Open clears the request flag so FileOpen asks for a file instead of using the
    // session's name.
    frame.bind("FileOpenItem", [this] {
        m_openRequest = false;
        FileOpen();
    });
    frame.bind("FileSaveItem", [this] { FileSave(); });
    frame.bind("FileSaveAsItem", [this] { FileSaveAs(); });
    frame.bind("LastFileOpenItem", [this] { LastFileOpen(); });
    frame.bind("ExampleOpenItem", [this] { OpenExample(); });
    frame.bind("FileExitItem", [this] { m_frame.close(); });
    frame.bind("SaveBackupItem", [this] { SaveBackupSettings(); });
    deferWindow(QStringLiteral("ForStart"));
}

FileCommands::~FileCommands() = default;

TForStart *FileCommands::startScreen()
{
    // When no start screen exists, a new one is created and translated into the current interface
    // language.
    if (!m_start) {
        m_start = new TForStart(&m_frame);
        m_frame.view().translateNewWindow();
    }
    return m_start;
}

bool FileCommands::startScreenShown() const
{
    return m_start && m_start->isVisible();
}

bool FileCommands::autoSaveTimerActive() const
{
    return m_saveTimer->isActive();
}

int FileCommands::autoSaveInterval() const
{
    return m_saveTimer->interval();
}

// Configuration is read first because the grid, the language, the recent file and the auto-save
// timer all come from it.
void FileCommands::startUp(const QStringList &arguments)
{
    readConfiguration();
    removeTemporaryFiles(false);
    // The arguments are joined with spaces and leading spaces are stripped, e.g. a list of "",
    // "My" and "Proj.QV3" becomes "My Proj.QV3".
    m_commandLine = arguments.join(QLatin1Char(' '));
    while (m_commandLine.startsWith(QLatin1Char(' '))) {
        m_commandLine.remove(0, 1);
    }
    if (!m_commandLine.isEmpty()) {
        // LastFileOpen opens the command-line path 10 ms later, from the event loop.
        LastFileOpen();
    } else {
        QClipboard *clipboard = QApplication::clipboard();
        const QString text = clipboard ? clipboard->text() : QString();
        const QString openPrefix = QString::fromLatin1(kOpenHandOff);
        // Another instance asked this one to open a file: the clipboard is answered with
        // kHandOffAnswer so the request is not taken again, and the path after the prefix is
        // opened without a dialog.
        if (text.startsWith(openPrefix)) {
            clipboard->setText(QString::fromLatin1(kHandOffAnswer));
            m_frame.session().fileName = text.mid(openPrefix.size());
            m_openRequest = true;
            FileOpen();
        } else if (text.startsWith(QString::fromLatin1(kNewHandOff))) {
            clipboard->setText(QString::fromLatin1(kHandOffAnswer));
            FileNew();
        } else {
            // With neither a command line nor a hand-off, the start screen appears 300 ms later.
            QTimer::singleShot(kStartScreenDelayMs, &m_frame, [this] { showStartScreen(); });
        }
    }
    // The language is switched only when the configuration says not Chinese; otherwise it is left
    // as it is.
    if (!m_frame.config().chinese) {
        m_frame.view().setLanguage(Language::English);
    }
    preparePictureLibrary();
}

void FileCommands::preparePictureLibrary()
{
    // The template every new project library is copied from.
    try {
        // A failure is reported, but start-up goes on.
        ensurePictureTemplate();
    } catch (const std::exception &e) {
        showMessage(&m_frame, uiText("无法准备图形库模板: ", "Cannot prepare the picture library "
                                                             "template: ") +
                                  QString::fromUtf8(e.what()));
    }
}

void FileCommands::attachPictureLibrary()
{
    PictureLibrary &library = m_frame.pictures();
    // The state's pointer is cleared first and set again only after the connection succeeds, so on
    // failure no library is published.
    m_frame.state().pictures = nullptr;
    try {
        library.ADOConnected(toPath(m_frame.session().fileName));
        m_frame.state().pictures = &library;
    } catch (const std::exception &e) {
        // On failure the library is closed and the message names the database path derived from
        // the project file, followed by the exception text.
        library.close();
        const QString file =
            QString::fromStdString(pictureDbPathFor(toPath(m_frame.session().fileName)).string());
        showMessage(&m_frame, uiText("图形库无法打开: ", "The picture library cannot be opened: ") +
                                  file + QStringLiteral("\r\r") + QString::fromUtf8(e.what()));
    }
}

void FileCommands::closePictureLibrary()
{
    // The pointer is cleared before closing so the state never points at a closed library.
    m_frame.state().pictures = nullptr;
    m_frame.pictures().close();
}

void FileCommands::readConfiguration()
{
    ProgramConfig current = m_frame.config();
    // On a FileError the result keeps the current values and fileFound stays false, so the
    // defaults below apply.
    ConfigReadResult read{current, false};
    try {
        read = readProgramConfig(programConfigPath(), current);
    } catch (const FileError &e) {
        showMessage(&m_frame, QString::fromStdString(e.what()));
    }
    if (!read.fileFound) {
        // Without a configuration file: the grid colour comes from the window palette, auto-save
        // is on at the default minutes and backup on save is off.
        current.gridColour =
            colourToStore(m_frame.palette().color(QPalette::Inactive, QPalette::Mid));
        current.autoSave = true;
        current.autoSaveMinutes = kDefaultAutoSaveMinutes;
        current.backupOnSave = false;
        read.config = current;
    }
    m_frame.config() = read.config;
    const std::optional<Message> warning = programConfigWarning(programConfigPath());
    m_configurationWarning = warning ? uiText(*warning) : QString();
    showConfigurationWarning();
    m_frame.state().grid = {m_frame.config().gridX, m_frame.config().gridY,
                            m_frame.config().gridColour, m_frame.config().gridShown};
    m_frame.action("N2")->setChecked(m_frame.config().gridShown);
    m_frame.action("N23")->setChecked(m_frame.config().fontOptimisation);
    m_frame.state().fontOptimisation = m_frame.config().fontOptimisation;
    m_frame.action("ChineseItem")->setChecked(m_frame.config().chinese);
    m_frame.action("EnglishItem")->setChecked(!m_frame.config().chinese);
    QAction *recent = m_frame.action("LastFileOpenItem");
    recent->setText(QString::fromStdString(m_frame.config().lastFileCaption));
    recent->setVisible(!m_frame.config().lastFileCaption.empty());
    // Kept so writeConfiguration can write the startup entry back when no named project is open at
    // exit.
    m_startupLastCaption = QString::fromStdString(m_frame.config().lastFileCaption);
    m_saveTimer->setInterval(m_frame.config().autoSaveMinutes * kMillisecondsPerMinute);
    // Without a configuration file the timer waits until the save settings are confirmed.
    applyAutoSaveTimer(read.fileFound && m_frame.config().autoSave);
}

void FileCommands::writeConfiguration()
{
    // The reverse of readConfiguration: checked menu items and the shared grid state are copied
    // back into the configuration before it is written.
    m_frame.config().gridShown = m_frame.action("N2")->isChecked();
    m_frame.config().fontOptimisation = m_frame.action("N23")->isChecked();
    m_frame.config().chinese = m_frame.action("ChineseItem")->isChecked();
    m_frame.config().gridX = m_frame.state().grid.griX;
    m_frame.config().gridY = m_frame.state().grid.griY;
    m_frame.config().gridColour = m_frame.state().grid.colour;
    // Only a real file name becomes the recent entry; with an empty or untitled name the entry
    // read at start-up is written back unchanged.
    const bool named =
        !m_frame.session().fileName.isEmpty() && m_frame.session().fileName != kUntitled;
    m_frame.config().lastFileCaption =
        (named ? kRecentPrefix + m_frame.session().fileName : m_startupLastCaption).toStdString();
    try {
        writeProgramConfig(programConfigPath(), m_frame.config());
    } catch (const std::exception &e) {
        showMessage(&m_frame, QString::fromStdString(e.what()));
    }
}

void FileCommands::showConfigurationWarning()
{
    if (!m_configurationWarning.isEmpty()) {
        // The warning goes to the first status bar field, with a leading space.
        m_frame.setStatusText(0, QLatin1Char(' ') + m_configurationWarning);
    }
}

void FileCommands::applyAutoSaveTimer(bool start)
{
    // The interval is set again on each call, so a changed number of minutes takes effect; start()
    // also restarts a running timer.
    m_saveTimer->setInterval(m_frame.config().autoSaveMinutes * kMillisecondsPerMinute);
    if (start) {
        m_saveTimer->start();
    } else {
        m_saveTimer->stop();
    }
}

void FileCommands::removeTemporaryFiles(bool includingClipboardFile)
{
    try {
        const std::filesystem::path dir = TempDir();
        std::error_code ec;
        // The error_code overload ignores files that are not there.
        std::filesystem::remove(dir / "G1.Temp", ec);
        std::filesystem::remove(dir / "G2.Temp", ec);
        // The multiple-copy clipboard file is removed only when the program ends (confirmClose
        // passes true).
        if (includingClipboardFile) {
            std::filesystem::remove(dir / "MCopy.Temp", ec);
        }
    } catch (const TempDirError &) {
        // Nothing of ours can be there.
    }
}

void FileCommands::handOffToNewInstance(const QString &clipboardText)
{
    if (QClipboard *clipboard = QApplication::clipboard()) {
        // The new instance reads this text from the clipboard in its startUp.
        clipboard->setText(clipboardText);
    }
    startOwnInstance();
}

void FileCommands::FileNew()
{
    // With a project open, New starts another instance and leaves this one as it is.
    if (m_frame.session().open) {
        handOffToNewInstance(QString::fromLatin1(kNewHandOff));
        return;
    }
    {
        // The inner scope ends the settings edit, after commit, before the parameters dialog runs.
        SettingsEdit settings = m_frame.project().editSettings();
        applyNewProjectSettings(settings.store(), makeSuperPassword());
        settings.commit();
    }
    if (!m_frame.params().WorkParameters()) {
        return; // the settings stay filled; nothing else happens
    }
    // Page 1 is made current and the store is emptied from page 1 to kMaxPage, leaving one
    // initialised first page.
    m_frame.mdiArea()->closeAllSubWindows();
    m_frame.state().CurrentPage = 1;
    m_frame.project().reload(
        [](PageStore &store) {
            store.ClearStore(1, kMaxPage);
            store.InitPage(1, kFirstPageName);
        },
        true);
    // The session now has no file: reserved data cleared, lock released, disk stamp dropped so the
    // next save sees no external change, picture library closed.
    m_frame.session().reserved = {};
    m_frame.session().fileName = kUntitled;
    m_lock.release();
    m_diskStamp.reset();
    closePictureLibrary();
    m_frame.ToolbarInitialize();
    m_saveAsPending = false;
    m_frame.pages().PageCountRefresh();
}

void FileCommands::FileOpen()
{
    QString path;
    // A request (command line, clipboard, recent file) already put the path into the session;
    // otherwise the dialog starts at m_openProposal and a cancel leaves everything unchanged.
    if (m_openRequest) {
        path = m_frame.session().fileName;
    } else {
        path = chooseFile(&m_frame,
                          {false, QStringLiteral("打开QV3文件"),
                           QStringLiteral("QV3文件 (*.QV3);;备份文件 (*.BAK);;All Files (*)"),
                           m_openProposal});
        if (path.isEmpty()) {
            return;
        }
        // Remembered so a failed open or a hand-off can put the old name back.
        m_previousFileName = m_frame.session().fileName;
    }
    m_openRequest = true;
    if (m_frame.session().open) {
        m_openRequest = false;
        handOffToNewInstance(QString::fromLatin1(kOpenHandOff) + path);
        // The request paths had already overwritten the session's name, so the old one is
        // restored.
        m_frame.session().fileName = m_previousFileName;
        return;
    }
    m_openRequest = false;
    m_frame.setStatusText(0, uiText(kStatusDecompressing));
    OpenResult result;
    {
        // The scope ends the wait cursor and the progress window before any message appears.
        WaitCursor wait;
        LongWorkProgress progress(&m_frame, uiText("正在打开工程...", "Opening the project..."));
        m_frame.project().reload(
            [&](PageStore &store) { result = openProject(store, toPath(path), progress.reporter()); },
            false);
    }
    if (!result.outcome.ok) {
        // Nothing was opened: the name before (and with it the caption and the recent file
        // written at the end) stays.
        m_frame.session().fileName = m_previousFileName;
        m_frame.clearStatusReady();
        showMessage(&m_frame, uiText(result.outcome.message));
        removeTemporaryFiles(false);
        return;
    }
    // The name must be set before attachPictureLibrary and followProjectFile, which both derive
    // their paths from it.
    m_frame.session().fileName = path;
    attachPictureLibrary();
    followProjectFile();
    m_frame.setStatusText(0, uiText(kStatusOpened));
    showConfigurationWarning();
    m_frame.ToolbarInitialize();
    m_saveAsPending = false;
    m_frame.session().reserved = result.reserved;
    m_frame.params().reloadDeviceLists();
    m_frame.mdiArea()->closeAllSubWindows();
    removeTemporaryFiles(false);
    // The current page changes only when the opened file stored one.
    if (result.currentPage) {
        m_frame.state().CurrentPage = *result.currentPage;
    }
    m_frame.pages().PageCountRefresh();
    if (TStructureP *editor = m_frame.activeEditor()) {
        editor->deselectAll();
    }
}

bool FileCommands::askReplaceExisting(const QString &path)
{
    const QString question =
        uiLanguage() == Language::English
            ? QStringLiteral("File ") + path +
                  QStringLiteral(" already exists.\rDo you want to replace it?")
            : QStringLiteral("文件 ") + path + QStringLiteral(" 已存在。\r要替换它吗？");
    return showMessage(&m_frame, question, MessageIcon::Warning, MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

// Asks for the name of an untitled project and makes it the project file. False when the user
// cancelled (Save As then returns to the previous name).
bool FileCommands::chooseSaveTarget()
{
    // The previous name comes back only during Save As; the lambda always returns false.
    const auto cancel = [this] {
        if (m_saveAsPending) {
            m_saveAsPending = false;
            m_frame.session().fileName = m_previousFileName;
        }
        return false;
    };
    const QString chosen =
        chooseFile(&m_frame, {true, QStringLiteral("保存QV3文件"),
                              QStringLiteral("QV3文件 (*.QV3);;All Files (*)"), kUntitled});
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
    // create_directories reports no error for a folder that already exists.
    std::filesystem::create_directories(target.folder, ec);
    if (ec) {
        showMessage(&m_frame, uiText("无法创建文件夹 ", "Cannot create the folder ") +
                                  QString::fromStdString(target.folder.string()) +
                                  QStringLiteral(": ") + QString::fromStdString(ec.message()));
        return cancel();
    }
    // Save As takes the old name's databases along, in the same change as the project file.
    m_sidecarSource = m_saveAsPending ? m_previousFileName : QString();
    m_saveAsPending = false;
    m_frame.session().fileName = file;
    return true;
}

bool FileCommands::FileSave()
{
    // The automatic save and a nested command must not start a second save inside a running
    // one: it would clear the Save As state of the first.
    if (m_saving || !m_frame.session().open) {
        return false;
    }
    // An untitled project has no file on disk to compare against.
    if (m_frame.session().fileName != kUntitled) {
        switch (checkDiskChange()) {
        case DiskCheck::Save:
            break;
        case DiskCheck::SaveAs:
            return FileSaveAs();
        case DiskCheck::Stop:
            return false;
        }
    }
    m_saving = true;
    // The guard clears m_saving on every return and when an exception leaves the function.
    const struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_saving};

    m_sidecarSource.clear();
    // named is true while the name is still kUntitled, that is on a first save and on Save As,
    // when a target must be chosen.
    const bool named = m_frame.session().fileName == kUntitled;
    if (named && !chooseSaveTarget()) {
        return false;
    }
    m_frame.setStatusText(0, uiText(kStatusCompressing));
    SaveOptions options;
    options.backup = m_frame.config().backupOnSave;
    FileOutcome outcome;
    {
        WaitCursor wait;
        LongWorkProgress progress(&m_frame, uiText("正在保存工程...", "Saving the project..."));
        options.progress = progress.reporter();
        SettingsEdit bookkeeping = m_frame.project().editSettings();
        outcome = saveWithSidecars(bookkeeping.store(), options);
        bookkeeping.keep();
        removeTemporaryFiles(false);
    }
    // The library is reattached after a new target was chosen, whether or not the write then
    // succeeded.
    if (named) {
        attachPictureLibrary(); // the library follows the project's new name
    }
    if (!outcome.ok) {
        // Nothing was written, so the project still counts as modified.
        m_frame.clearStatusReady();
        if (outcome.readOnly) {
            // Cleared early because offerSaveAs may call FileSaveAs, whose FileSave would
            // otherwise stop at the m_saving check; the guard later clears it again.
            m_saving = false; // the Save As offered is a save of its own
            return offerSaveAs(QString::fromStdString(outcome.detail));
        }
        showMessage(&m_frame, uiText(outcome.message));
        return false;
    }
    if (named) {
        followProjectFile();
    }
    // The stamp is taken after writing, so the next save does not mistake this save for another
    // program's change.
    m_diskStamp = fileStamp(toPath(m_frame.session().fileName));
    m_frame.project().setModified(false);
    m_frame.setStatusText(0, uiText(kStatusCompressed));
    return true;
}

// The project file, and on Save As the databases of the old name, land together or not at all.
FileOutcome FileCommands::saveWithSidecars(PageStore &store, SaveOptions options)
{
    const std::filesystem::path file = toPath(m_frame.session().fileName);
    try {
        ProjectCommit commit(file);
        // The old name's databases are copied into the same commit as the project file.
        if (!m_sidecarSource.isEmpty()) {
            copySidecars(toPath(m_sidecarSource), file, commit);
        }
        options.commit = &commit;
        FileOutcome outcome = saveProject(store, file, m_frame.session().reserved, options);
        if (outcome.ok) {
            // commit() runs only when saveProject reports success.
            commit.commit();
        }
        return outcome;
    } catch (const FileError &e) {
        // A FileError becomes a failed outcome with a save-failed message and the raw text as
        // detail.
        return {false, saveFailedMessage(file.string(), e.what()), e.what()};
    }
}

bool FileCommands::FileSaveAs()
{
    // The untitled name forces FileSave to ask for a target; a cancel there puts
    // m_previousFileName back.
    m_previousFileName = m_frame.session().fileName;
    m_saveAsPending = true;
    m_frame.session().fileName = kUntitled;
    return FileSave();
}

// The lock of the project file and what the file looked like when this editor last read or
// wrote it. Another editor on the same project is named at once: the later save of the two
// would otherwise replace the earlier one without a word.
void FileCommands::followProjectFile()
{
    const std::filesystem::path file = toPath(m_frame.session().fileName);
    m_diskStamp = fileStamp(file);
    // take returns the owner only when another editor already holds the lock.
    const std::optional<LockOwner> other = m_lock.take(file);
    if (!other) {
        return;
    }
    const QString who = QString::fromStdString(other->host) + QStringLiteral(", ") +
                        uiText("进程 ", "process ") + QString::number(other->pid);
    showMessage(&m_frame,
                uiText("工程已在另一个编辑器中打开 (", "The project is already open in another "
                                                       "editor (") +
                    who + QStringLiteral("):\r") + m_frame.session().fileName +
                    uiText("\r\r两边都保存时，后保存的会覆盖先保存的。",
                           "\r\rIf both save, the later save replaces the earlier one."),
                MessageIcon::Warning);
}

// A project file written by another program since this editor opened or saved it is not
// overwritten without asking; the automatic save never overwrites it.
FileCommands::DiskCheck FileCommands::checkDiskChange()
{
    const std::optional<FileStamp> now = fileStamp(toPath(m_frame.session().fileName));
    // A file that cannot be stamped (e.g. missing) or whose stamp equals the one from the last
    // read or write is saved without asking; after FileNew the stored stamp is empty.
    if (!now || now == m_diskStamp) {
        return DiskCheck::Save;
    }
    // The automatic save never asks: it leaves the file alone and says so in the status bar.
    if (m_autoSaving) {
        m_frame.setStatusText(0, uiText(" 未自动保存: 文件已被其他程序修改",
                                        " Not saved automatically: the file was changed by "
                                        "another program"));
        return DiskCheck::Stop;
    }
    const QString question =
        m_frame.session().fileName +
        uiText("\r在打开或上次保存之后已被其他程序修改。\r\r"
               "是: 覆盖它    否: 另存为...    取消: 不保存",
               "\rwas changed by another program since it was opened or last saved.\r\r"
               "Yes: overwrite it    No: save as...    Cancel: do not save");
    // Yes overwrites, No goes to Save As, and Cancel or closing the box stops the save.
    switch (showMessage(&m_frame, question, MessageIcon::Question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        return DiskCheck::Save;
    case MessageAnswer::No:
        return DiskCheck::SaveAs;
    default:
        return DiskCheck::Stop;
    }
}

// A file the user may not write stays as it is; the project can still be kept under a new name.
bool FileCommands::offerSaveAs(const QString &cause)
{
    // During an automatic save there is no question; the cause is shown in the status bar.
    if (m_autoSaving) {
        m_frame.setStatusText(0, QLatin1Char(' ') + cause);
        return false;
    }
    const QString question =
        m_frame.session().fileName +
        uiText("\r是只读文件，未被替换。\r\r要另存为其他文件吗？",
               "\ris read-only; it was not replaced.\r\rSave the project under another name?");
    if (showMessage(&m_frame, question, MessageIcon::Warning, MessageButtons::YesNo) !=
        MessageAnswer::Yes) {
        return false;
    }
    return FileSaveAs();
}

void FileCommands::LastFileOpen()
{
    if (!m_commandLine.isEmpty()) {
        // The command-line path is used once: it is cleared before the open, 10 ms later from the
        // event loop.
        QTimer::singleShot(kCommandLineDelayMs, &m_frame, [this] {
            m_frame.session().fileName = m_commandLine;
            m_commandLine.clear();
            m_openRequest = true;
            FileOpen();
        });
        return;
    }
    const QString caption = m_frame.action("LastFileOpenItem")->text();
    // A caption no longer than the prefix, e.g. exactly "&1 ", holds no path.
    if (caption.size() <= kRecentPrefix.size()) {
        return; // no project was opened before
    }
    // Remembered so a failed open or a hand-off restores the current name.
    m_previousFileName = m_frame.session().fileName;
    m_frame.session().fileName = caption.mid(kRecentPrefix.size());
    m_openRequest = true;
    FileOpen();
}

void FileCommands::OpenExample()
{
    // The example path only proposes where the dialog starts; the user still picks the file.
    m_openProposal = exampleProjectPath();
    m_openRequest = false;
    FileOpen();
}

void FileCommands::SaveBackupSettings()
{
    // The dialog is filled from the configuration and writes back only when accepted; unlike
    // start-up, the timer then starts whenever auto-save is on.
    m_saveBackup->load(m_frame.config());
    if (runDialog(*m_saveBackup) != QDialog::Accepted) {
        return;
    }
    m_saveBackup->store(m_frame.config());
    applyAutoSaveTimer(m_frame.config().autoSave);
}

void FileCommands::autoSaveTick()
{
    // Nothing is saved while a save runs or nothing changed; m_autoSaving turns the disk-change
    // and read-only questions into status bar texts.
    if (m_saving || !m_frame.project().modified()) {
        return;
    }
    m_autoSaving = true;
    FileSave();
    m_autoSaving = false;
}

void FileCommands::showStartScreen()
{
    const QString caption = m_frame.action("LastFileOpenItem")->text();
    TForStart *start = startScreen();
    start->setLastFile(caption.mid(kRecentPrefix.size()));
    // The last-file choice is enabled only when the recent caption holds a path.
    start->button(TForStart::Choice::LastFile)->setEnabled(caption.size() > kRecentPrefix.size());
    runDialog(*start);
    switch (start->choice()) {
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
        // The name is emptied first, so FileOpen remembers an empty previous name and a failed
        // open leaves none.
        m_frame.session().fileName.clear();
        OpenExample();
        break;
    case TForStart::Choice::None:
        break;
    }
}

bool FileCommands::confirmClose()
{
    const QString &file = m_frame.session().fileName;
    // Only an enabled save with a file name asks about saving; otherwise the question is only
    // whether to exit.
    if (m_frame.saveEnabled() && !file.isEmpty()) {
        const QString question =
            uiLanguage() == Language::English
                ? QStringLiteral("Do you want to save ") + file + QStringLiteral(" File ？")
                : QStringLiteral("是否保存 ") + file + QStringLiteral(" 文件 ？");
        const MessageAnswer answer =
            showMessage(&m_frame, question, MessageIcon::Question, MessageButtons::YesNoCancel);
        // Closing after "Yes" only when the project really was written.
        if (answer == MessageAnswer::Cancel || (answer == MessageAnswer::Yes && !FileSave())) {
            return false;
        }
    } else if (showMessage(&m_frame, uiText("是否退出程序 ？", "Whether to exit the program?"),
                           MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes) {
        return false;
    }
    // The timer stops first so no automatic save starts during shutdown; the configuration is
    // written while the session still holds the file name for the recent entry.
    m_saveTimer->stop();
    writeConfiguration();
    closePictureLibrary();
    m_lock.release();
    removeTemporaryFiles(true);
    return true;
}

} // namespace atelion
