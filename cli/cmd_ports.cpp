/*
 * Implements the ports verb: it scans serial ports under a root directory, gives new ones COM
 * numbers, builds the COM table, and prints both as text or JSON. PortsView carries the three
 * results to the printers, which link each found port to its table entry by device path. Without
 * --root the running system is scanned and live is set, which turns on permission checks through
 * mayOpen. With --root, that directory is scanned and no permission check runs.
 */
#include "cli/verbs.h"
#include "comm/port_access.h"
#include "comm/port_mapping.h"
#include "comm/serial_port_list.h"
#include "platform/file_io.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace atelion::cli {
namespace {

// found is what the scan saw, table is the COM mapping built from it, and assigned lists the COM
// numbers given out by this run.
struct PortsView
{
    std::vector<SerialPortInfo> found;
    std::vector<ComPortEntry> table;
    std::vector<int> assigned;
};

// True when this run assigned the number; the printers mark such entries as new.
bool isAssigned(const PortsView &view, int number)
{
    return std::find(view.assigned.begin(), view.assigned.end(), number) != view.assigned.end();
}

// Matches entries by device path and returns null for a port that has no COM number.
const ComPortEntry *entryOf(const PortsView &view, const SerialPortInfo &port)
{
    for (const ComPortEntry &e : view.table) {
        if (e.port && e.port->device == port.device) {
            return &e;
        }
    }
    return nullptr;
}

void printText(const PortsView &view, const std::filesystem::path &root, bool live)
{
    for (const ComPortEntry &entry : view.table) {
        std::cout << comPortLine(entry);
        // Presence is checked under root. Permission is checked only when live, and only for
        // present entries that have a port.
        if (!isPresent(entry, root)) {
            std::cout << "  (missing)";
        } else if (live && entry.port && !mayOpen(entry.port->device)) {
            std::cout << "  (no permission)";
        }
        if (isAssigned(view, entry.number)) {
            std::cout << "  (new, kept as " << entry.device << ")";
        }
        std::cout << "\n";
    }
    std::cout << "\nSerial ports of this machine:" << (view.found.empty() ? " none\n" : "\n");
    for (const SerialPortInfo &port : view.found) {
        const ComPortEntry *entry = entryOf(view, port);
        std::cout << "  " << port.device << "  " << portDescription(port);
        if (!port.serialNumber.empty()) {
            std::cout << "  serial " << port.serialNumber;
        }
        if (!port.vendorId.empty()) {
            std::cout << "  USB " << port.vendorId << ":" << port.productId;
        }
        // A port without a table entry got no free COM number.
        std::cout << (entry ? "  -> COM" + std::to_string(entry->number)
                            : std::string("  -> no free COM number ([ports] in Atelion.ini)"))
                  << "\n";
        if (!port.stableName.empty()) {
            std::cout << "      " << port.stableName << "\n";
        }
        // Advice is indented by inserting six spaces after each newline, so every line sits under
        // the port; e.g. "a\nb" becomes "a\n      b".
        if (live && !mayOpen(port.device)) {
            std::string advice = permissionAdvice(port.device);
            for (std::size_t at = advice.find('\n'); at != std::string::npos;
                 at = advice.find('\n', at + 1)) {
                advice.insert(at + 1, "      ");
            }
            std::cout << "      " << advice << "\n";
        }
    }
}

std::string jsonString(const std::string &text)
{
    return "\"" + jsonEscape(text) + "\"";
}

std::string jsonPort(const SerialPortInfo &p)
{
    return "{\"device\":" + jsonString(p.device) + ",\"stableName\":" + jsonString(p.stableName) +
           ",\"driver\":" + jsonString(p.driver) +
           ",\"manufacturer\":" + jsonString(p.manufacturer) +
           ",\"product\":" + jsonString(p.product) +
           ",\"serialNumber\":" + jsonString(p.serialNumber) +
           ",\"vendorId\":" + jsonString(p.vendorId) + ",\"productId\":" + jsonString(p.productId) +
           ",\"description\":" + jsonString(portDescription(p)) + "}";
}

void printJson(const PortsView &view, const std::filesystem::path &root, bool live)
{
    std::cout << "{\"com\":[";
    for (const ComPortEntry &e : view.table) {
        std::cout << (e.number > 1 ? "," : "") << "{\"name\":\"COM" << e.number
                  << "\",\"device\":" << jsonString(e.device)
                  << ",\"present\":" << (isPresent(e, root) ? "true" : "false")
                  << ",\"new\":" << (isAssigned(view, e.number) ? "true" : "false")
                  << ",\"port\":" << (e.port ? jsonPort(*e.port) : "null") << "}";
    }
    std::cout << "],\"found\":[";
    for (std::size_t i = 0; i < view.found.size(); ++i) {
        const SerialPortInfo &port = view.found[i];
        const ComPortEntry *entry = entryOf(view, port);
        // jsonPort's closing brace is dropped so the com and accessible fields join the same
        // object.
        std::string json = jsonPort(port);
        json.pop_back();
        std::cout << (i ? "," : "") << json << ",\"com\":"
                  << (entry ? "\"COM" + std::to_string(entry->number) + "\"" : "null")
                  << ",\"accessible\":" << (!live || mayOpen(port.device) ? "true" : "false")
                  << "}";
    }
    std::cout << "]}\n";
}

} // namespace

int runPorts(const std::vector<std::string> &argv)
{
    const Args args(argv, {"--root"});
    if (!args.positional().empty()) {
        throw UsageError("ports takes no arguments");
    }
    warnWhenConfigurationUnused();
    const std::filesystem::path root = args.value("--root").value_or("/");
    // Only a scan of the running system counts as live.
    const bool live = !args.value("--root");
    PortsView view;
    view.found = listSerialPorts(root);
    // If recording new assignments fails, the error is reported and the listing still runs, with
    // nothing marked new.
    try {
        view.assigned = assignNewPorts(view.found);
    } catch (const FileError &e) {
        std::cerr << "New ports get no COM number: " << e.what() << "\n";
    }
    view.table = comPortTable(view.found);
    if (args.flag("--json")) {
        printJson(view, root, live);
    } else {
        printText(view, root, live);
    }
    return kExitOk;
}

} // namespace atelion::cli
