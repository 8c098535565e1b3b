/*
 * Edits a date or time organ: one of the layouts listed in date_time_layouts, a border, a font,
 * the entry permission and the common fields. load reads the organ type first and relabels the
 * window caption and the layout buttons to match it. store writes the layout, its text when
 * isDateTimeLayout accepts the layout, and a format word built from the border and the font. The
 * alignment list is disabled and always shows its first entry.
 */
#include "organs/ui/date_dialog.h"

#include "organs/date_time_layouts.h"
#include "organs/organ_types.h"
#include "organs/ui/dialog_layout.h"
#include "organs/ui/format_lists.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

namespace {
constexpr int kFormFont = 1; // "24X24"

// Font names from kDateTimeFonts, read as Latin-1 and kept in table order, so a list index is a
// font index.
QStringList dateTimeFontNames()
{
    QStringList fonts;
    for (std::string_view f : kDateTimeFonts) {
        fonts << QString::fromLatin1(f.data(), static_cast<qsizetype>(f.size()));
    }
    return fonts;
}

// When dateTimeLayoutText gives nothing, the caption is empty.
QString layoutText(int type, int layout)
{
    const auto text = dateTimeLayoutText(type, layout);
    return text ? QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())) : QString();
}
} // namespace

TGroupBoxDate::TGroupBoxDate(QWidget *parent)
    : OrganDialog(parent), m_common(u8("背景:"), u8("前景:"))
{
    setObjectName("GroupBoxDate");
    setWindowTitle(u8(" 日期属性"));
    auto *layout = new QVBoxLayout(this);

    QGridLayout *fg = nullptr;
    QGroupBox *format = group("FormatGroup", u8("格式设定"), fg);
    m_layouts = new QButtonGroup(this);
    // The constructor labels the buttons with the date texts; load relabels them for the organ's
    // type.
    for (int i = 0; i < kDateTimeLayoutCount; ++i) {
        auto *radio = new QRadioButton(layoutText(organ::Date, i));
        radio->setObjectName(QStringLiteral("Layout%1Radio").arg(i));
        m_layouts->addButton(radio, i);
        m_layoutRadios[static_cast<std::size_t>(i)] = radio;
        // Each radio button has its own row and spans both grid columns.
        fg->addWidget(radio, fg->rowCount(), 0, 1, 2);
    }
    m_layoutRadios[0]->setChecked(true);
    m_border = combo("BorderList", {u8("无"), u8("三维")});
    m_font = combo("FontList", dateTimeFontNames());
    m_font->setCurrentIndex(kFormFont);
    m_alignment = combo("AlignList", {u8("左边"), u8("中间"), u8("右边")});
    m_alignment->setEnabled(false);
    m_entry = check("EntryCheck", u8("设定许可"));
    addRow(fg, label("BorderLabel", u8("边框:")), m_border);
    addRow(fg, label("FontLabel", u8("字体:")), m_font);
    addRow(fg, label("AlignLabel", u8("对齐:")), m_alignment);
    fg->addWidget(m_entry, fg->rowCount(), 0, 1, 2);

    addColumns(layout, {{format}, {m_common.positionGroup(), m_common.propertyGroup()}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);

    // idClicked fires only on a user click, so the loaded layout stands until a button is clicked.
    connect(m_layouts, &QButtonGroup::idClicked, this, [this](int id) { m_layout = id; });
}

void TGroupBoxDate::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    // The type is read first because the caption and the layout texts depend on it.
    m_type = s.organType(page, slot);
    setWindowTitle(m_type == organ::Time ? uiText(" 时间属性", " Time attribute")
                                         : uiText(" 日期属性", " Date attribute"));
    for (int i = 0; i < kDateTimeLayoutCount; ++i) {
        m_layoutRadios[static_cast<std::size_t>(i)]->setText(layoutText(m_type, i));
    }
    m_common.load(s, page, slot, c.canvas);
    m_entry->setChecked(s.get(page, col::OrganOptionA, slot) != 0);
    m_layout = s.get(page, col::OrganOperand, slot);
    // A layout beyond the three ticks none; the group must let go of its button for that.
    m_layouts->setExclusive(false);
    // With exclusivity off, a stored layout of 3 or more leaves all three buttons unchecked.
    for (int i = 0; i < kDateTimeLayoutCount; ++i) {
        m_layoutRadios[static_cast<std::size_t>(i)]->setChecked(i == m_layout);
    }
    m_layouts->setExclusive(true);
    const OrganFormat f = OrganFormat::decode(s.get(page, col::OrganFormat, slot));
    // dateTimeBorderChoice turns the stored border into an index of the two-item list.
    m_border->setCurrentIndex(dateTimeBorderChoice(f.border));
    selectStored(m_font, f.font);
    // Alignment always shows its first entry, whatever the stored format says.
    m_alignment->setCurrentIndex(0);
}

void TGroupBoxDate::store(PageStore &s, int page, int slot) const
{
    m_common.store(s, page, slot);
    s.set(page, col::OrganOptionA, slot, static_cast<std::uint8_t>(m_entry->isChecked()));
    s.set(page, col::OrganOperand, slot, static_cast<std::uint8_t>(m_layout));
    // Only a layout that isDateTimeLayout accepts writes its text; a layout kept from the store
    // without a button leaves the slot text as it was.
    if (isDateTimeLayout(m_layout)) {
        setSlotText(s, page, col::OrganText1, slot, layoutText(m_type, m_layout));
    }
    // The format word is rebuilt from the border index and the font index alone.
    s.set(page, col::OrganFormat, slot,
          dateTimeFormatWord(m_border->currentIndex(), selectedIndex(m_font)));
}

} // namespace atelion
