/*
 * Builds the OK/Cancel button box that the dialogs share, with object names on both buttons and
 * the box's accepted and rejected signals tied to the dialog.
 */
#include "ui/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace atelion {

QDialogButtonBox *okCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("确认(&Y)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    // As the default button, it is pressed by Enter anywhere in the dialog.
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("取消(&N)"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // QDialog::accept is virtual, so a dialog that overrides it, such as EditDialog, runs its own
    // accept here.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace atelion
