/*
 * Tests the macro label checker and the .Mac file codec. op and tableOf build macro tables from
 * one-based line numbers. The label test runs checkLabels on small tables and compares the Chinese
 * and English text of the reported fault. The file tests encode tables, inspect or corrupt the
 * bytes and decode them again. They check that a round trip returns the same table, that malformed
 * files are refused with one shared message, and that undefined command codes or operand kinds are
 * refused naming their line.
 */
#include "macro/label_check.h"
#include "macro/mac_file.h"
#include "macro/macro_commands.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

// Sets only the code and operand values; operand kinds keep their defaults.
MacroLine op(int code, std::uint16_t a1 = 0, std::uint16_t a2 = 0, std::uint16_t a3 = 0)
{
    MacroLine l;
    l.code = static_cast<std::uint8_t>(code);
    l.a1v = a1;
    l.a2v = a2;
    l.a3v = a3;
    return l;
}

// Maps one-based line numbers to zero-based table indices; unlisted lines stay default.
MacroTable tableOf(std::initializer_list<std::pair<int, MacroLine>> lines)
{
    MacroTable t;
    for (const auto &[number, l] : lines) {
        t[static_cast<std::size_t>(number - 1)] = l;
    }
    return t;
}

TEST(LabelCheck, Messages)
{
    struct Case
    {
        const char *name;
        MacroTable table;
        const char *zh; // "" when the labels are sound
        const char *en;
    };
    // Code 26 defines a label; 25 jumps to the label in A1, 15 to A3 and 23 to A2. A duplicate is
    // reported at its later line, and an undefined target wins over an earlier duplicate.
    const Case cases[] = {
        {"GOTO to a missing label", tableOf({{1, op(25, 5)}}), "L# 1, LABEL 5 未定义！",
         "L# 1, LABEL 5 undefined!"},
        {"duplicate label reported at the other line", tableOf({{2, op(26, 7)}, {9, op(26, 7)}}),
         "L# 9, LABEL 7 重复！", "L# 9, LABEL 7 repeated!"},
        {"IF targets A3", tableOf({{1, op(15, 1, 2, 3)}, {4, op(26, 2)}}), "L# 1, LABEL 3 未定义！",
         "L# 1, LABEL 3 undefined!"},
        {"IF ON targets A2", tableOf({{3, op(23, 1, 4)}, {5, op(26, 4)}}), "", ""},
        {"undefined checked before duplicates",
         tableOf({{1, op(26, 1)}, {2, op(26, 1)}, {6, op(25, 9)}}), "L# 6, LABEL 9 未定义！",
         "L# 6, LABEL 9 undefined!"},
        {"label after the jump", tableOf({{1, op(25, 3)}, {2, op(29)}, {5, op(26, 3)}}), "", ""},
        {"empty program", MacroTable{}, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = checkLabels(c.table);
        // No fault compares as empty text in both languages.
        EXPECT_EQ(fault ? fault->zh : "", c.zh);
        EXPECT_EQ(fault ? fault->en : "", c.en);
    }
}

TEST(MacFile, RoundTripKeepsEmptyLines)
{
    MacroTable t = tableOf({{1, op(11, 1, 2)}, {4, op(26, 3)}});
    t[0].a1t = kOperandRegister;
    t[0].bits = kMacroBitDw;
    t[2].code = 34;
    t[2].comment = "\xB2\xE8";
    const auto bytes = encodeMacFile(t);
    ASSERT_EQ(bytes.size(), 5 * kMacRecordSize); // header + lines 1..4
    EXPECT_EQ(bytes[4], 0x89);                   // 8585 little-endian
    EXPECT_EQ(bytes[5], 0x21);
    // The header text's length byte, followed at offset 15 by its ten bytes.
    EXPECT_EQ(bytes[14], 10);
    EXPECT_EQ(std::string(bytes.begin() + 15, bytes.begin() + 25), "Velkrastor");
    EXPECT_EQ(bytes[kMacRecordSize + 0], 11);
    EXPECT_EQ(bytes[kMacRecordSize + 2], 1);
    EXPECT_EQ(bytes[kMacRecordSize + 4], 1);
    const MacFileResult back = decodeMacFile(bytes);
    ASSERT_TRUE(back.table);
    EXPECT_EQ(*back.table, t);
}

TEST(MacFile, RefusedFiles)
{
    const auto good = encodeMacFile(tableOf({{1, op(25, 1)}, {2, op(26, 1)}}));
    auto wrongText = good;
    // Each variant alters one thing of a good two-line file. The header text, the header value,
    // the length and the first record's comment length are changed, and padding with zeros to 102
    // records gives a header plus 101 lines.
    wrongText[15] = 'X';
    auto wrongValue = good;
    wrongValue[4] = 0;
    auto partial = good;
    partial.resize(good.size() - 1);
    auto longComment = good;
    longComment[kMacRecordSize + 14] = 51;
    std::vector<std::uint8_t> tooMany = good;
    tooMany.resize(102 * kMacRecordSize, 0);

    struct Case
    {
        const char *name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header comment differs", wrongText},
        {"header value differs", wrongValue},
        {"partial last record", partial},
        {"comment length above 50", longComment},
        {"101 lines", tooMany},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MacFileResult r = decodeMacFile(c.bytes);
        EXPECT_FALSE(r.table);
        // All refusals share one message; detail must say more.
        EXPECT_EQ(r.message.zh, "文件版本错误 ！");
        EXPECT_FALSE(r.detail.empty());
    }
    std::vector<std::uint8_t> hundred = good;
    // A header plus 100 zero lines is accepted, so 100 lines is the limit.
    hundred.resize(101 * kMacRecordSize, 0);
    EXPECT_TRUE(decodeMacFile(hundred).table);
}

// A .Mac file carried lines the command set does not define (code 99, operand type 255) into
// the store and the compile; they are refused with the line number.
TEST(MacFile, undefinedCodesAndOperandKindsAreRefusedWithTheirLine)
{
    const auto withTypes = [](MacroLine l, std::uint8_t a1t, std::uint8_t a2t, std::uint8_t a3t) {
        l.a1t = a1t;
        l.a2t = a2t;
        l.a3t = a3t;
        return l;
    };
    // K is a constant, D a register, and bit3OfD bit 3 of a register.
    constexpr std::uint8_t K = 0;
    constexpr std::uint8_t D = kOperandRegister;
    constexpr std::uint8_t bit3OfD = kOperandRegister | kOperandBit | (3 << kOperandBitShift);
    // An empty line (code 0) whose values and kinds are all junk.
    MacroLine junkInEmptyLine = withTypes(op(0, 9, 9, 9), 0xFF, 0xFF, 0xFF);
    struct Case
    {
        const char *name;
        MacroLine line; // written as line 2, after a valid line 1
        const char *en; // "" when accepted
    };
    const Case cases[] = {
        {"code 99", op(99), "L# 2, command code 99 is not defined!"},
        {"code 38", op(38), "L# 2, command code 38 is not defined!"},
        {"operand type 255", withTypes(op(1), D, 0xFF, K), "L# 2, the kind of A2 is not defined!"},
        {"kind bits 1..2 of an unused operand", withTypes(op(29), 0, 0, 0x04),
         "L# 2, the kind of A3 is not defined!"},
        {"ADD into a constant", withTypes(op(1), K, D, K), "L# 2, the kind of A1 is not defined!"},
        {"GOTO a register", withTypes(op(25, 1), D, K, K), "L# 2, the kind of A1 is not defined!"},
        {"IF jumping to a register label", withTypes(op(15, 1, 2, 3), D, K, D),
         "L# 2, the kind of A3 is not defined!"},
        {"ADD of a bit operand", withTypes(op(1), D, bit3OfD, K), ""},
        {"MOV of a constant", withTypes(op(11), D, K, K), ""},
        {"comment line", op(kMacroCommentCode), ""},
        {"junk in an empty line", junkInEmptyLine, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MacroTable t = tableOf({{1, withTypes(op(11), D, K, K)}, {2, c.line}});
        if (c.line.code == 0) {
            t[2] = op(29); // keeps the junk line inside the file
        }
        const MacFileResult r = decodeMacFile(encodeMacFile(t));
        // A table comes back exactly when no message is expected.
        EXPECT_EQ(r.table.has_value(), *c.en == '\0');
        EXPECT_EQ(r.message.en, c.en);
        if (*c.en != '\0') {
            // The Chinese message must name the same line.
            EXPECT_NE(r.message.zh.find("L# 2"), std::string::npos) << r.message.zh;
        }
    }
}

} // namespace
} // namespace atelion
