/*
 * A framed panel that its parent window shows on demand. The constructor lays out a bold caption
 * over an empty body layout and starts hidden. open sizes and places the panel, and dragging moves
 * it while keepInside clamps it to the parent.
 */
#include "macro/ui/drag_panel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace atelion {

DragPanel::DragPanel(const char *objectName, const QString &title, QWidget *parent) : QFrame(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    // Always as large as the contents: their texts change with the language.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *caption = new QLabel(title, this);
    caption->setObjectName(QStringLiteral("TitleLabel"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body);
    // Stays hidden until open is called.
    hide();
}

void DragPanel::open()
{
    adjustSize();
    keepInside();
    show();
    raise();
}

void DragPanel::keepInside()
{
    if (!parentWidget()) {
        return;
    }
    // std::max keeps the upper bound at 0 when the panel is larger than its parent, so the panel
    // then sticks to the top-left corner.
    const QSize room = parentWidget()->size() - size();
    move(std::clamp(x(), 0, std::max(0, room.width())),
         std::clamp(y(), 0, std::max(0, room.height())));
}

void DragPanel::mousePressEvent(QMouseEvent *event)
{
    // The grab point is in panel coordinates. mouseMoveEvent subtracts it, so the same spot of the
    // panel stays under the cursor while dragging.
    m_grab = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void DragPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        move(mapToParent(event->position().toPoint() - m_grab));
        keepInside();
    }
    QFrame::mouseMoveEvent(event);
}

} // namespace atelion
