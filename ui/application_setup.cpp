#include "ui/application_setup.h"

#include <QApplication>
#include <QFont>

namespace atelion {

void setupApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("Vexmor"));
    app.setOrganizationName(QStringLiteral("Atelion"));
    for (const char *family : {"AR PL UMing CN", "AR PL UMing TW", "AR PL UMing HK"}) {
        QFont::insertSubstitution(QStringLiteral("宋体"), QString::fromLatin1(family));
    }
}

} // namespace atelion
