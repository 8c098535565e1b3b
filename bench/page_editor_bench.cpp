// The page editor on its worst page: 200 organs, text-like ones with 3-D frames, trends with
// their grids, stretched pictures and dynamic texts in every pool slot. Measures opening the
// page until every organ control exists and is painted, one drag step, the redraw after an undo
// and a full PageRefresh, all offscreen. Goals: opening and refresh under one frame (16.7 ms),
// a drag step under 1 ms. Counter "page_MB": resident memory that the first opening of the page
// added to the process (goal below 20 MB).
#include "editor/editor_state.h"
#include "editor/page_shapes.h"
#include "editor/structure_page.h"
#include "model/project_editor.h"
#include "model/project_file.h"
#include "organs/organ_placement.h"
#include "organs/organ_types.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using namespace atelion;

constexpr int kPage = 1;
constexpr int kMixedTypes[] = {organ::Text,        organ::Register, organ::Trend,
                               organ::Picture,     organ::FunctionKey, organ::Date,
                               organ::AsciiChinese, organ::BitSwitch, organ::Lamp};
constexpr std::uint16_t kThreeDFrameLargeFont = 0x2300;

void fillWorstPage(PageStore &store)
{
    store.InitPage(kPage, "Worst");
    for (int slot = 0; slot <= kMaxOrganSlot; ++slot) {
        const int type = slot >= kFirstPoolSlot ? organ::DynamicText
                                                : kMixedTypes[slot % std::size(kMixedTypes)];
        const OrganPosition at{5 + (slot * 37) % 200, 5 + (slot * 53) % 250};
        const Size size = type == organ::Trend ? Size{200, 100} : Size{96, 48};
        writeInitialValues(store, kPage, slot, type, at, size);
        if (type != organ::Trend && type != organ::Picture) {
            store.set(kPage, col::OrganFormat, slot, kThreeDFrameLargeFont);
        }
    }
}

long residentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Rig
{
    Rig() : store(std::make_unique<PageStore>()), project(*store)
    {
        newProject(*store, "1234");
        fillWorstPage(*store);
        state.CurrentPage = kPage;
    }
    TStructureP *open()
    {
        state.CurrentPage = kPage;
        TStructureP *editor = TStructureP::FormCreate(project, state, nullptr);
        editor->show();
        QApplication::processEvents(); // every control painted once
        return editor;
    }
    std::unique_ptr<PageStore> store;
    ProjectEditor project;
    EditorState state;
};

void BM_OpenPage(benchmark::State &s)
{
    Rig rig;
    // The first opening in the process: an upper bound, it includes Qt's first-use allocations.
    // The framework calls this function more than once; the first call measures.
    static const double megabytes = [&rig] {
        const long before = residentKilobytes();
        delete rig.open();
        QApplication::processEvents();
        return (residentKilobytes() - before) / 1024.0;
    }();
    for (auto _ : s) {
        TStructureP *editor = rig.open();
        s.PauseTiming();
        delete editor;
        QApplication::processEvents();
        s.ResumeTiming();
    }
    s.counters["page_MB"] = megabytes;
}
BENCHMARK(BM_OpenPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void sendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void BM_DragStep(benchmark::State &s)
{
    Rig rig;
    TStructureP *editor = rig.open();
    QWidget *preview = editor->preview(0);
    sendMouse(preview, QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton);
    int step = 0;
    for (auto _ : s) {
        step = (step + 1) % 40;
        sendMouse(preview, QEvent::MouseMove, {4 + step, 4 + step / 2}, Qt::LeftButton);
        QApplication::processEvents();
    }
    sendMouse(preview, QEvent::MouseButtonRelease, {4, 4}, Qt::NoButton);
    delete editor;
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// An undo that gives back a page where one organ moved and one changed its colour.
void BM_RefreshAfterUndo(benchmark::State &s)
{
    Rig rig;
    TStructureP *editor = rig.open();
    rig.project.pageActivated(kPage);
    for (auto _ : s) {
        s.PauseTiming();
        {
            PageEdit edit = rig.project.editPage(kPage);
            edit.store().set(kPage, col::OrganLeft, 3, std::uint16_t{40});
            edit.store().set(kPage, col::OrganBackCol, 4, std::uint32_t{0x00FF00});
            edit.commit(page_change::Organs);
        }
        QApplication::processEvents();
        s.ResumeTiming();
        rig.project.undo(kPage);
        QApplication::processEvents();
    }
    delete editor;
}
BENCHMARK(BM_RefreshAfterUndo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PageRefresh(benchmark::State &s)
{
    Rig rig;
    TStructureP *editor = rig.open();
    for (auto _ : s) {
        editor->PageRefresh();
        QApplication::processEvents();
    }
    delete editor;
}
BENCHMARK(BM_PageRefresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
