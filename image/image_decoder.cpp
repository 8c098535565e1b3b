/*
 * Reads a download image back into a DecodedImage, checking its structure along the way. readImage
 * first checks the size bounds and the two table offsets. It then reads, in order, the header
 * fields, the macro program, the page blocks up to the alarm table, the alarm texts up to the
 * picture table, and the pictures to the end of the image. Every read goes through one
 * ImageReader, whose position and limits carry from step to step. Damage is reported through the
 * reader's fail; decodeImage turns the ImageReadError it catches into a DecodeResult with a
 * message and an offset.
 */
#include "image/image_decoder.h"

#include "compiler/device_image.h"
#include "compiler/dynamic_text_encoder.h"
#include "compiler/organ_record_layouts.h"
#include "compiler/page_block.h"
#include "compiler/project_header.h"
#include "image/image_reader.h"
#include "organs/organ_types.h"
#include "platform/file_io.h"

#include <algorithm>
#include <new>
#include <string>

namespace atelion {
namespace {

using organ_record::Field;
using organ_record::Kind;

// Appended to messages so each one names the offset of the damaged field.
std::string at(std::size_t offset)
{
    return " at offset " + std::to_string(offset);
}

// The value fields' names; texts, the type byte, the slot id, the geometry and the line ends are
// taken apart by the record reader itself.
const char *valueName(Kind k)
{
    // Kinds that readField handles itself return before this is called; any other unnamed kind
    // gets an empty name. ValueBTruncated reads under the same name as ValueB.
    switch (k) {
    case Kind::Format:
        return "format";
    case Kind::BackColour:
        return "backColour";
    case Kind::FrontColour:
        return "frontColour";
    case Kind::Address:
        return "address";
    case Kind::ValueA:
        return "valueA";
    case Kind::ValueB:
    case Kind::ValueBTruncated:
        return "valueB";
    case Kind::ParamA:
        return "paramA";
    case Kind::Flags:
        return "flags";
    case Kind::OperandByte:
        return "operand";
    case Kind::FlagsLowByte:
        return "flagsLow";
    case Kind::ValueBLowByte:
        return "valueBLow";
    case Kind::ParamBLowByte:
        return "paramBLow";
    case Kind::FlagsDevice:
        return "device";
    case Kind::FormatLowByte:
        return "formatLow";
    case Kind::Packed:
        return "packed";
    default:
        return "";
    }
}

const char *textName(Kind k)
{
    // Any kind other than Text1 and Text2 is named shortText1; readField calls this only for the
    // three text kinds.
    return k == Kind::Text1 ? "text1" : k == Kind::Text2 ? "text2" : "shortText1";
}

void readGeometry(ImageReader &in, DecodedOrgan &o)
{
    o.x = in.u16("panel X");
    o.y = in.u16("panel Y");
    o.width = in.u16("width");
    o.height = in.u16("height");
}

// The line stores its end points; its box is found from them. A rising line runs from the
// bottom left to the top right (its first Y is the larger).
void readLineEnds(ImageReader &in, DecodedOrgan &o)
{
    // The raw words are kept as values; they are read as signed numbers to rebuild the box.
    static constexpr const char *kNames[] = {"x1", "y1", "x2", "y2"};
    int v[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::size_t offset = in.position();
        const std::uint16_t word = in.u16("line end point");
        o.values.push_back({kNames[i], word, offset});
        v[i] = static_cast<std::int16_t>(word);
    }
    // E.g. ends (11,50) and (40,20) rise and give x 10, width 30, y 19, height 31. Ends (11,20)
    // and (40,50) fall and give y 18, height 32.
    o.x = v[0] - 1;
    o.width = v[2] - o.x;
    const bool rising = v[1] > v[3];
    o.y = rising ? v[3] - 1 : v[1] - 2;
    o.height = (rising ? v[1] : v[3]) - o.y;
}

void readField(ImageReader &in, const Field &f, DecodedOrgan &o)
{
    const std::size_t offset = in.position();
    switch (f.kind) {
    // readPage only peeked at the type byte, so it is consumed here.
    case Kind::TypeCode:
        in.u8("record type");
        return;
    case Kind::Geometry:
        readGeometry(in, o);
        return;
    case Kind::LineEnds:
        readLineEnds(in, o);
        return;
    case Kind::SlotId:
        o.slotId = in.u8("slot id");
        return;
    case Kind::Text1:
    case Kind::Text2:
    case Kind::ShortText1:
        o.texts.push_back({textName(f.kind), in.text(textName(f.kind)), offset});
        return;
    default:
        break;
    }
    const char *name = valueName(f.kind);
    const std::size_t size = organ_record::fixedSize(f.kind);
    // Fixed-size fields read 1 or 2 bytes as their size says; any other size reads a 32-bit word.
    const std::uint32_t v = size == 1 ? in.u8(name) : size == 2 ? in.u16(name) : in.u32(name);
    o.values.push_back({name, v, offset});
}

// Reads `count` pairs of a value byte and a text; the count comes from one byte, so it is at most
// 255.
void readStates(ImageReader &in, int count, std::vector<DecodedState> &states)
{
    states.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        DecodedState s;
        s.value = in.u8("state value");
        s.gbk = in.text("state text");
        states.push_back(std::move(s));
    }
}

// A dynamic text has its own record shape outside the layouts: the fixed part, flags, slot id, a
// state count and the longest-text byte, then `count` states of list one followed by `count` of
// list two.
void readDynamicText(ImageReader &in, DecodedOrgan &o)
{
    in.u8("record type");
    readGeometry(in, o);
    for (const char *name : {"format", "backColour", "frontColour", "address"}) {
        const std::size_t offset = in.position();
        o.values.push_back({name, in.u16(name), offset});
    }
    const std::size_t flagsAt = in.position();
    o.values.push_back({"dynamicFlags", in.u8("dynamic text flags"), flagsAt});
    o.slotId = in.u8("slot id");
    const int count = in.u8("state count");
    o.longestStateText = in.u8("longest state text");
    readStates(in, count, o.statesOne);
    readStates(in, count, o.statesTwo);
}

DecodedOrgan readOrgan(ImageReader &in, int type)
{
    DecodedOrgan o;
    o.type = type;
    o.offset = in.position();
    if (type == organ::DynamicText) {
        readDynamicText(in, o);
    } else {
        for (const Field &f : organ_record::recordLayout(type)) {
            readField(in, f, o);
        }
    }
    // The size covers every byte the reader consumed for this record.
    o.size = in.position() - o.offset;
    return o;
}

bool hasRecord(int type)
{
    // A type is known when it is a dynamic text or has a record layout.
    return type == organ::DynamicText || !organ_record::recordLayout(type).empty();
}

DecodedPage readPage(ImageReader &in, int index, bool registerOffset)
{
    DecodedPage p;
    p.offset = in.position();
    const std::string block = "page block " + std::to_string(index + 1);
    // Each mark byte must equal the matching byte of image::PageMark.
    for (const std::uint8_t m : image::PageMark) {
        const std::size_t offset = in.position();
        if (in.u8((block + " mark").c_str()) != m) {
            in.fail(block + ": the block mark EE EE 11 11 EE EE is missing" + at(offset), offset);
        }
    }
    p.number = in.u8("page number");
    int records = 0;
    // One count byte per counted type; their sum is the number of records that follow.
    for (std::uint8_t &c : p.counts) {
        c = in.u8("organ count");
        records += c;
    }
    p.background = in.u16("background colour");
    for (std::uint8_t &k : p.keyJumps) {
        k = in.u8("key-jump table");
    }
    if (registerOffset) {
        // Low byte first: e.g. last two key-jump bytes 0x34 and 0x12 give 0x1234.
        p.registerOffset = static_cast<std::uint16_t>(p.keyJumps[kDecodedKeyJumps - 2] |
                                                      (p.keyJumps[kDecodedKeyJumps - 1] << 8));
    }
    // The count table says how many records follow; each must be of a type it counts.
    std::array<int, kDecodedCountedTypes> left{};
    // `left` counts down per type, so a record beyond its type's count is refused.
    std::copy(p.counts.begin(), p.counts.end(), left.begin());
    p.organs.reserve(static_cast<std::size_t>(records));
    for (int r = 0; r < records; ++r) {
        const std::size_t offset = in.position();
        // Peeked, not read, so readOrgan's record starts at the type byte.
        const int type = in.peekU8((block + " organ record").c_str());
        if (type < 1 || type > kDecodedCountedTypes || !hasRecord(type)) {
            in.fail(block + ": unknown organ record type " + std::to_string(type) + at(offset),
                    offset);
        }
        // A count already at 0 fails; otherwise one record of that type is used up.
        if (left[static_cast<std::size_t>(type - 1)]-- == 0) {
            in.fail(block + ": more records of type " + std::to_string(type) +
                        " than its count table says" + at(offset),
                    offset);
        }
        p.organs.push_back(readOrgan(in, type));
    }
    return p;
}

void readHeader(ImageReader &in, DecodedImage &d)
{
    // Each field is sought at its layout offset, so gaps between fields are skipped. A field whose
    // size is not 1 is read as a 16-bit word.
    for (const HeaderFieldLayout &f : projectHeaderLayout()) {
        in.seek(f.offset, f.name);
        const std::uint32_t v = f.size == 1 ? in.u8(f.name) : in.u16(f.name);
        d.header.push_back({f.name, v, f.offset});
    }
    in.seek(image::Signature, "signature");
    if (in.u8("signature") != 0x16 || in.u8("signature") != 0xE9) {
        in.fail("the signature 16 E9 is missing" + at(image::Signature), image::Signature);
    }
}

void readMacro(ImageReader &in, DecodedImage &d)
{
    // Six marker bytes: all zero means no macro. Otherwise bytes 2 and 3 both carry the line
    // count, which must be from 1 to MaxMacroLines, and the other four must match. The lines
    // follow the marker, 8 bytes each.
    in.seek(image::MacroMarker, "macro marker");
    std::uint8_t m[6];
    for (std::uint8_t &b : m) {
        b = in.u8("macro marker");
    }
    if (std::all_of(std::begin(m), std::end(m), [](std::uint8_t b) { return b == 0; })) {
        return; // no macro program
    }
    const int n = m[2];
    if (m[0] != 0x16 || m[1] != 0xE9 || m[3] != n || m[4] != 0xE9 || m[5] != 0x16 || n == 0 ||
        n > image::MaxMacroLines) {
        in.fail("the macro marker is damaged" + at(image::MacroMarker), image::MacroMarker);
    }
    for (int i = 0; i < n; ++i) {
        DecodedMacroLine line;
        line.code = in.u8("macro line");
        line.kind = in.u8("macro line");
        line.a1 = in.u16("macro line");
        line.a2 = in.u16("macro line");
        line.a3 = in.u16("macro line");
        d.macro.push_back(line);
    }
}

std::size_t readTableOffset(ImageReader &in, std::size_t where, const char *name)
{
    // The offset must lie between the first page block and the image end; a failure points at
    // where the offset is stored.
    in.seek(where, name);
    const std::size_t offset = in.u32(name);
    if (offset < image::FirstPageBlock || offset > in.size()) {
        in.fail(std::string("the ") + name + " " + std::to_string(offset) +
                    " lies outside the image" + at(where),
                where);
    }
    return offset;
}

void expectAt(ImageReader &in, std::size_t expected, const std::string &what, std::size_t from)
{
    // Confirms that a section ended exactly where the header's next table starts; the error points
    // at the header field holding that offset.
    if (in.position() != expected) {
        in.fail(what + " ends at offset " + std::to_string(in.position()) +
                    " but the header puts the next table at " + std::to_string(expected) + at(from),
                from);
    }
}

void readPages(ImageReader &in, DecodedImage &d)
{
    // With no Link1Protocol field the protocol reads as 0, and that one protocol decides register
    // offsets for every page.
    const auto protocol = d.headerValue("Link1Protocol").value_or(0);
    in.seek(image::PageCount, "page count");
    const int pages = in.u8("page count");
    // Page blocks may not read past the alarm table; afterwards the limit moves to the picture
    // table for the alarms.
    in.limitTo(d.alarmTableOffset, "the page blocks");
    d.pages.reserve(static_cast<std::size_t>(pages));
    for (int i = 0; i < pages; ++i) {
        d.pages.push_back(readPage(in, i, usesRegisterOffset(static_cast<int>(protocol))));
    }
    expectAt(in, d.alarmTableOffset, "the last page block", image::AlarmTableOffset);
    in.limitTo(d.pictureTableOffset, "the alarm table");
}

void readAlarms(ImageReader &in, DecodedImage &d)
{
    // The header's AlarmCount says how many texts follow, 0 when it is missing. Afterwards the
    // limit opens to the whole image for the pictures.
    const auto count = d.headerValue("AlarmCount").value_or(0);
    for (std::uint32_t i = 0; i < count; ++i) {
        d.alarms.push_back(in.text("alarm text"));
    }
    expectAt(in, d.pictureTableOffset, "the alarm table", image::PictureTableOffset);
    in.limitTo(in.size(), "the image");
}

// RGB565 widened to 8 bits per channel, the top bits repeated into the low ones.
void widen(std::uint16_t v, std::uint8_t *rgb)
{
    // E.g. red 0x1F gives 0xF8 | 0x07 = 0xFF, and red 0x10 gives 0x80 | 0x04 = 0x84. Green has 6
    // bits, so 0x3F gives 0xFC | 0x03 = 0xFF.
    const unsigned r = (v >> 11) & 0x1F;
    const unsigned g = (v >> 5) & 0x3F;
    const unsigned b = v & 0x1F;
    rgb[0] = static_cast<std::uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<std::uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<std::uint8_t>((b << 3) | (b >> 2));
}

void readPictures(ImageReader &in, DecodedImage &d)
{
    // The picture count byte is read where the alarm table ended.
    const int count = in.u8("picture count");
    for (int i = 0; i < count; ++i) {
        DecodedPicture p;
        p.offset = in.position();
        p.width = in.u16("picture width");
        p.height = in.u16("picture height");
        // Computed in size_t so that width times height cannot overflow int; e.g. 320 x 240 pixels
        // need 153600 bytes.
        const std::size_t pixels = static_cast<std::size_t>(p.width) * p.height;
        const std::string name = "picture " + std::to_string(i + 1);
        // Checked before resizing, so a damaged size is refused before its buffers are allocated.
        if (pixels * 2 > in.size() - in.position()) {
            in.fail(name + " of " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                        " pixels runs past the end of the image" + at(p.offset),
                    p.offset);
        }
        p.rgb565.resize(pixels);
        p.rgb.resize(pixels * 3);
        for (std::size_t k = 0; k < pixels; ++k) {
            p.rgb565[k] = in.u16("picture pixel");
            widen(p.rgb565[k], &p.rgb[k * 3]);
        }
        d.pictures.push_back(std::move(p));
    }
    // Bytes left after the last picture are refused.
    if (in.position() != in.size()) {
        in.fail(std::to_string(in.size() - in.position()) + " bytes follow the picture table" +
                    at(in.position()),
                in.position());
    }
}

DecodedImage readImage(ImageReader &in)
{
    // The size bounds come first: larger than kMaxImageSize, or too short for the fixed part
    // before the first page block.
    if (in.size() > kMaxImageSize) {
        in.fail("the image is " + std::to_string(in.size()) + " bytes, more than the panel's " +
                    std::to_string(kMaxImageSize) + at(kMaxImageSize),
                kMaxImageSize);
    }
    if (in.size() < image::FirstPageBlock) {
        in.fail("the image is " + std::to_string(in.size()) +
                    " bytes, shorter than its fixed part of " +
                    std::to_string(image::FirstPageBlock) + at(in.size()),
                in.size());
    }
    DecodedImage d;
    d.size = in.size();
    // The table offsets are read before the sections they bound, because readPages and readAlarms
    // set reader limits from them.
    d.pictureTableOffset = readTableOffset(in, image::PictureTableOffset, "picture table offset");
    d.alarmTableOffset = readTableOffset(in, image::AlarmTableOffset, "alarm table offset");
    if (d.alarmTableOffset > d.pictureTableOffset) {
        in.fail("the alarm table offset lies after the picture table" + at(image::AlarmTableOffset),
                image::AlarmTableOffset);
    }
    // The order matters: readPictures starts where readAlarms stopped.
    readHeader(in, d);
    readMacro(in, d);
    readPages(in, d);
    readAlarms(in, d);
    readPictures(in, d);
    return d;
}

} // namespace

const DecodedValue *DecodedOrgan::value(std::string_view name) const
{
    // Linear search; the first match wins, nullptr when none matches.
    for (const DecodedValue &v : values) {
        if (v.name == name) {
            return &v;
        }
    }
    return nullptr;
}

const DecodedText *DecodedOrgan::text(std::string_view name) const
{
    for (const DecodedText &t : texts) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

std::optional<std::uint32_t> DecodedImage::headerValue(std::string_view name) const
{
    // Linear search over the header fields; the first match wins.
    for (const DecodedValue &v : header) {
        if (v.name == name) {
            return v.value;
        }
    }
    return std::nullopt;
}

DecodeResult decodeImage(std::span<const std::uint8_t> bytes)
{
    DecodeResult result;
    // Both read failures and allocation failures end as an error result with the image left unset;
    // out of memory reports offset 0.
    try {
        ImageReader in(bytes);
        result.image = readImage(in);
    } catch (const ImageReadError &e) {
        result.error = {e.what(), e.offset};
    } catch (const std::bad_alloc &) {
        result.error = {"out of memory while decoding the image", 0};
    }
    return result;
}

DecodeResult decodeImageFile(const std::filesystem::path &file)
{
    std::vector<std::uint8_t> bytes;
    try {
        // readFile gets kMaxImageSize as its bound; any exception it throws becomes an error
        // result with offset 0.
        bytes = readFile(file, kMaxImageSize);
    } catch (const std::exception &e) {
        DecodeResult result;
        result.error = {e.what(), 0}; // names the file
        return result;
    }
    DecodeResult result = decodeImage(bytes);
    if (!result.ok()) {
        // Decode errors get the file path in front of their message.
        result.error.message = file.string() + ": " + result.error.message;
    }
    return result;
}

} // namespace atelion
