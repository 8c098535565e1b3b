// The ".Mac" reader: any bytes are either refused or give a table whose used lines write back
// and read again unchanged (lines after the last used one are not written).
#include "macro/mac_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace atelion;
    const MacFileResult r = decodeMacFile({data, size});
    if (!r.table) {
        return 0;
    }
    const MacFileResult again = decodeMacFile(encodeMacFile(*r.table));
    if (!again.table) {
        std::abort();
    }
    for (int i = 0; i <= lastUsedLine(*r.table); ++i) {
        if ((*again.table)[static_cast<std::size_t>(i)] !=
            (*r.table)[static_cast<std::size_t>(i)]) {
            std::abort();
        }
    }
    return 0;
}
