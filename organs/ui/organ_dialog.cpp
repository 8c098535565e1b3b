/*
 * Moves a dialog to the horizontal centre of its screen and raises it above the vertical centre.
 */
#include "organs/ui/organ_dialog.h"

#include <QGuiApplication>
#include <QScreen>

namespace atelion {

namespace {
constexpr int kAboveCentre = 100;
}

void placeAboveCentre(QWidget *dialog)
{
    const QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QSize s = screen->size();
    // The frame size includes the title bar. A 400-high frame on a 1080-high screen lands at y =
    // 340 − 100 = 240.
    const QSize d = dialog->frameGeometry().size();
    dialog->move((s.width() - d.width()) / 2, (s.height() - d.height()) / 2 - kAboveCentre);
}

} // namespace atelion
