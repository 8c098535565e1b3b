#include "cli/compile_steps.h"
#include "cli/verbs.h"
#include "compiler/build_nx_data.h"
#include "model/settings_record.h"
#include "platform/file_io.h"

#include <iostream>

namespace atelion::cli {
namespace {

Message missingInitialPage(std::uint32_t page)
{
    const std::string n = std::to_string(page);
    return {"您设置的初始(主控)画面号: [" + n + "] 不存在！\r请检查或重新设置...",
            "Your initial settings ( Master ) screen number: [" + n +
                "] Does not exist！\rPlease check or to Set up..."};
}

bool initialPageExists(const PageStore &store)
{
    const std::uint32_t page = get(store, settings::InitialPage);
    return page >= 1 && page <= static_cast<std::uint32_t>(kMaxPage) &&
           store.IsPageUsed(static_cast<int>(page));
}

} // namespace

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
        printIn(std::cerr, missingInitialPage(get(store, settings::InitialPage)), language);
        return kExitRefused;
    }
    const BuildResult result = BuildNxData(store, path, *output);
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
