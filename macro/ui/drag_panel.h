#pragma once

#include <QFrame>
#include <QPoint>

class QVBoxLayout;

// A raised panel inside a window with a title line; it can be dragged by its background and
// stays inside its parent.
namespace atelion {

class DragPanel : public QFrame
{
    Q_OBJECT
public:
    DragPanel(const char *objectName, const QString &title, QWidget *parent);

    QVBoxLayout *body() const { return m_body; }
    // Shows the panel on top of its siblings, inside the parent.
    void open();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void keepInside();

    QVBoxLayout *m_body = nullptr;
    QPoint m_grab;
};

} // namespace atelion
