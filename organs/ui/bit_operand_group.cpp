/*
 * Assembles the register group box for a BitOperandEntry. The device rows from addDeviceRows come
 * first, then one row holding the address field, its stacked 12-pixel arrow buttons, the dot and
 * the bit spin. The "?" button is wired to the device help.
 */
#include "organs/ui/bit_operand_group.h"

#include "organs/ui/address_edit.h"
#include "organs/ui/bit_operand_entry.h"
#include "organs/ui/common_fields.h"
#include "organs/ui/plc_device_help.h"
#include "ui/dialog_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace atelion {

using namespace controls;

// settings points at the dialog's own store pointer and is read at click time, so the help uses
// whatever store the latest load set; until a load has set one, a click does nothing.
QGroupBox *bitOperandGroup(BitOperandEntry *entry, const PageStore *const *settings,
                           bool helpOfLink1)
{
    QGridLayout *grid = nullptr;
    QGroupBox *box = group("RegisterGroup", u8("寄存器"), grid);
    QPushButton *help = addDeviceRows(grid, entry);

    auto *address = new QHBoxLayout;
    address->setSpacing(2);
    address->addWidget(entry->address());
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(entry->upButton());
    arrows->addWidget(entry->downButton());
    entry->upButton()->setFixedHeight(12);
    entry->downButton()->setFixedHeight(12);
    address->addLayout(arrows);
    address->addWidget(entry->dot());
    address->addWidget(entry->bitNumber());
    // The address row goes below every row that addDeviceRows added.
    const int row = grid->rowCount();
    grid->addWidget(entry->addressLabel(), row, 0);
    grid->addLayout(address, row, 1, 1, 2);

    QObject::connect(help, &QPushButton::clicked, entry, [entry, settings, helpOfLink1] {
        if (*settings) {
            SpecifyingPLCDevicesHelp(**settings, helpOfLink1 ? 1 : entry->link());
        }
    });
    return box;
}

} // namespace atelion
