#include "params/ui/text_field_checks.h"

#include "ui/message_box.h"

#include <QLineEdit>

namespace atelion {
namespace {
constexpr int kMaxFieldValue = 255; // both fields are one byte on the panel
}

void checkControllerIdField(QWidget *dialog, QLineEdit *field)
{
    if (field->text().isEmpty()) {
        field->setText("0");
    }
    if (field->text().toInt() > kMaxFieldValue) {
        // The nearest bound, in view with the message: 0 would be another controller.
        showMessage(dialog, QString::fromUtf8("Set Range: 0-255 ！"), MessageIcon::Information);
        field->setText(QString::number(kMaxFieldValue));
    }
}

void checkTimeoutField(QWidget *dialog, QLineEdit *field)
{
    if (field->text().isEmpty()) {
        field->setText("1");
    }
    const int v = field->text().toInt();
    if (v == 0 || v > kMaxFieldValue) {
        // The nearest bound, in view with the message: 0 used to become the longest wait.
        showMessage(dialog, QString::fromUtf8("Set Range: 1-255 ！"), MessageIcon::Information);
        field->setText(QString::number(v == 0 ? 1 : kMaxFieldValue));
    }
}

} // namespace atelion
