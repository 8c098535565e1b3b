#include "ui/dialog_controls.h"
#include "ui/range_spin_box.h"
#include "ui/ui_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

namespace atelion {
namespace {

// Typed digits are all kept; leaving the field pulls a value outside the range to the nearest
// bound and says so, where QSpinBox dropped the keystroke (99999 on 0 ~ 511 became 99).
TEST(DialogControls, typedValueOutsideTheRangeIsPulledToTheBoundWithANote)
{
    struct Case
    {
        const char *name;
        int min, max;
        const char *typed;
        const char *textWhileTyping; // what the field shows before it is left
        int expectedValue;
        const char *expectedNote; // empty: the value stands as typed
    };
    const Case cases[] = {
        {"above the maximum", 0, 511, "99999", "99999", 511,
         "99999 is outside 0 ~ 511: pulled to 511, the maximum"},
        {"inside the range", 0, 100, "99", "99", 99, ""},
        {"the maximum itself", 0, 100, "100", "100", 100, ""},
        {"below a raised minimum", 2, 48, "1", "1", 2,
         "1 is outside 2 ~ 48: pulled to 2, the minimum"},
        {"more digits than an int holds", 0, 65535, "99999999999", "99999999999", 65535,
         "99999999999 is outside 0 ~ 65535: pulled to 65535, the maximum"},
        {"empty reads as the minimum", 1, 240, "", "", 1, "empty: set to 1, the minimum"},
        {"negative below a signed range", -100, 100, "-500", "-500", -100,
         "-500 is outside -100 ~ 100: pulled to -100, the minimum"},
        {"a minus sign where the range has none", 0, 100, "-5", "5", 5, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUiLanguage(Language::English);
        std::unique_ptr<QSpinBox> spin(controls::spin("Spin", c.min, c.max));
        auto *ranged = qobject_cast<RangeSpinBox *>(spin.get());
        ASSERT_NE(ranged, nullptr);
        QStringList notes;
        QObject::connect(ranged, &RangeSpinBox::pulled,
                         [&notes](const QString &note) { notes << note; });
        spin->show();
        spin->setValue(c.min == c.max ? c.min : c.min + 1);
        spin->selectAll();
        QTest::keyClick(spin.get(), Qt::Key_Delete); // the user empties the field
        QTest::keyClicks(spin.get(), QString::fromLatin1(c.typed));
        EXPECT_EQ(spin->findChild<QLineEdit *>()->text(), QString::fromLatin1(c.textWhileTyping));
        spin->interpretText(); // what leaving the field does
        EXPECT_EQ(spin->value(), c.expectedValue);
        EXPECT_EQ(spin->text(), QString::number(c.expectedValue)); // the bound is in view
        const QString expected = QString::fromLatin1(c.expectedNote);
        EXPECT_EQ(notes, expected.isEmpty() ? QStringList() : QStringList{expected});
        if (!expected.isEmpty()) {
            QApplication::processEvents(); // the note follows the focus change
            EXPECT_EQ(QToolTip::text(), expected); // what the user sees below the field
        }
        EXPECT_EQ(ranged->takeUnreportedPull(), expected);
        EXPECT_EQ(ranged->takeUnreportedPull(), QString()); // told once
    }
    QToolTip::hideText();
    setUiLanguage(Language::Chinese);
}

TEST(DialogControls, pullNoteFollowsTheInterfaceLanguage)
{
    setUiLanguage(Language::Chinese);
    std::unique_ptr<QSpinBox> spin(controls::spin("Spin", 0, 60));
    auto *ranged = qobject_cast<RangeSpinBox *>(spin.get());
    spin->show();
    spin->selectAll();
    QTest::keyClicks(spin.get(), QStringLiteral("70"));
    spin->interpretText();
    EXPECT_EQ(spin->value(), 60);
    EXPECT_EQ(ranged->takeUnreportedPull(), QString::fromUtf8("70 超出 0 ~ 60，已改为最大值 60"));
}

// Leaving the field by the keyboard or the mouse takes the typed text over like OK does.
TEST(DialogControls, leavingARangeSpinPullsTheValue)
{
    setUiLanguage(Language::Chinese);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QSpinBox *spin = controls::spin("Spin", 0, 5000, &window);
    auto *next = new QLineEdit(&window);
    layout->addWidget(spin);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("6000"));
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(spin->value(), 5000);
    EXPECT_EQ(spin->text(), QStringLiteral("5000"));
    // The note outlives the focus change that closes tips shown during it.
    QApplication::processEvents();
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("6000 超出 0 ~ 5000，已改为最大值 5000"));
    QToolTip::hideText();
}

// Enter takes the text over as leaving the field does; Qt clears the line's "modified" flag on
// the way, and the pull went by without a note (then OK stored the bound silently).
TEST(DialogControls, enterPullsTheTypedValueWithItsNote)
{
    setUiLanguage(Language::English);
    std::unique_ptr<QSpinBox> spin(controls::spin("Spin", 8, 320));
    auto *ranged = qobject_cast<RangeSpinBox *>(spin.get());
    spin->show();
    spin->selectAll();
    QTest::keyClicks(spin.get(), QStringLiteral("5000"));
    QTest::keyClick(spin.get(), Qt::Key_Return);
    EXPECT_EQ(spin->value(), 320);
    EXPECT_EQ(ranged->takeUnreportedPull(),
              QStringLiteral("5000 is outside 8 ~ 320: pulled to 320, the maximum"));
    setUiLanguage(Language::Chinese);
}

} // namespace
} // namespace atelion
