/*
 * Shows a stored colour as the frame's filled background and lets the user change it. A left click
 * or a plain Space press calls chooseColour, which asks pickColour and passes any result to
 * setColour. setColour keeps only the low 24 bits, repaints through the palette's Window role, and
 * emits colourChanged on every call, whether or not the colour changed.
 */
#include "ui/color_swatch.h"

#include "ui/color_picker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace atelion {

ColorSwatch::ColorSwatch(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumSize(48, 20);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setColour(0);
}

void ColorSwatch::setColour(std::uint32_t colour)
{
    // Example: 0xFF123456 is kept as 0x123456.
    m_colour = colour & 0xFFFFFF;
    QPalette p = palette();
    p.setColor(QPalette::Window, colorFromStore(m_colour));
    setPalette(p);
    emit colourChanged(m_colour);
}

void ColorSwatch::chooseColour()
{
    // An empty result leaves the colour as it was.
    if (const auto chosen = pickColour(this, m_colour)) {
        setColour(*chosen);
    }
}

void ColorSwatch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        chooseColour();
    }
    QFrame::mousePressEvent(event);
}

void ColorSwatch::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeated Space goes on to QFrame, so holding the key opens the picker once.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        !event->isAutoRepeat()) {
        chooseColour();
        return;
    }
    QFrame::keyPressEvent(event);
}

// The focus shows as the style's focus rectangle inside the frame.
void ColorSwatch::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Inset by 2 px so the rectangle stays clear of the sunken frame.
    option.rect = contentsRect().adjusted(2, 2, -2, -2);
    // Tells the style the swatch colour it draws over.
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

} // namespace atelion
