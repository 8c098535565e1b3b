/*
 * Holds the whole project in one zero-filled heap block of 241 records and range-checks every
 * access to it. record and entry check record and entry numbers before forming a pointer, and the
 * typed get/set and length-prefixed text calls build on entry. A page counts as used when its
 * UseMark attribute reads "Use", and a slot counts as free when its organ type is 0. Free
 * functions map pool slots to entry numbers and parse decimal fields.
 */
#include "model/page_store.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

namespace atelion {

// calloc supplies the zero fill, so a fresh store has no used page. calloc reports failure by
// returning null, hence the explicit bad_alloc.
PageStore::PageStore()
    : m_bytes(static_cast<std::uint8_t *>(std::calloc(kStoreSize, 1)))
{
    if (!m_bytes) {
        throw std::bad_alloc();
    }
}

void PageStore::FreeBytes::operator()(std::uint8_t *p) const
{
    std::free(p);
}

std::span<std::uint8_t> PageStore::record(int r)
{
    if (r < 0 || r >= kRecordCount) {
        throw std::out_of_range("record " + std::to_string(r) + " is outside the page store");
    }
    return bytes().subspan(r * kRecordSize, kRecordSize);
}

std::span<const std::uint8_t> PageStore::record(int r) const
{
    return const_cast<PageStore *>(this)->record(r);
}

std::uint8_t *PageStore::entry(int r, std::size_t offset, std::size_t width, int index, int entries)
{
    if (index < 0 || index >= entries) {
        throw std::out_of_range("entry " + std::to_string(index) + " is outside its column");
    }
    return record(r).data() + offset + width * static_cast<std::size_t>(index);
}

const std::uint8_t *PageStore::entry(int r, std::size_t offset, std::size_t width, int index,
                                     int entries) const
{
    return const_cast<PageStore *>(this)->entry(r, offset, width, index, entries);
}

std::string_view PageStore::text(int r, TextColumn c, int index) const
{
    const std::uint8_t *p = entry(r, c.offset, c.width(), index, c.entries);
    // A damaged length byte of 255 in a 20-byte column reads as 20.
    const std::size_t length = std::min<std::size_t>(p[0], c.capacity);
    return {reinterpret_cast<const char *>(p + 1), length};
}

void PageStore::setText(int r, TextColumn c, int index, std::string_view gbk)
{
    std::uint8_t *p = entry(r, c.offset, c.width(), index, c.entries);
    const std::string_view cut = cutGbk(gbk, c.capacity);
    p[0] = static_cast<std::uint8_t>(cut.size());
    std::memcpy(p + 1, cut.data(), cut.size());
}

void PageStore::clearText(int r, TextColumn c, int index)
{
    // Only the length byte is zeroed; the old text bytes remain.
    entry(r, c.offset, c.width(), index, c.entries)[0] = 0;
}

bool PageStore::IsPageUsed(int page) const
{
    // Record 0 and numbers past 240 are never pages. Testing the range first keeps pageAttr from
    // throwing on numbers outside the store.
    return page >= 1 && page <= kMaxPage && pageAttr(page, attr::UseMark) == kUseMark;
}

void PageStore::InitPage(int page, std::string_view nameGbk)
{
    setText(page, col::PageAttr, attr::Name, nameGbk);
    setText(page, col::PageAttr, attr::Number, std::to_string(page));
    setText(page, col::PageAttr, attr::UseMark, kUseMark);
    // The new page takes its background from value A of slot 50 in the settings record, written as
    // decimal text.
    setText(page, col::PageAttr, attr::Background,
            std::to_string(get(0, col::OrganValueA, 50)));
    setText(page, col::PageAttr, attr::AddressOffset, "0");
    // Zeroing the 201 one-byte organ types frees every slot; the other organ columns keep their
    // old bytes.
    std::memset(record(page).data() + col::OrganType.offset, 0, kSlotCount);
}

void PageStore::RemovePage(int page)
{
    // Only the use mark goes; the page's name and organs stay in place.
    clearText(page, col::PageAttr, attr::UseMark);
}

void PageStore::ClearStore(int first, int last)
{
    // Runs at every open over all 241 records: a record whose page texts and organ types are
    // all zero, as most are, costs one comparison of each area. Only records with something set
    // are written, so the pages of records never used stay untouched.
    static constexpr std::uint8_t kZeros[col::PageAttr.end() - col::PageAttr.offset] = {};
    // kZeros spans the 4221 attribute bytes, so it also covers the 201 organ type bytes compared
    // below.
    static_assert(sizeof kZeros >= kSlotCount);
    for (int r = std::max(first, 0); r <= std::min(last, kRecordCount - 1); ++r) {
        std::uint8_t *rec = m_bytes.get() + static_cast<std::size_t>(r) * kRecordSize;
        std::uint8_t *attrs = rec + col::PageAttr.offset;
        std::uint8_t *types = rec + col::OrganType.offset;
        if (std::memcmp(attrs, kZeros, sizeof kZeros) == 0 &&
            std::memcmp(types, kZeros, kSlotCount) == 0) {
            continue;
        }
        // Only the length byte of each of the 201 attributes is cleared.
        for (int i = 0; i < kPageAttrCount; ++i) {
            attrs[static_cast<std::size_t>(i) * col::PageAttr.width()] = 0;
        }
        std::memset(types, 0, kSlotCount);
    }
}

std::optional<int> PageStore::FindFreeSlot(int page, SlotRange range) const
{
    // Slot 200 is never handed out: a range {150, 250} scans 150..199, and a negative first starts
    // at 0.
    const int last = std::min(range.last, kMaxOrganSlot);
    for (int s = std::max(range.first, 0); s <= last; ++s) {
        if (get(page, col::OrganType, s) == 0) {
            return s;
        }
    }
    return std::nullopt;
}

Size PageStore::PageSize(int page) const
{
    // Only the exact text "Y" selects the page's own size; an unparsable width or height gives 200
    // by 100.
    if (pageAttr(page, attr::OwnSize) == "Y") {
        const auto w = parseDecimal(pageAttr(page, attr::OwnWidth));
        const auto h = parseDecimal(pageAttr(page, attr::OwnHeight));
        if (!w || !h) {
            return kFallbackPageSize;
        }
        return {static_cast<int>(*w), static_cast<int>(*h)};
    }
    // The low 6 bits of the address in slot 0 of the settings record pick the model: 0x45 gives 5,
    // which is 256 by 64. Values 8..63 fall back to model 0.
    int model = get(0, col::OrganAddress, 0) & 0x3F;
    if (model >= kModelCount) {
        model = 0;
    }
    return ModelSizeTable[model];
}

int PageStore::organCount(int page) const
{
    int n = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        n += organType(page, s) != 0 ? 1 : 0;
    }
    return n;
}

int PageStore::lastUsedPage() const
{
    for (int p = kMaxPage; p >= 1; --p) {
        if (IsPageUsed(p)) {
            return p;
        }
    }
    return 0;
}

std::optional<int> PageStore::lowestUsedPage() const
{
    for (int p = 1; p <= kMaxPage; ++p) {
        if (IsPageUsed(p)) {
            return p;
        }
    }
    return std::nullopt;
}

int poolListSize(int slot)
{
    if (slot >= kFirstPoolSlot && slot <= kLastLargePoolSlot) {
        return kLargePoolListSize;
    }
    if (slot > kLastLargePoolSlot && slot <= kMaxOrganSlot) {
        return kSmallPoolListSize;
    }
    return 0;
}

std::optional<int> PoolIndex(int slot, int list, int j)
{
    const int size = poolListSize(slot);
    if (size == 0 || (list != 1 && list != 2) || j < 1 || j > size) {
        return std::nullopt;
    }
    if (size == kLargePoolListSize) {
        // Example: slot 135 list 1 entry 1 is 1; slot 149 list 2 entry 100 is 14 * 200 + 100 + 100
        // = 3000.
        return (slot - kFirstPoolSlot) * 2 * size + (list - 1) * size + j;
    }
    // Example: slot 150 list 1 entry 1 is 3010 + 1 = 3011; slot 199 list 2 entry 20 is 3010 + 49 *
    // 40 + 20 + 20 = 5010.
    return kSmallPoolBase + (slot - kLastLargePoolSlot - 1) * 2 * size + (list - 1) * size + j;
}

std::optional<long long> parseDecimal(std::string_view text)
{
    // Only spaces are stripped, then one "+". " +12 " gives 12, while "1 2", an empty text and a
    // number beyond long long give nothing.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace atelion
