#pragma once

#include "compiler/image_writer.h"
#include "model/page_store.h"
#include "organs/organ_types.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

// What an organ encoder works with: the organ's slot, the page block's type counters and the
// image.
namespace atelion {

// The per-type record counts of one page block; each is one byte in the image.
class TypeCounts
{
public:
    explicit TypeCounts(int pageNumber) : m_pageNumber(pageNumber) {}
    // Counts one more record of `type` (1..50); throws CompileError when the byte would wrap.
    void add(int type)
    {
        int &n = m_counts.at(static_cast<std::size_t>(type - 1));
        if (n == kMaxCount) {
            refuse(type);
        }
        ++n;
    }
    int count(int type) const { return m_counts.at(static_cast<std::size_t>(type - 1)); }

private:
    static constexpr int kMaxCount = 255;
    [[noreturn]] void refuse(int type) const;

    std::array<int, 50> m_counts{};
    int m_pageNumber;
};

// Entry `index` (0 .. c.entries - 1) of a text column of a page record; a length above the
// capacity reads as the capacity, as in the store.
inline std::string_view textEntry(const std::uint8_t *record, TextColumn c, int index)
{
    const std::uint8_t *p = record + c.offset + c.width() * static_cast<std::size_t>(index);
    return {reinterpret_cast<const char *>(p + 1), std::min<std::size_t>(p[0], c.capacity)};
}

struct OrganContext
{
    const PageStore &store;
    int page;
    int slot; // 0..200, so every entry below lies inside the record
    int protocol; // Link 1 PLC protocol index
    ImageWriter &out;
    TypeCounts &counts;
    // The page's record. The encoders read tens of fields per organ for every organ of every
    // page, so they index it directly instead of going through the store's checked accessors.
    const std::uint8_t *record;

    template <typename T>
    T get(Column<T> c) const
    {
        const std::uint8_t *p = record + c.offset + sizeof(T) * static_cast<std::size_t>(slot);
        T v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            v = static_cast<T>(v | static_cast<T>(static_cast<T>(p[i]) << (8 * i)));
        }
        return v;
    }
    // Entry `index` (0 .. c.entries - 1) of a text column; a length above the capacity reads as
    // the capacity, as in the store.
    std::string_view text(TextColumn c, int index) const { return textEntry(record, c, index); }
    std::string_view text(TextColumn c) const { return text(c, slot); }
    std::uint32_t slotId() const { return static_cast<std::uint32_t>(slot + 1); }
};

// The geometry block: panel X and Y (stored less 5, truncated words), width, height.
inline constexpr std::size_t kGeometrySize = 8;
[[gnu::always_inline]] inline void writeGeometry(const OrganContext &c, ByteCursor &out)
{
    out.truncatedWord(static_cast<long long>(c.get(col::OrganLeft)) - kCanvasMargin);
    out.truncatedWord(static_cast<long long>(c.get(col::OrganTop)) - kCanvasMargin);
    out.u16(c.get(col::OrganWidth));
    out.u16(c.get(col::OrganHeight));
}

} // namespace atelion
