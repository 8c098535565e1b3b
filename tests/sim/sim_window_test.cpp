// The simulator's window on a compiled project: touches, the keypad, the memory panel.
#include "sim/core/sim_session.h"
#include "sim/ui/entry_keypad.h"
#include "sim/ui/memory_panel.h"
#include "sim/ui/panel_screen.h"
#include "sim/ui/sim_window.h"
#include "tests/sim/sim_test_project.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace atelion::sim {
namespace {

// Drives a SimWindow on a session opened from the compiled project's bytes, without going through
// the command line. Member order matters: the project folder is built first, then the session from
// its bytes, then pictures from the session's project. The window is created last at scale 2 and
// refers to the session's panel, store and naming and to those pictures. The tests touch panel
// coordinates, answer the entry keypad through keypadHook, edit the memory panel, and check how
// the window scales to fit and how clicks map to panel pixels.
class SimWindowTest : public testing::Test
{
protected:
    SimWindowTest() : session(openSession(files.bytes)), pictures(session.project.pictures)
    {
        window = std::make_unique<SimWindow>(*session.panel, *session.store, session.naming, pictures, 2);
    }

    // Reads the panel-resolution image, not the scaled widget, so points are panel coordinates.
    QRgb pixel(QPoint panelPoint) { return window->screen()->screen().pixel(panelPoint); }

    test::SimProjectFolder files;
    SimSession session;
    ImagePictures pictures;
    std::unique_ptr<SimWindow> window;
};

TEST_F(SimWindowTest, TouchingAFunctionKeyShowsItsPage)
{
    // Organ 1 is the function key, the organ placed in slot 1.
    EXPECT_EQ(window->organAt({60, 15}), 1);
    window->touch({60, 15}, true);
    window->touch({60, 15}, false);
    EXPECT_EQ(session.panel->currentPage(), 2);
}

TEST_F(SimWindowTest, TheKeypadRefusesValuesOutsideTheLimits)
{
    QString refusal;
    // The hook runs while the keypad is open, inside the touch call below. It types 101, one above
    // the upper limit, is refused, erases three characters and types 42.
    window->keypadHook = [&](EntryKeypad &keypad) {
        keypad.type("101");
        EXPECT_FALSE(keypad.confirm());
        refusal = keypad.refusal();
        keypad.type("\u2190\u2190\u2190" "42"); // back three times
        EXPECT_EQ(keypad.typed(), "42");
        EXPECT_TRUE(keypad.confirm());
    };
    window->touch({120, 15}, true);
    EXPECT_FALSE(refusal.isEmpty());
    // Word device 0 at address 100 is D100.
    EXPECT_EQ(session.panel->memory().word(0, 100), 42);
}

TEST_F(SimWindowTest, ABitSwitchToggleAndTheMemoryPanelDriveTheLamp)
{
    const QPoint lamp(20, 20);
    EXPECT_EQ(QColor(pixel(lamp)), QColor(Qt::red)) << "off";
    window->touch({20, 55}, true);
    window->touch({20, 55}, false);
    EXPECT_TRUE(session.panel->memory().bit(0, 6)) << "M6 toggled on";

    MemoryPanel *memory = window->memoryPanel();
    // A negative row means the name is not listed.
    const int row = memory->rowOf("M5");
    ASSERT_GE(row, 0);
    EXPECT_GE(memory->rowOf("D100"), 0);
    memory->item(row, 1)->setText("1");
    EXPECT_TRUE(session.panel->memory().bit(0, 5));
    // The screen is redrawn before the lamp pixel is read again.
    window->redraw();
    EXPECT_EQ(QColor(pixel(lamp)), QColor(Qt::green)) << "on";

    // An invalid entry is put back to the last accepted value.
    memory->item(row, 1)->setText("7");
    EXPECT_EQ(memory->item(row, 1)->text(), "1") << "a bit takes 0 or 1 only";
}

TEST_F(SimWindowTest, TheScreenIsThePanelsResolutionAtAnIntegerScale)
{
    EXPECT_EQ(window->screen()->screen().size(), QSize(320, 240));
    EXPECT_EQ(window->screen()->size(), QSize(640, 480));
    EXPECT_EQ(fittingScale({320, 240}, {1000, 700}), 2);
    // 320x240 in a 1000x700 space gives ratios 3.125 and 2.92, rounded down to 2. 480x320 in a
    // 300x300 space gives 0.625 and 0.9375; the smaller ratio, 0.625, is kept unrounded because it
    // is below 1.
    EXPECT_EQ(fittingScale({480, 320}, {300, 300}), 0.625) << "a panel larger than the room is made smaller";
}

TEST_F(SimWindowTest, TheWindowFitsTheScreenItOpensOn)
{
    struct Case
    {
        std::string name;
        QRect available;
    };
    // The last case starts at x=100 to check that the window is placed inside the area, not just
    // sized to it.
    const Case cases[] = {
        {"a large screen", {0, 0, 1920, 1080}},
        {"a small screen", {0, 0, 800, 600}},
        {"a tiny screen beside a task bar", {100, 0, 640, 400}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->fitInto(c.available);
        EXPECT_LE(window->width(), c.available.width());
        EXPECT_LE(window->height(), c.available.height());
        EXPECT_TRUE(c.available.contains(window->pos()));
        EXPECT_EQ(window->screen()->width(), qRound(320 * window->screen()->scale()));
        // A touch lands on the panel pixel under it, whatever the scale.
        const double s = window->screen()->scale();
        // 61.5 and 16.5 are the centre of panel pixel (61,16), scaled to the screen.
        const QPoint click(qRound(61.5 * s), qRound(16.5 * s));
        QSignalSpy touched(window->screen(), &PanelScreen::touched);
        QTest::mouseClick(window->screen(), Qt::LeftButton, {}, click);
        ASSERT_GE(touched.count(), 1);
        const QPoint p = touched[0][0].toPoint();
        // The reported panel pixel's square, scaled by s, must contain the click.
        EXPECT_TRUE(QRectF(p.x() * s, p.y() * s, s, s).contains(click)) << p.x() << "," << p.y() << " at " << s;
    }
}

} // namespace
} // namespace atelion::sim
