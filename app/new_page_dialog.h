#pragma once

#include "model/page_store.h"

#include "ui/edit_dialog.h"

class QLineEdit;
class QSpinBox;

// The new-page dialog: page number and name; refuses a number already in use.
namespace atelion {

// "n 号画面已存在 ！" ("Windown already exists ！"): the refusal of a page number in use.
QString pageExistsMessage(int page);

struct NewPageChoice
{
    int number = 0;
    QString name;
};

class TNpagefor : public EditDialog
{
    Q_OBJECT
public:
    explicit TNpagefor(QWidget *parent = nullptr);

    // Proposes CurrentPage + 1 (kept within 1..240) and "Window" + that number; `store` is
    // the project the number is checked against.
    void load(const PageStore &store, int currentPage);
    // Refuses a number that is in use.
    std::optional<Refusal> validate() const override;
    void store(NewPageChoice &choice) const;
    int pageNumber() const;
    QString pageName() const;

    QSpinBox *numberEdit() const { return m_number; }
    QLineEdit *nameEdit() const { return m_name; }

private:
    void numberChanged(int number);

    const PageStore *m_store = nullptr;
    QSpinBox *m_number = nullptr;
    QLineEdit *m_name = nullptr;
};

} // namespace atelion
