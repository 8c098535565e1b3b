/*
 * A QLabel whose layout minimum width is the given value rather than the text's width. It paints
 * its own text, elided in the middle to the contents width, and sets the full text as tooltip only
 * while part of it is cut.
 */
#include "ui/elided_label.h"

#include <QPainter>

namespace atelion {

ElidedLabel::ElidedLabel(int minimumWidth, QWidget *parent)
    : QLabel(parent), m_minimumWidth(minimumWidth)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const
{
    // The height stays QLabel's own; only the width floor is replaced.
    return {m_minimumWidth, QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

// A new text or width repaints: the tooltip follows here.
void ElidedLabel::paintEvent(QPaintEvent * /*event*/)
{
    const QString shown = shownText();
    setToolTip(shown == text() ? QString() : text());
    QPainter painter(this);
    drawFrame(&painter);
    painter.drawText(contentsRect(), static_cast<int>(alignment()), shown);
}

} // namespace atelion
