#include "ui/range_spin_box.h"

#include "ui/ui_text.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace atelion {
namespace {

// What a field may hold while it is typed: digits, and a sign where the range has negatives.
const QRegularExpression &numberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]*$"));
    return pattern;
}

// The label that names `field` in a window: the one whose buddy is the field or holds it.
QString fieldName(QWidget *window, QWidget *field)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (buddy && (buddy == field || buddy->isAncestorOf(field))) {
            QString name = withoutAccelerator(label->text()).trimmed();
            while (name.endsWith(':') || name.endsWith(QChar(0xFF1A))) {
                name.chop(1);
            }
            return name;
        }
    }
    return field->accessibleName().isEmpty() ? field->objectName() : field->accessibleName();
}

// Shows the note below the field once the focus has moved on: a tip shown during the move
// would be closed by it at once.
void showNote(QWidget *field, const QString &note)
{
    QTimer::singleShot(0, field, [field, note] {
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), note, field);
    });
}

} // namespace

RangeSpinBox::RangeSpinBox(QWidget *parent) : QSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
}

QString RangeSpinBox::rangeHint() const
{
    return textFromValue(minimum()) + QStringLiteral(" ~ ") + textFromValue(maximum());
}

std::optional<qint64> RangeSpinBox::typedNumber(const QString &text) const
{
    if (m_notation != AddressNotation::Decimal) {
        if (text.isEmpty()) {
            return std::nullopt;
        }
        const std::optional<long> v = parseAddress(text.toStdString(), m_notation);
        return v ? std::optional<qint64>(std::min<qint64>(*v, INT_MAX)) : qint64{INT_MAX};
    }
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (ok) {
        return n;
    }
    const QString digits = text.trimmed();
    if (!digits.isEmpty() && digits.back().isDigit()) {
        return digits.startsWith('-') ? qint64{INT_MIN} : qint64{INT_MAX};
    }
    return std::nullopt; // empty, or a lone sign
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
    const std::optional<long> v = parseAddress(text.toStdString(), m_notation);
    return static_cast<int>(std::clamp<long>(v.value_or(minimum()), minimum(), maximum()));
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
    // A digit that left the text as it was is not a digit of the device's notation (8 on an
    // octal device): say which numbers the field takes instead of dropping it without a word.
    const QString typed = event->text();
    if (typed.size() == 1 && typed.front().isDigit() && lineEdit()->text() == before) {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), rangeHint(), this);
    }
}

QString RangeSpinBox::takeUnreportedPull()
{
    m_typed = false;
    return std::exchange(m_unreported, QString());
}

void RangeSpinBox::setRangeInView(int min, int max)
{
    const int before = value();
    setRange(min, max);
    if (isVisible() && value() != before) {
        notePull(QString::number(before), before > value(), value());
    }
}

QValidator::State RangeSpinBox::validate(QString &text, int &) const
{
    QString number = text;
    number.remove(0, prefix().size());
    number.chop(suffix().size());
    number = number.trimmed();
    if (m_notation != AddressNotation::Decimal) {
        if (number.isEmpty()) {
            return QValidator::Intermediate;
        }
        if (!parseAddress(number.toStdString(), m_notation)) {
            return QValidator::Invalid;
        }
    } else if (!numberPattern().match(number).hasMatch() ||
               (minimum() >= 0 && number.startsWith('-'))) {
        return QValidator::Invalid;
    }
    const std::optional<qint64> n = typedNumber(number);
    return n && *n >= minimum() && *n <= maximum() ? QValidator::Acceptable
                                                   : QValidator::Intermediate;
}

void RangeSpinBox::fixup(QString &text) const
{
    QString number = text;
    number.remove(0, prefix().size());
    number.chop(suffix().size());
    number = number.trimmed();
    const std::optional<qint64> n = typedNumber(number);
    if (n && *n >= minimum() && *n <= maximum()) {
        return;
    }
    const bool above = n && *n > maximum();
    const int bound = above ? maximum() : minimum();
    // Qt calls fixup on the way to taking the text over; the note belongs to that moment. Only
    // what the user typed is told.
    if (m_typed) {
        const_cast<RangeSpinBox *>(this)->notePull(n ? number : QString(), above, bound);
    }
    text = prefix() + textFromValue(bound) + suffix();
}

void RangeSpinBox::notePull(const QString &typed, bool above, int bound)
{
    QString note;
    if (typed.isEmpty()) {
        note = uiText("空白按最小值 %1 计", "empty: set to %1, the minimum").arg(bound);
    } else if (above) {
        note = uiText("%1 超出 %2，已改为最大值 %3", "%1 is outside %2: pulled to %3, the maximum")
                   .arg(typed, rangeHint())
                   .arg(bound);
    } else {
        note = uiText("%1 超出 %2，已改为最小值 %3", "%1 is outside %2: pulled to %3, the minimum")
                   .arg(typed, rangeHint())
                   .arg(bound);
    }
    m_unreported = note;
    m_typed = false;
    if (isVisible()) {
        showNote(this, note);
    }
    emit pulled(note);
}

QString takeUnreportedPulls(QWidget *window, QWidget **first)
{
    QStringList lines;
    for (RangeSpinBox *spin : window->findChildren<RangeSpinBox *>()) {
        spin->interpretText();
        const QString note = spin->takeUnreportedPull();
        if (note.isEmpty()) {
            continue;
        }
        if (first && lines.isEmpty()) {
            *first = spin;
        }
        lines << fieldName(window, spin) + ": " + note;
    }
    return lines.join('\n');
}

} // namespace atelion
