#include "cli/verbs.h"
#include "model/project_file.h"

#include <iostream>

namespace atelion::cli {

int runNew(const std::vector<std::string> &argv)
{
    const Args args(argv, {});
    const std::string &path = args.require(0, "PROJECT.QV3");

    PageStore store;
    newProject(store, makeSuperPassword());
    const FileOutcome outcome = saveProject(store, path, ReservedEntries{});
    if (!outcome.ok) {
        printMessage(std::cerr, outcome.message.en);
        std::cerr << "Detail: " << outcome.detail << "\n";
        return kExitRefused;
    }
    std::cout << "Created " << path << "\n";
    return kExitOk;
}

} // namespace atelion::cli
