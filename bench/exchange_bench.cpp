// `atelion-cli dump` and `diff` on the largest projects there are: two 240-page project files
// of 200 organs a page (every organ type, dynamic texts with 20 states in both languages), the
// second with one changed address on every tenth page. Each run does what the verbs do: opens the
// files (decompress, device lists, sidecars), builds the dumps and renders or compares them (the
// diff dumps its two files side by side). The goal is under 1 s each.
#include "bench/mixed_pages.h"
#include "exchange/dump_diff.h"
#include "exchange/dump_sources.h"
#include "model/project_file.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

using namespace atelion;

constexpr int kStates = 20;

void fillPage(PageStore &store, int page, std::mt19937 &rng)
{
    store.InitPage(page, "Window" + std::to_string(page));
    for (int s = 0; s <= kMaxOrganSlot; ++s) {
        const bool dynamic = bench::holdsDynamicText(s);
        bench::placeMixedOrgan(store, page, s, rng);
        store.set(page, col::OrganOperand, s,
                  static_cast<std::uint8_t>(dynamic ? kStates : rng() % 0x30));
        store.set(page, col::OrganFormat, s, std::uint16_t{0x2100});
        store.setText(page, col::OrganText1, s, "\xCE\xC4\xD7\xD6 " + std::to_string(s)); // 文字
        store.setText(page, col::OrganText2, s, "Text of organ " + std::to_string(s));
        store.setText(page, col::OrganShortText1, s, "Short " + std::to_string(s));
        for (int j = 1; dynamic && j <= kStates; ++j) {
            store.setText(page, col::OrganTextPool, *PoolIndex(s, 1, j),
                          "\xD7\xB4\xCC\xAC " + std::to_string(j) + "000" + std::to_string(j % 10));
            store.setText(page, col::OrganTextPool, *PoolIndex(s, 2, j),
                          "State " + std::to_string(j) + "000" + std::to_string(j % 10));
        }
    }
}

struct Projects
{
    std::filesystem::path folder;
    std::filesystem::path a;
    std::filesystem::path b;

    Projects()
    {
        std::string name =
            (std::filesystem::temp_directory_path() / "atelion-bench-XXXXXX").string();
        folder = ::mkdtemp(name.data());
        a = folder / "a" / "a.QV3";
        b = folder / "b" / "b.QV3";
        std::filesystem::create_directories(a.parent_path());
        std::filesystem::create_directories(b.parent_path());
        auto store = std::make_unique<PageStore>();
        newProject(*store, "1234");
        std::mt19937 rng(7);
        for (int p = 1; p <= kMaxPage; ++p) {
            fillPage(*store, p, rng);
        }
        saveProject(*store, a, {});
        for (int p = 1; p <= kMaxPage; p += 10) {
            store->set(p, col::OrganAddress, 1, std::uint16_t(4095));
        }
        saveProject(*store, b, {});
    }
    ~Projects()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

const Projects &projects()
{
    static const Projects p;
    return p;
}

void BM_Dump240Pages(benchmark::State &state)
{
    const Projects &p = projects();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = renderDump(dumpProjectFile(p.a));
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["dump_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_Dump240Pages)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Diff240Pages(benchmark::State &state)
{
    const Projects &p = projects();
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::vector<std::string> diff = diffProjectFiles(p.a, p.b);
        lines = diff.size();
        benchmark::DoNotOptimize(diff.data());
    }
    state.counters["changed_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_Diff240Pages)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
