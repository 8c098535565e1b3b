/*
 * Writes the clock macro into the image's fixed macro area by patching, so the image must already
 * reach past it. Lines whose code the panel runs are packed one after another into 8-byte slots.
 * The marker is written last, and only when every qualifying line fits.
 */
#include "compiler/macro_block.h"

#include "compiler/device_image.h"

namespace atelion {
namespace {

constexpr std::uint8_t kMarkerEdge[] = {0x16, 0xE9};

bool runsOnPanel(int code)
{
    return (code >= 1 && code <= 11) || (code >= 15 && code <= 20) || code == 25 || code == 26
           || code == 29;
}

// Only the constant/register kind of each operand is encoded; bit operands and comments are not.
std::uint32_t kindByte(const MacroLine &line)
{
    // Bits 0-1 carry the line's bits field and bits 2-4 the kind flags of operands 1-3; for
    // example, bits 2, a1t 1 and a3t 1 give 2 + 4 + 16 = 22.
    return (line.bits & 3u) + (line.a1t & 1u) * 4 + (line.a2t & 1u) * 8 + (line.a3t & 1u) * 16;
}

} // namespace

std::optional<Message> encodeMacroBlock(ImageWriter &out, const MacroTable &table)
{
    int written = 0;
    bool tooMany = false;
    const int last = lastUsedLine(table);
    for (int i = 0; i <= last; ++i) {
        const MacroLine &line = table[static_cast<std::size_t>(i)];
        if (!runsOnPanel(line.code)) {
            continue;
        }
        // Stopping at the 81st qualifying line leaves the first 80 lines patched but without a
        // marker.
        if (written == image::MaxMacroLines) {
            tooMany = true;
            break;
        }
        // Slot n lies at 156 + 8n, so the last slot, 79, spans bytes 788..795.
        const std::size_t at = image::MacroLines + image::MacroLineSize * static_cast<std::size_t>(written);
        out.patchU8(at, line.code);
        out.patchU8(at + 1, kindByte(line));
        out.patchU16(at + 2, line.a1v);
        out.patchU16(at + 4, line.a2v);
        out.patchU16(at + 6, line.a3v);
        ++written;
    }
    if (tooMany) {
        return Message{"宏程序代码行数超过 80 ！\r已放弃生成宏指令 ！",
                       "The macro program has more than 80 lines!\rNo macro instructions were generated!"};
    }
    if (written > 0) {
        const auto n = static_cast<std::uint32_t>(written);
        const std::uint32_t marker[] = {kMarkerEdge[0], kMarkerEdge[1], n, n, kMarkerEdge[1], kMarkerEdge[0]};
        for (std::size_t k = 0; k < 6; ++k) {
            out.patchU8(image::MacroMarker + k, marker[k]);
        }
    }
    return std::nullopt;
}

std::optional<Message> writeMacroBlock(ImageWriter &out, const std::filesystem::path &project)
{
    const MacroLoadResult saved = loadMacroTable(project);
    return encodeMacroBlock(out, saved.table);
}

} // namespace atelion
