/*
 * Command-line verbs are handled without a GUI and return their status directly. Otherwise the
 * application and main window are made and shown, startUp gets the arguments without the program
 * name, the event loop runs, and the glyph icon cache is written after it ends.
 */
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/startup_hooks.h"
#include "platform/file_io.h"
#include "ui/application_setup.h"
#include "ui/icons.h"
#include "ui/window_fitting.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // A save beyond a file-size limit is then reported instead of ending the editor.
    atelion::ignoreFileSizeSignal();
    if (atelion::isCommandLineVerb(argc, argv)) {
        return atelion::runCommandLineVerb(argc, argv);
    }
    atelion::setupHighDpi();
    QApplication app(argc, argv);
    atelion::setupApplication(app);
    atelion::fitWindowsToScreen(app);
    atelion::TMainFrm window;
    window.show();
    window.startUp(QApplication::arguments().mid(1));
    atelion::installStartupHooks(window);
    const int status = app.exec();
    atelion::saveGlyphIconCache();
    return status;
}
