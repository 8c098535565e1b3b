#pragma once

#include "model/message.h"

#include <cstdint>
#include <string>
#include <string_view>

// Entry of one macro operand: its allowed range and the checks of the typed value.
namespace atelion {

// The register kind of the macro: the first word device of the Link 1 protocol.
struct MacroRegisterKind
{
    std::string name = "D"; // shown before register numbers
    long long maximum = 65535;
};

inline constexpr std::size_t kOperandEntryLength = 7; // characters of the value field

struct OperandRange
{
    long long low = 0;
    long long high = 0;
};

// The range of a constant (isRegister false) or register operand of `code`.
OperandRange operandRange(int code, bool isRegister, const MacroRegisterKind &kind);
// The range label of the operand panel: "( -32768 ~ 32767 )".
std::string operandRangeLabel(int code, bool isRegister, const MacroRegisterKind &kind);

struct OperandEntry
{
    bool ok = false;
    std::uint16_t value = 0; // negative constants as 16-bit two's complement
    Message message;         // why the value was refused
};

// Checks a typed value (digits and '-', at most 7 characters) for operand of `code`.
OperandEntry enterOperand(int code, bool isRegister, std::string_view text,
                          const MacroRegisterKind &kind);

} // namespace atelion
