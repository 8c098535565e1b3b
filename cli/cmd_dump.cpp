/*
 * Implements two verbs: dump renders one project as text, with its sidecar databases unless
 * --no-sidecars is given, and diff prints one line per difference reported for two projects.
 */
#include "cli/verbs.h"
#include "exchange/dump_sources.h"

#include <iostream>

namespace atelion::cli {

int runDump(const std::vector<std::string> &argv)
{
    const Args args(argv, {});
    if (args.positional().size() != 1) {
        throw UsageError("dump takes one PROJECT.QV3");
    }
    std::cout << renderDump(dumpProjectFile(args.positional()[0], !args.flag("--no-sidecars")));
    return kExitOk;
}

int runDiff(const std::vector<std::string> &argv)
{
    const Args args(argv, {});
    if (args.positional().size() != 2) {
        throw UsageError("diff takes A.QV3 B.QV3");
    }
    for (const std::string &line : diffProjectFiles(args.positional()[0], args.positional()[1])) {
        std::cout << line << "\n";
    }
    return kExitOk;
}

} // namespace atelion::cli
