#include "ui/edit_dialog.h"

#include "ui/message_box.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace atelion {
namespace {

// Brings every tab page between the dialog and `field` to the front.
void reveal(QWidget *field)
{
    for (QWidget *w = field; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget())) {
            // A tab widget's page is chosen through its tab bar, or the bar shows another tab.
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget())) {
                tabs->setCurrentWidget(w);
            } else {
                stack->setCurrentWidget(w);
            }
        }
    }
}

} // namespace

bool EditDialog::confirm()
{
    const std::optional<Refusal> refusal = validate();
    if (!refusal) {
        return true;
    }
    showMessage(this, refusal->message);
    if (QWidget *field = refusal->field) {
        reveal(field);
        field->setFocus();
    }
    return false;
}

void EditDialog::accept()
{
    if (confirm()) {
        QDialog::accept();
    }
}

void EditDialog::showEvent(QShowEvent *event)
{
    resize(size().expandedTo(sizeHint()));
    QDialog::showEvent(event);
}

} // namespace atelion
