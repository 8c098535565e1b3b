#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// The window's thread measured from inside: a 1 ms timer on it keeps the longest gap between its
// ticks (the longest the event loop was stalled). Goal of every window: under 50 ms.
namespace atelion::bench {

inline constexpr qint64 kStallGoalMs = 50;

struct StallCount
{
    double longestStallMs = 0;
    int stallsOver20Ms = 0;
    int stallsOverGoal = 0;
    double seconds = 0;
};

struct StallProbe
{
    explicit StallProbe(StallCount &r) : result(r)
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 gap = sinceTick.nsecsElapsed();
            longestNs = std::max(longestNs, gap);
            result.stallsOver20Ms += gap > 20'000'000 ? 1 : 0;
            result.stallsOverGoal += gap > kStallGoalMs * 1'000'000 ? 1 : 0;
            sinceTick.restart();
        });
        total.start();
        sinceTick.start();
        timer.start();
    }
    void stop()
    {
        timer.stop();
        result.seconds = static_cast<double>(total.nsecsElapsed()) / 1e9;
        result.longestStallMs = static_cast<double>(longestNs) / 1e6;
    }

    StallCount &result;
    QTimer timer;
    QElapsedTimer total;
    QElapsedTimer sinceTick;
    qint64 longestNs = 0;
};

} // namespace atelion::bench
