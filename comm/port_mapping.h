#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Which device stands behind "COM1".."COM8": Atelion.ini [ports] COMn=/dev/..., else the
// environment variable ATELION_COMn, else /dev/ttyS(n-1).
namespace atelion {

// $XDG_CONFIG_HOME/Atelion/Atelion.ini, else ~/.config/Atelion/Atelion.ini.
std::filesystem::path programConfigFile();

// The COMn entries (n = 1..8) of the [ports] section of an INI file; nothing when it is missing.
std::map<int, std::string> readPortSection(const std::filesystem::path &iniFile);

// The device of COMn (n = 1..8) by the rule above.
std::string comPortDevice(int n);

// "COM3" (any case) gives 3; anything else nothing.
std::optional<int> parseComPortName(const std::string &name);

// "COMn (device)", the way port lists show a port.
std::string comPortLabel(int n);

} // namespace atelion
