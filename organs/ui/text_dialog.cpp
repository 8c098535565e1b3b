/*
 * Edits a text organ: two line edits for the two language texts, font and alignment from
 * FormatLists, and the common position and property fields. load copies the stored texts and
 * format into the controls, and store writes them back with the format's other fields cleared.
 */
#include "organs/ui/text_dialog.h"

#include "organs/ui/dialog_layout.h"
#include "ui/dialog_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

namespace {
// Limit passed to textField for each of the two texts.
constexpr int kTextBytes = 50;
}

TGroupBoxText::TGroupBoxText(QWidget *parent)
    : OrganDialog(parent), m_format(this), m_common(u8("背景:"), u8("前景:"))
{
    setObjectName("GroupBoxText");
    setWindowTitle(u8(" 文本属性 "));
    auto *layout = new QVBoxLayout(this);

    QGridLayout *tg = nullptr;
    QGroupBox *texts = group("TextGroup", u8("文本"), tg);
    m_text1 = textField("Text1Edit", kTextBytes);
    m_text2 = textField("Text2Edit", kTextBytes);
    // Starting texts for a new dialog; load replaces both.
    m_text1->setText(u8("文字串"));
    m_text2->setText(QStringLiteral("abcd"));
    addRow(tg, label("Text1Label", u8("语言一:")), m_text1);
    addRow(tg, label("Text2Label", u8("语言二:")), m_text2);

    QGridLayout *fg = nullptr;
    QGroupBox *format = group("FormatGroup", u8("格式设定"), fg);
    addRow(fg, label("FontLabel", u8("字体:")), m_format.font());
    addRow(fg, label("AlignLabel", u8("对齐:")), m_format.alignment());
    // The text organ has no border and no password level.
    m_format.border()->hide();
    m_format.level()->hide();

    addColumns(layout, {{texts, format}, {m_common.positionGroup(), m_common.propertyGroup()}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);
}

void TGroupBoxText::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_text1->setText(slotText(s, page, col::OrganText1, slot));
    m_text2->setText(slotText(s, page, col::OrganText2, slot));
    m_format.load(s.get(page, col::OrganFormat, slot));
    m_common.load(s, page, slot, c.canvas);
}

void TGroupBoxText::store(PageStore &s, int page, int slot) const
{
    setSlotText(s, page, col::OrganText1, slot, m_text1->text());
    setSlotText(s, page, col::OrganText2, slot, m_text2->text());
    m_common.store(s, page, slot);
    const OrganFormat f = m_format.format();
    // Only font and alignment are kept; the first and last format fields are written as 0, since
    // their controls are hidden.
    s.set(page, col::OrganFormat, slot, OrganFormat{0, f.font, f.alignment, 0}.encode());
}

} // namespace atelion
