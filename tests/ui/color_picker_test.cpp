#include "ui/color_picker.h"
#include "ui/color_swatch.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QVBoxLayout>

namespace atelion {
namespace {

TEST(ColorPicker, StoreColoursAreBlueGreenRed)
{
    EXPECT_EQ(colorFromStore(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorFromStore(0xFFFF00), QColor(0, 255, 255));
    EXPECT_EQ(colorToStore(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

TEST(ColorPicker, StandardColourIsChosenAndCancelChoosesNothing)
{
    TMyColorFrm picker;
    picker.setCurrent(0x123456);
    picker.findChild<QPushButton *>("Colour8")->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    ASSERT_TRUE(picker.choice().has_value());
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
    layout->setContentsMargins(30, 40, 0, 0);
    auto *swatch = new ColorSwatch;
    layout->addWidget(swatch);
    window.show();
    TMyColorFrm picker(swatch);
    picker.placeBelow(swatch);
    const QPoint inWindow = swatch->mapTo(&window, QPoint(0, 0));
    EXPECT_EQ(picker.pos(),
              window.mapToGlobal(QPoint(inWindow.x() + 2, inWindow.y() + swatch->height() + 28)));
}

TEST(ColorSwatch, KeepsTheColourWithoutItsHighByte)
{
    ColorSwatch swatch;
    swatch.setColour(0xFF00FF00);
    EXPECT_EQ(swatch.colour(), 0x00FF00u);
}

} // namespace
} // namespace atelion
