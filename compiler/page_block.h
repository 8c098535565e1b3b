#pragma once

#include "compiler/image_writer.h"
#include "model/page_store.h"

// One page block of the image: its header (page number, per-type counts, background, key-jump
// table) and one record per organ in slot order.
namespace atelion {

// Appends the block of an existing page. Lamp defaults are written back into the page first.
void writePageBlock(ImageWriter &out, PageStore &store, int page);

} // namespace atelion
