// The download window stays responsive: a 150 KB image goes to the panel emulator on a
// pseudo-terminal while a 1 ms timer on the window's thread measures the longest gap between
// its ticks (the longest the event loop was stalled). Goal: under 50 ms.
//
//   bench_download_window_stall [virtual|real] [RUNS]
//
// "virtual" (the default) runs the protocol in virtual time, so labels and progress arrive as
// fast as the line allows: the hardest case for the window's thread. "real" keeps the
// protocol's own waits (about 20 s for the image).
#include "bench/stall_probe.h"
#include "comm/comm_constants.h"
#include "comm/ui/download_form.h"
#include "tests/support/emulated_clock.h"
#include "tests/support/panel_emulator.h"
#include "tests/support/pty_link.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace atelion;

constexpr std::size_t kImageSize = 150 * 1024;
constexpr qint64 kGoalMs = bench::kStallGoalMs;
using bench::StallProbe;

struct RunResult : bench::StallCount
{
    int labels = 0;
    bool arrived = false;
};

// The control: the same probe beside an idle window, for as long as a download took. What it
// finds comes from the machine (other processes on the cores), not from the download.
RunResult idleFor(double seconds)
{
    RunResult r;
    QDialog window;
    window.show();
    StallProbe probe(r);
    QElapsedTimer clock;
    clock.start();
    while (static_cast<double>(clock.nsecsElapsed()) / 1e9 < seconds) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    probe.stop();
    return r;
}

RunResult runOnce(test::EmulatedClock::Mode mode)
{
    test::PanelEmulator panel;
    test::PtyLink link(panel);
    test::EmulatedClock clock(mode);
    clock.attach(link);
    qputenv("ATELION_COM1", QByteArray::fromStdString(link.path()));

    std::vector<std::uint8_t> image(kImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 31 + i / 977);
    }
    TDownloadForm form;
    form.setTransport({&link.device(), &clock});
    form.setComPort(0);
    form.setImage(image);

    RunResult r;
    QObject::connect(&form, &TDownloadForm::labelShown, [&r] { ++r.labels; });
    StallProbe probe(r);
    form.show();
    while (!form.outcome()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    probe.stop();
    r.arrived =
        *form.outcome() == SessionOutcome::Finished && panel.receivedImage(image.size()) == image;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const bool real = argc > 1 && std::strcmp(argv[1], "real") == 0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QApplication app(argc, argv);
    double worst = 0;
    bool allArrived = true;
    for (int i = 0; i < runs; ++i) {
        const RunResult r =
            runOnce(real ? test::EmulatedClock::Real : test::EmulatedClock::Virtual);
        std::printf("run %d: %s, %.2f s, %d labels, longest event-loop stall %.2f ms, "
                    "stalls over 20 ms: %d, over %lld ms: %d\n",
                    i + 1, r.arrived ? "image arrived" : "IMAGE NOT ARRIVED", r.seconds, r.labels,
                    r.longestStallMs, r.stallsOver20Ms, static_cast<long long>(kGoalMs),
                    r.stallsOverGoal);
        worst = std::max(worst, r.longestStallMs);
        allArrived = allArrived && r.arrived;
        const RunResult idle = idleFor(r.seconds);
        std::printf("       control, idle window for as long: longest stall %.2f ms, stalls over "
                    "20 ms: %d, over %lld ms: %d\n",
                    idle.longestStallMs, idle.stallsOver20Ms, static_cast<long long>(kGoalMs),
                    idle.stallsOverGoal);
    }
    std::printf("150 KB download in the window (%s time): longest stall %.2f ms (goal < %lld ms)\n",
                real ? "real" : "virtual", worst, static_cast<long long>(kGoalMs));
    return allArrived ? 0 : 1;
}
