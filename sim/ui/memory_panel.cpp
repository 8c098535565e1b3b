/*
 * Lists every word and then every bit location the image uses in a two-column table, with fixed
 * names and editable values. refresh() rewrites the value column from the memory, but only when
 * the memory's change count has moved. written() answers the table's itemChanged signal: it stores
 * a valid value, then puts the memory's value back into the cell. Table rows and m_rows share
 * indices, which written() relies on.
 */
#include "sim/ui/memory_panel.h"

#include "ui/ui_text.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace atelion::sim {
namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;
// Words accept both signed and unsigned 16-bit input; the value is stored as its 16-bit pattern.
constexpr long kMinWord = -32768;
constexpr long kMaxWord = 65535;

} // namespace

MemoryPanel::MemoryPanel(SimMemory &memory, const DeviceNaming &naming, const UsedLocations &used,
                         QWidget *parent)
    : QTableWidget(parent), m_memory(memory)
{
    setObjectName("MemoryPanel");
    setColumnCount(2);
    for (const Location &w : used.words) {
        m_rows.push_back({w, false});
    }
    for (const Location &b : used.bits) {
        m_rows.push_back({b, true});
    }
    setRowCount(static_cast<int>(m_rows.size()));
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row &r = m_rows[i];
        auto *name = new QTableWidgetItem(fromGbk(r.bit ? naming.bitName(r.at) : naming.wordName(r.at)));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        setItem(static_cast<int>(i), kNameColumn, name);
        setItem(static_cast<int>(i), kValueColumn, new QTableWidgetItem);
    }
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(true);
    retranslate();
    refresh();
    // Connected last so that filling the cells above does not reach written().
    connect(this, &QTableWidget::itemChanged, this, &MemoryPanel::written);
}

void MemoryPanel::retranslate()
{
    setHorizontalHeaderLabels({uiText("地址", "Address"), uiText("数值", "Value")});
}

QString MemoryPanel::valueText(const Row &row) const
{
    return row.bit ? QString::number(m_memory.bit(row.at.device, row.at.address) ? 1 : 0)
                   : QString::number(m_memory.word(row.at.device, row.at.address));
}

void MemoryPanel::refresh()
{
    // m_shownChanges starts as all ones, so the first call repaints unless the count happens to
    // equal that.
    if (m_memory.changeCount() == m_shownChanges) {
        return;
    }
    m_shownChanges = m_memory.changeCount();
    // Without the blocker, each setText would emit itemChanged and write the shown value back
    // through written().
    const QSignalBlocker quiet(this);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        QTableWidgetItem *value = item(static_cast<int>(i), kValueColumn);
        // A cell with its editor open keeps what the user is typing.
        if (value != nullptr && !isPersistentEditorOpen(value)) {
            value->setText(valueText(m_rows[i]));
        }
    }
}

void MemoryPanel::written(QTableWidgetItem *changed)
{
    if (changed->column() != kValueColumn) {
        return;
    }
    const Row &row = m_rows[static_cast<std::size_t>(changed->row())];
    bool ok = false;
    const long v = changed->text().trimmed().toLong(&ok);
    const bool valid = ok && (row.bit ? (v == 0 || v == 1) : (v >= kMinWord && v <= kMaxWord));
    if (valid && row.bit) {
        m_memory.setBit(row.at.device, row.at.address, v == 1);
    } else if (valid) {
        // The cast keeps the low 16 bits: -1 is stored as 65535, -32768 as 32768.
        m_memory.setWord(row.at.device, row.at.address, static_cast<std::uint16_t>(v));
    }
    // A refused value shows the memory's again.
    const QSignalBlocker quiet(this);
    // This also rewrites accepted input in the memory's form, so " 7 " becomes 7; the blocker
    // keeps this setText from re-entering written().
    changed->setText(valueText(row));
}

int MemoryPanel::rowOf(const QString &name) const
{
    for (int r = 0; r < rowCount(); ++r) {
        if (item(r, kNameColumn)->text() == name) {
            return r;
        }
    }
    return -1;
}

} // namespace atelion::sim
