/*
 * Sets up the new-page dialog and keeps its suggested name in step with the number. The dialog has
 * a number spin box limited to 1..kMaxPage and a name field given kMaxPageNameBytes. load must
 * come before the dialog is shown, because validate checks the number only against the store that
 * load records. store then copies the accepted number and name into a NewPageChoice.
 */
#include "app/new_page_dialog.h"

#include "organs/page_jumps.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_controls.h"
#include "ui/gbk_text_edit.h"
#include "ui/ui_text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace atelion {
namespace {
// Prefix of the proposed name. numberChanged rewrites only names that still begin with it.
const QString kNamePrefix = QStringLiteral("Window");
constexpr int kMaxPageNameBytes = 20;
} // namespace

QString pageExistsMessage(int page)
{
    return uiText(pageInUseMessage(page));
}

TNpagefor::TNpagefor(QWidget *parent) : EditDialog(parent)
{
    setObjectName(QStringLiteral("Npagefor"));
    setWindowTitle(QStringLiteral("新键画面"));
    m_number = controls::spin("PageNumberEdit", 1, kMaxPage, this);
    m_name = new GbkTextEdit(kMaxPageNameBytes, this);
    m_name->setObjectName(QStringLiteral("PageNameEdit"));

    auto *numberLabel = new QLabel(QStringLiteral("画面号:"), this);
    numberLabel->setObjectName(QStringLiteral("PageNumberLabel"));
    numberLabel->setBuddy(m_number);
    auto *nameLabel = new QLabel(QStringLiteral("画面名称:"), this);
    nameLabel->setObjectName(QStringLiteral("PageNameLabel"));
    nameLabel->setBuddy(m_name);

    QDialogButtonBox *buttons = okCancelButtons(this);

    auto *form = new QFormLayout(this);
    form->addRow(numberLabel, m_number);
    form->addRow(nameLabel, m_name);
    form->addRow(buttons);

    connect(m_number, &QSpinBox::valueChanged, this, &TNpagefor::numberChanged);
}

void TNpagefor::load(const PageStore &store, int currentPage)
{
    m_store = &store;
    // CurrentPage 5 proposes 6, and CurrentPage 0 proposes 1. At kMaxPage the proposal stays
    // kMaxPage, which validate refuses if that page is used.
    const int proposed = std::clamp(currentPage + 1, 1, kMaxPage);
    // Signals are blocked so numberChanged does not run here, because the name is set from the
    // same number just below.
    m_number->blockSignals(true);
    m_number->setValue(proposed);
    m_number->blockSignals(false);
    m_name->setText(kNamePrefix + QString::number(proposed));
}

void TNpagefor::numberChanged(int number)
{
    // Names the user has not changed follow the number.
    if (m_name->text().startsWith(kNamePrefix)) {
        m_name->setText(kNamePrefix + QString::number(number));
    }
}

std::optional<Refusal> TNpagefor::validate() const
{
    const int n = pageNumber();
    // Without a store, because load was never called, every number is accepted.
    if (!m_store || !m_store->IsPageUsed(n)) {
        return std::nullopt;
    }
    return Refusal{pageExistsMessage(n), m_number};
}

void TNpagefor::store(NewPageChoice &choice) const
{
    choice = {pageNumber(), pageName()};
}

int TNpagefor::pageNumber() const
{
    return m_number->value();
}

QString TNpagefor::pageName() const
{
    return m_name->text();
}

} // namespace atelion
