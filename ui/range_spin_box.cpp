#include "ui/range_spin_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace atelion {

QString RangeSpinBox::rangeHint() const
{
    return QStringLiteral("%1 ~ %2").arg(minimum()).arg(maximum());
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
