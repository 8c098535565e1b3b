#pragma once

#include "cli/cli_common.h"

// One function per verb of atelion-cli; each parses its own arguments.
namespace atelion::cli {

int runNew(const std::vector<std::string> &argv);
int runInfo(const std::vector<std::string> &argv);
int runMacro(const std::vector<std::string> &argv);
int runPictures(const std::vector<std::string> &argv);
int runPorts(const std::vector<std::string> &argv);
int runDownload(const std::vector<std::string> &argv);
int runFlash(const std::vector<std::string> &argv);
int runCheck(const std::vector<std::string> &argv);
int runCompile(const std::vector<std::string> &argv);
int runDecode(const std::vector<std::string> &argv);
int runShift(const std::vector<std::string> &argv);
// Project dumps and text tables (exchange/).
int runDump(const std::vector<std::string> &argv);
int runDiff(const std::vector<std::string> &argv);
int runTexts(const std::vector<std::string> &argv);

} // namespace atelion::cli
