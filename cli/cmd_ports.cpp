#include "cli/verbs.h"
#include "comm/line_settings.h"
#include "comm/port_mapping.h"

#include <filesystem>
#include <iostream>

namespace atelion::cli {

int runPorts(const std::vector<std::string> &argv)
{
    const Args args(argv, {});
    if (!args.positional().empty()) {
        throw UsageError("ports takes no arguments");
    }
    warnWhenConfigurationUnused();
    for (int n = 1; n <= kComPortCount; ++n) {
        std::error_code ec;
        const bool present = std::filesystem::exists(comPortDevice(n), ec);
        std::cout << comPortLabel(n) << (present ? "  present" : "  missing") << "\n";
    }
    return kExitOk;
}

} // namespace atelion::cli
