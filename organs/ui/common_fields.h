#pragma once

#include "model/page_store.h"

#include <QString>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QWidget;

// The attributes every organ has: position ("位置": left, top, lock) and size and colours
// ("特性": width, height, background, foreground), limited by the page editor's canvas.
namespace atelion {

class ColorSwatch;

class CommonFields
{
public:
    // The colour labels are "背景:" and "前景:" unless the dialog names them otherwise.
    CommonFields(const QString &backLabel, const QString &frontLabel);

    QGroupBox *positionGroup() const { return m_position; }
    QGroupBox *propertyGroup() const { return m_property; }

    void load(const PageStore &store, int page, int slot, Size canvas);
    void store(PageStore &store, int page, int slot) const;

    // Shapes may be as small as 2 x 2; other organs 8 x 8.
    void setMinimumSize(int minimum) { m_minSize = minimum; }
    // The picture organ's size is its picture's: shown as it is, never limited by the canvas
    // (that would store a size the picture does not have), and not editable.
    void setSizeFromPicture();
    void setSize(int width, int height);
    // A dialog without a colour hides its row; the colour is stored back as it was loaded.
    void hideColourRows(bool back, bool front);
    // The line's dialog shows its end points in the geometry fields and leaves its stored
    // position and size to the page editor.
    void setGeometryStored(bool stored) { m_geometryStored = stored; }
    // Left, top, width, height: the labels and the spins.
    std::array<QLabel *, 4> geometryLabels() const { return m_geometryLabels; }
    std::array<QSpinBox *, 4> geometrySpins() const { return {m_left, m_top, m_width, m_height}; }

private:
    QGroupBox *m_position = nullptr;
    QGroupBox *m_property = nullptr;
    QSpinBox *m_left = nullptr;
    QSpinBox *m_top = nullptr;
    QCheckBox *m_locked = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    ColorSwatch *m_back = nullptr;
    ColorSwatch *m_front = nullptr;
    QLabel *m_backLabel = nullptr;
    QLabel *m_frontLabel = nullptr;
    std::array<QLabel *, 4> m_geometryLabels{};
    int m_minSize = 8;
    bool m_sizeFromPicture = false;
    bool m_geometryStored = true;
};

// Slot texts as the controls show them (GBK in the store).
QString slotText(const PageStore &store, int page, TextColumn column, int slot);
// Stored cut to the column's capacity, never splitting a double-byte character.
void setSlotText(PageStore &store, int page, TextColumn column, int slot, const QString &text);

} // namespace atelion
