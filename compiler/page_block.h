#pragma once

#include "compiler/image_writer.h"
#include "model/page_store.h"

// One page block of the image: its header (page number, per-type counts, background, key-jump
// table) and one record per organ in slot order.
namespace atelion {

// Appends the block of an existing page. Lamp defaults are written back into the page first.
// `nextPage`, when not 0, is the page whose block follows: its organ columns are asked for
// meanwhile, so that they are in the cache when its turn comes.
void writePageBlock(ImageWriter &out, PageStore &store, int page, int nextPage = 0);

// Whether the Link 1 protocol keeps the page's register offset in the last two key-jump bytes.
bool usesRegisterOffset(int protocol);

// At most the bytes of a page's block, so that an image can be given its room at once.
std::size_t pageBlockBound(const PageStore &store, int page);

} // namespace atelion
