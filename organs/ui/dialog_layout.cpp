/*
 * Helpers that build and wire the organ dialogs: a GBK-limited text field, columns of group boxes,
 * the OK and Cancel row, and a tab order read from the finished layout tree. tabInLayoutOrder
 * walks that tree depth first, so it must run after every widget has been placed.
 */
#include "organs/ui/dialog_layout.h"

#include "ui/dialog_controls.h"
#include "ui/gbk_text_edit.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <vector>

namespace atelion {

using namespace controls;

QLineEdit *textField(const char *name, int maxBytes)
{
    auto *e = new GbkTextEdit(maxBytes);
    e->setObjectName(name);
    e->setMinimumWidth(220); // room for the text and its byte count
    return e;
}

void addColumns(QBoxLayout *layout, std::initializer_list<std::initializer_list<QWidget *>> columns)
{
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    // Each column is its own vertical stack ending in a stretch, so shorter columns keep their
    // boxes at the top.
    for (const auto &column : columns) {
        auto *stack = new QVBoxLayout;
        row->addLayout(stack);
        for (QWidget *w : column) {
            stack->addWidget(w);
        }
        stack->addStretch();
    }
}

void addOkCancel(QDialog *dialog, QBoxLayout *layout)
{
    QPushButton *ok = button("OkButton", u8("确定(&Y)"));
    QPushButton *cancel = button("CancelButton", u8("取消(&N)"));
    // Being the default button, OK accepts the dialog on Enter.
    ok->setDefault(true);
    addButtonRow(layout, {}, {ok, cancel});
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

namespace {

void collect(QLayout *layout, std::vector<QWidget *> &out);

// A tab widget adds every page, visible or not, in tab order. A widget with its own layout, such
// as a group box, adds its children instead of itself. Any other widget is added only if it takes
// focus by Tab.
void collectWidget(QWidget *w, std::vector<QWidget *> &out)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            collectWidget(tabs->widget(i), out);
        }
    } else if (w->layout()) {
        collect(w->layout(), out);
    } else if (w->focusPolicy() & Qt::TabFocus) {
        out.push_back(w);
    }
}

void collect(QLayout *layout, std::vector<QWidget *> &out)
{
    // Layout items that are neither a widget nor a layout, such as spacers, are skipped.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *w = item->widget()) {
            collectWidget(w, out);
        } else if (QLayout *inner = item->layout()) {
            collect(inner, out);
        }
    }
}

} // namespace

void tabInLayoutOrder(QWidget *dialog)
{
    std::vector<QWidget *> order;
    collect(dialog->layout(), order);
    // Neighbours are chained pairwise; with zero or one widget the order is left alone.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

} // namespace atelion
