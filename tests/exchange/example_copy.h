#pragma once

#include "model/project_file.h"
#include "platform/data_dir.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace atelion::test {

// The example project copied into a scratch folder with its macro and picture databases, and
// opened into a store of its own.
struct ExampleCopy
{
    ScratchDir dir;
    std::filesystem::path project = dir.path() / "example.QV3";
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
    OpenResult opened;

    ExampleCopy()
    {
        const std::filesystem::path source = dataDir() / "Examples" / "茶叶整形机.QV3";
        for (const char *ext : {".QV3", ".M", ".PIC"}) {
            std::filesystem::copy_file(std::filesystem::path(source).replace_extension(ext),
                                       std::filesystem::path(project).replace_extension(ext));
        }
        opened = openProject(*store, project);
    }
};

// The first slot of a page that holds an organ of `type`, -1 when none does.
inline int firstSlotOf(const PageStore &store, int page, int type)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (store.organType(page, slot) == type) {
            return slot;
        }
    }
    return -1;
}

} // namespace atelion::test
