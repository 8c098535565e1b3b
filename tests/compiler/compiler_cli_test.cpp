// atelion-cli check and compile, run as a user runs them.
#include "model/project_file.h"
#include "organs/organ_types.h"
#include "platform/file_io.h"
#include "tests/support/run_cli.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace atelion {
namespace {

using test::quoted;
using test::runCli;

class CompilerCli : public ::testing::Test
{
public:
    // Saves a new project after `change` edited it.
    void save(const std::function<void(PageStore &)> &change = {})
    {
        // newProject starts from a new store each time, so calling save once per case in the
        // refused-case loop gives each case its own new project.
        newProject(store, "1234");
        if (change) {
            change(store);
        }
        // ASSERT_TRUE returns only from save, so the calling test goes on after a failed save, and
        // its later checks fail too.
        ASSERT_TRUE(saveProject(store, project(), {}).ok);
    }
    // Both paths lie inside the fixture's scratch directory, so each test writes its own files.
    std::string project() const { return (m_dir / "p.QV3").string(); }
    std::string out() const { return (m_dir / "QV.bin").string(); }

    test::ScratchDir m_dir;
    PageStore store;
};

// Register organ in slot 0 of page 1 whose register is beyond D7999 of the default protocol.
void badRegister(PageStore &s)
{
    s.set(1, col::OrganType, 0, std::uint8_t{organ::Register});
    s.set(1, col::OrganAddress, 0, std::uint16_t{9000});
}

TEST_F(CompilerCli, newProjectChecksAndCompiles)
{
    save();
    const auto checked = runCli("check " + quoted(project()));
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    const auto compiled = runCli("compile " + quoted(project()) + " -o " + quoted(out()));
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    EXPECT_NE(compiled.output.find("Compiler Succeed!"), std::string::npos);
    const auto image = readFile(out());
    // At least 801 bytes are required so that reading image[800] stays inside the file.
    ASSERT_GT(image.size(), 801u);
    EXPECT_EQ(image[800], 1); // one page
    EXPECT_EQ(image[20], 9);  // protocol 10 is written as 9
}

TEST_F(CompilerCli, checkListsErrorRowsInTheChosenLanguage)
{
    save(badRegister);
    auto r = runCli("check " + quoted(project()));
    // Exit code 1 means the project was read but errors were found; usage errors exit with 2 (see
    // usageErrors).
    EXPECT_EQ(r.exitCode, 1);
    // Each row is tab-separated: caption, organ type name, slot and error text.
    EXPECT_NE(r.output.find("1:Window1\tRegister\t0\tRegister setting error!"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Find a total of 1 Mistake;"), std::string::npos) << r.output;
    r = runCli("check " + quoted(project()) + " --lang zh");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("1:Window1\t寄存器\t0\t寄存器号设置错误 ！"), std::string::npos) << r.output;
}

struct RefusedCase
{
    const char *name;
    std::function<void(PageStore &)> change;
    const char *expected;
};

TEST_F(CompilerCli, compileIsRefusedWithoutWritingTheImage)
{
    const RefusedCase cases[] = {
        {"compile check error", badRegister, "Register setting error!"},
        {"initial page does not exist",
         [](PageStore &s) { set(s, settings::InitialPage, 5u); }, "screen number: [5] Does not exist"},
        {"protocol without a device table",
         [](PageStore &s) { set(s, settings::Link1Protocol, std::uint16_t{99}); }, "No100"},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        save(c.change);
        // Removing any earlier image first means the exists check below proves that this compile
        // wrote nothing.
        std::filesystem::remove(out());
        const auto r = runCli("compile " + quoted(project()) + " -o " + quoted(out()));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(out()));
    }
}

TEST_F(CompilerCli, usageErrors)
{
    save();
    // A compile without -o, an unsupported --lang and a missing project argument all exit with 2;
    // a project path that does not exist exits with 1.
    EXPECT_EQ(runCli("compile " + quoted(project())).exitCode, 2);
    EXPECT_EQ(runCli("check " + quoted(project()) + " --lang fr").exitCode, 2);
    EXPECT_EQ(runCli("check").exitCode, 2);
    EXPECT_EQ(runCli("check " + quoted((m_dir / "none.QV3").string())).exitCode, 1);
}

} // namespace
} // namespace atelion
