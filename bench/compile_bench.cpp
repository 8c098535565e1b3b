// BuildNxData on the largest project there is (240 pages of 200 mixed organs: the image is built
// whole in memory and then refused for its size) and on an example-sized project, each against
// one memcpy of the whole page store measured in the same run. Counter "ratio" = compile time /
// memcpy time (fastest runs of each); the goal is below 1.
#include "bench/mixed_pages.h"
#include "compiler/build_nx_data.h"
#include "compiler/image_size_tracker.h"
#include "model/project_file.h"
#include "platform/temp_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

using namespace atelion;
using Clock = std::chrono::steady_clock;

// Slots 135..199 hold dynamic texts with five states each; the others cycle through the types.
void fillPage(PageStore &store, int page, int organs, std::mt19937 &rng)
{
    store.InitPage(page, "Window" + std::to_string(page));
    for (int s = 0; s < organs; ++s) {
        const bool dynamic = bench::holdsDynamicText(s);
        bench::placeMixedOrgan(store, page, s, rng);
        store.set(page, col::OrganOperand, s, static_cast<std::uint8_t>(dynamic ? 5 : rng() % 3));
        store.set(page, col::OrganFormat, s, std::uint16_t{0x0100});
        store.setText(page, col::OrganText1, s, "Text " + std::to_string(s));
        if (dynamic) {
            for (int j = 1; j <= 5; ++j) {
                store.setText(page, col::OrganTextPool, *PoolIndex(s, 1, j), "State 000" + std::to_string(j));
            }
        }
    }
}

std::unique_ptr<PageStore> project(int pages, int organs)
{
    auto store = std::make_unique<PageStore>();
    newProject(*store, "1234");
    std::mt19937 rng(7);
    for (int p = 1; p <= pages; ++p) {
        fillPage(*store, p, organs, rng);
    }
    return store;
}

// One memcpy of the whole store, the fastest of a few runs.
double memcpySeconds(const PageStore &store)
{
    std::vector<std::uint8_t> copy(store.bytes().size());
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        std::memcpy(copy.data(), store.bytes().data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

void compile(benchmark::State &state, int pages, int organs, bool expectTooLarge)
{
    const std::filesystem::path dir = TempDir() / ("bench-compile-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto store = project(pages, organs);
    const double copy = memcpySeconds(*store);
    // The fastest run: the machine is shared, and the slower runs measure the other load.
    double best = 1e9;
    std::size_t size = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const BuildResult r = BuildNxData(*store, dir / "p.QV3", dir / "QV.bin");
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
        size = r.size;
        if (r.ok == expectTooLarge) {
            state.SkipWithError(("unexpected result: " + r.message.en + " " + r.detail).c_str());
            break;
        }
    }
    state.counters["compile_ms"] = best * 1e3;
    state.counters["memcpy_ms"] = copy * 1e3;
    state.counters["ratio"] = best / copy;
    state.counters["image_bytes"] = static_cast<double>(size);
    std::filesystem::remove_all(dir);
}

void BM_CompileLargestProject(benchmark::State &state)
{
    compile(state, kMaxPage, 200, /*expectTooLarge=*/true);
}
BENCHMARK(BM_CompileLargestProject)->Unit(benchmark::kMillisecond);

void BM_CompileExampleProject(benchmark::State &state)
{
    compile(state, 12, 40, /*expectTooLarge=*/false);
}
BENCHMARK(BM_CompileExampleProject)->Unit(benchmark::kMillisecond);

// The status bar's image size after one edit of the largest project: the changed page copied,
// the image measured in memory. Counter "frame_ratio" = recompute time / one frame at 60 Hz
// (16.7 ms; fastest run); the goal is below 1. "first_ms" is the first measurement of the run
// (the picture template made in the temporary folder), "reopened_ms" one after a project was
// opened (the whole store copied, the picture table read again).
void BM_ImageSizeAfterAnEdit(benchmark::State &state)
{
    constexpr double kFrameSeconds = 1.0 / 60;
    const std::filesystem::path dir = TempDir() / ("bench-size-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto store = project(kMaxPage, 200);
    ImageSizeTracker tracker;
    auto t0 = Clock::now();
    std::size_t size = tracker.measure(*store, dir / "p.QV3").total;
    const double first = std::chrono::duration<double>(Clock::now() - t0).count();
    tracker.reloaded();
    t0 = Clock::now();
    tracker.measure(*store, dir / "p.QV3");
    const double reopened = std::chrono::duration<double>(Clock::now() - t0).count();
    double best = 1e9;
    int page = 1;
    for (auto _ : state) {
        t0 = Clock::now();
        tracker.pageChanged(page);
        size = tracker.measure(*store, dir / "p.QV3").total;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
        page = page % kMaxPage + 1;
    }
    state.counters["recompute_ms"] = best * 1e3;
    state.counters["first_ms"] = first * 1e3;
    state.counters["reopened_ms"] = reopened * 1e3;
    state.counters["frame_ratio"] = best / kFrameSeconds;
    state.counters["image_bytes"] = static_cast<double>(size);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImageSizeAfterAnEdit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
