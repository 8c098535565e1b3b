// The project file reader from bytes. The first input byte chooses what the rest is: a file as
// it lies on disk (the frame itself: truncated, foreign, oversized, trailing bytes), or the
// records inside a well-formed frame (fuzzed_project.h). A refused file leaves no page behind;
// an opened one has its pages inside the records it holds and starts on its lowest page.
#include "model/project_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzzed_project.h"

using namespace atelion;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static PageStore store;
    static fuzz::FuzzedProject project;
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const bool asFile = data[0] % 2 == 0;
    const OpenResult opened =
        openProjectBytes(store, asFile ? rest : project.frame(rest), "fuzz.QV3");
    if (!opened.outcome.ok) {
        FUZZ_CHECK(!opened.outcome.message.empty());
        FUZZ_CHECK(store.lastUsedPage() == 0);
        return 0;
    }
    FUZZ_CHECK(opened.records >= 1 && opened.records <= kRecordCount);
    FUZZ_CHECK(store.lastUsedPage() < opened.records);
    FUZZ_CHECK(opened.currentPage == store.lowestUsedPage());
    return 0;
}
