// A 150 KB download and the 101844-byte firmware against the emulated panel and bootloader on
// pseudo-terminals, with the real clock. The figure that matters is wall time divided by the
// protocol's own floor.
//
// The floor is the same session run against the same emulator with a virtual clock: there time
// moves only by the sleeps and waits the protocol mandates, and the emulators answer exactly
// when the request and the reply have crossed the wire (11 bits a byte at the line's baud rate).
// Processing costs nothing there, so the floor is what a perfect implementation on a real line
// would take; the ratio shows what our polling, sleeping and copying add. It can come out a
// little below 1: a real sleep overshoots, so a reply is sometimes seen one wait step earlier
// than with exact sleeps.
#include "comm/download_session.h"
#include "comm/firmware_images.h"
#include "comm/firmware_session.h"
#include "tests/support/bootloader_emulator.h"
#include "tests/support/emulated_clock.h"
#include "tests/support/panel_emulator.h"
#include "tests/support/pty_link.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace atelion;
using test::EmulatedClock;

constexpr std::size_t kDownloadSize = 150 * 1024;

std::vector<std::uint8_t> downloadImage()
{
    std::vector<std::uint8_t> image(kDownloadSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 31 + (i >> 9));
    }
    return image;
}

struct Run
{
    double seconds = 0;
    bool ok = false;
};

template <typename Peer, typename Session>
Run runOnce(EmulatedClock::Mode mode, std::span<const std::uint8_t> image,
            const std::function<bool(const Peer &)> &arrived)
{
    Peer peer;
    test::PtyLink link(peer);
    EmulatedClock clock(mode);
    clock.attach(link);
    TQorCommDriver port(link.device(), clock);
    port.SetDevicePath(link.path());
    std::atomic<bool> stop{false};
    Session session(port, {clock, stop, {}, {}, {}});
    const auto start = clock.now();
    const SessionResult result = session.run(image);
    const double seconds = std::chrono::duration<double>(clock.now() - start).count();
    return {seconds, result.outcome == SessionOutcome::Finished && arrived(peer)};
}

template <typename Peer, typename Session>
void measure(benchmark::State &state, std::span<const std::uint8_t> image,
             const std::function<bool(const Peer &)> &arrived)
{
    const Run floor = runOnce<Peer, Session>(EmulatedClock::Virtual, image, arrived);
    Run wall;
    for (auto _ : state) {
        wall = runOnce<Peer, Session>(EmulatedClock::Real, image, arrived);
    }
    if (!floor.ok || !wall.ok) {
        state.SkipWithError("the transfer did not complete");
        return;
    }
    state.counters["floor_s"] = floor.seconds;
    state.counters["wall_s"] = wall.seconds;
    state.counters["wall/floor"] = wall.seconds / floor.seconds;
}

void BM_Download150KB(benchmark::State &state)
{
    const auto image = downloadImage();
    measure<test::PanelEmulator, DownloadSession>(state, image, [&](const test::PanelEmulator &p) {
        return p.receivedImage(image.size()) == image;
    });
}

void BM_FirmwareNew(benchmark::State &state)
{
    const auto image = firmwareImage(FirmwareChoice::New);
    measure<test::BootloaderEmulator, FirmwareSession>(
        state, image, [&](const test::BootloaderEmulator &b) {
            return std::equal(image.begin(), image.end(), b.flash.begin());
        });
}

BENCHMARK(BM_Download150KB)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FirmwareNew)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
