#pragma once

#include <QImage>
#include <QWidget>

// The page bitmap of an editor window: background, border and grid at 1:1 in panel pixels.
namespace atelion {

class PageCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PageCanvas(QWidget *parent = nullptr);

    void setImage(QImage image);
    const QImage &image() const { return m_image; }

signals:
    void pointerMoved(int x, int y);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};

} // namespace atelion
