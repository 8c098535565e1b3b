/*
 * Copies organs and pages through a clipboard that holds one whole page record and a tag naming
 * what was copied. The tag is built and parsed as fixed-width upper-case hexadecimal text after a
 * prefix. In the record, each slot column stores one entry per slot, back to back, at offset +
 * width × slot. A paste copies every column of one clipboard slot into a free page slot and then
 * steps the position in both the page and the clipboard record, so repeated pastes of one copy
 * depend on that shared state. Sending to back rotates every column's entries, and a page paste
 * overwrites a whole record.
 */
#include "organs/organ_clipboard.h"

#include "organs/organ_catalogue.h"
#include "organs/organ_group.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <string>

namespace atelion {
namespace {

// One slot column of the page record: where it starts and how wide one entry is.
struct SlotColumn
{
    // Byte offset of slot 0's entry in the page record; later slots follow at `width` bytes each.
    std::size_t offset;
    // Bytes per slot entry, so the column spans width × kSlotCount bytes.
    std::size_t width;
};

// Reduces a typed column to offset and entry width; the TextColumn overload exists because its
// width is a method rather than a field.
template <typename T> constexpr SlotColumn slotColumn(Column<T> c)
{
    return {c.offset, c.width};
}
constexpr SlotColumn slotColumn(TextColumn c)
{
    return {c.offset, c.width()};
}

// Every column an organ has, from OrganType to OrganOptionD: an organ is these entries.
constexpr SlotColumn kSlotColumns[] = {
    slotColumn(col::OrganType),       slotColumn(col::OrganText1),
    slotColumn(col::OrganText2),      slotColumn(col::OrganShortText1),
    slotColumn(col::OrganShortText2), slotColumn(col::OrganLeft),
    slotColumn(col::OrganTop),        slotColumn(col::OrganLocked),
    slotColumn(col::OrganWidth),      slotColumn(col::OrganHeight),
    slotColumn(col::OrganBackCol),    slotColumn(col::OrganFrontCol),
    slotColumn(col::OrganAddress),    slotColumn(col::OrganOperand),
    slotColumn(col::OrganOptionA),    slotColumn(col::OrganOptionB),
    slotColumn(col::OrganOptionC),    slotColumn(col::OrganValueA),
    slotColumn(col::OrganValueB),     slotColumn(col::OrganParamA),
    slotColumn(col::OrganFormat),     slotColumn(col::OrganFlags),
    slotColumn(col::OrganParamB),     slotColumn(col::OrganOptionD),
};

// The table holds the columns in record order with nothing between them but alignment padding,
// from the first column to the last: no column is left out.
constexpr bool coversEverySlotColumn()
{
    // Walks the table in order. Each column must start at or after the previous column's end, with
    // at most 3 bytes of padding, and the last must end exactly where OrganOptionD ends. For
    // example, a 2-byte column followed by one starting 1 byte after its end passes, while a
    // 4-byte gap fails.
    std::size_t end = col::OrganType.offset;
    for (const SlotColumn &c : kSlotColumns) {
        // The `c.offset < end` test comes first, so the unsigned subtraction cannot wrap.
        if (c.offset < end || c.offset - end > 3) {
            return false;
        }
        end = c.offset + c.width * kSlotCount;
    }
    return end == col::OrganOptionD.end();
}
// A column added to the organ part of the record but not to kSlotColumns fails this check at
// compile time, so paste and send-to-back cannot silently skip it.
static_assert(std::size(kSlotColumns) == 24 && coversEverySlotColumn());

// Sizes the scratch buffer that OrganSendToBack uses to hold one entry of any column.
constexpr std::size_t widestSlotColumn()
{
    std::size_t widest = 0;
    for (const SlotColumn &c : kSlotColumns) {
        widest = std::max(widest, c.width);
    }
    return widest;
}

// Tag layout after the prefix: kind, then for a group the count, the frame and the members.
constexpr std::size_t kKindDigits = 2;
constexpr std::size_t kCountDigits = 2;
constexpr std::size_t kFrameFieldDigits = 4;
constexpr std::size_t kMemberDigits = 2;
// 2 + 2 + 4 × 4 = 20 characters precede the member list, so a group of three members is 26
// characters after the prefix.
constexpr std::size_t kGroupHeadDigits = kKindDigits + kCountDigits + 4 * kFrameFieldDigits;
// Frame fields are clamped to this so each fits its four hex digits.
constexpr unsigned kMaxFrameField = 0xFFFF;

// Writes `digits` characters, most significant nibble first; higher bits are dropped, so 0x1AB
// with two digits gives "AB".
void appendHex(std::string &out, unsigned value, std::size_t digits)
{
    constexpr const char *kDigits = "0123456789ABCDEF";
    // `i-- > 0` runs i from digits − 1 down to 0 without an unsigned underflow in the test.
    for (std::size_t i = digits; i-- > 0;) {
        out += kDigits[(value >> (4 * i)) & 0xF];
    }
}

// The hexadecimal number of exactly `digits` characters at `at`, or nothing.
std::optional<unsigned> hexAt(std::string_view text, std::size_t at, std::size_t digits)
{
    // Rejects a field that would run past the text, such as a tag cut short.
    if (at + digits > text.size()) {
        return std::nullopt;
    }
    const char *first = text.data() + at;
    const char *last = first + digits;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, 16);
    // `end != last` rejects a partial parse: "1G" with two digits parses only "1" and yields
    // nothing.
    if (ec != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

// No bounds check: callers must pass a full-size record and a slot below kSlotCount.
std::uint8_t *entryOf(std::span<std::uint8_t> record, const SlotColumn &c, int slot)
{
    return record.data() + c.offset + c.width * static_cast<std::size_t>(slot);
}

const std::uint8_t *entryOf(std::span<const std::uint8_t> record, const SlotColumn &c, int slot)
{
    return record.data() + c.offset + c.width * static_cast<std::size_t>(slot);
}

void copySlotColumn(std::span<const std::uint8_t> from, int a, std::span<std::uint8_t> to, int s,
                    const SlotColumn &c)
{
    // Copies one entry of column `c` from slot `a` of `from` to slot `s` of `to`.
    std::memcpy(entryOf(to, c, s), entryOf(from, c, a), c.width);
}

// Both state text lists of slot `a`, entry by entry, as far as the lists of `s` reach.
void copyPoolLists(std::span<const std::uint8_t> from, int a, std::span<std::uint8_t> to, int s)
{
    const SlotColumn pool = slotColumn(col::OrganTextPool);
    // The shorter list bounds the copy: if slot `a` has 8 entries and slot `s` has 4, only the
    // first 4 of each list are copied.
    const int n = std::min(poolListSize(a), poolListSize(s));
    for (int list = 1; list <= 2; ++list) {
        for (int j = 1; j <= n; ++j) {
            // PoolIndex is dereferenced without a check, so both slots must own pool lists;
            // Paste1PcsOrgan calls this only for slots from kFirstPoolSlot on.
            std::memcpy(entryOf(to, pool, *PoolIndex(s, list, j)),
                        entryOf(from, pool, *PoolIndex(a, list, j)), pool.width);
        }
    }
}

// The organ types whose OrganOperand counts the states of their text lists.
bool keepsStateCount(int organType)
{
    // Decided by the catalogue row's encoding, not by a fixed list of types.
    return organRow(organType).encoding == Encoding::DynamicText;
}

// The next paste position along one axis: a step on, but not past the page edge. The column
// holds its sums modulo 65536, so a multiple copy starting a row near the left or top edge
// passes through a value below zero; read as such, the step brings it back onto the page.
std::uint16_t steppedPosition(std::uint16_t stored, int step, int pageSide, int organSide)
{
    // Example: stored 65530 reads as −6, and a step of 10 gives 4. With page side 640 and organ
    // side 100, position 535 + 10 = 545 is capped at 540. An organ larger than the page gives a
    // negative cap, which the clamp turns into 0.
    const int position = static_cast<std::int16_t>(stored);
    const int moved = std::min(position + step, pageSide - organSide);
    return static_cast<std::uint16_t>(std::clamp(moved, 0, 0xFFFF));
}

} // namespace

std::string organTag(int value)
{
    // Slot 135 gives "qz_QV:87" and kPageKind gives "qz_QV:FF".
    std::string tag(kClipboardTagPrefix);
    appendHex(tag, static_cast<unsigned>(value), kKindDigits);
    return tag;
}

std::string groupTag(const GroupFrame &frame, std::span<const int> members)
{
    // Frame {10, 20, 30, 40} with members {3, 7} gives "qz_QV:EE02000A0014001E00280307".
    std::string tag = organTag(kGroupKind);
    appendHex(tag, static_cast<unsigned>(members.size()), kCountDigits);
    for (int field : {frame.left, frame.top, frame.width, frame.height}) {
        // A negative frame field, such as a left edge above the window, is written as 0.
        appendHex(tag, static_cast<unsigned>(std::clamp<int>(field, 0, kMaxFrameField)),
                  kFrameFieldDigits);
    }
    for (int slot : members) {
        appendHex(tag, static_cast<unsigned>(slot), kMemberDigits);
    }
    return tag;
}

std::optional<ClipboardTag> parseClipboardTag(std::string_view text)
{
    if (!text.starts_with(kClipboardTagPrefix)) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(kClipboardTagPrefix.size());
    const std::optional<unsigned> kind = hexAt(rest, 0, kKindDigits);
    if (!kind) {
        return std::nullopt;
    }
    ClipboardTag tag;
    tag.kind = static_cast<int>(*kind);
    if (tag.kind != kGroupKind) {
        // The kind comes from two hex digits, so it is 0..255; a non-group tag is accepted only as
        // a slot up to kMaxOrganSlot + 1 or the page, with nothing after the two digits.
        const bool known = tag.kind <= kMaxOrganSlot + 1 || tag.kind == kPageKind;
        return known && rest.size() == kKindDigits ? std::optional(tag) : std::nullopt;
    }
    const std::optional<unsigned> count = hexAt(rest, kKindDigits, kCountDigits);
    // The length must match the count exactly: a count of 2 requires 20 + 4 = 24 characters after
    // the prefix.
    if (!count || *count == 0 || rest.size() != kGroupHeadDigits + kMemberDigits * *count) {
        return std::nullopt;
    }
    int frame[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto field =
            hexAt(rest, kKindDigits + kCountDigits + i * kFrameFieldDigits, kFrameFieldDigits);
        if (!field) {
            return std::nullopt;
        }
        frame[i] = static_cast<int>(*field);
    }
    tag.frame = {frame[0], frame[1], frame[2], frame[3]};
    for (unsigned i = 0; i < *count; ++i) {
        const auto slot = hexAt(rest, kGroupHeadDigits + i * kMemberDigits, kMemberDigits);
        // Each member is checked like a slot kind; duplicate members are kept as they appear.
        if (!slot || *slot > static_cast<unsigned>(kMaxOrganSlot + 1)) {
            return std::nullopt;
        }
        tag.members.push_back(static_cast<int>(*slot));
    }
    return tag;
}

GroupFrame groupFrameOf(const PageStore &store, int page, std::span<const int> members)
{
    // Copies the span into the container makeGroup takes and keeps only its bounding box.
    return makeGroup(store, page, {members.begin(), members.end()}).box;
}

Message noFreeSlotMessage()
{
    return {"不再有这种类型的部件 ！", "There is no longer such types of components!"};
}

std::uint8_t PageClipboard::organType(int slot) const
{
    // An empty clipboard or an out-of-range slot yields 0, which Paste1PcsOrgan treats as "no
    // organ".
    if (empty() || slot < 0 || slot >= kSlotCount) {
        return 0;
    }
    return *entryOf(record(), slotColumn(col::OrganType), slot);
}

bool PageClipboard::take(ClipboardTag tag, std::vector<std::uint8_t> record)
{
    // The size check comes before either move, so a refused record leaves the old tag and record
    // in place.
    if (record.size() != kRecordSize) {
        return false;
    }
    m_tag = std::move(tag);
    m_record = std::move(record);
    return true;
}

std::optional<int> Paste1PcsOrgan(PageStore &store, int page, PageClipboard &clipboard, int a,
                                  Size display, int *droppedStates)
{
    // Reset first, so every early return reports 0 dropped states.
    if (droppedStates) {
        *droppedStates = 0;
    }
    const int type = clipboard.organType(a);
    if (type == 0) {
        return std::nullopt;
    }
    // The free slot is found before anything is written, so a page with no room stays unchanged.
    const std::optional<int> free = FindFreeSlot(store, page, type);
    if (!free) {
        return std::nullopt;
    }
    const int s = *free;
    const std::span<std::uint8_t> target = store.record(page);
    const std::span<const std::uint8_t> copied = clipboard.m_record;
    // Texts are copied before the columns and only when both slots own pool lists; otherwise the
    // pasted organ keeps whatever pool text the target slot already had.
    if (a >= kFirstPoolSlot && s >= kFirstPoolSlot) {
        copyPoolLists(copied, a, target, s);
    }
    for (const SlotColumn &c : kSlotColumns) {
        copySlotColumn(copied, a, target, s, c);
    }
    // Steps start from the copied position, so the first paste lands 10 right and 6 down of the
    // original; width and height are read after the column copy, so they are the copied organ's
    // size.
    store.set(page, col::OrganLeft, s,
              steppedPosition(store.get(page, col::OrganLeft, s), kPasteStepX, display.width,
                              store.get(page, col::OrganWidth, s)));
    store.set(page, col::OrganTop, s,
              steppedPosition(store.get(page, col::OrganTop, s), kPasteStepY, display.height,
                              store.get(page, col::OrganHeight, s)));
    // The clipboard's copy takes the new position, so the next paste lands further on.
    for (const SlotColumn &c : {slotColumn(col::OrganLeft), slotColumn(col::OrganTop)}) {
        // Source and destination are swapped relative to the paste: the page's new position goes
        // back into clipboard slot `a`.
        copySlotColumn(target, s, clipboard.m_record, a, c);
    }
    if (keepsStateCount(type)) {
        const int capacity = poolListSize(s);
        const int states = store.get(page, col::OrganOperand, s);
        // Example: 12 states into lists that hold 8 sets OrganOperand to 8 and reports 4 dropped.
        if (states > capacity) {
            store.set(page, col::OrganOperand, s, static_cast<std::uint8_t>(capacity));
            if (droppedStates) {
                *droppedStates = states - capacity;
            }
        }
    }
    return s;
}

SendToBackResult OrganSendToBack(PageStore &store, int page, int slot)
{
    // Any slot past kMaxOrganSlot or holding type 0 counts as empty.
    if (slot < 0 || slot > kMaxOrganSlot || store.organType(page, slot) == 0) {
        return SendToBackResult::NoOrgan;
    }
    if (slot == 0) {
        return SendToBackResult::AlreadyAtBack;
    }
    if (slot >= kFirstPoolSlot) {
        return SendToBackResult::OwnsTexts;
    }
    const std::span<std::uint8_t> record = store.record(page);
    std::uint8_t kept[widestSlotColumn()] = {};
    // For each column, saves the slot's entry, shifts entries 0..slot−1 up by one, and writes the
    // saved entry to 0. With slot 3, entries A B C D become D A B C.
    for (const SlotColumn &c : kSlotColumns) {
        std::uint8_t *first = entryOf(record, c, 0);
        std::memcpy(kept, entryOf(record, c, slot), c.width);
        // memmove, not memcpy, because the source and destination ranges overlap.
        std::memmove(first + c.width, first, c.width * static_cast<std::size_t>(slot));
        std::memcpy(first, kept, c.width);
    }
    return SendToBackResult::Moved;
}

std::string pastedPageName(std::string_view prefixGbk, std::string_view copiedNameGbk)
{
    // Concatenates before cutting, so a long copied name loses its tail, not the prefix.
    const std::string name = std::string(prefixGbk) + std::string(copiedNameGbk);
    return std::string(cutGbk(name, col::PageAttr.capacity));
}

void pastePageRecord(PageStore &store, int target, std::span<const std::uint8_t> copied,
                     std::string_view prefixGbk)
{
    const std::span<std::uint8_t> record = store.record(target);
    // Copies only as many bytes as both spans hold.
    std::copy_n(copied.begin(), std::min(copied.size(), record.size()), record.begin());
    // The name is read from the target after the copy, so it is the copied page's name; this must
    // stay after the copy_n.
    store.setText(target, col::PageAttr, attr::Name,
                  pastedPageName(prefixGbk, store.pageAttr(target, attr::Name)));
    // The number is the target page index as decimal text.
    store.setText(target, col::PageAttr, attr::Number, std::to_string(target));
    // A copy is always made of a used page; the mark makes sure the pasted one exists.
    store.setText(target, col::PageAttr, attr::UseMark, kUseMark);
}

} // namespace atelion
