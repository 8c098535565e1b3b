/*
 * Keeps the four combo lists that edit an OrganFormat word, which are border, font, alignment and
 * level, and converts in both directions. load decodes the word and selects each stored index.
 * format reads the selected indexes back into an OrganFormat for encode.
 */
#include "organs/ui/format_lists.h"

#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QComboBox>

namespace atelion {

using namespace controls;

// Gives every list one shared caption for an index it does not hold.
void selectStored(QComboBox *list, int index)
{
    selectIndex(list, index, uiText("不在列表中", "not in the list"));
}

QStringList standardFontNames()
{
    QStringList fonts;
    for (std::string_view f : kStandardFonts) {
        fonts << QString::fromLatin1(f.data(), static_cast<qsizetype>(f.size()));
    }
    return fonts;
}

FormatLists::FormatLists(QWidget *owner)
{
    m_border = combo("BorderList", {u8("无"), u8("普通"), u8("三维")}, owner);
    m_font = combo("FontList", standardFontNames(), owner);
    // The font list starts on its second entry when nothing is loaded.
    m_font->setCurrentIndex(1); // "24X24"
    m_alignment = combo("AlignList", {u8("左边"), u8("中间"), u8("右边")}, owner);
    // Alignment and level are shown disabled, so format() returns the loaded indexes unchanged.
    m_alignment->setEnabled(false);
    m_level =
        combo("LevelList", {u8("普通"), u8("管理"), u8("系统"), u8("中级"), u8("高级"), u8("超级")},
              owner);
    m_level->setEnabled(false);
}

void FormatLists::load(std::uint16_t word)
{
    const OrganFormat f = OrganFormat::decode(word);
    selectStored(m_border, f.border);
    selectStored(m_font, f.font);
    selectStored(m_alignment, f.alignment);
    selectStored(m_level, f.level);
}

OrganFormat FormatLists::format() const
{
    return {selectedIndex(m_border), selectedIndex(m_font), selectedIndex(m_alignment),
            selectedIndex(m_level)};
}

} // namespace atelion
