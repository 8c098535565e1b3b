/*
 * Tests of the program's INI configuration and of the language file text parser. The config tests
 * cover the round trip through writeProgramConfig and readProgramConfig, reads that keep the
 * caller's current values when the file or a key is absent, fallbacks for invalid numbers, keeping
 * other sections and keys on write, and the size warning. The fixture gives each process its own
 * temporary folder and puts the INI file one folder deeper, so neither the file nor its folder
 * exists until write() creates them.
 */
#include "model/ini_file.h"
#include "model/language_file.h"
#include "model/program_config.h"
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace atelion {
namespace {

namespace fs = std::filesystem;

class ProgramConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test runs that happen at the same time from
        // sharing files.
        m_dir = fs::temp_directory_path() / ("atelion-config-" + std::to_string(::getpid()));
        // Clears anything an earlier run with the same id left behind.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Only the path is set here; the missing-file test depends on the file not existing yet.
        m_file = m_dir / "Atelion" / "Atelion.ini";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void write(const std::string &text)
    {
        fs::create_directories(m_file.parent_path());
        // Binary mode writes the line endings exactly as given, so both CRLF and LF input are
        // really tested.
        std::ofstream(m_file, std::ios::binary) << text;
    }

    fs::path m_dir;
    fs::path m_file;
};

TEST_F(ProgramConfigTest, roundTripKeepsEveryValue)
{
    ProgramConfig c;
    c.gridColour = 0x123456;
    c.gridX = 8;
    c.gridY = 72;
    c.comPort = 7;
    c.downMode = 1;
    c.chinese = false;
    c.fontOptimisation = true;
    c.gridShown = false;
    c.autoSave = false;
    c.autoSaveMinutes = 42;
    c.backupOnSave = true;
    // A non-ASCII path and, further down, a host with a port check that text values come back byte
    // for byte.
    c.lastFileCaption = "&1 /home/u/项目/a/a.QV3";
    c.simOverTcp = true;
    c.simTcpHost = "192.168.1.20:1502";
    c.simTcpUnit = 17;
    writeProgramConfig(m_file, c);
    const ConfigReadResult r = readProgramConfig(m_file, ProgramConfig{});
    EXPECT_TRUE(r.fileFound);
    // Every field set above must come back, not only the numeric ones.
    EXPECT_EQ(r.config, c);
}

TEST_F(ProgramConfigTest, missingFileKeepsTheCurrentValues)
{
    ProgramConfig current;
    current.gridX = 10;
    // With no file the result is the current configuration passed in, not the defaults.
    const ConfigReadResult r = readProgramConfig(m_file, current);
    EXPECT_FALSE(r.fileFound);
    EXPECT_EQ(r.config, current);
}

TEST_F(ProgramConfigTest, absentKeysKeepTheCurrentValues)
{
    // CRLF line endings, and only GriX is present.
    write("[configure]\r\nGriX=20\r\n");
    ProgramConfig current;
    current.gridY = 30;
    current.autoSaveMinutes = 9;
    const ProgramConfig c = readProgramConfig(m_file, current).config;
    EXPECT_EQ(c.gridX, 20);
    EXPECT_EQ(c.gridY, 30);
    EXPECT_EQ(c.autoSaveMinutes, 9);
}

// Values that would divide by zero, save without end or index past the port list fall back
// to their defaults.
TEST_F(ProgramConfigTest, invalidValuesFallBackToTheirDefaults)
{
    struct Case
    {
        const char *name;
        const char *line;
        int ProgramConfig::*field;
        int expected;
    };
    // The expected defaults differ from the current values 11 and 3 set below, so each check tells
    // a fallback apart from a kept value. Grid 2 and 72 (in the round trip) are accepted, 0 and 73
    // are not; zero or negative intervals give 5; ports outside 0 to 7 give 0.
    const Case cases[] = {
        {"grid x zero", "GriX=0", &ProgramConfig::gridX, 32},
        {"grid y zero", "GriY=0", &ProgramConfig::gridY, 16},
        {"grid x too large", "GriX=73", &ProgramConfig::gridX, 32},
        {"grid y not a number", "GriY=abc", &ProgramConfig::gridY, 16},
        {"grid x smallest", "GriX=2", &ProgramConfig::gridX, 2},
        {"interval zero", "AutoSavBakInterval=0", &ProgramConfig::autoSaveMinutes, 5},
        {"interval negative", "AutoSavBakInterval=-3", &ProgramConfig::autoSaveMinutes, 5},
        {"interval 99", "AutoSavBakInterval=99", &ProgramConfig::autoSaveMinutes, 99},
        {"port COM9", "ComPort=8", &ProgramConfig::comPort, 0},
        {"port negative", "ComPort=-1", &ProgramConfig::comPort, 0},
        {"port COM8", "ComPort=7", &ProgramConfig::comPort, 7},
        {"download mode negative", "DownMode=-2", &ProgramConfig::downMode, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(std::string("[configure]\n") + c.line + "\n");
        ProgramConfig current;
        current.gridX = 11;
        current.gridY = 11;
        current.comPort = 3;
        current.autoSaveMinutes = 11;
        // The member pointer picks the one field this case checks.
        EXPECT_EQ(readProgramConfig(m_file, current).config.*c.field, c.expected);
    }
}

TEST_F(ProgramConfigTest, booleansAndColour)
{
    // The section header is spelled [Configure] here, while the other tests use [configure].
    write("[Configure]\nlanguage=0\nN2=0\nN23=1\nAutoSavBakFun=1\nAutoTempBakFun=1\n"
          "GriddingColor=16777216\n");
    ProgramConfig current;
    // A current colour is set so that the out-of-range value is seen to be kept rather than
    // replaced; 16777216 is 0x1000000, one above the largest 24-bit value.
    current.gridColour = 0x808080;
    const ProgramConfig c = readProgramConfig(m_file, current).config;
    EXPECT_FALSE(c.chinese);
    EXPECT_FALSE(c.gridShown);
    EXPECT_TRUE(c.fontOptimisation);
    EXPECT_TRUE(c.autoSave);
    EXPECT_TRUE(c.backupOnSave);
    EXPECT_EQ(c.gridColour, 0x808080u); // outside 24 bits: kept
}

TEST_F(ProgramConfigTest, writingKeepsOtherSections)
{
    // A foreign section and an unknown key in [configure], which the write must keep.
    write("[ports]\nCOM1=/dev/ttyUSB0\n\n[configure]\nGriX=8\nOwnKey=1\n");
    writeProgramConfig(m_file, ProgramConfig{});
    const IniFile ini = IniFile::load(m_file);
    EXPECT_EQ(ini.value("ports", "COM1"), "/dev/ttyUSB0");
    // The values of ProgramConfig{} replace the old ones: GriX 8 becomes the default 32.
    EXPECT_EQ(ini.value("configure", "GriX"), "32");
    EXPECT_EQ(ini.value("configure", "OwnKey"), "1");
    // An empty caption reads back as empty text.
    EXPECT_EQ(ini.value("configure", "LastFileOpenItem"), "");
}

// A file that is not read leaves [ports] unmapped; the callers must be able to say so.
TEST_F(ProgramConfigTest, oversizeFileGivesAWarningInsteadOfSilence)
{
    struct Case
    {
        const char *name;
        std::size_t size; // 0: no file
        bool warned;
    };
    // The limit is exactly 1 MiB: a file of that size is read without a warning, and one more byte
    // gives one.
    const Case cases[] = {
        {"no file", 0, false},
        {"1 MiB", 1u << 20, false},
        {"one byte over 1 MiB", (1u << 20) + 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_file);
        if (c.size > 0) {
            std::string text = "[ports]\nCOM1=/dev/ttyUSB0\n";
            // Pads with ';' up to the exact size the case needs.
            text.resize(c.size, ';');
            write(text);
        }
        const std::optional<Message> warning = programConfigWarning(m_file);
        ASSERT_EQ(warning.has_value(), c.warned);
        if (warning) {
            // Both the English and the Chinese message name the file's path.
            EXPECT_NE(warning->en.find(m_file.string()), std::string::npos) << warning->en;
            EXPECT_NE(warning->zh.find(m_file.string()), std::string::npos) << warning->zh;
        }
    }
}

TEST(AutoSaveMinutes, dialogText)
{
    struct Case
    {
        const char *text;
        std::optional<int> expected;
    };
    // "0" and "00" give 1, 99 is the largest accepted, and empty text, 100, non-digits and a minus
    // sign give no value.
    const Case cases[] = {{"5", 5},
                          {"0", 1},
                          {"00", 1},
                          {"99", 99},
                          {"", std::nullopt},
                          {"100", std::nullopt},
                          {"1a", std::nullopt},
                          {"-1", std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseAutoSaveMinutes(c.text), c.expected);
    }
}

TEST(LanguageText, linesKeysAndValues)
{
    // The input starts with a byte order mark and mixes CRLF with LF.
    const auto lines = parseLanguageText("\xEF\xBB\xBF"
                                         "A.B.Caption=x\r\n"
                                         "no equals sign\n"
                                         "A.C.Caption=   \n"
                                         "A.D.Items.Text=p\\nq\\n\n");
    // Only two entries survive: the line without '=' and the value of blanks only are dropped.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].lineNumber, 1);
    EXPECT_EQ(lines[0].path, (std::vector<std::string>{"A", "B", "Caption"}));
    EXPECT_EQ(lines[0].value, "x");
    // Line numbers count every line from 1, dropped lines too, so the fourth line keeps 4.
    EXPECT_EQ(lines[1].lineNumber, 4);
    // The value keeps its literal backslash-n separators; splitListValue splits on them.
    EXPECT_EQ(splitListValue(lines[1].value), (std::vector<std::string>{"p", "q"}));
}

TEST(LanguageText, gbkFilesAreConverted)
{
    // "文件" in GBK
    const auto lines = parseLanguageText("M.F.Caption=\xCE\xC4\xBC\xFE\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value, "文件");
}

TEST(LanguageText, gbkTextShapedLikeLooseUtf8IsDecodedAsGbk)
{
    struct Case
    {
        const char *name;
        std::string value;
        std::string expected;
    };
    // Byte sequences that are not valid UTF-8 (overlong, surrogate, beyond the largest code point)
    // make the text be decoded as GBK.
    const Case cases[] = {
        {"overlong", "\xC0\xAF", "蜡"},
        {"surrogate", "\xED\xA3\x8E\xE6\xA0\xBC", "恚庢牸"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "魫€€"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = parseLanguageText("M.F.Caption=" + c.value + "\n");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].value, c.expected);
    }
}

TEST(LanguageText, listPiecesAfterTheLastSeparatorAreLeftOut)
{
    // A piece is kept only when a separator follows it, so "a" alone gives nothing and two
    // separators give two empty pieces.
    EXPECT_EQ(splitListValue("a\\nb"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(splitListValue("a"), (std::vector<std::string>{}));
    EXPECT_EQ(splitListValue("\\n\\n"), (std::vector<std::string>{"", ""}));
}

TEST(LanguageText, indexedElements)
{
    EXPECT_EQ(parseIndexed("Label(3)", '(', ')').index, 3);
    EXPECT_EQ(parseIndexed("Label(3)", '(', ')').name, "Label");
    // A name without the opening bracket gives index -1.
    EXPECT_EQ(parseIndexed("Items", '[', ']').index, -1);
    // A non-numeric index, a negative one and a missing closing bracket all throw LanguageError.
    EXPECT_THROW(parseIndexed("Items[x]", '[', ']'), LanguageError);
    EXPECT_THROW(parseIndexed("Items[-1]", '[', ']'), LanguageError);
    EXPECT_THROW(parseIndexed("Items[2", '[', ']'), LanguageError);
}

} // namespace
} // namespace atelion
