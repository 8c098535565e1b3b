/*
 * Tests OnlineMemory, which polls a MemoryLink in grouped ranges, copies what the device answers
 * into a SimMemory, and sends the panel's own word and bit writes back out. FakeDevice answers
 * from a FakeState shared with the test. The test locks the state's mutex before touching the
 * state, switches the device off and on, and inspects every read and word write the device was
 * asked for. pollUntil repeatedly calls OnlineMemory::poll until a condition holds, so each test
 * sets up the device and the memory first and then drives rounds. A few tests also cover
 * linkRanges, which picks the ranges to read, and onlineRefusal, which says whether a protocol can
 * run online.
 */
#include "sim/core/online_memory.h"
#include "sim/core/online_mode.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

namespace atelion::sim {
namespace {

using namespace std::chrono_literals;

// A device in memory that can be switched off; its link's thread and the test share it.
struct FakeState
{
    // The test locks this too, every time it reads or changes the maps, because OnlineMemory's
    // link thread calls into FakeDevice at the same time.
    std::mutex mutex;
    // While false, every read and write fails with NoAnswer and leaves the maps unchanged.
    bool answering = true;
    std::map<Location, std::uint16_t> words, bits;
    // Each read is recorded before the answering check, so attempts made while the device is off
    // show up here as well.
    std::vector<LinkRange> reads;
    // Only writeWord appends here, so its size counts the words sent out; bit writes are not
    // counted.
    std::vector<std::pair<Location, std::uint16_t>> wordWrites;
};

class FakeDevice final : public MemoryLink
{
public:
    explicit FakeDevice(FakeState &state) : s(state) {}
    // Locations never set read as 0. range.bits chooses the bit map or the word map for the whole
    // range.
    bool read(const LinkRange &range, std::vector<std::uint16_t> &out, LinkError &error) override
    {
        const std::lock_guard lock(s.mutex);
        s.reads.push_back(range);
        if (!answering(error)) {
            return false;
        }
        out.assign(range.count, 0);
        for (std::uint32_t i = 0; i < range.count; ++i) {
            const auto &cells = range.bits ? s.bits : s.words;
            const auto it = cells.find({range.device, range.first + i});
            out[i] = it == cells.end() ? 0 : it->second;
        }
        return true;
    }
    bool writeWord(int device, std::uint32_t address, std::uint16_t value, LinkError &error) override
    {
        const std::lock_guard lock(s.mutex);
        if (!answering(error)) {
            return false;
        }
        s.words[{device, address}] = value;
        s.wordWrites.emplace_back(Location{device, address}, value);
        return true;
    }
    bool writeBit(int device, std::uint32_t address, bool value, LinkError &error) override
    {
        const std::lock_guard lock(s.mutex);
        if (!answering(error)) {
            return false;
        }
        // Bits are kept as 0 or 1 in the same word-sized map type.
        s.bits[{device, address}] = value ? 1 : 0;
        return true;
    }

private:
    // Fills in the NoAnswer error, with its message pair, only when the device is off, and returns
    // whether it answers.
    bool answering(LinkError &error) const
    {
        if (!s.answering) {
            error = {LinkFault::NoAnswer, {"无应答", "no answer"}};
        }
        return s.answering;
    }
    FakeState &s;
};

// Passed as the grouping function so that each range from linkRanges reaches the device unchanged.
std::vector<LinkRange> asIs(std::vector<LinkRange> ranges)
{
    return ranges;
}

// Polls until `done` holds; false after two seconds.
template <typename Done>
bool pollUntil(OnlineMemory &online, Done done)
{
    // The deadline is two seconds of steady time. done is checked right after each poll, before
    // the 2 ms sleep.
    const auto limit = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < limit) {
        online.poll();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

TEST(OnlineMemory, ReadsContiguousRunsOfTheLinkOneLocations)
{
    UsedLocations used;
    // Words 100..102 merge into one run of three and 200 stands alone. Device 1 gets its own
    // range, and the Link 2 location is dropped.
    used.words = {{0, 100}, {0, 101}, {0, 102}, {0, 200}, {1, 5}, {kLink2DeviceOffset, 7}};
    used.bits = {{0, 3}, {0, 4}};
    const std::vector<LinkRange> ranges = linkRanges(used);
    // The expected order is device 0 words, device 1 words, then the bit run 3..4 with a count of
    // 2.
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
    FakeState device;
    device.words[{0, 100}] = 42;
    device.bits[{0, 3}] = 1;
    SimMemory memory;
    UsedLocations used;
    used.words = {{0, 100}};
    used.bits = {{0, 3}};
    OnlineMemory online(std::make_unique<FakeDevice>(device), memory, used, asIs, 10ms);
    // reached() turns true once a round has brought the device's values in.
    ASSERT_TRUE(pollUntil(online, [&] { return online.reached(); }));
    EXPECT_EQ(memory.word(0, 100), 42);
    EXPECT_TRUE(memory.bit(0, 3));

    memory.setWord(0, 100, 7);
    memory.setBit(0, 3, false);
    // A write at the Link 2 offset is kept in memory but must not reach this Link 1 device.
    memory.setWord(kLink2DeviceOffset, 1, 9);
    ASSERT_TRUE(pollUntil(online, [&] {
        const std::lock_guard lock(device.mutex);
        return device.words.at({0, 100}) == 7 && device.bits.at({0, 3}) == 0;
    }));
    const std::lock_guard lock(device.mutex);
    EXPECT_EQ(device.words.count({kLink2DeviceOffset, 1}), 0u) << "Link 2 is another device";
    // The only word write is the panel's 7; the 42 read in earlier was not echoed back.
    EXPECT_EQ(device.wordWrites.size(), 1u) << "values read are not written back";
}

TEST(OnlineMemory, AValueThePanelWroteIsNotUndoneByAReadThatBeganBeforeItWentOut)
{
    FakeState device;
    device.words[{0, 100}] = 1;
    SimMemory memory;
    UsedLocations used;
    used.words = {{0, 100}};
    OnlineMemory online(std::make_unique<FakeDevice>(device), memory, used, asIs, 5ms);
    ASSERT_TRUE(pollUntil(online, [&] { return online.reached(); }));
    // Many rounds run while the panel keeps writing: what it shows is always its own last value
    // or, later, the device's equal one.
    for (std::uint16_t v = 2; v < 40; ++v) {
        // Each value is written and then a round is polled at once, so a read that began before
        // the write can finish after it; the memory must still show v.
        memory.setWord(0, 100, v);
        std::this_thread::sleep_for(1ms);
        online.poll();
        ASSERT_EQ(memory.word(0, 100), v);
    }
    // In the end the device has to hold the last value the panel wrote.
    ASSERT_TRUE(pollUntil(online, [&] {
        const std::lock_guard lock(device.mutex);
        return device.words.at({0, 100}) == 39;
    }));
}

TEST(OnlineMemory, ALostDeviceIsReportedTheMemoryKeptAndTheRecoveryShown)
{
    FakeState device;
    device.words[{0, 100}] = 42;
    SimMemory memory;
    UsedLocations used;
    used.words = {{0, 100}, {0, 300}};
    OnlineMemory online(std::make_unique<FakeDevice>(device), memory, used, asIs, 10ms);
    OnlineNotices notices;
    ASSERT_TRUE(pollUntil(online, [&] { return online.reached(); }));
    // after() gives a message only when the state has changed since its last call, and nothing has
    // changed once the device is reached.
    EXPECT_FALSE(notices.after(online));
    {
        const std::lock_guard lock(device.mutex);
        device.answering = false;
        // Clearing the reads leaves only the attempts made while the device is off.
        device.reads.clear();
    }
    ASSERT_TRUE(pollUntil(online, [&] { return online.lost().has_value(); }));
    // The link's own error text, no answer, is appended to the notice.
    EXPECT_NE(online.lost()->en.find("does not answer; the simulation goes on: no answer"), std::string::npos);
    ASSERT_TRUE(notices.after(online));
    EXPECT_FALSE(notices.after(online)) << "said once";
    {
        const std::lock_guard lock(device.mutex);
        // From the second recorded read on, each one starts at 100, the first range. A round stops
        // at its first time-out instead of also trying the range at 300.
        for (std::size_t i = 1; i < device.reads.size(); ++i) {
            EXPECT_EQ(device.reads[i].first, 100u) << "one time-out per round: the round ends at the first";
        }
    }
    EXPECT_EQ(memory.word(0, 100), 42) << "the last values stay";
    memory.setWord(0, 100, 5); // the panel runs on
    EXPECT_EQ(memory.word(0, 100), 5);
    {
        const std::lock_guard lock(device.mutex);
        device.answering = true;
    }
    // Recovery is seen in lost() going empty once reads succeed again.
    ASSERT_TRUE(pollUntil(online, [&] { return !online.lost(); }));
    const std::optional<Message> recovered = notices.after(online);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->en, "The device answers again.");
}

TEST(OnlineMode, OnlyModbusRtuRunsOnline)
{
    // Only protocol value 1 gets no refusal; 0, 2 and 10 all get the same English refusal.
    EXPECT_FALSE(onlineRefusal(1).has_value());
    for (const int protocol : {0, 2, 10}) {
        ASSERT_TRUE(onlineRefusal(protocol).has_value());
        EXPECT_EQ(onlineRefusal(protocol)->en, "Online simulation supports only Modbus RTU; running offline.");
    }
}

} // namespace
} // namespace atelion::sim
