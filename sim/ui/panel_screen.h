#pragma once

#include <QImage>
#include <QWidget>

// The panel's display, each panel pixel drawn as a square of `scale` screen pixels (no
// smoothing); touches come out in panel coordinates.
namespace atelion::sim {

class PanelScreen : public QWidget
{
    Q_OBJECT
public:
    PanelScreen(QSize panelSize, int scale, QWidget *parent = nullptr);

    void show(const QImage &screen);
    const QImage &screen() const { return m_screen; }
    int scale() const { return m_scale; }
    QSize sizeHint() const override;

signals:
    void touched(QPoint panelPoint, bool down);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSize m_panelSize;
    int m_scale;
    QImage m_screen;
};

// The largest whole scale at which a panel of `panel` pixels fits in `room`, at least 1.
int fittingScale(QSize panel, QSize room);

} // namespace atelion::sim
