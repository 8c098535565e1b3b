/*
 * Resolves COM1..COM8 to device paths and matches them against the ports found present. Each
 * lookup reads the [ports] section of the program configuration afresh, then the ATELION_COMn
 * variable, then falls back to /dev/ttyS(n-1). reaches compares by device, by stable name, or by
 * the node a link resolves to. assignNewPorts builds on comPortTable and writes new entries to the
 * configuration in one save, and comPortLine formats an entry for display.
 */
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
    // A FileError while loading is swallowed, so a missing or unreadable configuration falls
    // through to the environment and then the default.
    try {
        auto device = IniFile::load(programConfigPath()).value("ports", portName);
        // An entry that is present but empty counts as unset.
        if (device && !device->empty()) {
            return device;
        }
    } catch (const FileError &) {
    }
    return std::nullopt;
}

// What [ports] or ATELION_COMn sets for COMn, in that order.
std::optional<std::string> configuredComDevice(int n)
{
    const std::string name = "COM" + std::to_string(n);
    if (auto device = configuredDevice(name)) {
        return device;
    }
    // An empty variable also counts as unset.
    if (const char *env = std::getenv(("ATELION_" + name).c_str()); env && *env) {
        return env;
    }
    return std::nullopt;
}

std::string defaultComDevice(int n)
{
    // Zero-based: COM1 is /dev/ttyS0 and COM8 is /dev/ttyS7.
    return "/dev/ttyS" + std::to_string(n - 1);
}

bool reaches(const std::string &device, const SerialPortInfo &port)
{
    if (device == port.device || (!port.stableName.empty() && device == port.stableName)) {
        return true;
    }
    // Any other link to the node (a /dev/serial/by-path name) reaches it too.
    std::error_code ec;
    // canonical fails for a path that does not exist, and then the port is not reached.
    const std::filesystem::path node = std::filesystem::canonical(device, ec);
    return !ec && node == port.device;
}

const SerialPortInfo *portBehind(const std::string &device,
                                 const std::vector<SerialPortInfo> &present)
{
    const auto it = std::find_if(present.begin(), present.end(),
                                 [&](const SerialPortInfo &p) { return reaches(device, p); });
    // When several present ports match, the first one wins.
    return it == present.end() ? nullptr : &*it;
}

} // namespace

std::optional<int> parseComPortName(const std::string &name)
{
    const bool prefix =
        name.size() == 4 && std::equal(name.begin(), name.begin() + 3, "COM", [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == b;
        });
    // Only one digit is read. "com3" gives 3, "COM9" gives 9 and "COM0" gives 0, and the last two
    // are rejected below. A non-digit such as 'X' gives 40, also outside 1..8.
    const int n = prefix ? name[3] - '0' : 0;
    if (n < 1 || n > kComPortCount) {
        return std::nullopt;
    }
    return n;
}

std::string comPortDevice(int n)
{
    return configuredComDevice(n).value_or(defaultComDevice(n));
}

std::vector<ComPortEntry> comPortTable(const std::vector<SerialPortInfo> &present)
{
    std::vector<ComPortEntry> table;
    for (int n = 1; n <= kComPortCount; ++n) {
        ComPortEntry entry{n, comPortDevice(n), std::nullopt};
        if (const SerialPortInfo *port = portBehind(entry.device, present)) {
            entry.port = *port;
        }
        table.push_back(std::move(entry));
    }
    return table;
}

std::vector<int> assignNewPorts(const std::vector<SerialPortInfo> &present)
{
    const std::vector<ComPortEntry> table = comPortTable(present);
    // Indexed 1..kComPortCount; slot 0 stays false but is never used, since the search below
    // starts at begin() + 1.
    std::vector<bool> taken(kComPortCount + 1, false);
    for (int n = 1; n <= kComPortCount; ++n) {
        // A COMn is taken when it is configured or when its default ttyS node is one of the
        // present ports. For example, COM1 set in [ports] and /dev/ttyS1 present take COM1 and
        // COM2, so the first new adapter gets COM3.
        taken[n] = configuredComDevice(n) || portBehind(defaultComDevice(n), present);
    }
    std::optional<IniFile> ini;
    std::vector<int> given;
    for (const SerialPortInfo &port : present) {
        // Whether a port is reached is judged against the table built before this loop.
        const bool reached = std::any_of(table.begin(), table.end(), [&](const ComPortEntry &e) {
            return e.port && e.port->device == port.device;
        });
        // This finds the lowest free number. Once all eight are taken, the remaining ports get
        // none.
        const auto free = std::find(taken.begin() + 1, taken.end(), false);
        if (reached || free == taken.end()) {
            continue;
        }
        const int n = static_cast<int>(free - taken.begin());
        // The file is loaded only when a number is actually given and is saved once after the
        // loop, so nothing is written when every port is already reached.
        if (!ini) {
            ini = IniFile::load(programConfigPath());
        }
        ini->setValue("ports", "COM" + std::to_string(n),
                      port.stableName.empty() ? port.device : port.stableName);
        // Marked at once so that the next new port gets the following number.
        taken[n] = true;
        given.push_back(n);
    }
    if (ini) {
        ini->save(programConfigPath());
    }
    return given;
}

bool isPresent(const ComPortEntry &entry, const std::filesystem::path &root)
{
    std::error_code ec;
    // relative_path drops the leading slash, so "/dev/ttyS4" is looked up as root/dev/ttyS4. An
    // error from exists counts as absent.
    return entry.port ||
           std::filesystem::exists(root / std::filesystem::path(entry.device).relative_path(), ec);
}

std::string comPortLine(const ComPortEntry &entry)
{
    std::string line = "COM" + std::to_string(entry.number) + " - ";
    if (!entry.port) {
        return line + entry.device;
    }
    line += entry.port->device;
    const std::string description = portDescription(*entry.port);
    // The " - description" part is left out when portDescription returns an empty string.
    return description.empty() ? line : line + " - " + description;
}

} // namespace atelion
