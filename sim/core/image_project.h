#pragma once

#include "image/decoded_image.h"
#include "model/page_store.h"
#include "sim/core/macro_program.h"

#include <string>
#include <vector>

// The project as a download image carries it, laid back into a page store so that the editor's
// drawing and the simulator's organ rules read the usual columns. The image keeps less than the
// project (packed words share bits, date and time organs come as their frame, text and clock
// registers, a text's second language of the alarms is missing); what it does not keep is left
// at the column's zero.
namespace atelion::sim {

struct ImageProject
{
    std::vector<MacroInstruction> macro;
    std::vector<DecodedPicture> pictures;
    int droppedOrgans = 0; // records beyond a page's slots
};

// Fills `store` (cleared first) from the image: settings in record 0, one page per page block.
ImageProject layImageIntoStore(const DecodedImage &image, PageStore &store);

// 0x00BBGGRR of an RGB565 word, each channel widened to 8 bits.
std::uint32_t colourOf565(std::uint16_t rgb565);

} // namespace atelion::sim
