#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPrinter;
class QUrl;

// The main window's commands that hand work to the compiler, the download, the firmware
// upgrade and to other programs: download, simulation, the customer update package, firmware
// upgrade, help, print, picture export and the about box.
namespace atelion {

class TAboutBox;
class TCompileCheckFrm;
class TDownloadForm;
class TFirmwareFrm;
class TMainFrm;

// The outside world of these commands; tests replace the members.
struct DesktopServices
{
    std::function<bool(const QUrl &)> openUrl;
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;
};

class ApplicationCommands
{
public:
    explicit ApplicationCommands(TMainFrm &frame);
    ~ApplicationCommands();
    ApplicationCommands(const ApplicationCommands &) = delete;
    ApplicationCommands &operator=(const ApplicationCommands &) = delete;

    void Download();
    // Offline simulation (F9), and online (F10) on the device at the configured port.
    void Simulation();
    void OnlineSimulation();
    void UpdatePackage();
    void FirmwareUpgrade();
    void HelpTopics();
    void Print();
    void PrinterSetup();
    void ExportPicture();
    void About();

    // The checks every compiling command makes first, then the compile into memory; the image
    // (also written to TempDir/QV.bin for the simulator) or nothing when a check or the
    // compile stopped the command.
    std::optional<std::vector<std::uint8_t>> checkAndCompile();
    // Runs the compile check; false when its window is visible afterwards.
    bool StartCheck();

    TCompileCheckFrm *compileCheckWindow();
    // The compile check window follows a language switch (when it exists).
    void retranslate();
    TDownloadForm *downloadForm();
    TFirmwareFrm *firmwareForm();
    TAboutBox *aboutBox();
    DesktopServices &desktop() { return m_desktop; }
    // Where the simulator and the updater are looked for (the editor's own folder).
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }

    // Prints `image` scaled to the page on `printer`; false with nothing printed when the
    // printer cannot start.
    static bool printImage(QPrinter &printer, const QImage &image);
    // What Print puts on paper: the active page as `atelion --render` draws it; empty without
    // an active editor.
    QImage printout();
    QPrinter &printer();

private:
    std::optional<std::vector<std::uint8_t>> compileImage();
    void writeBackCompilerChanges(const class PageStore &compiled);
    void reportCompileFailure(const struct BuildResult &result);
    bool writeUpdatePackage(const QString &folder, const QString &updater,
                            const std::vector<std::uint8_t> &image);
    QString besideProgram(const QString &name) const;
    void startSimulator(bool online);
    // The image of the active editor's page, without selection; empty without an editor.
    QImage editorImage();
    void preparePrinter();

    TMainFrm &m_frame;
    TCompileCheckFrm *m_check = nullptr;
    TDownloadForm *m_download = nullptr;
    TFirmwareFrm *m_firmware = nullptr;
    TAboutBox *m_about = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    DesktopServices m_desktop;
    QString m_programFolder;
};

} // namespace atelion
