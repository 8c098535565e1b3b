#include "ui/dialog_controls.h"
#include "ui/range_spin_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSpinBox>
#include <QToolTip>

#include <memory>

namespace atelion {
namespace {

// Digits as the keyboard sends them.
void typeDigits(QWidget *target, const QString &digits)
{
    for (const QChar ch : digits) {
        const int key = Qt::Key_0 + ch.digitValue();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

TEST(DialogControls, typedValueOutOfTheSpinsRangeShowsTheRangeHint)
{
    struct Case
    {
        const char *name;
        int min, max;
        const char *typed;
        int expectedValue;
        const char *expectedHint; // empty: no hint
    };
    const Case cases[] = {
        {"above the maximum", 0, 100, "150", 15, "0 ~ 100"},
        {"inside the range", 0, 100, "99", 99, ""},
        {"the maximum itself", 0, 100, "100", 100, ""},
        {"above a raised minimum's range", 100, 2038, "3000", 300, "100 ~ 2038"},
        {"on the way to the minimum", 100, 2038, "1", 100, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QSpinBox> spin(controls::spin("Spin", c.min, c.max));
        auto *ranged = qobject_cast<RangeSpinBox *>(spin.get());
        ASSERT_NE(ranged, nullptr);
        QStringList hints;
        QObject::connect(ranged, &RangeSpinBox::rangeHintShown,
                         [&hints](const QString &hint) { hints << hint; });
        spin->show();
        spin->clear();
        typeDigits(spin.get(), QString::fromLatin1(c.typed));
        spin->interpretText();
        EXPECT_EQ(spin->value(), c.expectedValue);
        const QString expected = QString::fromLatin1(c.expectedHint);
        EXPECT_EQ(hints, expected.isEmpty() ? QStringList() : QStringList{expected});
        if (!expected.isEmpty()) {
            EXPECT_EQ(QToolTip::text(), expected); // what the user sees below the spin
        }
    }
    QToolTip::hideText();
}

} // namespace
} // namespace atelion
