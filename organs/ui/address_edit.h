#pragma once

#include "organs/organ_operand.h"

#include <QLineEdit>

// The address field of a bit operand, in the device's notation (decimal, octal or upper-case
// hexadecimal), read back when it loses the focus. A text that is not a number of the notation
// is refused with a message naming the field and the range; the previous address stays and the
// field keeps the focus.
namespace atelion {

class AddressEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit AddressEdit(QWidget *parent = nullptr);

    // A new device: its notation and maximum; the value is lowered to the maximum.
    void setDevice(AddressNotation notation, long max);
    // The field's label as the refusal names it.
    void setFieldName(const QString &name) { m_fieldName = name; }
    void setValue(long value);
    long value() const { return m_value; }
    // What losing the focus does; false when the text was refused.
    bool takeText();
    // The spin buttons: take the typed text, then one up or down within 0..maximum.
    void step(int delta);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue();

    // Until a device is set: the form's hexadecimal field of a 16-bit address.
    AddressNotation m_notation = AddressNotation::Hexadecimal;
    long m_max = 0xFFFF;
    long m_value = 0;
    QString m_fieldName;
};

} // namespace atelion
