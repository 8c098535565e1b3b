/*
 * Edits the alarm list of the working parameters: device kind, first register, alarm count, record
 * capacity, and the alarm texts in two languages. load fills the controls from the store and
 * caches every alarm text in m_texts, one list per language. A change of kind, start or count
 * rebuilds both grids from that cache, and grid edits are copied back into it, so lowering and
 * raising the count keeps typed texts. store writes the controls and only the first count texts
 * back as GBK. m_lists is held by reference, so the lists must outlive the dialog.
 */
#include "params/ui/alarm_set_dialog.h"

#include "model/settings_record.h"
#include "organs/organ_operand.h"
#include "params/alarm_bits.h"
#include "ui/dialog_controls.h"
#include "ui/gbk_text_delegate.h"
#include "ui/range_spin_box.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

namespace {

// One text column per language tab; the first column's capacity also sizes the text editor of both
// grids.
const TextColumn kLanguageColumns[2] = {col::OrganText1, col::OrganText2};

} // namespace

TAlarmSetFrm::TAlarmSetFrm(const DeviceLists &lists, QWidget *parent)
    : EditDialog(parent), m_lists(lists)
{
    setObjectName("AlarmSetFrm");
    setWindowTitle(u8("报警列表设置"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    // The kind list starts empty; load fills it from the bit devices of Link 1.
    m_kind = combo("KindList", {});
    top->addWidget(label("KindLabel", u8("元件种类:")), 0, 0);
    top->addWidget(m_kind, 0, 1);
    m_startLabel = label("StartLabel", u8("寄存器号:"));
    // The range starts decimal; rebuildGrids may switch the notation to that of the chosen device.
    m_start = spin("StartSpin", 0, kMaxAlarmStart);
    m_start->setToolTip(QString("0 ~ %1").arg(kMaxAlarmStart));
    m_startLabel->setBuddy(m_start);
    top->addWidget(m_startLabel, 0, 2);
    top->addWidget(m_start, 0, 3);
    m_count = spin("CountSpin", 0, settings::MaxAlarms);
    m_count->setToolTip(QString("0 ~ %1").arg(settings::MaxAlarms));
    QLabel *countLabel = label("CountLabel", u8("报警数目:"));
    countLabel->setBuddy(m_count);
    top->addWidget(countLabel, 1, 0);
    top->addWidget(m_count, 1, 1);
    QStringList capacities;
    // Entry i - 1 reads i × 100, so index 0 is "100" and index 99 is "10000"; the store keeps the
    // index, not the number.
    for (int i = 1; i <= kAlarmCapacityEntries; ++i) {
        capacities << QString::number(i * 100);
    }
    m_capacity = combo("CapacityList", capacities);
    top->addWidget(label("CapacityLabel", u8("记录笔数:")), 1, 2);
    top->addWidget(m_capacity, 1, 3);
    layout->addLayout(top);

    auto *tabs = new QTabWidget;
    tabs->setObjectName("LanguageTabs");
    m_grids[0] = makeGrid("Language1Grid");
    m_grids[1] = makeGrid("Language2Grid");
    tabs->addTab(m_grids[0], u8("语言一"));
    tabs->addTab(m_grids[1], u8("语言二"));
    layout->addWidget(tabs);

    auto *clear = button("ClearButton", u8("清空(&C)"));
    auto *ok = button("OkButton", u8("确认(&Y)"));
    auto *cancel = button("CancelButton", u8("取消(&N)"));
    addButtonRow(layout, {clear}, {ok, cancel});
    connect(clear, &QPushButton::clicked, this, &TAlarmSetFrm::clearAll);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each change redraws both grids; load blocks these signals while it sets values and then
    // rebuilds once.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { rebuildGrids(); });
    connect(m_start, &QSpinBox::valueChanged, this, [this] { rebuildGrids(); });
    connect(m_count, &QSpinBox::valueChanged, this, [this] { rebuildGrids(); });
    resize(520, 480);
}

QTableWidget *TAlarmSetFrm::makeGrid(const char *name)
{
    // Column 0 holds the derived address and is read-only; column 1 holds the editable text.
    auto *grid = new QTableWidget(0, 2);
    grid->setObjectName(name);
    grid->setColumnWidth(1, kAlarmTextColumnWidth);
    grid->setItemDelegateForColumn(
        1, new GbkTextDelegate(static_cast<int>(kLanguageColumns[0].capacity), grid));
    grid->verticalHeader()->setVisible(false);
    // Every item change copies all visible texts into m_texts; rebuildGrids blocks the grid's
    // signals so its own setItem calls do not trigger this.
    connect(grid, &QTableWidget::itemChanged, this, [this] { keepEditedTexts(); });
    return grid;
}

void TAlarmSetFrm::load(const PageStore &settings)
{
    // The headers are composed texts: the language may have changed since the last show.
    for (QTableWidget *grid : m_grids) {
        // Headers are reset at each load so they follow the current interface language.
        grid->setHorizontalHeaderLabels(
            {uiText("地址", "Address"), uiText("报警信息", "Alarm information")});
    }
    {
        // Without the blocker, clearing and filling the combo would rebuild the grids before the
        // texts are loaded.
        const QSignalBlocker block(m_kind);
        m_kind->clear();
        const auto &names = m_lists.link1.B_DeviceName;
        // Only the first two bit devices are offered as alarm kinds.
        for (std::size_t i = 0; i < std::min<std::size_t>(names.size(), 2); ++i) {
            m_kind->addItem(fromGbk(names[i]));
        }
        const int kind = get(settings, settings::AlarmKind);
        // A stored kind the list lacks leaves no selection (-1); store then keeps the stored
        // AlarmKind.
        m_kind->setCurrentIndex(kind < m_kind->count() ? kind : -1);
    }
    for (int lang = 0; lang < 2; ++lang) {
        // All MaxAlarms texts are cached regardless of the stored count, so raising the count
        // later shows texts already in the store.
        m_texts[lang].clear();
        for (int k = 0; k < settings::MaxAlarms; ++k) {
            m_texts[lang] << fromGbk(
                settings.text(0, kLanguageColumns[lang], settings::FirstAlarmText + k));
        }
    }
    // Blocked so that setting start and count does not rebuild twice; the single rebuildGrids
    // below uses both values.
    const QSignalBlocker b1(m_start), b2(m_count);
    m_start->setValue(get(settings, settings::AlarmStart));
    m_count->setValue(get(settings, settings::AlarmCount));
    const int capacity = get(settings, settings::AlarmCapacity);
    // A stored capacity past the list leaves no selection, and store then keeps the stored value.
    m_capacity->setCurrentIndex(capacity < kAlarmCapacityEntries ? capacity : -1);
    rebuildGrids();
}

OperandDevice TAlarmSetFrm::kindDevice() const
{
    // The kind index picks from Link 1's bit devices; an index outside that list yields a device
    // named only by the combo's current text.
    const std::vector<OperandDevice> devices = bitDevices(m_lists, 1);
    const int kind = m_kind->currentIndex();
    if (kind >= 0 && kind < static_cast<int>(devices.size())) {
        return devices[static_cast<std::size_t>(kind)];
    }
    return {toGbk(m_kind->currentText())};
}

// The bit the panel (and the simulator) watches, named in the device's own notation.
QString TAlarmSetFrm::addressText(int row) const
{
    const OperandDevice d = kindDevice();
    // alarmBit works out the address and bit of this row from the kind index, start and the
    // device's notation.
    const AlarmBit bit =
        alarmBit(m_kind->currentIndex(), m_start->value(), row, {d.notation, showsBitNumber(d)});
    // A negative bit from alarmBit is passed as 0.
    return fromGbk(operandText(d, bit.address, std::max(bit.bit, 0)));
}

void TAlarmSetFrm::rebuildGrids()
{
    // The label names the chosen device, for example "寄存器号" followed by the kind text and a colon.
    m_startLabel->setText(uiText("寄存器号", "Register ") + m_kind->currentText() + ":");
    // The word kind counts words; the other kind counts addresses of its device.
    if (auto *start = qobject_cast<RangeSpinBox *>(m_start)) {
        const QSignalBlocker block(m_start);
        start->setNotation(m_kind->currentIndex() == kAlarmWordKind ? AddressNotation::Decimal
                                                                     : kindDevice().notation);
        setUpperBound(m_start, kMaxAlarmStart);
    }
    const int n = m_count->value();
    for (int lang = 0; lang < 2; ++lang) {
        QTableWidget *grid = m_grids[lang];
        const QSignalBlocker block(grid);
        // At least one row is kept; with count 0 the grid shows one blank, read-only row.
        grid->setRowCount(std::max(n, 1));
        for (int row = 0; row < grid->rowCount(); ++row) {
            // New items replace the old ones on every rebuild, so addresses always follow the
            // current kind and start.
            auto *address = new QTableWidgetItem(row < n ? addressText(row) : QString());
            address->setFlags(Qt::ItemIsEnabled);
            grid->setItem(row, 0, address);
            auto *text = new QTableWidgetItem(row < n ? m_texts[lang].value(row) : QString());
            // Rows past the count are only enabled, so they cannot be edited.
            if (row >= n) {
                text->setFlags(Qt::ItemIsEnabled);
            }
            grid->setItem(row, 1, text);
        }
    }
}

void TAlarmSetFrm::keepEditedTexts()
{
    const int n = m_count->value();
    for (int lang = 0; lang < 2; ++lang) {
        // Only rows below the count are copied; cached texts beyond it stay untouched.
        for (int row = 0; row < n && row < m_grids[lang]->rowCount(); ++row) {
            if (const QTableWidgetItem *item = m_grids[lang]->item(row, 1)) {
                m_texts[lang][row] = item->text();
            }
        }
    }
}

void TAlarmSetFrm::clearAll()
{
    for (QStringList &texts : m_texts) {
        for (QString &t : texts) {
            t.clear();
        }
    }
    // If the count is already 0 no valueChanged fires, so the explicit rebuild below is still
    // needed to clear the grids.
    m_count->setValue(0);
    rebuildGrids();
}

void TAlarmSetFrm::store(PageStore &st)
{
    // Copies any pending grid text into the cache before it is written.
    keepEditedTexts();
    // Kind and capacity are written only when something is selected, so an unmatched stored value
    // survives.
    if (m_kind->currentIndex() >= 0) {
        set(st, settings::AlarmKind, static_cast<std::uint16_t>(m_kind->currentIndex()));
    }
    set(st, settings::AlarmStart, static_cast<std::uint16_t>(m_start->value()));
    set(st, settings::AlarmCount, static_cast<std::uint16_t>(m_count->value()));
    if (m_capacity->currentIndex() >= 0) {
        set(st, settings::AlarmCapacity, static_cast<std::uint16_t>(m_capacity->currentIndex()));
    }
    for (int lang = 0; lang < 2; ++lang) {
        // Only the first count texts are written; stored texts past the count keep their old
        // values.
        for (int k = 0; k < m_count->value(); ++k) {
            st.setText(0, kLanguageColumns[lang], settings::FirstAlarmText + k,
                       toGbk(m_texts[lang][k]));
        }
    }
}

} // namespace atelion
