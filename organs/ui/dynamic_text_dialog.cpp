/*
 * Edits a dynamic-text organ, which has a register operand, option boxes, format lists and two
 * state lists, one per language, each shown in its own grid. Every state lives in m_states, and
 * each grid shows only the first m_count of them. Edits reach m_states through cellChanged and
 * cellEdited, which skips writes while m_filling is set during a refill. load reads the page store
 * and sets m_settings, which the help button needs. validate refuses duplicate or oversized
 * values. store writes the slot back and skips the count and the lists when the slot has no state
 * capacity.
 */
#include "organs/ui/dynamic_text_dialog.h"

#include "organs/organ_types.h"
#include "organs/ui/dialog_layout.h"
#include "organs/ui/plc_device_help.h"
#include "organs/ui/word_operand_entry.h"
#include "platform/text_codec.h"
#include "ui/dialog_controls.h"
#include "ui/gbk_text_edit.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace atelion {

using namespace controls;

namespace {

// The register number shown before any load replaces it.
constexpr int kFormRegister = 65000;
constexpr int kIdColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kTextColumn = 2;
constexpr int kIdWidth = 40;
constexpr int kValueWidth = 70;
constexpr int kTextCellMargin = 16; // the cell's padding and its editor's frame

// Builds the number label for WordOperandEntry from the device name; for dev "D" the English text
// reads "RegisterD:".
QString registerLabel(const QString &dev)
{
    return uiText("寄存器号", "Register") + dev + ":";
}

// Shared by the text editor's tooltip and the text column's header tooltip, so both read the same.
QString stateTextHint()
{
    return uiText("至多 26 字节 (一个汉字占 2 字节): 数值的 4 位十六进制数字存在文字后面",
                  "At most 26 bytes (a Chinese character takes 2): the value's 4 hexadecimal "
                  "digits are kept behind the text");
}

// The cell editors of a state grid: a value takes at most five digits, a text as many GBK bytes
// as leave room for the value in its pool entry. A full text stays in its cell (the editor shows
// the bytes used); Enter moves on to the next row.
class StateCellDelegate : public QStyledItemDelegate
{
public:
    // The grid becomes the delegate's Qt parent and owns it; m_grid is kept to read and move the
    // current cell.
    explicit StateCellDelegate(QTableWidget *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // The value column gets a digits-only line edit capped at kStateValueChars. Every other column
    // gets a GbkTextEdit capped at kStateTextBytes; the ID column never asks, since its items are
    // not editable. The validator accepts an empty value and any digit string up to the cap, so an
    // out-of-range value such as 99999 passes here and is refused only by validate.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        if (index.column() == kValueColumn) {
            auto *edit = new QLineEdit(parent);
            edit->setMaxLength(kStateValueChars);
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
            return edit;
        }
        auto *edit = new GbkTextEdit(static_cast<int>(kStateTextBytes), parent);
        edit->setToolTip(stateTextHint());
        return edit;
    }

protected:
    // Only a QLineEdit editor is handled. Returning true swallows Enter, so the base filter's own
    // commit-and-close handling never runs for it.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(object);
        if (edit && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                moveOn(edit);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // commitData runs before closeEditor so the typed value reaches the model, and through
    // cellChanged reaches m_states, before the editor goes away.
    void moveOn(QLineEdit *edit)
    {
        const int row = m_grid->currentRow();
        const int column = m_grid->currentColumn();
        emit commitData(edit);
        // In the last row the editor stays open: closed, the next key would open a new one
        // over the cell and replace its text.
        if (row + 1 < m_grid->rowCount()) {
            emit closeEditor(edit, QAbstractItemDelegate::NoHint);
            m_grid->setCurrentCell(row + 1, column);
        }
    }

    QTableWidget *m_grid;
};

// The grid starts with no rows; showStates sets the row count. AllEditTriggers lets a click or a
// typed key open the editor at once.
QTableWidget *stateGrid(const char *name)
{
    auto *grid = new QTableWidget(0, 3);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(kIdColumn, kIdWidth);
    grid->setColumnWidth(kValueColumn, kValueWidth);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setItemDelegate(new StateCellDelegate(grid));
    // The text column shows a full state text (13 Chinese characters or 26 digits and letters),
    // in its editor beside the byte count.
    const QFontMetrics metrics = grid->fontMetrics();
    // Takes the wider of a full Chinese text and a full run of '0' digits, then adds room for the
    // editor's "n / n" byte counter at its widest.
    const int fullText =
        std::max(metrics.horizontalAdvance(QString(kStateTextBytes / 2, QChar(0x4E2D))),
                 metrics.horizontalAdvance(QString(kStateTextBytes, QLatin1Char('0')))) +
        metrics.horizontalAdvance(QStringLiteral("%1 / %1").arg(kStateTextBytes));
    // Two frame edges plus a vertical scroll bar, so the text column keeps its full width when the
    // rows overflow.
    const int chrome = grid->frameWidth() * 2 + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The minimum width is the three columns plus the cell margin plus the chrome; the height is
    // held to at least 220 pixels.
    grid->setMinimumSize(kIdWidth + kValueWidth + fullText + kTextCellMargin + chrome, 220);
    return grid;
}

// Builds a grid item; the ID column passes editable false so its text cannot change.
QTableWidgetItem *cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    if (!editable) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    return item;
}

} // namespace

// m_format(this) creates the four format lists as children of the dialog; m_common takes the
// captions of its two colour fields.
TGroupBoxDText::TGroupBoxDText(QWidget *parent)
    : OrganDialog(parent), m_format(this), m_common(u8("背景:"), u8("前景:"))
{
    setObjectName("GroupBoxDText");
    setWindowTitle(u8(" 动态文本属性 "));
    auto *layout = new QVBoxLayout(this);

    m_operand = new WordOperandEntry("RegisterSpin", "RegisterLabel", registerLabel, this);
    m_operand->number()->setValue(kFormRegister);
    QGridLayout *rg = nullptr;
    QGroupBox *reg = group("RegisterGroup", u8("寄存器"), rg);
    QPushButton *help = addDeviceRows(rg, m_operand);
    addRow(rg, m_operand->numberLabel(), m_operand->number());
    m_entry = check("EntryCheck", u8("设定许可"));
    m_clearOnLeave = check("ClearOnLeaveCheck", u8("焦点离开强制归零"));
    m_password = check("PasswordCheck", u8("口令保护"));
    m_transparent = check("TransparentCheck", u8("背景透明"));
    // The transparent box stays hidden but is still loaded from and stored to bit 1 of the flags.
    m_transparent->hide();
    // Each box takes its own row across both columns, in the order listed.
    for (QCheckBox *box : {m_entry, m_clearOnLeave, m_password, m_transparent}) {
        rg->addWidget(box, rg->rowCount(), 0, 1, 2);
    }
    addRow(rg, label("BorderLabel", u8("边框:")), m_format.border());
    addRow(rg, label("FontLabel", u8("字体:")), m_format.font());
    addRow(rg, label("AlignLabel", u8("对齐:")), m_format.alignment());
    addRow(rg, label("LevelLabel", u8("等级:")), m_format.level());

    QGridLayout *sg = nullptr;
    QGroupBox *states = group("StateGroup", QString(), sg);
    // The range stays 1 to 1 until load sets it from the slot's capacity.
    m_count = spin("StateCountSpin", 1, 1);
    // The count changes by its arrows only.
    m_count->findChild<QLineEdit *>()->setReadOnly(true);
    addRow(sg, label("StateCountLabel", u8("变化状态总数:")), m_count);
    m_grids = {stateGrid("StateGrid1"), stateGrid("StateGrid2")};
    m_tabs = new QTabWidget;
    m_tabs->setObjectName("StateTabs");
    m_tabs->addTab(m_grids[0], u8("语言一"));
    m_tabs->addTab(m_grids[1], u8("语言二"));
    sg->addWidget(m_tabs, sg->rowCount(), 0, 1, 2);

    // The predicate reads m_entry at call time, so the toggled handler below calls refresh to make
    // the operand entry apply a change.
    m_operand->setFirstDeviceOnly([this] { return m_entry->isChecked(); });
    addColumns(layout, {{reg, m_common.positionGroup(), m_common.propertyGroup()}, {states}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);
    // Sets the headers now; load sets them again so they follow the current interface language.
    retitleGrids();
    // Hidden until m_entry is checked, both here and in load.
    m_clearOnLeave->setVisible(false);

    connect(help, &QPushButton::clicked, this, [this] {
        // m_settings is null until the first load, so a click before then does nothing.
        if (m_settings) {
            SpecifyingPLCDevicesHelp(*m_settings, m_operand->link());
        }
    });
    connect(m_entry, &QCheckBox::toggled, this, [this](bool on) {
        m_clearOnLeave->setVisible(on);
        m_operand->refresh();
    });
    connect(m_count, &QSpinBox::valueChanged, this, [this](int count) { countChanged(count); });
    // list is captured by value, so each grid's cellChanged edits only its own state list.
    for (int list = 0; list < 2; ++list) {
        connect(m_grids[list], &QTableWidget::cellChanged, this,
                [this, list](int row, int column) { cellEdited(list, row, column); });
    }
}

void TGroupBoxDText::retitleGrids()
{
    for (QTableWidget *grid : m_grids) {
        grid->setHorizontalHeaderLabels(
            {QStringLiteral("ID"), uiText("数值", "Value"), uiText(" 内 容", "Conten")});
        grid->horizontalHeaderItem(kTextColumn)->setToolTip(stateTextHint());
    }
}

// Shows min(count, states.size()) rows; for example, a count of 5 with 3 states shows 3 rows. IDs
// start at 0. m_filling is set so the cellChanged signals raised by setItem do not write the cells
// back into m_states.
void TGroupBoxDText::showStates(int list)
{
    QTableWidget *grid = m_grids[list];
    const auto &states = m_states[list];
    const int rows = std::min(m_count->value(), static_cast<int>(states.size()));
    m_filling = true;
    grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const DynamicState &s = states[static_cast<std::size_t>(r)];
        grid->setItem(r, kIdColumn, cell(QStringLiteral(" %1").arg(r), false));
        grid->setItem(r, kValueColumn, cell(QString::fromStdString(s.value), true));
        grid->setItem(r, kTextColumn, cell(fromGbk(s.text), true));
    }
    m_filling = false;
}

// Ignores signals raised during a refill and rows outside the list. A value is cut to
// kStateValueChars characters. A text is converted to GBK and cut to kStateTextBytes bytes. An
// ID-column change stores nothing.
void TGroupBoxDText::cellEdited(int list, int row, int column)
{
    auto &states = m_states[list];
    if (m_filling || row < 0 || row >= static_cast<int>(states.size())) {
        return;
    }
    const QTableWidgetItem *item = m_grids[list]->item(row, column);
    const QString text = item ? item->text() : QString();
    DynamicState &s = states[static_cast<std::size_t>(row)];
    if (column == kValueColumn) {
        s.value = text.left(kStateValueChars).toStdString();
    } else if (column == kTextColumn) {
        s.text = std::string(cutGbk(toGbk(text), kStateTextBytes));
    }
}

// Passes the new count to numberZeroValues for each list, redraws the grid, then puts the current
// cell on the last row's value so a newly shown state can be typed at once.
void TGroupBoxDText::countChanged(int count)
{
    for (int list = 0; list < 2; ++list) {
        numberZeroValues(m_states[list], count);
        showStates(list);
        m_grids[list]->setCurrentCell(m_grids[list]->rowCount() - 1, kValueColumn);
    }
}

// Uses the same row bound as showStates, so validate and store see exactly the rows the grids
// show.
std::vector<DynamicState> TGroupBoxDText::shownStates(int list) const
{
    const auto &states = m_states[list];
    const auto rows =
        static_cast<std::size_t>(std::min(m_count->value(), static_cast<int>(states.size())));
    return {states.begin(), states.begin() + static_cast<std::ptrdiff_t>(rows)};
}

// Reads every field of the slot from the store. Signals are blocked while m_entry and m_count are
// set, so neither the refresh handler nor countChanged runs halfway through the load. The
// visibility that the toggled handler would set is applied by hand, and both grids are drawn
// explicitly at the end.
void TGroupBoxDText::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_settings = c.store;
    retitleGrids();
    m_common.load(s, page, slot, c.canvas);
    {
        const QSignalBlocker block(m_entry);
        m_entry->setChecked(s.get(page, col::OrganOptionA, slot) != 0);
    }
    m_clearOnLeave->setVisible(m_entry->isChecked());
    m_clearOnLeave->setChecked(s.get(page, col::OrganOptionB, slot) != 0);
    m_format.load(s.get(page, col::OrganFormat, slot));
    // Bit 1 of the flags is the transparent box and bit 2 the password box; OrganFlagsOperand
    // decodes the link and device from the same word.
    const std::uint16_t flags = s.get(page, col::OrganFlags, slot);
    m_transparent->setChecked((flags & 1) != 0);
    m_password->setChecked((flags & 2) != 0);
    m_operand->load(*c.lists, OrganFlagsOperand::link2(flags) ? 2 : 1,
                    OrganFlagsOperand::device(flags), s.get(page, col::OrganAddress, slot));

    const int capacity = stateCapacity(slot);
    m_states = {readStates(s, page, slot, 1), readStates(s, page, slot, 2)};
    {
        const QSignalBlocker block(m_count);
        // The range is 1 to the capacity, or 1 to 1 when the capacity is 0. QSpinBox clamps a
        // stored count outside it, so a stored 0 shows as 1.
        m_count->setRange(1, std::max(1, capacity));
        m_count->setValue(s.get(page, col::OrganOperand, slot));
    }
    // A slot without state lists (below 135) has no table to show or store.
    m_count->setEnabled(capacity > 0);
    m_tabs->setEnabled(capacity > 0);
    showStates(0);
    showStates(1);
}

// Checks language one, then language two, and within each list duplicates before ranges. It
// returns the first refusal found, together with the grid to show. For example, twins at IDs 2 and
// 5 give "Look ID:2  ID:5".
std::optional<Refusal> TGroupBoxDText::validate() const
{
    const char *const repeated[2][2] = {
        {"语言一数值栏，有2个数值重复 ！",
         "Language 1 numeric Bar, there are 2 numerical repetition!"},
        {"语言二数值栏，有2个数值重复 ！",
         "Language 2 numeric Bar, there are 2 numerical repetition!"}};
    const char *const bar[2][2] = {{"语言一数值栏，", "Language 1 numeric Bar, "},
                                   {"语言二数值栏，", "Language 2 numeric Bar, "}};
    for (int list = 0; list < 2; ++list) {
        const std::vector<DynamicState> states = shownStates(list);
        if (const auto twins = firstDuplicateValue(states)) {
            return Refusal{uiText(repeated[list][0], repeated[list][1]) + "\n" +
                               uiText("看看ID:", "Look ID:") + QString::number(twins->first) +
                               "  ID:" + QString::number(twins->second),
                           m_grids[list]};
        }
        // Four hexadecimal digits hold the value; a larger one would not read back.
        if (const auto row = firstValueOutOfRange(states)) {
            return Refusal{uiText(bar[list][0], bar[list][1]) +
                               uiText("ID:%1 的数值超出 0 ~ 65535 ！",
                                      "the value of ID:%1 is outside 0 ~ 65535!")
                                   .arg(*row),
                           m_grids[list]};
        }
    }
    return std::nullopt;
}

// Writes the fields shared with other organs, then the register, the two option bytes, the format
// word and the flags. The flags keep bits 1 and 2 and add the operand's device and link through
// OrganFlagsOperand::make.
void TGroupBoxDText::store(PageStore &s, int page, int slot) const
{
    m_common.store(s, page, slot);
    s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(m_operand->number()->value()));
    s.set(page, col::OrganOptionA, slot, static_cast<std::uint8_t>(m_entry->isChecked()));
    s.set(page, col::OrganOptionB, slot, static_cast<std::uint8_t>(m_clearOnLeave->isChecked()));
    s.set(page, col::OrganFormat, slot, m_format.format().encode());
    const auto own = static_cast<std::uint16_t>((m_transparent->isChecked() ? 1 : 0) |
                                                (m_password->isChecked() ? 2 : 0));
    s.set(page, col::OrganFlags, slot,
          OrganFlagsOperand::make(own, m_operand->device(), m_operand->link() == 2));
    // Without capacity the slot has no state lists, so the count and the texts are left as they
    // are.
    if (stateCapacity(slot) == 0) {
        return;
    }
    // The count is stored as one byte; the spin box range keeps it at 1 or more.
    s.set(page, col::OrganOperand, slot, static_cast<std::uint8_t>(m_count->value()));
    const TextColumn firstText[2] = {col::OrganText1, col::OrganText2};
    for (int list = 0; list < 2; ++list) {
        const std::vector<DynamicState> states = shownStates(list);
        writeStates(s, page, slot, list + 1, states);
        // The first shown state's text is also written to the slot's own text column for that
        // language.
        s.setText(page, firstText[list], slot, states.front().text);
    }
}

} // namespace atelion
