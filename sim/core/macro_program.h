#pragma once

#include "macro/macro_commands.h"
#include "sim/core/sim_memory.h"

#include <cstdint>
#include <span>
#include <vector>

// The clock macro as the panel runs it every 100 ms: the 8-byte lines of the image's macro
// block, executed on the first word device of Link 1.
namespace atelion::sim {

namespace macro_code {
inline constexpr int Add = 1;
inline constexpr int Sub = 2;
inline constexpr int Mul = 3;
inline constexpr int Div = 4;
inline constexpr int Mod = 5;
inline constexpr int Or = 6;
inline constexpr int And = 7;
inline constexpr int Xor = 8;
inline constexpr int Shl = 9;
inline constexpr int Shr = 10;
inline constexpr int Mov = 11;
inline constexpr int IfEqual = 15;
inline constexpr int IfNotEqual = 16;
inline constexpr int IfGreater = 17;
inline constexpr int IfGreaterOrEqual = 18;
inline constexpr int IfLess = 19;
inline constexpr int IfLessOrEqual = 20;
inline constexpr int Goto = kMacroGotoCode;
inline constexpr int Label = kMacroLabelCode;
inline constexpr int End = 29;
} // namespace macro_code

// The kind byte of a line: bit 0 double word, bit 1 signed, bits 2..4 operand 1..3 a register.
struct MacroInstruction
{
    std::uint8_t code = 0;
    std::uint8_t kind = 0;
    std::uint16_t a[3] = {0, 0, 0};

    bool doubleWord() const { return (kind & 1) != 0; }
    bool isSigned() const { return (kind & 2) != 0; }
    bool isRegister(int operand) const { return (kind & (4 << operand)) != 0; }
};

inline constexpr std::size_t kMacroLineBytes = 8;
// The registers the macro works on: the first word device of Link 1.
inline constexpr int kMacroDevice = 0;
// Steps one tick may take: a program that loops for ever is cut here and starts again from its
// first line at the next tick.
inline constexpr int kMaxMacroStepsPerTick = 100000;

// One instruction from its 8 bytes (code, kind, three little-endian words).
MacroInstruction decodeMacroLine(std::span<const std::uint8_t, kMacroLineBytes> bytes);
// The program of a whole image: empty unless the block's marker is intact and names 1..80
// lines that the image holds.
std::vector<MacroInstruction> readMacroBlock(std::span<const std::uint8_t> image);

struct MacroRun
{
    int steps = 0;
    bool cut = false;          // the step budget ran out (an endless loop)
    bool missingLabel = false; // a jump to a label the program does not have ended the run
};

// One tick: from the first line to END, the last line, or the step budget.
MacroRun runMacro(std::span<const MacroInstruction> program, SimMemory &memory,
                  int stepBudget = kMaxMacroStepsPerTick);

} // namespace atelion::sim
