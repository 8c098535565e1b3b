/*
 * Shows a compile check's rows in a closable, movable dock that stays hidden until a result with
 * errors arrives. showResult keeps a copy of the result and rebuilds the list through fillRows,
 * and retranslate calls fillRows too, so headers, row texts and the caption label follow the
 * interface language. A single click turns the row's error text into the list's tooltip, which
 * hint() reads back, and emits hintChosen. A double click emits organChosen with the row's caption
 * and the slot number kept in the item's data.
 */
#include "app/compile_check_window.h"

#include "ui/icons.h"
#include "ui/ui_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace atelion {
namespace {

// The column order must match the four header labels set in retranslate; ColumnCount, as the last
// enumerator, equals the number of columns (4).
enum Column { CaptionColumn, TypeColumn, SlotColumn, ErrorColumn, ColumnCount };
// The slot is also stored as an integer under this role so a double click gets the number without
// parsing the column text.
constexpr int kSlotRole = Qt::UserRole;

} // namespace

TCompileCheckFrm::TCompileCheckFrm(QWidget *parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("CompileCheckFrm"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto *body = new QWidget(this);
    m_label = new QLabel(body);
    m_label->setObjectName(QStringLiteral("CheckLabel"));
    m_close = new QPushButton(body);
    m_close->setObjectName(QStringLiteral("CheckCloseButton"));
    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("CheckList"));
    // Rows have no children, so the list drops the expand decoration and looks like a flat table.
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(ColumnCount);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *top = new QHBoxLayout;
    top->addWidget(m_label, 1);
    top->addWidget(m_close);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(m_list);
    setWidget(body);

    retranslate();
    // Close only hides the dock; the widget and its rows stay and are reused by the next
    // showResult.
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_list, &QTreeWidget::itemClicked, this, &TCompileCheckFrm::rowClicked);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TCompileCheckFrm::rowDoubleClicked);
    // Only showResult with a failed result makes the dock visible.
    hide();
}

void TCompileCheckFrm::showResult(const CheckResult &result)
{
    // Hiding first means a passed check leaves the dock closed, while a failed one is shown and
    // raised above sibling widgets.
    hide();
    // The stored copy lets retranslate rebuild the rows later in another language.
    m_result = result;
    fillRows();
    if (!result.ok()) {
        show();
        raise();
    }
}

void TCompileCheckFrm::retranslate()
{
    setWindowTitle(uiText("编译错误信息", "Compile errors"));
    m_close->setText(uiText("关闭", "Close"));
    m_list->setHeaderLabels({uiText("画面", "Page"), uiText("元件", "Organ"),
                             uiText("编号", "Slot"), uiText("错误", "Error")});
    fillRows();
}

void TCompileCheckFrm::fillRows()
{
    m_list->clear();
    // Clearing the tooltip drops the hint of a row that no longer exists after the rebuild.
    m_list->setToolTip(QString());
    // One icon is built per rebuild and shared by every row.
    const QIcon icon = glyphIcon(QStringLiteral("!"), QColor(0xc6, 0x28, 0x28), 16);
    for (const CheckRow &row : m_result.rows) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(CaptionColumn, QString::fromStdString(row.caption));
        item->setText(TypeColumn, uiText(row.typeName));
        item->setText(SlotColumn, QString::number(row.slot));
        item->setText(ErrorColumn, uiText(row.text()));
        item->setData(CaptionColumn, kSlotRole, row.slot);
        item->setIcon(CaptionColumn, icon);
    }
    // A passed result leaves the label empty.
    m_label->setText(m_result.ok() ? QString() : uiText(m_result.label()));
}

QString TCompileCheckFrm::labelText() const
{
    return m_label->text();
}

QString TCompileCheckFrm::hint() const
{
    return m_list->toolTip();
}

void TCompileCheckFrm::rowClicked(QTreeWidgetItem *item)
{
    const QString text = item->text(ErrorColumn);
    // The tooltip doubles as the storage for the current hint, so hint() returns what the last
    // click set.
    m_list->setToolTip(QStringLiteral("Hint: ") + text + QStringLiteral(" Please re-set..."));
    // The signal carries the hint with one leading space in front of it.
    emit hintChosen(QLatin1Char(' ') + hint());
}

void TCompileCheckFrm::rowDoubleClicked(QTreeWidgetItem *item)
{
    emit organChosen(item->text(CaptionColumn), item->data(CaptionColumn, kSlotRole).toInt());
}

} // namespace atelion
