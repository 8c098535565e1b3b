#include "sim/core/online_memory.h"
#include "sim/core/online_mode.h"

#include <gtest/gtest.h>

#include <map>

namespace atelion::sim {
namespace {

// A device in memory that can be switched off.
class FakeDevice final : public MemoryLink
{
public:
    bool read(const LinkRange &range, std::vector<std::uint16_t> &out, std::string &error) override
    {
        reads.push_back(range);
        if (!answering) {
            error = "no answer";
            return false;
        }
        out.assign(range.count, 0);
        for (std::uint32_t i = 0; i < range.count; ++i) {
            const auto &cells = range.bits ? bits : words;
            const auto it = cells.find({range.device, range.first + i});
            out[i] = it == cells.end() ? 0 : it->second;
        }
        return true;
    }
    bool writeWord(int device, std::uint32_t address, std::uint16_t value, std::string &error) override
    {
        if (!answering) {
            error = "no answer";
            return false;
        }
        words[{device, address}] = value;
        return true;
    }
    bool writeBit(int device, std::uint32_t address, bool value, std::string &error) override
    {
        if (!answering) {
            error = "no answer";
            return false;
        }
        bits[{device, address}] = value ? 1 : 0;
        return true;
    }

    bool answering = true;
    std::map<Location, std::uint16_t> words, bits;
    std::vector<LinkRange> reads;
};

std::vector<LinkRange> asIs(std::vector<LinkRange> ranges)
{
    return ranges;
}

TEST(OnlineMemory, ReadsContiguousRunsOfTheLinkOneLocations)
{
    UsedLocations used;
    used.words = {{0, 100}, {0, 101}, {0, 102}, {0, 200}, {1, 5}, {kLink2DeviceOffset, 7}};
    used.bits = {{0, 3}, {0, 4}};
    const std::vector<LinkRange> ranges = linkRanges(used);
    ASSERT_EQ(ranges.size(), 4u) << "Link 2 is not read";
    EXPECT_EQ(ranges[0].first, 100u);
    EXPECT_EQ(ranges[0].count, 3u);
    EXPECT_EQ(ranges[1].first, 200u);
    EXPECT_EQ(ranges[2].device, 1);
    EXPECT_TRUE(ranges[3].bits);
    EXPECT_EQ(ranges[3].count, 2u);
}

TEST(OnlineMemory, TheDevicesValuesComeInAndThePanelsWritesGoOut)
{
    FakeDevice device;
    device.words[{0, 100}] = 42;
    device.bits[{0, 3}] = 1;
    SimMemory memory;
    UsedLocations used;
    used.words = {{0, 100}};
    used.bits = {{0, 3}};
    OnlineMemory online(device, memory, used, asIs);
    ASSERT_TRUE(online.refresh());
    EXPECT_EQ(memory.word(0, 100), 42);
    EXPECT_TRUE(memory.bit(0, 3));
    EXPECT_EQ(device.words.size(), 1u) << "values read are not written back";

    memory.setWord(0, 100, 7);
    memory.setBit(0, 3, false);
    memory.setWord(kLink2DeviceOffset, 1, 9);
    EXPECT_EQ(device.words.at({0, 100}), 7);
    EXPECT_EQ(device.bits.at({0, 3}), 0);
    EXPECT_EQ(device.words.count({kLink2DeviceOffset, 1}), 0u);
}

TEST(OnlineMemory, ALostDeviceIsReportedAndTheMemoryKept)
{
    FakeDevice device;
    device.words[{0, 100}] = 42;
    SimMemory memory;
    UsedLocations used;
    used.words = {{0, 100}, {0, 300}};
    OnlineMemory online(device, memory, used, asIs);
    ASSERT_TRUE(online.refresh());
    device.answering = false;
    device.reads.clear();
    EXPECT_FALSE(online.refresh());
    ASSERT_TRUE(online.lost().has_value());
    EXPECT_NE(online.lost()->en.find("no answer"), std::string::npos);
    EXPECT_EQ(device.reads.size(), 1u) << "one time-out per refresh";
    EXPECT_EQ(memory.word(0, 100), 42) << "the last values stay";
    memory.setWord(0, 100, 5); // the panel runs on
    EXPECT_EQ(memory.word(0, 100), 5);
    device.answering = true;
    EXPECT_TRUE(online.refresh());
    EXPECT_FALSE(online.lost().has_value());
}

TEST(OnlineMode, OnlyModbusRtuRunsOnline)
{
    EXPECT_FALSE(onlineRefusal(1).has_value());
    for (const int protocol : {0, 2, 10}) {
        ASSERT_TRUE(onlineRefusal(protocol).has_value());
        EXPECT_EQ(onlineRefusal(protocol)->en, "Online simulation supports only Modbus RTU; running offline.");
    }
}

} // namespace
} // namespace atelion::sim
