/*
 * Implements the decode verb: decodeImageFile parses a device image, and the result is printed
 * either as a text listing that diffs well or as one JSON object. The text path runs printText,
 * then printPageText, then printOrganText. The JSON path runs printJson, then printPageJson, then
 * printOrganJson, and shares printValuesJson and printStatesJson. Both paths render GBK strings
 * through quotedText and pictures through pixelDigest. Output is built in a string stream and
 * written only after decoding succeeded, so stdout gets either a whole listing or nothing.
 */
#include "cli/verbs.h"
#include "image/image_decoder.h"
#include "organs/organ_types.h"
#include "platform/text_codec.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace atelion::cli {
namespace {

// FNV-1a over the stored pixel words: two pictures compare in one line of the text.
std::uint32_t pixelDigest(const DecodedPicture &p)
{
    // The 32-bit FNV-1a offset basis. Each pixel word feeds its low byte, then its high byte, so
    // the digest does not depend on host byte order.
    std::uint32_t h = 2166136261u;
    for (const std::uint16_t v : p.rgb565) {
        for (const std::uint8_t b :
             {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}) {
            // The multiply wraps modulo 2^32 on the unsigned type. An empty picture returns the
            // basis unchanged.
            h = (h ^ b) * 16777619u;
        }
    }
    return h;
}

// Formats v as "0x" followed by at least `digits` uppercase hex digits, zero-padded; e.g.
// hex(0x1F, 4) gives "0x001F". The 16-byte buffer fits "0x", eight digits and the terminator.
std::string hex(std::uint32_t v, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, v);
    return buffer;
}

// Only these two names print as 4-digit hex, and "packed" prints as 8-digit hex; every other value
// prints in decimal.
bool isColour(const std::string &name)
{
    return name == "backColour" || name == "frontColour";
}

// Stored texts are GBK. They are converted to UTF-8, JSON-escaped and quoted, so one form serves
// both the text listing and the JSON output.
std::string quotedText(const std::string &gbk)
{
    return "\"" + jsonEscape(gbkToUtf8(gbk)) + "\"";
}

// The text form leaves out offsets and sizes, so that one changed organ shows in a diff as one
// changed line and not as every line after it.
void printOrganText(std::ostream &out, const DecodedOrgan &o, std::size_t index)
{
    // Organs are numbered from 1 by position, so index 0 prints as "organ 1".
    out << "  organ " << index + 1 << ": type " << o.type << " x=" << o.x << " y=" << o.y
        << " width=" << o.width << " height=" << o.height;
    // A zero slot id is left out of the text line, while the JSON form always writes slotId.
    if (o.slotId != 0) {
        out << " slot=" << o.slotId;
    }
    for (const DecodedValue &v : o.values) {
        out << " " << v.name << "="
            << (isColour(v.name)     ? hex(v.value, 4)
                : v.name == "packed" ? hex(v.value, 8)
                                     : std::to_string(v.value));
    }
    for (const DecodedText &t : o.texts) {
        out << " " << t.name << "=" << quotedText(t.gbk);
    }
    out << "\n";
    // Only dynamic-text organs print the longest-text value and the two state lists.
    if (o.type == organ::DynamicText) {
        out << "    longest state text: " << o.longestStateText << "\n";
        // One loop walks both lists, and the label is chosen by comparing the list's address.
        for (const auto *list : {&o.statesOne, &o.statesTwo}) {
            out << "    states " << (list == &o.statesOne ? "one" : "two") << ":";
            for (const DecodedState &s : *list) {
                // int{} makes the stream print the state value as a number even when its type is a
                // character type.
                out << " " << int{s.value} << "=" << quotedText(s.gbk);
            }
            out << "\n";
        }
    }
}

void printPageText(std::ostream &out, const DecodedPage &p, std::size_t index)
{
    // Blocks are numbered from 1 by position; p.number is the page number stored in the block and
    // need not match.
    out << "page block " << index + 1 << ": page " << p.number
        << " background=" << hex(p.background, 4) << "\n  counts:";
    // Only nonzero counts are printed, labelled by index plus one; e.g. counts[2] == 4 prints "
    // type3=4".
    for (std::size_t t = 0; t < p.counts.size(); ++t) {
        if (p.counts[t] != 0) {
            out << " type" << t + 1 << "=" << int{p.counts[t]};
        }
    }
    out << "\n  key jumps:";
    for (const std::uint8_t k : p.keyJumps) {
        out << " " << int{k};
    }
    out << "\n";
    // registerOffset is optional, and its line appears only when the block has one.
    if (p.registerOffset) {
        out << "  register offset: " << *p.registerOffset << "\n";
    }
    for (std::size_t i = 0; i < p.organs.size(); ++i) {
        printOrganText(out, p.organs[i], i);
    }
}

void printText(std::ostream &out, const DecodedImage &d)
{
    out << "image: " << d.size << " bytes\nheader:\n";
    for (const DecodedValue &v : d.header) {
        out << "  " << v.name << " = " << v.value << "\n";
    }
    out << "macro lines: " << d.macro.size() << "\n";
    for (std::size_t i = 0; i < d.macro.size(); ++i) {
        const DecodedMacroLine &m = d.macro[i];
        out << "  line " << i + 1 << ": code=" << int{m.code} << " kind=" << int{m.kind}
            << " a1=" << m.a1 << " a2=" << m.a2 << " a3=" << m.a3 << "\n";
    }
    out << "page blocks: " << d.pages.size() << "\n";
    for (std::size_t i = 0; i < d.pages.size(); ++i) {
        printPageText(out, d.pages[i], i);
    }
    out << "alarms: " << d.alarms.size() << "\n";
    for (std::size_t i = 0; i < d.alarms.size(); ++i) {
        out << "  alarm " << i + 1 << ": " << quotedText(d.alarms[i]) << "\n";
    }
    out << "pictures: " << d.pictures.size() << "\n";
    for (std::size_t i = 0; i < d.pictures.size(); ++i) {
        const DecodedPicture &p = d.pictures[i];
        // Pixels are reduced to an 8-digit hex digest, so equal pictures give equal lines.
        out << "  picture " << i + 1 << ": " << p.width << " x " << p.height << " pixels "
            << hex(pixelDigest(p), 8) << "\n";
    }
}

// JSON: a small writer of its own (the project has no JSON library); every text goes through
// jsonEscape.
void printValuesJson(std::ostream &out, const std::vector<DecodedValue> &values)
{
    out << "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Values print as plain decimals here, unlike the hex forms used in the text listing. The
        // separator is skipped before the first element.
        out << (i ? "," : "") << "\"" << values[i].name << "\":" << values[i].value;
    }
    out << "}";
}

void printStatesJson(std::ostream &out, const std::vector<DecodedState> &states)
{
    out << "[";
    for (std::size_t i = 0; i < states.size(); ++i) {
        out << (i ? "," : "") << "{\"value\":" << int{states[i].value}
            << ",\"text\":" << quotedText(states[i].gbk) << "}";
    }
    out << "]";
}

void printOrganJson(std::ostream &out, const DecodedOrgan &o)
{
    // Unlike the text form, the JSON form includes each organ's offset and size.
    out << "{\"type\":" << o.type << ",\"offset\":" << o.offset << ",\"size\":" << o.size
        << ",\"x\":" << o.x << ",\"y\":" << o.y << ",\"width\":" << o.width
        << ",\"height\":" << o.height << ",\"slotId\":" << o.slotId << ",\"values\":";
    printValuesJson(out, o.values);
    out << ",\"texts\":{";
    for (std::size_t i = 0; i < o.texts.size(); ++i) {
        out << (i ? "," : "") << "\"" << o.texts[i].name << "\":" << quotedText(o.texts[i].gbk);
    }
    out << "}";
    if (o.type == organ::DynamicText) {
        out << ",\"longestStateText\":" << o.longestStateText << ",\"statesOne\":";
        printStatesJson(out, o.statesOne);
        out << ",\"statesTwo\":";
        printStatesJson(out, o.statesTwo);
    }
    out << "}";
}

void printPageJson(std::ostream &out, const DecodedPage &p)
{
    out << "{\"offset\":" << p.offset << ",\"number\":" << p.number
        << ",\"background\":" << p.background << ",\"counts\":{";
    // The first flag decides whether a comma is due, because skipped zero counts leave gaps in t.
    bool first = true;
    for (std::size_t t = 0; t < p.counts.size(); ++t) {
        if (p.counts[t] != 0) {
            // Keys are the 1-based type number as a string; e.g. counts[2] == 4 gives "3":4.
            out << (first ? "" : ",") << "\"" << t + 1 << "\":" << int{p.counts[t]};
            first = false;
        }
    }
    out << "},\"keyJumps\":[";
    for (std::size_t k = 0; k < p.keyJumps.size(); ++k) {
        out << (k ? "," : "") << int{p.keyJumps[k]};
    }
    // A page without a register offset gets JSON null.
    out << "],\"registerOffset\":"
        << (p.registerOffset ? std::to_string(*p.registerOffset) : std::string("null"))
        << ",\"organs\":[";
    for (std::size_t i = 0; i < p.organs.size(); ++i) {
        out << (i ? "," : "");
        printOrganJson(out, p.organs[i]);
    }
    out << "]}";
}

void printJson(std::ostream &out, const DecodedImage &d)
{
    out << "{\"size\":" << d.size << ",\"pictureTableOffset\":" << d.pictureTableOffset
        << ",\"alarmTableOffset\":" << d.alarmTableOffset << ",\"header\":";
    printValuesJson(out, d.header);
    out << ",\"macro\":[";
    for (std::size_t i = 0; i < d.macro.size(); ++i) {
        const DecodedMacroLine &m = d.macro[i];
        out << (i ? "," : "") << "{\"code\":" << int{m.code} << ",\"kind\":" << int{m.kind}
            << ",\"a1\":" << m.a1 << ",\"a2\":" << m.a2 << ",\"a3\":" << m.a3 << "}";
    }
    out << "],\"pages\":[";
    for (std::size_t i = 0; i < d.pages.size(); ++i) {
        out << (i ? "," : "");
        printPageJson(out, d.pages[i]);
    }
    out << "],\"alarms\":[";
    for (std::size_t i = 0; i < d.alarms.size(); ++i) {
        out << (i ? "," : "") << quotedText(d.alarms[i]);
    }
    out << "],\"pictures\":[";
    for (std::size_t i = 0; i < d.pictures.size(); ++i) {
        const DecodedPicture &p = d.pictures[i];
        out << (i ? "," : "") << "{\"offset\":" << p.offset << ",\"width\":" << p.width
            << ",\"height\":" << p.height << ",\"digest\":" << pixelDigest(p) << "}";
    }
    out << "]}\n";
}

} // namespace

int runDecode(const std::vector<std::string> &argv)
{
    // Exactly one positional path is accepted, and a second positional is a usage error.
    const Args args(argv, {});
    const std::string &path = args.require(0, "IMAGE.bin");
    if (args.positional().size() > 1) {
        throw UsageError("unexpected argument \"" + args.positional()[1] + "\"");
    }
    // Raw argv is scanned, so any word starting with a dash other than --json is refused. A lone
    // "-" passes because the size must exceed 1.
    for (const std::string &a : argv) {
        if (a.size() > 1 && a[0] == '-' && a != "--json") {
            throw UsageError("unknown option " + a);
        }
    }
    const DecodeResult r = decodeImageFile(path);
    // A refused image prints its message on stderr and returns kExitRefused, leaving stdout empty.
    if (!r.ok()) {
        std::cerr << r.error.message << "\n";
        return kExitRefused;
    }
    // Printed whole at the end: a refused image never leaves half a listing on stdout.
    std::ostringstream out;
    if (args.flag("--json")) {
        printJson(out, *r.image);
    } else {
        printText(out, *r.image);
    }
    std::cout << out.str();
    return kExitOk;
}

} // namespace atelion::cli
