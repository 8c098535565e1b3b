/*
 * Lays a decoded download image back into a PageStore. The store's bytes are zeroed, settings go
 * to record 0, and each page block gets a free record with its page attributes. Each organ then
 * gets a slot from SlotAssigner and has its packed words unpacked into that slot's columns by a
 * per-type layer. layOrgan writes the common columns first and the type layers overwrite some of
 * them, so the call order inside it matters. Organs that find no slot are counted, and macro lines
 * and pictures are copied into the returned ImageProject.
 */
#include "sim/core/image_project.h"

#include "model/settings_record.h"
#include "organs/organ_types.h"

#include <cstdio>
#include <cstring>

namespace atelion::sim {
namespace {

constexpr int kMaxPageNumber = 240;
constexpr int kFirstPoolSlot = 135;
constexpr int kKeyJumpAttr = 10;
constexpr std::uint32_t kDataBitsBase = 6;
constexpr std::uint32_t kStopBitsBase = 1;

// A missing field reads 0, so absent values leave the column at the store's cleared zero.
std::uint32_t valueOf(const DecodedOrgan &o, std::string_view name)
{
    const DecodedValue *v = o.value(name);
    return v != nullptr ? v->value : 0;
}

std::string textOf(const DecodedOrgan &o, std::string_view name)
{
    const DecodedText *t = o.text(name);
    return t != nullptr ? t->gbk : std::string();
}

std::uint32_t bits(std::uint32_t word, int shift, std::uint32_t mask)
{
    return (word >> shift) & mask;
}

// The organ's address from the bit address the compiler packed, by the Link 1 protocol's rule.
std::uint16_t addressFromBitAddress(int protocol, std::uint32_t ba, int device)
{
    // Protocol 4 with any non-zero device, or protocol 6 with device 1 or 2, divides by 16, so bit
    // address 291 gives 18. Protocol 7 with a non-zero device divides by 8. Every other case keeps
    // the bit address as the address.
    if ((protocol == 4 && device != 0) || (protocol == 6 && (device == 1 || device == 2))) {
        return static_cast<std::uint16_t>(ba / 16);
    }
    if (protocol == 7 && device != 0) {
        return static_cast<std::uint16_t>(ba / 8);
    }
    return static_cast<std::uint16_t>(ba);
}

void setSettings(const DecodedImage &image, PageStore &store)
{
    // A header value the image lacks reads 0.
    const auto h = [&](const char *name) { return image.headerValue(name).value_or(0); };
    using namespace settings;
    set(store, PanelModel, static_cast<std::uint16_t>(h("PanelModel")));
    set(store, PanelLanguage, static_cast<std::uint8_t>(h("PanelLanguage")));
    set(store, Link1Protocol, static_cast<std::uint16_t>(h("Link1Protocol")));
    set(store, Link1Id, h("Link1Id"));
    set(store, Link1Baud, h("Link1Baud"));
    set(store, Link1Timeout, h("Link1Timeout"));
    set(store, Link1Parity, static_cast<std::uint16_t>(h("Link1Parity")));
    // The image carries the line's data and stop bits, the settings their list positions.
    set(store, Link1DataBits, static_cast<std::uint16_t>(h("Link1DataBits") - kDataBitsBase));
    set(store, Link1StopBits, static_cast<std::uint16_t>(h("Link1StopBits") - kStopBitsBase));
    set(store, InitialPage, h("InitialPage"));
    set(store, PageFromPlc, static_cast<std::uint8_t>(h("PageFromPlc")));
    set(store, PageToPlc, static_cast<std::uint8_t>(h("PageToPlc")));
    set(store, PageRequestRegister, h("PageRequestRegister"));
    set(store, CurrentPageRegister, h("CurrentPageRegister"));
    set(store, KeyRegister, static_cast<std::uint16_t>(h("KeyRegister")));
    set(store, LedRegister, static_cast<std::uint16_t>(h("LedRegister")));
    set(store, AlarmKind, static_cast<std::uint16_t>(h("AlarmKind")));
    set(store, AlarmStart, static_cast<std::uint16_t>(h("AlarmStart")));
    set(store, AlarmCount, static_cast<std::uint16_t>(image.alarms.size()));
    set(store, AlarmCapacity, static_cast<std::uint16_t>(h("AlarmCapacity")));
    // Alarm texts past MaxAlarms are not written, while AlarmCount holds the image's full alarm
    // count.
    for (std::size_t k = 0; k < image.alarms.size() && k < static_cast<std::size_t>(MaxAlarms); ++k) {
        // The image has the first language only; both read it.
        store.setText(0, col::OrganText1, FirstAlarmText + static_cast<int>(k), image.alarms[k]);
        store.setText(0, col::OrganText2, FirstAlarmText + static_cast<int>(k), image.alarms[k]);
    }
}

// The slot a record takes: a dynamic text its own (its states live with the slot), every other
// record the next free one, so that the drawing order stays the record order.
class SlotAssigner
{
public:
    // Holds a reference to the store, which must outlive the assigner. One assigner serves a
    // single page.
    explicit SlotAssigner(const PageStore &store, int page) : m_store(store), m_page(page) {}

    std::optional<int> take(const DecodedOrgan &o)
    {
        // slotId is one-based, so slotId 140 asks for slot 139. The dynamic text keeps it only
        // when it lies in [135, kMaxOrganSlot] and is still empty; otherwise it falls through to
        // the sequential scan.
        if (o.type == organ::DynamicText && o.slotId - 1 >= kFirstPoolSlot && o.slotId - 1 <= kMaxOrganSlot
            && m_store.organType(m_page, o.slotId - 1) == 0) {
            return o.slotId - 1;
        }
        // Skips slots already holding a type, such as those a dynamic text took by its own id
        // earlier.
        while (m_next <= kMaxOrganSlot && m_store.organType(m_page, m_next) != 0) {
            ++m_next;
        }
        // Every slot up to kMaxOrganSlot is taken; the caller counts the record as dropped.
        if (m_next > kMaxOrganSlot) {
            return std::nullopt;
        }
        // The post-increment moves the cursor past this slot before anything is written to it, so
        // the next call cannot hand it out again.
        return m_next++;
    }

private:
    const PageStore &m_store;
    int m_page;
    // Scan cursor for sequential slots; it only moves forward, which keeps slots in record order.
    int m_next = 0;
};

// Binds a page and slot so the layers below write one organ's columns without repeating them.
struct SlotWriter
{
    PageStore &store;
    int page;
    int slot;

    // Casts to the column's element type, so a wider value is cut to that type's range.
    template <typename T, typename V> void put(Column<T> c, V v) { store.set(page, c, slot, static_cast<T>(v)); }
    void text(TextColumn c, const std::string &gbk) { store.setText(page, c, slot, gbk); }
};

void layGeometry(const DecodedOrgan &o, SlotWriter &w)
{
    if (o.type == organ::Line) {
        // The end points as the compiler wrote them: (x+1, y+h, x+w, y+1) when drawn rising.
        const auto x1 = static_cast<int>(valueOf(o, "x1"));
        const auto y1 = static_cast<int>(valueOf(o, "y1"));
        const auto x2 = static_cast<int>(valueOf(o, "x2"));
        const auto y2 = static_cast<int>(valueOf(o, "y2"));
        // Traced for a rising line with x1=11, y1=30, x2=50, y2=6. Since y2 < y1, x is 10, y is 5,
        // the width is 40 and the height is 25. OptionB is set to 1 to mark the direction.
        const bool rising = y2 < y1;
        const int x = x1 - 1;
        const int y = rising ? y2 - 1 : y1 - 2;
        w.put(col::OrganLeft, x + kCanvasMargin);
        w.put(col::OrganTop, y + kCanvasMargin);
        w.put(col::OrganWidth, x2 - x);
        w.put(col::OrganHeight, (rising ? y1 : y2) - y);
        w.put(col::OrganOptionB, rising ? 1 : 0);
        return;
    }
    // Only left and top get kCanvasMargin; width and height are stored as they come.
    w.put(col::OrganLeft, o.x + kCanvasMargin);
    w.put(col::OrganTop, o.y + kCanvasMargin);
    w.put(col::OrganWidth, o.width);
    w.put(col::OrganHeight, o.height);
}

void layColours(const DecodedOrgan &o, SlotWriter &w)
{
    // The back colour is written only when the image has one, so otherwise the cleared zero stays.
    // The front colour is always written, as 0 when missing.
    if (o.value("backColour") != nullptr) {
        w.put(col::OrganBackCol, colourOf565(static_cast<std::uint16_t>(valueOf(o, "backColour"))));
    }
    w.put(col::OrganFrontCol, colourOf565(static_cast<std::uint16_t>(valueOf(o, "frontColour"))));
}

void layRegister(const DecodedOrgan &o, SlotWriter &w)
{
    const std::uint32_t p = valueOf(o, "packed");
    // Bit 31 carries both the device's second bit and the password flag; the device wins.
    const std::uint32_t device = bits(p, 30, 3);
    w.put(col::OrganAddress, valueOf(o, "address"));
    w.put(col::OrganOperand, bits(p, 0, 1) | (device << 4) | (bits(p, 29, 1) << 7));
    w.put(col::OrganOptionA, bits(p, 1, 1));
    w.put(col::OrganOptionC, bits(p, 2, 1));
    w.put(col::OrganOptionB, bits(p, 3, 1));
    // Bits 4..7 go to the high byte and bits 8..11 to the low byte, so 3 and 2 give 0x0302.
    w.put(col::OrganParamA, (bits(p, 4, 0xF) << 8) | bits(p, 8, 0xF));
    // Bits 12..13 become the high nibble and bit 14 the low bit.
    w.put(col::OrganOptionD, (bits(p, 12, 3) << 4) | bits(p, 14, 1));
    w.put(col::OrganFlags, bits(p, 15, 1));
    w.put(col::OrganParamB, bits(p, 16, 0x1FFF));
    w.put(col::OrganValueA, valueOf(o, "valueA"));
    w.put(col::OrganValueB, valueOf(o, "valueB"));
}

// Lamps and pictures: bit address, bit number, link, device, logic.
void layBitOperand(const DecodedOrgan &o, SlotWriter &w, int protocol)
{
    const std::uint32_t p = valueOf(o, "packed");
    // Bit 23 holds both the device's third bit and the logic; the logic wins.
    const auto device = static_cast<int>(bits(p, 21, 3));
    // The operand packs the bit number (bits 16..19) in its low nibble, the device (21..23) from
    // bit 4, and the link (bit 20) as bit 7.
    w.put(col::OrganOperand, bits(p, 16, 0xF) | (static_cast<std::uint32_t>(device) << 4) | (bits(p, 20, 1) << 7));
    // The low 16 bits are a bit address, converted to an address by the Link 1 protocol rule.
    w.put(col::OrganAddress, addressFromBitAddress(protocol, p & 0xFFFF, device));
    w.put(col::OrganOptionB, bits(p, 23, 1));
}

void layBitSwitch(const DecodedOrgan &o, SlotWriter &w, int protocol)
{
    const std::uint32_t p = valueOf(o, "packed");
    // Bit 31 holds both the device's third bit and the password flag; the flag wins.
    const auto device = static_cast<int>(bits(p, 29, 3));
    // The bit number sits in bits 16..19, the device in 29..31 and the link flag in bit 28.
    w.put(col::OrganOperand, bits(p, 16, 0xF) | (static_cast<std::uint32_t>(device) << 4) | (bits(p, 28, 1) << 7));
    w.put(col::OrganAddress, addressFromBitAddress(protocol, p & 0xFFFF, device));
    w.put(col::OrganParamB, bits(p, 20, 3));
    w.put(col::OrganOptionB, bits(p, 22, 1));
    w.put(col::OrganParamA, bits(p, 23, 0x1F));
    w.put(col::OrganOptionA, bits(p, 31, 1));
    // The image has no ON look of its own: the switch shows its texts in reversed colours.
    w.text(col::OrganText2, textOf(o, "text1"));
    w.text(col::OrganShortText2, textOf(o, "shortText1"));
    // The ON colours are the OFF colours swapped, read back from the store. This relies on
    // layColours having run first in layOrgan.
    w.put(col::OrganValueA, w.store.get(w.page, col::OrganFrontCol, w.slot));
    w.put(col::OrganValueB, w.store.get(w.page, col::OrganBackCol, w.slot));
}

void layTrend(const DecodedOrgan &o, SlotWriter &w)
{
    const std::uint32_t p = valueOf(o, "packed");
    // The operand byte shares bits 1..7 with the grid counts: read as a Link 1 device 0 trend.
    w.put(col::OrganAddress, valueOf(o, "address"));
    w.put(col::OrganOperand, bits(p, 0, 1));
    // Bits 1..5 go to the high byte and bits 6..10 to the low byte.
    w.put(col::OrganParamA, (bits(p, 1, 0x1F) << 8) | bits(p, 6, 0x1F));
    // Overrides the format layOrgan wrote from "format" or "formatLow".
    w.put(col::OrganFormat, bits(p, 11, 0x3F));
    w.put(col::OrganOptionC, bits(p, 17, 1));
    w.put(col::OrganOptionA, bits(p, 18, 1));
    w.put(col::OrganParamB, bits(p, 19, 3));
    w.put(col::OrganOptionD, bits(p, 21, 3));
    w.put(col::OrganValueA, valueOf(o, "valueA"));
    w.put(col::OrganValueB, valueOf(o, "valueB"));
    w.put(col::OrganFlags, valueOf(o, "flags"));
}

void layBar(const DecodedOrgan &o, SlotWriter &w)
{
    const std::uint32_t p = valueOf(o, "packed");
    // The operand byte shares bits with the indirect flags and the direction: data type and
    // link are read, the device is taken as the first.
    w.put(col::OrganAddress, p & 0xFFFF);
    w.put(col::OrganOperand, bits(p, 16, 1) | (bits(p, 23, 1) << 7));
    w.put(col::OrganOptionA, bits(p, 17, 1));
    w.put(col::OrganOptionC, bits(p, 18, 1));
    // Three bits placed in the high byte, so 5 gives 0x0500. This replaces layOrgan's format.
    w.put(col::OrganFormat, bits(p, 19, 3) << 8);
    w.put(col::OrganValueA, valueOf(o, "valueA"));
    w.put(col::OrganValueB, valueOf(o, "valueB"));
    w.put(col::OrganParamA, valueOf(o, "paramA"));
    w.put(col::OrganFlags, valueOf(o, "flags"));
}

// Appends four uppercase hex digits of the value's low 16 bits, so "ON" with 0x12 gives "ON0012".
// splitValue in dynamicTextStates strips them again. The buffer holds the four digits plus the
// terminator.
std::string withValue(const std::string &gbk, unsigned value)
{
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%04X", value & 0xFFFF);
    return gbk + suffix;
}

void layDynamicText(const DecodedOrgan &o, SlotWriter &w)
{
    const std::uint32_t f = valueOf(o, "dynamicFlags");
    w.put(col::OrganAddress, valueOf(o, "address"));
    w.put(col::OrganOptionA, bits(f, 0, 1));
    w.put(col::OrganOptionB, bits(f, 1, 1));
    // Bits 2..3 go to the low byte and bits 4..7 to the high byte.
    w.put(col::OrganFlags, bits(f, 2, 3) | (bits(f, 4, 0xF) << 8));
    // dynamicTextStates reads this count back as its loop bound.
    w.put(col::OrganOperand, o.statesOne.size());
    // The pool keeps each state as its text and four hexadecimal digits of its value.
    for (std::size_t i = 0; i < o.statesOne.size(); ++i) {
        const int j = static_cast<int>(i) + 1;
        // Positions PoolIndex cannot place for this slot get no pool text.
        if (const auto one = PoolIndex(w.slot, 1, j)) {
            w.store.setText(w.page, col::OrganTextPool, *one, withValue(o.statesOne[i].gbk, o.statesOne[i].value));
        }
        if (const auto two = PoolIndex(w.slot, 2, j); two && i < o.statesTwo.size()) {
            // List two carries the state's position as its suffix, not its value. It is written
            // only while statesTwo has an entry.
            w.store.setText(w.page, col::OrganTextPool, *two, withValue(o.statesTwo[i].gbk, static_cast<unsigned>(i)));
        }
    }
    if (!o.statesOne.empty()) {
        // The plain texts show the first state's text without a suffix.
        w.text(col::OrganText1, o.statesOne.front().gbk);
    }
    if (!o.statesTwo.empty()) {
        w.text(col::OrganText2, o.statesTwo.front().gbk);
    }
}

void layShape(const DecodedOrgan &o, SlotWriter &w)
{
    const std::uint32_t p = valueOf(o, "packed");
    // A Scale takes its own fields from the packed word: ParamA from bits 0..3, Address from
    // 4..11, Operand from 12..19 and Flags from bit 20.
    if (o.type == organ::Scale) {
        w.put(col::OrganParamA, bits(p, 0, 0xF));
        w.put(col::OrganAddress, bits(p, 4, 0xFF));
        w.put(col::OrganOperand, bits(p, 12, 0xFF));
        w.put(col::OrganFlags, bits(p, 20, 1));
        return;
    }
    w.put(col::OrganOptionA, bits(p, 0, 1));
    w.put(col::OrganOptionB, bits(p, 1, 1));
    w.put(col::OrganOptionC, bits(p, 2, 1));
    w.put(col::OrganFlags, bits(p, 3, 1));
    // A 16-bit field from bit 4. For these shapes the address then comes from the separate
    // "address" value.
    w.put(col::OrganValueA, bits(p, 4, 0xFFFF));
    w.put(col::OrganParamB, bits(p, 29, 3));
    w.put(col::OrganValueB, valueOf(o, "valueB"));
    w.put(col::OrganAddress, valueOf(o, "address"));
}

void layOrgan(const DecodedOrgan &o, SlotWriter &w, int protocol)
{
    // The common columns come first, and the type's layer below may overwrite format, texts or
    // options.
    w.put(col::OrganType, o.type);
    layGeometry(o, w);
    layColours(o, w);
    // "formatLow" takes precedence over "format" whenever it is present.
    w.put(col::OrganFormat, o.value("formatLow") != nullptr ? valueOf(o, "formatLow") : valueOf(o, "format"));
    w.text(col::OrganText1, textOf(o, "text1"));
    w.text(col::OrganText2, textOf(o, "text2"));
    w.text(col::OrganShortText1, textOf(o, "shortText1"));
    switch (o.type) {
    case organ::Register: layRegister(o, w); break;
    // A lamp's OptionD is the packed word's top byte.
    case organ::Lamp: layBitOperand(o, w, protocol); w.put(col::OrganOptionD, valueOf(o, "packed") >> 24); break;
    case organ::Picture:
        layBitOperand(o, w, protocol);
        w.put(col::OrganParamB, valueOf(o, "paramBLow"));
        break;
    case organ::Trend: layTrend(o, w); break;
    case organ::Bar: layBar(o, w); break;
    case organ::DynamicText: layDynamicText(o, w); break;
    case organ::FunctionKey:
        w.put(col::OrganFlags, valueOf(o, "flagsLow"));
        w.put(col::OrganValueB, valueOf(o, "valueBLow"));
        w.put(col::OrganParamB, valueOf(o, "paramBLow"));
        break;
    case organ::AsciiChinese:
        w.put(col::OrganAddress, valueOf(o, "address"));
        w.put(col::OrganOperand, valueOf(o, "operand"));
        w.put(col::OrganFlags, valueOf(o, "device") << 8);
        break;
    case organ::BitSwitch:
        w.text(col::OrganShortText1, textOf(o, "shortText1"));
        layBitSwitch(o, w, protocol);
        break;
    case organ::Rectangle:
    case organ::Ellipse:
    case organ::Scale: layShape(o, w); break;
    // Types not listed get only the common columns.
    default: break;
    }
}

// Prefers the block's own page number when it is within 1..240 and unused. Otherwise it takes the
// first unused record, and it gives 0 when all 240 are in use.
int recordFor(const PageStore &store, int number)
{
    if (number >= 1 && number <= kMaxPageNumber && !store.IsPageUsed(number)) {
        return number;
    }
    for (int r = 1; r <= kMaxPageNumber; ++r) {
        if (!store.IsPageUsed(r)) {
            return r;
        }
    }
    return 0;
}

} // namespace

std::uint32_t colourOf565(std::uint16_t c)
{
    // Each channel is widened by repeating its top bits below it, so r = 31 gives 255 and 0xF800
    // gives 0x0000FF.
    const std::uint32_t r = (c >> 11) & 0x1F;
    const std::uint32_t g = (c >> 5) & 0x3F;
    const std::uint32_t b = c & 0x1F;
    return ((r << 3) | (r >> 2)) | (((g << 2) | (g >> 4)) << 8) | (((b << 3) | (b >> 2)) << 16);
}

ImageProject layImageIntoStore(const DecodedImage &image, PageStore &store)
{
    // Zeroes every byte, so any column the image does not fill reads 0.
    std::memset(store.bytes().data(), 0, store.bytes().size());
    setSettings(image, store);
    // Read once so that every bit-operand organ converts its address by the same protocol.
    const int protocol = static_cast<int>(image.headerValue("Link1Protocol").value_or(0));
    ImageProject project;
    for (const DecodedPage &block : image.pages) {
        const int page = recordFor(store, block.number);
        if (page == 0) {
            // With no free record, this block and all later ones are skipped. They are not added
            // to droppedOrgans.
            break;
        }
        store.InitPage(page, "");
        // Keeps the image's page number even when the record number differs.
        store.setText(page, col::PageAttr, 1, std::to_string(block.number));
        // Stored as the decimal text of the 0x00BBGGRR colour.
        store.setText(page, col::PageAttr, 5, std::to_string(colourOf565(block.background)));
        for (int k = 0; k < kDecodedKeyJumps; ++k) {
            const int target = block.keyJumps[static_cast<std::size_t>(k)];
            // A zero target is stored as an empty text.
            store.setText(page, col::PageAttr, kKeyJumpAttr + k, target == 0 ? "" : std::to_string(target));
        }
        if (block.registerOffset) {
            store.setText(page, col::PageAttr, 6, std::to_string(*block.registerOffset));
        }
        SlotAssigner slots(store, page);
        for (const DecodedOrgan &o : block.organs) {
            const std::optional<int> slot = slots.take(o);
            if (!slot) {
                ++project.droppedOrgans;
                continue;
            }
            SlotWriter w{store, page, *slot};
            layOrgan(o, w, protocol);
        }
    }
    for (const DecodedMacroLine &line : image.macro) {
        project.macro.push_back({line.code, line.kind, {line.a1, line.a2, line.a3}});
    }
    project.pictures = image.pictures;
    return project;
}

} // namespace atelion::sim
