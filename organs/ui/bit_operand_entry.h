#pragma once

#include "organs/ui/operand_choice.h"

#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QSpinBox;
class QToolButton;

// Entry of a bit operand: the bit-device list of the link, the address field with its spin buttons
// and the bit number shown for devices with a bit count.
namespace atelion {

class AddressEdit;

class BitOperandEntry : public OperandChoice
{
    Q_OBJECT
public:
    using LabelText = std::function<QString(const QString &device)>;

    BitOperandEntry(LabelText labelText, QObject *parent);

    QLabel *addressLabel() const { return m_label; }
    AddressEdit *address() const { return m_address; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }
    QLabel *dot() const { return m_dot; }
    QSpinBox *bitNumber() const { return m_bit; }

    // The on-show sequence: link, refresh, stored device, refresh, address and bit number,
    // and a last refresh that shows the address in the device's notation.
    void load(const DeviceLists &lists, int link, int device, long address, int bitNumber);
    void refreshWith(int remembered) override;
    // OrganOperand of the lamp, picture and bit switch: bit number, device, link.
    std::uint8_t operand() const;
    long addressValue() const;

private:
    OperandDevice selected() const;

    QLabel *m_label = nullptr;
    AddressEdit *m_address = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QLabel *m_dot = nullptr;
    QSpinBox *m_bit = nullptr;
    LabelText m_labelText;
    std::vector<OperandDevice> m_devices;
    int m_storedBit = 0;
};

} // namespace atelion
