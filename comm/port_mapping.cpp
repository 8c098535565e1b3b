#include "comm/port_mapping.h"

#include "comm/line_settings.h"
#include "model/ini_file.h"
#include "model/program_config.h"
#include "platform/file_io.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace atelion {
namespace {

// The [ports] entry of Atelion.ini; an unreadable file counts as one without the entry.
std::optional<std::string> configuredDevice(const std::string &portName)
{
    try {
        auto device = IniFile::load(programConfigPath()).value("ports", portName);
        if (device && !device->empty()) {
            return device;
        }
    } catch (const FileError &) {
    }
    return std::nullopt;
}

} // namespace

std::optional<int> parseComPortName(const std::string &name)
{
    const bool prefix =
        name.size() == 4 && std::equal(name.begin(), name.begin() + 3, "COM", [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == b;
        });
    const int n = prefix ? name[3] - '0' : 0;
    if (n < 1 || n > kComPortCount) {
        return std::nullopt;
    }
    return n;
}

std::string comPortDevice(int n)
{
    const std::string name = "COM" + std::to_string(n);
    if (auto device = configuredDevice(name)) {
        return *device;
    }
    if (const char *env = std::getenv(("ATELION_" + name).c_str()); env && *env) {
        return env;
    }
    return "/dev/ttyS" + std::to_string(n - 1);
}

std::string comPortLabel(int n)
{
    return "COM" + std::to_string(n) + " (" + comPortDevice(n) + ")";
}

} // namespace atelion
