#pragma once

#include "sim/core/device_naming.h"
#include "sim/core/sim_memory.h"
#include "sim/core/used_locations.h"

#include <QTableWidget>

#include <vector>

// Every register and bit the image uses, by device name and address, with its value; a value
// typed into the table is written into the memory (words as -32768..65535, bits as 0 or 1).
namespace atelion::sim {

class MemoryPanel : public QTableWidget
{
    Q_OBJECT
public:
    MemoryPanel(SimMemory &memory, const DeviceNaming &naming, const UsedLocations &used,
                QWidget *parent = nullptr);

    // Shows the memory's values (cheap when nothing changed since the last call).
    void refresh();
    void retranslate();
    // The row of a name ("D100"), or -1.
    int rowOf(const QString &name) const;

private:
    struct Row
    {
        Location at;
        bool bit;
    };
    void written(QTableWidgetItem *item);
    QString valueText(const Row &row) const;

    SimMemory &m_memory;
    std::vector<Row> m_rows;
    std::uint64_t m_shownChanges = ~std::uint64_t{0};
};

} // namespace atelion::sim
