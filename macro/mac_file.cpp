/*
 * Converts a macro table to and from the .Mac byte layout: a header record first, then one 66-byte
 * record per line. encodeMacFile writes the header and then each line up to the last used one
 * through putLine. decodeMacFile checks the size, the header and every comment length before it
 * reads any line with getLine. It then checks each line's code and operand types against the
 * command set. Any refusal gives no table, the version-error message and a detail string for the
 * CLI.
 */
#include "macro/mac_file.h"

#include "macro/macro_commands.h"

#include <cstring>

namespace atelion {
namespace {

// Offsets inside one 66-byte record.
namespace rec {
constexpr std::size_t Code = 0;
constexpr std::size_t Bits = 1;
constexpr std::size_t A1t = 2;
constexpr std::size_t A1v = 4;
constexpr std::size_t A2t = 6;
constexpr std::size_t A2v = 8;
constexpr std::size_t A3t = 10;
constexpr std::size_t A3v = 12;
constexpr std::size_t CommentLength = 14;
constexpr std::size_t Comment = 15;
constexpr std::size_t Filler = Comment + kMacroCommentCapacity;
} // namespace rec
// The fixed offsets plus the comment capacity must fill the record exactly, which leaves one
// filler byte at offset 65.
static_assert(rec::Filler == 65);
static_assert(rec::Filler + 1 == kMacRecordSize);

void putU16(std::uint8_t *p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint16_t getU16(const std::uint8_t *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void putComment(std::uint8_t *record, std::string_view text)
{
    // Longer text is cut to the capacity, so the length byte never exceeds it and the copy stays
    // inside the record.
    const std::size_t n = std::min(text.size(), kMacroCommentCapacity);
    record[rec::CommentLength] = static_cast<std::uint8_t>(n);
    std::memcpy(record + rec::Comment, text.data(), n);
}

void putLine(std::uint8_t *r, const MacroLine &l)
{
    r[rec::Code] = l.code;
    r[rec::Bits] = l.bits;
    r[rec::A1t] = l.a1t;
    putU16(r + rec::A1v, l.a1v);
    r[rec::A2t] = l.a2t;
    putU16(r + rec::A2v, l.a2v);
    r[rec::A3t] = l.a3t;
    putU16(r + rec::A3v, l.a3v);
    putComment(r, l.comment);
}

MacroLine getLine(const std::uint8_t *r)
{
    MacroLine l;
    l.code = r[rec::Code];
    l.bits = r[rec::Bits];
    l.a1t = r[rec::A1t];
    l.a1v = getU16(r + rec::A1v);
    l.a2t = r[rec::A2t];
    l.a2v = getU16(r + rec::A2v);
    l.a3t = r[rec::A3t];
    l.a3v = getU16(r + rec::A3v);
    // decodeMacFile refuses any length above the capacity before this runs, so the copy stays
    // within the record.
    l.comment.assign(reinterpret_cast<const char *>(r + rec::Comment), r[rec::CommentLength]);
    return l;
}

MacFileResult refuse(std::string detail)
{
    return {std::nullopt, Message{"文件版本错误 ！", "File version error!"}, std::move(detail)};
}

// Whether operand `index` (1..3) of a line may hold `type`: no undefined bits, and for an
// operand the command has, a kind (constant or register) the command allows there.
bool operandDefined(int code, int index, std::uint8_t type)
{
    // For example, GOTO (25) allows only a constant in operand 1, so type 0x01 (register) is
    // refused there and 0x00 passes; any type with 0x02 or 0x04 set is refused for any operand.
    if ((type & kOperandUndefinedBits) != 0) {
        return false;
    }
    const OperandKinds kinds = allowedKinds(code, index);
    if (!kinds.constant && !kinds.registerKind) {
        return true; // the command has no such operand
    }
    return (type & kOperandRegister) != 0 ? kinds.registerKind : kinds.constant;
}

// The refusal of a line whose code or operand kinds the command set does not define. Empty lines
// are neither shown nor compiled, so what they hold does not matter.
std::optional<MacFileResult> refuseUndefined(const MacroLine &l, std::size_t number)
{
    const std::string at = "L# " + std::to_string(number) + ", ";
    if (l.code != 0 && macroCommand(l.code) == nullptr) {
        const std::string code = std::to_string(l.code);
        return MacFileResult{std::nullopt,
                             {at + "指令代码 " + code + " 未定义！",
                              at + "command code " + code + " is not defined!"},
                             "line " + std::to_string(number) + " has the code " + code};
    }
    const std::uint8_t types[] = {l.a1t, l.a2t, l.a3t};
    // The loop condition skips every operand check for code 0, the empty line.
    for (int i = 1; i <= 3 && l.code != 0; ++i) {
        const std::uint8_t type = types[i - 1];
        if (!operandDefined(l.code, i, type)) {
            const std::string operand = "A" + std::to_string(i);
            return MacFileResult{std::nullopt,
                                 {at + operand + " 的种类未定义！",
                                  at + "the kind of " + operand + " is not defined!"},
                                 "line " + std::to_string(number) + ": " + operand +
                                     " has the type " + std::to_string(type)};
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::uint8_t> encodeMacFile(const MacroTable &table)
{
    const int last = lastUsedLine(table);
    std::vector<std::uint8_t> bytes(kMacRecordSize * static_cast<std::size_t>(last + 2), 0);
    putU16(bytes.data() + rec::A1v, kMacHeaderValue);
    putComment(bytes.data(), kMacHeaderText);
    for (int i = 0; i <= last; ++i) {
        putLine(bytes.data() + kMacRecordSize * static_cast<std::size_t>(i + 1),
                table[static_cast<std::size_t>(i)]);
    }
    return bytes;
}

MacFileResult decodeMacFile(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kMacRecordSize) {
        return refuse("the file is shorter than its header record");
    }
    if (bytes.size() % kMacRecordSize != 0) {
        return refuse("the file is not a whole number of 66-byte records");
    }
    // For example, 6666 bytes are 101 records, so lines is 100.
    const std::size_t lines = bytes.size() / kMacRecordSize - 1;
    if (lines > static_cast<std::size_t>(kMacroLineCount)) {
        return refuse("the file holds " + std::to_string(lines) + " lines, more than 100");
    }
    const std::uint8_t *header = bytes.data();
    // The view is capped at the capacity so that a damaged length byte cannot reach past the
    // record; the exact length is compared just below.
    const std::string_view headerText(
        reinterpret_cast<const char *>(header + rec::Comment),
        std::min<std::size_t>(header[rec::CommentLength], kMacroCommentCapacity));
    if (getU16(header + rec::A1v) != kMacHeaderValue || headerText != kMacHeaderText ||
        header[rec::CommentLength] != std::strlen(kMacHeaderText)) {
        return refuse("the header record is not that of a macro file");
    }
    // All comment lengths are checked before any line is read, so getLine never copies past its
    // record.
    for (std::size_t i = 1; i <= lines; ++i) {
        if (bytes[i * kMacRecordSize + rec::CommentLength] > kMacroCommentCapacity) {
            return refuse("line " + std::to_string(i) + " has a comment longer than 50 bytes");
        }
    }
    MacroTable table;
    // Lines are decoded in order, and the first undefined code or operand kind ends the decode;
    // table lines beyond the file's count keep their default-constructed value.
    for (std::size_t i = 1; i <= lines; ++i) {
        table[i - 1] = getLine(bytes.data() + i * kMacRecordSize);
        if (auto refused = refuseUndefined(table[i - 1], i)) {
            return *refused;
        }
    }
    return {table, {}, {}};
}

} // namespace atelion
