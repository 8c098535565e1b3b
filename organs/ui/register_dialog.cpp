/*
 * Builds the property dialog for a register organ: a word operand on link 1, with data type,
 * number format, entry limits, a display format and a key register that can mask or hide the
 * value. The constructor lays out three columns and wires the rules that keep the controls
 * consistent: Float forces a signed 32-bit type, entry permission frees the limit controls, and
 * each operand refresh recomputes the indirect label and the limit ranges. load reads the page
 * store columns with some signals blocked, then reapplies those rules in a fixed order. validate
 * checks the direct limits, and store writes the same columns back, packing several of them into
 * bit fields.
 */
#include "organs/ui/register_dialog.h"

#include "compiler/packed_operand.h"
#include "organs/organ_types.h"
#include "organs/ui/dialog_layout.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

namespace {

// Default for the key register field before any load; load overwrites it with the stored value.
constexpr int kDefaultKeyRegister = 59999;
// Index of Float in the number format list; load maps the operand byte's high bit to this index
// and store maps it back.
constexpr int kFloatFormat = 1;
// Index of the 32-bit entry in the data type list.
constexpr int k32Bit = 1;

// Label for the register number field: the localized caption, then the device name and a colon.
QString registerLabel(const QString &dev)
{
    return uiText("寄存器号", "Register ") + dev + ":";
}

// Narrows the ValueRange bounds to int for the spin box and shows the range's hint as the tooltip,
// so the operator sees the current bounds.
void setRange(QSpinBox *spin, const ValueRange &r)
{
    setSpinRange(spin, static_cast<int>(r.min), static_cast<int>(r.max));
    spin->setToolTip(QString::fromStdString(r.hint()));
}

} // namespace

TGroupBoxRegister::TGroupBoxRegister(QWidget *parent)
    : OrganDialog(parent), m_format(this), m_common(u8("背景:"), u8("前景:"))
{
    setObjectName("GroupBoxRegister");
    setWindowTitle(u8(" 寄存器属性"));
    auto *layout = new QVBoxLayout(this);

    // The operand entry owns the device rows and the register number field; registerLabel builds
    // that field's label from the device name.
    m_operand = new WordOperandEntry("RegisterSpin", "RegisterLabel", registerLabel, this);
    m_operand->setCarriedKinds(carriedDeviceKinds(organ::Register));
    QGridLayout *rg = nullptr;
    QGroupBox *reg = group("RegisterGroup", u8("寄存器"), rg);
    // addDeviceRows returns the help button it places beside the device list; the button is
    // connected further down.
    QPushButton *help = addDeviceRows(rg, m_operand);
    addRow(rg, m_operand->numberLabel(), m_operand->number());
    m_dataType = combo("DataTypeList", {u8("16 位"), u8("32 位")});
    m_numberFormat = combo("NumberFormatList", {u8("Decimal"), u8("Float")});
    addRow(rg, label("DataTypeLabel", u8("数据类型:")), m_dataType);
    addRow(rg, label("NumberFormatLabel", u8("数据格式:")), m_numberFormat);
    m_entry = check("EntryCheck", u8("设定许可"));
    m_signed = check("SignedCheck", u8("有符号数"));
    // The entry box starts a new row and the signed box goes in column 1 of that same row, hence
    // rowCount() - 1.
    rg->addWidget(m_entry, rg->rowCount(), 0);
    rg->addWidget(m_signed, rg->rowCount() - 1, 1);
    m_direct = new QRadioButton(u8("直接上限K"));
    m_direct->setObjectName("DirectRadio");
    m_indirect = new QRadioButton(u8("间接上限 D"));
    m_indirect->setObjectName("IndirectRadio");
    m_direct->setChecked(true);
    m_upper = spin("UpperSpin", 0, 65535);
    m_upper->setValue(65535);
    m_lower = spin("LowerSpin", 0, 65535);
    // Each radio button takes its own new row; the upper limit spin then spans both rows in column
    // 1, so one field serves the direct and the indirect upper limit.
    rg->addWidget(m_direct, rg->rowCount(), 0);
    rg->addWidget(m_indirect, rg->rowCount(), 0);
    rg->addWidget(m_upper, rg->rowCount() - 2, 1, 2, 1);
    addRow(rg, label("LowerLabel", u8("直接下限 K:")), m_lower);

    QGridLayout *fg = nullptr;
    QGroupBox *format = group("FormatGroup", u8("格式设定"), fg);
    m_digits = spin("DigitsSpin", kMinDigits, kMaxDigits);
    m_decimals = spin("DecimalsSpin", 0, kMaxDecimals);
    m_leadingZeros = check("LeadingZeroCheck", u8("高位补\"0\""));
    m_password = check("PasswordCheck", u8("口令保护"));
    addRow(fg, label("DigitsLabel", u8("位数:")), m_digits);
    addRow(fg, label("DecimalsLabel", u8("小数位:")), m_decimals);
    addRow(fg, label("BorderLabel", u8("边框:")), m_format.border());
    addRow(fg, label("FontLabel", u8("字体:")), m_format.font());
    addRow(fg, label("AlignLabel", u8("对齐:")), m_format.alignment());
    fg->addWidget(m_leadingZeros, fg->rowCount(), 0, 1, 2);
    fg->addWidget(m_password, fg->rowCount(), 0, 1, 2);
    addRow(fg, label("LevelLabel", u8("等级:")), m_format.level());

    QGridLayout *sg = nullptr;
    QGroupBox *special = group("SpecialGroup", u8("特殊"), sg);
    m_keyLabel = label("KeyRegisterLabel", u8("关键寄存器 D: "));
    m_keyRegister = spin("KeyRegisterSpin", 0, 65535);
    m_keyRegister->setValue(kDefaultKeyRegister);
    // Condition index 0 means unused; the action list is enabled only for the other two
    // conditions, both here and at the end of load.
    m_condition = combo("ConditionList", {u8("不用"), u8("等于零时"), u8("非零时")});
    m_action = combo("ActionList", {u8("显示\"***\""), u8("构件隐藏")});
    addRow(sg, m_keyLabel, m_keyRegister);
    addRow(sg, label("ConditionLabel", u8("条件:")), m_condition);
    addRow(sg, label("ActionLabel", u8("执行:")), m_action);
    m_action->setEnabled(false);

    // The key register field becomes a dependent of the operand entry, and its label is built from
    // the device name in the same way as the register label.
    m_operand->addDependent(m_keyRegister);
    m_operand->addLabel(m_keyLabel, [](const QString &dev) {
        return uiText("关键寄存器", "KeyRegister") + dev + ":";
    });
    // The predicate reads the entry box; the toggle handler below calls refresh after each change
    // so the new state is used.
    m_operand->setFirstDeviceOnly([this] { return m_entry->isChecked(); });

    addColumns(layout,
               {{reg}, {format}, {special, m_common.positionGroup(), m_common.propertyGroup()}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);

    // The help page is always that of link 1; m_settings stays null until load, so a click before
    // any load does nothing.
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_settings) {
            SpecifyingPLCDevicesHelp(*m_settings, 1);
        }
    });
    // The indirect radio text and the upper limit range both use the operand's device name and
    // maximum, so both are recomputed after each refresh.
    connect(m_operand, &WordOperandEntry::refreshed, this, [this] {
        composeLabels();
        limitRanges();
    });
    // The format rule runs first, so data type and signedness are settled before the operand
    // refreshes.
    connect(m_numberFormat, &QComboBox::currentIndexChanged, this, [this] {
        numberFormatRule();
        m_operand->refresh();
    });
    connect(m_entry, &QCheckBox::toggled, this, [this] {
        entryRule();
        m_operand->refresh();
    });
    connect(m_dataType, &QComboBox::currentIndexChanged, this, [this] { limitRanges(); });
    connect(m_signed, &QCheckBox::toggled, this, [this] { limitRanges(); });
    connect(m_indirect, &QRadioButton::toggled, this, [this] { limitRanges(); });
    // Keeps decimals no larger than digits from both sides: lowering digits from 5 to 2 with 3
    // decimals sets decimals to 2, and raising decimals above digits raises digits with it.
    connect(m_digits, &QSpinBox::valueChanged, this, [this](int d) {
        if (d < m_decimals->value()) {
            m_decimals->setValue(d);
        }
    });
    connect(m_decimals, &QSpinBox::valueChanged, this, [this](int k) {
        if (k > m_digits->value()) {
            m_digits->setValue(k);
        }
    });
    connect(m_condition, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_action->setEnabled(i != 0); });
    // Matches the limit controls to the entry box's initial state before any load.
    entryRule();
}

void TGroupBoxRegister::numberFormatRule()
{
    // With Float chosen, the type is forced to 32 bit and signed, and both controls are locked;
    // switching back unlocks them but keeps the forced values.
    const bool isFloat = m_numberFormat->currentIndex() == kFloatFormat;
    if (isFloat) {
        m_dataType->setCurrentIndex(k32Bit);
        m_signed->setChecked(true);
    }
    m_dataType->setEnabled(!isFloat);
    m_signed->setEnabled(!isFloat);
}

void TGroupBoxRegister::entryRule()
{
    // Enables the direct/indirect choice and both limit fields only while entry is permitted;
    // their values are kept and stored either way.
    const bool on = m_entry->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_direct), static_cast<QWidget *>(m_indirect),
                       static_cast<QWidget *>(m_upper), static_cast<QWidget *>(m_lower)}) {
        w->setEnabled(on);
    }
}

void TGroupBoxRegister::limitRanges()
{
    // The upper range depends on direct or indirect mode, on width, on signedness and on the
    // operand's maximum; the lower limit uses only width and signedness.
    const bool is32 = m_dataType->currentIndex() == k32Bit;
    const bool isSigned = m_signed->isChecked();
    setRange(m_upper,
             upperLimitRange(m_indirect->isChecked(), is32, isSigned, m_operand->maximum()));
    setRange(m_lower, directLimitRange(is32, isSigned));
}

void TGroupBoxRegister::composeLabels()
{
    // The indirect radio text ends with the operand's current device name.
    m_indirect->setText(uiText("间接上限", "IndirectUpLimit") + m_operand->deviceName());
}

void TGroupBoxRegister::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_settings = c.store;
    // The operand byte packs the data type in its low part, the device, and a high bit that means
    // Float in this dialog.
    const std::uint8_t op = s.get(page, col::OrganOperand, slot);
    {
        // Blocked so the format handler does not run numberFormatRule and refresh the operand
        // before the operand is loaded; the rule is applied explicitly further down.
        const QSignalBlocker block(m_numberFormat);
        selectStored(m_numberFormat, OrganOperand::highBit(op) ? kFloatFormat : 0);
    }
    // This blocker lasts until load returns, so the entry toggle handler never runs here;
    // entryRule is called at the end instead.
    const QSignalBlocker blockEntry(m_entry);
    m_entry->setChecked(s.get(page, col::OrganOptionA, slot) != 0);
    // The register dialog always loads link 1.
    m_operand->load(*c.lists, 1, OrganOperand::device(op), s.get(page, col::OrganAddress, slot));
    selectStored(m_dataType, OrganOperand::low(op));
    // Runs after the stored data type is selected, so a Float register overrides that type with 32
    // bit.
    numberFormatRule();
    // A disabled signed box means Float, which is always signed, so the stored flag is ignored in
    // that case.
    m_signed->setChecked(s.get(page, col::OrganOptionB, slot) != 0 || !m_signed->isEnabled());
    (s.get(page, col::OrganOptionC, slot) != 0 ? m_indirect : m_direct)->setChecked(true);
    // The ranges are set before the stored limits, so the values are held against this register's
    // ranges and not the previous one's.
    limitRanges();
    // Limits are stored unsigned; the cast to int32 brings a negative signed limit back as a
    // negative value.
    m_upper->setValue(static_cast<std::int32_t>(s.get(page, col::OrganValueA, slot)));
    m_lower->setValue(static_cast<std::int32_t>(s.get(page, col::OrganValueB, slot)));

    // The high byte is the digit count and the low byte the decimals; setting digits first may
    // pull decimals down, and the next line then overwrites decimals.
    const BytePair digits = BytePair::decode(s.get(page, col::OrganParamA, slot));
    m_digits->setValue(digits.high);
    m_decimals->setValue(digits.low);
    m_format.load(s.get(page, col::OrganFormat, slot));
    const RegisterFlags flags = RegisterFlags::decode(s.get(page, col::OrganFlags, slot));
    m_leadingZeros->setChecked(flags.leadingZeros);
    m_password->setChecked(flags.password);
    m_keyRegister->setValue(s.get(page, col::OrganParamB, slot));
    // The high nibble is the condition index and the low nibble the action index.
    const NibblePair key = NibblePair::decode(s.get(page, col::OrganOptionD, slot));
    selectStored(m_condition, key.high);
    selectStored(m_action, key.low);
    m_common.load(s, page, slot, c.canvas);

    entryRule();
    // Reasserted after the condition is set from the store; action is enabled only when a
    // condition is in use.
    m_action->setEnabled(m_condition->currentIndex() != 0);
}

std::optional<Refusal> TGroupBoxRegister::validate() const
{
    // Only direct mode compares the two limits: lower 100 with upper 100 is refused, while lower
    // 99 with upper 100 passes.
    if (m_direct->isChecked() && m_lower->value() >= m_upper->value()) {
        return Refusal{uiText("直接上限K值必须 > 直接下限K值 ！",
                              "The direct limit K value must be > direct limit K value!"),
                       // Without entry permitted the limits are greyed and cannot take the
                       // focus: the box that frees them takes it.
                       m_upper->isEnabled() ? static_cast<QWidget *>(m_upper) : m_entry};
    }
    return std::nullopt;
}

void TGroupBoxRegister::store(PageStore &s, int page, int slot) const
{
    int digits = m_digits->value();
    // When entry is permitted, the digit count is capped at kMaxEntryDigits; the capped value is
    // what gets stored, while the field keeps its value.
    if (m_entry->isChecked() && digits > kMaxEntryDigits) {
        digits = kMaxEntryDigits;
    }
    // Decimals never exceed the stored digits, so capping digits also caps decimals.
    const int decimals = std::min(m_decimals->value(), digits);
    const bool isSigned = m_signed->isChecked();
    // The sample text is built from the same digits, decimals and sign that are stored.
    s.setText(page, col::OrganText1, slot, registerSampleText(digits, decimals, isSigned));
    m_common.store(s, page, slot);
    s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(m_operand->number()->value()));
    // Mirrors load: the data type index goes in the low part, then the device, and the high bit is
    // set for Float.
    s.set(page, col::OrganOperand, slot,
          OrganOperand::make(selectedIndex(m_dataType), m_operand->device(),
                             selectedIndex(m_numberFormat) == kFloatFormat));
    s.set(page, col::OrganOptionA, slot, static_cast<std::uint8_t>(m_entry->isChecked()));
    s.set(page, col::OrganOptionB, slot, static_cast<std::uint8_t>(isSigned));
    s.set(page, col::OrganOptionC, slot, static_cast<std::uint8_t>(m_indirect->isChecked()));
    s.set(page, col::OrganValueA, slot, static_cast<std::uint32_t>(m_upper->value()));
    s.set(page, col::OrganValueB, slot, static_cast<std::uint32_t>(m_lower->value()));
    s.set(page, col::OrganParamA, slot, BytePair{digits, decimals}.encode());
    s.set(page, col::OrganFormat, slot, m_format.format().encode());
    s.set(page, col::OrganFlags, slot,
          RegisterFlags{m_leadingZeros->isChecked(), m_password->isChecked()}.encode());
    s.set(page, col::OrganParamB, slot, static_cast<std::uint16_t>(m_keyRegister->value()));
    s.set(page, col::OrganOptionD, slot,
          NibblePair{selectedIndex(m_condition), selectedIndex(m_action)}.encode());
}

} // namespace atelion
