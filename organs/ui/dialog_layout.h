#pragma once

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QWidget;
class QVBoxLayout;

// Pieces the organ dialogs are laid out with.
namespace atelion {

// A text field of at most `maxBytes` GBK bytes, the room the store keeps for it (a GbkTextEdit).
QLineEdit *textField(const char *name, int maxBytes);
// Columns of group boxes side by side; each column's boxes stacked from the top.
void addColumns(QBoxLayout *layout,
                std::initializer_list<std::initializer_list<QWidget *>> columns);
// "确定(&Y)" and "取消(&N)" at the bottom right, wired to accept and reject.
void addOkCancel(QDialog *dialog, QBoxLayout *layout);
// The tab order of the dialog as its layouts read: columns left to right, each from the top,
// tab pages in order (controls made before they were placed would otherwise come first).
void tabInLayoutOrder(QWidget *dialog);

} // namespace atelion
