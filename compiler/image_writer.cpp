#include "compiler/image_writer.h"

#include <algorithm>
#include <stdexcept>

namespace atelion {

void ImageWriter::padTo(std::size_t offset)
{
    if (offset > m_bytes.size()) {
        m_bytes.resize(offset, 0);
    }
}

void ImageWriter::truncatedWord(long long v)
{
    u8(static_cast<std::uint32_t>(v));
    u8(static_cast<std::uint32_t>(v / 256));
}

void ImageWriter::text(std::string_view gbk)
{
    const std::size_t n = std::min<std::size_t>(gbk.size(), 255);
    u8(static_cast<std::uint32_t>(n));
    m_bytes.insert(m_bytes.end(), gbk.begin(), gbk.begin() + static_cast<std::ptrdiff_t>(n));
}

void ImageWriter::patchU8(std::size_t at, std::uint32_t v)
{
    m_bytes.at(at) = static_cast<std::uint8_t>(v);
}

void ImageWriter::patchU16(std::size_t at, std::uint32_t v)
{
    patchU8(at, v);
    patchU8(at + 1, v >> 8);
}

void ImageWriter::patchU32(std::size_t at, std::uint32_t v)
{
    patchU16(at, v);
    patchU16(at + 2, v >> 16);
}

} // namespace atelion
