#pragma once

#include "model/page_store.h"

#include "ui/edit_dialog.h"

class QSpinBox;

// The paste-page dialog: the page number the copied page goes to; refuses a number in use.
namespace atelion {

class TCpagefor : public EditDialog
{
    Q_OBJECT
public:
    explicit TCpagefor(QWidget *parent = nullptr);

    // Proposes CurrentPage + 1 (kept within 1..240); `store` is the project the number is
    // checked against.
    void load(const PageStore &store, int currentPage);
    std::optional<Refusal> validate() const override;
    int pageNumber() const;

    QSpinBox *numberEdit() const { return m_number; }

private:
    const PageStore *m_store = nullptr;
    QSpinBox *m_number = nullptr;
};

} // namespace atelion
