#pragma once

#include "organs/organ_operand.h"

#include <QObject>

#include <vector>

class QComboBox;
class QGridLayout;
class QPushButton;

// What word and bit operands share: the hidden link selector ("通道连接:", the entries of
// LinkUseCount) and the device list of the link, refilled whenever the device or the link
// changes, keeping the remembered device or else the last one.
namespace atelion {

class OperandChoice : public QObject
{
    Q_OBJECT
public:
    explicit OperandChoice(QObject *parent);

    QComboBox *linkList() const { return m_link; }
    QComboBox *deviceList() const { return m_device; }

    // Link 1 or 2, as the hidden selector holds it.
    int link() const;
    // The selected device; the stored one while the link offers no devices.
    int device() const;

    // The refresh of the operand with the device to keep.
    virtual void refreshWith(int remembered) = 0;
    void refresh();

protected:
    // Before the on-show refreshes: the lists, the stored device and the stored link.
    void startLoad(const DeviceLists &lists, int link, int device);
    // Refills the device list with `devices` and selects the remembered one or the last;
    // returns the selected index (-1 for an empty list).
    int fill(const std::vector<OperandDevice> &devices, int remembered);

    const DeviceLists *m_lists = nullptr;

private:
    QComboBox *m_link = nullptr;
    QComboBox *m_device = nullptr;
    int m_storedDevice = 0;
    bool m_refreshing = false;
};

// The device row of an operand group: "元件种类:", the device list and the "?" button, with the
// hidden link selector below. Returns the button.
QPushButton *addDeviceRows(QGridLayout *grid, OperandChoice *choice);

} // namespace atelion
