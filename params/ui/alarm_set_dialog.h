#pragma once

#include "model/page_store.h"
#include "organs/organ_operand.h"
#include "params/device_lists.h"

#include "ui/edit_dialog.h"
#include <QStringList>

class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;

// The alarm list: which PLC bits raise alarms (device kind, first address, count), the record
// capacity, and the alarm texts in both languages.
namespace atelion {

inline constexpr int kAlarmTextColumnWidth = 220;
inline constexpr int kAlarmCapacityEntries = 100; // "100" .. "10000"
inline constexpr int kMaxAlarmStart = 5000;

class TAlarmSetFrm : public EditDialog
{
    Q_OBJECT
public:
    explicit TAlarmSetFrm(const DeviceLists &lists, QWidget *parent = nullptr);

    void load(const PageStore &settings);
    std::optional<Refusal> validate() const override { return std::nullopt; }
    void store(PageStore &settings);
    // "清空(&C)": empties both grids and sets the count to 0.
    void clearAll();

    // The address text of alarm row k for the chosen kind and start.
    QString addressText(int row) const;

private:
    // The bit device of the chosen alarm kind.
    OperandDevice kindDevice() const;
    void rebuildGrids();
    void keepEditedTexts();
    QTableWidget *makeGrid(const char *name);

    const DeviceLists &m_lists;
    QComboBox *m_kind = nullptr;
    QLabel *m_startLabel = nullptr;
    QSpinBox *m_start = nullptr;
    QSpinBox *m_count = nullptr;
    QComboBox *m_capacity = nullptr;
    QTableWidget *m_grids[2] = {nullptr, nullptr};
    // Texts of all 80 alarms while the dialog is open, so that lowering and raising the count
    // does not lose what was typed.
    QStringList m_texts[2];
};

} // namespace atelion
