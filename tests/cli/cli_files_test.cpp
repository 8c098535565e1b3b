// atelion-cli's handling of the files it is given, run as a user runs it.
#include "tests/support/fifo.h"
#include "tests/support/run_cli.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

using test::quoted;
using test::runCli;

class CliFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(runCli("new " + project()).exitCode, 0); }
    std::string project() const { return quoted((m_dir / "p.QV3").string()); }
    std::string path(const std::string &name) const { return quoted((m_dir / name).string()); }

    test::ScratchDir m_dir;
};

TEST_F(CliFiles, readsRefuseAFifoWithoutBlocking)
{
    const auto fifo = m_dir / "pipe";
    test::makeFifo(fifo);
    const std::string pipe = quoted(fifo.string());
    struct Case
    {
        const char *name;
        std::string arguments;
    };
    const Case cases[] = {
        {"project", "info " + pipe},
        {"macro file", "macro import " + project() + " " + pipe},
        {"picture", "pictures add " + quoted((m_dir / "pipe.bmp").string()) + " " + project()},
        {"download image", "download " + pipe + " --port /dev/atelion-missing"},
        {"firmware file", "flash --firmware-file " + pipe + " --port /dev/atelion-missing"},
    };
    std::filesystem::create_symlink(fifo, m_dir / "pipe.bmp");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::expectReturnsWithoutBlocking(fifo, [&] {
            const auto r = runCli(c.arguments);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_NE(r.output.find("is not a regular file"), std::string::npos) << r.output;
        });
    }
}

} // namespace
} // namespace atelion
