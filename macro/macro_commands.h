#pragma once

#include <cstdint>

// The macro command set: codes 1..37, their operands, options and where they are offered.
namespace atelion {

inline constexpr int kMacroFirstCode = 1;
inline constexpr int kMacroLastCode = 37;
inline constexpr int kMacroCommentCode = 34;
inline constexpr int kMacroChrCode = 14;
inline constexpr int kMacroLabelCode = 26;
inline constexpr int kMacroGotoCode = 25;

// Bits of MacroLine::bits.
inline constexpr std::uint8_t kMacroBitDw = 0x01;
inline constexpr std::uint8_t kMacroBitSigned = 0x02;

// Bits of an operand type byte (a1t, a2t, a3t).
inline constexpr std::uint8_t kOperandRegister = 0x01; // clear: constant (K)
inline constexpr std::uint8_t kOperandBit = 0x08;      // bits 4..7: the bit number
inline constexpr int kOperandBitShift = 4;
inline constexpr std::uint8_t kOperandUndefinedBits = 0x06; // no kind uses them

enum class OptionUse : std::uint8_t { None, DwOnly, Both, DwForced };

struct MacroCommand
{
    int code = 0;
    const char *panelName = nullptr; // nullptr: not offered by the command panel
    const char *templateText = nullptr;
    int operands = 0; // 0..3
    OptionUse options = OptionUse::None;
    bool compiled = false; // written into the download image
};

// The command of a code 1..37, nullptr otherwise.
const MacroCommand *macroCommand(int code);

bool dwAvailable(int code);
bool signedAvailable(int code);

struct OperandKinds
{
    bool constant = false;
    bool registerKind = false;
};

// Which kinds operand `index` (1..3) of `code` may take; both false when it has no such operand.
OperandKinds allowedKinds(int code, int index);

// The kind an operand keeps after the command changed: its own when still allowed, else
// register when allowed, else constant.
bool keepsRegisterKind(int code, int index, bool wasRegister);

} // namespace atelion
