/*
 * Implements the growable buffer behind ImageWriter. Bytes live in a malloc'd block that
 * reallocate resizes, and append grows it geometrically. The patch methods overwrite bytes already
 * written, little-endian, and refuse offsets at or past the write position. take hands the block
 * to ImageBytes, which releases it with free.
 */
#include "compiler/image_writer.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

namespace atelion {

void ImageWriter::reallocate(std::size_t capacity)
{
    // realloc moves a large block by remapping its pages rather than copying them.
    void *p = std::realloc(m_data.get(), std::max<std::size_t>(capacity, 1));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    // The release comes before the reset because realloc has already freed or reused the old
    // block, so the unique_ptr must not free it again.
    m_data.release();
    m_data.reset(static_cast<std::uint8_t *>(p));
    m_capacity = capacity;
}

void ImageWriter::grow(std::size_t n)
{
    // Geometric growth: appending byte by byte stays linear.
    reallocate(std::max(m_size + n, 2 * m_capacity));
}

void ImageWriter::reserveMore(std::size_t n)
{
    // m_size never exceeds m_capacity, so this subtraction cannot wrap.
    if (n > m_capacity - m_size) {
        reallocate(m_size + n);
    }
}

void ImageWriter::padTo(std::size_t offset)
{
    if (offset > m_size) {
        const std::size_t n = offset - m_size;
        std::fill_n(append(n).p, n, std::uint8_t{0});
    }
}

void ImageWriter::bytes(std::span<const std::uint8_t> b)
{
    ByteCursor out = append(b.size());
    std::copy(b.begin(), b.end(), out.p);
}

std::uint8_t ImageWriter::at(std::size_t i) const
{
    if (i >= m_size) {
        throw std::out_of_range("image byte " + std::to_string(i) + " is not written yet");
    }
    return m_data.get()[i];
}

void ImageWriter::patchU8(std::size_t at, std::uint32_t v)
{
    if (at >= m_size) {
        throw std::out_of_range("image byte " + std::to_string(at) + " is not written yet");
    }
    m_data.get()[at] = static_cast<std::uint8_t>(v);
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

ImageBytes ImageWriter::take()
{
    ImageBytes bytes(std::move(m_data), m_size);
    m_size = 0;
    m_capacity = 0;
    return bytes;
}

} // namespace atelion
