/*
 * A fixed-size widget that paints the last image handed to show(), scaled by m_scale, and turns
 * mouse presses and releases into touched() signals in panel pixels.
 */
#include "sim/ui/panel_screen.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace atelion::sim {

namespace {

constexpr double kSmallestScale = 0.1; // a panel drawn smaller is no longer readable

} // namespace

PanelScreen::PanelScreen(QSize panelSize, double scale, QWidget *parent)
    : QWidget(parent), m_panelSize(panelSize), m_scale(1)
{
    setObjectName("PanelScreen");
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setScale(scale);
}

void PanelScreen::setScale(double scale)
{
    m_scale = std::max(kSmallestScale, scale);
    // The widget is exactly the scaled panel: 320x240 at scale 2 is 640x480.
    setFixedSize(sizeHint());
    update();
}

QSize PanelScreen::sizeHint() const
{
    return (QSizeF(m_panelSize) * m_scale).toSize();
}

void PanelScreen::show(const QImage &screen)
{
    m_screen = screen;
    update();
}

void PanelScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_scale < 1);
    painter.fillRect(rect(), Qt::black);
    if (!m_screen.isNull()) {
        // The image is scaled by its own size, so an image smaller than the panel leaves black
        // around it.
        painter.drawImage(QRect(QPoint(0, 0), (QSizeF(m_screen.size()) * m_scale).toSize()), m_screen);
    }
}

QPoint PanelScreen::panelPoint(QPointF screenPoint) const
{
    // Flooring maps screen pixels 0 to 1.99 at scale 2 to panel pixel 0, and keeps a point just
    // left of the widget at -1 rather than 0.
    return {static_cast<int>(std::floor(screenPoint.x() / m_scale)),
            static_cast<int>(std::floor(screenPoint.y() / m_scale))};
}

void PanelScreen::mousePressEvent(QMouseEvent *event)
{
    emit touched(panelPoint(event->position()), true);
}

void PanelScreen::mouseReleaseEvent(QMouseEvent *event)
{
    emit touched(panelPoint(event->position()), false);
}

double fittingScale(QSize panel, QSize room)
{
    if (panel.isEmpty()) {
        return 1;
    }
    const double fits = std::min(static_cast<double>(room.width()) / panel.width(),
                                 static_cast<double>(room.height()) / panel.height());
    // A 320x240 panel in 1000x700 fits 2.9 times and gets 2; in 200x200 it fits 0.625 times and
    // gets that, never less than 0.1.
    return fits >= 1 ? std::floor(fits) : std::max(kSmallestScale, fits);
}

} // namespace atelion::sim
