#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

// The image being assembled: appends at the write position and patches earlier fields. It
// grows as needed, so an image above the panel's limit is built whole and refused afterwards.
namespace atelion {

// One page block or one picture of an image and the bytes it takes there.
struct ImagePart
{
    long long number = 0; // page number or picture number
    std::size_t bytes = 0;
};

// The bytes of a built image.
class ImageBytes
{
public:
    ImageBytes() = default;

    const std::uint8_t *data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const std::uint8_t *begin() const { return data(); }
    const std::uint8_t *end() const { return data() + m_size; }
    std::uint8_t operator[](std::size_t i) const { return m_data.get()[i]; }

private:
    friend class ImageWriter;
    struct Free
    {
        void operator()(std::uint8_t *p) const { std::free(p); }
    };
    using Buffer = std::unique_ptr<std::uint8_t, Free>;
    ImageBytes(Buffer data, std::size_t size) : m_data(std::move(data)), m_size(size) {}

    Buffer m_data;
    std::size_t m_size = 0;
};

// Writes little-endian values into bytes that were appended to an image; the caller appended
// exactly as many as it writes.
struct ByteCursor
{
    std::uint8_t *p;

    void u8(std::uint32_t v) { *p++ = static_cast<std::uint8_t>(v); }
    void u16(std::uint32_t v)
    {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p += 2;
    }
    void u32(std::uint32_t v)
    {
        u16(v);
        u16(v >> 16);
    }
    // Low byte of v, then the low byte of v / 256 truncated toward zero (-1 gives FF 00).
    void truncatedWord(long long v)
    {
        u8(static_cast<std::uint32_t>(v));
        u8(static_cast<std::uint32_t>(v / 256));
    }
    // Length byte and the text, for a text that lies in a buffer of at least `room` readable
    // bytes, when the destination has room for `room` + 1: copies `room` bytes whatever the
    // length, which is cheaper than a copy of the exact length. What lies beyond the text is
    // overwritten by the bytes that follow or given back (ImageWriter::shrinkTo).
    template <std::size_t room> void textInRoom(std::string_view gbk)
    {
        static_assert(room <= 255);
        *p++ = static_cast<std::uint8_t>(gbk.size());
        std::memcpy(p, gbk.data(), room);
        p += gbk.size();
    }
    // Length byte and the bytes; the text is at most 255 bytes (textSize).
    void text(std::string_view gbk)
    {
        const std::size_t n = gbk.size() < 255 ? gbk.size() : 255;
        *p++ = static_cast<std::uint8_t>(n);
        if (n != 0) {
            std::memcpy(p, gbk.data(), n);
            p += n;
        }
    }
};

// Bytes a text field takes: the length byte and at most 255 bytes of text.
constexpr std::size_t textSize(std::string_view gbk)
{
    return 1 + (gbk.size() < 255 ? gbk.size() : 255);
}

class ImageWriter
{
public:
    explicit ImageWriter(std::size_t reserve = 0) { reserveMore(reserve); }

    std::size_t position() const { return m_size; }
    // Room for at least `n` more bytes without moving the image.
    void reserveMore(std::size_t n);
    // Zero bytes up to `offset` (fixed areas of the layout).
    void padTo(std::size_t offset);

    // Appends `n` bytes for the caller to fill and returns a cursor on the first of them.
    ByteCursor append(std::size_t n)
    {
        if (n > m_capacity - m_size) {
            grow(n);
        }
        std::uint8_t *at = m_data.get() + m_size;
        m_size += n;
        return {at};
    }
    // Gives back appended bytes that were not written: the image ends at `position` (which is
    // not beyond its end).
    void shrinkTo(std::size_t position) { m_size = std::min(m_size, position); }
    // Where a cursor on appended bytes stands in the image.
    std::size_t positionOf(const ByteCursor &out) const
    {
        return static_cast<std::size_t>(out.p - m_data.get());
    }

    void u8(std::uint32_t v) { append(1).u8(v); }
    void u16(std::uint32_t v) { append(2).u16(v); }
    void u32(std::uint32_t v) { append(4).u32(v); }
    void bytes(std::span<const std::uint8_t> b);
    void truncatedWord(long long v) { append(2).truncatedWord(v); }
    // Length byte and the bytes (at most 255).
    void text(std::string_view gbk) { append(textSize(gbk)).text(gbk); }

    void patchU8(std::size_t at, std::uint32_t v);
    void patchU16(std::size_t at, std::uint32_t v);
    void patchU32(std::size_t at, std::uint32_t v);
    std::uint8_t at(std::size_t i) const;

    std::span<const std::uint8_t> data() const { return {m_data.get(), m_size}; }
    // The image as written; the writer is empty afterwards.
    ImageBytes take();

private:
    void grow(std::size_t n);
    void reallocate(std::size_t capacity);

    // Allocated ahead of the write position and not initialised: only written bytes are read.
    ImageBytes::Buffer m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace atelion
