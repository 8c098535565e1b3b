/*
 * Reads three environment variables for scripted runs and does nothing when none is set. Otherwise
 * it polls until the main window has an open project with an active editor, or has shown its start
 * screen, or until twenty seconds pass. It then applies the requested organ selection. Finally it
 * either quits at once or waits for the start screen's animation to settle, takes a screenshot and
 * quits.
 */
#include "app/startup_hooks.h"

#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/start_screen.h"
#include "editor/structure_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <memory>
#include <vector>

namespace atelion {
namespace {

constexpr int kPollMilliseconds = 5;
constexpr int kGiveUpMilliseconds = 20000;
constexpr int kSettleMilliseconds = 800; // the start screen's opening animation has ended

bool startUpComplete(TMainFrm &window)
{
    return (window.projectOpen() && window.activeEditor() != nullptr) ||
           window.files().startScreenShown();
}

void takeScreenshot(TMainFrm &window, const QString &file)
{
    QPixmap picture;
    // The offscreen platform has no desktop to grab, and a null grab from the screen also falls
    // back to rendering the window itself.
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && window.screen()) {
        picture = window.screen()->grabWindow(0);
    }
    if (picture.isNull()) {
        picture = window.grab();
    }
    picture.save(file);
}

} // namespace

void installStartupHooks(TMainFrm &window)
{
    const QString screenshot = qEnvironmentVariable("ATELION_SCREENSHOT");
    const bool quit = qEnvironmentVariableIntValue("ATELION_QUIT_AFTER_START") != 0;
    // One slot is selected as a click would; several ("3,7") are picked into a group.
    std::vector<int> select;
    for (const QString &slot : qEnvironmentVariable("ATELION_SELECT_SLOT").split(u',', Qt::SkipEmptyParts)) {
        // toInt gives 0 for an entry that is not a number, so such an entry becomes slot 0.
        select.push_back(slot.toInt());
    }
    if (screenshot.isEmpty() && !quit && select.empty()) {
        return;
    }
    auto *poll = new QTimer(&window);
    // Shared so that the copy of the clock held by the lambda keeps running from this start.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, &window, [=, &window] {
        // After twenty seconds the hooks run anyway, on whatever the window shows by then.
        if (!startUpComplete(window) && started->elapsed() < kGiveUpMilliseconds) {
            return;
        }
        poll->stop();
        if (TStructureP *editor = window.activeEditor(); editor && !select.empty()) {
            if (select.size() == 1) {
                editor->selectOrgan(select.front());
            } else {
                for (int slot : select) {
                    editor->pickOrgan(slot);
                }
            }
        }
        // A selection alone leaves the program running for the script to drive.
        if (screenshot.isEmpty() && !quit) {
            return;
        }
        const auto finish = [&window, screenshot] {
            if (!screenshot.isEmpty()) {
                takeScreenshot(window, screenshot);
            }
            QCoreApplication::exit(0);
        };
        if (screenshot.isEmpty()) {
            finish();
        } else {
            // The delay lets the start screen's opening animation finish before the picture is
            // taken.
            QTimer::singleShot(kSettleMilliseconds, &window, finish);
        }
    });
    poll->start(kPollMilliseconds);
}

} // namespace atelion
