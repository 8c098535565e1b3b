#include "app/main_window.h"
#include "app/startup_hooks.h"
#include "ui/application_setup.h"
#include "ui/icons.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    atelion::setupApplication(app);
    atelion::TMainFrm window;
    window.show();
    window.startUp(QApplication::arguments().mid(1));
    atelion::installStartupHooks(window);
    const int status = app.exec();
    atelion::saveGlyphIconCache();
    return status;
}
