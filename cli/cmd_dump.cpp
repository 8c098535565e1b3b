#include "cli/verbs.h"
#include "exchange/dump_diff.h"
#include "exchange/dump_sources.h"
#include "model/project_file.h"

#include <iostream>
#include <memory>

namespace atelion::cli {
namespace {

// The dump of a project file; throws with the reason when it cannot be opened. Without the
// sidecars it shows the project file alone: what version control hands a text converter (a copy
// in a temporary folder, its ".M" and ".PIC" elsewhere).
ProjectDump dumpOf(const std::string &path, bool sidecarFiles = true)
{
    const auto store = std::make_unique<PageStore>();
    const OpenResult opened = openProject(*store, path);
    if (!opened.outcome.ok) {
        throw std::runtime_error(path + ": " + opened.outcome.message.en + " (" +
                                 opened.outcome.detail + ")");
    }
    ProjectSidecars sidecars;
    if (sidecarFiles) {
        sidecars = readSidecars(*store, path);
    } else {
        sidecars.devices = readDeviceLists(*store);
    }
    return dumpProject(*store, sidecars.sources());
}

} // namespace

int runDump(const std::vector<std::string> &argv)
{
    const Args args(argv, {});
    if (args.positional().size() != 1) {
        throw UsageError("dump takes one PROJECT.QV3");
    }
    std::cout << renderDump(dumpOf(args.positional()[0], !args.flag("--no-sidecars")));
    return kExitOk;
}

int runDiff(const std::vector<std::string> &argv)
{
    const Args args(argv, {});
    if (args.positional().size() != 2) {
        throw UsageError("diff takes A.QV3 B.QV3");
    }
    const ProjectDump a = dumpOf(args.positional()[0]);
    const ProjectDump b = dumpOf(args.positional()[1]);
    for (const std::string &line : diffDumps(a, b)) {
        std::cout << line << "\n";
    }
    return kExitOk;
}

} // namespace atelion::cli
