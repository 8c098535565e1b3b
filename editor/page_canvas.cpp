/*
 * A widget that shows one page image at its own size. It reports pointer moves and left
 * double-clicks as signals.
 */
#include "editor/page_canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace atelion {

PageCanvas::PageCanvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    // The image always covers the widget, because setImage fixes the widget size to it. So Qt need
    // not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageCanvas::setImage(QImage image)
{
    m_image = std::move(image);
    setFixedSize(m_image.size());
    update();
}

void PageCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void PageCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit pointerMoved(p.x(), p.y());
    // The event still goes to the base class after the signal.
    QWidget::mouseMoveEvent(event);
}

void PageCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace atelion
