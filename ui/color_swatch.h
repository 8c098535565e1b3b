#pragma once

#include <QFrame>

#include <cstdint>

// A colour swatch of a dialog: shows and keeps a colour; a click, or Space while it has the
// keyboard focus (it lies in the tab order), opens the colour picker below it.
namespace atelion {

class ColorSwatch : public QFrame
{
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    std::uint32_t colour() const { return m_colour; } // 0x00BBGGRR
    void setColour(std::uint32_t colour);

signals:
    void colourChanged(std::uint32_t colour);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void chooseColour();

    std::uint32_t m_colour = 0;
};

} // namespace atelion
