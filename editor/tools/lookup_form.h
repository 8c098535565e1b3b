#pragma once

#include "model/page_store.h"
#include "organs/register_lookup.h"
#include "params/device_lists.h"
#include "params/device_notation.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// 寄存器查找: every organ of the project that uses one PLC address, listed by page. The window
// stays open beside the editors, a tool window kept above its owner (a click in an editor does
// not hide it); its list is a snapshot of the last search.
namespace atelion {

inline constexpr long kOtherAddressMax = 65535; // "其 它": the function keys' page IDs

class TLookupFrm : public QWidget
{
    Q_OBJECT
public:
    TLookupFrm(const PageStore &store, const DeviceLists &lists, QWidget *parent = nullptr);

    // The device lists of a newly chosen protocol.
    void setDeviceLists(const DeviceLists &lists);
    // The same, only when they differ from the lists shown (the field keeps its address).
    void followDeviceLists(const DeviceLists &lists);
    // "查找(&F)": fills the result list and the caption.
    void search();
    LookupQuery query() const;
    // The device's highest address (as stored) and its notation.
    long addressMax() const { return m_max; }
    AddressNotation notation() const { return m_notation; }
    // Leaving the address field: empty becomes 0, too large becomes the maximum; a text that is
    // not a number of the device's notation is refused with a message (false).
    bool normaliseAddress();

    QLineEdit *address() const { return m_address; }
    QComboBox *link() const { return m_link; }
    QComboBox *kind() const { return m_kind; }
    QComboBox *device() const { return m_device; }
    QTreeWidget *results() const { return m_results; }

signals:
    // A result row was double-clicked: the editor caption and the slot of the organ.
    void organRequested(const QString &caption, int slot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refillDevices();
    void deviceChanged();
    long addressValue() const;
    void rowOpened(QTreeWidgetItem *item);
    void showCount(int count);

    const PageStore &m_store;
    DeviceLists m_lists;
    QLineEdit *m_address = nullptr;
    QComboBox *m_link = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_device = nullptr;
    QPushButton *m_find = nullptr;
    QTreeWidget *m_results = nullptr;
    long m_max = 0;
    AddressNotation m_notation = AddressNotation::Decimal;
};

} // namespace atelion
