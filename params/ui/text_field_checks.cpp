#include "params/ui/text_field_checks.h"

#include "ui/message_box.h"

#include <QLineEdit>

namespace atelion {

void checkControllerIdField(QWidget *dialog, QLineEdit *field)
{
    if (field->text().isEmpty()) {
        field->setText("0");
    }
    if (field->text().toInt() > 255) {
        showMessage(dialog, QString::fromUtf8("Set Range: 0-255 ！"), MessageIcon::Information);
        field->setText("0");
    }
}

void checkTimeoutField(QWidget *dialog, QLineEdit *field)
{
    if (field->text().isEmpty()) {
        field->setText("1");
    }
    const int v = field->text().toInt();
    if (v == 0 || v > 255) {
        showMessage(dialog, QString::fromUtf8("Set Range: 1-255 ！"), MessageIcon::Information);
        field->setText("255");
    }
}

} // namespace atelion
