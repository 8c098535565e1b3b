#pragma once

#include "platform/picture_codec.h"

#include <cstdint>

// The picture-processing operations of the picture library and the previews, in place on 24-bit
// buffers.
namespace atelion {

void pReverseColor(RgbImage &image);       // invert every colour channel
void pHorizontalExchange(RgbImage &image); // mirror left-right
void pVerticalExchange(RgbImage &image);   // mirror top-bottom
void pCircumgyrate90(RgbImage &image);     // rotate 90 degrees clockwise; width and height swap
// Maps every pixel to the nearer (in RGB distance) of two colours given as 0x00BBGGRR; a tie
// goes to the front colour.
void pThinColor(RgbImage &image, std::uint32_t front, std::uint32_t back);
// Stretches to exactly width x height (nearest neighbour, aspect ratio not kept).
RgbImage resizeImage(const RgbImage &image, int width, int height);

} // namespace atelion
