#include "comm/port_mapping.h"

#include "comm/line_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace atelion {
namespace {

std::string trim(const std::string &s)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(s.begin(), s.end(), notSpace);
    const auto last = std::find_if(s.rbegin(), s.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

std::filesystem::path programConfigFile()
{
    std::filesystem::path base;
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char *home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / "Atelion" / "Atelion.ini";
}

std::map<int, std::string> readPortSection(const std::filesystem::path &iniFile)
{
    std::map<int, std::string> ports;
    std::ifstream in(iniFile);
    std::string line;
    bool inPorts = false;
    while (std::getline(in, line)) {
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) {
            line.erase(0, 3);
        }
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line.front() == '[') {
            inPorts = line.back() == ']' && lower(trim(line.substr(1, line.size() - 2))) == "ports";
            continue;
        }
        const auto eq = line.find('=');
        if (!inPorts || eq == std::string::npos) {
            continue;
        }
        const std::optional<int> n = parseComPortName(trim(line.substr(0, eq)));
        const std::string device = trim(line.substr(eq + 1));
        if (n && !device.empty()) {
            ports[*n] = device;
        }
    }
    return ports;
}

std::optional<int> parseComPortName(const std::string &name)
{
    if (name.size() != 4 || lower(name.substr(0, 3)) != "com") {
        return std::nullopt;
    }
    const int n = name[3] - '0';
    if (n < 1 || n > kComPortCount) {
        return std::nullopt;
    }
    return n;
}

std::string comPortDevice(int n)
{
    const auto configured = readPortSection(programConfigFile());
    if (const auto it = configured.find(n); it != configured.end()) {
        return it->second;
    }
    const std::string variable = "ATELION_COM" + std::to_string(n);
    if (const char *env = std::getenv(variable.c_str()); env && *env) {
        return env;
    }
    return "/dev/ttyS" + std::to_string(n - 1);
}

std::string comPortLabel(int n)
{
    return "COM" + std::to_string(n) + " (" + comPortDevice(n) + ")";
}

} // namespace atelion
