/*
 * Sets the program's name, icon and font substitutes on the application object; setupHighDpi is
 * separate because Qt takes the rounding policy only before QApplication is constructed.
 */
#include "ui/application_setup.h"

#include "ui/icons.h"

#include <QApplication>
#include <QFont>

namespace atelion {

void setupHighDpi()
{
    // A policy already set by the user in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR_ROUNDING_POLICY")) {
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::Round);
    }
}

void setupApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("Vexmor"));
    app.setOrganizationName(QStringLiteral("Atelion"));
    // The launcher entry atelion.desktop: the desktop groups the windows under its icon.
    app.setDesktopFileName(QStringLiteral("atelion"));
    app.setWindowIcon(applicationIcon());
    // All three families are added as substitutes, tried in this order.
    for (const char *family : {"AR PL UMing CN", "AR PL UMing TW", "AR PL UMing HK"}) {
        QFont::insertSubstitution(QStringLiteral("宋体"), QString::fromLatin1(family));
    }
}

} // namespace atelion
