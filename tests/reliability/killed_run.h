#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Runs a program and kills it with SIGKILL at a chosen moment: a delay after its start, or a
// delay after a file whose name begins with a given prefix appears in a watched folder (the
// moment a write begins: a temporary file, a database journal). The program's output is
// discarded.
namespace atelion::test {

using Micros = std::chrono::microseconds;

struct KillPlan
{
    std::filesystem::path watch; // folder watched for the trigger
    std::string trigger;         // name prefix of the file that starts the clock; empty: start
    std::optional<Micros> delay; // none: the program runs to its end
};

struct KilledRun
{
    bool killed = false;    // false: the program ended by itself before the moment came
    bool triggered = false; // the trigger file appeared
    int exitCode = -1;      // when it ended by itself
    Micros total{0};        // start to end
    Micros afterTrigger{0}; // trigger to end
};

// `argv[0]` is the program's path. A run without a delay measures `total` and `afterTrigger`.
KilledRun runAndKill(const std::vector<std::string> &argv, const KillPlan &plan);

} // namespace atelion::test
