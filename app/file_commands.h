#pragma once

#include "model/project_file.h"
#include "model/project_lock.h"
#include "platform/file_io.h"

#include <QString>
#include <QStringList>

#include <optional>

class QTimer;

// The file commands of the main window: start-up, New, Open, Save, Save As, the recent file,
// the example library, automatic save, the save and backup settings, and the program
// configuration read at start and written at the end.
namespace atelion {

inline constexpr const char *kOpenHandOff = "Vexmor .OpenFileName:=";
inline constexpr const char *kNewHandOff = "Vexmor .New.FileName:=QVP1.QV3";
inline constexpr const char *kHandOffAnswer = "OK";

class TForSav;
class TForStart;
class TMainFrm;

class FileCommands
{
public:
    explicit FileCommands(TMainFrm &frame);
    ~FileCommands();
    FileCommands(const FileCommands &) = delete;
    FileCommands &operator=(const FileCommands &) = delete;

    // Configuration, stale temporary files, then the project named by `arguments`, the one
    // handed over through the clipboard, or the start screen.
    void startUp(const QStringList &arguments);
    void readConfiguration();
    void writeConfiguration();

    void FileNew();
    void FileOpen();
    // True when the project file was written.
    bool FileSave();
    // True when the project was written under the new name.
    bool FileSaveAs();
    void LastFileOpen();
    void OpenExample();
    void SaveBackupSettings();
    void autoSaveTick();
    void showStartScreen();
    // Closing the window: asks to save a modified project or confirms the exit, then writes
    // the configuration. False when the window stays open.
    bool confirmClose();

    // The picture library follows the project file: attached to its ".PIC" after Open and
    // after a save under a new name; a failure is shown and leaves the editor without pictures.
    void attachPictureLibrary();
    void closePictureLibrary();

    bool autoSaveTimerActive() const;
    int autoSaveInterval() const;
    TForSav *saveBackupDialog() const { return m_saveBackup; }
    // Made on first use: most starts open a project and never show it.
    TForStart *startScreen();
    bool startScreenShown() const;

private:
    void handOffToNewInstance(const QString &clipboardText);
    bool askReplaceExisting(const QString &path);
    bool chooseSaveTarget();
    FileOutcome saveWithSidecars(PageStore &store, SaveOptions options);
    enum class DiskCheck { Save, SaveAs, Stop };
    DiskCheck checkDiskChange();
    bool offerSaveAs(const QString &cause);
    void followProjectFile();
    void removeTemporaryFiles(bool includingClipboardFile);
    void preparePictureLibrary();
    void applyAutoSaveTimer(bool start);
    // A configuration that could not be read leaves the port mapping at its defaults: say so.
    void showConfigurationWarning();

    TMainFrm &m_frame;
    QString m_previousFileName;
    QString m_sidecarSource; // the old name whose databases a Save As copies
    QString m_commandLine;
    QString m_openProposal;
    QString m_startupLastCaption;
    bool m_saveAsPending = false;
    bool m_openRequest = false;
    bool m_saving = false;
    bool m_autoSaving = false;
    ProjectLock m_lock;
    std::optional<FileStamp> m_diskStamp; // the project file as this editor last read or wrote it
    QString m_configurationWarning;
    QTimer *m_saveTimer = nullptr;
    TForSav *m_saveBackup = nullptr;
    TForStart *m_start = nullptr;
};

} // namespace atelion
