/*
 * Asks for the page number a copied page is pasted to, in a spin box held to 1..kMaxPage, and
 * refuses on OK a number the page store already uses. load must run before the dialog is shown,
 * because without a store validate accepts any number.
 */
#include "app/paste_page_dialog.h"

#include "app/new_page_dialog.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_controls.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace atelion {

TCpagefor::TCpagefor(QWidget *parent) : EditDialog(parent)
{
    setObjectName(QStringLiteral("Cpagefor"));
    setWindowTitle(QStringLiteral("粘贴画面"));
    m_number = controls::spin("PageNumberEdit", 1, kMaxPage, this);
    auto *label = new QLabel(QStringLiteral("粘贴画面到:"), this);
    label->setObjectName(QStringLiteral("PageNumberLabel"));
    label->setBuddy(m_number);

    auto *form = new QFormLayout(this);
    form->addRow(label, m_number);
    form->addRow(okCancelButtons(this));
}

void TCpagefor::load(const PageStore &store, int currentPage)
{
    m_store = &store;
    // Example: current page 5 proposes 6, while on page kMaxPage the clamp keeps kMaxPage.
    m_number->setValue(std::clamp(currentPage + 1, 1, kMaxPage));
}

std::optional<Refusal> TCpagefor::validate() const
{
    const int n = pageNumber();
    if (!m_store || !m_store->IsPageUsed(n)) {
        return std::nullopt;
    }
    return Refusal{pageExistsMessage(n), m_number};
}

int TCpagefor::pageNumber() const
{
    return m_number->value();
}

} // namespace atelion
