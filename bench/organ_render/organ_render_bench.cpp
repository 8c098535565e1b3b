// One page of 200 organs of the costliest kinds, drawn whole as the editor does when it opens a
// page or after undo: text-like organs with three-dimensional frames and the colour thinning of
// unoptimised fonts, trends with time labels and grids, stretched pictures from the library,
// raised bit switches. The goal is one frame (16.7 ms) for the page.
#include "editor/page_render.h"
#include "model/project_file.h"
#include "organs/organ_types.h"
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "platform/picture_codec.h"
#include "platform/text_codec.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace atelion;

constexpr int kPage = 1;
constexpr int kOrgans = 200;

struct Kind
{
    int type;
    std::uint16_t width, height, format, flags;
};
// Border 2 (three-dimensional), fonts 1 and 2; the trend and the picture are the large ones.
constexpr Kind kKinds[] = {
    {organ::Register, 96, 32, 0x2100, 0},
    {organ::FunctionKey, 96, 32, 0x2100, 0},
    {organ::AsciiChinese, 160, 40, 0x2200, 0},
    {organ::Date, 180, 28, 0x1100, 0},
    {organ::Trend, 200, 100, 0, 0},
    {organ::Picture, 96, 64, 0, 2},
    {organ::BitSwitch, 96, 32, 0x2110, 0},
};

void place(PageStore &store, int slot, long long picture)
{
    const Kind &k = kKinds[slot % std::size(kKinds)];
    store.set(kPage, col::OrganType, slot, static_cast<std::uint8_t>(k.type));
    store.set(kPage, col::OrganLeft, slot, static_cast<std::uint16_t>(5 + (slot * 37) % 280));
    store.set(kPage, col::OrganTop, slot, static_cast<std::uint16_t>(5 + (slot * 23) % 220));
    store.set(kPage, col::OrganWidth, slot, k.width);
    store.set(kPage, col::OrganHeight, slot, k.height);
    store.set(kPage, col::OrganFormat, slot, k.format);
    store.set(kPage, col::OrganFlags, slot, k.flags);
    store.set(kPage, col::OrganBackCol, slot, std::uint32_t{0xFFFFFF});
    store.set(kPage, col::OrganFrontCol, slot, std::uint32_t{0x800000});
    store.setText(kPage, col::OrganText1, slot, utf8ToGbk("滚筒 12345.6"));
    store.setText(kPage, col::OrganText2, slot, "Drum 12345.6");
    // Trends: time labels "HH:MM:SS" at 6 divisions, a 6 x 5 grid.
    store.set(kPage, col::OrganOptionA, slot, std::uint8_t{1});
    store.set(kPage, col::OrganOptionC, slot, std::uint8_t{1});
    store.set(kPage, col::OrganOptionD, slot, std::uint8_t{2});
    store.set(kPage, col::OrganParamA, slot, std::uint16_t{0x0506});
    if (k.type == organ::Picture) {
        store.set(kPage, col::OrganParamB, slot, static_cast<std::uint16_t>(picture));
    }
}

RgbImage gradient(int width, int height)
{
    RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgb.insert(image.rgb.end(), {std::uint8_t(x * 4), std::uint8_t(y * 4), 128});
        }
    }
    return image;
}

// A project folder of its own, also the private TempDir for the library's template.
struct Scratch
{
    Scratch()
    {
        char name[] = "/tmp/atelion-bench-XXXXXX";
        folder = ::mkdtemp(name);
        std::filesystem::create_directory(folder / "runtime");
        ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

void BM_RenderMixedPage(benchmark::State &state)
{
    Scratch scratch;
    const std::filesystem::path picture = scratch.folder / "gradient.bmp";
    writeFileAtomic(picture, encodeBmp(gradient(48, 32)));
    PictureLibrary library;
    library.ADOConnected(scratch.folder / "bench.QV3");
    const long long number = library.add(picture);

    auto store = std::make_unique<PageStore>();
    newProject(*store, "1234");
    for (int slot = 0; slot < kOrgans; ++slot) {
        place(*store, slot, number);
    }
    PageRenderOptions options;
    options.grid.shown = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderPage(*store, kPage, options, &library));
    }
    state.counters["organs"] = kOrgans;
}
BENCHMARK(BM_RenderMixedPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // No window and no palette: the renderer as `atelion --render` and the offscreen tests use it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
