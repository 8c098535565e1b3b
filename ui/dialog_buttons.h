#pragma once

class QDialog;
class QDialogButtonBox;

namespace atelion {

// "确认(&Y)" (OkButton, default) and "取消(&N)" (CancelButton), wired to accept and reject.
QDialogButtonBox *okCancelButtons(QDialog *dialog);

} // namespace atelion
