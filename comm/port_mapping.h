#pragma once

#include <optional>
#include <string>

// Which device stands behind "COM1".."COM8": Atelion.ini [ports] COMn=/dev/..., else the
// environment variable ATELION_COMn, else /dev/ttyS(n-1).
namespace atelion {

// The device of COMn (n = 1..8) by the rule above.
std::string comPortDevice(int n);

// "COM3" (any case) gives 3; anything else nothing.
std::optional<int> parseComPortName(const std::string &name);

// "COMn (device)", the way port lists show a port.
std::string comPortLabel(int n);

} // namespace atelion
