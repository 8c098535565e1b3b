#pragma once

#include "model/page_layout.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The whole project in memory: 241 fixed-size records, record 0 the settings, 1..240 the pages.
// Every window, dialog and the compiler read and write fields here in place.
namespace atelion {

struct Size
{
    int width = 0;
    int height = 0;
    friend bool operator==(const Size &, const Size &) = default;
};

// Display sizes of the panel models (index = low 6 bits of the model setting).
inline constexpr Size ModelSizeTable[] = {{240, 320}, {320, 240}, {480, 320}, {480, 320},
                                          {320, 480}, {256, 64},  {64, 256},  {240, 320}};
inline constexpr int kModelCount = 8;
// Canvas of a page whose own size is not a number.
inline constexpr Size kFallbackPageSize{200, 100};

// The slots a new organ may take: from `first` to `last` (never beyond 199). Which range an
// organ type gets is the organ catalogue's business (placementSlots, organs/organ_catalogue.h).
struct SlotRange
{
    int first = 0;
    int last = kMaxOrganSlot;
};

class PageStore
{
public:
    PageStore();
    PageStore(const PageStore &) = delete;
    PageStore &operator=(const PageStore &) = delete;

    // Raw access for whole-record copies (load, save, undo, page copy).
    std::span<std::uint8_t> record(int r);
    std::span<const std::uint8_t> record(int r) const;
    std::span<std::uint8_t> bytes() { return {m_bytes.get(), kStoreSize}; }
    std::span<const std::uint8_t> bytes() const { return {m_bytes.get(), kStoreSize}; }

    template <typename T>
    T get(int r, Column<T> c, int slot) const
    {
        const std::uint8_t *p = entry(r, c.offset, c.width, slot, kSlotCount);
        T v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            v |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
        }
        return v;
    }

    template <typename T>
    void set(int r, Column<T> c, int slot, T value)
    {
        std::uint8_t *p = entry(r, c.offset, c.width, slot, kSlotCount);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            p[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    // GBK bytes of a string entry; a length byte beyond the capacity reads as the capacity.
    std::string_view text(int r, TextColumn c, int index) const;
    // Writes GBK bytes cut to the capacity (never splitting a double-byte character). The bytes
    // beyond the new length are kept as they are.
    void setText(int r, TextColumn c, int index, std::string_view gbk);
    void clearText(int r, TextColumn c, int index);

    std::uint8_t organType(int page, int slot) const { return get(page, col::OrganType, slot); }
    std::string_view pageAttr(int page, int i) const { return text(page, col::PageAttr, i); }

    bool IsPageUsed(int page) const;
    void InitPage(int page, std::string_view nameGbk);
    void RemovePage(int page);
    void ClearStore(int first, int last);
    // FindFreeSlot: the first free slot of the range, or nothing when the range is full. The
    // type-based form is FindFreeSlot(store, page, type) of the organ catalogue.
    std::optional<int> FindFreeSlot(int page, SlotRange range) const;
    Size PageSize(int page) const;
    int organCount(int page) const;
    // Highest used page, 0 when there is none.
    int lastUsedPage() const;
    std::optional<int> lowestUsedPage() const;

private:
    const std::uint8_t *entry(int r, std::size_t offset, std::size_t width, int index,
                              int entries) const;
    std::uint8_t *entry(int r, std::size_t offset, std::size_t width, int index, int entries);

    struct FreeBytes
    {
        void operator()(std::uint8_t *p) const;
    };
    // Zeroed by the allocator: the pages of unused records are never touched, which keeps the
    // start of the editor fast.
    std::unique_ptr<std::uint8_t[], FreeBytes> m_bytes;
};

// Entry number in the text pool of entry j (1-based) of list l (1 or 2) of slot s, or nothing
// when the slot owns no such entry.
std::optional<int> PoolIndex(int slot, int list, int j);
// Entries per list of a slot: 100 for 135..149, 20 for 150..199, 0 below 135.
int poolListSize(int slot);

// Reads a decimal number from a text field; nothing when it is not a number.
std::optional<long long> parseDecimal(std::string_view text);

} // namespace atelion
