#pragma once

#include "compiler/image_writer.h"
#include "model/page_store.h"

// The project header of the image (offsets 4..117): the working parameters as the panel reads
// them.
namespace atelion {

// Writes offsets 4..117 into an image that already reaches offset 118.
void writeProjectHeader(ImageWriter &out, const PageStore &store);

// Number of alarms the image carries: the setting, at most 80 (there are only 80 alarm texts).
int imageAlarmCount(const PageStore &store);

} // namespace atelion
