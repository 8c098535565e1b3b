#pragma once

#include "compiler/compile_check.h"

#include <QDockWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The compile check's error list, docked in the main window and shown only when a check found
// errors; while it is visible the commands that compile stop.
namespace atelion {

class TCompileCheckFrm : public QDockWidget
{
    Q_OBJECT
public:
    explicit TCompileCheckFrm(QWidget *parent = nullptr);

    // A passed check hides the window; one with errors lists them and shows it.
    void showResult(const CheckResult &result);
    // The rows, headers and label again in the interface language.
    void retranslate();
    QTreeWidget *list() const { return m_list; }
    QString labelText() const;
    // "Hint: " + error text + " Please re-set...", set by a click on a row.
    QString hint() const;

signals:
    // A row was clicked: the hint for the status bar.
    void hintChosen(const QString &hint);
    // A row was double-clicked: the page of that caption, with the slot selected.
    void organChosen(const QString &caption, int slot);

private:
    void fillRows();
    void rowClicked(QTreeWidgetItem *item);
    void rowDoubleClicked(QTreeWidgetItem *item);

    QLabel *m_label = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_close = nullptr;
    CheckResult m_result;
};

} // namespace atelion
