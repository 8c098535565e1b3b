#pragma once

class QLineEdit;
class QWidget;

// The checks of the digit fields of the working parameters, run when a field is left.
namespace atelion {

// Controller ID: empty reads as "0"; above 255 shows "Set Range: 0-255 ！" and becomes "255".
void checkControllerIdField(QWidget *dialog, QLineEdit *field);
// Time-out: empty reads as "1"; 0 or above 255 shows "Set Range: 1-255 ！" and becomes the
// nearer bound, "1" or "255".
void checkTimeoutField(QWidget *dialog, QLineEdit *field);

} // namespace atelion
