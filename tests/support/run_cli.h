#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace atelion::test {

struct CliResult
{
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// Runs atelion-cli (path given by the build as ATELION_CLI) with shell-quoted arguments, after
// the shell commands `setUp` (for example "ulimit -f 1") when given.
inline CliResult runCli(const std::string &arguments, const std::string &setUp = {})
{
    const std::string command = (setUp.empty() ? std::string() : setUp + "; ") + "exec '" +
                                ATELION_CLI + "' " + arguments + " 2>&1";
    CliResult result;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string quoted(const std::string &path)
{
    return "'" + path + "'";
}

} // namespace atelion::test
