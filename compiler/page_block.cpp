#include "compiler/page_block.h"

#include "compiler/device_image.h"
#include "compiler/dynamic_text_encoder.h"
#include "compiler/organ_encoders.h"
#include "model/settings_record.h"
#include "organs/organ_types.h"

#include <array>

namespace atelion {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kRegisterOffsetProtocols[] = {1, 2, 4};
std::uint32_t pageNumber(const std::uint8_t *record, int page)
{
    const std::string_view text = textEntry(record, col::PageAttr, attr::Number);
    const auto n = parseDecimal(text);
    if (!n) {
        const std::string r = std::to_string(page);
        const std::string t(text);
        throw CompileError({"画面记录 " + r + " 的画面号 \"" + t + "\" 不是数字 ！",
                            "The page number \"" + t + "\" of page record " + r + " is not a number!"});
    }
    return static_cast<std::uint32_t>(*n);
}

// A text that is not a number (only a damaged file brings one) jumps to the current page.
std::uint32_t numberOr(const std::uint8_t *record, int index, std::uint32_t fallback)
{
    const auto n = parseDecimal(textEntry(record, col::PageAttr, index));
    return n ? static_cast<std::uint32_t>(*n) : fallback;
}

void writeBlockHeader(ImageWriter &out, const std::uint8_t *record, int page, int protocol)
{
    const std::size_t start = out.position();
    out.bytes(image::PageMark);
    out.u8(pageNumber(record, page));
    out.padTo(start + image::BlockBackground);
    out.u16(Rgb565(numberOr(record, attr::Background, kWhite)));
    for (int k = 0; k < attr::KeyJumpCount; ++k) {
        out.u8(numberOr(record, attr::FirstKeyJump + k, 0));
    }
    if (usesRegisterOffset(protocol)) {
        out.patchU16(start + image::BlockOrgans - 2, numberOr(record, attr::AddressOffset, 0));
    }
}

// Asks the processor for memory the page loop will read soon, so that it does not wait for it:
// the state lists of the dynamic texts, which lie scattered over the text pool (a cache miss
// each), a few slots before their turn; and the next page's organ columns, a few lines per slot.
class Lookahead
{
public:
    Lookahead(const std::uint8_t *record, const std::uint8_t *nextRecord)
        : m_record(record),
          m_nextColumns(nextRecord != nullptr ? nextRecord + col::OrganType.offset : nullptr)
    {}

    // Slots in ascending order.
    void addDynamicText(int slot)
    {
        m_dynamicTexts[m_dynamicCount++] = static_cast<std::uint8_t>(slot);
    }

    // The page loop is at `slot`.
    void reach(int slot)
    {
        while (m_prefetched < m_dynamicCount &&
               m_dynamicTexts[m_prefetched] <= slot + kDynamicTextDistance) {
            prefetchDynamicTextStates(m_record, m_dynamicTexts[m_prefetched++]);
        }
        if (m_nextColumns != nullptr) {
            for (std::size_t k = 0; k < kLinesPerSlot; ++k) {
                const std::size_t at =
                    (static_cast<std::size_t>(slot) * kLinesPerSlot + k) * kCacheLine;
                if (at < kColumnsBytes) {
                    __builtin_prefetch(m_nextColumns + at);
                }
            }
        }
    }

private:
    static constexpr int kDynamicTextDistance = 8; // slots
    static constexpr std::size_t kCacheLine = 64;
    static constexpr std::size_t kColumnsBytes = kRecordSize - col::OrganType.offset;
    static constexpr std::size_t kLinesPerSlot =
        (kColumnsBytes / kCacheLine + kSlotCount - 1) / kSlotCount;

    const std::uint8_t *m_record;
    const std::uint8_t *m_nextColumns;
    std::array<std::uint8_t, kSlotCount - kFirstPoolSlot> m_dynamicTexts;
    std::size_t m_dynamicCount = 0;
    std::size_t m_prefetched = 0;
};

} // namespace

bool usesRegisterOffset(int protocol)
{
    for (const int p : kRegisterOffsetProtocols) {
        if (p == protocol) {
            return true;
        }
    }
    return false;
}

void writePageBlock(ImageWriter &out, PageStore &store, int page, int nextPage)
{
    const int protocol = get(store, settings::Link1Protocol);
    const std::size_t start = out.position();
    const std::uint8_t *record = store.record(page).data();
    writeBlockHeader(out, record, page, protocol);

    // The page in one pass over its type column, each organ reading the columns its type uses.
    // A first look at the types writes the lamps' defaults back (before any record, so that a
    // refused page leaves them all written) and finds the dynamic texts.
    const std::uint8_t *types = record + col::OrganType.offset;
    const auto &rows = organRowsByCode();
    Lookahead lookahead(record, nextPage != 0 ? store.record(nextPage).data() : nullptr);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (types[slot] == organ::Lamp) {
            applyLampDefaults(store, page, slot);
        } else if (slot >= kFirstPoolSlot && rows[types[slot]]->encoding == Encoding::DynamicText) {
            lookahead.addDynamicText(slot);
        }
    }
    const auto &encoders = organEncoders();
    TypeCounts counts(static_cast<int>(pageNumber(record, page)));
    OrganContext c{store, page, 0, protocol, out, counts, record};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        lookahead.reach(slot);
        const int type = types[slot];
        if (const OrganEncoder encode = encoders[static_cast<std::size_t>(type)]) {
            c.slot = slot;
            encode(c, type);
        }
    }
    for (int t = 1; t <= image::CountedTypes; ++t) {
        out.patchU8(start + image::BlockCounts + static_cast<std::size_t>(t - 1),
                    static_cast<std::uint32_t>(counts.count(t)));
    }
}

std::size_t pageBlockBound(const PageStore &store, int page)
{
    // The bound of each type code, looked up instead of worked out per organ.
    static const std::array<std::uint16_t, 256> kBoundByCode = [] {
        std::array<std::uint16_t, 256> bounds{};
        for (std::size_t code = 0; code < bounds.size(); ++code) {
            bounds[code] = static_cast<std::uint16_t>(organBytesBound(*organRowsByCode()[code]));
        }
        return bounds;
    }();
    const std::uint8_t *record = store.record(page).data();
    const std::uint8_t *types = record + col::OrganType.offset;
    const auto &rows = organRowsByCode();
    std::size_t bound = image::BlockOrgans;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        bound += kBoundByCode[types[slot]];
    }
    for (int slot = kFirstPoolSlot; slot < kSlotCount; ++slot) {
        if (rows[types[slot]]->encoding == Encoding::DynamicText) {
            bound += dynamicTextStatesBound(record, slot);
        }
    }
    return bound;
}

} // namespace atelion
