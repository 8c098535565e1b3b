/*
 * Edits a function-key organ. It holds a caption in each language, the transparent and password
 * flags, and a kind radio pair that chooses between a page jump and a built-in function. Each kind
 * has its own list, and the jump targets come from the load context. kindRule and functionRule
 * keep the enabled state of these controls consistent. load calls both after filling the controls,
 * because programmatic selections do not emit the signals that normally run them. store packs the
 * radio state into the same flags word as the two boxes.
 */
#include "organs/ui/function_key_dialog.h"

#include "organs/ui/dialog_layout.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace atelion {

using namespace controls;

namespace {

// Captions are held to 20 characters as typed; even 20 Chinese ones fit the 50-byte field, so
// the store never cuts them and a byte count is not needed.
constexpr int kCaptionChars = 20;
constexpr int kCaptionFieldWidth = 160;

QLineEdit *captionField(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(kCaptionChars);
    e->setMinimumWidth(kCaptionFieldWidth);
    return e;
}
// Bits of the OrganFlags word; load reads each one and store rebuilds the word from all four.
constexpr std::uint16_t kTransparentFlag = 1;
constexpr std::uint16_t kPasswordFlag = 2;
constexpr std::uint16_t kPageJumpFlag = 4;
constexpr std::uint16_t kAdvancedFlag = 8;
// From this function on the panel writes the key's captions itself.
constexpr int kFirstFixedCaptionFunction = 15;

// A caption pair that choosing the given function writes into both caption fields.
struct ProposedCaptions
{
    int function;
    const char *one;
    const char *two;
};
constexpr ProposedCaptions kProposed[] = {{15, "拼音输入", "Abc输入"}, {16, "开", "ON"}};

QRadioButton *radio(const char *name, const QString &text)
{
    auto *r = new QRadioButton(text);
    r->setObjectName(name);
    return r;
}

} // namespace

TGroupBoxFunKey::TGroupBoxFunKey(QWidget *parent)
    : OrganDialog(parent), m_format(this), m_common(u8("背景:"), u8("前景:"))
{
    setObjectName("GroupBoxFunKey");
    setWindowTitle(u8("功能键属性 "));
    auto *layout = new QVBoxLayout(this);

    QGridLayout *bg = nullptr;
    QGroupBox *basic = group("BasicGroup", u8("基本"), bg);
    m_text1 = captionField("Text1Edit");
    m_text2 = captionField("Text2Edit");
    m_text1->setText(u8("功能键"));
    m_text2->setText(u8("功能键"));
    addRow(bg, label("Text1Label", u8("语言一:")), m_text1);
    addRow(bg, label("Text2Label", u8("语言二:")), m_text2);
    m_transparent = check("TransparentCheck", u8("背景透明"));
    m_transparent->setEnabled(false);
    m_password = check("PasswordCheck", u8("口令保护"));
    // The two boxes share one row: password goes to column 1 of the row just added.
    bg->addWidget(m_transparent, bg->rowCount(), 0);
    bg->addWidget(m_password, bg->rowCount() - 1, 1);

    QGridLayout *kg = nullptr;
    QGroupBox *kind = group("KindGroup", QString(), kg);
    m_jump = radio("PageJumpRadio", u8("画面跳转"));
    m_advanced = radio("FunctionRadio", u8("高级功能"));
    m_kind = new QButtonGroup(this);
    m_kind->addButton(m_jump);
    m_kind->addButton(m_advanced);
    m_jumpLabel = label("JumpLabel", u8("跳转至:"));
    m_target = combo("JumpList", {});
    m_function =
        combo("FunctionList", {u8("配方保存"), u8("配方调用"), u8("配方初始化"), u8("语言转换"),
                               u8("屏幕亮度+"), u8("屏幕亮度-"), u8("密码登录"), u8("LCD 反色")});
    kg->addWidget(m_jump, 0, 0, 1, 2);
    addRow(kg, m_jumpLabel, m_target);
    kg->addWidget(m_advanced, kg->rowCount(), 0, 1, 2);
    kg->addWidget(m_function, kg->rowCount(), 1);

    QGridLayout *fg = nullptr;
    QGroupBox *format = group("FormatGroup", u8("格式设定"), fg);
    addRow(fg, label("BorderLabel", u8("边框:")), m_format.border());
    addRow(fg, label("FontLabel", u8("字体:")), m_format.font());
    addRow(fg, label("AlignLabel", u8("对齐:")), m_format.alignment());
    addRow(fg, label("LevelLabel", u8("等级:")), m_format.level());

    addColumns(layout,
               {{basic, kind}, {format}, {m_common.positionGroup(), m_common.propertyGroup()}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);

    // Both radios are connected, so kindRule runs on every toggle in the group.
    connect(m_jump, &QRadioButton::toggled, this, [this] { kindRule(); });
    connect(m_advanced, &QRadioButton::toggled, this, [this] { kindRule(); });
    // activated fires only on a user choice, not on selectStored, which is why load calls
    // functionRule itself.
    connect(m_function, &QComboBox::activated, this, [this] { functionRule(); });
}

// Does nothing when neither radio is checked, such as a slot with no kind bit loaded into a fresh
// dialog. Otherwise it enables the target only for a jump and the function list only for a
// function.
void TGroupBoxFunKey::kindRule()
{
    if (m_jump->isChecked() || m_advanced->isChecked()) {
        const bool jump = m_jump->isChecked();
        m_jumpLabel->setEnabled(jump);
        m_target->setEnabled(jump);
        m_function->setEnabled(!jump);
    }
}

// Runs on load too, so a slot whose function is 15 or 16 gets the proposed captions in place of
// its stored ones. A function of 15 or more also disables both caption fields.
void TGroupBoxFunKey::functionRule()
{
    const int function = selectedIndex(m_function);
    for (const ProposedCaptions &p : kProposed) {
        if (p.function == function) {
            m_text1->setText(u8(p.one));
            m_text2->setText(u8(p.two));
        }
    }
    const bool own = function < kFirstFixedCaptionFunction;
    m_text1->setEnabled(own);
    m_text2->setEnabled(own);
}

// The jump list is refilled on every load and left empty when the context has none. Its stored
// index comes from OrganValueB, and the function's from OrganParamB.
void TGroupBoxFunKey::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_target->clear();
    if (c.jumpList) {
        m_target->addItems(*c.jumpList);
    }
    m_text1->setText(slotText(s, page, col::OrganText1, slot));
    m_text2->setText(slotText(s, page, col::OrganText2, slot));
    m_format.load(s.get(page, col::OrganFormat, slot));
    const std::uint16_t flags = s.get(page, col::OrganFlags, slot);
    m_transparent->setChecked((flags & kTransparentFlag) != 0);
    m_password->setChecked((flags & kPasswordFlag) != 0);
    // Without either kind bit the buttons keep what they showed last.
    if (flags & kPageJumpFlag) {
        m_jump->setChecked(true);
    }
    if (flags & kAdvancedFlag) {
        m_advanced->setChecked(true);
    }
    selectStored(m_target, static_cast<int>(s.get(page, col::OrganValueB, slot)));
    selectStored(m_function, s.get(page, col::OrganParamB, slot));
    m_common.load(s, page, slot, c.canvas);
    kindRule();
    functionRule();
}

void TGroupBoxFunKey::store(PageStore &s, int page, int slot) const
{
    setSlotText(s, page, col::OrganText1, slot, m_text1->text());
    setSlotText(s, page, col::OrganText2, slot, m_text2->text());
    m_common.store(s, page, slot);
    s.set(page, col::OrganFormat, slot, m_format.format().encode());
    const auto flags = static_cast<std::uint16_t>(
        (m_transparent->isChecked() ? kTransparentFlag : 0) |
        (m_password->isChecked() ? kPasswordFlag : 0) | (m_jump->isChecked() ? kPageJumpFlag : 0) |
        (m_advanced->isChecked() ? kAdvancedFlag : 0));
    s.set(page, col::OrganFlags, slot, flags);
    // A negative selected index is stored as 0.
    s.set(page, col::OrganValueB, slot,
          static_cast<std::uint32_t>(std::max(0, selectedIndex(m_target))));
    s.set(page, col::OrganParamB, slot,
          static_cast<std::uint16_t>(std::max(0, selectedIndex(m_function))));
}

} // namespace atelion
