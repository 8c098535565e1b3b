#pragma once

#include "organs/organ_types.h"

#include <QStringList>

class QComboBox;
class QWidget;

// The lists of the OrganFormat word: border, font (standard list), alignment and password
// level. Alignment and level are shown disabled and keep the stored value.
namespace atelion {

class FormatLists
{
public:
    // The lists are children of `owner`; a dialog hides those it does not place.
    explicit FormatLists(QWidget *owner);

    QComboBox *border() const { return m_border; }
    QComboBox *font() const { return m_font; }
    QComboBox *alignment() const { return m_alignment; }
    QComboBox *level() const { return m_level; }

    void load(std::uint16_t word);
    OrganFormat format() const;

private:
    QComboBox *m_border = nullptr;
    QComboBox *m_font = nullptr;
    QComboBox *m_alignment = nullptr;
    QComboBox *m_level = nullptr;
};

// The standard font list: "16X16", "24X24", "32*32" ... as the list shows it.
QStringList standardFontNames();

// Selects a stored list index; an index the list lacks shows as an extra entry and is kept.
void selectStored(QComboBox *list, int index);

} // namespace atelion
