/*
 * Builds the address-shift dialog and keeps a shift plan in step with its controls. Changing the
 * scope, page range, step count or device calls replan, which asks planAddressShift for changes
 * and refusals over the chosen organs and lists them, refusals first. Changing the link or kind
 * first refills the device box through fillDevices, which then replans. The plan decides both
 * whether OK is enabled and what validate returns. The page store is only read, through a const
 * reference.
 */
#include "editor/tools/address_shift_form.h"

#include "editor/tools/tool_window.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_operand.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace atelion {
namespace {

// The step box accepts -65535 to 65535, so addresses can shift down as well as up.
constexpr int kMaxSteps = 65535;
// One RGB value colours both the summary text and the refused rows.
constexpr QRgb kRefusedColour = 0xC62828;

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TAddressShiftFrm::TAddressShiftFrm(const PageStore &store, const DeviceLists &lists,
                                   const AddressShiftScope &scope, QWidget *parent)
    : EditDialog(parent), m_store(store), m_lists(lists), m_limits(addressLimits(lists)),
      m_scope(scope)
{
    setObjectName(QStringLiteral("AddressShiftFrm"));
    setWindowTitle(uiText("地址平移", "Shift addresses"));

    auto *where = new QGroupBox(uiText("范围", "Where"), this);
    m_onPage = named(new QRadioButton(uiText("当前画面", "Current page"), where), "PageScope");
    m_onRange = named(new QRadioButton(uiText("画面范围:", "Pages:"), where), "RangeScope");
    m_onGroup = named(
        new QRadioButton(
            uiText("选中的组 (%1 个元件)", "Group selection (%1 organs)").arg(scope.group.size()),
            where),
        "GroupScope");
    m_first = controls::spin("FirstPage", 1, kMaxPage, where);
    m_last = controls::spin("LastPage", 1, kMaxPage, where);
    m_first->setAccessibleName(uiText("开始画面", "First page"));
    m_last->setAccessibleName(uiText("结束画面", "Last page"));
    // Both ends start at the current page, so the range scope first covers just that page.
    for (QSpinBox *s : {m_first, m_last}) {
        s->setValue(scope.currentPage);
    }
    // An empty group disables its button and preselects the current page; otherwise the group
    // scope starts checked.
    m_onGroup->setEnabled(!scope.group.empty());
    (scope.group.empty() ? m_onPage : m_onGroup)->setChecked(true);
    auto *whereRows = new QGridLayout(where);
    whereRows->addWidget(m_onPage, 0, 0, 1, 4);
    whereRows->addWidget(m_onRange, 1, 0);
    whereRows->addWidget(m_first, 1, 1);
    whereRows->addWidget(new QLabel(QStringLiteral("~"), where), 1, 2);
    whereRows->addWidget(m_last, 1, 3);
    whereRows->addWidget(m_onGroup, 2, 0, 1, 4);

    auto *what = new QGroupBox(uiText("设备", "Device"), this);
    m_link = named(new QComboBox(what), "LinkBox");
    m_link->addItems({QStringLiteral("Link 1"), QStringLiteral("Link 2")});
    m_kind = named(new QComboBox(what), "KindBox");
    m_kind->addItems({wordKindName(), bitKindName()});
    m_device = named(new QComboBox(what), "DeviceBox");
    m_by = controls::spin("StepsBox", -kMaxSteps, kMaxSteps, what);
    // The default shift is one step up.
    m_by->setValue(1);
    m_by->setToolTip(uiText("位元件按位计数，八进制元件按八进制计数（与多重复制相同）",
                            "Bit devices inside a word count bits, octal devices count in octal "
                            "(as the multiple copy does)"));
    auto *whatRows = new QGridLayout(what);
    whatRows->addWidget(m_link, 0, 0);
    whatRows->addWidget(m_kind, 0, 1);
    whatRows->addWidget(m_device, 0, 2);
    auto *byLabel = new QLabel(uiText("偏移量:", "Shift by:"), what);
    byLabel->setBuddy(m_by);
    whatRows->addWidget(byLabel, 1, 0);
    whatRows->addWidget(m_by, 1, 1, 1, 2);

    m_list = named(new QTreeWidget(this), "ChangeList");
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({uiText("画面", "Page"), uiText("元件", "Organ"),
                             uiText("原地址", "From"), uiText("新地址", "To")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setMinimumSize(420, 220);
    m_summary = named(new QLabel(this), "SummaryLabel");
    m_summary->setWordWrap(true);
    auto *note =
        new QLabel(uiText("撤消只对当前画面有效。", "Only the current page can be undone."), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addWidget(what);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_summary);
    layout->addWidget(note);
    QDialogButtonBox *buttons = okCancelButtons(this);
    // No language file section names this dialog: its captions follow the interface here.
    buttons->findChild<QPushButton *>(QStringLiteral("OkButton"))
        ->setText(uiText("确认(&Y)", "&Yes"));
    buttons->findChild<QPushButton *>(QStringLiteral("CancelButton"))
        ->setText(uiText("取消(&N)", "&No"));
    layout->addWidget(buttons);

    // The device box is filled before any signal is connected. fillDevices already ends in a
    // replan.
    fillDevices();
    for (QRadioButton *r : {m_onPage, m_onRange, m_onGroup}) {
        connect(r, &QRadioButton::toggled, this, &TAddressShiftFrm::replan);
    }
    for (QSpinBox *s : {m_first, m_last, m_by}) {
        connect(s, &QSpinBox::valueChanged, this, &TAddressShiftFrm::replan);
    }
    // A link or kind change refills the devices, which then replans. A device change only replans.
    connect(m_link, &QComboBox::currentIndexChanged, this, &TAddressShiftFrm::fillDevices);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &TAddressShiftFrm::fillDevices);
    connect(m_device, &QComboBox::currentIndexChanged, this, &TAddressShiftFrm::replan);
    replan();
    adjustSize();
    placeAboveCentre(*this);
}

std::optional<Refusal> TAddressShiftFrm::validate() const
{
    // Refusals are checked first. Even when other organs could shift, one out-of-range organ
    // refuses the whole plan and points at the step box.
    if (!m_plan.refusals.empty()) {
        return Refusal{uiText("有元件会超出设备范围，没有修改任何地址！",
                              "Some organs would leave the device's range: no address changed!"),
                       m_by};
    }
    // A plan with no changes and no refusals points at the device box.
    if (m_plan.changes.empty()) {
        return Refusal{uiText("没有元件使用这个设备！", "No organ uses this device!"), m_device};
    }
    return std::nullopt;
}

void TAddressShiftFrm::fillDevices()
{
    // Links are 1-based: combo index 0 is link 1.
    const int link = m_link->currentIndex() + 1;
    // The first fill starts at the first device, later ones keep the one chosen.
    const int remembered = m_device->count() == 0 ? 0 : m_device->currentIndex();
    m_devices =
        m_kind->currentIndex() == 0 ? wordDevices(m_lists, link) : bitDevices(m_lists, link);
    // The blocker keeps clear, addItem and setCurrentIndex from each firing replan on a
    // half-filled list. A single replan runs at the end.
    const QSignalBlocker quiet(m_device);
    m_device->clear();
    for (const OperandDevice &d : m_devices) {
        m_device->addItem(fromGbk(d.name));
    }
    m_device->setCurrentIndex(chooseDevice(remembered, static_cast<int>(m_devices.size())));
    replan();
}

std::vector<OrganAt> TAddressShiftFrm::chosenOrgans() const
{
    // Group scope pairs each grouped slot with the current page only.
    if (m_onGroup->isChecked()) {
        std::vector<OrganAt> organs;
        for (const int slot : m_scope.group) {
            organs.push_back({m_scope.currentPage, slot});
        }
        return organs;
    }
    if (m_onRange->isChecked()) {
        return organsOnPages(m_store, m_first->value(), m_last->value());
    }
    // Page scope is a range of one page.
    return organsOnPages(m_store, m_scope.currentPage, m_scope.currentPage);
}

ShiftDevice TAddressShiftFrm::chosenDevice() const
{
    // The third value is the index into the device list, not an address.
    return {m_kind->currentIndex() == 0 ? DeviceKind::Word : DeviceKind::Bit,
            m_link->currentIndex() + 1, m_device->currentIndex()};
}

void TAddressShiftFrm::replan()
{
    // The plan is reset first, so with no device chosen (index -1) it stays empty and the list is
    // cleared.
    m_plan = {};
    if (m_device->currentIndex() >= 0) {
        m_plan = planAddressShift(m_store, m_limits, chosenDevice(), m_by->value(), chosenOrgans());
    }
    m_list->clear();
    for (const ShiftChange &c : m_plan.refusals) {
        addRow(c, true);
    }
    for (const ShiftChange &c : m_plan.changes) {
        addRow(c, false);
    }
    if (!m_plan.refusals.empty()) {
        m_summary->setText(uiText("%1 个元件会超出设备范围 (0 ~ %2)，不能平移。",
                                  "%1 organs would leave the device's range (0 ~ %2): nothing "
                                  "can be shifted.")
                               .arg(m_plan.refusals.size())
                               .arg(m_devices[m_device->currentIndex()].max));
        // The colour is written as six hex digits, giving "color: #c62828".
        m_summary->setStyleSheet(QStringLiteral("color: #%1").arg(kRefusedColour, 6, 16));
    } else {
        m_summary->setText(
            uiText("%1 处地址将修改。", "%1 addresses will change.").arg(m_plan.changes.size()));
        m_summary->setStyleSheet({});
    }
    // The OK button is looked up by the object name used in the constructor.
    if (auto *buttons = findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->findChild<QPushButton *>(QStringLiteral("OkButton"))) {
            ok->setEnabled(m_plan.applicable());
        }
    }
}

void TAddressShiftFrm::addRow(const ShiftChange &change, bool refused)
{
    // Both address columns are formatted with the device currently chosen.
    const OperandDevice &device = m_devices[m_device->currentIndex()];
    auto *row = new QTreeWidgetItem(m_list);
    // The page column shows the page's Number attribute, not its index.
    row->setText(0, fromGbk(m_store.pageAttr(change.organ.page, attr::Number)));
    row->setText(
        1, QStringLiteral("%1 %2").arg(change.organ.slot).arg(uiText(organTypeNames(change.type))));
    row->setText(2, fromGbk(operandText(device, change.from.address, change.from.bit)));
    // A refused row has no target address to show.
    row->setText(3, refused ? uiText("超出范围", "out of range")
                            : fromGbk(operandText(device, change.to.address, change.to.bit)));
    if (refused) {
        for (int column = 0; column < m_list->columnCount(); ++column) {
            row->setForeground(column, QColor(kRefusedColour));
        }
    }
}

} // namespace atelion
