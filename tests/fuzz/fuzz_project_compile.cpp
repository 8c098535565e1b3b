// A project from outside taken as far as `atelion-cli compile` takes it: opened, the device
// lists of its protocols loaded, the compile check and the download image built. Every stored
// byte is outside input to the compiler as much as to the reader; the records come from
// fuzzed_project.h. Check rows name used pages and real slots; the image counts the used pages.
#include "compiler/build_nx_data.h"
#include "compiler/compile_check.h"
#include "compiler/device_image.h"
#include "model/project_file.h"
#include "model/record_db.h"
#include "params/device_lists.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzzed_project.h"

namespace {

using namespace atelion;

int usedPages(const PageStore &store)
{
    int pages = 0;
    for (int p = 1; p <= kMaxPage; ++p) {
        pages += store.IsPageUsed(p) ? 1 : 0;
    }
    return pages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static PageStore store;
    static fuzz::FuzzedProject project;
    static const std::filesystem::path file = fuzz::scratchDir() / "fuzz.QV3";

    if (!openProjectBytes(store, project.frame({data, size}), file.string()).outcome.ok) {
        return 0;
    }
    DeviceLists lists;
    try {
        lists = ProInitialize(store);
    } catch (const DbError &) {
        return 0; // a protocol the database does not know: the compile stops here
    }
    for (const CheckRow &row : StartCheck(store, lists).rows) {
        FUZZ_CHECK(store.IsPageUsed(row.page) && row.slot >= 0 && row.slot < kSlotCount);
    }
    try {
        const ImageBuild build = buildDeviceImage(store, file);
        FUZZ_CHECK(build.bytes.size() > image::FirstPageBlock);
        FUZZ_CHECK(build.bytes[image::PageCount] == usedPages(store));
    } catch (const CompileError &) {
    }
    return 0;
}
