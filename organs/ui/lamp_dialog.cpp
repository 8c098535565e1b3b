/*
 * Edits a lamp organ. The lamp is a PLC bit chosen through a BitOperandEntry and shown as one of
 * three kinds, with positive or negative logic. For the text kind it also has two state texts.
 * load decodes the packed operand byte into a link, a device and a bit number and fills the
 * operand entry. store writes the entry's packed operand back along with the address. kindRule
 * enables the two text fields only for the text kind. load sets m_settings, which the operand
 * group reads through the pointer it was given.
 */
#include "organs/ui/lamp_dialog.h"

#include "compiler/packed_operand.h"
#include "organs/organ_types.h"
#include "organs/ui/address_edit.h"
#include "organs/ui/bit_operand_entry.h"
#include "organs/ui/bit_operand_group.h"
#include "organs/ui/dialog_layout.h"
#include "organs/ui/format_lists.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

namespace {
// The limit passed to each state text field.
constexpr int kStateBytes = 50;
// The index in the kind list that enables the two state texts.
constexpr int kDynamicCharacters = 2;
// The address and bit number shown before any load replaces them.
constexpr long kFormAddress = 0x7FF;
constexpr int kFormBitNumber = 15;
} // namespace

TGroupBoxLamp::TGroupBoxLamp(QWidget *parent)
    : OrganDialog(parent), m_common(QStringLiteral("OFF:"), QStringLiteral("ON:"))
{
    setObjectName("GroupBoxLamp");
    setWindowTitle(u8(" 指示灯属性 "));
    auto *layout = new QVBoxLayout(this);

    m_operand = new BitOperandEntry(
        [](const QString &dev) { return uiText("寄存器号", "Register ") + dev + ":"; }, this);
    // Limits the device kinds the entry offers to those a lamp's record can carry.
    m_operand->setCarriedKinds(carriedDeviceKinds(organ::Lamp));
    m_operand->address()->setValue(kFormAddress);
    m_operand->bitNumber()->setValue(kFormBitNumber);
    // The group receives the address of m_settings, so it sees the store that load sets later
    // rather than the null it holds now.
    QGroupBox *reg = bitOperandGroup(m_operand, &m_settings);

    QGridLayout *dg = nullptr;
    QGroupBox *display = group("DisplayGroup", u8("显示"), dg);
    m_kind = combo("KindList", {u8("圆形"), u8("方形"), u8("动态字符")});
    addRow(dg, label("KindLabel", u8("灯种类:")), m_kind);
    m_positive = new QRadioButton(u8("正逻辑"));
    m_positive->setObjectName("PositiveRadio");
    m_negative = new QRadioButton(u8("负逻辑"));
    m_negative->setObjectName("NegativeRadio");
    m_positive->setChecked(true);
    dg->addWidget(m_positive, dg->rowCount(), 0);
    dg->addWidget(m_negative, dg->rowCount() - 1, 1);
    m_state1Label = label("State1Label", u8("状态一:"));
    m_state2Label = label("State2Label", u8("状态二:"));
    m_state1 = textField("State1Edit", kStateBytes);
    m_state2 = textField("State2Edit", kStateBytes);
    m_state1->setText(u8("文字串"));
    m_state2->setText(QStringLiteral("abcd"));
    addRow(dg, m_state1Label, m_state1);
    addRow(dg, m_state2Label, m_state2);

    addColumns(layout, {{reg, display}, {m_common.positionGroup(), m_common.propertyGroup()}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);

    // currentIndexChanged also fires on programmatic changes; the direct call right after it
    // covers the starting index.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { kindRule(); });
    kindRule();
}

// Enables both state labels and both fields only when the text kind is selected.
void TGroupBoxLamp::kindRule()
{
    const bool texts = m_kind->currentIndex() == kDynamicCharacters;
    for (QWidget *w : {static_cast<QWidget *>(m_state1Label), static_cast<QWidget *>(m_state2Label),
                       static_cast<QWidget *>(m_state1), static_cast<QWidget *>(m_state2)}) {
        w->setEnabled(texts);
    }
}

// The operand byte's high bit selects link 2, and device() and low() give the device kind and the
// bit number. A nonzero OptionB means negative logic. kindRule is called at the end in case
// selectStored left the index unchanged and so raised no signal.
void TGroupBoxLamp::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_settings = c.store;
    const std::uint8_t op = s.get(page, col::OrganOperand, slot);
    m_operand->load(*c.lists, OrganOperand::highBit(op) ? 2 : 1, OrganOperand::device(op),
                    s.get(page, col::OrganAddress, slot), OrganOperand::low(op));
    (s.get(page, col::OrganOptionB, slot) != 0 ? m_negative : m_positive)->setChecked(true);
    selectStored(m_kind, s.get(page, col::OrganOptionD, slot));
    m_state1->setText(slotText(s, page, col::OrganText1, slot));
    m_state2->setText(slotText(s, page, col::OrganText2, slot));
    m_common.load(s, page, slot, c.canvas);
    kindRule();
}

void TGroupBoxLamp::store(PageStore &s, int page, int slot) const
{
    setSlotText(s, page, col::OrganText1, slot, m_state1->text());
    setSlotText(s, page, col::OrganText2, slot, m_state2->text());
    m_common.store(s, page, slot);
    s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(m_operand->addressValue()));
    s.set(page, col::OrganOperand, slot, m_operand->operand());
    // The logic choice is stored as a single byte, 1 for negative.
    s.set(page, col::OrganOptionB, slot, static_cast<std::uint8_t>(m_negative->isChecked()));
    s.set(page, col::OrganOptionD, slot, static_cast<std::uint8_t>(selectedIndex(m_kind)));
}

} // namespace atelion
