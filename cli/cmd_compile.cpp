/*
 * Compile verb: it vets the output name, and checks that the output is none of the project's own
 * files, before opening the project. It then runs the compile check, requires the initial page to
 * exist and builds the output file. Every refusal prints its message in the chosen language on
 * stderr and returns kExitRefused.
 */
#include "cli/compile_steps.h"
#include "cli/verbs.h"
#include "compiler/build_nx_data.h"
#include "compiler/initial_page.h"
#include "platform/file_io.h"

#include <iostream>

namespace atelion::cli {

int runCompile(const std::vector<std::string> &argv)
{
    const Args args(argv, {"-o", "--lang"});
    const std::string &path = args.require(0, "PROJECT.QV3");
    const auto output = args.value("-o");
    if (!output) {
        throw UsageError("missing -o OUT.bin");
    }
    const Language language = languageOption(args.value("--lang"));
    requireOutputName(*output);
    refuseProjectFileAsOutput(*output, path);

    PageStore store;
    const DeviceLists lists = openForCompile(store, path);
    if (!runCompileCheck(store, lists, language)) {
        return kExitRefused;
    }
    if (!initialPageExists(store)) {
        printIn(std::cerr, missingInitialPageMessage(initialPage(store)), language);
        return kExitRefused;
    }
    const BuildResult result = BuildNxData(store, path, *output);
    // Warnings are printed before the outcome is checked, so they also appear when the build
    // fails.
    for (const Message &warning : result.warnings) {
        printIn(std::cerr, warning, language);
    }
    if (!result.ok) {
        printIn(std::cerr, result.message, language);
        if (!result.detail.empty()) {
            std::cerr << "Detail: " << result.detail << "\n";
        }
        return kExitRefused;
    }
    printIn(std::cout, {"编译成功!", "Compiler Succeed!"}, language);
    std::cout << *output << ": " << result.size << " bytes\n";
    return kExitOk;
}

} // namespace atelion::cli
