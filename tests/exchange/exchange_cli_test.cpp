// dump, diff, texts and info of atelion-cli, run as a production line runs them.
#include "example_copy.h"

#include "platform/file_io.h"
#include "tests/support/run_cli.h"

namespace atelion {
namespace {

using test::quoted;
using test::runCli;

// Each test runs the command line against its own copy of the example; project() and path() wrap
// paths with quoted so that they survive as single arguments.
class ExchangeCli : public ::testing::Test
{
protected:
    std::string project() const { return quoted(example.project.string()); }
    std::string path(const std::string &name) const
    {
        return quoted((example.dir.path() / name).string());
    }
    // The project file and its two databases, byte for byte.
    std::vector<std::vector<std::uint8_t>> projectFiles() const
    {
        std::vector<std::vector<std::uint8_t>> files;
        for (const char *ext : {".QV3", ".M", ".PIC"}) {
            files.push_back(
                readFile(std::filesystem::path(example.project).replace_extension(ext)));
        }
        return files;
    }
    void writeText(const std::string &name, const std::string &text) const
    {
        // The string's bytes are written as they are, so the source's UTF-8 text and CRLF endings
        // reach the file unchanged.
        writeFileAtomic(
            example.dir.path() / name,
            std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
    }

    test::ExampleCopy example;
};

TEST_F(ExchangeCli, theExportedTableTakenBackChangesNoByte)
{
    const auto before = projectFiles();
    // Exporting and importing the same table must leave the project and both databases identical.
    ASSERT_EQ(runCli("texts export " + project() + " " + path("t.csv")).exitCode, 0);
    const auto r = runCli("texts import " + project() + " " + path("t.csv"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(projectFiles(), before);
}

TEST_F(ExchangeCli, aTableWithBadRowsChangesNothingAndListsThemAll)
{
    const auto before = projectFiles();
    writeText("bad.csv", "page,slot,field,language one,language two\r\n"
                         "macro,1,comment,新注释,\r\n"
                         "1,0,text," +
                             std::string(60, 'x') +
                             ",x\r\n"
                             "1,1,text,你好,Hello\r\n"
                             "7,0,text,a,b\r\n");
    const auto r = runCli("texts import " + project() + " " + path("bad.csv"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("line 3: page 1, slot 0, text, language one: 60 bytes"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("line 5: no text page \"7\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Nothing was changed: 2 rows refused."), std::string::npos);
    EXPECT_EQ(projectFiles(), before);
}

TEST_F(ExchangeCli, anImportIsOneSaveThatTheDiffShowsFieldByField)
{
    // The first dump only confirms that the copy opens; the copy made next is the baseline for the
    // diff.
    ASSERT_EQ(runCli("dump " + project()).exitCode, 0);
    std::filesystem::copy_file(example.project, example.dir.path() / "before.QV3");
    writeText("t.csv", "page,slot,field,language one,language two\r\n"
                       "1,1,text,欢迎,\"Welcome, \"\"operator\"\"\"\r\n"
                       "macro,1,comment,新注释,\r\n");
    const auto r = runCli("texts import " + project() + " " + path("t.csv"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The sidecars of the copy are missing: only the project's own sections are compared.
    const auto diff = runCli("diff " + path("before.QV3") + " " + project());
    // diff exits with 0 even though the two files differ; in its output, quotes inside values are
    // escaped with a backslash.
    EXPECT_EQ(diff.exitCode, 0);
    EXPECT_NE(diff.output.find("page 1 slot 1: text one: \"欢迎使用\" -> \"欢迎\"\n"
                               "page 1 slot 1: text two: \"Welcome\" -> "
                               "\"Welcome, \\\"operator\\\"\"\n"),
              std::string::npos)
        << diff.output;
    EXPECT_NE(runCli("dump " + project()).output.find("  line 1 = \"#新注释\"\n"),
              std::string::npos);
}

TEST_F(ExchangeCli, identicalProjectsGiveAnEmptyDiff)
{
    const auto r = runCli("diff " + project() + " " + project());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
}

TEST_F(ExchangeCli, refusalsAndUsageErrors)
{
    writeText("broken.QV3", "not a project");
    struct Case
    {
        const char *name;
        std::string arguments;
        int exitCode;
    };
    // Refusals that involve files exit with 1, and malformed command lines exit with 2.
    const Case cases[] = {
        {"dump of a broken file", "dump " + path("broken.QV3"), 1},
        {"diff with a missing file", "diff " + project() + " " + path("missing.QV3"), 1},
        {"import of a missing table", "texts import " + project() + " " + path("none.csv"), 1},
        {"export onto the project", "texts export " + project() + " " + project(), 1},
        {"dump without a file", "dump", 2},
        {"diff of one file", "diff " + project(), 2},
        {"texts without an action", "texts " + project() + " " + path("t.csv"), 2},
    };
    // broken.QV3 is not one of the three compared files, so writing it before the snapshot does
    // not disturb the check.
    const auto before = projectFiles();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runCli(c.arguments).exitCode, c.exitCode);
    }
    EXPECT_EQ(projectFiles(), before);
}

TEST_F(ExchangeCli, infoNamesOrganTypesInTheLanguageAsked)
{
    // Without --lang, organ type names come out in English; --json keys organs by type number, and
    // an unsupported language is a usage error.
    const auto en = runCli("info " + project());
    EXPECT_NE(en.output.find("page 1 \"开机画面\": Text "), std::string::npos) << en.output;
    EXPECT_NE(runCli("info " + project() + " --lang zh").output.find(": 文本 "), std::string::npos);
    const auto json = runCli("info " + project() + " --json");
    EXPECT_NE(json.output.find("\"organs\":{\"1\":"), std::string::npos) << json.output;
    EXPECT_NE(json.output.find("\"organNames\":{\"1\":\"Text\""), std::string::npos);
    EXPECT_EQ(runCli("info " + project() + " --lang fr").exitCode, 2);
}

} // namespace
} // namespace atelion
