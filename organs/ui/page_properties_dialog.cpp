/*
 * Builds and runs the page properties dialog. A page group holds the number, name, background
 * colour and an address-offset row; a key group lists the panel keys with a jump-target combo and
 * spin box, plus a password-page row. load reads the page's attributes and the key targets into
 * working copies and selects the first key. Picking a target in either control writes it for the
 * selected key and syncs the other control, while m_choosing silences the echoed signals. store
 * writes only values that differ from what load read, and storeSettings writes the project's
 * password page.
 */
#include "organs/ui/page_properties_dialog.h"

#include "model/settings_record.h"
#include "organs/panel_keys.h"
#include "organs/ui/dialog_layout.h"
#include "ui/color_swatch.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace atelion {

using namespace controls;

namespace {

constexpr int kNameBytes = 20;
constexpr int kMaxOffset = 60000;
constexpr int kMaxPasswordPage = 255;
constexpr std::uint32_t kColourWhenNotANumber = 0xFFFFFF;

// Uses the fallback when the text does not parse, then clamps. For example, "70000" with max 60000
// gives 60000, and "abc" with fallback 0 gives 0; the fallback is clamped too.
int readNumber(std::string_view text, long long fallback, long long min, long long max)
{
    const auto v = parseDecimal(text);
    return static_cast<int>(std::clamp(v.value_or(fallback), min, max));
}

} // namespace

TGroupBoxMenu::TGroupBoxMenu(QWidget *parent) : EditDialog(parent)
{
    setObjectName("GroupBoxMenu");
    setWindowTitle(u8("画面属性"));
    auto *layout = new QVBoxLayout(this);

    QGridLayout *pg = nullptr;
    QGroupBox *pageGroup = group("PageGroup", QString(), pg);
    m_number = spin("PageNumberSpin", 1, kMaxPage);
    m_number->setValue(kMaxPage);
    m_name = textField("PageNameEdit", kNameBytes);
    m_name->setText(u8("文字串"));
    m_colour = new ColorSwatch;
    m_colour->setObjectName("BackSwatch");
    addRow(pg, label("PageNumberLabel", u8("画面编号:")), m_number);
    addRow(pg, label("PageNameLabel", u8("画面描述:")), m_name);
    addRow(pg, label("BackLabel", u8("背景颜色:")), m_colour);
    m_offsetPanel = new QWidget;
    m_offsetPanel->setObjectName("OffsetPanel");
    auto *op = new QHBoxLayout(m_offsetPanel);
    op->setContentsMargins(0, 0, 0, 0);
    m_offset = spin("OffsetSpin", 0, kMaxOffset);
    m_offset->setValue(kMaxOffset);
    op->addWidget(label("OffsetLabel", u8("当前画面寄存器地址偏移")));
    op->addWidget(m_offset);
    // Spans both columns on a new grid row below the page fields.
    pg->addWidget(m_offsetPanel, pg->rowCount(), 0, 1, 2);

    QGridLayout *kg = nullptr;
    QGroupBox *keyGroup = group("KeyGroup", u8(" 当前画面按键设置 "), kg);
    m_keys = new QListWidget;
    m_keys->setObjectName("KeyGrid");
    m_keys->setMinimumHeight(200);
    kg->addWidget(m_keys, 0, 0, 1, 2);
    m_jumpLabel = label("JumpLabel", u8("按<F1>按键跳转至:"));
    kg->addWidget(m_jumpLabel, 1, 0, 1, 2);
    m_jumpList = combo("JumpList", {});
    // The spin box reaches every target index, including ones beyond the combo's entries, which
    // the combo then shows as no selection.
    m_jumpSpin = spin("JumpSpin", 0, kJumpTargetCount - 1);
    m_jumpSpin->setValue(kJumpTargetCount - 1);
    kg->addWidget(m_jumpList, 2, 0);
    kg->addWidget(m_jumpSpin, 2, 1);

    m_passwordPanel = new QWidget;
    m_passwordPanel->setObjectName("PasswordPanel");
    auto *pp = new QHBoxLayout(m_passwordPanel);
    pp->setContentsMargins(0, 0, 0, 0);
    m_passwordPage = spin("PasswordPageSpin", 1, kMaxPasswordPage);
    pp->addWidget(label("PasswordLabel", u8("密码输入正确,登录到")));
    pp->addWidget(m_passwordPage);
    pp->addWidget(label("PasswordPageLabel", u8("号画面")));
    pp->addStretch();
    kg->addWidget(m_passwordPanel, 3, 0, 1, 2);

    addColumns(layout, {{pageGroup, keyGroup}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);
    // Laid out for the largest form: rows that come and go keep their room, so the dialog does
    // not grow under the pointer and OK stays where it was.
    for (QWidget *panel : {m_offsetPanel, m_passwordPanel}) {
        QSizePolicy policy = panel->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        panel->setSizePolicy(policy);
    }
    // Hidden until the selected key's target equals kPasswordInputTarget; it keeps its room while
    // hidden.
    m_passwordPanel->setVisible(false);

    connect(m_keys, &QListWidget::currentRowChanged, this, [this](int row) { rowSelected(row); });
    connect(m_jumpList, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Changes made by the code itself run with m_choosing set and are ignored; an index of -1
        // means no entry and changes no target.
        if (!m_choosing && index >= 0) {
            targetChosen(index);
        }
    });
    connect(m_jumpSpin, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_choosing) {
            targetChosen(value);
        }
    });
}

void TGroupBoxMenu::setJumpList(const QStringList &list)
{
    // Clearing and refilling emit index changes, and the flag keeps them from overwriting the
    // selected key's target.
    m_choosing = true;
    m_jumpList->clear();
    m_jumpList->addItems(list);
    m_choosing = false;
}

int TGroupBoxMenu::keyRowCount() const
{
    // Before any load, the default row count is used; afterwards the count follows link 1's
    // protocol.
    return m_store ? atelion::keyRowCount(get(*m_store, settings::Link1Protocol)) : kKeyRowCount;
}

void TGroupBoxMenu::load(const PageStore &s, int page)
{
    m_store = &s;
    m_page = page;
    const int rows = keyRowCount();
    // The offset row is shown only for the short key list.
    m_offsetPanel->setVisible(rows == kShortKeyRowCount);
    std::vector<std::string> names = m_keyNames;
    // Names from setKeyNames are used only when they cover every row; otherwise they are built
    // from the panel model.
    if (names.size() < static_cast<std::size_t>(rows)) {
        names = panelKeyNames(get(s, settings::PanelModel), rows);
    }
    m_keys->clear();
    for (int r = 0; r < rows; ++r) {
        m_keys->addItem(
            QString::fromStdString(keyRowText(names[static_cast<std::size_t>(r)], uiLanguage())));
    }

    m_loadedName = fromGbk(s.pageAttr(page, attr::Name));
    m_name->setText(m_loadedName);
    // A number text that does not parse falls back to the page index, clamped to 1..kMaxPage, so
    // page 0 shows as 1.
    m_shownNumber = readNumber(s.pageAttr(page, attr::Number), page, 1, kMaxPage);
    m_number->setValue(m_shownNumber);
    // A background text that is not a decimal number gives kColourWhenNotANumber.
    m_loadedColour = static_cast<std::uint32_t>(
        parseDecimal(s.pageAttr(page, attr::Background)).value_or(kColourWhenNotANumber));
    m_colour->setColour(m_loadedColour);
    m_loadedOffset = readNumber(s.pageAttr(page, attr::AddressOffset), 0, 0, kMaxOffset);
    m_offset->setValue(m_loadedOffset);
    m_passwordPage->setValue(static_cast<int>(
        std::clamp<std::uint32_t>(get(s, settings::PasswordPage), 1, kMaxPasswordPage)));
    for (int r = 0; r < attr::KeyJumpCount; ++r) {
        m_loadedTargets[static_cast<std::size_t>(r)] = storedJumpTarget(s, page, r);
    }
    // The working copy receives the edits, and the loaded copy stays for the comparison in store.
    m_targets = m_loadedTargets;

    m_keys->setCurrentRow(-1);
    // Resetting to -1 first makes row 0 emit currentRowChanged even if it was already current, so
    // the jump controls show this page's first target.
    m_keys->setCurrentRow(0);
}

void TGroupBoxMenu::showEvent(QShowEvent *event)
{
    EditDialog::showEvent(event);
    m_name->setFocus();
    m_name->selectAll();
}

void TGroupBoxMenu::rowSelected(int row)
{
    if (row < 0) {
        return;
    }
    m_jumpLabel->setText(
        QString::fromStdString(jumpLabel(m_keys->item(row)->text().toStdString(), uiLanguage())));
    const int target = m_targets[static_cast<std::size_t>(row)];
    m_choosing = true;
    // A target beyond the combo's entries clears the combo, while the spin box still shows the
    // number.
    m_jumpList->setCurrentIndex(target < m_jumpList->count() ? target : -1);
    m_jumpSpin->setValue(target);
    m_choosing = false;
    showPasswordPage();
}

void TGroupBoxMenu::targetChosen(int target)
{
    const int row = m_keys->currentRow();
    if (row < 0) {
        return;
    }
    // Held until OK: Cancel leaves the page's key targets as they were.
    m_targets[static_cast<std::size_t>(row)] = target;
    m_choosing = true;
    // Both controls are rewritten under the flag, so a value picked in one shows in the other
    // without echoing back.
    m_jumpList->setCurrentIndex(target < m_jumpList->count() ? target : -1);
    m_jumpSpin->setValue(target);
    m_choosing = false;
    showPasswordPage();
}

void TGroupBoxMenu::showPasswordPage()
{
    // The spin box decides, since it holds targets the combo cannot show.
    m_passwordPanel->setVisible(m_jumpSpin->value() == kPasswordInputTarget);
}

std::optional<int> TGroupBoxMenu::renumberedTo() const
{
    // Compares against the number load showed, so a clamped stored number counts as unchanged
    // unless it is edited.
    return m_number->value() != m_shownNumber ? std::optional(m_number->value()) : std::nullopt;
}

std::optional<Refusal> TGroupBoxMenu::validate() const
{
    const std::optional<int> to = renumberedTo();
    // Nothing is refused unless the number changed and pageNumberTaken reports another page with
    // it.
    if (!to || !m_store || !pageNumberTaken(*m_store, m_page, *to)) {
        return std::nullopt;
    }
    return Refusal{uiText(pageInUseMessage(*to)), m_number};
}

void TGroupBoxMenu::accept()
{
    // A pull is told with the pulled value in view; only a refused renumbering reverts.
    if (const std::optional<Refusal> pulled = pulledFieldsRefusal(this)) {
        showRefusal(this, *pulled);
        return;
    }
    if (confirm()) {
        QDialog::accept();
        return;
    }
    // Reached when confirm fails: the dialog stays open with the page's own number back in the
    // field.
    m_number->setValue(m_shownNumber);
    m_number->setFocus();
}

void TGroupBoxMenu::store(PageStore &s, int page) const
{
    // Only fields that differ from what load read are written, so unchanged attributes keep their
    // exact stored text.
    if (m_name->text() != m_loadedName) {
        s.setText(page, col::PageAttr, attr::Name, toGbk(m_name->text()));
    }
    if (m_colour->colour() != m_loadedColour) {
        s.setText(page, col::PageAttr, attr::Background, std::to_string(m_colour->colour()));
    }
    if (m_offset->value() != m_loadedOffset) {
        s.setText(page, col::PageAttr, attr::AddressOffset, std::to_string(m_offset->value()));
    }
    for (int r = 0; r < attr::KeyJumpCount; ++r) {
        const auto k = static_cast<std::size_t>(r);
        // Only the key targets that were changed are written, each to FirstKeyJump plus its row.
        if (m_targets[k] != m_loadedTargets[k]) {
            s.setText(page, col::PageAttr, attr::FirstKeyJump + r, std::to_string(m_targets[k]));
        }
    }
    // The new number text is written only when the number differs from the one shown.
    if (const std::optional<int> to = renumberedTo()) {
        s.setText(page, col::PageAttr, attr::Number, std::to_string(*to));
    }
}

void TGroupBoxMenu::storeSettings(PageStore &s) const
{
    set(s, settings::PasswordPage, static_cast<std::uint32_t>(m_passwordPage->value()));
}

} // namespace atelion
