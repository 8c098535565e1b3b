// The simulator's Modbus RTU link against a libmodbus RTU server on the master side of a
// pseudo-terminal: what the server holds is read, what the link writes arrives, a cut line is an
// error and nothing worse.
#include "model/page_store.h"
#include "model/settings_record.h"
#include "params/device_lists.h"
#include "sim/core/modbus_link.h"

#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

namespace atelion::sim {
namespace {

// Tests ModbusLink against a libmodbus RTU server that answers on the master side of a
// pseudo-terminal from a background thread. The tests also cover reading line settings from
// project settings, the device codes from the protocol database, and how groupRanges merges and
// splits ranges. The fixture opens the link on the pty slave path with slave id 7. The tests write
// straight into the server's mapping m, which the server thread replies from. The device constants
// are indexes into the protocol's word-device and bit-device lists, and
// deviceCodesFollowTheProtocolDatabase checks them.
constexpr int kSlave = 7;
constexpr int kWordDevice4X = 0, kWordDevice3X = 1;
constexpr int kBitDevice0X = 0, kBitDevice1X = 1, kBitDevice4XBit = 2;

// A Modbus RTU server answering on the pty master until stopped.
class RtuServer
{
public:
    RtuServer()
    {
        // O_NOCTTY keeps the pty from becoming the process's controlling terminal.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
            // On failure the slave path stays empty, which SetUp asserts against.
            return;
        }
        m_slavePath = ::ptsname(m_master);
        // The server never opens a device of its own: it is handed the master side.
        m_context = modbus_new_rtu("/dev/null", 115200, 'N', 8, 1);
        modbus_set_slave(m_context, kSlave);
        // All receives and replies go through the pty master descriptor; the context's device name
        // is never opened.
        modbus_set_socket(m_context, m_master);
        // A 20 ms wait makes modbus_receive return regularly, so serve sees the stop flag soon
        // after it is set.
        modbus_set_indication_timeout(m_context, 0, 20000);
        // Maps 100 coils, 100 discrete inputs, 400 holding registers and 100 input registers.
        // Requests beyond these are answered with exception 2.
        m = modbus_mapping_new(100, 100, 400, 100);
        m_thread = std::thread([this] { serve(); });
    }
    ~RtuServer()
    {
        // The thread is joined before the mapping is freed, so serve never replies from freed
        // memory.
        stop();
        modbus_mapping_free(m);
        if (m_context != nullptr) {
            modbus_free(m_context);
        }
    }
    // Stops answering and closes the master side: the line is cut.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        // The master is closed only after the join, so the server thread never reads a closed
        // descriptor.
        if (m_master >= 0) {
            ::close(m_master);
            m_master = -1;
        }
    }
    const std::string &path() const { return m_slavePath; }

    modbus_mapping_t *m = nullptr;

private:
    void serve()
    {
        std::uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!m_stop) {
            // Returns -1 when the wait runs out, and the loop then checks the stop flag again.
            const int n = modbus_receive(m_context, query);
            if (n > 0) {
                modbus_reply(m_context, query, n, m);
            }
        }
    }

    int m_master = -1;
    std::string m_slavePath;
    modbus_t *m_context = nullptr;
    // Atomic because the test thread sets it while the server thread reads it.
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

class ModbusLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server.path().empty());
        ModbusLine line;
        line.slaveId = kSlave;
        line.baud = 115200;
        // 300 ms bounds each wait once the server has stopped answering.
        line.timeoutMs = 300;
        std::string error;
        link = ModbusLink::open(server.path(), line, error);
        ASSERT_NE(link, nullptr) << error;
    }

    RtuServer server;
    std::unique_ptr<ModbusLink> link;
    // Shared by the calls within a test; the refusal test clears it before each case.
    LinkError error;
};

TEST_F(ModbusLinkTest, readsWhatTheServerHolds)
{
    for (int i = 0; i < 400; ++i) {
        server.m->tab_registers[i] = static_cast<std::uint16_t>(1000 + i);
    }
    server.m->tab_input_registers[5] = 555;
    server.m->tab_bits[3] = 1;
    server.m->tab_input_bits[4] = 1;
    // A range starting at bit 2*16+14 with count 4 reads bits 14 and 15 of register 2 (0 and 1),
    // then bits 0 and 1 of register 3 (1 and 0).
    server.m->tab_registers[2] = 0x8005; // bits 0, 2 and 15 of register 2
    server.m->tab_registers[3] = 0x0001;
    struct Case
    {
        const char *name;
        LinkRange range;
        std::vector<std::uint16_t> expected;
    };
    // 300 registers starting at 50 exceed the 125-register request limit that groupRanges
    // enforces, so the link has to join several replies. Register r holds 1000+r, so 50+i holds
    // 1050+i.
    std::vector<std::uint16_t> many(300);
    for (int i = 0; i < 300; ++i) {
        many[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(1050 + i);
    }
    const Case cases[] = {
        {"holding registers", {kWordDevice4X, 100, 2, false}, {1100, 1101}},
        {"input register", {kWordDevice3X, 4, 3, false}, {0, 555, 0}},
        {"coils", {kBitDevice0X, 2, 3, true}, {0, 1, 0}},
        {"discrete inputs", {kBitDevice1X, 4, 2, true}, {1, 0}},
        {"register bits across a register", {kBitDevice4XBit, 2 * 16 + 14, 4, true}, {0, 1, 1, 0}},
        {"more registers than one request", {kWordDevice4X, 50, 300, false}, many},
        {"nothing", {kWordDevice4X, 7, 0, false}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint16_t> out;
        ASSERT_TRUE(link->read(c.range, out, error)) << error.message.en;
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(ModbusLinkTest, writesArriveInTheServer)
{
    server.m->tab_registers[9] = 0x00F0;
    ASSERT_TRUE(link->writeWord(kWordDevice4X, 20, 0xBEEF, error)) << error.message.en;
    EXPECT_EQ(server.m->tab_registers[20], 0xBEEF);
    ASSERT_TRUE(link->writeBit(kBitDevice0X, 5, true, error)) << error.message.en;
    EXPECT_EQ(server.m->tab_bits[5], 1);
    ASSERT_TRUE(link->writeBit(kBitDevice4XBit, 9 * 16 + 1, true, error)) << error.message.en;
    ASSERT_TRUE(link->writeBit(kBitDevice4XBit, 9 * 16 + 4, false, error)) << error.message.en;
    EXPECT_EQ(server.m->tab_registers[9], 0x00E2); // the other bits kept
}

TEST_F(ModbusLinkTest, refusesWhatTheDeviceCannotDo)
{
    // Pre-filled so the final check shows that a failed read leaves out empty.
    std::vector<std::uint16_t> out{1};
    struct Case
    {
        const char *name;
        std::function<bool()> call;
        const char *message;
    };
    const Case cases[] = {
        {"write an input register", [&] { return link->writeWord(kWordDevice3X, 1, 1, error); },
         "3X input registers cannot be written"},
        {"write a discrete input", [&] { return link->writeBit(kBitDevice1X, 1, true, error); },
         "1X discrete inputs cannot be written"},
        {"unknown word device",
         [&] {
             return link->read({2, 0, 1, false}, out, error);
         },
         "no word device 2"},
        {"unknown bit device", [&] { return link->writeBit(3, 0, true, error); },
         "no bit device 3"},
        {"past the last register",
         [&] {
             // 65530 plus 10 registers runs past address 65535.
             return link->read({kWordDevice4X, 65530, 10, false}, out, error);
         },
         "outside the device's addresses"},
        {"register the server lacks",
         [&] {
             // 1000 is beyond the server's 400 holding registers, so the message is built from the
             // server's exception 2.
             return link->read({kWordDevice4X, 1000, 1, false}, out, error);
         },
         "The device refuses reading 4X holding registers 1000: illegal data address (Modbus exception 2)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so a message left by an earlier case cannot satisfy this case's search.
        error = {};
        EXPECT_FALSE(c.call());
        EXPECT_NE(error.message.en.find(c.message), std::string::npos) << error.message.en;
    }
    EXPECT_TRUE(out.empty());
}

TEST_F(ModbusLinkTest, cutLineIsAnErrorNotACrash)
{
    std::vector<std::uint16_t> out;
    // A first read that succeeds shows the link worked before the line is cut.
    ASSERT_TRUE(link->read({kWordDevice4X, 0, 1, false}, out, error)) << error.message.en;
    server.stop();
    EXPECT_FALSE(link->read({kWordDevice4X, 0, 1, false}, out, error));
    // The failure names the range and the device path, followed by the underlying error.
    EXPECT_NE(error.message.en.find("Reading 4X holding registers 0 on " + server.path() + " failed: "),
              std::string::npos)
        << error.message.en;
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(link->writeWord(kWordDevice4X, 0, 1, error));
    EXPECT_NE(error.message.en.find("Writing"), std::string::npos) << error.message.en;
    EXPECT_FALSE(link->writeBit(kBitDevice4XBit, 3, true, error));
}

TEST(ModbusLinkOpen, missingDeviceAndLineSettings)
{
    std::string error;
    EXPECT_EQ(ModbusLink::open("/dev/atelion-missing", {}, error), nullptr);
    EXPECT_NE(error.find("/dev/atelion-missing"), std::string::npos) << error;

    PageStore store;
    applyNewProjectSettings(store, "1234");
    set(store, settings::Link1Baud, std::uint32_t{4});
    set(store, settings::Link1Parity, std::uint16_t{2});
    set(store, settings::Link1DataBits, std::uint16_t{1});
    set(store, settings::Link1StopBits, std::uint16_t{1});
    set(store, settings::Link1Id, std::uint32_t{9});
    // The stored codes map to line values: baud 4 gives 115200, parity 2 gives 'E', data bits 1
    // gives 7, stop bits 1 gives 2, and the id is taken as it is.
    const auto line = link1Line(store, error);
    ASSERT_TRUE(line.has_value()) << error;
    EXPECT_EQ(line->baud, 115200);
    EXPECT_EQ(line->parity, 'E');
    EXPECT_EQ(line->dataBits, 7);
    EXPECT_EQ(line->stopBits, 2);
    EXPECT_EQ(line->slaveId, 9);
    set(store, settings::Link1Baud, std::uint32_t{5});
    // Baud code 5 has no rate, so no line is returned and the error names the setting.
    EXPECT_FALSE(link1Line(store, error).has_value());
    EXPECT_NE(error.find("baud rate setting 5"), std::string::npos) << error;
}

// The device codes above are the protocol database's Modbus RTU lists.
TEST(ModbusLinkOpen, deviceCodesFollowTheProtocolDatabase)
{
    // The Modbus RTU protocol code, the same one the CLI test passes to its project folder.
    constexpr int kModbusRtu = 1;
    const LinkDevices d = loadLinkDevices(protocolDbPath(), kModbusRtu);
    ASSERT_GE(d.W_DeviceName.size(), 2u);
    ASSERT_GE(d.B_DeviceName.size(), 3u);
    EXPECT_EQ(d.W_DeviceName[kWordDevice4X], "4X");
    EXPECT_EQ(d.W_DeviceName[kWordDevice3X], "3X");
    EXPECT_EQ(d.B_DeviceName[kBitDevice0X], "0X");
    EXPECT_EQ(d.B_DeviceName[kBitDevice1X], "1X");
    EXPECT_EQ(d.B_DeviceName[kBitDevice4XBit], "4X");
    EXPECT_EQ(d.B_DeviceBit[kBitDevice4XBit], "15"); // word.bit
}

TEST(GroupRanges, mergesNeighboursOfOneDeviceWithinARequest)
{
    using R = LinkRange;
    struct Case
    {
        const char *name;
        std::vector<R> in;
        std::vector<R> out;
    };
    // Compares the four fields pair by pair; the four-iterator std::equal also fails when the
    // lengths differ.
    const auto same = [](const std::vector<R> &a, const std::vector<R> &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const R &x, const R &y) {
            return x.device == y.device && x.first == y.first && x.count == y.count &&
                   x.bits == y.bits;
        });
    };
    // 10..14, 15..19 and 12..31 merge into 10 with count 22. Address 15 is missing between 10..14
    // and 16, so those stay apart. Results are sorted by address. 200 registers split into 125 and
    // 75, and 4500 bits into 2000, 2000 and 500. 65530..65534 and 65535 merge into count 6, ending
    // on the last address. An empty range is dropped.
    const Case cases[] = {
        {"adjacent and overlapping", {{0, 10, 5}, {0, 15, 5}, {0, 12, 20}}, {{0, 10, 22}}},
        {"gap kept apart", {{0, 10, 5}, {0, 16, 1}}, {{0, 10, 5}, {0, 16, 1}}},
        {"other device or kind apart",
         {{1, 10, 5}, {0, 15, 5}, {0, 10, 5, true}},
         {{0, 15, 5}, {1, 10, 5}, {0, 10, 5, true}}},
        {"sorted by address", {{0, 30, 2}, {0, 1, 2}}, {{0, 1, 2}, {0, 30, 2}}},
        {"split at 125 registers", {{0, 0, 100}, {0, 100, 100}}, {{0, 0, 125}, {0, 125, 75}}},
        {"split at 2000 bits",
         {{0, 0, 4500, true}},
         {{0, 0, 2000, true}, {0, 2000, 2000, true}, {0, 4000, 500, true}}},
        {"empty dropped", {{0, 5, 0}}, {}},
        {"last addresses", {{0, 65535, 1}, {0, 65530, 5}}, {{0, 65530, 6}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = groupRanges(c.in);
        EXPECT_TRUE(same(got, c.out)) << got.size() << " groups";
    }
}

} // namespace
} // namespace atelion::sim
