#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

// Little-endian reads from an image of outside bytes: every read is checked against the end,
// and a read past it names the field and where it was wanted.
namespace atelion {

struct ImageReadError : std::runtime_error
{
    ImageReadError(const std::string &message, std::size_t at)
        : std::runtime_error(message), offset(at)
    {}
    std::size_t offset;
};

class ImageReader
{
public:
    explicit ImageReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes), m_end(bytes.size())
    {}

    std::size_t size() const { return m_bytes.size(); }
    // Reads stop at `end` (not beyond the image) until the next call; `region` names what ends
    // there in the messages.
    void limitTo(std::size_t end, std::string region)
    {
        m_end = end < m_bytes.size() ? end : m_bytes.size();
        m_region = std::move(region);
    }
    std::size_t position() const { return m_at; }
    void seek(std::size_t offset, const char *what)
    {
        if (offset > m_end) {
            truncated(what, offset, 0);
        }
        m_at = offset;
    }

    std::uint8_t peekU8(const char *what) const
    {
        need(what, 1);
        return m_bytes[m_at];
    }
    std::uint8_t u8(const char *what)
    {
        need(what, 1);
        return m_bytes[m_at++];
    }
    std::uint16_t u16(const char *what)
    {
        need(what, 2);
        const auto v = static_cast<std::uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    std::uint32_t u32(const char *what)
    {
        const std::uint32_t low = u16(what);
        return low | (static_cast<std::uint32_t>(u16(what)) << 16);
    }
    // A length byte and that many bytes.
    std::string text(const char *what)
    {
        const std::size_t from = m_at;
        const std::size_t n = u8(what);
        if (n > m_end - m_at) {
            truncated(what, from, n + 1);
        }
        std::string s(reinterpret_cast<const char *>(m_bytes.data() + m_at), n);
        m_at += n;
        return s;
    }

    [[noreturn]] void fail(const std::string &message, std::size_t offset) const
    {
        throw ImageReadError(message, offset);
    }

private:
    void need(const char *what, std::size_t n) const
    {
        if (m_at > m_end || n > m_end - m_at) {
            truncated(what, m_at, n);
        }
    }
    [[noreturn]] void truncated(const char *what, std::size_t offset, std::size_t n) const
    {
        fail(std::string(what) + " at offset " + std::to_string(offset) + " runs past the end of " +
                 m_region + " at offset " + std::to_string(m_end) +
                 (n > 1 ? " (" + std::to_string(n) + " bytes wanted)" : std::string()),
             offset);
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_end;
    std::string m_region = "the image";
    std::size_t m_at = 0;
};

} // namespace atelion
