/*
 * Decodes and runs a small macro program. readMacroBlock checks a six-byte marker at offset 150,
 * which carries the line count n twice. It then decodes n fixed-size lines starting at offset 156.
 * runMacro steps through the lines with a program counter: arithmetic codes read and write
 * kMacroDevice through SimMemory, and comparisons and Goto resume after the matching Label. End or
 * the step budget stops the run. Arithmetic carries each line's width and signedness.
 */
#include "sim/core/macro_program.h"

#include <limits>
#include <optional>

namespace atelion::sim {
namespace {

constexpr std::size_t kMarker = 150;
constexpr std::size_t kFirstLine = 156;
constexpr int kMaxLines = 80;
constexpr std::uint8_t kMarkEdge = 0x16;
constexpr std::uint8_t kMarkInner = 0xE9;

// Little-endian: the first byte is the low one.
std::uint16_t le16(const std::uint8_t *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The width and interpretation of one line's values.
struct Arithmetic
{
    bool dw;
    bool sign;

    // Sign-extends from the line's width: the word 0xFFFF reads -1 when signed and 65535 when
    // unsigned.
    std::int64_t fromRaw(std::uint32_t raw) const
    {
        if (dw) {
            return sign ? std::int64_t{static_cast<std::int32_t>(raw)} : std::int64_t{raw};
        }
        const auto w = static_cast<std::uint16_t>(raw);
        return sign ? std::int64_t{static_cast<std::int16_t>(w)} : std::int64_t{w};
    }
    std::uint32_t mask() const { return dw ? 0xFFFFFFFFu : 0xFFFFu; }
    int bits() const { return dw ? 32 : 16; }
};

std::int64_t operandValue(const MacroInstruction &in, int operand, const SimMemory &memory,
                          const Arithmetic &a)
{
    const std::uint16_t v = in.a[operand];
    if (!in.isRegister(operand)) {
        // A constant is one 16-bit word: negative only when the line is signed.
        return a.sign ? std::int64_t{static_cast<std::int16_t>(v)} : std::int64_t{v};
    }
    // A register operand is an address on kMacroDevice, read as one or two words depending on the
    // line's width.
    return a.fromRaw(a.dw ? memory.dword(kMacroDevice, v) : memory.word(kMacroDevice, v));
}

void store(const MacroInstruction &in, SimMemory &memory, const Arithmetic &a, std::int64_t value)
{
    if (!in.isRegister(0)) {
        return; // a constant target: nothing to write
    }
    // Cut to the line's width, so 70000 in a word stores 4464, and -1 stores 0xFFFF.
    const auto raw = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)) & a.mask();
    if (a.dw) {
        memory.setDword(kMacroDevice, in.a[0], raw);
    } else {
        memory.setWord(kMacroDevice, in.a[0], static_cast<std::uint16_t>(raw));
    }
}

// The result of codes 1..11, or nothing when the line leaves its target alone (division by 0).
std::optional<std::int64_t> compute(int code, std::int64_t x, std::int64_t y, const Arithmetic &a)
{
    // Bitwise codes and shifts work on the masked unsigned form, so a signed word of -1 becomes
    // 0xFFFF.
    const std::uint32_t ux = static_cast<std::uint32_t>(x) & a.mask();
    const std::uint32_t uy = static_cast<std::uint32_t>(y) & a.mask();
    switch (code) {
    case macro_code::Add: return x + y;
    case macro_code::Sub: return x - y;
    case macro_code::Mul: return x * y;
    // Division and remainder truncate toward zero: -7 / 2 gives -3 and -7 % 2 gives -1.
    case macro_code::Div: return y == 0 ? std::nullopt : std::optional<std::int64_t>(x / y);
    case macro_code::Mod: return y == 0 ? std::nullopt : std::optional<std::int64_t>(x % y);
    case macro_code::Or: return ux | uy;
    case macro_code::And: return ux & uy;
    case macro_code::Xor: return ux ^ uy;
    // A shift count of at least the width gives 0. Otherwise the bits pushed past the width are
    // cut in store, so a word 0x8001 shifted left by 1 stores 0x0002.
    case macro_code::Shl: return uy >= static_cast<std::uint32_t>(a.bits()) ? 0 : std::int64_t{ux} << uy;
    case macro_code::Shr: return uy >= static_cast<std::uint32_t>(a.bits()) ? 0 : std::int64_t{ux >> uy};
    // runMacro sets y equal to x for Mov, so operand 1 is copied to the target.
    case macro_code::Mov: return y;
    default: return std::nullopt;
    }
}

bool compare(int code, std::int64_t x, std::int64_t y)
{
    switch (code) {
    case macro_code::IfEqual: return x == y;
    case macro_code::IfNotEqual: return x != y;
    case macro_code::IfGreater: return x > y;
    case macro_code::IfGreaterOrEqual: return x >= y;
    case macro_code::IfLess: return x < y;
    case macro_code::IfLessOrEqual: return x <= y;
    default: return false;
    }
}

std::optional<std::size_t> findLabel(std::span<const MacroInstruction> program, std::uint16_t label)
{
    for (std::size_t i = 0; i < program.size(); ++i) {
        // The first Label with that number wins, and duplicates after it are never reached by a
        // jump.
        if (program[i].code == macro_code::Label && program[i].a[0] == label) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

MacroInstruction decodeMacroLine(std::span<const std::uint8_t, kMacroLineBytes> bytes)
{
    MacroInstruction in;
    // Layout: code byte, kind byte, then three little-endian 16-bit arguments at offsets 2, 4 and
    // 6.
    in.code = bytes[0];
    in.kind = bytes[1];
    for (int k = 0; k < 3; ++k) {
        in.a[k] = le16(bytes.data() + 2 + 2 * k);
    }
    return in;
}

std::vector<MacroInstruction> readMacroBlock(std::span<const std::uint8_t> image)
{
    if (image.size() < kFirstLine) {
        return {};
    }
    const std::uint8_t *m = image.data() + kMarker;
    const int n = m[2];
    // The count must appear at both 152 and 153, be between 1 and 80, and fit in the image with
    // all its lines. Any mismatch gives an empty program.
    if (m[0] != kMarkEdge || m[1] != kMarkInner || m[3] != n || m[4] != kMarkInner
        || m[5] != kMarkEdge || n < 1 || n > kMaxLines
        || image.size() < kFirstLine + kMacroLineBytes * static_cast<std::size_t>(n)) {
        return {};
    }
    std::vector<MacroInstruction> program;
    program.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::uint8_t *line = image.data() + kFirstLine + kMacroLineBytes * static_cast<std::size_t>(i);
        program.push_back(decodeMacroLine(std::span<const std::uint8_t, kMacroLineBytes>(line, kMacroLineBytes)));
    }
    return program;
}

MacroRun runMacro(std::span<const MacroInstruction> program, SimMemory &memory, int stepBudget)
{
    MacroRun run;
    std::size_t pc = 0;
    while (pc < program.size()) {
        // The budget is checked before each line, so a budget of 0 cuts at once with 0 steps.
        // Because steps start at 0 and only grow, a negative budget never matches.
        if (run.steps == stepBudget) {
            run.cut = true;
            return run;
        }
        ++run.steps;
        const MacroInstruction &in = program[pc];
        const Arithmetic a{in.doubleWord(), in.isSigned()};
        std::optional<std::uint16_t> jump;
        if (in.code >= macro_code::Add && in.code <= macro_code::Mov) {
            const std::int64_t x = operandValue(in, 1, memory, a);
            const std::int64_t y = in.code == macro_code::Mov ? x : operandValue(in, 2, memory, a);
            if (const auto result = compute(in.code, x, y, a)) {
                store(in, memory, a, *result);
            }
        } else if (in.code >= macro_code::IfEqual && in.code <= macro_code::IfLessOrEqual) {
            // Operands 0 and 1 are compared, and the label to jump to is argument 2.
            if (compare(in.code, operandValue(in, 0, memory, a), operandValue(in, 1, memory, a))) {
                jump = in.a[2];
            }
        } else if (in.code == macro_code::Goto) {
            jump = in.a[0];
        } else if (in.code == macro_code::End) {
            return run;
        }
        // Labels, unknown codes and conditions that do not hold just move to the next line.
        if (!jump) {
            ++pc;
            continue;
        }
        const std::optional<std::size_t> target = findLabel(program, *jump);
        // A jump to an absent label stops the run instead of continuing.
        if (!target) {
            run.missingLabel = true;
            return run;
        }
        // Execution resumes on the line after the label.
        pc = *target + 1;
    }
    return run;
}

} // namespace atelion::sim
