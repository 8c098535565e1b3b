// One simulated tick of the panel: the clock macro (80 lines) and the redraw of a page of 200
// organs whose values all changed since the last tick. Goal: under 5 ms (the tick is 100 ms).
#include "model/settings_record.h"
#include "organs/organ_types.h"
#include "platform/text_codec.h"
#include "sim/core/panel_simulator.h"
#include "sim/ui/live_page.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>

namespace {

using namespace atelion;
using namespace atelion::sim;

constexpr int kPage = 1;
constexpr int kOrgans = 200;
constexpr int kMacroLines = 80;

struct Kind
{
    int type;
    std::uint16_t width, height, format;
};
// Registers with 3-D frames, lamps, bars, small trends with grids, bit switches and texts.
constexpr Kind kKinds[] = {
    {organ::Register, 80, 28, 0x2100}, {organ::Lamp, 24, 24, 0},       {organ::Bar, 24, 80, 0x0000},
    {organ::Trend, 120, 60, 20},       {organ::BitSwitch, 80, 28, 0x2110}, {organ::Text, 80, 28, 0x0100},
};

void place(PageStore &store, int slot)
{
    const Kind &k = kKinds[slot % std::size(kKinds)];
    const auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    store.set(kPage, col::OrganType, slot, static_cast<std::uint8_t>(k.type));
    store.set(kPage, col::OrganLeft, slot, u16(5 + (slot * 37) % 200));
    store.set(kPage, col::OrganTop, slot, u16(5 + (slot * 23) % 150));
    store.set(kPage, col::OrganWidth, slot, k.width);
    store.set(kPage, col::OrganHeight, slot, k.height);
    store.set(kPage, col::OrganFormat, slot, k.format);
    store.set(kPage, col::OrganBackCol, slot, std::uint32_t{0xFFFFFF});
    store.set(kPage, col::OrganFrontCol, slot, std::uint32_t{0x800000});
    store.set(kPage, col::OrganAddress, slot, u16(slot));
    store.set(kPage, col::OrganParamA, slot, k.type == organ::Register ? u16(0x0501) : u16(0x0303));
    store.set(kPage, col::OrganOptionC, slot, std::uint8_t{1});
    store.set(kPage, col::OrganValueA, slot, std::uint32_t{1000});
    store.set(kPage, col::OrganFlags, slot, std::uint16_t{1});
    store.setText(kPage, col::OrganText1, slot, utf8ToGbk("滚筒转速"));
}

// 80 lines: D(300 + i) = D(i) + i, so the macro reads and writes every tick.
std::vector<MacroInstruction> macro()
{
    std::vector<MacroInstruction> program;
    for (int i = 0; i < kMacroLines; ++i) {
        const auto a = static_cast<std::uint16_t>(i);
        program.push_back({macro_code::Add, 0b1100, {static_cast<std::uint16_t>(300 + i), a, a}});
    }
    return program;
}

struct Panel
{
    Panel()
    {
        set(*store, settings::PanelModel, std::uint16_t{2}); // 480 x 320
        store->InitPage(kPage, "bench");
        store->setText(kPage, col::PageAttr, 5, "16777215");
        set(*store, settings::InitialPage, std::uint32_t{1});
        for (int slot = 0; slot < kOrgans; ++slot) {
            place(*store, slot);
        }
        sim = std::make_unique<PanelSimulator>(*store, macro(), BitDeviceShape{});
    }
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
    std::unique_ptr<PanelSimulator> sim;
};

void BM_SimulatedTick(benchmark::State &state)
{
    Panel panel;
    const ImagePictures pictures;
    std::uint16_t value = 0;
    for (auto _ : state) {
        ++value;
        // Every organ's value changes: registers, bars and trends by their word, lamps and
        // switches by their bit.
        for (int slot = 0; slot < kOrgans; ++slot) {
            panel.sim->memory().setWord(0, static_cast<std::uint32_t>(slot),
                                        static_cast<std::uint16_t>(value * 7 + slot));
            panel.sim->memory().setBit(0, static_cast<std::uint32_t>(slot), (value + slot) % 2 == 0);
        }
        panel.sim->tick();
        const QImage screen = renderLivePage(*panel.sim, *panel.store, pictures);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["organs"] = kOrgans;
}
BENCHMARK(BM_SimulatedTick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
