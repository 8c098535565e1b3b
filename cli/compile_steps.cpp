/*
 * Holds what the check and compile verbs share. It reads the --lang option, opens a project and
 * loads its device lists through ProInitialize, and runs StartCheck on that store and those lists,
 * printing its rows in the chosen language. openForCompile must fill the store before
 * runCompileCheck reads it.
 */
#include "cli/compile_steps.h"

#include "cli/cli_common.h"
#include "model/project_file.h"

#include <iostream>
#include <stdexcept>

namespace atelion::cli {

Language languageOption(const std::optional<std::string> &value)
{
    // An absent option and "en" both choose English.
    if (!value || *value == "en") {
        return Language::English;
    }
    if (*value == "zh") {
        return Language::Chinese;
    }
    throw UsageError("--lang takes zh or en, not \"" + *value + "\"");
}

DeviceLists openForCompile(PageStore &store, const std::filesystem::path &project)
{
    const OpenResult opened = openProject(store, project);
    if (!opened.outcome.ok) {
        throw std::runtime_error(opened.outcome.message.en + "\nDetail: " + opened.outcome.detail);
    }
    return ProInitialize(store);
}

void printIn(std::ostream &to, const Message &message, Language language)
{
    printMessage(to, message.in(language));
}

// The clamp warning goes to stderr; the rows go to stdout as caption, type, slot and text,
// tab-separated. The summary is printed only when the check fails.
bool runCompileCheck(PageStore &store, const DeviceLists &lists, Language language)
{
    const CheckResult result = StartCheck(store, lists);
    if (result.registersClamped) {
        printIn(std::cerr, result.clampMessage(), language);
    }
    for (const CheckRow &row : result.rows) {
        std::cout << row.caption << "\t" << row.typeName.in(language) << "\t" << row.slot << "\t"
                  << row.text().in(language) << "\n";
    }
    if (!result.ok()) {
        printIn(std::cout, result.summary(), language);
    }
    return result.ok();
}

} // namespace atelion::cli
