/*
 * Searches the project for organs that use one PLC address. The link box lists the link names, and
 * the kind box picks word, bit or other. The device box is refilled from the chosen link's device
 * names for that kind. Each device change sets the highest address and its notation and resets the
 * field to "0". search checks the address, runs findRegister over the store and lists each hit's
 * page caption and organ type, with the slot kept in a hidden column. A double-click emits
 * organRequested with that caption and slot.
 */
#include "editor/tools/lookup_form.h"

#include "editor/structure_page.h"
#include "editor/tools/tool_window.h"
#include "organs/organ_catalogue.h"
#include "params/register_limits.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

#include <algorithm>

namespace atelion {
namespace {
// SlotColumn is hidden; it only carries the slot number that rowOpened sends.
enum Column { CaptionColumn, TypeColumn, SlotColumn };
// Any digit may be typed; one the device's notation lacks is refused when the field is left.
const QRegularExpression kDigitInput(QStringLiteral("[0-9A-Fa-f]*"));

// The order is kept, so a list index is also the device index used by linkLimits.
QStringList names(const std::vector<std::string> &gbk)
{
    QStringList list;
    for (const std::string &n : gbk) {
        list << fromGbk(n);
    }
    return list;
}

// Only the names and maxima of the word and bit devices are compared, so other differences between
// two protocols keep the current choices.
bool sameDevices(const LinkDevices &a, const LinkDevices &b)
{
    return a.W_DeviceName == b.W_DeviceName && a.W_DeviceMax == b.W_DeviceMax &&
           a.B_DeviceName == b.B_DeviceName && a.B_DeviceBit == b.B_DeviceBit &&
           a.B_DeviceMax == b.B_DeviceMax;
}

long at(const std::vector<long> &values, int index)
{
    // An out-of-range index, such as -1 from an empty device box, yields 0.
    return index >= 0 && index < static_cast<int>(values.size()) ? values[index] : 0;
}
} // namespace

TLookupFrm::TLookupFrm(const PageStore &store, const DeviceLists &lists, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_store(store), m_lists(lists)
{
    setObjectName(QStringLiteral("LookupFrm"));
    setWindowTitle(uiText("寄存器查找", "Search Register"));
    m_address = new QLineEdit(QStringLiteral("0"), this);
    m_address->setObjectName(QStringLiteral("AddressEdit"));
    m_address->setValidator(new QRegularExpressionValidator(kDigitInput, m_address));
    m_address->installEventFilter(this);
    m_link = new QComboBox(this);
    m_link->setObjectName(QStringLiteral("LinkBox"));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("KindBox"));
    // query() casts this box's index straight to LookupKind, so these items must stay in the
    // enum's order.
    m_kind->addItems({wordKindName(), bitKindName(),
                      uiText("其 它", "Other")});
    m_device = new QComboBox(this);
    m_device->setObjectName(QStringLiteral("DeviceBox"));
    m_find = new QPushButton(uiText("查找(&F)", "&Find"), this);
    m_find->setObjectName(QStringLiteral("FindButton"));
    m_results = new QTreeWidget(this);
    m_results->setObjectName(QStringLiteral("ResultList"));
    m_results->setRootIsDecorated(false);
    m_results->setColumnCount(3);
    m_results->setHeaderLabels({uiText("所 在 画 面 名 称", "The Window name"),
                                uiText(" 类  型", " Type"), QStringLiteral("Slot")});
    m_results->setColumnHidden(SlotColumn, true);
    m_results->header()->resizeSection(CaptionColumn, 220);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(uiText("地址:", "Address:"), this), 0, 0);
    layout->addWidget(m_address, 0, 1);
    layout->addWidget(m_link, 0, 2);
    layout->addWidget(m_kind, 0, 3);
    layout->addWidget(m_device, 0, 4);
    layout->addWidget(m_find, 0, 5);
    layout->addWidget(m_results, 1, 0, 1, 6);
    resize(560, 360);

    // The kind box's addItems above ran before any connection, so only this call fills the link
    // and device boxes.
    setDeviceLists(lists);
    connect(m_link, &QComboBox::currentIndexChanged, this, &TLookupFrm::refillDevices);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &TLookupFrm::refillDevices);
    connect(m_device, &QComboBox::currentIndexChanged, this, &TLookupFrm::deviceChanged);
    connect(m_find, &QPushButton::clicked, this, &TLookupFrm::search);
    connect(m_address, &QLineEdit::returnPressed, this, &TLookupFrm::search);
    connect(m_results, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { rowOpened(item); });
    placeAboveCentre(*this);
}

void TLookupFrm::followDeviceLists(const DeviceLists &lists)
{
    // When the lists match, the choices and the typed address stay. Otherwise setDeviceLists
    // refills everything and deviceChanged resets the address to "0".
    if (!sameDevices(lists.link1, m_lists.link1) || !sameDevices(lists.link2, m_lists.link2) ||
        lists.LinkUseCount != m_lists.LinkUseCount) {
        setDeviceLists(lists);
    }
}

void TLookupFrm::setDeviceLists(const DeviceLists &lists)
{
    m_lists = lists;
    QStringList links = names(m_lists.LinkUseCount);
    if (links.isEmpty()) {
        links = {QStringLiteral("Link 1"), QStringLiteral("Link 2")};
    }
    // The previous link index is kept but clamped to the new count: index 1 with only one link
    // becomes 0, and -1 from an empty box becomes 0.
    const int link = std::max(0, m_link->currentIndex());
    // Blocking stops clear and addItems from triggering refillDevices, which then runs once below.
    const QSignalBlocker block(m_link);
    m_link->clear();
    m_link->addItems(links);
    m_link->setCurrentIndex(std::min(link, static_cast<int>(links.size()) - 1));
    refillDevices();
}

// The device chosen before stays chosen, or the last one when the new list is shorter.
void TLookupFrm::refillDevices()
{
    // Links are numbered from 1, so box index 0 is link(1).
    const LinkDevices &devices = m_lists.link(m_link->currentIndex() + 1);
    QStringList entries;
    switch (query().kind) {
    case LookupKind::Word: entries = names(devices.W_DeviceName); break;
    case LookupKind::Bit: entries = names(devices.B_DeviceName); break;
    case LookupKind::Other: entries = {QStringLiteral("ID")}; break;
    }
    const int before = m_device->currentIndex();
    {
        const QSignalBlocker block(m_device);
        m_device->clear();
        m_device->addItems(entries);
        // The index is clamped: a previous index of 3 with two new entries gives 1, and -1 gives
        // 0. An empty list gives -1, which leaves nothing selected.
        m_device->setCurrentIndex(std::min(std::max(before, 0), m_device->count() - 1));
    }
    // Called directly because the box's signals were blocked, so the limits and address reset even
    // when the same device stays chosen.
    deviceChanged();
}

void TLookupFrm::deviceChanged()
{
    const LinkLimits limits = linkLimits(m_lists.link(m_link->currentIndex() + 1));
    const int device = m_device->currentIndex();
    switch (query().kind) {
    case LookupKind::Word:
        // A device with no maximum listed gets 0.
        m_max = at(limits.wordMax, device);
        m_notation = limits.wordNotationOf(device);
        break;
    case LookupKind::Bit:
        m_max = at(limits.bitMax, device);
        m_notation = limits.bitNotationOf(device);
        break;
    case LookupKind::Other:
        m_max = kOtherAddressMax;
        m_notation = AddressNotation::Decimal;
        break;
    }
    // A negative maximum becomes 0, so the range is never below 0.
    m_max = std::max(m_max, 0L);
    m_address->setToolTip(QString::fromStdString(addressRange(m_max, m_notation)));
    // Every device, kind or link change puts the address back to "0".
    m_address->setText(QStringLiteral("0"));
}

long TLookupFrm::addressValue() const
{
    const std::optional<long> value = parseAddress(m_address->text().toStdString(), m_notation);
    // Text that does not parse as the current notation counts as 0, and a larger value counts as
    // the maximum.
    return value ? std::min(*value, m_max) : 0;
}

bool TLookupFrm::normaliseAddress()
{
    const QString typed = m_address->text();
    if (typed.isEmpty()) {
        m_address->setText(QStringLiteral("0"));
        return true;
    }
    const std::optional<long> value = parseAddress(typed.toStdString(), m_notation);
    if (!value) {
        // The message names the field, the typed text and the allowed range in the notation. Focus
        // and selection return to the field so the user can retype.
        showMessage(this, uiText(addressRefusal(uiText("地址:", "Address:").toStdString(),
                                                typed.toStdString(), m_max, m_notation)));
        m_address->setFocus();
        m_address->selectAll();
        return false;
    }
    if (*value > m_max) {
        // A too-large value is replaced by the maximum, written in the device's notation.
        m_address->setText(QString::fromStdString(formatAddress(m_max, m_notation)));
    }
    return true;
}

LookupQuery TLookupFrm::query() const
{
    LookupQuery q;
    // With nothing chosen, index -1 becomes 0, the first kind.
    q.kind = static_cast<LookupKind>(std::max(0, m_kind->currentIndex()));
    q.link = m_link->currentIndex() + 1;
    q.device = std::max(0, m_device->currentIndex());
    q.address = addressValue();
    return q;
}

void TLookupFrm::search()
{
    if (!normaliseAddress()) {
        // A refused address leaves the previous results and title as they were.
        return;
    }
    m_results->clear();
    const std::vector<LookupHit> hits = findRegister(m_store, query());
    for (const LookupHit &hit : hits) {
        auto *row = new QTreeWidgetItem(m_results);
        row->setText(CaptionColumn, TStructureP::captionOf(m_store, hit.page));
        row->setText(TypeColumn,
                     QString::fromUtf8(
                         organTypeName(m_store.organType(hit.page, hit.slot), uiLanguage()).data()));
        row->setText(SlotColumn, QString::number(hit.slot));
    }
    showCount(static_cast<int>(hits.size()));
}

void TLookupFrm::showCount(int count)
{
    setWindowTitle(uiLanguage() == Language::English
                       ? QStringLiteral("Search Register -> Total: %1 Item").arg(count)
                       : QStringLiteral("寄存器查找 -> 共计: %1 条").arg(count));
}

void TLookupFrm::rowOpened(QTreeWidgetItem *item)
{
    if (item) {
        // The caption identifies the editor, and the hidden column gives the slot within that
        // page.
        emit organRequested(item->text(CaptionColumn), item->text(SlotColumn).toInt());
    }
}

bool TLookupFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A text the notation refuses waits for the search, which says why; leaving the field
    // only tidies a number.
    if (watched == m_address && event->type() == QEvent::FocusOut
        && (m_address->text().isEmpty()
            || parseAddress(m_address->text().toStdString(), m_notation))) {
        normaliseAddress();
    }
    // The base filter lets the event go on, so the field still gets its focus-out.
    return QWidget::eventFilter(watched, event);
}

void TLookupFrm::keyPressEvent(QKeyEvent *event)
{
    // As a plain tool widget rather than a dialog, the window gets no Escape handling of its own.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace atelion
