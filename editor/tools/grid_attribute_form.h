#pragma once

#include "editor/editor_state.h"
#include "ui/edit_dialog.h"

class QSpinBox;

// 格栅属性: the spacing and colour of the editor's grid dots.
namespace atelion {

class ColorSwatch;

class TGriAttribute : public EditDialog
{
    Q_OBJECT
public:
    explicit TGriAttribute(QWidget *parent = nullptr);

    void load(const GridAttributes &grid);
    // Writes the three values; whether the grid is shown stays as it is.
    void store(GridAttributes &grid) const;
    std::optional<Refusal> validate() const override { return std::nullopt; }

    QSpinBox *GriX() const { return m_griX; }
    QSpinBox *GriY() const { return m_griY; }
    ColorSwatch *GriColor() const { return m_colour; }

private:
    QSpinBox *m_griX = nullptr;
    QSpinBox *m_griY = nullptr;
    ColorSwatch *m_colour = nullptr;
};

} // namespace atelion
