#pragma once

#include <QImage>
#include <QWidget>

// The panel's display, each panel pixel drawn as a square of `scale` screen pixels (no
// smoothing; below 1, smoothed to stay legible); touches come out in panel coordinates.
namespace atelion::sim {

class PanelScreen : public QWidget
{
    Q_OBJECT
public:
    PanelScreen(QSize panelSize, double scale, QWidget *parent = nullptr);

    void show(const QImage &screen);
    const QImage &screen() const { return m_screen; }
    double scale() const { return m_scale; }
    void setScale(double scale);
    QSize panelSize() const { return m_panelSize; }
    QSize sizeHint() const override;

signals:
    void touched(QPoint panelPoint, bool down);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint panelPoint(QPointF screenPoint) const;

    QSize m_panelSize;
    double m_scale;
    QImage m_screen;
};

// The largest whole scale at which a panel of `panel` pixels fits in `room`; when not even 1:1
// fits, the fraction that does.
double fittingScale(QSize panel, QSize room);

} // namespace atelion::sim
