#include "editor/page_shapes.h"

#include "organs/organ_geometry.h"

#include <QPaintEvent>
#include <QPainter>

namespace atelion {

OrganPreview::OrganPreview(int slot, QWidget *parent) : QWidget(parent), m_slot(slot)
{
    setObjectName(QStringLiteral("NImage%1").arg(slot));
    setCursor(Qt::SizeAllCursor);
    setMouseTracking(true);
}

void OrganPreview::setImage(QImage image)
{
    m_image = std::move(image);
    // A transparent organ shows the page and the organs below it: those must be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_image.hasAlphaChannel());
    update();
}

void OrganPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
}

DottedFrame::DottedFrame(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void DottedFrame::setOutlineVisible(bool visible)
{
    m_outline = visible;
    update();
}

void DottedFrame::paintEvent(QPaintEvent *)
{
    if (!m_outline || width() < 1 || height() < 1) {
        return;
    }
    // Black dots on a white line: one of the two stands out on any page colour.
    QPainter painter(this);
    const QRect outline(0, 0, width() - 1, height() - 1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(outline);
}

SquareShape::SquareShape(QWidget *parent) : QWidget(parent), m_fill(Qt::darkBlue)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kHandleSize, kHandleSize);
    hide();
}

void SquareShape::setFill(const QColor &fill)
{
    if (fill != m_fill) {
        m_fill = fill;
        update();
    }
}

void SquareShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
}

} // namespace atelion
