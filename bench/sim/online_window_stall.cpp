// The simulator's window online stays responsive whatever the device does: the window runs
// against a Modbus RTU device on a pseudo-terminal that is healthy, slow (every answer 100 ms
// late), stopped, late once beyond the time-out, noisy once, refusing, and restarted, while a
// 1 ms timer on the window's thread measures the longest event-loop stall. Goal: under 50 ms,
// and the panel's 100 ms clock at full speed. Prints what the window tells the operator.
//
//   bench_sim_online_stall [zh|en] [SECONDS_PER_PHASE]
#include "bench/stall_probe.h"
#include "sim/core/online_mode.h"
#include "sim/core/sim_session.h"
#include "sim/ui/live_page.h"
#include "sim/ui/online_start.h"
#include "sim/ui/sim_window.h"
#include "tests/sim/sim_test_project.h"
#include "tests/support/modbus_peer.h"
#include "ui/ui_text.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using namespace atelion;
using namespace atelion::sim;
using test::ModbusPeer;

struct Phase
{
    const char *name;
    std::function<void(ModbusPeer &)> enter;
};

const Phase kPhases[] = {
    {"healthy", [](ModbusPeer &) {}},
    {"slow (answers 100 ms late)", [](ModbusPeer &p) { p.answerLate(std::chrono::milliseconds(100)); }},
    {"stopped", [](ModbusPeer &p) { p.answerLate({}); p.stop(); }},
    {"restarted", [](ModbusPeer &p) { p.restart(); }},
    {"one answer 1 s late", [](ModbusPeer &p) { p.answerLateOnce(std::chrono::milliseconds(1000)); }},
    {"noise once", [](ModbusPeer &p) { p.answerNoiseOnce(); }},
    {"refusing holding register 100", [](ModbusPeer &p) { p.refuseRegisters(100, 1, 2); }},
    {"healthy again", [](ModbusPeer &p) { p.refuseRegisters(0, 0, 0); }},
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const bool chinese = argc > 1 && std::strcmp(argv[1], "zh") == 0;
    const double seconds = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 2.0;
    QApplication app(argc, argv);
    setUiLanguage(chinese ? Language::Chinese : Language::English);

    const test::SimProjectFolder project(kModbusRtuProtocol);
    SimSession session = openSession(project.bytes);
    ModbusPeer peer(ModbusPeer::Transport::Rtu);
    SimOptions options;
    options.online = true;
    options.port = peer.path();
    const ImagePictures pictures;
    SimWindow window(*session.panel, *session.store, session.naming, pictures, 2);
    new OnlineStart(session, options, window);
    window.show();
    // The window's first layout and paint are no part of the link's doing.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }

    double worst = 0;
    double slowestClock = 1e9;
    for (const Phase &phase : kPhases) {
        phase.enter(peer);
        bench::StallCount count;
        bench::StallProbe probe(count);
        const long long clockBefore = session.panel->elapsedMs();
        QElapsedTimer wall;
        wall.start();
        while (static_cast<double>(wall.elapsed()) < seconds * 1000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        probe.stop();
        const double clockSpeed =
            static_cast<double>(session.panel->elapsedMs() - clockBefore) / static_cast<double>(wall.elapsed());
        std::printf("%-32s longest stall %6.2f ms, over 20 ms: %d, over %lld ms: %d, panel clock at %3.0f %%\n"
                    "%-32s the window says: %s\n",
                    phase.name, count.longestStallMs, count.stallsOver20Ms,
                    static_cast<long long>(bench::kStallGoalMs), count.stallsOverGoal, 100 * clockSpeed, "",
                    window.notice().toStdString().c_str());
        worst = std::max(worst, count.longestStallMs);
        slowestClock = std::min(slowestClock, clockSpeed);
    }
    std::printf("online window: longest stall %.2f ms (goal < %lld ms), slowest panel clock %.0f %%\n", worst,
                static_cast<long long>(bench::kStallGoalMs), 100 * slowestClock);
    return 0;
}
