/*
 * Runs the command-line tool as a separate process through runCli and checks the macro verbs
 * (import, list and export) and compile on a project that SetUp makes with "new". Each test writes
 * its input either as .Mac bytes from encodeMacFile or as rows appended straight into the
 * project's .M record database. It then compares exit codes, printed text and the bytes of written
 * files. A refused import is checked to leave the listing exactly as it was before. An import
 * killed mid-transaction is checked not to block later reads.
 */
#include "macro/mac_file.h"
#include "macro/macro_commands.h"
#include "model/record_db.h"
#include "platform/file_io.h"
#include "tests/support/interrupted_write.h"
#include "tests/support/run_cli.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

using test::quoted;
using test::runCli;

MacroTable clockProgram()
{
    MacroTable t;
    t[0] = {1, 0, kOperandRegister, 100, kOperandRegister, 100, 0, 1, ""}; // D100 = D100 + 1
    t[1] = {15, 0, kOperandRegister, 100, 0, 10, 0, 1, ""};                // IF D100 == 10
    t[2] = {29, 0, 0, 0, 0, 0, 0, 0, ""};                                  // END
    t[4] = {26, 0, 0, 1, 0, 0, 0, 0, ""};                                  // LABEL 1
    t[5] = {11, 0, kOperandRegister, 100, 0, 0, 0, 0, ""};                 // D100 = 0
    t[6] = {34, 0, 0, 0, 0, 0, 0, 0, "\xC7\xE5\xC1\xE3"};                  // #清零
    return t;
}

class MacroCliTest : public ::testing::Test
{
protected:
    // An ASSERT in SetUp stops each test before its body when the project cannot be created, so no
    // test runs against a missing project.
    void SetUp() override { ASSERT_EQ(runCli("new " + quoted(project())).exitCode, 0); }
    std::string project() const { return (m_dir / "p.QV3").string(); }
    test::ScratchDir m_dir;
};

TEST_F(MacroCliTest, ImportListExport)
{
    const auto mac = m_dir / "clock.Mac";
    writeFileAtomic(mac, encodeMacFile(clockProgram()));
    const auto imported = runCli("macro import " + quoted(project()) + " " + quoted(mac.string()));
    ASSERT_EQ(imported.exitCode, 0) << imported.output;

    const auto listed = runCli("macro list " + quoted(project()));
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    // Each listed line is "number, tab, text", numbered from 1 up to the last used line. The empty
    // index 3 prints only "4\t". The IF text takes its label number from a3v, which is 1 here.
    EXPECT_EQ(listed.output, "1\tD100 = D100 + 1\n"
                             "2\tIF  D100 == 10 THEN  GOTO  LABEL 1\n"
                             "3\tEND\n"
                             "4\t\n"
                             "5\tLABEL  1\n"
                             "6\tD100 = 0\n"
                             "7\t#清零\n");

    // The target is given without an extension, and the file is then expected at "back.Mac", so
    // export adds the extension itself.
    const auto exported =
        runCli("macro export " + quoted(project()) + " " + quoted((m_dir / "back").string()));
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    // Byte equality with the imported file shows that import followed by export loses nothing for
    // this table.
    EXPECT_EQ(readFile(m_dir / "back.Mac"), readFile(mac));
}

TEST_F(MacroCliTest, RefusedFilesChangeNothing)
{
    writeFileAtomic(m_dir / "clock.Mac", encodeMacFile(clockProgram()));
    ASSERT_EQ(
        runCli("macro import " + quoted(project()) + " " + quoted((m_dir / "clock.Mac").string()))
            .exitCode,
        0);
    // This listing is the reference that every refused import below must leave unchanged.
    const auto before = runCli("macro list " + quoted(project())).output;

    auto wrongHeader = encodeMacFile(clockProgram());
    // Byte 15 lies in the encoded header, so changing it makes import refuse the file as a version
    // error.
    wrongHeader[15] = 'v';
    MacroTable undefinedLabel = clockProgram();
    // Clearing index 4 removes LABEL 1, so the IF on index 1 names an undefined label. The message
    // counts lines from 1, hence "L# 2".
    undefinedLabel[4] = MacroLine{};
    MacroTable undefinedCode = clockProgram();
    // Index 3 is empty in clockProgram, and giving it code 99 makes an undefined command. It is
    // reported as "L# 4".
    undefinedCode[3].code = 99;
    struct Case
    {
        const char *name;
        std::vector<std::uint8_t> bytes;
        const char *message;
    };
    const Case cases[] = {
        {"wrong header", wrongHeader, "File version error!"},
        {"label not defined", encodeMacFile(undefinedLabel), "L# 2, LABEL 1 undefined!"},
        {"code not defined", encodeMacFile(undefinedCode), "L# 4, command code 99 is not defined!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFileAtomic(m_dir / "bad.Mac", c.bytes);
        const auto r = runCli("macro import " + quoted(project()) + " " +
                              quoted((m_dir / "bad.Mac").string()));
        // Refused files end with exit code 1 and the reason in the output. The unchanged listing
        // that follows shows that nothing was written before the check failed.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(runCli("macro list " + quoted(project())).output, before);
    }
    // Leaving out the file argument gives exit code 2, which is kept apart from the 1 used for
    // refused input.
    EXPECT_EQ(runCli("macro import " + quoted(project())).exitCode, 2);
    // Listing a project file that does not exist ends with exit code 1.
    EXPECT_EQ(runCli("macro list " + quoted((m_dir / "none.QV3").string())).exitCode, 1);
}

// "macro export p.QV3 /tmp" wrote "/tmp.Mac" and said so; a folder or an empty name is refused.
TEST_F(MacroCliTest, exportNeedsAFileName)
{
    // A real folder exists here, so a name that resolves to it must be refused rather than turned
    // into "folder.Mac".
    std::filesystem::create_directory(m_dir / "folder");
    // The three names are an empty quoted name, the folder path, and the folder path with a
    // trailing slash.
    for (const std::string &name : {std::string("''"), quoted((m_dir / "folder").string()),
                                    quoted((m_dir / "folder/").string())}) {
        SCOPED_TRACE(name);
        // The second argument runs the command from inside the scratch directory. An empty name
        // that wrongly became ".Mac" would therefore land where the check after the loop looks for
        // it.
        const auto r =
            runCli("macro export " + quoted(project()) + " " + name, "cd " + quoted(m_dir.path()));
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(r.output.find("Wrote"), std::string::npos) << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "folder.Mac"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / ".Mac"));
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "folder"));
}

// A signed code stores a negative constant as such in the database; it must reach the image and
// the exchange file as its 16-bit pattern instead of stopping the compile.
TEST_F(MacroCliTest, negativeConstantsCompileAndExport)
{
    // The project has no .M until a verb first opens it, so this listing creates the database that
    // RecordDb opens next.
    ASSERT_EQ(runCli("macro list " + quoted(project())).exitCode, 0); // creates the .M
    // The row is written directly, with A3v stored as the negative integer -1 and the signed bit
    // set. It is the form the compile and export steps below must turn into 0xFFFF.
    RecordDb(m_dir / "p.M", kMacroDbPassword)
        .append(kMacroTable, {{"OPt", 1LL},
                              {"BIT", static_cast<long long>(kMacroBitSigned)},
                              {"A1t", 1LL},
                              {"A1v", 10LL},
                              {"A2t", 1LL},
                              {"A2v", 11LL},
                              {"A3t", 0LL},
                              {"A3v", -1LL},
                              {"Comment", std::string()}});

    const auto listed = runCli("macro list " + quoted(project()));
    // With the signed bit set, the constant prints as -1 and the line ends with "( Signed )".
    EXPECT_EQ(listed.output, "1\tD10 = D11 + -1 ( Signed )\n");

    const auto image = m_dir / "out.bin";
    const auto compiled = runCli("compile " + quoted(project()) + " -o " + quoted(image.string()));
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::vector<std::uint8_t> bytes = readFile(image);
    // Each macro line in the image takes 8 bytes, starting at this offset; the size check guards
    // the slice below.
    constexpr std::size_t kFirstMacroLine = 156;
    ASSERT_GT(bytes.size(), kFirstMacroLine + 8);
    // The expected line is code 1, an option byte, A1v 10 and A2v 11 as little-endian 16-bit
    // words, and then -1 as 0xFF 0xFF.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + kFirstMacroLine,
                                        bytes.begin() + kFirstMacroLine + 8),
              (std::vector<std::uint8_t>{1, 0x0E, 10, 0, 11, 0, 0xFF, 0xFF}));

    const auto mac = m_dir / "signed.Mac";
    ASSERT_EQ(runCli("macro export " + quoted(project()) + " " + quoted(mac.string())).exitCode, 0);
    const MacFileResult decoded = decodeMacFile(readFile(mac));
    ASSERT_TRUE(decoded.table.has_value()) << decoded.detail;
    // The exported .Mac decodes A3v as 0xFFFF, the 16-bit pattern of -1.
    EXPECT_EQ((*decoded.table)[0].a3v, 0xFFFF);
}

// An import killed mid-write leaves a hot journal beside the .M: the reading verbs must roll it
// back and go on with the previous program.
TEST_F(MacroCliTest, killedImportDoesNotStopTheReadingVerbs)
{
    const auto mac = m_dir / "clock.Mac";
    writeFileAtomic(mac, encodeMacFile(clockProgram()));
    ASSERT_EQ(runCli("macro import " + quoted(project()) + " " + quoted(mac.string())).exitCode, 0);
    const std::string listed = runCli("macro list " + quoted(project())).output;
    // This leaves the .M with an unfinished transaction on the macro table and its journal still
    // beside it.
    test::killWriterMidTransaction(m_dir / "p.M", kMacroTable);

    const auto list = runCli("macro list " + quoted(project()));
    EXPECT_EQ(list.exitCode, 0) << list.output;
    // An identical listing shows that the interrupted write was rolled back to the program
    // imported above.
    EXPECT_EQ(list.output, listed);
    const auto back = m_dir / "back.Mac";
    const auto exported = runCli("macro export " + quoted(project()) + " " + quoted(back.string()));
    EXPECT_EQ(exported.exitCode, 0) << exported.output;
    const auto compiled =
        runCli("compile " + quoted(project()) + " -o " + quoted((m_dir / "out.bin").string()));
    EXPECT_EQ(compiled.exitCode, 0) << compiled.output;
}

} // namespace
} // namespace atelion
