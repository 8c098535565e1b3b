/*
 * Factory helpers for the parameter dialogs' controls, each setting the objectName it is given.
 * Numeric fields come out as RangeSpinBox, so range changes go through setSpinRange, which uses
 * setRangeInView when the cast succeeds. Layout helpers append rows to a two-column grid and put
 * buttons into a bottom row. selectIndex, selectedIndex and selectedIndexNotOffered share one
 * convention: a stored index the list lacks is shown as an extra last entry marked with
 * kNotOfferedIndexRole. selectIndex removes that entry again before each new selection.
 */
#include "ui/dialog_controls.h"

#include "ui/range_spin_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace atelion::controls {

QString u8(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QComboBox *combo(const char *name, const QStringList &items, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    // Entries change with the language and the protocol: the width follows them every time.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->addItems(items);
    return c;
}

QSpinBox *spin(const char *name, int min, int max, QWidget *parent)
{
    // Returned as a QSpinBox; setSpinRange and setUpperBound recover the RangeSpinBox with
    // qobject_cast.
    auto *s = new RangeSpinBox(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setMinimumWidth(80); // room for five digits and the arrows
    return s;
}

QCheckBox *check(const char *name, const QString &text, QWidget *parent)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *digitsEdit(const char *name, int maxDigits, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // The length limit cuts long pastes and the validator refuses non-digits. With maxDigits 4 the
    // pattern is [0-9]{0,4}, so an empty field is accepted.
    e->setMaxLength(maxDigits);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("[0-9]{0,%1}").arg(maxDigits)), e));
    return e;
}

QPushButton *button(const char *name, const QString &text)
{
    // No parent: the layout it is added to reparents it.
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

void addButtonRow(QBoxLayout *layout, std::initializer_list<QPushButton *> left,
                  std::initializer_list<QPushButton *> right)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : left) {
        row->addWidget(b);
    }
    // The stretch between the groups pushes `right` to the right edge, even when `left` is empty.
    row->addStretch();
    for (QPushButton *b : right) {
        row->addWidget(b);
    }
    layout->addLayout(row);
}

QGroupBox *group(const char *name, const QString &title, QGridLayout *&grid)
{
    auto *box = new QGroupBox(title);
    box->setObjectName(name);
    // Made on the box, so it becomes the box's layout; it is handed back through `grid`.
    grid = new QGridLayout(box);
    return box;
}

QWidget *withSuffix(QWidget *control, const QString &suffix, const char *suffixName)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    // Zero margins keep the wrapped control aligned with unwrapped controls in the same grid
    // column.
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(control);
    auto *text = new QLabel(suffix);
    if (suffixName) {
        text->setObjectName(suffixName);
    }
    h->addWidget(text);
    // The trailing stretch keeps the control and its suffix together at the left.
    h->addStretch();
    return w;
}

void addRow(QGridLayout *grid, QLabel *label, QWidget *control)
{
    // Each call appends below the rows the grid already has; a null label leaves column 0 of that
    // row empty.
    const int row = grid->rowCount();
    if (label != nullptr) {
        grid->addWidget(label, row, 0);
        // The buddy lets the label's mnemonic move the focus to the control.
        label->setBuddy(control);
    }
    grid->addWidget(control, row, 1);
}

void setUpperBound(QSpinBox *spin, int max)
{
    // The upper bound never drops below the minimum. Example: minimum 0 and max -1 give the range
    // 0..0 instead of an inverted one.
    setSpinRange(spin, spin->minimum(), std::max(spin->minimum(), max));
    const auto *range = qobject_cast<RangeSpinBox *>(spin);
    // A plain QSpinBox has no notation and is described in decimal.
    const AddressNotation notation = range != nullptr ? range->notation() : AddressNotation::Decimal;
    spin->setToolTip(QString::fromStdString(addressRange(max, notation)));
}

void setSpinRange(QSpinBox *spin, int min, int max)
{
    if (auto *ranged = qobject_cast<RangeSpinBox *>(spin)) {
        ranged->setRangeInView(min, max);
    } else {
        spin->setRange(min, max);
    }
}

namespace {

// The extra entry of a list carries the stored index it stands for under this role.
constexpr int kNotOfferedIndexRole = Qt::UserRole + 1;

int extraEntry(const QComboBox *list)
{
    const int last = list->count() - 1;
    // Only the last entry can be the extra one, and only when it carries role data; otherwise, and
    // for an empty list, the result is -1.
    return last >= 0 && list->itemData(last, kNotOfferedIndexRole).isValid() ? last : -1;
}

} // namespace

void selectIndex(QComboBox *list, int index, const QString &notOffered)
{
    // The old extra entry goes first so that it does not count in list->count(). Example: a list
    // of 3 with an extra "5 (…)" at position 3; selectIndex(3) removes it and then adds "3 (…)",
    // instead of selecting the stale entry.
    if (const int extra = extraEntry(list); extra >= 0) {
        list->removeItem(extra);
    }
    if (index >= list->count()) {
        list->addItem(QString("%1 (%2)").arg(index).arg(notOffered));
        list->setItemData(list->count() - 1, index, kNotOfferedIndexRole);
        list->setCurrentIndex(list->count() - 1);
        return;
    }
    // Any negative index becomes -1, which clears the selection.
    list->setCurrentIndex(index >= 0 ? index : -1);
}

int selectedIndex(const QComboBox *list)
{
    // The extra entry stands for its stored index, not its position.
    return selectedIndexNotOffered(list)
               ? list->itemData(list->currentIndex(), kNotOfferedIndexRole).toInt()
               : list->currentIndex();
}

bool selectedIndexNotOffered(const QComboBox *list)
{
    const int current = list->currentIndex();
    // Without the current >= 0 test, no selection (-1) would match the -1 that extraEntry returns
    // when there is no extra entry.
    return current >= 0 && current == extraEntry(list);
}

} // namespace atelion::controls
