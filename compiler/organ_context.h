#pragma once

#include "compiler/image_writer.h"
#include "model/page_store.h"

#include <array>
#include <cstdint>

// What an organ encoder works with: the organ's slot, the page block's type counters and the
// image.
namespace atelion {

// The per-type record counts of one page block; each is one byte in the image.
class TypeCounts
{
public:
    explicit TypeCounts(int pageNumber) : m_pageNumber(pageNumber) {}
    // Counts one more record of `type`; throws CompileError when the byte would wrap.
    void add(int type);
    int count(int type) const { return m_counts.at(static_cast<std::size_t>(type - 1)); }

private:
    std::array<int, 50> m_counts{};
    int m_pageNumber;
};

struct OrganContext
{
    const PageStore &store;
    int page;
    int slot;
    int protocol; // Link 1 PLC protocol index
    ImageWriter &out;
    TypeCounts &counts;

    template <typename T>
    T get(Column<T> c) const
    {
        return store.get(page, c, slot);
    }
    std::uint32_t slotId() const { return static_cast<std::uint32_t>(slot + 1); }
};

// The geometry block: panel X and Y (stored less 5, truncated words), width, height.
void writeGeometry(const OrganContext &c);

} // namespace atelion
