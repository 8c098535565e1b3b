/*
 * Tests the two ways long work shows a window: longWorkDialog, a busy dialog that appears only
 * after kLongWorkDelayMs, and LongWorkProgress, whose reporter drives a dialog while the work
 * blocks the interface thread. The first group only waits on the event loop. The second simulates
 * blocking work with blockingWork, which sleeps without processing events and calls the reporter,
 * so any window can appear only from inside those report calls. A LongWorkProgress lives for
 * exactly the work's scope; after it ends, the dialog is gone and the program's other timers run
 * again, while during the work they get no ticks.
 */
#include "ui/long_work_dialog.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace atelion {
namespace {

TEST(LongWorkDialog, AppearsOnlyAfterHalfASecondOfWorkBusyWithoutCancel)
{
    QWidget parent;
    parent.show();
    QElapsedTimer clock;
    clock.start();
    QPointer<QProgressDialog> dialog = longWorkDialog(&parent, QStringLiteral("Compacting"));
    QTest::qWait(100);
    // On a slow machine the delay may already have passed during the wait, so hidden is checked
    // only when it has not.
    if (clock.elapsed() < kLongWorkDelayMs) {
        EXPECT_FALSE(dialog->isVisible()) << "quick work shows nothing";
    }
    QTest::qWait(kLongWorkDelayMs + 300);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->minimum(), 0);
    // A QProgressDialog with minimum and maximum both 0 shows the busy style.
    EXPECT_EQ(dialog->maximum(), 0) << "busy style: the work cannot say how far it is";
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Compacting"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vexmor"));
    EXPECT_EQ(dialog->findChild<QPushButton *>(), nullptr) << "no Cancel button";
    dialog->close();
    // Gives the event loop a turn so the deletion that follows closing can take place.
    QTest::qWait(10);
    EXPECT_TRUE(dialog.isNull()) << "deleted when closed";
}

TEST(LongWorkDialog, WorkThatEndsInTimeShowsNothing)
{
    QWidget parent;
    parent.show();
    QPointer<QProgressDialog> dialog = longWorkDialog(&parent, QStringLiteral("Saving"), 100);
    // The work reaches its end and closes well before the delay, so the dialog is deleted without
    // ever showing.
    dialog->setValue(100);
    dialog->close();
    QTest::qWait(kLongWorkDelayMs + 200);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
} // namespace atelion

namespace atelion {
namespace {

// Work on the interface thread that reports every 20 ms for about `ms` milliseconds.
void blockingWork(const ByteProgress &report, int ms, const std::function<void()> &during)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QTest::qSleep(20);
        // Reports elapsed milliseconds out of `ms`, the way byte counts report done out of total.
        report(static_cast<std::size_t>(clock.elapsed()), static_cast<std::size_t>(ms));
        during();
    }
    // A final report at the total, as finished work makes.
    report(ms, ms);
}

TEST(LongWorkProgress, LongWorkShowsTheWindowWhileOtherTimersWaitForTheEnd)
{
    QWidget parent;
    parent.show();
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&ticks] { ++ticks; });
    other.start(10);
    bool shown = false;
    int lastValue = -1;
    {
        LongWorkProgress progress(&parent, QStringLiteral("Saving the project..."));
        // The dialog is looked up by object name on every report, since it exists only once the
        // delay has passed.
        blockingWork(progress.reporter(), 1200, [&] {
            if (auto *d = parent.findChild<QProgressDialog *>(QStringLiteral("LongWorkDialog"))) {
                shown = shown || d->isVisible();
                lastValue = d->value();
            }
        });
        // The 10 ms timer never fired, although the work lasted 1200 ms and the reports kept the
        // window up.
        EXPECT_EQ(ticks, 0) << "no timer of the program ran inside the work";
    }
    EXPECT_TRUE(shown);
    // The last report inside the loop already has elapsed at or past 1200, which the dialog shows
    // as 1000.
    EXPECT_EQ(lastValue, 1000);
    QTest::qWait(100);
    EXPECT_GT(ticks, 0) << "the timers run again afterwards";
    QTest::qWait(10);
    EXPECT_EQ(parent.findChild<QProgressDialog *>(QStringLiteral("LongWorkDialog")), nullptr);
}

TEST(LongWorkProgress, QuickWorkShowsNothing)
{
    QWidget parent;
    parent.show();
    bool shown = false;
    {
        LongWorkProgress progress(&parent, QStringLiteral("Opening the project..."));
        // 100 ms is below the delay, so no report should bring the window up.
        blockingWork(progress.reporter(), 100, [&] {
            auto *d = parent.findChild<QProgressDialog *>(QStringLiteral("LongWorkDialog"));
            shown = shown || (d && d->isVisible());
        });
    }
    EXPECT_FALSE(shown);
}

} // namespace
} // namespace atelion
