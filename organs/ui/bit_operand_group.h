#pragma once

#include <QString>

class QGroupBox;

// The "寄存器" group of the bit-operand dialogs: device list, address with spin buttons, bit
// number and the "?" button that asks for the device help of the organ's link.
namespace atelion {

class BitOperandEntry;
class PageStore;

// The picture dialog's help always shows Link 1's protocol (`helpOfLink1`).
QGroupBox *bitOperandGroup(BitOperandEntry *entry, const PageStore *const *settings,
                           bool helpOfLink1 = false);

} // namespace atelion
