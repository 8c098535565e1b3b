/*
 * Holds the fixed table of macro commands and answers questions about a code from it: the lookup
 * itself, which DW and signed options apply, and which operand kinds each position allows. Entries
 * sit at index code - 1, which the compile-time check enforces, so macroCommand can index the
 * table directly after a range test. The editor and the file reader use allowedKinds and
 * keepsRegisterKind to decide and check operand kinds.
 */
#include "macro/macro_commands.h"

#include <array>

namespace atelion {
namespace {

using enum OptionUse;

// clang-format off
constexpr std::array<MacroCommand, kMacroLastCode> kCommands{{
    {1, "ADD", "A1 = A2 + A3", 3, Both, true},
    {2, "SUB", "A1 = A2 - A3", 3, Both, true},
    {3, "MUL", "A1 = A2 x A3", 3, Both, true},
    {4, "DIV", "A1 = A2 / A3", 3, Both, true},
    {5, "MOD", "A1 = A2 % A3", 3, Both, true},
    {6, "OR", "A1 = A2 | A3", 3, DwOnly, true},
    {7, "AND", "A1 = A2 & A3", 3, DwOnly, true},
    {8, "XOR", "A1 = A2 ^ A3", 3, DwOnly, true},
    {9, "SHL", "A1 = A2 << A3", 3, DwOnly, true},
    {10, "SHR", "A1 = A2 >> A3", 3, DwOnly, true},
    {11, "MOV", "A1 = A2", 2, DwOnly, true},
    {12, nullptr, "BMOV(A1,A2,A3)", 3, None, false},
    {13, nullptr, "FILL(A1,A2,A3)", 3, None, false},
    {14, nullptr, "CHR(A1,\"A2\")", 2, None, false},
    {15, "IF ==", "IF A1  == A2 THEN GOTO LABEL A3", 3, Both, true},
    {16, "IF !=", "IF A1  != A2 THEN GOTO LABEL A3", 3, Both, true},
    {17, "IF >", "IF A1  >  A2 THEN GOTO LABEL A3", 3, Both, true},
    {18, "IF >=", "IF A1  >= A2 THEN GOTO LABEL A3", 3, Both, true},
    {19, "IF <", "IF A1  <  A2 THEN GOTO LABEL A3", 3, Both, true},
    {20, "IF <=", "IF A1  <= A2 THEN GOTO LABEL A3", 3, Both, true},
    {21, nullptr, "IF(A1 & A2) == 0 THEN GOTO LABEL A3", 3, DwOnly, false},
    {22, nullptr, "IF(A1 & A2) != 0 THEN GOTO LABEL A3", 3, DwOnly, false},
    {23, nullptr, "IF A1 == ON  THEN GOTO LABEL A2", 2, None, false},
    {24, nullptr, "IF A1 == OFF THEN GOTO LABEL A2", 2, None, false},
    {25, "GOTO", "GOTO LABEL A1", 1, None, true},
    {26, "LABEL", "LABEL A1", 1, None, true},
    {27, nullptr, "CALL  Sub-macro #A1", 1, None, false},
    {28, nullptr, "RET", 0, None, false},
    {29, "END", "END", 0, None, true},
    {30, nullptr, "SETB A1", 1, None, false},
    {31, nullptr, "CLRB A1", 1, None, false},
    {32, nullptr, "INVB A1", 1, None, false},
    {33, nullptr, "A1 = TIMETICK()", 1, DwForced, false},
    {34, "Comment", "#A1", 0, None, false},
    {35, nullptr, "TXD(A1,A2)", 2, None, false},
    {36, nullptr, "RXD(A1,A2)", 2, None, false},
    {37, nullptr, "STR(A1,A2,A3)", 3, None, false},
}};
// clang-format on

constexpr bool codesInOrder()
{
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (kCommands[i].code != static_cast<int>(i) + 1) {
            return false;
        }
    }
    return true;
}
static_assert(codesInOrder());

} // namespace

const MacroCommand *macroCommand(int code)
{
    if (code < kMacroFirstCode || code > kMacroLastCode) {
        return nullptr;
    }
    return &kCommands[static_cast<std::size_t>(code - 1)];
}

bool dwAvailable(int code)
{
    const MacroCommand *c = macroCommand(code);
    // DW is offered for DwOnly, Both and DwForced commands, while signed is offered only for Both.
    return c != nullptr && c->options != None;
}

bool signedAvailable(int code)
{
    const MacroCommand *c = macroCommand(code);
    return c != nullptr && c->options == Both;
}

OperandKinds allowedKinds(int code, int index)
{
    const MacroCommand *c = macroCommand(code);
    // An operand position out of range, including every position of a zero-operand command such as
    // END, gives both kinds false.
    if (c == nullptr || index < 1 || index > c->operands) {
        return {};
    }
    constexpr OperandKinds kEither{true, true};
    constexpr OperandKinds kConstant{true, false};
    constexpr OperandKinds kRegister{false, true};
    // BMOV takes registers in A1 and A2, and either kind in A3.
    if (code == 12) {
        return index == 3 ? kEither : kRegister;
    }
    // Conditional jumps compare either kind, but the label in A3 must be a constant.
    if (code >= 15 && code <= 22) {
        return index == 3 ? kConstant : kEither;
    }
    // Codes 23 and 24 and SETB, CLRB and INVB need a register in A1; the label of 23 and 24 is a
    // constant.
    if (code == 23 || code == 24 || (code >= 30 && code <= 32)) {
        return index == 1 ? kRegister : kConstant;
    }
    if (code >= 25 && code <= 27) {
        return kConstant;
    }
    // All other commands, such as arithmetic and MOV, take a register in A1 and either kind in A2
    // and A3.
    return index == 1 ? kRegister : kEither;
}

bool keepsRegisterKind(int code, int index, bool wasRegister)
{
    const OperandKinds kinds = allowedKinds(code, index);
    // For example, changing ADD with a register A3 to IF == (15) turns A3 into a constant, because
    // that position allows only constants there; a constant A2 stays a constant.
    if (wasRegister ? kinds.registerKind : kinds.constant) {
        return wasRegister;
    }
    return kinds.registerKind;
}

} // namespace atelion
