/*
 * Edits one bit-switch organ across two tabs. The first holds the four-way operation choice, the
 * panel key with its invisible flag, the bit operand, and password protection with its level. The
 * second holds format, the two language texts and the common position, size and colour fields.
 * load refills the key list and the operand entry from the context, then shows each stored column.
 * store writes every column back from the controls. Picking a key in the list replaces both texts
 * with the texts proposedKeyTexts gives for that key.
 */
#include "organs/ui/bit_switch_dialog.h"

#include "compiler/packed_operand.h"
#include "organs/organ_types.h"
#include "organs/panel_keys.h"
#include "organs/ui/address_edit.h"
#include "organs/ui/bit_operand_entry.h"
#include "organs/ui/bit_operand_group.h"
#include "organs/ui/dialog_layout.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

namespace {
// GBK byte capacities of the two text fields, passed on to textField.
constexpr int kText1Bytes = 50;
constexpr int kText2Bytes = 20;
// Address and bit number shown before any load replaces them.
constexpr long kFormAddress = 0x7FF;
constexpr int kFormBitNumber = 1;

// Builds one tab page whose group boxes are arranged by addColumns.
QWidget *page(const char *name, std::initializer_list<std::initializer_list<QWidget *>> columns)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *layout = new QVBoxLayout(w);
    addColumns(layout, columns);
    return w;
}
} // namespace

TGroupBoxFunBut::TGroupBoxFunBut(QWidget *parent)
    : OrganDialog(parent), m_format(this), m_common(u8("背景:"), u8("前景:"))
{
    setObjectName("GroupBoxFunBut");
    setWindowTitle(u8("位操作按钮"));
    auto *layout = new QVBoxLayout(this);

    QGridLayout *fl = nullptr;
    QGroupBox *function = group("FunctionGroup", u8("功能 "), fl);
    m_operationGroup = new QButtonGroup(this);
    const char *names[] = {"SetOnRadio", "SetOffRadio", "HoldRadio", "AlternateRadio"};
    const char *captions[] = {"设ON", "设OFF", "保持型", "交替型"};
    // Button ids 0 to 3 are the stored operation values, in caption order.
    for (int i = 0; i < 4; ++i) {
        m_operations[i] = new QRadioButton(u8(captions[i]));
        m_operations[i]->setObjectName(names[i]);
        m_operationGroup->addButton(m_operations[i], i);
        fl->addWidget(m_operations[i], i, 0);
    }
    m_operations[0]->setChecked(true);

    QGridLayout *kg = nullptr;
    QGroupBox *keys = group("KeyGroup", u8("对应面板按键"), kg);
    m_key = combo("KeyList", {});
    m_invisible = check("InvisibleCheck", u8("隐形"));
    addRow(kg, label("KeyLabel", u8("功能键选择:")), m_key);
    kg->addWidget(m_invisible, kg->rowCount(), 1);

    m_operand = new BitOperandEntry(
        [](const QString &dev) { return uiText("寄存器号 ", "Register ") + dev + ":"; }, this);
    // Limits the entry to the device kinds that carriedDeviceKinds gives for the bit switch.
    m_operand->setCarriedKinds(carriedDeviceKinds(organ::BitSwitch));
    m_operand->address()->setValue(kFormAddress);
    m_operand->bitNumber()->setValue(kFormBitNumber);
    // The address of m_settings is passed, not its value, so the help button sees the store set by
    // the latest load.
    QGroupBox *reg = bitOperandGroup(m_operand, &m_settings);

    QGridLayout *pg = nullptr;
    QGroupBox *protect = group("ProtectGroup", u8("保护"), pg);
    m_password = check("PasswordCheck", u8("口令保护"));
    pg->addWidget(m_password, 0, 0, 1, 2);
    addRow(pg, label("LevelLabel", u8("等级:")), m_format.level());

    QGridLayout *fg = nullptr;
    QGroupBox *format = group("FormatGroup", u8("格式设定"), fg);
    addRow(fg, label("FontLabel", u8("字体:")), m_format.font());
    addRow(fg, label("AlignLabel", u8("对齐:")), m_format.alignment());
    addRow(fg, label("BorderLabel", u8("边框:")), m_format.border());

    QGridLayout *tg = nullptr;
    QGroupBox *texts = group("TextGroup", u8("显示文字 "), tg);
    m_text1 = textField("Text1Edit", kText1Bytes);
    m_text2 = textField("Text2Edit", kText2Bytes);
    m_text1->setText(QStringLiteral("F1"));
    m_text2->setText(QStringLiteral("F1"));
    addRow(tg, label("Text1Label", u8("语言一:")), m_text1);
    addRow(tg, label("Text2Label", u8("语言二:")), m_text2);

    auto *tabs = new QTabWidget;
    tabs->setObjectName("PageControl1");
    tabs->addTab(page("ControlPage", {{function, keys}, {reg, protect}}), u8("控制"));
    tabs->addTab(page("DisplayPage",
                      {{format, texts}, {m_common.positionGroup(), m_common.propertyGroup()}}),
                 u8("显示"));
    layout->addWidget(tabs);
    addOkCancel(this, layout);
    // Runs after every widget is placed, so the tab order follows the finished layouts of both
    // pages.
    tabInLayoutOrder(this);

    // idClicked fires only on a user click, so m_operation changes only then. A loaded value keeps
    // its place until a button is actually clicked.
    connect(m_operationGroup, &QButtonGroup::idClicked, this, [this](int id) { m_operation = id; });
    // activated fires only on a user pick. Refilling the list and selectStored in load therefore
    // never overwrite the stored texts.
    connect(m_key, &QComboBox::activated, this, [this](int entry) { keyChosen(entry); });
}

void TGroupBoxFunBut::keyChosen(int entry)
{
    // A negative index means no item, so nothing is proposed.
    if (entry < 0) {
        return;
    }
    const KeyTexts t = proposedKeyTexts(entry, m_key->itemText(entry).toStdString());
    m_text1->setText(QString::fromStdString(t.languageOne));
    m_text2->setText(QString::fromStdString(t.languageTwo));
}

void TGroupBoxFunBut::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_settings = c.store;
    // The key list depends on the store and the UI language, so it is rebuilt on every load before
    // selectStored picks the stored index.
    m_key->clear();
    for (const std::string &name : bitSwitchKeyList(s, uiLanguage())) {
        m_key->addItem(QString::fromStdString(name));
    }
    const std::uint8_t op = s.get(page, col::OrganOperand, slot);
    // One stored byte splits into three parts: the high bit chooses link 2 over link 1, and the
    // device and the low part give the bit number.
    m_operand->load(*c.lists, OrganOperand::highBit(op) ? 2 : 1, OrganOperand::device(op),
                    s.get(page, col::OrganAddress, slot), OrganOperand::low(op));
    m_operation = s.get(page, col::OrganParamB, slot);
    // A stored operation without a button ticks none and is stored again unchanged.
    m_operationGroup->setExclusive(false);
    // With exclusivity off, all four buttons can be unchecked. A stored 5, for example, leaves all
    // four unchecked while m_operation keeps 5.
    for (int i = 0; i < 4; ++i) {
        m_operations[i]->setChecked(i == m_operation);
    }
    // Exclusivity is restored so that user clicks behave as radio buttons again.
    m_operationGroup->setExclusive(true);
    m_format.load(s.get(page, col::OrganFormat, slot));
    m_password->setChecked(s.get(page, col::OrganOptionA, slot) != 0);
    m_invisible->setChecked(s.get(page, col::OrganOptionB, slot) != 0);
    selectStored(m_key, s.get(page, col::OrganParamA, slot));
    m_text1->setText(slotText(s, page, col::OrganText1, slot));
    m_text2->setText(slotText(s, page, col::OrganShortText1, slot));
    m_common.load(s, page, slot, c.canvas);
}

void TGroupBoxFunBut::store(PageStore &s, int page, int slot) const
{
    // The common fields are written first; the organ's own columns follow.
    m_common.store(s, page, slot);
    setSlotText(s, page, col::OrganText1, slot, m_text1->text());
    setSlotText(s, page, col::OrganShortText1, slot, m_text2->text());
    // The address column holds 16 bits.
    s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(m_operand->addressValue()));
    s.set(page, col::OrganOperand, slot, m_operand->operand());
    // A value loaded without a matching button is written back unchanged unless the user clicked
    // one.
    s.set(page, col::OrganParamB, slot, static_cast<std::uint16_t>(m_operation));
    s.set(page, col::OrganFormat, slot, m_format.format().encode());
    s.set(page, col::OrganOptionA, slot, static_cast<std::uint8_t>(m_password->isChecked()));
    s.set(page, col::OrganOptionB, slot, static_cast<std::uint8_t>(m_invisible->isChecked()));
    // The key's position in the list is stored, not its caption.
    s.set(page, col::OrganParamA, slot, static_cast<std::uint16_t>(selectedIndex(m_key)));
}

} // namespace atelion
