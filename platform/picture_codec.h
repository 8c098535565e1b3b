#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// Decoding and encoding of the picture library's bitmaps and JPEG pictures as 24-bit RGB buffers.
namespace atelion {

struct PictureError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// 3 bytes per pixel R, G, B; rows top first, no padding.
struct RgbImage
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    bool operator==(const RgbImage &) const = default;
};

// Largest picture accepted from outside bytes, per side and in pixels, so a forged header cannot
// make the decoder allocate gigabytes.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 32LL * 1024 * 1024;

RgbImage decodeBmp(std::span<const std::uint8_t> bytes);  // sizes checked before decoding
RgbImage decodeJpeg(std::span<const std::uint8_t> bytes); // errors -> PictureError
std::vector<std::uint8_t> encodeBmp(const RgbImage &image); // 24-bit bitmap file
std::vector<std::uint8_t> encodeJpeg(const RgbImage &image, int quality = 90);

} // namespace atelion
