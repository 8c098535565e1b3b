// The text tables of the 工具 menu: export through a file dialog, import through the project
// editor (modified, undo and the page list follow), a refused table changes nothing.
#include "ui_fixture.h"

#include "model/settings_record.h"
#include "platform/data_dir.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

#include <QAction>

namespace atelion::test {
namespace {

class TextTableCommandsTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The example project's .QV3, .M and .PIC files are copied under one new stem, so the
        // project opens together with its macro and picture databases.
        const std::filesystem::path source = dataDir() / "Examples" / "茶叶整形机.QV3";
        project = path(QStringLiteral("example.QV3")).toStdString();
        for (const char *ext : {".QV3", ".M", ".PIC"}) {
            std::filesystem::copy_file(std::filesystem::path(source).replace_extension(ext),
                                       std::filesystem::path(project).replace_extension(ext));
        }
        // The file dialog that FileOpen raises is answered with the copied project.
        chosenFiles = {QString::fromStdString(project.string())};
        window->files().FileOpen();
        ASSERT_TRUE(window->projectOpen());
        // The project starts unmodified, so any later modified() result comes from the command
        // under test.
        ASSERT_FALSE(window->project().modified());
    }

    // Exports to csvPath and returns the file's bytes as a string, so the tests can search it for
    // UTF-8 literals.
    std::string exportTable()
    {
        chosenFiles = {csvPath()};
        window->action("TextExportItem")->trigger();
        const auto bytes = readFile(csvPath().toStdString());
        return std::string(bytes.begin(), bytes.end());
    }
    // The table is written as raw bytes and then imported through the same file-dialog answer.
    void importTable(const std::string &csv)
    {
        writeFileAtomic(csvPath().toStdString(),
                        std::span(reinterpret_cast<const std::uint8_t *>(csv.data()), csv.size()));
        chosenFiles = {csvPath()};
        window->action("TextImportItem")->trigger();
    }
    QString csvPath() const { return path(QStringLiteral("texts.csv")); }
    std::string pageText(int page, TextColumn column, int slot) const
    {
        // The store holds GBK text, so the text is converted to UTF-8 before it is compared with
        // the test literals.
        return gbkToUtf8(window->store().text(page, column, slot));
    }

    std::filesystem::path project;
};

TEST_F(TextTableCommandsTest, importGoesThroughTheProjectEditor)
{
    const std::string csv = exportTable();
    // rfind from position 0 tests that the export begins with this full header row.
    EXPECT_EQ(
        csv.rfind("page,slot,field,language one,language two,width one,width two,room\r\n", 0), 0u);
    EXPECT_FALSE(window->project().modified());
    const auto macroBefore = readFile(std::filesystem::path(project).replace_extension(".M"));

    // The header has only five columns, and the rows reach a page text, an alarm text and a macro
    // comment.
    importTable("page,slot,field,language one,language two\r\n"
                "1,1,text,欢迎光临,Welcome!\r\n"
                "alarms,1,alarm,滚筒过载,Drum overload\r\n"
                "macro,1,comment,每秒计数,\r\n");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(pageText(1, col::OrganText1, 1), "欢迎光临");
    // Alarm rows land on page 0 at settings::FirstAlarmText, and the second language goes to
    // OrganText2.
    EXPECT_EQ(pageText(0, col::OrganText2, settings::FirstAlarmText), "Drum overload");
    EXPECT_TRUE(window->project().modified());
    // The page's change is one undo step of its own.
    ASSERT_TRUE(window->project().canUndo(1));
    window->project().undo(1);
    // The example project's text before the import is restored.
    EXPECT_EQ(pageText(1, col::OrganText1, 1), "欢迎使用");
    // The macro comment went to the macro database.
    EXPECT_NE(readFile(std::filesystem::path(project).replace_extension(".M")), macroBefore);
    EXPECT_NE(exportTable().find("macro,1,comment,每秒计数,"), std::string::npos);
}

TEST_F(TextTableCommandsTest, aRefusedTableChangesNothingAndSaysWhy)
{
    std::vector<std::uint8_t> before(window->store().bytes().begin(),
                                     window->store().bytes().end());
    // The second row puts 51 bytes into a 50-byte field, so the whole table is refused, including
    // the valid first row.
    importTable("page,slot,field,language one,language two\r\n"
                "1,1,text,你好,Hello\r\n"
                "1,0,text," +
                std::string(51, 'x') + ",x\r\n");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.indexOf(QStringLiteral("51 字节, 该栏只容 50 字节")), -1)
        << messages[0].text.toStdString();
    EXPECT_FALSE(window->project().modified());
    // Byte-for-byte equality proves that not even the first row was applied.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), window->store().bytes().begin()));
}

} // namespace
} // namespace atelion::test
