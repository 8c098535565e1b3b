#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QBoxLayout;
class QSpinBox;
class QWidget;

// Small builders for the controls of the parameter dialogs: each control gets its objectName so
// language files and tests find it.
namespace atelion::controls {

QComboBox *combo(const char *name, const QStringList &items, QWidget *parent = nullptr);
// A numeric field that takes any digits and pulls a value outside its range to the bound in
// view (a RangeSpinBox).
QSpinBox *spin(const char *name, int min, int max, QWidget *parent = nullptr);
QCheckBox *check(const char *name, const QString &text, QWidget *parent = nullptr);
QLabel *label(const char *name, const QString &text, QWidget *parent = nullptr);
// A text field that takes only digits, at most maxDigits of them.
QLineEdit *digitsEdit(const char *name, int maxDigits, QWidget *parent = nullptr);

QPushButton *button(const char *name, const QString &text);
// A row of buttons at the bottom of a dialog: `left` on the left, `right` on the right.
void addButtonRow(QBoxLayout *layout, std::initializer_list<QPushButton *> left,
                  std::initializer_list<QPushButton *> right);

// A group box with its objectName and the grid layout of its rows.
QGroupBox *group(const char *name, const QString &title, QGridLayout *&grid);
// A control with a text after it (a unit); `suffixName` names the text's label for the
// language files.
QWidget *withSuffix(QWidget *control, const QString &suffix, const char *suffixName = nullptr);

// Adds "label: control" as the next row of a two-column grid.
void addRow(QGridLayout *grid, QLabel *label, QWidget *control);

// Sets a spin's upper bound and its hint "0 ~ max"; the value is pulled into the new range.
void setUpperBound(QSpinBox *spin, int max);
// Sets a spin's range; a value the new range leaves out is pulled to the bound, in view with
// its note when the spin is a RangeSpinBox and its dialog is shown.
void setSpinRange(QSpinBox *spin, int min, int max);

// Selects entry `index` of a list that stores its index. An index the list does not offer (a
// protocol with fewer devices, a damaged file) gets an extra last entry: `notOffered` after the
// number, so that the stored value shows instead of a blank. -1 selects nothing.
void selectIndex(QComboBox *list, int index, const QString &notOffered);
// The index the selected entry stands for: its position, the stored index for the extra entry,
// -1 without a selection.
int selectedIndex(const QComboBox *list);
// True when the extra entry of selectIndex is the one selected.
bool selectedIndexNotOffered(const QComboBox *list);

QString u8(const char *utf8);

} // namespace atelion::controls
