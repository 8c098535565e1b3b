// atelion-cli shift on a copy of the example project: the addresses it moves, the pages it
// leaves alone, and a refused shift that leaves the file as it was.
#include "model/project_file.h"
#include "platform/file_io.h"
#include "tests/support/run_cli.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace atelion {
namespace {

using test::quoted;
using test::runCli;

// In the example, D is word device 0 of Link 1 (0..7999): page 2 slot 1 a register at D100,
// page 3 slot 4 one at D130.
class CliShift : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(ATELION_EXAMPLE_PROJECT, m_dir / "p.QV3");
        ASSERT_EQ(address(2, 1), 100);
        ASSERT_EQ(address(3, 4), 130);
    }
    std::string project() const { return quoted((m_dir / "p.QV3").string()); }
    long address(int page, int slot)
    {
        auto store = std::make_unique<PageStore>();
        EXPECT_TRUE(openProject(*store, m_dir / "p.QV3").outcome.ok);
        return store->get(page, col::OrganAddress, slot);
    }

    test::ScratchDir m_dir;
};

TEST_F(CliShift, movesTheDeviceOnTheChosenPagesAndSaves)
{
    const auto r = runCli("shift " + project() + " --device D --by 10 --pages 2-2");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("2\t1\tRegister\tD100 -> D110\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\n3\t"), std::string::npos) << r.output;
    EXPECT_EQ(address(2, 1), 110);
    EXPECT_EQ(address(3, 4), 130);
}

TEST_F(CliShift, refusedOrDryRunLeavesTheFileAsItWas)
{
    const auto before = readFile(m_dir / "p.QV3");
    const auto refused = runCli("shift " + project() + " --device D --by 7870");
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("3\t6\tRegister\tD201 + 7870 leaves 0..7999"), std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("nothing changed"), std::string::npos);
    const auto dry = runCli("shift " + project() + " --device D --by 1 --dry-run");
    EXPECT_EQ(dry.exitCode, 0) << dry.output;
    EXPECT_NE(dry.output.find("D100 -> D101"), std::string::npos) << dry.output;
    EXPECT_EQ(readFile(m_dir / "p.QV3"), before);
}

// A shift by 0 used to print "10 addresses changed; saved" and rewrite the file.
TEST_F(CliShift, aShiftThatMovesNothingWritesNothing)
{
    const auto before = std::filesystem::last_write_time(m_dir / "p.QV3");
    const auto bytes = readFile(m_dir / "p.QV3");
    const auto r = runCli("shift " + project() + " --device D --by 0");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("No address changes; nothing saved"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(m_dir / "p.QV3"), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(m_dir / "p.QV3"), before);
}

// A project file of mode 444 was replaced by the atomic rename and came back as 644.
TEST_F(CliShift, aReadOnlyProjectIsNotReplaced)
{
    namespace fs = std::filesystem;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(m_dir / "p.QV3", readOnly);
    const auto bytes = readFile(m_dir / "p.QV3");
    const auto r = runCli("shift " + project() + " --device D --by 10");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("read-only"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(m_dir / "p.QV3"), bytes);
    EXPECT_EQ(fs::status(m_dir / "p.QV3").permissions(), readOnly);
}

TEST_F(CliShift, wrongArgumentsAreRefused)
{
    struct Case
    {
        const char *name;
        std::string arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"no --by", "--device D", 2},
        {"--by not a number", "--device D --by ten", 2},
        {"pages reversed", "--device D --by 1 --pages 7-3", 2},
        {"page beyond 240", "--device D --by 1 --pages 1-241", 2},
        {"unknown device", "--device QQ --by 1", 1},
    };
    const auto before = readFile(m_dir / "p.QV3");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runCli("shift " + project() + " " + c.arguments).exitCode, c.exitCode);
    }
    EXPECT_EQ(readFile(m_dir / "p.QV3"), before);
}

} // namespace
} // namespace atelion
