#pragma once

#include "compiler/image_writer.h"
#include "model/page_store.h"

#include <filesystem>
#include <vector>

// How big the download image of a project is and what takes the room, without writing it: the
// editor's size meter recomputes this after every edit, so the picture table (decoded from the
// picture library) is measured once and reused until the library changes.
namespace atelion {

struct PictureTableSize
{
    std::size_t bytes = 0; // the whole table, count byte included
    std::vector<ImagePart> pictures;
};

// The picture table of the project's library. Throws what the compile throws for a bad picture.
PictureTableSize measurePictureTable(const std::filesystem::path &project);

struct ImageSize
{
    std::size_t total = 0;
    std::vector<ImagePart> pages; // in page order
    std::vector<ImagePart> pictures;
};

// The image length the compiler would produce with this picture table. Compiles into memory, so
// it writes the compiler's lamp defaults into `store` (give it a copy). Throws CompileError.
ImageSize measureDeviceImage(PageStore &store, const PictureTableSize &pictures);

// The `count` largest parts, largest first.
std::vector<ImagePart> largestParts(std::vector<ImagePart> parts, std::size_t count);

} // namespace atelion
