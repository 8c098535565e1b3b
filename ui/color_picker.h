#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QWidget;

// The small colour picker every colour swatch opens: a grid of standard colours, "其它颜色..."
// for the system colour dialog, and cancel.
namespace atelion {

// Store colours are 0x00BBGGRR.
QColor colorFromStore(std::uint32_t bgr);
std::uint32_t colorToStore(const QColor &color);

class TMyColorFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TMyColorFrm(QWidget *parent = nullptr);

    // Places the picker below the swatch: 2 pixels right of its left edge, 28 pixels below its
    // bottom edge, in the coordinates of the swatch's window.
    void placeBelow(const QWidget *swatch);
    void setCurrent(std::uint32_t colour) { m_current = colour; }
    std::uint32_t current() const { return m_current; }
    // The chosen colour after exec(), nothing when the picker was cancelled.
    std::optional<std::uint32_t> choice() const { return m_choice; }

    // Chooses a standard colour (what a click on the grid does).
    void chooseStandard(int index);
    // "其它颜色...": the system dialog; the picker closes with the current colour either way.
    void chooseOther();

    static const std::uint32_t kStandardColours[48];

private:
    std::uint32_t m_current = 0;
    std::optional<std::uint32_t> m_choice;
};

// Opens the picker for a swatch starting at `colour`; returns the new colour or nothing.
std::optional<std::uint32_t> pickColour(QWidget *swatch, std::uint32_t colour);

} // namespace atelion
