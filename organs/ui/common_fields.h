#pragma once

#include "model/page_store.h"

#include <QString>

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
};

// Slot texts as the controls show them (GBK in the store).
QString slotText(const PageStore &store, int page, TextColumn column, int slot);
// Stored cut to the column's capacity, never splitting a double-byte character.
void setSlotText(PageStore &store, int page, TextColumn column, int slot, const QString &text);

} // namespace atelion
