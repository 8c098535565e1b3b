#include "ui/range_spin_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include <algorithm>

namespace atelion {

QString RangeSpinBox::rangeHint() const
{
    return textFromValue(minimum()) + QStringLiteral(" ~ ") + textFromValue(maximum());
}

void RangeSpinBox::setNotation(AddressNotation notation)
{
    if (notation == m_notation) {
        return;
    }
    m_notation = notation;
    lineEdit()->setText(textFromValue(value())); // shown anew in the notation
}

QString RangeSpinBox::textFromValue(int value) const
{
    if (m_notation == AddressNotation::Decimal) {
        return QSpinBox::textFromValue(value);
    }
    return QString::fromStdString(formatAddress(value, m_notation));
}

int RangeSpinBox::valueFromText(const QString &text) const
{
    if (m_notation == AddressNotation::Decimal) {
        return QSpinBox::valueFromText(text);
    }
    return static_cast<int>(parseAddress(text.toStdString(), m_notation).value_or(minimum()));
}

QValidator::State RangeSpinBox::validate(QString &input, int &pos) const
{
    if (m_notation == AddressNotation::Decimal) {
        return QSpinBox::validate(input, pos);
    }
    if (input.isEmpty()) {
        return QValidator::Intermediate;
    }
    const std::optional<long> v = parseAddress(input.toStdString(), m_notation);
    if (!v || *v > maximum()) {
        return QValidator::Invalid;
    }
    return *v < minimum() ? QValidator::Intermediate : QValidator::Acceptable;
}

void RangeSpinBox::stepBy(int steps)
{
    if (m_notation != AddressNotation::Octal) {
        QSpinBox::stepBy(steps);
        return;
    }
    // Counted in addresses, so that 7 is followed by 10.
    const long index = addressIndex(value(), m_notation).value_or(0) + steps;
    const long stored = storedAddress(std::max(index, 0L), m_notation);
    setValue(static_cast<int>(std::clamp<long>(stored, minimum(), maximum())));
}

void RangeSpinBox::keyPressEvent(QKeyEvent *event)
{
    const QString before = lineEdit()->text();
    QSpinBox::keyPressEvent(event);
    // Digits are always valid characters here: one that left the text as it was did not fit.
    const QString typed = event->text();
    if (typed.size() == 1 && typed.front().isDigit() && lineEdit()->text() == before) {
        const QString hint = rangeHint();
        QToolTip::showText(mapToGlobal(QPoint(0, height())), hint, this);
        emit rangeHintShown(hint);
    }
}

} // namespace atelion
