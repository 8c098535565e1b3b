#include "organs/ui/word_operand_entry.h"

#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <climits>

namespace atelion {

using namespace controls;

namespace {
// Before a protocol is known the fields are not limited beyond a 16-bit register.
constexpr long kUnknownDeviceMax = 65535;
const char *const kLinkNames[] = {"Link 1", "Link 2"};
} // namespace

QComboBox *linkSelector(const DeviceLists &lists, QComboBox *list)
{
    const int current = std::max(list->currentIndex(), 0);
    list->clear();
    for (const std::string &name : lists.LinkUseCount) {
        list->addItem(QString::fromStdString(name));
    }
    // LinkUseCount is filled with the device lists; both links exist before that too.
    for (int i = list->count(); i < 2; ++i) {
        list->addItem(QString::fromLatin1(kLinkNames[i]));
    }
    list->setCurrentIndex(current);
    return list;
}

WordOperandEntry::WordOperandEntry(const char *numberName, const char *labelName,
                                   LabelText labelText, QObject *parent)
    : QObject(parent)
{
    m_link = combo("LinkList", {QString::fromLatin1(kLinkNames[0]), QString::fromLatin1(kLinkNames[1])});
    m_link->setVisible(false);
    m_device = combo("DeviceList", {});
    m_number = spin(numberName, 0, static_cast<int>(kUnknownDeviceMax));
    m_label = label(labelName, QString());
    addLabel(m_label, std::move(labelText));
    connect(m_device, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_refreshing) {
            refresh();
        }
    });
    connect(m_link, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_refreshing) {
            refresh();
        }
    });
}

void WordOperandEntry::addDependent(QSpinBox *spin)
{
    m_dependents.push_back(spin);
}

void WordOperandEntry::addLabel(QLabel *label, LabelText text)
{
    m_labels.emplace_back(label, std::move(text));
}

void WordOperandEntry::load(const DeviceLists &lists, int link, int device, long number)
{
    m_lists = &lists;
    m_storedDevice = device;
    m_refreshing = true;
    linkSelector(lists, m_link);
    m_link->setCurrentIndex(link == 2 ? 1 : 0);
    m_refreshing = false;
    refresh();
    refreshWith(device);
    m_number->setValue(static_cast<int>(std::min<long>(number, INT_MAX)));
}

void WordOperandEntry::refresh()
{
    refreshWith(m_device->currentIndex());
}

void WordOperandEntry::refreshWith(int remembered)
{
    if (!m_lists) {
        return;
    }
    if (m_firstOnly && m_firstOnly()) {
        remembered = 0;
    }
    const std::vector<OperandDevice> devices = wordDevices(*m_lists, link());
    m_refreshing = true;
    m_device->clear();
    for (const OperandDevice &d : devices) {
        m_device->addItem(fromGbk(d.name));
    }
    const int chosen = chooseDevice(remembered, static_cast<int>(devices.size()));
    m_device->setCurrentIndex(chosen);
    m_refreshing = false;

    m_max = chosen >= 0 ? devices[static_cast<std::size_t>(chosen)].max : kUnknownDeviceMax;
    const int max = static_cast<int>(std::clamp<long>(m_max, 0, INT_MAX));
    setUpperBound(m_number, max);
    for (QSpinBox *spin : m_dependents) {
        setUpperBound(spin, max);
    }
    const QString name = deviceName();
    for (auto &[label, text] : m_labels) {
        label->setText(text(name));
    }
    emit refreshed();
}

int WordOperandEntry::link() const
{
    return m_link->currentIndex() == 1 ? 2 : 1;
}

int WordOperandEntry::device() const
{
    return m_device->count() > 0 ? std::max(m_device->currentIndex(), 0) : m_storedDevice;
}

QString WordOperandEntry::deviceName() const
{
    return m_device->currentText();
}

} // namespace atelion
