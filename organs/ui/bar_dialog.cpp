/*
 * Builds and runs the bar graph organ's dialog: a register with a data type of 16 or 32 bits, a
 * display direction, a kept but hidden fill pattern, and full and zero scale values. Each scale
 * value is either a constant or an indirect register. Changing the data type limits both
 * constants, each indirect box enables either its constant or its register, and a refreshed
 * operand renames the indirect boxes after the device. load reads a slot, validate requires full >
 * zero when both are constants, and store writes every field back.
 */
#include "organs/ui/bar_dialog.h"

#include "organs/organ_types.h"
#include "organs/ui/dialog_layout.h"
#include "organs/ui/format_lists.h"
#include "organs/ui/plc_device_help.h"
#include "organs/ui/word_operand_entry.h"
#include "organs/value_ranges.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

namespace {
// The index of the "32 位" entry in the data type list.
constexpr int k32Bit = 1;
// A fresh dialog offers register 1 for both indirect scales.
constexpr int kFormIndirectRegister = 1;

// The eight fill patterns in their stored order, each drawn as a 52 x 16 sample.
QComboBox *patternList(QWidget *owner)
{
    // The list index is what gets stored, so reordering these entries would change the pattern of
    // every stored bar.
    static constexpr Qt::BrushStyle kPatterns[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    QComboBox *list = combo("PatternList", {}, owner);
    list->setIconSize(QSize(52, 16));
    for (Qt::BrushStyle style : kPatterns) {
        // Each sample is black on white: SolidPattern is all black and NoBrush is plain white.
        QPixmap sample(52, 16);
        sample.fill(Qt::white);
        QPainter p(&sample);
        p.fillRect(sample.rect(), QBrush(Qt::black, style));
        // The items have icons and no text.
        list->addItem(QIcon(sample), QString());
    }
    return list;
}

QString indirectLabel(const QString &dev)
{
    return uiText("间接 ", "Indirect ") + dev + ":";
}
} // namespace

TGroupBoxVirgate::TGroupBoxVirgate(QWidget *parent)
    : OrganDialog(parent), m_common(u8("背景:"), u8("前景:"))
{
    setObjectName("GroupBoxVirgate");
    setWindowTitle(u8(" 棒状图属性 "));
    auto *layout = new QVBoxLayout(this);

    m_operand = new WordOperandEntry(
        "RegisterSpin", "RegisterLabel",
        [](const QString &dev) { return uiText("寄存器号", "Register ") + dev + ":"; }, this);
    QGridLayout *rg = nullptr;
    QGroupBox *reg = group("RegisterGroup", u8("寄存器"), rg);
    QPushButton *help = addDeviceRows(rg, m_operand);
    addRow(rg, m_operand->numberLabel(), m_operand->number());
    m_dataType = combo("DataTypeList", {u8("16 位"), u8("32 位")});
    m_direction = combo("DirectionList", {u8("向上"), u8("向下"), u8("向右"), u8("向左")});
    addRow(rg, label("DataTypeLabel", u8("数据类型:")), m_dataType);
    addRow(rg, label("DirectionLabel", u8("显示格式:")), m_direction);
    // The pattern is kept but not offered.
    m_pattern = patternList(this);
    m_pattern->hide();

    QGridLayout *cg = nullptr;
    QGroupBox *control = group("ControlGroup", u8("控制"), cg);
    m_full = spin("FullSpin", 1, static_cast<int>(kMax32Bit));
    // Until load, the full scale starts at the 32-bit maximum.
    m_full->setValue(static_cast<int>(kMax32Bit));
    m_fullIndirect = check("FullIndirectCheck", u8("间接  D:"));
    m_fullRegister = spin("FullRegisterSpin", 0, 65535);
    m_fullRegister->setValue(kFormIndirectRegister);
    m_zero = spin("ZeroSpin", 0, static_cast<int>(kMax32Bit));
    m_zeroIndirect = check("ZeroIndirectCheck", u8("间接  D:"));
    m_zeroRegister = spin("ZeroRegisterSpin", 0, 65535);
    m_zeroRegister->setValue(kFormIndirectRegister);
    addRow(cg, label("FullLabel", u8("满额度值:")), m_full);
    // The check box starts a new row in column 0, and the register spin goes beside it in the same
    // row, column 1.
    cg->addWidget(m_fullIndirect, cg->rowCount(), 0);
    cg->addWidget(m_fullRegister, cg->rowCount() - 1, 1);
    addRow(cg, label("ZeroLabel", u8("零额度值:")), m_zero);
    cg->addWidget(m_zeroIndirect, cg->rowCount(), 0);
    cg->addWidget(m_zeroRegister, cg->rowCount() - 1, 1);

    m_operand->addDependent(m_fullRegister);
    m_operand->addDependent(m_zeroRegister);

    addColumns(layout, {{reg, control}, {m_common.positionGroup(), m_common.propertyGroup()}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);

    connect(help, &QPushButton::clicked, this, [this] {
        if (m_settings) {
            SpecifyingPLCDevicesHelp(*m_settings, m_operand->link());
        }
    });
    // The indirect boxes are named after the current device, for example "间接 D:" for device D.
    connect(m_operand, &WordOperandEntry::refreshed, this, [this] {
        const QString dev = m_operand->deviceName();
        m_fullIndirect->setText(indirectLabel(dev));
        m_zeroIndirect->setText(indirectLabel(dev));
    });
    connect(m_dataType, &QComboBox::currentIndexChanged, this, [this] { limitRanges(); });
    connect(m_fullIndirect, &QCheckBox::toggled, this, [this] { indirectSwitches(); });
    connect(m_zeroIndirect, &QCheckBox::toggled, this, [this] { indirectSwitches(); });
    // Sets the enabled states the unticked boxes call for before any load.
    indirectSwitches();
}

void TGroupBoxVirgate::limitRanges()
{
    // Both constants get the same upper limit for the data type, and each keeps its own minimum: 1
    // for full, 0 for zero.
    const int max = static_cast<int>(fullScaleMax(m_dataType->currentIndex() == k32Bit));
    for (QSpinBox *spin : {m_full, m_zero}) {
        setSpinRange(spin, spin->minimum(), max);
        spin->setToolTip(QString("%1 ~ %2").arg(spin->minimum()).arg(max));
    }
}

void TGroupBoxVirgate::indirectSwitches()
{
    // Each scale has exactly one of its two fields enabled: the constant, or the register.
    m_full->setEnabled(!m_fullIndirect->isChecked());
    m_fullRegister->setEnabled(m_fullIndirect->isChecked());
    m_zero->setEnabled(!m_zeroIndirect->isChecked());
    m_zeroRegister->setEnabled(m_zeroIndirect->isChecked());
}

void TGroupBoxVirgate::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_settings = c.store;
    // OrganOperand packs the data type in its low part, with the device and the link in its high
    // bit.
    const std::uint8_t op = s.get(page, col::OrganOperand, slot);
    m_operand->load(*c.lists, OrganOperand::highBit(op) ? 2 : 1, OrganOperand::device(op),
                    s.get(page, col::OrganAddress, slot));
    selectStored(m_dataType, OrganOperand::low(op));
    m_fullIndirect->setChecked(s.get(page, col::OrganOptionA, slot) != 0);
    m_zeroIndirect->setChecked(s.get(page, col::OrganOptionC, slot) != 0);
    // The stored format holds the direction in its high byte and the pattern in its low byte.
    const BytePair format = BytePair::decode(s.get(page, col::OrganFormat, slot));
    selectStored(m_direction, format.high);
    selectStored(m_pattern, format.low);
    // Ranges are limited before the values are set, so a value above the maximum for 16 bits is
    // lowered by the spin box.
    limitRanges();
    m_full->setValue(
        static_cast<int>(std::min<std::uint32_t>(s.get(page, col::OrganValueA, slot), kMax32Bit)));
    m_zero->setValue(
        static_cast<int>(std::min<std::uint32_t>(s.get(page, col::OrganValueB, slot), kMax32Bit)));
    m_fullRegister->setValue(s.get(page, col::OrganParamA, slot));
    // In this organ, the OrganFlags column holds the zero scale's indirect register, not flag
    // bits.
    m_zeroRegister->setValue(s.get(page, col::OrganFlags, slot));
    m_common.load(s, page, slot, c.canvas);
    // Run again after loading, because setChecked emits no toggled signal when the state does not
    // change.
    indirectSwitches();
}

std::optional<Refusal> TGroupBoxVirgate::validate() const
{
    const bool direct = !m_fullIndirect->isChecked() && !m_zeroIndirect->isChecked();
    // The comparison applies only when both scales are constants. For example, zero 100 with full
    // 100 is refused, and the refusal points at the full field.
    if (direct && m_zero->value() >= m_full->value()) {
        return Refusal{
            uiText("满额度值必须 > 零额度值 ！", "Full limit value must be > zero limit value!"),
            m_full};
    }
    return std::nullopt;
}

void TGroupBoxVirgate::store(PageStore &s, int page, int slot) const
{
    m_common.store(s, page, slot);
    s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(m_operand->number()->value()));
    s.set(
        page, col::OrganOperand, slot,
        OrganOperand::make(selectedIndex(m_dataType), m_operand->device(), m_operand->link() == 2));
    s.set(page, col::OrganFormat, slot,
          BytePair{selectedIndex(m_direction), selectedIndex(m_pattern)}.encode());
    // Both the constant and the register of each scale are written whichever is enabled, so
    // switching back later finds the other one unchanged.
    s.set(page, col::OrganOptionA, slot, static_cast<std::uint8_t>(m_fullIndirect->isChecked()));
    s.set(page, col::OrganValueA, slot, static_cast<std::uint32_t>(m_full->value()));
    s.set(page, col::OrganParamA, slot, static_cast<std::uint16_t>(m_fullRegister->value()));
    s.set(page, col::OrganOptionC, slot, static_cast<std::uint8_t>(m_zeroIndirect->isChecked()));
    s.set(page, col::OrganValueB, slot, static_cast<std::uint32_t>(m_zero->value()));
    // The zero register goes into OrganFlags, mirroring load.
    s.set(page, col::OrganFlags, slot, static_cast<std::uint16_t>(m_zeroRegister->value()));
}

} // namespace atelion
