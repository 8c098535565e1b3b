#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The image being assembled: appends at the write position and patches earlier fields. It
// grows as needed, so an image above the panel's limit is built whole and refused afterwards.
namespace atelion {

class ImageWriter
{
public:
    explicit ImageWriter(std::size_t reserve = 0) { m_bytes.reserve(reserve); }

    std::size_t position() const { return m_bytes.size(); }
    // Zero bytes up to `offset` (fixed areas of the layout).
    void padTo(std::size_t offset);

    void u8(std::uint32_t v) { m_bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v)
    {
        const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
        m_bytes.insert(m_bytes.end(), b, b + 2);
    }
    void u32(std::uint32_t v)
    {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        m_bytes.insert(m_bytes.end(), b, b + 4);
    }
    void bytes(std::span<const std::uint8_t> b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); }
    // Low byte of v, then the low byte of v / 256 truncated toward zero (-1 gives FF 00).
    void truncatedWord(long long v);
    // Length byte and the bytes (at most 255).
    void text(std::string_view gbk);

    void patchU8(std::size_t at, std::uint32_t v);
    void patchU16(std::size_t at, std::uint32_t v);
    void patchU32(std::size_t at, std::uint32_t v);
    std::uint8_t at(std::size_t i) const { return m_bytes.at(i); }

    const std::vector<std::uint8_t> &data() const { return m_bytes; }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace atelion
