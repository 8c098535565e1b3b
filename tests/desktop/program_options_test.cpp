// SPDX-License-Identifier: GPL-3.0-or-later
// The options every program answers without a window: --version, and the editor's refusal of
// options it does not know.
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

// Runs the editor, the command-line tool and the simulator in a shell with every display variable
// removed, and checks what each prints and returns. `run` builds the shell command, reads the
// merged stdout and stderr through a pipe and turns the wait status into an exit code. Both tests
// feed their table rows through it, and SCOPED_TRACE labels each row. The first test requires
// --version and -V to print one line that begins with the program name, the release and "(git ".
// The second requires the editor to exit with 2 and print the usage text on an unknown option,
// even one that follows a project name or Qt's own options.
struct ProgramRun
{
    int exitCode = -1;
    std::string output;
};

// Runs a program without a display, so that one which opened a window would fail; `timeout`
// ends one that waits instead.
ProgramRun run(const std::string &program, const std::string &arguments)
{
    // Only the program path is quoted; the arguments go to the shell unquoted, so "-x project.QV3"
    // reaches the program as two words. `2>&1` sends stderr into the pipe so that error and usage
    // text land in `output`.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 '" + program + "' " +
        arguments + " 2>&1";
    ProgramRun result;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // If the shell cannot be started, exitCode stays -1 and output stays empty, so a test's
        // expectation of 0 or 2 fails.
        return result;
    }
    std::array<char, 4096> buffer{};
    // The loop ends when fread returns 0, at end of stream or on error. It appends exactly n bytes
    // each time, so output longer than the 4096-byte buffer is kept whole.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        result.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    // pclose gives a wait status. Only a normal exit yields a code; a process ended by a signal is
    // recorded as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(ProgramOptions, versionNamesProgramReleaseAndBuild)
{
    struct Case
    {
        const char *name;
        std::string program;
        const char *option;
        std::string expected;
    };
    const std::string release = ATELION_VERSION;
    const Case cases[] = {
        {"editor", ATELION_EDITOR, "--version", "atelion " + release + " (git "},
        {"editor short", ATELION_EDITOR, "-V", "atelion " + release + " (git "},
        {"command line", ATELION_CLI, "--version", "atelion-cli " + release + " (git "},
        {"command line short", ATELION_CLI, "-V", "atelion-cli " + release + " (git "},
        {"simulator", ATELION_SIM, "--version", "atelion-sim " + release + " (git "},
        {"simulator short", ATELION_SIM, "-V", "atelion-sim " + release + " (git "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = run(c.program, c.option);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // rfind with position 0 can only match at the start, so it returns 0 exactly when the
        // output begins with the expected prefix.
        EXPECT_EQ(r.output.rfind(c.expected, 0), 0u) << r.output;
        EXPECT_EQ(r.output.back(), '\n');
        // Together with the check above, the first newline being the last character proves that
        // the output is a single line.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
    }
}

TEST(ProgramOptions, editorRefusesUnknownOptionsWithUsage)
{
    struct Case
    {
        const char *name;
        std::string arguments;
        std::string refused;
    };
    const Case cases[] = {
        {"long option", "--bogus", "--bogus"},
        {"short option", "-x project.QV3", "-x"},
        {"after a project name", "project.QV3 --versions", "--versions"},
        {"after Qt's own options and their values", "-style fusion --platform=xcb -reverse --nope",
         "--nope"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = run(ATELION_EDITOR, c.arguments);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("atelion: unknown option \"" + c.refused + "\""), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("Usage: atelion [PROJECT.QV3]"), std::string::npos) << r.output;
    }
}

} // namespace
