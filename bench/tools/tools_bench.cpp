// The project tools on the largest project there is (240 pages of 200 organs): one register
// lookup over every page, and one batch modify of every page. Goal: each within one frame
// (16.7 ms), so neither tool makes the user wait.
#include "organs/batch_modify.h"
#include "organs/organ_types.h"
#include "organs/register_lookup.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <random>

namespace {

using namespace atelion;

constexpr int kOrgansPerPage = 200;
constexpr int kMixedTypes[] = {organ::Text,      organ::Register,    organ::Lamp,
                               organ::Trend,     organ::Bar,         organ::Picture,
                               organ::DynamicText, organ::FunctionKey, organ::AsciiChinese,
                               organ::Rectangle, organ::Ellipse,     organ::BitSwitch};

// Addresses from a small range, so that the lookup finds many organs and compares all the rest.
std::unique_ptr<PageStore> fullProject()
{
    auto store = std::make_unique<PageStore>();
    std::mt19937 rng(15);
    for (int page = 1; page <= kMaxPage; ++page) {
        store->InitPage(page, "Window" + std::to_string(page));
        for (int s = 0; s < kOrgansPerPage; ++s) {
            const int type = kMixedTypes[rng() % std::size(kMixedTypes)];
            store->set(page, col::OrganType, s, static_cast<std::uint8_t>(type));
            store->set(page, col::OrganAddress, s, static_cast<std::uint16_t>(rng() % 64));
            store->set(page, col::OrganOperand, s, static_cast<std::uint8_t>(rng() % 0x30));
            store->set(page, col::OrganFlags, s, static_cast<std::uint16_t>(rng() % 0x300));
            store->set(page, col::OrganOptionA, s, static_cast<std::uint8_t>(rng() % 2));
            store->set(page, col::OrganValueA, s, static_cast<std::uint32_t>(rng() % 64));
        }
    }
    return store;
}

void BM_RegisterLookupAllPages(benchmark::State &state)
{
    const auto store = fullProject();
    LookupQuery query;
    query.kind = LookupKind::Word;
    query.device = 1;
    query.address = 7;
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto found = findRegister(*store, query);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RegisterLookupAllPages)->Unit(benchmark::kMillisecond);

void BM_BatchModifyAllPages(benchmark::State &state)
{
    auto store = fullProject();
    BatchChange change;
    change.target = BatchTarget::DynamicText;
    change.use.fill(true);
    change.colour1 = 0x123456;
    change.width = 50;
    change.font = 2;
    for (auto _ : state) {
        for (int page = 1; page <= kMaxPage; ++page) {
            batchModifyPage(*store, page, change);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BatchModifyAllPages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
