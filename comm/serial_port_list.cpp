// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/serial_port_list.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>

namespace atelion {
namespace {

namespace fs = std::filesystem;

// Kernel names of the ports we offer, in the order lists show them.
constexpr std::array<std::string_view, 3> kPortPrefixes = {"ttyS", "ttyUSB", "ttyACM"};
// How far up from a tty's device folder its chip's driver or USB device may lie: a USB adapter's
// interface and usb-serial port folder, or the serial core's port and controller, lie between.
constexpr int kParentSearchDepth = 4;
// sysfs attributes are one short line; a longer read is not an attribute.
constexpr std::size_t kAttributeMaxBytes = 256;

struct PortName
{
    std::size_t prefix = 0;
    unsigned number = 0;
};

std::optional<PortName> parsePortName(std::string_view name)
{
    for (std::size_t i = 0; i < kPortPrefixes.size(); ++i) {
        const std::string_view prefix = kPortPrefixes[i];
        if (name.size() <= prefix.size() || !name.starts_with(prefix)) {
            continue;
        }
        const std::string_view digits = name.substr(prefix.size());
        unsigned number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size()) {
            return PortName{i, number};
        }
    }
    return std::nullopt;
}

// One sysfs attribute without its trailing blanks; empty when missing.
std::string attribute(const fs::path &path)
{
    std::ifstream in(path);
    std::string text(kAttributeMaxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    return text;
}

std::string linkName(const fs::path &link)
{
    std::error_code ec;
    const fs::path target = fs::read_symlink(link, ec);
    return ec ? std::string() : target.filename().string();
}

// A tty's device folder with links resolved, then its parents up to kParentSearchDepth.
std::vector<fs::path> deviceAndParents(const fs::path &device)
{
    std::vector<fs::path> folders;
    std::error_code ec;
    fs::path folder = fs::canonical(device, ec);
    for (int depth = 0; !ec && depth < kParentSearchDepth && folder.has_relative_path(); ++depth) {
        folders.push_back(folder);
        folder = folder.parent_path();
    }
    return folders;
}

// The driver of a port's device. Kernels from 6.5 put the serial core's own "port" and "ctrl"
// devices (bus serial-base) between the tty and the chip; the chip's driver is the one to name.
std::string driverName(const fs::path &device)
{
    for (const fs::path &folder : deviceAndParents(device)) {
        std::error_code ec;
        const fs::path driver = fs::read_symlink(folder / "driver", ec);
        if (!ec && driver.parent_path().parent_path().filename() != "serial-base") {
            return driver.filename().string();
        }
    }
    return {};
}

// A legacy UART name is registered whether or not a chip answers; type 0 means none does.
bool uartPresent(const fs::path &classEntry)
{
    const std::string type = attribute(classEntry / "type");
    return !type.empty() && type != "0";
}

void readUsbDevice(const fs::path &device, SerialPortInfo &port)
{
    for (const fs::path &folder : deviceAndParents(device)) {
        std::error_code ec;
        if (fs::exists(folder / "idVendor", ec)) {
            port.manufacturer = attribute(folder / "manufacturer");
            port.product = attribute(folder / "product");
            port.serialNumber = attribute(folder / "serial");
            port.vendorId = attribute(folder / "idVendor");
            port.productId = attribute(folder / "idProduct");
            return;
        }
    }
}

// Kernel name -> "/dev/serial/by-id/<link>"; the first link in name order when there are more.
std::map<std::string, std::string> stableNames(const fs::path &root)
{
    std::map<std::string, std::string> names;
    std::error_code ec;
    std::vector<fs::path> links;
    for (const auto &entry : fs::directory_iterator(root / "dev/serial/by-id", ec)) {
        links.push_back(entry.path());
    }
    std::sort(links.begin(), links.end());
    for (const fs::path &link : links) {
        const std::string target = linkName(link);
        if (!target.empty()) {
            names.emplace(target, "/dev/serial/by-id/" + link.filename().string());
        }
    }
    return names;
}

} // namespace

std::string portDescription(const SerialPortInfo &port)
{
    if (port.product.empty()) {
        return port.manufacturer.empty() ? port.driver : port.manufacturer;
    }
    // Some makers repeat their name in the product string.
    if (port.manufacturer.empty() || port.product.starts_with(port.manufacturer)) {
        return port.product;
    }
    return port.manufacturer + " " + port.product;
}

std::vector<SerialPortInfo> listSerialPorts(const fs::path &root)
{
    std::vector<std::pair<PortName, SerialPortInfo>> found;
    const std::map<std::string, std::string> byId = stableNames(root);
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(root / "sys/class/tty", ec)) {
        const std::string name = entry.path().filename().string();
        const std::optional<PortName> parsed = parsePortName(name);
        std::error_code missing;
        if (!parsed || !fs::exists(entry.path() / "device", missing) ||
            !fs::exists(root / "dev" / name, missing)) {
            continue;
        }
        if (kPortPrefixes[parsed->prefix] == "ttyS" && !uartPresent(entry.path())) {
            continue;
        }
        SerialPortInfo port;
        port.device = "/dev/" + name;
        port.driver = driverName(entry.path() / "device");
        readUsbDevice(entry.path() / "device", port);
        if (const auto stable = byId.find(name); stable != byId.end()) {
            port.stableName = stable->second;
        }
        found.emplace_back(*parsed, std::move(port));
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        return std::tie(a.first.prefix, a.first.number) < std::tie(b.first.prefix, b.first.number);
    });
    std::vector<SerialPortInfo> ports;
    for (auto &item : found) {
        ports.push_back(std::move(item.second));
    }
    return ports;
}

} // namespace atelion
