// Prints the organs of one page of a project as "slot type left top width height" (window
// coordinates as stored), for scripted editor sessions that check what a save wrote.
#include "model/page_store.h"
#include "model/project_file.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char **argv)
{
    using namespace atelion;
    if (argc != 3) {
        std::fprintf(stderr, "usage: organ-geometry-dump PROJECT.QV3 PAGE\n");
        return 2;
    }
    auto store = std::make_unique<PageStore>();
    const OpenResult opened = openProject(*store, argv[1]);
    if (!opened.outcome.ok) {
        std::fprintf(stderr, "%s\n", opened.outcome.message.en.c_str());
        return 1;
    }
    const int page = std::atoi(argv[2]);
    if (page < 1 || page > kMaxPage || !store->IsPageUsed(page)) {
        std::fprintf(stderr, "page %s is not in use\n", argv[2]);
        return 1;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (const int type = store->organType(page, slot)) {
            std::printf("%d %d %d %d %d %d\n", slot, type, store->get(page, col::OrganLeft, slot),
                        store->get(page, col::OrganTop, slot),
                        store->get(page, col::OrganWidth, slot),
                        store->get(page, col::OrganHeight, slot));
        }
    }
    return 0;
}
