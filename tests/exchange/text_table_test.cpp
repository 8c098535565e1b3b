// The text table of a project: what it lists, and how a table comes back in: all rows checked
// first, only changed texts written, a state's value kept.
#include "example_copy.h"

#include "exchange/csv.h"
#include "exchange/dump_sources.h"
#include "exchange/text_import.h"
#include "organs/organ_types.h"
#include "platform/text_codec.h"

namespace atelion {
namespace {

constexpr const char *kHeader = "page,slot,field,language one,language two\r\n";

class TextTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(example.opened.outcome.ok);
        macro = readMacroIfPresent(example.project);
        ASSERT_TRUE(macro.has_value());
    }

    std::vector<TextEntry> texts() const { return projectTexts(*example.store, &*macro); }
    TextImport plan(const std::string &csv) const
    {
        return planTextImport(*example.store, texts(), csv);
    }
    // The store and macro with an accepted table's writes.
    void apply(const TextImport &import)
    {
        for (const TextWrite &w : import.writes) {
            applyTextWrite(*example.store, w);
            applyTextWrite(*macro, w);
        }
    }

    test::ExampleCopy example;
    std::optional<MacroTable> macro;
};

TEST_F(TextTableTest, listsEveryKindOfTextWithItsWidthAndRoom)
{
    const std::string csv = textTableCsv(texts());
    for (const char *row : {
             "page,slot,field,language one,language two,width one,width two,room\r\n",
             "alarms,1,alarm,滚筒电机过载,Drum motor overload,,,\r\n",
             "macro,1,comment,\"每 100ms 计数, 满一分钟进位\",,,,\r\n",
             "1,,name,开机画面,,,,\r\n",
             // font 1: 12 pixels a byte; a Chinese character is two bytes
             "1,0,text,茶叶整形机,Tea Shaping Machine,120,228,120\r\n",
             // a lamp of height 20 shows its texts in font 0
             "2,7,off text,停,,16,,20\r\n",
             "3,135,state 3,乌龙茶,Oolong,72,72,120\r\n",
         }) {
        EXPECT_NE(csv.find(row), std::string::npos) << row;
    }
    // Texts the dialogs build themselves (a register's sample value) are not for translators.
    const int reg = test::firstSlotOf(*example.store, 2, organ::Register);
    EXPECT_EQ(csv.find("\r\n2," + std::to_string(reg) + ","), std::string::npos);
}

TEST_F(TextTableTest, theExportTakenBackChangesNothing)
{
    const TextImport import = plan(textTableCsv(texts()));
    EXPECT_TRUE(import.accepted());
    EXPECT_TRUE(import.writes.empty());
    // The example's English title is wider than its organ: written, but said.
    ASSERT_FALSE(import.warnings.empty());
    EXPECT_NE(import.warnings[0].message.en.find("228 pixels wide, the organ has 120"),
              std::string::npos);
}

TEST_F(TextTableTest, changedTextsAreWrittenToTheirPlaces)
{
    const std::string csv = std::string(kHeader) + "1,0,text,茶叶机,\"Tea, \"\"shaping\"\"\"\r\n"
                                                   "1,,name,首页,\r\n"
                                                   "alarms,2,alarm,加热器过温,Heater too hot\r\n"
                                                   "macro,1,comment,每秒计数,\r\n"
                                                   "3,135,state 1,龙井,Longjing\r\n"
                                                   "2,7,on text,开,\r\n";
    const TextImport import = plan(csv);
    ASSERT_TRUE(import.accepted()) << import.errors.front().message.en;
    apply(import);
    const PageStore &s = *example.store;
    EXPECT_EQ(gbkToUtf8(s.text(1, col::OrganText1, 0)), "茶叶机");
    EXPECT_EQ(gbkToUtf8(s.text(1, col::OrganText2, 0)), "Tea, \"shaping\"");
    EXPECT_EQ(gbkToUtf8(s.pageAttr(1, attr::Name)), "首页");
    EXPECT_EQ(gbkToUtf8(s.text(0, col::OrganText2, settings::FirstAlarmText + 1)),
              "Heater too hot");
    EXPECT_EQ(gbkToUtf8(macro->at(0).comment), "每秒计数");
    EXPECT_EQ(gbkToUtf8(s.text(2, col::OrganText2, 7)), "开");
    // A state keeps its value behind the text; the organ's own texts follow state 1.
    EXPECT_EQ(gbkToUtf8(s.text(3, col::OrganTextPool, *PoolIndex(135, 1, 1))), "龙井0000");
    EXPECT_EQ(gbkToUtf8(s.text(3, col::OrganTextPool, *PoolIndex(135, 2, 1))), "Longjing0000");
    EXPECT_EQ(gbkToUtf8(s.text(3, col::OrganText1, 135)), "龙井");
    EXPECT_EQ(gbkToUtf8(s.text(3, col::OrganText2, 135)), "Longjing");
    // A second export shows what was taken in, and taking it back again changes nothing.
    EXPECT_TRUE(plan(textTableCsv(texts())).writes.empty());
}

TEST_F(TextTableTest, aTableWithABadRowIsRefusedWithEveryBadRowListed)
{
    struct Case
    {
        const char *name;
        std::string row;
        const char *message;
    };
    const std::string fiftyOne(51, 'x');
    const Case cases[] = {
        {"longer than the field", "1,0,text," + fiftyOne + ",x", "51 bytes, the field holds 50"},
        {"state text beyond 26 bytes", "3,135,state 1,abcdefghijklmnopqrstuvwxyz1,x",
         "27 bytes, the field holds 26"},
        {"not in GBK", "1,0,text,Tea 😀,x", "characters the panel's code page (GBK) has not"},
        {"not UTF-8", "1,0,text,\xFF\xFE,x", "characters the panel's code page (GBK) has not"},
        {"unknown page", "99,0,text,a,b", "no text page \"99\""},
        {"unknown slot", "1,150,text,a,b", "slot \"150\""},
        {"unknown field", "1,0,caption,a,b", "field \"caption\""},
        {"second language of a one-language text", "1,,name,首页,Home", "has no second language"},
        {"too few columns", "1,0,text", "at least 5 are needed"},
        {"stray quote", "1,0,te\"xt,a,b", "not a CSV row"},
        {"quote never closed", "1,0,text,\"a,b", "never closed"},
        // Regression: control characters reached organ texts.
        {"a line feed", "1,0,text,\"a\nb\",x", "holds a control character"},
        {"an escape", "1,0,text,a\x1b[2Jb,x", "holds a control character"},
        {"a NUL", std::string("1,0,text,a") + '\0' + "b,x", "holds a control character"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A good row before the bad one: nothing at all may be written.
        const TextImport import =
            plan(std::string(kHeader) + "1,1,text,你好,Hello\r\n" + c.row + "\r\n");
        EXPECT_FALSE(import.accepted());
        ASSERT_EQ(import.errors.size(), 1u);
        EXPECT_EQ(import.errors[0].line, 3);
        EXPECT_NE(import.errors[0].message.en.find(c.message), std::string::npos)
            << import.errors[0].message.en;
    }
    // Several bad rows: each one listed, in table order.
    const TextImport many = plan(std::string(kHeader) + "1,0,text," + fiftyOne + ",x\r\n" +
                                 "1,1,text,ok,ok\r\n9,0,text,a,b\r\n1,0,text,a,b\r\n");
    ASSERT_EQ(many.errors.size(), 3u);
    EXPECT_EQ(many.errors[0].line, 2);
    EXPECT_EQ(many.errors[1].line, 4);
    EXPECT_EQ(many.errors[2].line, 5); // given twice
}

// Cells that begin like a formula were exported as they are, and a spreadsheet ran them.
TEST_F(TextTableTest, formulaLikeTextsAreExportedAsTextAndComeBackExactly)
{
    struct Case
    {
        const char *name;
        std::string text;
        bool marked;
    };
    const Case cases[] = {
        {"formula", "=HYPERLINK(\"http://x\",\"y\")", true},
        {"plus", "+1", true},
        {"minus", "-2 bar", true},
        {"at", "@SUM(A1)", true},
        {"quote before a formula", "'=1", true},
        {"two quotes", "''", true},
        {"quote before a letter", "'abc", false},
        {"a quote alone", "'", false},
        {"plain", "Drum speed", false},
        {"empty", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cell = textCell(c.text);
        EXPECT_EQ(cell.starts_with('\'') && cell.substr(1) == c.text, c.marked);
        EXPECT_EQ(textFromCell(cell), c.text);
    }
    // Through the export and the import: the organ text comes back byte for byte.
    apply(plan(std::string(kHeader) + "1,1,text,'=1+1,'@A\r\n"));
    const std::string csv = textTableCsv(texts());
    EXPECT_NE(csv.find("1,1,text,'=1+1,'@A"), std::string::npos);
    const TextImport back = plan(csv);
    EXPECT_TRUE(back.accepted());
    EXPECT_TRUE(back.writes.empty());
    EXPECT_EQ(example.store->text(1, col::OrganText1, 1), "=1+1");
}

TEST_F(TextTableTest, aTableWithoutItsHeaderIsRefused)
{
    for (const std::string &csv : {std::string(), std::string("1,0,text,a,b\r\n")}) {
        const TextImport import = plan(csv);
        EXPECT_FALSE(import.accepted());
        ASSERT_FALSE(import.errors.empty());
        EXPECT_NE(import.errors[0].message.en.find("header"), std::string::npos);
    }
}

} // namespace
} // namespace atelion
