#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

// The project file's compression: one standard zstd frame, so `zstd -d` reads it as well.
// Both directions stream and work in memory: no temporary files that other instances could
// share or leave behind.
namespace atelion {

struct CompressionError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Told now and then how far a long piece of work is: bytes done of the total.
using ByteProgress = std::function<void(std::size_t done, std::size_t total)>;

// Level used for project files: zstd's default, a good balance for ~47 MB of mostly zeros.
inline constexpr int kProjectCompressionLevel = 3;

// `progress`, when given, hears of every megabyte of input taken.
std::vector<std::uint8_t> ZipCompress(std::span<const std::uint8_t> raw,
                                      int level = kProjectCompressionLevel,
                                      const ByteProgress &progress = {});

struct DecompressResult
{
    std::size_t bytesWritten = 0;
    bool truncatedAtCapacity = false; // the frame holds more than `out` could take
};

// Decompresses one frame into `out`, never writing or allocating beyond it whatever the frame
// claims. Content past out.size() is not decoded. Throws CompressionError on a damaged,
// truncated or foreign input. `progress`, when given, hears of every megabyte written, against
// the size the frame announces (at most out.size()).
DecompressResult ZipDecompression(std::span<const std::uint8_t> frame, std::span<std::uint8_t> out,
                                  const ByteProgress &progress = {});

} // namespace atelion
