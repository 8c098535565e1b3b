#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QApplication;
class QWidget;

// Every window opens within the screen's available area: larger than the area, it shrinks to
// it (down to its minimum size); partly outside, it moves in. Small screens (1366 x 768 laptops)
// and large fonts otherwise push buttons below the bottom edge.
namespace atelion {

// Title bar and borders the window manager adds, while they are not known yet.
inline constexpr QMargins kFrameAllowance{4, 32, 4, 4};

// Where a window of `geometry` (client area) with `frame` margins goes within `area`.
QRect fittedGeometry(const QRect &geometry, const QMargins &frame, const QSize &minimum,
                     const QRect &area);

// Fits `window` to its screen's available area now.
void fitToScreen(QWidget &window);

// Fits every top-level window of the program when it is shown.
void fitWindowsToScreen(QApplication &app);

} // namespace atelion
