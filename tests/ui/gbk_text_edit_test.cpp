#include "ui/gbk_text_edit.h"
#include "ui/ui_text.h"
#include "tests/support/typed_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>

namespace atelion {
namespace {

// Fields used to take 50 characters while the store keeps 50 GBK bytes: 30 Chinese characters
// were cut to 25 without a word. Now the field itself stops at the bytes, whole characters only.
TEST(GbkTextEdit, typingStopsAtTheByteLimitWithoutSplittingACharacter)
{
    struct Case
    {
        const char *name;
        int maxBytes;
        const char *before;  // in the field, cursor at the end
        const char *typed;   // typed one character at a time
        const char *kept;
        const char *room;
    };
    const Case cases[] = {
        {"thirty Chinese characters into fifty bytes", 50, "",
         "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十",
         "一二三四五六七八九十一二三四五六七八九十一二三四五", "50 / 50"},
        {"ASCII fills every byte", 10, "", "abcdefghijkl", "abcdefghij", "10 / 10"},
        {"one byte left refuses a Chinese character", 5, "abcd", "中", "abcd", "4 / 5"},
        {"one byte left still takes a letter", 5, "abcd", "中e", "abcde", "5 / 5"},
        {"mixed text counts two per Chinese character", 20, "", "温度T1", "温度T1", "6 / 20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GbkTextEdit edit(c.maxBytes);
        edit.show();
        edit.setText(QString::fromUtf8(c.before));
        test::typeText(&edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.kept));
        EXPECT_EQ(edit.roomText(), QString::fromLatin1(c.room));
        EXPECT_EQ(edit.findChild<QLabel *>()->text(), QString::fromLatin1(c.room));
        EXPECT_LE(static_cast<int>(toGbk(edit.text()).size()), c.maxBytes);
    }
}

// A paste in the middle keeps what stood after the cursor and as much of the paste as fits.
TEST(GbkTextEdit, pasteInTheMiddleKeepsTheTailAndCutsThePaste)
{
    GbkTextEdit edit(10);
    edit.show();
    edit.setText(QStringLiteral("ab"));
    edit.setCursorPosition(1);
    QApplication::clipboard()->setText(QString::fromUtf8("一二三四五六"));
    edit.paste();
    EXPECT_EQ(edit.text(), QString::fromUtf8("a一二三四b"));
    EXPECT_EQ(edit.cursorPosition(), 5);
    EXPECT_EQ(edit.roomText(), QStringLiteral("10 / 10"));
}

} // namespace
} // namespace atelion
