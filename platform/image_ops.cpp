/*
 * Pixel operations on RgbImage, whose buffer holds three bytes a pixel, row after row. Each public
 * function first checks that the buffer length equals width × height × 3, then addresses pixels
 * through pixelIndex. Mirrors and colour changes work in place; rotation fills a second image and
 * moves it over the first, and resizing returns a new image.
 */
#include "platform/image_ops.h"

#include <algorithm>
#include <string>

namespace atelion {
namespace {

// Offset of the pixel's first byte; the size_t cast comes before the multiply so large pictures do
// not overflow int. For width 4, (1, 2) gives (2 × 4 + 1) × 3 = 27.
std::size_t pixelIndex(const RgbImage &image, int x, int y)
{
    return (static_cast<std::size_t>(y) * image.width + x) * 3;
}

// Runs before any indexing so a mismatched buffer cannot be read past its end; an empty picture
// with an empty buffer passes.
void checkBuffer(const RgbImage &image)
{
    if (image.width < 0 || image.height < 0
        || image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
        throw PictureError("RGB buffer does not match the picture size");
    }
}

void swapPixels(RgbImage &image, std::size_t a, std::size_t b)
{
    std::swap_ranges(image.rgb.begin() + static_cast<std::ptrdiff_t>(a),
                     image.rgb.begin() + static_cast<std::ptrdiff_t>(a + 3),
                     image.rgb.begin() + static_cast<std::ptrdiff_t>(b));
}

// Squared RGB distance; channel c comes from bits 8c, so red is the low byte. The largest value, 3
// × 255², fits easily in long.
long distance2(const std::uint8_t *p, std::uint32_t colour)
{
    long sum = 0;
    for (int c = 0; c < 3; ++c) {
        const long d = static_cast<long>(p[c]) - static_cast<long>((colour >> (8 * c)) & 0xFF);
        sum += d * d;
    }
    return sum;
}

} // namespace

void pReverseColor(RgbImage &image)
{
    checkBuffer(image);
    for (std::uint8_t &v : image.rgb) {
        v = static_cast<std::uint8_t>(255 - v);
    }
}

void pHorizontalExchange(RgbImage &image)
{
    checkBuffer(image);
    for (int y = 0; y < image.height; ++y) {
        // Stops at the middle so each pair swaps once; an odd width leaves the centre column
        // alone, e.g. width 5 swaps 0↔4 and 1↔3.
        for (int x = 0; x < image.width / 2; ++x) {
            swapPixels(image, pixelIndex(image, x, y), pixelIndex(image, image.width - 1 - x, y));
        }
    }
}

void pVerticalExchange(RgbImage &image)
{
    checkBuffer(image);
    for (int y = 0; y < image.height / 2; ++y) {
        for (int x = 0; x < image.width; ++x) {
            swapPixels(image, pixelIndex(image, x, y), pixelIndex(image, x, image.height - 1 - y));
        }
    }
}

void pCircumgyrate90(RgbImage &image)
{
    checkBuffer(image);
    RgbImage turned;
    turned.width = image.height;
    turned.height = image.width;
    turned.rgb.resize(image.rgb.size());
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Clockwise: the left column becomes the top row.
            const std::size_t from = pixelIndex(image, x, y);
            // The target row is the source column and the target column counts back from the
            // bottom source row. For a 3 × 2 source, (0, 0) lands at (1, 0) of the 2 × 3 result.
            const std::size_t to = pixelIndex(turned, image.height - 1 - y, x);
            std::copy_n(image.rgb.begin() + static_cast<std::ptrdiff_t>(from), 3,
                        turned.rgb.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    image = std::move(turned);
}

void pThinColor(RgbImage &image, std::uint32_t front, std::uint32_t back)
{
    checkBuffer(image);
    // Steps over whole pixels only.
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        std::uint8_t *p = image.rgb.data() + i;
        // The <= sends an equal distance to the front colour.
        const std::uint32_t colour = distance2(p, front) <= distance2(p, back) ? front : back;
        for (int c = 0; c < 3; ++c) {
            p[c] = static_cast<std::uint8_t>((colour >> (8 * c)) & 0xFF);
        }
    }
}

RgbImage resizeImage(const RgbImage &image, int width, int height)
{
    checkBuffer(image);
    // A zero-sized source has no pixel to sample, so it is refused along with a non-positive
    // target.
    if (width <= 0 || height <= 0 || image.width == 0 || image.height == 0) {
        throw PictureError("Cannot stretch to " + std::to_string(width) + " x "
                           + std::to_string(height));
    }
    RgbImage out;
    out.width = width;
    out.height = height;
    out.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // Nearest source row by rounding down; long long keeps the product from overflowing.
        // Source height 3 to target 6 gives rows 0, 0, 1, 1, 2, 2, always below image.height.
        const int sy = static_cast<int>(static_cast<long long>(y) * image.height / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * image.width / width);
            std::copy_n(image.rgb.begin() + static_cast<std::ptrdiff_t>(pixelIndex(image, sx, sy)),
                        3, out.rgb.begin() + static_cast<std::ptrdiff_t>(pixelIndex(out, x, y)));
        }
    }
    return out;
}

} // namespace atelion
