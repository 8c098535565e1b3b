#pragma once

#include "model/page_store.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

// The new-page dialog: page number and name; refuses a number already in use.
namespace atelion {

class TNpagefor : public QDialog
{
    Q_OBJECT
public:
    explicit TNpagefor(const PageStore &store, QWidget *parent = nullptr);

    // Proposes CurrentPage + 1 (kept within 1..240) and "Window" + that number.
    void load(int currentPage);
    // The message for a number in use, empty when the choice can be taken.
    QString validate() const;
    int pageNumber() const;
    QString pageName() const;

    QSpinBox *numberEdit() const { return m_number; }
    QLineEdit *nameEdit() const { return m_name; }

    void accept() override;

private:
    void numberChanged(int number);

    const PageStore &m_store;
    QSpinBox *m_number = nullptr;
    QLineEdit *m_name = nullptr;
};

} // namespace atelion
