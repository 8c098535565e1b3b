// The Modbus link against a device that misbehaves on command, over RTU on a pseudo-terminal and
// over TCP on 127.0.0.1: after every fault the next healthy request gets its own answer.
#include "sim/core/modbus_link.h"
#include "sim/core/online_memory.h"
#include "tests/support/modbus_peer.h"

#include <gtest/gtest.h>

#include <thread>

namespace atelion::sim {
namespace {

using namespace std::chrono_literals;
using test::ModbusPeer;

// One time-out for both transports; the late-answer case waits 3/2 of it, 150 ms, so its answer
// comes only after the link has given up on that request.
constexpr int kTimeoutMs = 100;
constexpr int kHoldingRegisters = 0; // word device 0
constexpr int kCoils = 0;            // bit device 0
// Bits inside holding registers are addressed as register * 16 + bit, so 11 * 16 + 14 = 190 is bit
// 14 of register 11.
constexpr int kRegisterBits = 2;     // bit device 2

// Opens an RTU link on the peer's pseudo-terminal at 115200 baud, or a TCP link to the peer's port
// on localhost. It uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void
// function, so each caller asserts on the returned pointer itself.
std::unique_ptr<ModbusLink> linkTo(const ModbusPeer &peer)
{
    std::string error;
    std::unique_ptr<ModbusLink> link;
    if (peer.transport() == ModbusPeer::Transport::Rtu) {
        ModbusLine line;
        line.baud = 115200;
        line.timeoutMs = kTimeoutMs;
        link = ModbusLink::open(peer.path(), line, error);
    } else {
        link = ModbusLink::openTcp({"127.0.0.1", peer.port(), 1}, kTimeoutMs, error);
    }
    EXPECT_TRUE(link) << error;
    return link;
}

// Used both for the scoped traces and for the suffixes of the generated test names.
std::string name(ModbusPeer::Transport t)
{
    return t == ModbusPeer::Transport::Rtu ? "RTU" : "TCP";
}

class ModbusLinkTest : public testing::TestWithParam<ModbusPeer::Transport>
{};

TEST_P(ModbusLinkTest, ReadsAndWritesEveryArea)
{
    ModbusPeer peer(GetParam());
    peer.setRegister(10, 1234);
    peer.setRegister(11, 0x8001);
    peer.setCoil(5, true);
    const auto link = linkTo(peer);
    ASSERT_TRUE(link);
    std::vector<std::uint16_t> out;
    LinkError error;
    // Each range reads as device, first address, count, and whether it is counted in bits; this
    // one is registers 10 and 11.
    ASSERT_TRUE(link->read({kHoldingRegisters, 10, 2, false}, out, error)) << error.message.en;
    EXPECT_EQ(out, (std::vector<std::uint16_t>{1234, 0x8001}));
    // Coils 4..6 with only coil 5 set give 0, 1, 0.
    ASSERT_TRUE(link->read({kCoils, 4, 3, true}, out, error)) << error.message.en;
    EXPECT_EQ(out, (std::vector<std::uint16_t>{0, 1, 0}));
    // This range crosses from register 11 into register 12. 0x8001 has bit 15 set and bit 14
    // clear, and register 12 was never set, so the result is 0, 1, 0.
    ASSERT_TRUE(link->read({kRegisterBits, 11 * 16 + 14, 3, true}, out, error)) << error.message.en;
    EXPECT_EQ(out, (std::vector<std::uint16_t>{0, 1, 0})) << "bits 14, 15 of register 11, bit 0 of 12";

    ASSERT_TRUE(link->writeWord(kHoldingRegisters, 20, 77, error)) << error.message.en;
    ASSERT_TRUE(link->writeBit(kCoils, 6, true, error)) << error.message.en;
    // 10 * 16 + 1 is bit 1 of register 10, which already holds 1234; the link must rewrite only
    // that bit.
    ASSERT_TRUE(link->writeBit(kRegisterBits, 10 * 16 + 1, true, error)) << error.message.en;
    EXPECT_EQ(peer.holdingRegister(20), 77);
    EXPECT_TRUE(peer.coil(6));
    EXPECT_EQ(peer.holdingRegister(10), 1234 | 2) << "the register's other bits are kept";
}

TEST_P(ModbusLinkTest, EveryHealthyRequestAfterAFaultGetsItsOwnAnswer)
{
    // misbehave runs after one healthy read and heal runs after the failing one. says only has to
    // appear somewhere in the English message.
    struct Case
    {
        std::string name;
        std::function<void(ModbusPeer &)> misbehave;
        std::function<void(ModbusPeer &)> heal;
        LinkFault fault;
        std::string says;
    };
    // As the expected messages show, refuseRegisters takes a first register, a count and the
    // exception code to answer with. A count of 0 in the heal steps ends the refusal.
    const Case cases[] = {
        {"one answer later than the time-out", [](ModbusPeer &p) { p.answerLateOnce(3 * std::chrono::milliseconds(kTimeoutMs) / 2); },
         [](ModbusPeer &) {}, LinkFault::NoAnswer, "Reading 4X holding registers 10..11"},
        {"noise instead of an answer", [](ModbusPeer &p) { p.answerNoiseOnce(); }, [](ModbusPeer &) {},
         LinkFault::NoAnswer, "Reading 4X holding registers 10..11"},
        {"an exception", [](ModbusPeer &p) { p.refuseRegisters(11, 1, 2); },
         [](ModbusPeer &p) { p.refuseRegisters(0, 0, 0); }, LinkFault::Refused,
         "The device refuses reading 4X holding registers 10..11: illegal data address (Modbus exception 2)"},
        {"a device failure", [](ModbusPeer &p) { p.refuseRegisters(0, 100, 4); },
         [](ModbusPeer &p) { p.refuseRegisters(0, 0, 0); }, LinkFault::Refused,
         "device failure (Modbus exception 4)"},
        {"stopped, then restarted", [](ModbusPeer &p) { p.stop(); }, [](ModbusPeer &p) { p.restart(); },
         LinkFault::NoAnswer, "Reading 4X holding registers 10..11"},
    };
    // Each case gets a fresh peer and link, so a fault left over from one case cannot reach the
    // next.
    for (const Case &c : cases) {
        SCOPED_TRACE(name(GetParam()) + ": " + c.name);
        ModbusPeer peer(GetParam());
        const auto link = linkTo(peer);
        ASSERT_TRUE(link);
        std::vector<std::uint16_t> out;
        LinkError error;
        // The first read must succeed, so the later failure can only come from misbehave.
        ASSERT_TRUE(link->read({kHoldingRegisters, 10, 2, false}, out, error)) << error.message.en;
        c.misbehave(peer);
        EXPECT_FALSE(link->read({kHoldingRegisters, 10, 2, false}, out, error));
        EXPECT_EQ(error.fault, c.fault);
        EXPECT_NE(error.message.en.find(c.says), std::string::npos) << error.message.en;
        // Both halves of the message must be filled, not just the English one.
        EXPECT_FALSE(error.message.zh.empty());
        c.heal(peer);
        // New values each time, so an answer taken one request late shows.
        for (std::uint16_t v = 1; v <= 4; ++v) {
            peer.setRegister(10, v);
            peer.setRegister(11, static_cast<std::uint16_t>(100 + v));
            // If the link had kept a late or noisy answer from the fault, this read would return
            // the previous round's values and fail the equality below.
            ASSERT_TRUE(link->read({kHoldingRegisters, 10, 2, false}, out, error)) << error.message.en;
            EXPECT_EQ(out, (std::vector<std::uint16_t>{v, static_cast<std::uint16_t>(100 + v)}));
        }
        // A write after the reads shows that the write path has recovered too.
        ASSERT_TRUE(link->writeWord(kHoldingRegisters, 30, 5, error)) << error.message.en;
        EXPECT_EQ(peer.holdingRegister(30), 5);
    }
}

TEST_P(ModbusLinkTest, ARefusedWriteNamesTheExceptionAndTheRegister)
{
    ModbusPeer peer(GetParam());
    peer.refuseRegisters(40, 1, 3);
    const auto link = linkTo(peer);
    ASSERT_TRUE(link);
    LinkError error;
    EXPECT_FALSE(link->writeWord(kHoldingRegisters, 40, 9, error));
    EXPECT_EQ(error.fault, LinkFault::Refused);
    // A single register is named as 40, not as a range, and the whole message is compared.
    EXPECT_EQ(error.message.en,
              "The device refuses writing 4X holding registers 40: illegal data value (Modbus exception 3)");
}

TEST_P(ModbusLinkTest, TheOnlineMemoryRecoversWhenTheDeviceAnswersAgain)
{
    ModbusPeer peer(GetParam());
    peer.setRegister(100, 42);
    SimMemory memory;
    UsedLocations used;
    used.words = {{kHoldingRegisters, 100}};
    // groupRanges groups the used locations into link reads. The real link goes in here, where the
    // other OnlineMemory tests pass a fake.
    OnlineMemory online(linkTo(peer), memory, used, groupRanges, 50ms);
    // Polls every 5 ms for up to 5 s, then checks once more, so a condition that turns true at the
    // deadline still counts.
    const auto until = [&](auto done) {
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < limit && !done()) {
            online.poll();
            std::this_thread::sleep_for(5ms);
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return memory.word(kHoldingRegisters, 100) == 42; }));
    peer.stop();
    // With the peer stopped, reads time out until OnlineMemory reports the device as lost.
    ASSERT_TRUE(until([&] { return online.lost().has_value(); }));
    peer.restart();
    peer.setRegister(100, 43);
    // After the restart the new value 43 has to arrive and the loss has to clear.
    ASSERT_TRUE(until([&] { return !online.lost() && memory.word(kHoldingRegisters, 100) == 43; }));
    memory.setWord(kHoldingRegisters, 100, 44);
    // Memory written on the panel side has to reach the device's register.
    ASSERT_TRUE(until([&] { return peer.holdingRegister(100) == 44; }));
}

// Runs every test once per transport and names each run RTU or TCP.
INSTANTIATE_TEST_SUITE_P(Transports, ModbusLinkTest,
                         testing::Values(ModbusPeer::Transport::Rtu, ModbusPeer::Transport::Tcp),
                         [](const auto &info) { return name(info.param); });

} // namespace
} // namespace atelion::sim
