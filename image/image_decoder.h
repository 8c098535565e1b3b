#pragma once

#include "image/decoded_image.h"

#include <cstdint>
#include <filesystem>
#include <span>

// Reads a download image back. Every offset, count and length is checked against the image
// before use; a damaged image gives an error naming the field and its offset, never an
// exception. Memory stays within a small multiple of the panel's image limit.
namespace atelion {

DecodeResult decodeImage(std::span<const std::uint8_t> bytes);

// Reads the file first; a missing file or one larger than the panel accepts is an error too.
DecodeResult decodeImageFile(const std::filesystem::path &file);

} // namespace atelion
