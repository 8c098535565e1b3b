#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// The small controls that lie on a page editor's canvas. They only paint; the editor window
// filters their mouse events and decides what a press, a drag or a double-click does.
namespace atelion {

// "NImage" + slot: one organ's image at the organ's geometry.
class OrganPreview : public QWidget
{
    Q_OBJECT
public:
    OrganPreview(int slot, QWidget *parent);

    int slot() const { return m_slot; }
    void setImage(QImage image);
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_slot;
    QImage m_image;
};

// Shape1 (the selection frame, also the placement frame) and AreaChecked (the rubber band and
// the group frame): a dotted black and white outline over what lies below.
class DottedFrame : public QWidget
{
    Q_OBJECT
public:
    explicit DottedFrame(QWidget *parent);
    void setOutlineVisible(bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_outline = true;
};

// Shape2 .. Shape9 and the group markers: filled 5 x 5 squares.
class SquareShape : public QWidget
{
    Q_OBJECT
public:
    explicit SquareShape(QWidget *parent);
    void setFill(const QColor &fill);
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};

} // namespace atelion
