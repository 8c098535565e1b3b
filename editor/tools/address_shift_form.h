#pragma once

#include "organs/address_shift.h"
#include "organs/organ_operand.h"
#include "params/device_lists.h"
#include "ui/edit_dialog.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

// 地址平移: moves every address of one device on the current page, a range of pages or the
// group selection by N steps. The list shows each change before anything is written, and the
// organs that would leave the device's range, which refuse the whole shift.
namespace atelion {

// Where the dialog opens: the page in view and its group selection (empty when none).
struct AddressShiftScope
{
    int currentPage = 1;
    std::vector<int> group;
};

class TAddressShiftFrm : public EditDialog
{
    Q_OBJECT
public:
    TAddressShiftFrm(const PageStore &store, const DeviceLists &lists,
                     const AddressShiftScope &scope, QWidget *parent = nullptr);

    // The shift the controls describe, planned on the store as it is.
    const ShiftPlan &plan() const { return m_plan; }
    std::optional<Refusal> validate() const override;

    QRadioButton *pageScope() const { return m_onPage; }
    QRadioButton *rangeScope() const { return m_onRange; }
    QRadioButton *groupScope() const { return m_onGroup; }
    QSpinBox *firstPage() const { return m_first; }
    QSpinBox *lastPage() const { return m_last; }
    QComboBox *linkBox() const { return m_link; }
    QComboBox *kindBox() const { return m_kind; }
    QComboBox *deviceBox() const { return m_device; }
    QSpinBox *stepsBox() const { return m_by; }
    QTreeWidget *changeList() const { return m_list; }
    QLabel *summary() const { return m_summary; }

private:
    void fillDevices();
    std::vector<OrganAt> chosenOrgans() const;
    ShiftDevice chosenDevice() const;
    void replan();
    void addRow(const ShiftChange &change, bool refused);

    const PageStore &m_store;
    const DeviceLists &m_lists;
    AddressLimits m_limits;
    AddressShiftScope m_scope;
    ShiftPlan m_plan;
    std::vector<OperandDevice> m_devices; // of the chosen link and kind
    QRadioButton *m_onPage = nullptr;
    QRadioButton *m_onRange = nullptr;
    QRadioButton *m_onGroup = nullptr;
    QSpinBox *m_first = nullptr;
    QSpinBox *m_last = nullptr;
    QComboBox *m_link = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_device = nullptr;
    QSpinBox *m_by = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_summary = nullptr;
};

} // namespace atelion
