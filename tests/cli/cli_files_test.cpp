// atelion-cli's handling of the files it is given, run as a user runs it.
#include "macro/mac_file.h"
#include "platform/file_io.h"
#include "platform/picture_codec.h"
#include "tests/support/fifo.h"
#include "tests/support/run_cli.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atelion {
namespace {

using test::quoted;
using test::runCli;

class CliFiles : public ::testing::Test
{
protected:
    // Each test starts with p.QV3 made by the new verb in its own scratch folder.
    void SetUp() override { ASSERT_EQ(runCli("new " + project()).exitCode, 0); }
    // Quoted, because the path goes into a command line.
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
    // pipe.bmp is a link to the FIFO, so the picture case reaches the FIFO through a link with an
    // image name.
    std::filesystem::create_symlink(fifo, m_dir / "pipe.bmp");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each verb must fail with exit 1 and "is not a regular file" rather than block opening or
        // reading a FIFO that has no writer.
        test::expectReturnsWithoutBlocking(fifo, [&] {
            const auto r = runCli(c.arguments);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_NE(r.output.find("is not a regular file"), std::string::npos) << r.output;
        });
    }
}

// `pictures list` and `macro list` on a file that is not a project exited 0 and created ".M" or
// ".PIC" beside it.
TEST_F(CliFiles, verbsOnTheDatabasesRefuseAFileThatIsNotAProject)
{
    struct Case
    {
        const char *name;
        std::string content;
    };
    const Case files[] = {
        {"random bytes", std::string("\x28\xb5\x2f\xfd\x01\x02\x03garbage", 13)},
        {"a text file", "page,slot,field\n"},
    };
    for (const Case &f : files) {
        const auto file = m_dir / "other" / "x.QV3";
        std::filesystem::create_directories(file.parent_path());
        writeFileAtomic(file, std::vector<std::uint8_t>(f.content.begin(), f.content.end()));
        // The refusal of info is the reference: both database verbs must print exactly the same
        // text and create neither sidecar.
        const std::string info = runCli("info " + quoted(file.string())).output;
        for (const char *verb : {"pictures list ", "macro list "}) {
            SCOPED_TRACE(std::string(f.name) + ": " + verb);
            const auto r = runCli(verb + quoted(file.string()));
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.output, info);
            EXPECT_FALSE(std::filesystem::exists(m_dir / "other" / "x.M"));
            EXPECT_FALSE(std::filesystem::exists(m_dir / "other" / "x.PIC"));
        }
    }
}

// A 0-byte ".M" gave "no such table: Mac" without saying which file.
TEST_F(CliFiles, aDatabaseMessageNamesItsFile)
{
    // An empty p.M beside the project; the refusal must contain its full path.
    writeFileAtomic(m_dir / "p.M", std::vector<std::uint8_t>{});
    const auto r = runCli("macro list " + project());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find((m_dir / "p.M").string()), std::string::npos) << r.output;
}

// An ESC or OSC sequence in a CSV field reached the user's terminal through the refusal that
// quoted it.
TEST_F(CliFiles, outsideTextsReachTheTerminalWithTheirControlCharactersEscaped)
{
    // The page fields of both data rows carry control characters.
    const std::string csv = "page,slot,field,language one,language two\r\n"
                            "9\x1b]0;owned\x07,1,text,a,\r\n"
                            "\xc2\x9b" "31m,1,text,b,\r\n";
    writeFileAtomic(m_dir / "t.csv", std::vector<std::uint8_t>(csv.begin(), csv.end()));
    const auto r = runCli("texts import " + project() + " " + path("t.csv"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\x07'), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\xc2\x9b"), std::string::npos) << r.output;
    // Each control character must appear as a \xNN escape: ESC as \x1B, BEL as \x07, and the
    // two-byte sequence as the single escape \x9B.
    EXPECT_NE(r.output.find("9\\x1B]0;owned\\x07"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\\x9B31m"), std::string::npos) << r.output;
}

TEST_F(CliFiles, outputsNeverReplaceTheProjectOrANode)
{
    ASSERT_EQ(runCli("pictures list " + project()).exitCode, 0); // creates p.PIC
    const auto projectBytes = readFile(m_dir / "p.QV3");
    const auto libraryBytes = readFile(m_dir / "p.PIC");
    test::makeFifo(m_dir / "fifo.bin");
    // Relative link targets, resolved inside the scratch folder.
    std::filesystem::create_symlink("p.QV3", m_dir / "to-project.bin");
    std::filesystem::create_symlink("p.M", m_dir / "to-macros.Mac");
    struct Case
    {
        const char *name;
        std::string arguments;
        const char *message;
    };
    const char *ownFile = "is the project file, its backup or one of its databases";
    // Each case points an output at a file that belongs to the project or at a node that is not a
    // regular file; every one must fail with exit 1.
    const Case cases[] = {
        {"the project", "compile " + project() + " -o " + project(), ownFile},
        {"its macro database before it exists", "compile " + project() + " -o " + path("p.M"),
         ownFile},
        {"its picture library", "compile " + project() + " -o " + path("p.PIC"), ownFile},
        {"a link to the project", "compile " + project() + " -o " + path("to-project.bin"),
         ownFile},
        {"a macro file linked to the macro database",
         "macro export " + project() + " " + path("to-macros"), ownFile},
        {"a FIFO", "compile " + project() + " -o " + path("fifo.bin"), "is not a regular file"},
        // Regression: a verb that does not change the project replaced its backup.
        {"its backup, by texts export", "texts export " + project() + " " + path("p.BAK"),
         ownFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    // After all the refusals the project and library keep their bytes, p.M still opens as a macro
    // database, and the FIFO and the link are still a FIFO and a link.
    EXPECT_EQ(readFile(m_dir / "p.QV3"), projectBytes);
    EXPECT_EQ(readFile(m_dir / "p.PIC"), libraryBytes);
    EXPECT_EQ(runCli("macro list " + project()).exitCode, 0); // p.M is still a database
    EXPECT_TRUE(std::filesystem::is_fifo(m_dir / "fifo.bin"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "to-project.bin"));
}

TEST_F(CliFiles, outputsWriteThroughASymbolicLink)
{
    std::filesystem::create_directory(m_dir / "real");
    ASSERT_EQ(runCli("new " + path("real/old.QV3")).exitCode, 0);
    struct Case
    {
        const char *name;
        std::string link;   // created pointing to `target`
        std::string target; // relative to the link's folder
        std::string arguments;
    };
    // Each output must land in real/ through its link.
    const Case cases[] = {
        {"compile -o", "image.bin", "real/image.bin",
         "compile " + project() + " -o " + path("image.bin")},
        {"macro export", "clock.Mac", "real/clock.Mac",
         "macro export " + project() + " " + path("clock")},
        {"new onto a dangling link", "fresh.QV3", "real/fresh.QV3", "new " + path("fresh.QV3")},
        {"new --force onto a project", "old.QV3", "real/old.QV3", "new --force " + path("old.QV3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_symlink(c.target, m_dir / c.link);
        const auto r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // The link must still be a link after the write; file_size follows it to the target, which
        // must now hold data.
        EXPECT_TRUE(std::filesystem::is_symlink(m_dir / c.link));
        EXPECT_GT(std::filesystem::file_size(m_dir / c.target), 0u);
    }
}

TEST_F(CliFiles, newRefusesAnExistingProjectUnlessForced)
{
    ASSERT_EQ(runCli("pictures list " + project()).exitCode, 0); // creates p.PIC
    ASSERT_EQ(runCli("macro list " + project()).exitCode, 0);    // creates p.M
    const auto projectBytes = readFile(m_dir / "p.QV3");

    // new on an existing project fails, mentions --force, and leaves the project and its two
    // sidecars in place.
    const auto refused = runCli("new " + project());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("already exists"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("--force"), std::string::npos) << refused.output;
    EXPECT_EQ(readFile(m_dir / "p.QV3"), projectBytes);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "p.M"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "p.PIC"));

    // A sidecar left without its project would become part of the new one.
    writeFileAtomic(m_dir / "q.M", readFile(m_dir / "p.M"));
    EXPECT_EQ(runCli("new " + path("q.QV3")).exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "q.QV3"));

    // With --force the old sidecars go, and the new project still opens with info.
    const auto forced = runCli("new --force " + project());
    EXPECT_EQ(forced.exitCode, 0) << forced.output;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "p.M"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "p.PIC"));
    EXPECT_EQ(runCli("info " + project()).exitCode, 0);
}

TEST_F(CliFiles, downloadRefusesAnOversizeImageBeforeOpeningThePort)
{
    // 10u << 20 is 10485760 bytes; the refusal must contain 153600 and must not mention the serial
    // port, so the size check comes before the port at the missing device path.
    writeFileAtomic(m_dir / "big.bin", std::vector<std::uint8_t>(10u << 20, 0x5A));
    const auto r = runCli("download " + path("big.bin") + " --port /dev/atelion-missing");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("153600"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("serial port"), std::string::npos) << r.output;
}

// Templates found in the runtime folder are used only when they are this user's own files, in a
// folder no one else could write to: otherwise another user's file became the project's .M or
// .PIC.
TEST_F(CliFiles, plantedTemplatesAreNotTaken)
{
    // A macro and a picture library as another user would prepare them.
    const auto mac = m_dir / "evil.Mac";
    // evil.M and evil.PIC are made through the CLI's own import and add verbs, beside evil.QV3.
    ASSERT_EQ(runCli("new " + path("evil.QV3")).exitCode, 0);
    MacroTable evilProgram;
    evilProgram[0].code = 29; // END
    writeFileAtomic(mac, encodeMacFile(evilProgram));
    ASSERT_EQ(runCli("macro import " + path("evil.QV3") + " " + quoted(mac.string())).exitCode, 0);
    // A 2 by 2 image needs 2 * 2 * 3 = 12 bytes of RGB.
    writeFileAtomic(m_dir / "evil.bmp", encodeBmp(RgbImage{2, 2, std::vector<std::uint8_t>(12)}));
    ASSERT_EQ(runCli("pictures add " + path("evil.bmp") + " " + path("evil.QV3")).exitCode, 0);
    const auto runtime = m_dir / "runtime" / "atelion";

    enum class Plant { Link, LooseFolder, OtherOwner };
    struct Case
    {
        const char *name;
        Plant plant;
    };
    const Case cases[] = {
        {"links in the private folder", Plant::Link},
        {"copies in a folder others could write to", Plant::LooseFolder},
        {"files of another user", Plant::OtherOwner},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Skipped unless running as root.
        if (c.plant == Plant::OtherOwner && ::getuid() != 0) {
            continue; // only root can give a file to another user
        }
        // Removes the previous case's files, so each case plants into an empty folder; remove does
        // nothing for a missing file.
        for (const char *name : {"MacroDat.M", "QVicData.pdb"}) {
            std::filesystem::remove(runtime / name);
        }
        const auto plant = [&](const char *from, const char *name) {
            if (c.plant == Plant::Link) {
                std::filesystem::create_symlink(m_dir / from, runtime / name);
                return;
            }
            std::filesystem::copy_file(m_dir / from, runtime / name);
            if (c.plant == Plant::OtherOwner) {
                ASSERT_EQ(::chown((runtime / name).c_str(), 65534, 65534), 0);
            }
        };
        plant("evil.M", "MacroDat.M");
        plant("evil.PIC", "QVicData.pdb");
        ::chmod(runtime.c_str(), c.plant == Plant::LooseFolder ? 0777 : 0700);

        // A new project per case, victim1 to victim3, so no case reuses sidecars another case
        // created.
        const std::string victim = path("victim" + std::to_string(++n) + ".QV3");
        ASSERT_EQ(runCli("new " + victim).exitCode, 0);
        const auto macro = runCli("macro list " + victim);
        EXPECT_EQ(macro.exitCode, 0);
        // An empty macro list shows the planted macro was not copied in; the pictures must include
        // System.bmp and not evil.bmp.
        EXPECT_EQ(macro.output, "");
        const auto pictures = runCli("pictures list " + victim);
        EXPECT_EQ(pictures.exitCode, 0);
        EXPECT_EQ(pictures.output.find("evil.bmp"), std::string::npos) << pictures.output;
        EXPECT_NE(pictures.output.find("System.bmp"), std::string::npos) << pictures.output;
    }
}

// Under a file-size limit the writes fail: the command must say so and leave no temporary file,
// not die by SIGXFSZ half-way.
TEST_F(CliFiles, fileSizeLimitIsReportedAndLeavesNoTemporaryFile)
{
    ASSERT_EQ(runCli("compile " + project() + " -o " + path("first.bin")).exitCode, 0);
    struct Case
    {
        const char *name;
        int blocks; // of the shell's ulimit -f
        std::string arguments;
        const char *written;
    };
    const Case cases[] = {
        {"new", 0, "new " + path("q.QV3"), "q.QV3"},
        {"compile", 1, "compile " + project() + " -o " + path("out.bin"), "out.bin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the verb after ulimit -f with the given block count: 0 blocks for new, 1 for
        // compile; each must report File too large with exit 1.
        const auto r = runCli(c.arguments, "ulimit -f " + std::to_string(c.blocks));
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("File too large"), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(m_dir / c.written));
        // No file with .tmp in its name may remain anywhere in the scratch folder.
        for (const auto &entry : std::filesystem::directory_iterator(m_dir.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << entry.path();
        }
    }
}

// A configuration file that is not read changes where COMn leads: say so instead of falling back
// to /dev/ttyS(n-1) in silence.
TEST_F(CliFiles, unreadConfigurationIsReportedByThePortVerbs)
{
    const auto config = m_dir / "config" / "Atelion" / "Atelion.ini";
    std::filesystem::create_directories(config.parent_path());
    std::string text = "[ports]\r\nCOM1=/dev/atelion-configured\r\n";
    // Pads the file with ';' to (1 << 20) + 1 = 1048577 bytes after the ports section.
    text.resize((1u << 20) + 1, ';');
    writeFileAtomic(config,
                    std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
    ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    ::setenv("ATELION_COM1", "/dev/atelion-fallback", 1); // where COM1 leads without the file
    writeFileAtomic(m_dir / "image.bin", std::vector<std::uint8_t>(100, 1));
    struct Case
    {
        const char *name;
        std::string arguments;
    };
    const Case cases[] = {
        {"ports", "ports"},
        {"download", "download " + path("image.bin") + " --port COM1"},
        {"flash", "flash --firmware new --port COM1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = runCli(c.arguments);
        EXPECT_NE(r.output.find("The configuration file is not used: " + config.string()),
                  std::string::npos)
            << r.output;
    }
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("ATELION_COM1");
}

} // namespace
} // namespace atelion
