/*
 * Keeps top-level windows inside the available area of their screen. An application-wide event
 * filter catches the Show of each plain window, dialog or tool window that is neither maximised
 * nor full screen. It passes the window to fitToScreen, which measures the frame and lets
 * fittedGeometry shrink and shift the client rectangle.
 */
#include "ui/window_fitting.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace atelion {
namespace {

class WindowFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto *w = static_cast<QWidget *>(object);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
                !w->isMaximized() && !w->isFullScreen()) {
                fitToScreen(*w);
            }
        }
        // Returns false so that the Show event still reaches the window.
        return false;
    }
};

int clampedStart(int start, int length, int areaStart, int areaLength)
{
    // Pulls the start back so the end fits, but never before the area's start: with an area of
    // 0..1000, a length of 300 and a start of 800, the result is 700.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

QRect fittedGeometry(const QRect &geometry, const QMargins &frame, const QSize &minimum,
                     const QRect &area)
{
    const QRect inner = area.marginsRemoved(frame);
    // The minimum size wins over the area, so a window larger than the screen keeps its minimum
    // and starts at the area's edge.
    const QSize size = geometry.size().boundedTo(inner.size()).expandedTo(minimum);
    return {clampedStart(geometry.x(), size.width(), inner.x(), inner.width()),
            clampedStart(geometry.y(), size.height(), inner.y(), inner.height()), size.width(),
            size.height()};
}

void fitToScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen) {
        return;
    }
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
    // Until the window manager has framed the window, the two rectangles agree, so kFrameAllowance
    // is used as the frame.
    const QMargins margins = known.isNull() ? kFrameAllowance : known;
    const QRect fitted =
        fittedGeometry(client, margins, window.minimumSize(), screen->availableGeometry());
    // Only a changed rectangle is set, so a window already inside the area is not touched.
    if (fitted != client) {
        window.setGeometry(fitted);
    }
}

void fitWindowsToScreen(QApplication &app)
{
    // The filter's parent is the application, which owns it.
    app.installEventFilter(new WindowFitter(&app));
}

} // namespace atelion
