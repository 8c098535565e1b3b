#include "app/external_programs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace atelion {
namespace {

bool startFirstOf(const QStringList &programs)
{
    for (const QString &p : programs) {
        const QString path = QStandardPaths::findExecutable(p);
        if (!path.isEmpty()) {
            return QProcess::startDetached(path, {});
        }
    }
    return false;
}

} // namespace

bool startCalculator()
{
    return startFirstOf({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                         QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                         QStringLiteral("xcalc")});
}

bool startPaintProgram()
{
    return startFirstOf({QStringLiteral("pinta"), QStringLiteral("kolourpaint"),
                         QStringLiteral("mtpaint"), QStringLiteral("gimp")});
}

} // namespace atelion
