/*
 * Checks what the user types for one operand against the range that its command and kind allow.
 * operandRange picks the range, enterOperand parses and tests the text, and rangeMessage words a
 * refusal in Chinese and English.
 */
#include "macro/macro_operand.h"

#include "macro/macro_commands.h"

#include <charconv>

namespace atelion {
namespace {

constexpr OperandRange kSignedConstant{-32768, 32767};
constexpr OperandRange kSubMacroNumber{1, 16};
constexpr OperandRange kUnsignedConstant{0, 65535};
constexpr int kCallCode = 27;

std::string rangeText(const OperandRange &r)
{
    return std::to_string(r.low) + " ~ " + std::to_string(r.high);
}

Message rangeMessage(bool isRegister, const OperandRange &r, const MacroRegisterKind &kind)
{
    if (isRegister) {
        return {kind.name + " 记忆体范围: " + rangeText(r) + " ！",
                kind.name + " register range: " + rangeText(r) + " !"};
    }
    return {"K 常数范围: " + rangeText(r) + " ！", "K constant range: " + rangeText(r) + " !"};
}

} // namespace

OperandRange operandRange(int code, bool isRegister, const MacroRegisterKind &kind)
{
    // A register is bounded only by the kind's maximum, whatever the command. A constant gets the
    // signed range where the command allows signed values, 1..16 for CALL, and 0..65535 otherwise.
    if (isRegister) {
        return {0, kind.maximum};
    }
    if (signedAvailable(code)) {
        return kSignedConstant;
    }
    if (code == kCallCode) {
        return kSubMacroNumber;
    }
    return kUnsignedConstant;
}

std::string operandRangeLabel(int code, bool isRegister, const MacroRegisterKind &kind)
{
    return "( " + rangeText(operandRange(code, isRegister, kind)) + " )";
}

OperandEntry enterOperand(int code, bool isRegister, std::string_view text,
                          const MacroRegisterKind &kind)
{
    const Message notANumber{"不是有效的常数 ！", "Not a valid constant!"};
    long long value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars must consume the whole text, so "12a" or " 5" is refused. An empty text, or one
    // longer than the entry field, is refused too.
    if (text.empty() || text.size() > kOperandEntryLength || ec != std::errc() || ptr != end) {
        return {false, 0, notANumber};
    }
    const OperandRange range = operandRange(code, isRegister, kind);
    if (value < range.low || value > range.high) {
        return {false, 0, rangeMessage(isRegister, range, kind)};
    }
    // A negative value keeps its two's complement pattern, so -1 becomes 0xFFFF.
    return {true, static_cast<std::uint16_t>(value), {}};
}

} // namespace atelion
