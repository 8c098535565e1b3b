/*
 * Holds a link list and a device list for choosing a PLC operand, together with a note shown when
 * some devices cannot be carried. startLoad records the device lists and selects the link. fill
 * loads the device names and picks a selection. Both set m_refreshing so their own list changes do
 * not call refresh. Devices from index m_carried up are disabled. device() falls back to the
 * stored device while the list is empty.
 */
#include "organs/ui/operand_choice.h"

#include "organs/ui/plc_device_help.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QPushButton>

#include <algorithm>

namespace atelion {

using namespace controls;

namespace {
// Link captions used when the lists supply fewer than two.
const char *const kLinkNames[] = {"Link 1", "Link 2"};
} // namespace

OperandChoice::OperandChoice(QObject *parent) : QObject(parent)
{
    m_link =
        combo("LinkList", {QString::fromLatin1(kLinkNames[0]), QString::fromLatin1(kLinkNames[1])});
    m_link->setVisible(false);
    m_device = combo("DeviceList", {});
    m_note = label("CarriedDevicesNote", QString());
    m_note->setWordWrap(true);
    m_note->setVisible(false);
    // The guard stops clear and addItem inside startLoad and fill from calling back into refresh.
    const auto changed = [this] {
        if (!m_refreshing) {
            refresh();
        }
    };
    connect(m_device, &QComboBox::currentIndexChanged, this, changed);
    connect(m_link, &QComboBox::currentIndexChanged, this, changed);
}

int OperandChoice::link() const
{
    // The list index 0 or 1 maps to link 1 or 2.
    return m_link->currentIndex() == 1 ? 2 : 1;
}

int OperandChoice::device() const
{
    // An empty list returns the device given to startLoad. With no current item the index -1 is
    // read as 0.
    return m_device->count() > 0 ? std::max(m_device->currentIndex(), 0) : m_storedDevice;
}

void OperandChoice::refresh()
{
    refreshWith(m_device->currentIndex());
}

// Keeps a pointer to lists, so they must outlive this choice's later refreshes.
void OperandChoice::startLoad(const DeviceLists &lists, int link, int device)
{
    m_lists = &lists;
    m_storedDevice = device;
    m_refreshing = true;
    m_link->clear();
    for (const std::string &name : lists.LinkUseCount) {
        m_link->addItem(QString::fromStdString(name));
    }
    // LinkUseCount is filled with the device lists; both links exist before that too.
    for (int i = m_link->count(); i < 2; ++i) {
        m_link->addItem(QString::fromLatin1(kLinkNames[i]));
    }
    m_link->setCurrentIndex(link == 2 ? 1 : 0);
    m_refreshing = false;
}

// For example, with m_carried 4 and 6 devices, a remembered 5 stays 5, while a remembered 7 goes
// to chooseDevice bounded by 4.
int OperandChoice::fill(const std::vector<OperandDevice> &devices, int remembered)
{
    m_refreshing = true;
    m_device->clear();
    for (const OperandDevice &d : devices) {
        m_device->addItem(fromGbk(d.name));
    }
    const int count = static_cast<int>(devices.size());
    disableUncarried(count);
    // A new choice falls on a device the organ can carry; a stored one stays as it is.
    const int chosen = remembered >= m_carried && remembered < count
                           ? remembered
                           : chooseDevice(remembered, std::min(count, m_carried));
    m_device->setCurrentIndex(chosen);
    m_refreshing = false;
    return chosen;
}

// Disables entries m_carried through count minus 1 and gives each one the note's text as a
// tooltip. The note shows only when such entries exist. The loop runs only when the model is a
// QStandardItemModel.
void OperandChoice::disableUncarried(int count)
{
    // Composed on every fill: the interface language may have changed since.
    m_note->setText(uiText("面板的此类部件只能使用前 4 种元件",
                           "The panel's record of this organ carries only the first 4 device kinds"));
    auto *items = qobject_cast<QStandardItemModel *>(m_device->model());
    for (int i = m_carried; items != nullptr && i < count; ++i) {
        QStandardItem *item = items->item(i);
        item->setEnabled(false);
        item->setToolTip(m_note->text());
    }
    m_note->setVisible(count > m_carried);
}

// Places the device row with the help button in column 2, the note on the next row across three
// columns, and the link list in column 1 of the row after that.
QPushButton *addDeviceRows(QGridLayout *grid, OperandChoice *choice)
{
    QPushButton *help = deviceHelpButton();
    addRow(grid, label("DeviceLabel", u8("元件种类:")), choice->deviceList());
    grid->addWidget(help, grid->rowCount() - 1, 2);
    grid->addWidget(choice->carriedNote(), grid->rowCount(), 0, 1, 3);
    grid->addWidget(choice->linkList(), grid->rowCount(), 1);
    return help;
}

} // namespace atelion
