// Soak: 1000 downloads of small images against the panel emulator on pseudo-terminals, each
// with faults drawn at random (ignored probes, late probe replies, lost, corrupted or short write
// replies, bad acknowledgement replies, a busy panel, the line cut at a random byte, Cancel at a
// random label), in virtual time. Open descriptors and memory (heap bytes in use, resident set)
// are printed every 100 runs; from the 10th run to the last they must stay flat, or the program
// fails. Usage: bench_download_soak [RUNS] [SEED]
#include "tests/comm/download_rig.h"
#include "tests/support/process_resources.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <map>
#include <random>
#include <unistd.h>

namespace {

using namespace atelion;
using namespace atelion::test;

constexpr int kDefaultRuns = 1000;
constexpr int kBaselineRun = 10;
constexpr int kReportEvery = 100;
constexpr std::size_t kMaxImage = 6000;
constexpr int kRequestsWithFaults = 60; // write requests of a three-block download, and some
// Allowed drift of memory between the baseline and the last run: allocator bookkeeping, not a
// leak (a leak of one label per run alone would be far more).
constexpr long long kHeapSlack = 16 * 1024;
constexpr long long kRssSlack = 512 * 1024;

struct Usage
{
    int descriptors = 0;
    long long heapInUse = 0; // mallinfo2: bytes handed out and not freed
    long long resident = 0;  // bytes
};

Usage usage()
{
    Usage u;
    u.descriptors = openDescriptorCount();
    u.heapInUse = static_cast<long long>(mallinfo2().uordblks);
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    u.resident = resident * sysconf(_SC_PAGESIZE);
    return u;
}

bool chance(std::mt19937 &rng, double p)
{
    return std::bernoulli_distribution(p)(rng);
}

void drawFaults(PanelFaults &f, std::mt19937 &rng)
{
    f.probesIgnored = chance(rng, 0.2) ? std::uniform_int_distribution<int>(1, 3)(rng) : 0;
    if (chance(rng, 0.1)) {
        f.probeReplyAfter =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 30)(rng));
    }
    for (int i = 0; i < kRequestsWithFaults; ++i) {
        if (chance(rng, 0.04)) {
            f.lostWriteReplies.insert(i);
        }
        if (chance(rng, 0.02)) {
            f.badCrcWriteReplies.insert(i);
        }
        if (chance(rng, 0.02)) {
            f.shortWriteReplies.insert(i);
        }
    }
    if (chance(rng, 0.05)) {
        f.loseWriteRepliesFrom = std::uniform_int_distribution<int>(0, kRequestsWithFaults)(rng);
    }
    if (chance(rng, 0.2)) {
        f.readReply =
            static_cast<PanelFaults::ReadReply>(std::uniform_int_distribution<int>(1, 5)(rng));
    }
    f.busyAcks = std::uniform_int_distribution<int>(0, 2)(rng);
}

const char *outcomeName(SessionOutcome o)
{
    switch (o) {
    case SessionOutcome::Finished:
        return "finished";
    case SessionOutcome::Cancelled:
        return "cancelled";
    case SessionOutcome::Failed:
        break;
    }
    return "failed";
}

// One download with its faults; returns how it ended.
std::string soakRun(std::mt19937 &rng)
{
    const std::size_t size = std::uniform_int_distribution<std::size_t>(1, kMaxImage)(rng);
    DownloadRig rig;
    drawFaults(rig.panel.faults, rng);
    // Through a path that goes with the line, so that a reopen after a cut never reaches a
    // terminal that the system has meanwhile given to another process.
    rig.port.SetDevicePath(rig.link.unpluggablePath());
    if (chance(rng, 0.1)) {
        rig.link.hangUpAfter = std::uniform_int_distribution<std::uint64_t>(0, 3 * size)(rng);
    }
    if (chance(rng, 0.05)) {
        const int cancelAt = std::uniform_int_distribution<int>(1, 8)(rng);
        rig.onLabel = [&rig, cancelAt, seen = 0](const std::string &) mutable {
            if (++seen == cancelAt) {
                rig.stop = true;
            }
        };
    }
    const SessionResult result = rig.run(patternImage(size, static_cast<unsigned>(size)));
    if (result.outcome == SessionOutcome::Finished &&
        rig.panel.receivedImage(size) != patternImage(size, static_cast<unsigned>(size))) {
        std::fprintf(stderr, "a finished download left a different image on the panel\n");
        std::exit(1);
    }
    rig.port.Close(); // what the window does when it closes
    if (result.outcome == SessionOutcome::Finished) {
        return outcomeName(result.outcome);
    }
    return std::string(outcomeName(result.outcome)) + ": " + result.label.en;
}

} // namespace

int main(int argc, char **argv)
{
    // glibc's per-thread cache keeps freed blocks that mallinfo2 still counts as in use, and it
    // fills up over a run as block sizes vary; without it the heap figure is exact.
    if (std::getenv("ATELION_SOAK_EXACT_HEAP") == nullptr) {
        ::setenv("ATELION_SOAK_EXACT_HEAP", "1", 1);
        ::setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0", 1);
        ::execv("/proc/self/exe", argv);
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : kDefaultRuns;
    std::mt19937 rng(argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 2024u);
    std::map<std::string, int> endings;
    Usage baseline;
    Usage last;
    const auto started = std::chrono::steady_clock::now();
    std::printf("%6s %12s %16s %14s\n", "run", "descriptors", "heap in use (B)", "resident (KB)");
    for (int run = 1; run <= runs; ++run) {
        ++endings[soakRun(rng)];
        last = usage();
        if (run == kBaselineRun) {
            baseline = last;
        }
        if (run == kBaselineRun || run % kReportEvery == 0 || run == runs) {
            std::printf("%6d %12d %16lld %14lld\n", run, last.descriptors, last.heapInUse,
                        last.resident / 1024);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("\n%d downloads in %.1f s\n", runs, seconds);
    for (const auto &[ending, count] : endings) {
        std::printf("%6d  %s\n", count, ending.c_str());
    }
    const bool flat = last.descriptors == baseline.descriptors &&
                      last.heapInUse - baseline.heapInUse <= kHeapSlack &&
                      last.resident - baseline.resident <= kRssSlack;
    std::printf(
        "\nfrom run %d to run %d: descriptors %+d, heap in use %+lld B, resident %+lld KB: %s\n",
        kBaselineRun, runs, last.descriptors - baseline.descriptors,
        last.heapInUse - baseline.heapInUse, (last.resident - baseline.resident) / 1024,
        flat ? "flat" : "GROWING");
    return flat ? 0 : 1;
}
