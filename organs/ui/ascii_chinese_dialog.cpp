/*
 * Builds and runs the ASCII/Chinese string organ's dialog: a register group with device rows,
 * number and string length, a format group with border, font and alignment, and the common
 * position and property groups. load fills the widgets from one page slot, and store writes them
 * back. The organ's own font list replaces the shared one, and the password level is hidden and
 * stored as 0. The device help works only after load has kept the page store.
 */
#include "organs/ui/ascii_chinese_dialog.h"

#include "organs/organ_types.h"
#include "organs/ui/dialog_layout.h"
#include "organs/ui/plc_device_help.h"
#include "organs/ui/word_operand_entry.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

namespace {
// The number of characters read, kept in one byte of OrganOperand.
constexpr int kMinLength = 1;
constexpr int kMaxLength = 50;
} // namespace

TGroupChangingLetter::TGroupChangingLetter(QWidget *parent)
    : OrganDialog(parent), m_format(this), m_common(u8("背景:"), u8("前景:"))
{
    setObjectName("GroupChangingLetter");
    setWindowTitle(u8("ASCII中文属性"));
    auto *layout = new QVBoxLayout(this);

    m_operand = new WordOperandEntry(
        "RegisterSpin", "RegisterLabel",
        [](const QString &dev) { return uiText("寄存器号", "Register") + dev + ":"; }, this);
    // The register number shows 0 until load sets it.
    m_operand->number()->setValue(0);
    QGridLayout *rg = nullptr;
    QGroupBox *reg = group("RegisterGroup", u8("寄存器"), rg);
    // addDeviceRows returns the help button that is wired below.
    QPushButton *help = addDeviceRows(rg, m_operand);
    addRow(rg, m_operand->numberLabel(), m_operand->number());
    m_length = spin("LengthSpin", kMinLength, kMaxLength);
    m_length->setToolTip(QStringLiteral("1 ~ 50"));
    addRow(rg, label("LengthLabel", u8("字符串长度:")), m_length);

    // The ASCII/Chinese organ has its own font list and no password level.
    m_format.font()->clear();
    for (std::string_view f : kAsciiChineseFonts) {
        // Font names are added as Latin-1 text, in the list's order; the stored font is their
        // index.
        m_format.font()->addItem(QString::fromLatin1(f.data(), static_cast<qsizetype>(f.size())));
    }
    m_format.font()->setCurrentIndex(0);
    m_format.level()->hide();
    QGridLayout *fg = nullptr;
    QGroupBox *format = group("FormatGroup", u8("格式"), fg);
    addRow(fg, label("BorderLabel", u8("边框:")), m_format.border());
    addRow(fg, label("FontLabel", u8("字体:")), m_format.font());
    addRow(fg, label("AlignLabel", u8("对齐:")), m_format.alignment());

    // Two columns: the register and format groups, then the position and property groups.
    addColumns(layout, {{reg, format}, {m_common.positionGroup(), m_common.propertyGroup()}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);

    connect(help, &QPushButton::clicked, this, [this] {
        // m_settings is set only by load, so a click before load does nothing.
        if (m_settings) {
            SpecifyingPLCDevicesHelp(*m_settings, m_operand->link());
        }
    });
}

void TGroupChangingLetter::showEvent(QShowEvent *event)
{
    OrganDialog::showEvent(event);
    // Each time the dialog appears, the register number has the focus.
    m_operand->number()->setFocus();
}

void TGroupChangingLetter::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_settings = c.store;
    // In this organ, OrganFlags carries the device and link, and OrganOperand carries the string
    // length.
    const std::uint16_t flags = s.get(page, col::OrganFlags, slot);
    m_operand->load(*c.lists, OrganFlagsOperand::link2(flags) ? 2 : 1,
                    OrganFlagsOperand::device(flags), s.get(page, col::OrganAddress, slot));
    m_length->setValue(s.get(page, col::OrganOperand, slot));
    m_format.load(s.get(page, col::OrganFormat, slot));
    m_common.load(s, page, slot, c.canvas);
}

void TGroupChangingLetter::store(PageStore &s, int page, int slot) const
{
    m_common.store(s, page, slot);
    s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(m_operand->number()->value()));
    s.set(page, col::OrganOperand, slot, static_cast<std::uint8_t>(m_length->value()));
    const OrganFormat f = m_format.format();
    // The level is written as 0, since its list is hidden here.
    s.set(page, col::OrganFormat, slot, OrganFormat{f.border, f.font, f.alignment, 0}.encode());
    s.set(page, col::OrganFlags, slot,
          OrganFlagsOperand::make(0, m_operand->device(), m_operand->link() == 2));
}

} // namespace atelion
