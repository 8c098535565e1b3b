#include "ui/edit_dialog.h"

#include "ui/message_box.h"
#include "ui/range_spin_box.h"
#include "ui/ui_text.h"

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

std::optional<Refusal> pulledFieldsRefusal(QWidget *window)
{
    QWidget *first = nullptr;
    const QString pulls = takeUnreportedPulls(window, &first);
    if (pulls.isEmpty()) {
        return std::nullopt;
    }
    return Refusal{pulls + "\n\n" +
                       uiText("请检查这些数值，再次确认后保存。",
                              "Check these values and confirm again to store them."),
                   first};
}

bool EditDialog::confirm()
{
    // A value pulled to a bound is told before anything is stored, even when the pull came
    // from the click on OK itself (the field lost the focus to the button).
    std::optional<Refusal> refusal = pulledFieldsRefusal(this);
    if (!refusal) {
        refusal = validate();
    }
    if (!refusal) {
        return true;
    }
    showRefusal(this, *refusal);
    return false;
}

void showRefusal(QWidget *window, const Refusal &refusal)
{
    showMessage(window, refusal.message);
    if (QWidget *field = refusal.field) {
        reveal(field);
        field->setFocus();
    }
}

void EditDialog::accept()
{
    if (confirm()) {
        QDialog::accept();
    }
}

void EditDialog::showEvent(QShowEvent *event)
{
    // A dialog is reused: a pull from a use that ended in Cancel is not this use's.
    for (RangeSpinBox *spin : findChildren<RangeSpinBox *>()) {
        spin->takeUnreportedPull();
    }
    resize(size().expandedTo(sizeHint()));
    QDialog::showEvent(event);
}

} // namespace atelion
