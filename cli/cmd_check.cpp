/*
 * Check verb: opens PROJECT.QV3 for compiling and returns kExitOk when the compile check passes,
 * else kExitRefused.
 */
#include "cli/compile_steps.h"
#include "cli/verbs.h"

namespace atelion::cli {

int runCheck(const std::vector<std::string> &argv)
{
    const Args args(argv, {"--lang"});
    const std::string &path = args.require(0, "PROJECT.QV3");
    const Language language = languageOption(args.value("--lang"));

    PageStore store;
    const DeviceLists lists = openForCompile(store, path);
    return runCompileCheck(store, lists, language) ? kExitOk : kExitRefused;
}

} // namespace atelion::cli
