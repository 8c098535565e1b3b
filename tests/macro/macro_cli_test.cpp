#include "macro/mac_file.h"
#include "macro/macro_commands.h"
#include "platform/file_io.h"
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
    t[0] = {1, 0, kOperandRegister, 100, kOperandRegister, 100, 0, 1, ""};       // D100 = D100 + 1
    t[1] = {15, 0, kOperandRegister, 100, 0, 10, 0, 1, ""};                      // IF D100 == 10
    t[2] = {29, 0, 0, 0, 0, 0, 0, 0, ""};                                        // END
    t[4] = {26, 0, 0, 1, 0, 0, 0, 0, ""};                                        // LABEL 1
    t[5] = {11, 0, kOperandRegister, 100, 0, 0, 0, 0, ""};                       // D100 = 0
    t[6] = {34, 0, 0, 0, 0, 0, 0, 0, "\xC7\xE5\xC1\xE3"};                        // #清零
    return t;
}

class MacroCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(runCli("new " + quoted(project())).exitCode, 0);
    }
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
    EXPECT_EQ(listed.output, "1\tD100 = D100 + 1\n"
                             "2\tIF  D100 == 10 THEN  GOTO  LABEL 1\n"
                             "3\tEND\n"
                             "4\t\n"
                             "5\tLABEL  1\n"
                             "6\tD100 = 0\n"
                             "7\t#清零\n");

    const auto exported = runCli("macro export " + quoted(project()) + " "
                                 + quoted((m_dir / "back").string()));
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    EXPECT_EQ(readFile(m_dir / "back.Mac"), readFile(mac));
}

TEST_F(MacroCliTest, RefusedFilesChangeNothing)
{
    writeFileAtomic(m_dir / "clock.Mac", encodeMacFile(clockProgram()));
    ASSERT_EQ(runCli("macro import " + quoted(project()) + " "
                     + quoted((m_dir / "clock.Mac").string())).exitCode, 0);
    const auto before = runCli("macro list " + quoted(project())).output;

    auto wrongHeader = encodeMacFile(clockProgram());
    wrongHeader[15] = 'v';
    MacroTable undefinedLabel = clockProgram();
    undefinedLabel[4] = MacroLine{};
    struct Case
    {
        const char *name;
        std::vector<std::uint8_t> bytes;
        const char *message;
    };
    const Case cases[] = {
        {"wrong header", wrongHeader, "File version error!"},
        {"label not defined", encodeMacFile(undefinedLabel), "L# 2, LABEL 1 undefined!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFileAtomic(m_dir / "bad.Mac", c.bytes);
        const auto r = runCli("macro import " + quoted(project()) + " "
                              + quoted((m_dir / "bad.Mac").string()));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(runCli("macro list " + quoted(project())).output, before);
    }
    EXPECT_EQ(runCli("macro import " + quoted(project())).exitCode, 2);
    EXPECT_EQ(runCli("macro list " + quoted((m_dir / "none.QV3").string())).exitCode, 1);
}

} // namespace
} // namespace atelion
