#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <optional>

// The convention every dialog that edits values follows: load(values) fills the controls,
// validate() says what is wrong and which field to fix (it shows nothing itself), and
// store(values) writes the controls back. OK runs validate and closes only when nothing is
// refused; the caller then stores inside one scope of the project editor. Cancel touches
// nothing.
namespace atelion {

struct Refusal
{
    QString message;
    QPointer<QWidget> field; // focused after the message; may be empty
};

class EditDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    virtual std::optional<Refusal> validate() const = 0;
    // What OK does before closing: validate, and on a refusal show its message and put the
    // focus on its field (bringing the field's tab to the front). True when nothing was refused.
    bool confirm();
    void accept() override;

protected:
    // Opens at least as large as the contents ask for: their texts change with the language and
    // the protocol, and adjustSize() stops at two thirds of the screen.
    void showEvent(QShowEvent *event) override;
};

} // namespace atelion
