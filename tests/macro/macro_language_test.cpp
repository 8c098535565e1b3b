/*
 * Checks the macro language definitions with tables of cases. It covers how macroLineText renders
 * each command code with its operands and option bits, and which operand kinds each code and
 * operand index accept. It also covers how typed operand text is parsed against each code's range,
 * and which codes the command panel shows and the image compiles. The line helper fills a
 * MacroLine in field order, and operands left unspecified default to type 0 with value 0. Refusal
 * messages are compared in their Chinese form.
 */
#include "macro/macro_commands.h"
#include "macro/macro_line_text.h"
#include "macro/macro_operand.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

// Operand type 0 prints as a plain number; kOperandRegister prints with the register prefix, D by
// default.
constexpr std::uint8_t K = 0;
constexpr std::uint8_t D = kOperandRegister;

// Arguments follow MacroLine's field order except bits and comment, which come last so that most
// cases can leave them out.
MacroLine line(int code, std::uint8_t a1t, std::uint16_t a1v, std::uint8_t a2t = 0,
               std::uint16_t a2v = 0, std::uint8_t a3t = 0, std::uint16_t a3v = 0,
               std::uint8_t bits = 0, std::string comment = {})
{
    return MacroLine{static_cast<std::uint8_t>(code), bits, a1t, a1v, a2t, a2v, a3t, a3v,
                     std::move(comment)};
}

TEST(MacroLineText, EveryCode)
{
    struct Case
    {
        const char *name;
        MacroLine line;
        const char *text;
    };
    // The one-character comparisons ">" and "<" are followed by two spaces so that they line up
    // with "==" and ">=". A constant with the signed bit set prints as a negative value: 0xFFFB is
    // 65531, which is 65536 - 5, so it prints -5. A register number is never shown signed, and
    // options only print for codes that offer them.
    const Case cases[] = {
        {"empty", line(0, K, 0), ""},
        {"ADD", line(1, D, 10, D, 11, K, 5), "D10 = D11 + 5"},
        {"SUB", line(2, D, 1, K, 2, D, 3), "D1 = 2 - D3"},
        {"MUL", line(3, D, 1, D, 2, D, 3), "D1 = D2 x D3"},
        {"DIV", line(4, D, 1, D, 2, D, 3), "D1 = D2 / D3"},
        {"MOD", line(5, D, 1, D, 2, D, 3), "D1 = D2 % D3"},
        {"OR", line(6, D, 1, D, 2, D, 3), "D1 = D2 | D3"},
        {"AND", line(7, D, 1, D, 2, D, 3), "D1 = D2 & D3"},
        {"XOR", line(8, D, 1, D, 2, D, 3), "D1 = D2 ^ D3"},
        {"SHL", line(9, D, 1, D, 2, K, 3), "D1 = D2 << 3"},
        {"SHR", line(10, D, 1, D, 2, K, 3), "D1 = D2 >> 3"},
        {"MOV", line(11, D, 1, K, 40000), "D1 = 40000"},
        {"BMOV", line(12, D, 1, D, 2, K, 3), "BMOV( D1, D2, 3 )"},
        {"FILL", line(13, D, 1, K, 2, K, 3), "FILL( D1, 2, 3 )"},
        {"CHR", line(14, D, 7, K, 0, K, 0, 0, "tea"), "CHR( D7, \"tea\" )"},
        {"IF ==", line(15, D, 1, K, 2, K, 3), "IF  D1 == 2 THEN  GOTO  LABEL 3"},
        {"IF !=", line(16, D, 1, K, 2, K, 3), "IF  D1 != 2 THEN  GOTO  LABEL 3"},
        {"IF >", line(17, D, 1, K, 2, K, 3), "IF  D1 >  2 THEN  GOTO  LABEL 3"},
        {"IF >=", line(18, D, 1, K, 2, K, 3), "IF  D1 >= 2 THEN  GOTO  LABEL 3"},
        {"IF <", line(19, D, 1, K, 2, K, 3), "IF  D1 <  2 THEN  GOTO  LABEL 3"},
        {"IF <=", line(20, D, 1, K, 2, K, 3), "IF  D1 <= 2 THEN  GOTO  LABEL 3"},
        {"IF & == 0", line(21, D, 1, K, 4, K, 3), "IF ( D1 & 4 ) == 0 THEN  GOTO  LABEL 3"},
        {"IF & != 0", line(22, D, 1, K, 4, K, 3), "IF ( D1 & 4 ) != 0 THEN  GOTO  LABEL 3"},
        {"IF ON", line(23, D, 1, K, 2), "IF D1 == ON  THEN  GOTO  LABEL 2"},
        {"IF OFF", line(24, D, 1, K, 2), "IF D1 == OFF THEN  GOTO  LABEL 2"},
        {"GOTO", line(25, K, 5), "GOTO  LABEL  5"},
        {"LABEL", line(26, K, 5), "LABEL  5"},
        {"CALL", line(27, K, 16), "CALL  Sub-macro #16"},
        {"RET", line(28, K, 0), "RET"},
        {"END", line(29, K, 0), "END"},
        {"SETB", line(30, D, 4), "SETB  D4"},
        {"CLRB", line(31, D, 4), "CLRB  D4"},
        {"INVB", line(32, D, 4), "INVB  D4"},
        {"TIMETICK", line(33, D, 20, K, 0, K, 0, kMacroBitDw), "D20 == TIMETICK()"},
        {"comment", line(34, K, 0, K, 0, K, 0, 0, "\xB2\xE8 start"), "#\xB2\xE8 start"},
        {"TXD", line(35, D, 1, K, 8), "TXD( D1, 8)"},
        {"RXD", line(36, D, 1, D, 8), "RXD( D1, D8)"},
        {"STR", line(37, D, 1, D, 2, K, 3), "STR( D1, D2, 3 )"},
        {"options shown", line(1, D, 10, D, 11, K, 5, kMacroBitDw | kMacroBitSigned),
         "D10 = D11 + 5 ( Signed DW )"},
        {"DW only", line(11, D, 1, D, 2, K, 0, kMacroBitDw), "D1 = D2 ( DW )"},
        {"signed constant", line(1, D, 1, D, 2, K, 0xFFFB, kMacroBitSigned),
         "D1 = D2 + -5 ( Signed )"},
        {"register never signed", line(1, D, 65535, D, 2, K, 1, kMacroBitSigned),
         "D65535 = D2 + 1 ( Signed )"},
        {"unsigned without the option", line(11, D, 1, K, 0xFFFB), "D1 = 65531"},
        {"bit operand", line(30, D | kOperandBit | (0xB << kOperandBitShift), 4), "SETB  D4.B"},
        {"options ignored outside 1..11, 15..22", line(33, D, 20, K, 0, K, 0, kMacroBitDw),
         "D20 == TIMETICK()"},
        {"unknown code", line(99, D, 1), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Unknown codes and empty lines both render as an empty string rather than failing.
        EXPECT_EQ(macroLineText(c.line), c.text);
    }
    // The second argument supplies the register prefix and its highest number, so "R" replaces "D"
    // in the text.
    EXPECT_EQ(macroLineText(line(11, D, 1, K, 2), {"R", 4095}), "R1 = 2");
}

TEST(MacroOperand, KindsPerCode)
{
    struct Case
    {
        const char *name;
        int code;
        int index;
        bool constant;
        bool registerKind;
    };
    const Case cases[] = {
        {"ADD A1 register only", 1, 1, false, true},
        {"ADD A3 either", 1, 3, true, true},
        {"MOV has no A3", 11, 3, false, false},
        {"BMOV A2 register only", 12, 2, false, true},
        {"BMOV A3 either", 12, 3, true, true},
        {"IF A1 either", 15, 1, true, true},
        {"IF label constant only", 20, 3, true, false},
        {"IF & label constant only", 22, 3, true, false},
        {"IF ON bit register only", 23, 1, false, true},
        {"IF OFF label constant", 24, 2, true, false},
        {"SETB register only", 30, 1, false, true},
        {"GOTO constant only", 25, 1, true, false},
        {"CALL constant only", 27, 1, true, false},
        {"END has none", 29, 1, false, false},
        {"comment has none", 34, 1, false, false},
        {"CHR A1 register", 14, 1, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Operand index counts from 1. Neither kind allowed means the code has no such operand.
        const OperandKinds k = allowedKinds(c.code, c.index);
        EXPECT_EQ(k.constant, c.constant);
        EXPECT_EQ(k.registerKind, c.registerKind);
    }
    // The result says whether the operand ends up a register after the code changes. For GOTO A1
    // only constants are allowed, so true becomes false. For ADD A1 only registers are allowed, so
    // false becomes true. ADD A3 allows both, so false stays false.
    EXPECT_TRUE(keepsRegisterKind(25, 1, true) == false); // GOTO: only constants remain
    EXPECT_TRUE(keepsRegisterKind(1, 1, false));           // ADD A1: constant no longer allowed
    EXPECT_FALSE(keepsRegisterKind(1, 3, false));          // still allowed: kept
}

TEST(MacroOperand, RangesAndMessages)
{
    const MacroRegisterKind kind{"D", 4095};
    struct Case
    {
        const char *name;
        int code;
        bool isRegister;
        const char *text;
        bool ok;
        std::uint16_t value;
        const char *message;
    };
    // ADD and the IF comparisons take -32768 to 32767 and store the 16-bit pattern, so -32768
    // becomes 0x8000. MOV takes 0 to 65535 and CALL takes 1 to 16. A register number runs from 0
    // to the kind's maximum, 4095 here. Text longer than seven characters is refused even when it
    // is numeric.
    const Case cases[] = {
        {"40000 refused for ADD", 1, false, "40000", false, 0, "K 常数范围: -32768 ~ 32767 ！"},
        {"40000 accepted for MOV", 11, false, "40000", true, 40000, ""},
        {"negative for ADD", 1, false, "-32768", true, 0x8000, ""},
        {"negative refused for MOV", 11, false, "-1", false, 0, "K 常数范围: 0 ~ 65535 ！"},
        {"65536 refused for MOV", 11, false, "65536", false, 0, "K 常数范围: 0 ~ 65535 ！"},
        {"IF compares signed", 17, false, "32768", false, 0, "K 常数范围: -32768 ~ 32767 ！"},
        {"CALL 1..16", 27, false, "17", false, 0, "K 常数范围: 1 ~ 16 ！"},
        {"CALL 0 refused", 27, false, "0", false, 0, "K 常数范围: 1 ~ 16 ！"},
        {"CALL 16", 27, false, "16", true, 16, ""},
        {"register at maximum", 1, true, "4095", true, 4095, ""},
        {"register beyond maximum", 1, true, "4096", false, 0, "D 记忆体范围: 0 ~ 4095 ！"},
        {"register negative", 11, true, "-1", false, 0, "D 记忆体范围: 0 ~ 4095 ！"},
        {"empty", 1, false, "", false, 0, "不是有效的常数 ！"},
        {"lone minus", 1, false, "-", false, 0, "不是有效的常数 ！"},
        {"minus inside", 1, false, "1-2", false, 0, "不是有效的常数 ！"},
        {"more than 7 characters", 11, false, "00000001", false, 0, "不是有效的常数 ！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A refused entry reports value 0 together with the message that says why.
        const OperandEntry e = enterOperand(c.code, c.isRegister, c.text, kind);
        EXPECT_EQ(e.ok, c.ok);
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(e.message.zh, c.message);
    }
    // The range label shows the same bounds as the refusal messages: the signed range for an ADD
    // constant, and 0 to the kind's maximum for a register.
    EXPECT_EQ(operandRangeLabel(1, false, kind), "( -32768 ~ 32767 )");
    EXPECT_EQ(operandRangeLabel(11, true, kind), "( 0 ~ 4095 )");
}

TEST(MacroCommands, PanelAndImageSets)
{
    std::string panel;
    std::string compiled;
    // Every code from first to last must have a command entry. Codes that are on the panel or
    // compiled are collected as text to compare in one step.
    for (int code = kMacroFirstCode; code <= kMacroLastCode; ++code) {
        const MacroCommand *c = macroCommand(code);
        ASSERT_NE(c, nullptr);
        if (c->panelName) {
            panel += std::to_string(code) + " ";
        }
        if (c->compiled) {
            compiled += std::to_string(code) + " ";
        }
    }
    // The panel offers the comment code 34 as well, but it is not compiled. That is the only
    // difference between the two sets.
    EXPECT_EQ(panel, "1 2 3 4 5 6 7 8 9 10 11 15 16 17 18 19 20 25 26 29 34 ");
    EXPECT_EQ(compiled, "1 2 3 4 5 6 7 8 9 10 11 15 16 17 18 19 20 25 26 29 ");
    // Codes just outside the range, 0 and 38, have no command.
    EXPECT_EQ(macroCommand(0), nullptr);
    EXPECT_EQ(macroCommand(38), nullptr);
    // MOD offers Signed while OR does not. OR and TIMETICK offer DW, but BMOV does not.
    EXPECT_TRUE(signedAvailable(5));
    EXPECT_FALSE(signedAvailable(6));
    EXPECT_TRUE(dwAvailable(6));
    EXPECT_TRUE(dwAvailable(33));
    EXPECT_FALSE(dwAvailable(12));
}

} // namespace
} // namespace atelion
