/*
 * Encodes each organ of a page into its binary record by turning the record layout tables into
 * per-type template instantiations. source reads one column of the organ context, term and packed
 * fold shifted and masked sources into one 32-bit word, and writeField dispatches on a field's
 * kind. encodeFields writes a layout's fields into room reserved for that layout's longest record,
 * then gives back the unused tail. kEncoderByType maps type codes to these record encoders at
 * compile time, and organEncoders extends the map on first use to all 256 codes, adding the
 * dynamic text, date and time encoders. organBytesBound gives the matching upper bound per code.
 */
#include "compiler/organ_encoders.h"

#include "compiler/date_time_expansion.h"
#include "compiler/device_image.h"
#include "compiler/dynamic_text_encoder.h"
#include "compiler/organ_record_layouts.h"
#include "organs/organ_catalogue.h"

#include <algorithm>
#include <array>
#include <span>

namespace atelion {
namespace {

using namespace organ_record;

// Trend sample counts are clamped into 2..63 before packing, so a stored format of 0 packs as 2
// and 100 packs as 63.
constexpr std::uint32_t kTrendSamplesMin = 2;
constexpr std::uint32_t kTrendSamplesMax = 63;
// OptionD is capped at 2 for the trend mark format, so a stored 5 packs as 2.
constexpr std::uint32_t kTrendMarkFormatMax = 2;

// The record layouts are turned into straight-line code per type at compile time: every field and
// every packed term below is a constant of its template, so an organ's record costs a few loads
// and stores instead of a walk through the table.

template <Src src> std::uint32_t source(const OrganContext &c, int type)
{
    // Each branch is chosen at compile time, so an instantiation reads exactly one column; a
    // source with no branch fails the static_assert at the end.
    if constexpr (src == Src::Address) {
        return c.get(col::OrganAddress);
    } else if constexpr (src == Src::Operand) {
        return c.get(col::OrganOperand);
    } else if constexpr (src == Src::OptionA) {
        return c.get(col::OrganOptionA);
    } else if constexpr (src == Src::OptionB) {
        return c.get(col::OrganOptionB);
    } else if constexpr (src == Src::OptionC) {
        return c.get(col::OrganOptionC);
    } else if constexpr (src == Src::OptionD) {
        return c.get(col::OrganOptionD);
    } else if constexpr (src == Src::ValueA) {
        return c.get(col::OrganValueA);
    } else if constexpr (src == Src::ParamA) {
        return c.get(col::OrganParamA);
    } else if constexpr (src == Src::ParamB) {
        return c.get(col::OrganParamB);
    } else if constexpr (src == Src::Format) {
        return c.get(col::OrganFormat);
    } else if constexpr (src == Src::Flags) {
        return c.get(col::OrganFlags);
    } else if constexpr (src == Src::SlotId) {
        return c.slotId();
    } else if constexpr (src == Src::BitAddress) {
        return bitAddress(c.protocol, c.get(col::OrganAddress), c.get(col::OrganOperand));
    } else if constexpr (src == Src::IsRectangle) {
        // Only this source reads `type`: kShape serves both rectangle and ellipse, and this bit
        // tells them apart in the packed word.
        return type == organ::Rectangle ? 1 : 0;
    } else if constexpr (src == Src::TrendSamples) {
        return std::clamp<std::uint32_t>(c.get(col::OrganFormat), kTrendSamplesMin,
                                         kTrendSamplesMax);
    } else {
        static_assert(src == Src::TrendMarkFormat);
        return std::min<std::uint32_t>(c.get(col::OrganOptionD), kTrendMarkFormatMax);
    }
}

template <Term t> std::uint32_t term(const OrganContext &c, int type)
{
    // For example, the term {Operand, 4, 7, 0x200000} with operand 0x35 gives ((0x35 >> 4) & 7) *
    // 0x200000 = 3 * 0x200000 = 0x600000.
    return ((source<t.src>(c, type) >> t.shift) & t.mask) * t.factor;
}

// Fields are named by their table and index: every compiler takes that as template
// arguments, not all take a reference to one element.
template <const auto &fields, std::size_t I, std::size_t... J>
std::uint32_t packed(const OrganContext &c, int type, std::index_sequence<J...>)
{
    // The fold starts from a uint32 zero, so a field whose terms are all zero packs as 0. Terms
    // are added rather than ORed, so a term wider than its slot carries into higher terms.
    return (std::uint32_t{0} + ... + term<fields[I].terms[J]>(c, type)); // wraps modulo 2^32
}

// Any kind other than Text1 or Text2 maps to ShortText1, so this must be instantiated only for
// text kinds.
template <const auto &fields, std::size_t I> constexpr TextColumn textColumn()
{
    constexpr const Field &f = fields[I];
    return f.kind == K::Text1   ? col::OrganText1
           : f.kind == K::Text2 ? col::OrganText2
                                : col::OrganShortText1;
}

// A text field: the stored text, or the field's default in place of an empty one. The stored
// text is copied a whole column entry at a time (the record has room for it).
template <const auto &fields, std::size_t I>
[[gnu::always_inline]] inline void writeText(const OrganContext &c, ByteCursor &out)
{
    constexpr const Field &f = fields[I];
    constexpr TextColumn column = textColumn<fields, I>();
    const std::string_view stored = c.text(column);
    // The empty check is compiled only for fields that have a default. A field without one writes
    // an empty stored text as it is.
    if constexpr (f.defaultText != nullptr) {
        if (stored.empty()) {
            out.text(f.defaultText);
            return;
        }
    }
    out.textInRoom<column.capacity>(stored);
}

// Line end points: the line's direction flag decides which diagonal it is.
[[gnu::always_inline]] inline void lineEnds(const OrganContext &c, ByteCursor &out)
{
    // The coordinates are made relative to the canvas margin in signed long, so a left or top
    // inside the margin goes negative instead of wrapping. With x = 0, y = 0, w = 30 and h = 40, a
    // rising line gives (1, 40, 30, 1) and a falling one gives (1, 2, 30, 40).
    const long x = static_cast<long>(c.get(col::OrganLeft)) - kCanvasMargin;
    const long y = static_cast<long>(c.get(col::OrganTop)) - kCanvasMargin;
    const long w = c.get(col::OrganWidth);
    const long h = c.get(col::OrganHeight);
    const bool rising = c.get(col::OrganOptionB) != 0;
    const long ends[4] = {x + 1, rising ? y + h : y + 2, x + w, rising ? y + 1 : y + h};
    for (const long v : ends) {
        // The ends are written in the order x1, y1, x2, y2, each as a 16-bit value, which fills
        // the 8 bytes that fixedSize gives LineEnds.
        out.u16(static_cast<std::uint32_t>(v));
    }
}

template <const auto &fields, std::size_t I>
[[gnu::always_inline]] inline void writeField(const OrganContext &c, int type, ByteCursor &out)
{
    constexpr const Field &f = fields[I];
    constexpr Kind k = f.kind;
    // Each kind writes exactly the byte count that fixedSize gives it. recordBound relies on that,
    // so a kind writing more would run past the reserved room.
    if constexpr (k == K::TypeCode) {
        out.u8(static_cast<std::uint32_t>(type));
    } else if constexpr (k == K::Geometry) {
        writeGeometry(c, out);
    } else if constexpr (k == K::Format) {
        out.u16(c.get(col::OrganFormat));
    } else if constexpr (k == K::BackColour) {
        out.u16(Rgb565(c.get(col::OrganBackCol)));
    } else if constexpr (k == K::FrontColour) {
        out.u16(Rgb565(c.get(col::OrganFrontCol)));
    } else if constexpr (k == K::Address) {
        out.u16(c.get(col::OrganAddress));
    } else if constexpr (k == K::ValueA) {
        out.u32(c.get(col::OrganValueA));
    } else if constexpr (k == K::ValueB) {
        out.u32(c.get(col::OrganValueB));
    } else if constexpr (k == K::ValueBTruncated) {
        out.truncatedWord(c.get(col::OrganValueB)); // as stored, 0..2^32-1
    } else if constexpr (k == K::ParamA) {
        out.u16(c.get(col::OrganParamA));
    } else if constexpr (k == K::Flags) {
        out.u16(c.get(col::OrganFlags));
    } else if constexpr (k == K::SlotId) {
        out.u8(c.slotId());
    } else if constexpr (k == K::OperandByte) {
        out.u8(c.get(col::OrganOperand));
    } else if constexpr (k == K::FlagsLowByte) {
        out.u8(c.get(col::OrganFlags));
    } else if constexpr (k == K::ValueBLowByte) {
        out.u8(c.get(col::OrganValueB));
    } else if constexpr (k == K::ParamBLowByte) {
        out.u8(c.get(col::OrganParamB));
    } else if constexpr (k == K::FlagsDevice) {
        // This keeps bits 8..11 of Flags, so flags of 0x0A37 write 0x0A.
        out.u8((c.get(col::OrganFlags) >> 8) & 0x0F);
    } else if constexpr (k == K::FormatLowByte) {
        out.u8(c.get(col::OrganFormat));
    } else if constexpr (k == K::LineEnds) {
        lineEnds(c, out);
    } else if constexpr (isText(k)) {
        writeText<fields, I>(c, out);
    } else {
        // Packed is the last kind handled, so a kind added without a branch here fails to compile.
        static_assert(k == K::Packed);
        out.u32(packed<fields, I>(c, type, std::make_index_sequence<f.terms.size()>{}));
    }
}

// The longest record of a layout: its fixed fields and, for each text field, a whole entry of
// its column (the longest stored text; the defaults are shorter).
template <const auto &fields> constexpr std::size_t recordBound()
{
    // Every text kind, Text2 and ShortText1 included, is sized as one byte plus the capacity of
    // OrganText1.
    std::size_t n = 0;
    for (const Field &f : fields) {
        n += isText(f.kind) ? 1 + col::OrganText1.capacity : fixedSize(f.kind);
    }
    return n;
}
// organBytesBound returns this for every Record code, so a record of any layout fits the room it
// reserves.
constexpr std::size_t kRecordBytesBound =
    std::max({recordBound<kText>(), recordBound<kRegister>(), recordBound<kLamp>(),
              recordBound<kTrend>(), recordBound<kBar>(), recordBound<kPicture>(),
              recordBound<kFunctionKey>(), recordBound<kAsciiChinese>(), recordBound<kShape>(),
              recordBound<kScale>(), recordBound<kLine>(), recordBound<kBitSwitch>()});

// One record of a type laid out by `fields`: room for its longest form is appended, the fields
// are written in order, and what the texts left unused is given back.
template <const auto &fields, std::size_t... I>
void encodeFields(OrganContext &c, int type, std::index_sequence<I...>)
{
    // The type is counted before any field is written; writePageBlock patches these counts into
    // the block header after the last slot.
    c.counts.add(type);
    // Room for the longest form is reserved first. shrinkTo must run after every field has been
    // written, so that the block grows by exactly the bytes the cursor advanced.
    ByteCursor out = c.out.append(recordBound<fields>());
    (writeField<fields, I>(c, type, out), ...);
    c.out.shrinkTo(c.out.positionOf(out));
}

template <const auto &fields> void encodeRecord(OrganContext &c, int type)
{
    // The index sequence expands into one writeField call per table entry, in table order.
    encodeFields<fields>(c, type, std::make_index_sequence<std::size(fields)>{});
}

using RecordEncoder = void (*)(OrganContext &, int);

struct Layout
{
    int type;
    RecordEncoder encode;
};
// This lists the same types and tables as kRecordLayouts. Rectangle and Ellipse share kShape and
// are told apart only by the IsRectangle term.
constexpr Layout kLayouts[] = {
    {organ::Text, encodeRecord<kText>},
    {organ::Register, encodeRecord<kRegister>},
    {organ::Lamp, encodeRecord<kLamp>},
    {organ::Trend, encodeRecord<kTrend>},
    {organ::Bar, encodeRecord<kBar>},
    {organ::Picture, encodeRecord<kPicture>},
    {organ::FunctionKey, encodeRecord<kFunctionKey>},
    {organ::AsciiChinese, encodeRecord<kAsciiChinese>},
    {organ::Rectangle, encodeRecord<kShape>},
    {organ::Ellipse, encodeRecord<kShape>},
    {organ::Scale, encodeRecord<kScale>},
    {organ::Line, encodeRecord<kLine>},
    {organ::BitSwitch, encodeRecord<kBitSwitch>},
};

// The encoder of each type code, found by indexing instead of searching.
constexpr std::array<RecordEncoder, organ::MaxCode + 1> encodersByType()
{
    // The array is value-initialised, so every code without a layout stays nullptr. If a type were
    // listed twice, the later entry would win.
    std::array<RecordEncoder, organ::MaxCode + 1> byType{};
    for (const Layout &l : kLayouts) {
        byType[static_cast<std::size_t>(l.type)] = l.encode;
    }
    return byType;
}
constexpr auto kEncoderByType = encodersByType();

} // namespace

bool hasRecordLayout(int type)
{
    // The range check comes before indexing, so a code outside 1..MaxCode never reads the array.
    return type > 0 && type <= organ::MaxCode &&
           kEncoderByType[static_cast<std::size_t>(type)] != nullptr;
}

std::uint32_t bitAddress(int protocol, std::uint16_t address, std::uint8_t operand)
{
    // With protocol 4 and a nonzero device, address 10 and an operand whose low part is 5 give 10
    // * 16 + 5 = 165. Under protocol 7 the low three operand bits are used, giving 10 * 8 + 5 =
    // 85. Any other protocol or device gives the plain address.
    const int d = OrganOperand::device(operand);
    const std::uint32_t a = address;
    if ((protocol == 4 && d != 0) || (protocol == 6 && (d == 1 || d == 2))) {
        return a * 16 + OrganOperand::low(operand);
    }
    if (protocol == 7 && d != 0) {
        return a * 8 + (operand & 7u);
    }
    return a;
}

void applyLampDefaults(PageStore &store, int page, int slot)
{
    // Only empty entries are filled, so texts already stored are kept and a second call changes
    // nothing.
    const std::uint8_t *record = store.record(page).data();
    if (textEntry(record, col::OrganText1, slot).empty()) {
        store.setText(page, col::OrganText1, slot, "0");
    }
    if (textEntry(record, col::OrganText2, slot).empty()) {
        store.setText(page, col::OrganText2, slot, "1");
    }
}

const std::array<OrganEncoder, 256> &organEncoders()
{
    // The static is built once, on the first call, and later calls return the same table.
    static const std::array<OrganEncoder, 256> encoders = [] {
        std::array<OrganEncoder, 256> byCode{};
        for (std::size_t code = 0; code < byCode.size(); ++code) {
            // Every code from 0 to 255 is dereferenced, so organRowsByCode must hold a row for
            // each one.
            switch (organRowsByCode()[code]->encoding) {
            case Encoding::None:
                break;
            case Encoding::DynamicText:
                // These lambdas capture nothing, so they convert to plain function pointers; the
                // type argument is ignored.
                byCode[code] = [](OrganContext &c, int) { encodeDynamicText(c); };
                break;
            case Encoding::DateExpansion:
                byCode[code] = [](OrganContext &c, int) { expandDate(c); };
                break;
            case Encoding::TimeExpansion:
                byCode[code] = [](OrganContext &c, int) { expandTime(c); };
                break;
            case Encoding::Record:
                // A Record code beyond MaxCode, or one with no layout, stays nullptr, and
                // writePageBlock then skips its slots without counting them.
                byCode[code] = code < kEncoderByType.size() ? kEncoderByType[code] : nullptr;
                break;
            }
        }
        return byCode;
    }();
    return encoders;
}

std::size_t organBytesBound(const OrganTypeRow &row)
{
    // A dynamic text's states are not included here; pageBlockBound adds them per slot through
    // dynamicTextStatesBound.
    switch (row.encoding) {
    case Encoding::None:
        return 0;
    case Encoding::DynamicText:
        return kDynamicTextHeaderSize;
    case Encoding::DateExpansion:
    case Encoding::TimeExpansion:
        return kDateTimeBytesBound;
    case Encoding::Record:
        break;
    }
    // Record codes reach this line through the break and all get the largest layout's bound,
    // whichever layout they use.
    return kRecordBytesBound;
}

} // namespace atelion
