#pragma once

#include "params/device_lists.h"
#include "params/device_notation.h"
#include "sim/core/bit_operand.h"
#include "sim/core/sim_memory.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Memory locations by the names the engineer knows them: the device name of the protocol
// database and the address in the device's notation ("D100", "M3", "4X10.3").
namespace atelion::sim {

struct DeviceNaming
{
    // Word and bit devices of Link 1 (device codes 0..7) and Link 2 (8..15).
    struct Device
    {
        std::string name; // GBK as the database holds it
        AddressNotation notation = AddressNotation::Decimal;
        bool numbered = false; // bits inside words
        long max = 0;          // highest address (of the word, for bits inside words); 0 unknown
    };
    std::vector<Device> words[2];
    std::vector<Device> bits[2];

    // Link 1 from the image's protocol; Link 2 is always a Modbus RTU master.
    static DeviceNaming fromLists(const DeviceLists &lists);
    BitDeviceShape shape() const;

    std::string wordName(const Location &at) const;
    std::string bitName(const Location &at) const;
};

struct NamedLocation
{
    Location at;
    bool bit = false;
};

// "D100" or "4X10.3": a word device of Link 1 or 2 by its name, or a bit device (a name with a
// bit number after a point is always a bit). Nothing when no device has the name or the address
// is not a number in the device's notation.
std::optional<NamedLocation> parseLocation(const DeviceNaming &naming, std::string_view text);

} // namespace atelion::sim
