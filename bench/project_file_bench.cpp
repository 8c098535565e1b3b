// Save and open of a full 241-record project, against the zstd command line tool doing the
// same work (compress at level 3, decompress) on the same raw record file in the same run.
#include "model/project_file.h"
#include "platform/file_io.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

using namespace atelion;

std::filesystem::path g_dir;

// Every page used, organs in most slots, texts in the pool: the largest project there is.
std::unique_ptr<PageStore> fullProject()
{
    auto store = std::make_unique<PageStore>();
    newProject(*store, "1234");
    std::mt19937 rng(3);
    for (int p = 1; p <= kMaxPage; ++p) {
        store->InitPage(p, "Window" + std::to_string(p));
        for (int s = 0; s < 200; ++s) {
            store->set(p, col::OrganType, s, static_cast<std::uint8_t>(1 + rng() % 11));
            store->set(p, col::OrganLeft, s, static_cast<std::uint16_t>(5 + rng() % 300));
            store->set(p, col::OrganTop, s, static_cast<std::uint16_t>(5 + rng() % 220));
            store->set(p, col::OrganWidth, s, static_cast<std::uint16_t>(20 + rng() % 100));
            store->set(p, col::OrganHeight, s, std::uint16_t{24});
            store->set(p, col::OrganAddress, s, static_cast<std::uint16_t>(rng() % 4000));
            store->set(p, col::OrganBackCol, s, std::uint32_t{0xFFFF00});
            store->setText(p, col::OrganText1, s, "Text " + std::to_string(s));
        }
        for (int e = 1; e <= 5010; e += 7) {
            store->setText(p, col::OrganTextPool, e, "State " + std::to_string(e));
        }
    }
    return store;
}

void BM_SaveAndOpen(benchmark::State &state)
{
    auto store = fullProject();
    auto loaded = std::make_unique<PageStore>();
    const auto file = g_dir / "full.QV3";
    for (auto _ : state) {
        if (!saveProject(*store, file, {}).ok || !openProject(*loaded, file).outcome.ok) {
            state.SkipWithError("save or open failed");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

void BM_ZstdTool(benchmark::State &state)
{
    auto store = fullProject();
    const auto raw = g_dir / "full.raw";
    writeFileAtomic(raw, store->bytes());
    const std::string cmd = "zstd -3 -q -f '" + raw.string() + "' -o '" + g_dir.string()
                            + "/full.zst' && zstd -d -q -f '" + g_dir.string() + "/full.zst' -o '"
                            + g_dir.string() + "/full.out'";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("zstd failed");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(g_dir / "full.zst"));
}

// The reset every open starts with (ClearStore of all 241 records) on a store that holds a new
// project: most records have never been used.
void BM_ClearStoreOfANewProject(benchmark::State &state)
{
    auto store = std::make_unique<PageStore>();
    newProject(*store, "1234");
    for (auto _ : state) {
        store->InitPage(1, kFirstPageName);
        store->ClearStore(0, kRecordCount - 1);
    }
}

// Opening a new project's file from its bytes: what a fuzzer of the project file pays for each
// input that decodes to a few records.
void BM_OpenNewProjectFromBytes(benchmark::State &state)
{
    auto store = std::make_unique<PageStore>();
    newProject(*store, "1234");
    const auto file = g_dir / "new.QV3";
    saveProject(*store, file, {});
    const std::vector<std::uint8_t> frame = readFile(file);
    for (auto _ : state) {
        if (!openProjectBytes(*store, frame, file.string()).outcome.ok) {
            state.SkipWithError("open failed");
            break;
        }
    }
}

BENCHMARK(BM_ClearStoreOfANewProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenNewProjectFromBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAndOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_ZstdTool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Keeps the figures of both runs to print their ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            m_time[r.benchmark_name()] = r.GetAdjustedRealTime();
            const auto it = r.counters.find("file_bytes");
            if (it != r.counters.end()) {
                m_size[r.benchmark_name()] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_time, m_size;
};

} // namespace

int main(int argc, char **argv)
{
    char tmpl[] = "/tmp/atelion-bench-XXXXXX";
    g_dir = mkdtemp(tmpl);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char *ours = "BM_SaveAndOpen/min_time:3.000/real_time";
    const char *tool = "BM_ZstdTool/min_time:3.000/real_time";
    if (reporter.m_time.count(ours) && reporter.m_time.count(tool)) {
        std::printf("time ratio (ours / zstd -3 + zstd -d): %.3f   (goal <= 1.2)\n",
                    reporter.m_time[ours] / reporter.m_time[tool]);
        std::printf("size ratio (ours / zstd -3): %.4f   (goal within 5%%)\n",
                    reporter.m_size[ours] / reporter.m_size[tool]);
    }
    std::filesystem::remove_all(g_dir);
    return 0;
}
