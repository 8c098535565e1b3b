#include "ui/color_swatch.h"

#include "ui/color_picker.h"

#include <QMouseEvent>

namespace atelion {

ColorSwatch::ColorSwatch(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumSize(48, 20);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setColour(0);
}

void ColorSwatch::setColour(std::uint32_t colour)
{
    m_colour = colour & 0xFFFFFF;
    QPalette p = palette();
    p.setColor(QPalette::Window, colorFromStore(m_colour));
    setPalette(p);
    emit colourChanged(m_colour);
}

void ColorSwatch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        if (const auto chosen = pickColour(this, m_colour)) {
            setColour(*chosen);
        }
    }
    QFrame::mousePressEvent(event);
}

} // namespace atelion
