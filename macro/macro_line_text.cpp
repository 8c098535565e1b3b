/*
 * Builds the display text of one macro line. body chooses a layout by command code and fills it
 * with the three operands that operandText renders, and optionSuffix appends the options for the
 * codes that carry them. Arithmetic codes 1..10 and compare codes 15..20 pick their operator from
 * a table by their offset from the first code of their range.
 */
#include "macro/macro_line_text.h"

#include "macro/macro_commands.h"

#include <array>

namespace atelion {
namespace {

constexpr std::array<const char *, 10> kArithmetic{"+", "-", "x", "/", "%", "|", "&", "^", "<<", ">>"};
// Each entry carries its own spacing, and ">" and "<" are padded so they take as many columns as
// the two-character operators.
constexpr std::array<const char *, 6> kCompare{" == ", " != ", " >  ", " >= ", " <  ", " <= "};
constexpr const char *kThenLabel = " THEN  GOTO  LABEL ";

std::string optionSuffix(const MacroLine &l)
{
    // Only codes 1..11 and 15..22 show options. Any other code, or a line whose bits are 0, gets
    // no suffix. For example, code 3 with both flags set gives " ( Signed DW )".
    if (l.bits == 0 || !((l.code >= 1 && l.code <= 11) || (l.code >= 15 && l.code <= 22))) {
        return {};
    }
    std::string s = " ( ";
    if (l.bits & kMacroBitSigned) {
        s += "Signed ";
    }
    if (l.bits & kMacroBitDw) {
        s += "DW ";
    }
    return s + ")";
}

std::string body(const MacroLine &l, const MacroRegisterKind &kind)
{
    // The signed flag affects constants only, because operandText ignores it for register
    // operands.
    const bool sign = (l.bits & kMacroBitSigned) != 0;
    const std::string a1 = operandText(l.a1t, l.a1v, sign, kind);
    const std::string a2 = operandText(l.a2t, l.a2v, sign, kind);
    const std::string a3 = operandText(l.a3t, l.a3v, sign, kind);
    const int c = l.code;
    if (c >= 1 && c <= 10) {
        // Example: code 2 selects index 1, so the text is a1 + " = " + a2 + " - " + a3.
        return a1 + " = " + a2 + " " + kArithmetic[static_cast<std::size_t>(c - 1)] + " " + a3;
    }
    if (c >= 15 && c <= 20) {
        return "IF  " + a1 + kCompare[static_cast<std::size_t>(c - 15)] + a2 + kThenLabel + a3;
    }
    switch (c) {
    case 11: return a1 + " = " + a2;
    case 12: return "BMOV( " + a1 + ", " + a2 + ", " + a3 + " )";
    case 13: return "FILL( " + a1 + ", " + a2 + ", " + a3 + " )";
    case 14: return "CHR( " + a1 + ", \"" + l.comment + "\" )";
    case 21: return "IF ( " + a1 + " & " + a2 + " )" + " ==" + " 0" + kThenLabel + a3;
    case 22: return "IF ( " + a1 + " & " + a2 + " )" + " !=" + " 0" + kThenLabel + a3;
    case 23: return "IF " + a1 + " == ON  THEN  GOTO  LABEL " + a2;
    case 24: return "IF " + a1 + " == OFF THEN  GOTO  LABEL " + a2;
    case 25: return "GOTO  LABEL  " + a1;
    case 26: return "LABEL  " + a1;
    case 27: return "CALL  Sub-macro #" + a1;
    case 28: return "RET";
    case 29: return "END";
    case 30: return "SETB  " + a1;
    case 31: return "CLRB  " + a1;
    case 32: return "INVB  " + a1;
    case 33: return a1 + " == TIMETICK()";
    case 34: return "#" + l.comment;
    case 35: return "TXD( " + a1 + ", " + a2 + ")";
    case 36: return "RXD( " + a1 + ", " + a2 + ")";
    case 37: return "STR( " + a1 + ", " + a2 + ", " + a3 + " )";
    default: return {};
    }
}

} // namespace

// A register operand starts with the kind's name, so register 100 of the default kind shows
// "D100". A signed constant reinterprets the 16-bit pattern, so 0xFFFF shows as -1 rather than
// 65535.
std::string operandText(std::uint8_t type, std::uint16_t value, bool signedValue,
                        const MacroRegisterKind &kind)
{
    const bool isRegister = (type & kOperandRegister) != 0;
    std::string text = isRegister ? kind.name : std::string();
    if (!isRegister && signedValue) {
        text += std::to_string(static_cast<std::int16_t>(value));
    } else {
        text += std::to_string(value);
    }
    // The bit number is the four bits at kOperandBitShift, written as one hex digit, so bit 12
    // gives ".C". The suffix is left out when both low two type bits are set.
    if ((type & kOperandBit) != 0 && (type & 0x03) != 0x03) {
        constexpr const char *kHex = "0123456789ABCDEF";
        text += '.';
        text += kHex[(type >> kOperandBitShift) & 0x0F];
    }
    return text;
}

std::string macroLineText(const MacroLine &line, const MacroRegisterKind &kind)
{
    return body(line, kind) + optionSuffix(line);
}

} // namespace atelion
