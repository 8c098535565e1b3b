#pragma once

#include "compiler/compile_check.h"
#include "model/message.h"
#include "model/page_store.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

// What check and compile share: loading a project with its device lists and printing the
// compile check's rows.
namespace atelion::cli {

// "--lang zh|en", English when absent; anything else is a usage error.
Language languageOption(const std::optional<std::string> &value);

// Opens the project into `store` and loads the device lists of its protocols. Throws with the
// open message or the database error.
DeviceLists openForCompile(PageStore &store, const std::filesystem::path &project);

// Runs the compile check and prints a clamp warning to stderr and one line per error row plus
// the summary to stdout. Returns true when the project passed.
bool runCompileCheck(PageStore &store, const DeviceLists &lists, Language language);

void printIn(std::ostream &to, const Message &message, Language language);

} // namespace atelion::cli
