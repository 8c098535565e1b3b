// atelion-sim: runs a compiled download image as the panel would, in a window, or without one
// to write the panel's screen (--snapshot).
#include "model/program_config.h"
#include "platform/file_io.h"
#include "platform/version.h"
#include "sim/core/sim_options.h"
#include "sim/core/sim_session.h"
#include "sim/core/snapshot_target.h"
#include "sim/ui/live_page.h"
#include "sim/core/online_mode.h"
#include "sim/ui/online_start.h"
#include "sim/ui/panel_screen.h"
#include "sim/ui/sim_window.h"
#include "ui/application_setup.h"
#include "ui/ui_text.h"
#include "ui/window_fitting.h"

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>

#include <iostream>

namespace {

using namespace atelion;
using namespace atelion::sim;

// 0 for success, 1 when the image or session is refused, and 2 for a wrong command line, including
// a refused --set or snapshot target.
constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

void writePng(const QImage &image, const std::filesystem::path &out)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw SessionError({"无法生成 PNG", "the screen could not be encoded as PNG"});
    }
    // The PNG is encoded in memory first, so a failed encoding throws before the target file is
    // written.
    writeFileAtomic(out, std::span(reinterpret_cast<const std::uint8_t *>(png.data()),
                                   static_cast<std::size_t>(png.size())));
}

int snapshot(int argc, char **argv, const SimOptions &options)
{
    // Drawing needs a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SimSession session = openSessionFile(options.image);
    applyStartOptions(session, options);
    std::unique_ptr<OnlineMemory> online;
    if (options.online) {
        // A failed online start does not end the snapshot. The refusal and the sent report are
        // printed, and without a memory the run stays offline.
        OnlineStartResult started = startOnline(session, options);
        for (const auto &said : {started.refusal, started.sent}) {
            if (said) {
                std::cerr << "atelion-sim: " << said->en << "\n";
            }
        }
        online = std::move(started.memory);
    }
    if (online) {
        runOnlineFor(session, *online, options.runMs,
                     [](const Message &m) { std::cerr << "atelion-sim: " << m.en << "\n"; });
    } else {
        runFor(session, options.runMs);
    }
    const ImagePictures pictures(session.project.pictures);
    const QImage screen = renderLivePage(*session.panel, *session.store, pictures);
    // A scale of 0 counts as 1 in a snapshot.
    const int scale = std::max(1, options.scale);
    // Whole panel pixels, unsmoothed, as the window shows them.
    writePng(scale == 1 ? screen : screen.scaled(screen.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation),
             *options.snapshot);
    return kExitOk;
}

// Takes the interface language from the program's configuration; any failure reading it gives
// Chinese.
Language interfaceLanguage()
{
    try {
        return readProgramConfig(programConfigPath(), {}).config.chinese ? Language::Chinese
                                                                        : Language::English;
    } catch (const std::exception &) {
        return Language::Chinese;
    }
}

int window(int argc, char **argv, const SimOptions &options)
{
    QApplication app(argc, argv);
    setupApplication(app);
    fitWindowsToScreen(app);
    setUiLanguage(options.language.value_or(interfaceLanguage()));
    SimSession session = openSessionFile(options.image);
    applyStartOptions(session, options);
    // The clock runs before the window is shown, so with --run the window opens on a panel already
    // advanced.
    runFor(session, options.runMs);
    const ImagePictures pictures(session.project.pictures);
    SimWindow w(*session.panel, *session.store, session.naming, pictures, std::max(1, options.scale));
    // Only without --scale does the window fit itself into the primary screen's available area,
    // and only when a screen exists.
    if (options.scale == 0 && QGuiApplication::primaryScreen() != nullptr) {
        w.fitInto(QGuiApplication::primaryScreen()->availableGeometry());
    }
    new OnlineStart(session, options, w);
    w.show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    SimOptions options;
    try {
        // argv[0] is dropped; only the options go to the parser.
        options = parseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError &e) {
        std::cerr << "atelion-sim: " << e.what() << "\n" << kSimUsage;
        return kExitUsage;
    }
    if (options.help) {
        std::cout << kSimUsage;
        return kExitOk;
    }
    if (options.version) {
        std::cout << versionLine("atelion-sim") << "\n";
        return kExitOk;
    }
    // The snapshot target is checked before Qt starts or the image is read, and a refused target
    // ends with the usage code.
    if (options.snapshot) {
        if (const auto refused = snapshotTargetRefusal(options.image, *options.snapshot)) {
            std::cerr << "atelion-sim: " << refused->en << "\n";
            return kExitUsage;
        }
    }
    // Qt gets only the program name, so it never interprets the simulator's options.
    int qtArgc = 1; // the program's own arguments are not Qt's
    try {
        return options.snapshot ? snapshot(qtArgc, argv, options) : window(qtArgc, argv, options);
    } catch (const StartOptionError &e) {
        std::cerr << "atelion-sim: " << e.message.en << "\n";
        return kExitUsage;
    } catch (const SessionError &e) {
        std::cerr << "atelion-sim: " << e.message.en << "\n";
        return kExitRefused;
    } catch (const std::exception &e) {
        std::cerr << "atelion-sim: " << e.what() << "\n";
        return kExitRefused;
    }
}
