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
//
// No silent change: a value the user enters is stored exactly as entered, or pulled to the
// nearest bound where the user sees it happen (the field shows the bound and a note says why,
// and OK says it once more before it stores), or refused with a message that names the field
// and its range. Numeric fields are RangeSpinBoxes (controls::spin); text fields are limited by
// the GBK bytes the store keeps, as the user types, and show the room left (GbkTextEdit).
namespace atelion {

struct Refusal
{
    QString message;
    QPointer<QWidget> field; // focused after the message; may be empty
};

// The refusal OK gives while numeric fields of `window` hold pulls the user was not told of on
// OK yet (each is told once); nothing when every value stands as typed. Windows that are not
// EditDialogs call it from their own OK.
std::optional<Refusal> pulledFieldsRefusal(QWidget *window);
// Shows a refusal's message, then brings its field's tab to the front and focuses the field.
void showRefusal(QWidget *window, const Refusal &refusal);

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
