/*
 * Builds and refreshes the entry of a register operand: a number spin box and its label, plus
 * dependent spin boxes and labels added later. A refresh reads the link's word devices from the
 * lists given at load and lets fill choose one. It then bounds every spin box by that device's
 * maximum, sets its notation and rewrites each label with the device name before emitting
 * refreshed.
 */
#include "organs/ui/word_operand_entry.h"

#include "ui/dialog_controls.h"
#include "ui/range_spin_box.h"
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
} // namespace

WordOperandEntry::WordOperandEntry(const char *numberName, const char *labelName,
                                   LabelText labelText, QObject *parent)
    : OperandChoice(parent)
{
    // Starts at 0..65535 while no device is known; refreshWith replaces the upper bound.
    m_number = spin(numberName, 0, static_cast<int>(kUnknownDeviceMax));
    m_label = label(labelName, QString());
    // The own label is recomposed with the device name on each refresh, like any label added
    // later.
    addLabel(m_label, std::move(labelText));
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
    startLoad(lists, link, device);
    refresh();
    refreshWith(device);
    // The number is set last, after the bounds fit the stored device, so the spin box does not
    // clamp it to an earlier maximum; values above INT_MAX become INT_MAX before the int cast.
    m_number->setValue(static_cast<int>(std::min<long>(number, INT_MAX)));
}

void WordOperandEntry::refreshWith(int remembered)
{
    // Before load has supplied lists there is nothing to fill, and the fields keep their bounds.
    if (!m_lists) {
        return;
    }
    if (m_firstOnly && m_firstOnly()) {
        // Remembering index 0 makes fill keep the first device, whatever was stored.
        remembered = 0;
    }
    const std::vector<OperandDevice> devices = wordDevices(*m_lists, link());
    const int chosen = fill(devices, remembered);
    // A negative index from fill means no device was chosen, as with an empty list; the fields
    // then fall back to 65535 and decimal.
    m_max = chosen >= 0 ? devices[static_cast<std::size_t>(chosen)].max : kUnknownDeviceMax;
    const AddressNotation notation =
        chosen >= 0 ? devices[static_cast<std::size_t>(chosen)].notation : AddressNotation::Decimal;
    // The long maximum is brought into the int range a spin box takes; a negative maximum becomes
    // 0.
    const int max = static_cast<int>(std::clamp<long>(m_max, 0, INT_MAX));
    for (QSpinBox *spin : spins()) {
        // Registers of the device are shown and typed in its notation.
        if (auto *range = qobject_cast<RangeSpinBox *>(spin)) {
            range->setNotation(notation);
        }
        setUpperBound(spin, max);
    }
    const QString name = deviceName();
    for (auto &[label, text] : m_labels) {
        label->setText(text(name));
    }
    // Listeners hear refreshed only after bounds, notation and labels are all updated.
    emit refreshed();
}

std::vector<QSpinBox *> WordOperandEntry::spins() const
{
    // m_number comes first, then the dependents in the order they were added.
    std::vector<QSpinBox *> all{m_number};
    all.insert(all.end(), m_dependents.begin(), m_dependents.end());
    return all;
}

QString WordOperandEntry::deviceName() const
{
    return deviceList()->currentText();
}

} // namespace atelion
