// The shipped protocol database: the rules that the compiler, the dialogs and new projects rely on.
#include "model/record_db.h"
#include "model/settings_record.h"
#include "params/device_lists.h"
#include "params/register_limits.h"
#include "platform/data_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace atelion {
namespace {

// SetUp reads the protocol names from the shipped database before each test; devices(k) reads the
// device lists of the protocol at index k, in the same order as names.
class ProtocolDb : public ::testing::Test
{
protected:
    void SetUp() override { names = LoadDeviceSort(protocolDbPath()); }
    LinkDevices devices(int k) const { return loadLinkDevices(protocolDbPath(), k); }

    std::vector<std::string> names;
};

TEST_F(ProtocolDb, listsAtLeastTwelveProtocolsWithModbusAtOne)
{
    // The size is asserted first because the lines below index names directly; a stored protocol
    // number is a position in this list.
    ASSERT_GE(names.size(), 12u);
    EXPECT_EQ(names[1], "Modbus RTU");
    EXPECT_NE(names[10].find("Mitsubishi FX"), std::string::npos) << names[10];
}

TEST_F(ProtocolDb, everyProtocolHasDataRegistersFirstAndAPlainFirstBitDevice)
{
    for (std::size_t k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k]);
        const LinkDevices d = devices(static_cast<int>(k));
        // Each protocol needs at least two word and two bit kinds. Its first word kind must reach
        // 2199 or more, and its first bit kind must be plain, DataBit "0", reaching at least 255.
        // deviceNumber reads the MaxNumber text.
        ASSERT_GE(d.W_DeviceName.size(), 2u);
        ASSERT_GE(d.B_DeviceName.size(), 2u);
        // Organs reach the first 8 kinds of each list; only the fast-read area (a byte in the
        // header) may name a word kind beyond them.
        EXPECT_LE(d.B_DeviceName.size(), static_cast<std::size_t>(kMaxDeviceKinds));
        EXPECT_GE(deviceNumber(d.W_DeviceMax[0]), 2199);
        EXPECT_EQ(d.B_DeviceBit[0], "0");
        EXPECT_GE(deviceNumber(d.B_DeviceMax[0]), 255);
        for (const std::string &max : d.W_DeviceMax) {
            EXPECT_GT(deviceNumber(max), 0) << max;
        }
    }
}

TEST_F(ProtocolDb, newProjectDefaultKindIsAWordDeviceOfTheDefaultProtocol)
{
    PageStore store;
    // A new project's fast-read kind must index a word kind of its own link 1 protocol, one with a
    // positive maximum.
    applyNewProjectSettings(store, "0000");
    const LinkDevices d = devices(get(store, settings::Link1Protocol));
    const auto kind = get(store, settings::FastReadDevice);
    ASSERT_LT(kind, d.W_DeviceName.size());
    EXPECT_GT(deviceNumber(d.W_DeviceMax[kind]), 0);
}

TEST_F(ProtocolDb, bitNumberingOfTheFamiliesOtherCodeKnowsAbout)
{
    // The DataBit text of each bit kind: "0" marks a plain bit device, and "-1", read by
    // notationFromDb without a notation column, a hexadecimal one.
    auto bits = [&](int k) { return devices(k).B_DeviceBit; };
    for (int k : {0, 2, 11}) {
        SCOPED_TRACE(k);
        const LinkDevices d = devices(k);
        ASSERT_GE(d.B_DeviceName.size(), 5u);
        EXPECT_EQ(d.B_DeviceName[3], "X");
        EXPECT_EQ(d.B_DeviceName[4], "Y");
        EXPECT_EQ(d.B_DeviceBit[3], "0");
    }
    // Protocols 4 and 7 give every bit kind after the first the same DataBit, 15 and 7; protocol 6
    // gives 15 to kinds 1 and 2.
    const auto omron = bits(4);
    for (std::size_t i = 1; i < omron.size(); ++i) {
        EXPECT_EQ(omron[i], "15") << i;
    }
    EXPECT_EQ(bits(6)[1], "15");
    EXPECT_EQ(bits(6)[2], "15");
    const auto s7 = bits(7);
    for (std::size_t i = 1; i < s7.size(); ++i) {
        EXPECT_EQ(s7[i], "7") << i;
    }
    bool hexadecimal = false;
    for (std::size_t k = 0; k < names.size(); ++k) {
        for (const std::string &b : bits(static_cast<int>(k))) {
            hexadecimal |= b == "-1";
        }
    }
    EXPECT_TRUE(hexadecimal);
}

TEST_F(ProtocolDb, helpPageForEveryProtocolListsItsDevices)
{
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::ifstream in(dataDir() / "help" / ("Device" + std::to_string(k) + ".htm"));
        ASSERT_TRUE(in) << k;
        std::stringstream page;
        page << in.rdbuf();
        EXPECT_NE(page.str().find(names[k]), std::string::npos) << k;
        EXPECT_NE(page.str().find("Bit devices"), std::string::npos) << k;
    }
    // Protocol 0's help page must show X in octal, as its database rows number it.
    std::ifstream fx(dataDir() / "help" / "Device0.htm");
    std::stringstream page;
    page << fx.rdbuf();
    EXPECT_NE(page.str().find("X0 ~ X377"), std::string::npos);
}

} // namespace
} // namespace atelion
