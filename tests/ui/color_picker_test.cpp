/*
 * Exercises the colour picker and the swatch that opens it: the 0x00BBGGRR store conversion,
 * choosing a standard colour or cancelling, where the picker lands, keyboard access and dropping
 * the high byte. Tests drive the picker by clicking child buttons found by object name ("Colour8",
 * "CancelButton"), which the picker's constructor assigns from each cell's index. Where the swatch
 * opens the picker modally, the answer has to come from a zero-delay timer, because the modal loop
 * blocks the test until the picker closes.
 */
#include "ui/color_picker.h"
#include "ui/color_swatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace atelion {
namespace {

TEST(ColorPicker, StoreColoursAreBlueGreenRed)
{
    // The lowest byte is red: 0x0000FF gives red 255, and 0xFFFF00 sets green and blue, which
    // makes cyan.
    EXPECT_EQ(colorFromStore(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorFromStore(0xFFFF00), QColor(0, 255, 255));
    // Red 0x12 goes to the lowest byte and blue 0x56 to the third, so the value is 0x563412.
    EXPECT_EQ(colorToStore(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

TEST(ColorPicker, StandardColourIsChosenAndCancelChoosesNothing)
{
    TMyColorFrm picker;
    picker.setCurrent(0x123456);
    picker.findChild<QPushButton *>("Colour8")->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    ASSERT_TRUE(picker.choice().has_value());
    // Cell "Colour8" calls chooseStandard(8), so the choice must be entry 8 of the table.
    EXPECT_EQ(*picker.choice(), TMyColorFrm::kStandardColours[8]);

    TMyColorFrm cancelled;
    cancelled.setCurrent(0x123456);
    cancelled.findChild<QPushButton *>("CancelButton")->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_FALSE(cancelled.choice().has_value());
}

TEST(ColorPicker, OpensBelowTheSwatch)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Non-zero margins put the swatch away from the window's corner, so the expected position
    // checks the mapping into window coordinates, not just the offsets.
    layout->setContentsMargins(30, 40, 0, 0);
    auto *swatch = new ColorSwatch;
    layout->addWidget(swatch);
    window.show();
    TMyColorFrm picker(swatch);
    picker.placeBelow(swatch);
    const QPoint inWindow = swatch->mapTo(&window, QPoint(0, 0));
    // Same arithmetic as placeBelow: 2 pixels right, swatch height plus 28 down, then mapped to
    // global coordinates.
    EXPECT_EQ(picker.pos(),
              window.mapToGlobal(QPoint(inWindow.x() + 2, inWindow.y() + swatch->height() + 28)));
}

// Keyboard only: Tab reaches the swatch between two fields, Space opens the picker.
TEST(ColorSwatch, TabReachesItAndSpaceOpensThePicker)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit;
    auto *swatch = new ColorSwatch;
    auto *after = new QLineEdit;
    layout->addWidget(before);
    layout->addWidget(swatch);
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(swatch->hasFocus());
    QTest::keyClick(swatch, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_TRUE(swatch->hasFocus());
    // Runs once the modal loop started by Space is turning; it clicks a standard colour, which
    // accepts the picker and lets keyClick return.
    QTimer::singleShot(0, [] {
        if (auto *picker = qobject_cast<TMyColorFrm *>(QApplication::activeModalWidget())) {
            picker->findChild<QPushButton *>("Colour8")->click();
        }
    });
    QTest::keyClick(swatch, Qt::Key_Space);
    EXPECT_EQ(swatch->colour(), TMyColorFrm::kStandardColours[8]);
}

TEST(ColorSwatch, KeepsTheColourWithoutItsHighByte)
{
    ColorSwatch swatch;
    // Only the low 24 bits survive, so 0xFF00FF00 reads back as 0x00FF00.
    swatch.setColour(0xFF00FF00);
    EXPECT_EQ(swatch.colour(), 0x00FF00u);
}

} // namespace
} // namespace atelion
