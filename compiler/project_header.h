#pragma once

#include "compiler/image_writer.h"
#include "model/page_store.h"

#include <vector>

// The project header of the image (offsets 4..117): the working parameters as the panel reads
// them.
namespace atelion {

// Where a header field lies and the name it is known by (the setting it carries).
struct HeaderFieldLayout
{
    std::size_t offset;
    std::size_t size; // 1 or 2 bytes; a byte field may be followed by a zero byte of its own
    const char *name;
};

// The header fields in offset order.
std::vector<HeaderFieldLayout> projectHeaderLayout();

// Writes offsets 4..117 into an image that already reaches offset 118.
void writeProjectHeader(ImageWriter &out, const PageStore &store);

// Number of alarms the image carries: the setting, at most 80 (there are only 80 alarm texts).
int imageAlarmCount(const PageStore &store);

} // namespace atelion
