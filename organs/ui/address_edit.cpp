/*
 * Keeps the bit address as m_value and shows it in the device's notation. It reads the text back
 * on Return, on focus loss and before each spin step. A refused text restores the shown value,
 * names the field and the range, and takes the focus back. setDevice sets the notation and maximum
 * that every later read, step and display uses.
 */
#include "organs/ui/address_edit.h"

#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <algorithm>


namespace atelion {

AddressEdit::AddressEdit(QWidget *parent) : QLineEdit(parent)
{
    setObjectName("AddressEdit");
    showValue();
    // Return reaches the dialog's default button without leaving the field.
    connect(this, &QLineEdit::returnPressed, this, [this] { takeText(); });
}

void AddressEdit::setDevice(AddressNotation notation, long max)
{
    m_notation = notation;
    m_max = max;
    m_value = clampToMax(m_value, m_max);
    // The tooltip shows the new device's range in its own notation.
    setToolTip(QString::fromStdString(addressRange(m_max, m_notation)));
    showValue();
}

void AddressEdit::setValue(long value)
{
    m_value = clampToMax(value, m_max);
    showValue();
}

void AddressEdit::showValue()
{
    setText(QString::fromStdString(formatAddress(m_value, m_notation)));
}

bool AddressEdit::takeText()
{
    const QString typed = text();
    // A text that is not a number of the notation, or that is beyond the maximum, yields nothing.
    // The last accepted value is then shown again before the message appears.
    const std::optional<long> read = readAddress(typed.toStdString(), m_notation, m_max);
    if (!read) {
        showValue();
        showMessage(this, uiText(addressRefusal(m_fieldName.toStdString(), typed.toStdString(),
                                                m_max, m_notation)));
        // The text is selected with the focus kept, so the user can type over it at once.
        setFocus();
        selectAll();
        return false;
    }
    m_value = *read;
    showValue();
    return true;
}

void AddressEdit::step(int delta)
{
    // The typed text is taken first, so the step starts from what was typed. After a refusal, the
    // step starts from the previous value.
    takeText();
    // Counted in addresses of the notation, so that octal 7 is followed by 10.
    const long index = addressIndex(m_value, m_notation).value_or(0) + delta;
    // An index below zero is held at 0, and the stored address is then lowered to the maximum.
    m_value = clampToMax(storedAddress(std::max(index, 0L), m_notation), m_max);
    showValue();
}

void AddressEdit::focusOutEvent(QFocusEvent *event)
{
    // The base handler runs first; only then is the text read, which may show a message.
    QLineEdit::focusOutEvent(event);
    takeText();
}

} // namespace atelion
