/*
 * Starts a desktop helper by trying a fixed list of executable names in order of preference,
 * looking each one up on the search path and starting it detached from this process. The kind of
 * program and the reason go into a message box over the parent when nothing could be started.
 */
#include "app/external_programs.h"

#include "model/message.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace atelion {
namespace {

const Message kCalculator{"计算器", "The calculator"};
const Message kPaintProgram{"画图程序", "The paint program"};

// The first name that resolves to an executable decides: if starting it fails, the later names are
// not tried. E.g. if gnome-calculator is missing and kcalc is found but fails to start, galculator
// is never tried.
bool startFirstOf(QWidget *parent, const Message &what, const QStringList &programs)
{
    for (const QString &p : programs) {
        const QString path = QStandardPaths::findExecutable(p);
        if (path.isEmpty()) {
            continue;
        }
        if (QProcess::startDetached(path, {})) {
            return true;
        }
        showMessage(parent, uiText(what) + uiText(" 无法启动: ", " could not be started: ") + path);
        return false;
    }
    // Reached only when no name resolved; the message lists every name, joined with ", ".
    const QString names = programs.join(QStringLiteral(", "));
    showMessage(parent, uiText(what) + uiText(" 无法启动: 没有安装以下任何一个程序: ",
                                             " could not be started: none of these programs is "
                                             "installed: ") +
                            names);
    return false;
}

} // namespace

bool startCalculator(QWidget *parent)
{
    return startFirstOf(parent, kCalculator,
                        {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                         QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                         QStringLiteral("xcalc")});
}

bool startPaintProgram(QWidget *parent)
{
    return startFirstOf(parent, kPaintProgram,
                        {QStringLiteral("pinta"), QStringLiteral("kolourpaint"),
                         QStringLiteral("mtpaint"), QStringLiteral("gimp")});
}

} // namespace atelion
