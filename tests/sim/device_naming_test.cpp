#include "sim/core/device_naming.h"

#include <gtest/gtest.h>

namespace atelion::sim {
namespace {

// Link 1 on Modbus RTU (4X/3X words; 0X, 1X and 4X-bit bits) or on the FX protocol (D, T, C
// words; M, S, T, X, Y, C bits); Link 2 is always Modbus RTU.
DeviceNaming naming(int protocol)
{
    DeviceLists lists;
    lists.link1 = loadLinkDevices(protocolDbPath(), protocol);
    lists.link2 = loadLinkDevices(protocolDbPath(), kModbusRtuProtocol);
    return DeviceNaming::fromLists(lists);
}

struct NameCase
{
    int protocol;
    const char *text;
    bool found;
    Location at;
    bool bit;
};

const NameCase kNames[] = {
    {0, "D100", true, {0, 100}, false},
    {0, "d100", true, {0, 100}, false},
    {0, "M3", true, {0, 3}, true},
    {0, "T5", true, {1, 5}, false},   // the word device of the same name goes first
    {0, "S7", true, {1, 7}, true},
    {0, "4X20", true, {8, 20}, false}, // Link 2
    {1, "4X10.3", true, {2, 10 * 16 + 3}, true},
    {1, "4X10.F", true, {2, 10 * 16 + 15}, true},
    {1, "4X10", true, {0, 10}, false},
    {1, "0X7", true, {0, 7}, true},
    {0, "M3.1", false, {}, false},  // M has no bits inside words
    {1, "4X10.16", false, {}, false},
    {0, "Q7", false, {}, false},
    {0, "D", false, {}, false},
    {0, "D1x", false, {}, false},
    // Octal inputs and outputs: the location is the address as organs store it (X17 is 17).
    {0, "X17", true, {3, 17}, true},
    {0, "Y18", false, {}, false},
    {9, "X377", true, {3, 377}, true}, // FX3U through the 485-BD: octal too
    {9, "X8", false, {}, false},
};

TEST(DeviceNaming, ReadsNamesInTheDevicesNotation)
{
    for (const NameCase &c : kNames) {
        const auto found = parseLocation(naming(c.protocol), c.text);
        ASSERT_EQ(found.has_value(), c.found) << c.text;
        if (found) {
            EXPECT_EQ(found->at, c.at) << c.text;
            EXPECT_EQ(found->bit, c.bit) << c.text;
        }
    }
}

TEST(DeviceNaming, NamesWhatItReads)
{
    const DeviceNaming modbus = naming(1);
    EXPECT_EQ(modbus.wordName({0, 10}), "4X10");
    EXPECT_EQ(modbus.bitName({2, 10 * 16 + 11}), "4X10.B");
    EXPECT_EQ(modbus.bitName({0, 7}), "0X7");
    EXPECT_TRUE(modbus.shape().isNumbered(2));
    EXPECT_FALSE(modbus.shape().isNumbered(0));
    EXPECT_EQ(DeviceNaming{}.wordName({3, 5}), "W3:5") << "without the database: the device code";
}

} // namespace
} // namespace atelion::sim
