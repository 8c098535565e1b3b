#include "compiler/dynamic_text_encoder.h"

#include "compiler/device_image.h"
#include "organs/organ_types.h"
#include "organs/state_entry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace atelion {
namespace {

constexpr std::string_view kEmptyStateOne = "\xBF\xD5"; // 空, followed by the state number
constexpr std::string_view kEmptyStateTwo = "N";
static_assert(kLargePoolListSize <= 100); // the default texts' state numbers have two digits
constexpr std::size_t kCacheLine = 64;

// The text of an empty state i + 1: "空" + i in list one, "N" + i in list two. These never end
// in four hexadecimal characters.
struct DefaultText
{
    std::array<char, 8> bytes{};
    std::uint8_t length = 0;
};
const std::array<std::array<DefaultText, kLargePoolListSize>, 2> kDefaultTexts = [] {
    std::array<std::array<DefaultText, kLargePoolListSize>, 2> texts{};
    for (int list = 0; list < 2; ++list) {
        const std::string_view prefix = list == 0 ? kEmptyStateOne : kEmptyStateTwo;
        for (int i = 0; i < kLargePoolListSize; ++i) {
            DefaultText &t = texts[static_cast<std::size_t>(list)][static_cast<std::size_t>(i)];
            char *const first = t.bytes.data();
            std::copy(prefix.begin(), prefix.end(), first);
            const auto [end, ec] = std::to_chars(first + prefix.size(), first + t.bytes.size(), i);
            (void)ec;
            t.length = static_cast<std::uint8_t>(end - first);
        }
    }
    return texts;
}();

// The states of one list, whose entry 1 is `first`: per state its value byte and its text.
// Returns the longest text in bytes. The cursor has room for a whole pool entry per state.
std::size_t writeStates(ByteCursor &cursor, const std::uint8_t *first, int list, int count)
{
    constexpr TextColumn pool = col::OrganTextPool;
    // A cursor of its own that nothing else can see: the bytes written through it cannot change
    // it, so it stays in a register.
    ByteCursor out = cursor;
    std::size_t longest = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t *entry = first + pool.width() * static_cast<std::size_t>(i);
        std::string_view text(reinterpret_cast<const char *>(entry + 1),
                              std::min<std::size_t>(entry[0], pool.capacity));
        auto value = static_cast<std::uint32_t>(i);
        if (text.empty()) {
            const DefaultText &d =
                kDefaultTexts[static_cast<std::size_t>(list - 1)][static_cast<std::size_t>(i)];
            out.u8(value);
            out.textInRoom<sizeof d.bytes>({d.bytes.data(), d.length});
            longest = std::max<std::size_t>(longest, d.length);
            continue;
        }
        unsigned hex = 0;
        if (takeHexSuffix(text, hex) && list == 1) {
            value = hex;
        }
        out.u8(value);
        out.textInRoom<pool.capacity>(text);
        longest = std::max(longest, text.size());
    }
    cursor = out;
    return longest;
}

// Where state 1 of each list of a slot lies in the record; the encoder reads these for every
// dynamic text, so they are worked out once.
struct ListStarts
{
    std::uint32_t one = 0;
    std::uint32_t two = 0;
    int size = 0; // entries per list, 0 for a slot without lists
};
const std::array<ListStarts, kSlotCount> kListStarts = [] {
    constexpr TextColumn pool = col::OrganTextPool;
    std::array<ListStarts, kSlotCount> starts{};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (poolListSize(slot) > 0) {
            starts[static_cast<std::size_t>(slot)] = {
                static_cast<std::uint32_t>(pool.offset + pool.width() * *PoolIndex(slot, 1, 1)),
                static_cast<std::uint32_t>(pool.offset + pool.width() * *PoolIndex(slot, 2, 1)),
                poolListSize(slot)};
        }
    }
    return starts;
}();

std::uint8_t flagsByte(const OrganContext &c)
{
    const std::uint16_t flags = c.get(col::OrganFlags);
    return static_cast<std::uint8_t>((c.get(col::OrganOptionA) != 0 ? 1 : 0)
                                     | (c.get(col::OrganOptionB) != 0 ? 2 : 0)
                                     | ((flags & 1) << 2) | ((flags & 2) << 2)
                                     | (((flags >> 8) & 0x0F) << 4));
}

// A state count above the slot's list capacity would read other slots' texts; slots below 135
// own no lists at all.
int stateCount(std::uint8_t operand, int slot)
{
    return std::min<int>(operand, kListStarts[static_cast<std::size_t>(slot)].size);
}

} // namespace

void prefetchDynamicTextStates(const std::uint8_t *record, int slot)
{
    const int count =
        stateCount(record[col::OrganOperand.offset + static_cast<std::size_t>(slot)], slot);
    if (count == 0) {
        return;
    }
    // The first lines of each list and its last one; longer lists are followed by the
    // processor's own prefetch once they are read in order.
    const ListStarts &starts = kListStarts[static_cast<std::size_t>(slot)];
    const std::size_t last = col::OrganTextPool.width() * static_cast<std::size_t>(count) - 1;
    const std::size_t middle = std::min(last, 2 * kCacheLine);
    for (const std::uint8_t *first : {record + starts.one, record + starts.two}) {
        __builtin_prefetch(first);
        __builtin_prefetch(first + kCacheLine);
        __builtin_prefetch(first + middle);
        __builtin_prefetch(first + last);
    }
}

std::size_t dynamicTextStatesBound(const std::uint8_t *record, int slot)
{
    const int count =
        stateCount(record[col::OrganOperand.offset + static_cast<std::size_t>(slot)], slot);
    // Per state and list: the value byte, the length byte and at most a whole pool entry.
    return 2 * static_cast<std::size_t>(count) * (2 + col::OrganTextPool.capacity);
}

void encodeDynamicText(OrganContext &c)
{
    const int count = stateCount(c.get(col::OrganOperand), c.slot);
    c.counts.add(organ::DynamicText);
    ByteCursor out =
        c.out.append(kDynamicTextHeaderSize + dynamicTextStatesBound(c.record, c.slot));
    out.u8(organ::DynamicText);
    writeGeometry(c, out);
    out.u16(c.get(col::OrganFormat));
    out.u16(Rgb565(c.get(col::OrganBackCol)));
    out.u16(Rgb565(c.get(col::OrganFrontCol)));
    out.u16(c.get(col::OrganAddress));
    out.u8(flagsByte(c));
    out.u8(c.slotId());
    out.u8(static_cast<std::uint32_t>(count));
    std::uint8_t *const longest = out.p;
    out.u8(0);
    if (count > 0) {
        const ListStarts &starts = kListStarts[static_cast<std::size_t>(c.slot)];
        *longest = static_cast<std::uint8_t>(writeStates(out, c.record + starts.one, 1, count));
        writeStates(out, c.record + starts.two, 2, count);
    }
    c.out.shrinkTo(c.out.positionOf(out));
}

} // namespace atelion
