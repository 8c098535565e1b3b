/*
 * Builds and drives the controls for entering a bit operand: the device list it inherits from
 * OperandChoice, an address field stepped by two arrow buttons, and a bit-number spin that appears
 * only for devices that have a bit count. load feeds the stored link, device, address and bit
 * through refreshes, so the device list and the address notation match the stored device.
 * refreshWith refills the device list for the current link and reshapes the label, the address
 * field and the bit spin around the selected device. operand packs the bit, the device and the
 * link into the stored byte.
 */
#include "organs/ui/bit_operand_entry.h"

#include "organs/organ_types.h"
#include "organs/ui/address_edit.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <climits>

namespace atelion {

using namespace controls;

namespace {
constexpr long kUnknownDeviceMax = 65535;
constexpr int kMaxBitNumber = 15;

QToolButton *arrow(const char *name, Qt::ArrowType type)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setArrowType(type);
    // Auto-repeat lets a held arrow keep stepping the address.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus); // the address field keeps the focus, as spin buttons do
    return b;
}
} // namespace

BitOperandEntry::BitOperandEntry(LabelText labelText, QObject *parent)
    : OperandChoice(parent), m_labelText(std::move(labelText))
{
    m_label = label("AddressLabel", QString());
    m_address = new AddressEdit;
    m_label->setBuddy(m_address);
    m_up = arrow("AddressUpButton", Qt::UpArrow);
    m_down = arrow("AddressDownButton", Qt::DownArrow);
    m_dot = label("DotLabel", QStringLiteral("."));
    m_bit = spin("BitSpin", 0, kMaxBitNumber);
    m_bit->setMinimumWidth(50);
    // Each click moves the address by one. The address field is the context object, so the
    // connection ends when the field goes away.
    connect(m_up, &QToolButton::clicked, m_address, [this] { m_address->step(1); });
    connect(m_down, &QToolButton::clicked, m_address, [this] { m_address->step(-1); });
}

void BitOperandEntry::load(const DeviceLists &lists, int link, int device, long address,
                           int bitNumber)
{
    startLoad(lists, link, device);
    // Kept so that operand() can pass the loaded bit to bitNumberToStore alongside the selected
    // device and the spin's value.
    m_storedBit = bitNumber;
    m_address->setValue(address); // nothing left of a text typed for the last organ
    refresh();
    // The stored device is passed as the one to keep selected while the list is refilled. The
    // address is set again afterwards because setDevice has just changed the field's notation and
    // limit.
    refreshWith(device);
    m_address->setValue(address);
    m_bit->setValue(bitNumber);
    refresh();
}

void BitOperandEntry::refreshWith(int remembered)
{
    // Before the first load there are no lists, so nothing is refilled.
    if (!m_lists) {
        return;
    }
    m_devices = bitDevices(*m_lists, link());
    fill(m_devices, remembered);

    const OperandDevice d = selected();
    m_label->setText(m_labelText(fromGbk(d.name)));
    m_address->setFieldName(m_label->text());
    m_address->takeText(); // what was typed counts before the device changes
    m_address->setDevice(notationOf(d), d.max);
    const bool bitShown = showsBitNumber(d);
    m_bit->setVisible(bitShown);
    m_dot->setVisible(bitShown);
    if (bitShown) {
        // The bit count is clamped to INT_MAX before it is narrowed to int; a count of 16, for
        // example, gives an upper bound of 16.
        setUpperBound(m_bit, static_cast<int>(std::min<long>(d.bitCount, INT_MAX)));
    }
}

OperandDevice BitOperandEntry::selected() const
{
    const int i = deviceList()->currentIndex();
    // An index of -1, as with an empty list, or one beyond m_devices falls through to the fallback
    // device.
    if (i >= 0 && i < static_cast<int>(m_devices.size())) {
        return m_devices[static_cast<std::size_t>(i)];
    }
    // No protocol known yet: a plain decimal device that does not limit the address.
    return {"", kUnknownDeviceMax, 0};
}

long BitOperandEntry::addressValue() const
{
    return m_address->value();
}

std::uint8_t BitOperandEntry::operand() const
{
    const int bit = bitNumberToStore(selected(), m_bit->value(), m_storedBit);
    // Link 2 sets the high flag and link 1 clears it, mirroring load, which reads the high bit
    // back as link 2.
    return OrganOperand::make(bit, device(), link() == 2);
}

} // namespace atelion
