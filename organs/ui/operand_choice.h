#pragma once

#include "organs/organ_operand.h"

#include <QObject>

#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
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
    // Shown below the device list while some devices of the link are not offered.
    QLabel *carriedNote() const { return m_note; }

    // Only the first `count` devices of a list can be chosen: the organ's image record carries
    // no more. The others stay listed, disabled, so that an organ stored on one is shown as it
    // is (the compile check refuses it).
    void setCarriedKinds(int count) { m_carried = count; }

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
    void disableUncarried(int count);

    QComboBox *m_link = nullptr;
    QComboBox *m_device = nullptr;
    QLabel *m_note = nullptr;
    int m_carried = kMaxDeviceKinds;
    int m_storedDevice = 0;
    bool m_refreshing = false;
};

// The device row of an operand group: "元件种类:", the device list and the "?" button, with the
// hidden link selector below. Returns the button.
QPushButton *addDeviceRows(QGridLayout *grid, OperandChoice *choice);

} // namespace atelion
