#pragma once

#include "params/device_notation.h"

#include <QSpinBox>

// A spin box that says its range when a typed digit would leave it: QSpinBox drops such a digit
// without a word, and the user sees a different number from the one typed.
namespace atelion {

class RangeSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

    // "min ~ max", the form of the spins' tool tips, in the spin's notation.
    QString rangeHint() const;

    // A PLC address of a device that numbers in octal or hexadecimal: shown, typed and stepped
    // in that notation. The value stays the address as stored (octal digits read as decimal).
    void setNotation(AddressNotation notation);
    AddressNotation notation() const { return m_notation; }

signals:
    void rangeHintShown(const QString &hint);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void stepBy(int steps) override;

private:
    AddressNotation m_notation = AddressNotation::Decimal;
};

} // namespace atelion
