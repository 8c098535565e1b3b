#include "sim/ui/panel_screen.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace atelion::sim {

PanelScreen::PanelScreen(QSize panelSize, int scale, QWidget *parent)
    : QWidget(parent), m_panelSize(panelSize), m_scale(std::max(1, scale))
{
    setObjectName("PanelScreen");
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PanelScreen::sizeHint() const
{
    return m_panelSize * m_scale;
}

void PanelScreen::show(const QImage &screen)
{
    m_screen = screen;
    update();
}

void PanelScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(rect(), Qt::black);
    if (!m_screen.isNull()) {
        painter.drawImage(QRect(QPoint(0, 0), m_screen.size() * m_scale), m_screen);
    }
}

void PanelScreen::mousePressEvent(QMouseEvent *event)
{
    emit touched(event->position().toPoint() / m_scale, true);
}

void PanelScreen::mouseReleaseEvent(QMouseEvent *event)
{
    emit touched(event->position().toPoint() / m_scale, false);
}

int fittingScale(QSize panel, QSize room)
{
    if (panel.isEmpty()) {
        return 1;
    }
    return std::max(1, std::min(room.width() / panel.width(), room.height() / panel.height()));
}

} // namespace atelion::sim
