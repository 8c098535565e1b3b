#include "macro/label_check.h"
#include "macro/mac_file.h"
#include "macro/macro_commands.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

MacroLine op(int code, std::uint16_t a1 = 0, std::uint16_t a2 = 0, std::uint16_t a3 = 0)
{
    MacroLine l;
    l.code = static_cast<std::uint8_t>(code);
    l.a1v = a1;
    l.a2v = a2;
    l.a3v = a3;
    return l;
}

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
    const Case cases[] = {
        {"GOTO to a missing label", tableOf({{1, op(25, 5)}}), "L# 1, LABEL 5 未定义！",
         "L# 1, LABEL 5 undefined!"},
        {"duplicate label reported at the other line", tableOf({{2, op(26, 7)}, {9, op(26, 7)}}),
         "L# 9, LABEL 7 重复！", "L# 9, LABEL 7 repeated!"},
        {"IF targets A3", tableOf({{1, op(15, 1, 2, 3)}, {4, op(26, 2)}}),
         "L# 1, LABEL 3 未定义！", "L# 1, LABEL 3 undefined!"},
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
    EXPECT_EQ(bytes[4], 0x89);                    // 8585 little-endian
    EXPECT_EQ(bytes[5], 0x21);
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
        EXPECT_EQ(r.message.zh, "文件版本错误 ！");
        EXPECT_FALSE(r.detail.empty());
    }
    std::vector<std::uint8_t> hundred = good;
    hundred.resize(101 * kMacRecordSize, 0);
    EXPECT_TRUE(decodeMacFile(hundred).table);
}

} // namespace
} // namespace atelion
