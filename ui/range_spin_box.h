#pragma once

#include <QSpinBox>

// A spin box that says its range when a typed digit would leave it: QSpinBox drops such a digit
// without a word, and the user sees a different number from the one typed.
namespace atelion {

class RangeSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

    // "min ~ max", the form of the spins' tool tips.
    QString rangeHint() const;

signals:
    void rangeHintShown(const QString &hint);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace atelion
