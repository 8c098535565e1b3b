/*
 * Builds the editor's three input panels: the command table, one operand, and a comment text. Each
 * panel's begin() fills its widgets from the current line and opens it. Its OK path checks the
 * input, hides the panel and then emits a result signal. Cancel hides the panel and emits
 * cancelled. The command panel builds its radio buttons from kGroups. The operand panel checks its
 * value through enterOperand against the register kind. The comment panel limits the text by its
 * GBK byte count.
 */
#include "macro/ui/macro_panels.h"

#include "macro/macro_commands.h"
#include "macro/macro_table.h"
#include "ui/gbk_text_edit.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace atelion {
namespace {

// One group box of the command panel. The codes become radio buttons from top to bottom in the
// listed order, and `name` becomes the box's object name.
struct CommandGroup
{
    const char *name;
    const char *title;
    std::initializer_list<int> codes;
};

// The order here sets the boxes from left to right. Every code needs a macroCommand entry with a
// panelName, because the constructor reads it without a check.
const CommandGroup kGroups[] = {
    {"ArithmeticGroup", "算数运算", {1, 2, 3, 4, 5, 11}},
    {"LogicGroup", "逻辑运算", {6, 7, 8, 9, 10}},
    {"CompareGroup", "比较", {15, 16, 17, 18, 19, 20}},
    {"OtherGroup", "其它", {kMacroGotoCode, kMacroLabelCode, 29, kMacroCommentCode}},
};

// The caption is read as UTF-8 and the object name as Latin-1; `parent` owns the button.
QPushButton *panelButton(const char *name, const char *text, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// "确定(&Y)" and "取消(&C)" at the bottom of a panel.
QHBoxLayout *okCancelRow(QWidget *panel, QPushButton **ok, QPushButton **cancel)
{
    *ok = panelButton("OkButton", "确定(&Y)", panel);
    *cancel = panelButton("CancelButton", "取消(&C)", panel);
    // The stretch pushes both buttons to the right. Callers get the buttons through the
    // out-parameters so they can connect them.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(*ok);
    row->addWidget(*cancel);
    return row;
}

// The value as typed: negative constants of the signed commands as such.
QString valueText(int code, const MacroOperandDraft &o)
{
    // Constants of signed commands are stored as raw 16-bit values, so the cast shows them signed:
    // a stored 65535 is shown as -1. Registers and unsigned commands show the number as stored.
    if (!o.isRegister && signedAvailable(code)) {
        return QString::number(static_cast<std::int16_t>(o.value));
    }
    return QString::number(o.value);
}

} // namespace

TMacroCommandPanel::TMacroCommandPanel(QWidget *parent)
    : DragPanel("CommandPanel", QStringLiteral("宏运算表"), parent)
{
    auto *groups = new QHBoxLayout;
    // The radio buttons sit in different group boxes, so Qt's automatic exclusivity would allow
    // one checked button per box. This single group makes the choice exclusive across the whole
    // panel.
    auto *exclusive = new QButtonGroup(this);
    for (const CommandGroup &g : kGroups) {
        auto *box = new QGroupBox(QString::fromUtf8(g.title), this);
        box->setObjectName(QString::fromLatin1(g.name));
        auto *column = new QVBoxLayout(box);
        for (int code : g.codes) {
            auto *b = new QRadioButton(QString::fromLatin1(macroCommand(code)->panelName), box);
            b->setObjectName(QStringLiteral("Command%1").arg(code));
            // begin() and selectedCode() read this property back, so the captions and object names
            // can change freely.
            b->setProperty("code", code);
            exclusive->addButton(b);
            column->addWidget(b);
            m_buttons << b;
        }
        column->addStretch();
        groups->addWidget(box);
    }
    body()->addLayout(groups);
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    body()->addLayout(okCancelRow(this, &ok, &cancel));
    // The panel hides before it emits, so a slot that opens another panel finds this one already
    // closed.
    connect(ok, &QPushButton::clicked, this, [this] {
        hide();
        emit chosen(selectedCode());
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        hide();
        emit cancelled();
    });
}

void TMacroCommandPanel::begin(int code)
{
    const MacroCommand *command = macroCommand(code);
    // A code with no command or no panelName is shown as Comment. A code that has a panelName but
    // no button in kGroups leaves every button unchecked, and selectedCode() then returns Comment.
    const int shown = command && command->panelName ? code : kMacroCommentCode;
    for (QRadioButton *b : m_buttons) {
        b->setChecked(b->property("code").toInt() == shown);
    }
    open();
}

int TMacroCommandPanel::selectedCode() const
{
    // Returns the first checked button's code, or Comment when none is checked.
    for (QRadioButton *b : m_buttons) {
        if (b->isChecked()) {
            return b->property("code").toInt();
        }
    }
    return kMacroCommentCode;
}

TMacroOperandPanel::TMacroOperandPanel(QWidget *parent)
    : DragPanel("OperandPanel", QStringLiteral("请输入"), parent)
{
    auto *kinds = new QGroupBox(QStringLiteral("参数种类"), this);
    kinds->setObjectName(QStringLiteral("KindGroup"));
    auto *kindColumn = new QVBoxLayout(kinds);
    // The register button's caption depends on the register kind, so begin() sets it.
    m_constant = new QRadioButton(QStringLiteral("K  (常数)"), kinds);
    m_constant->setObjectName(QStringLiteral("ConstantRadio"));
    m_register = new QRadioButton(kinds);
    m_register->setObjectName(QStringLiteral("RegisterRadio"));
    kindColumn->addWidget(m_constant);
    kindColumn->addWidget(m_register);
    body()->addWidget(kinds);

    auto *valueRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("地址/数值"), this);
    label->setObjectName(QStringLiteral("ValueLabel"));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("ValueEdit"));
    // The maximum length comes from kOperandEntryLength; the validator below only limits which
    // characters are allowed.
    m_value->setMaxLength(static_cast<int>(kOperandEntryLength));
    // Digits and the minus sign only; the range is checked on OK.
    m_value->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), m_value));
    valueRow->addWidget(label);
    valueRow->addWidget(m_value);
    body()->addLayout(valueRow);
    m_range = new QLabel(this);
    m_range->setObjectName(QStringLiteral("RangeLabel"));
    body()->addWidget(m_range);

    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    body()->addLayout(okCancelRow(this, &ok, &cancel));
    connect(ok, &QPushButton::clicked, this, &TMacroOperandPanel::confirm);
    connect(cancel, &QPushButton::clicked, this, &TMacroOperandPanel::cancel);
    connect(m_value, &QLineEdit::returnPressed, this, &TMacroOperandPanel::confirm);
    // The two radios share a parent and exclude each other. `toggled` therefore fires whichever
    // one becomes checked, and the range label follows either choice.
    connect(m_constant, &QRadioButton::toggled, this, &TMacroOperandPanel::showRange);
}

void TMacroOperandPanel::begin(int code, int index, const MacroOperandDraft &current,
                               const MacroRegisterKind &kind)
{
    m_code = code;
    m_index = index;
    m_current = current;
    m_kind = kind;
    // Uses the first two bytes of the device name, decoded from GBK, followed by a suffix in the
    // interface language.
    m_register->setText(fromGbk(kind.name.substr(0, 2)) + uiText(" (寄存器)", " (Register)"));
    const OperandKinds allowed = allowedKinds(code, index);
    m_constant->setEnabled(allowed.constant);
    m_register->setEnabled(allowed.registerKind);
    // The current kind is kept when this operand allows it. Otherwise: a register operand falls
    // back to constant when registers are not allowed, and a constant operand becomes a register
    // only when constants are not allowed.
    const bool useRegister = current.isRegister ? allowed.registerKind : !allowed.constant;
    (useRegister ? m_register : m_constant)->setChecked(true);
    // An operand that is not yet defined gives an empty field.
    m_value->setText(current.defined ? valueText(code, current) : QString());
    // Called directly because setChecked emits no `toggled` when the button was already checked,
    // while m_code may have changed.
    showRange();
    open();
    // Focus plus select-all lets the first keystroke replace the old value.
    m_value->setFocus();
    m_value->selectAll();
}

void TMacroOperandPanel::showRange()
{
    m_range->setText(
        QString::fromStdString(operandRangeLabel(m_code, m_register->isChecked(), m_kind)));
}

void TMacroOperandPanel::confirm()
{
    const bool isRegister = m_register->isChecked();
    // enterOperand parses the text and checks its range. On a refusal its message is shown and the
    // panel stays open with the text intact.
    const OperandEntry entry =
        enterOperand(m_code, isRegister, m_value->text().toStdString(), m_kind);
    if (!entry.ok) {
        showMessage(this, uiText(entry.message), MessageIcon::Information);
        m_value->setFocus();
        return;
    }
    // Starts from the operand as it was, so fields other than defined, isRegister and value carry
    // over.
    MacroOperandDraft operand = m_current;
    operand.defined = true;
    operand.isRegister = isRegister;
    operand.value = entry.value;
    hide();
    emit entered(m_index, operand);
}

void TMacroOperandPanel::cancel()
{
    hide();
    emit cancelled();
}

void TMacroOperandPanel::keyPressEvent(QKeyEvent *event)
{
    // Escape takes the same path as Cancel, so `cancelled` is emitted. Other keys go on to
    // DragPanel.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    DragPanel::keyPressEvent(event);
}

TMacroCommentPanel::TMacroCommentPanel(QWidget *parent)
    : DragPanel("CommentPanel", QStringLiteral("文字输入"), parent)
{
    // The edit is given the byte capacity, and confirm() still checks the byte count before
    // accepting.
    m_text = new GbkTextEdit(static_cast<int>(kMacroCommentCapacity), this);
    m_text->setObjectName(QStringLiteral("TextEdit"));
    m_text->setMinimumWidth(360);
    body()->addWidget(m_text);
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    body()->addLayout(okCancelRow(this, &ok, &cancel));
    connect(ok, &QPushButton::clicked, this, &TMacroCommentPanel::confirm);
    // Enter confirms just as OK does; this panel has no Escape handler of its own.
    connect(m_text, &QLineEdit::returnPressed, this, &TMacroCommentPanel::confirm);
    connect(cancel, &QPushButton::clicked, this, [this] {
        hide();
        emit cancelled();
    });
}

void TMacroCommentPanel::begin(const QString &text)
{
    // The text passed in replaces the old text each time the panel opens.
    m_text->setText(text);
    open();
    m_text->setFocus();
}

void TMacroCommentPanel::confirm()
{
    // The line keeps 50 bytes: two of them per Chinese character.
    if (toGbk(m_text->text()).size() > kMacroCommentCapacity) {
        // Too long a text keeps the panel open with the text as typed, so the user can shorten it.
        showMessage(this, uiText("文字超过 50 字节 ！", "The text is longer than 50 bytes!"),
                    MessageIcon::Information);
        return;
    }
    hide();
    emit entered(m_text->text());
}

} // namespace atelion
