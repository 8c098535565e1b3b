// Windows open within the screen's available area: moved in, shrunk, or at least at its start.
#include "ui/window_fitting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>

namespace atelion::test {
namespace {

TEST(WindowFitting, aWindowIsMovedOrShrunkIntoTheArea)
{
    const QRect area(0, 0, 1366, 768);
    // Geometry is the inner area; the frame adds 4 pixels left, right and below and 32 above.
    const QMargins frame(4, 32, 4, 4);
    struct Case
    {
        const char *name;
        QRect geometry;
        QSize minimum;
        QRect expected;
    };
    // Worked numbers: 768 - 4 - 560 = 204 moves the bottom case up, 1366 - 4 - 600 = 762 moves the
    // right case left, 768 - 32 - 4 = 732 is the shrunk height, and a 900 minimum cannot shrink,
    // so it starts at the top frame, 32.
    const Case cases[] = {
        {"fits: stays", {100, 100, 600, 400}, {}, {100, 100, 600, 400}},
        {"below the bottom edge: moves up", {100, 500, 760, 560}, {}, {100, 204, 760, 560}},
        {"right of the edge: moves left", {1000, 50, 600, 400}, {}, {762, 50, 600, 400}},
        {"above and left of the area: moves in", {-50, -20, 300, 200}, {}, {4, 32, 300, 200}},
        {"taller than the area: shrinks", {0, 0, 800, 1000}, {}, {4, 32, 800, 732}},
        {"minimum beyond the area: keeps it, at the start",
         {200, 200, 400, 900},
         {400, 900},
         {200, 32, 400, 900}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fittedGeometry(c.geometry, frame, c.minimum, area), c.expected);
    }
}

TEST(WindowFitting, aShownDialogLandsInsideTheAvailableArea)
{
    fitWindowsToScreen(*qApp);
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    // Placed 50 pixels above the area's bottom, so showing must move it up; half the area always
    // fits, so the size must stay.
    dialog.setGeometry(area.left() + 10, area.bottom() - 50, area.width() / 2, area.height() / 2);
    dialog.show();
    EXPECT_TRUE(area.contains(dialog.geometry())) << dialog.geometry().y();
    EXPECT_EQ(dialog.size(), QSize(area.width() / 2, area.height() / 2));
}

} // namespace
} // namespace atelion::test
