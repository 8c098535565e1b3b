// The serial driver over a device in memory (failures on demand) and over a pseudo-terminal.
#include "comm/serial_port.h"
#include "comm/termios_custom_baud.h"
#include "comm/termios_device.h"
#include "tests/support/emulated_clock.h"
#include "tests/support/fake_serial_device.h"
#include "tests/support/process_resources.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace atelion {
namespace {

using test::EmulatedClock;
using test::FakeSerialDevice;

// The driver over an in-memory device and an emulated clock. Members are built in order, so device
// and clock exist before the port takes them.
struct Rig
{
    FakeSerialDevice device;
    EmulatedClock clock;
    TQorCommDriver port{device, clock};
};

TEST(SerialPort, ClosedPortDoesNothingAndSaysSo)
{
    Rig r;
    EXPECT_FALSE(r.port.IsOpen());
    // A closed port reports 0xFFFF free output bytes and refuses sends with Closed. PollInput does
    // nothing and leaves RxCount at zero.
    EXPECT_EQ(r.port.OutputFree(), 0xFFFF);
    EXPECT_EQ(r.port.Send({1, 2, 3}).status, SendResult::Closed);
    EXPECT_FALSE(r.port.ApplySettings());
    r.port.PollInput();
    EXPECT_EQ(r.port.RxCount, 0);
    EXPECT_TRUE(r.device.written.empty());
}

TEST(SerialPort, OpenAppliesSettingsAndPurges)
{
    Rig r;
    r.port.SetComPortSpeed(br56000);
    r.port.SetComPortDataBits(db7BITS);
    r.port.SetComPortParity(ptMARK);
    ASSERT_TRUE(r.port.Open());
    // The second Open reconfigures nothing, so configurations and purges stay at one.
    EXPECT_TRUE(r.port.Open()); // already open: true at once
    ASSERT_EQ(r.device.configurations.size(), 1u);
    EXPECT_EQ(baudRate(r.device.configurations[0].speed), 56000);
    EXPECT_EQ(dataBits(r.device.configurations[0].dataBits), 7);
    EXPECT_EQ(r.device.configurations[0].parity, ptMARK);
    EXPECT_EQ(r.device.purges, 1);
    EXPECT_FALSE(r.device.dtr); // EnableDTROnOpen is off by default

    r.port.SetComPortStopBits(sb2BITS); // re-applied at once while open
    ASSERT_EQ(r.device.configurations.size(), 2u);
    EXPECT_EQ(r.device.configurations[1].stopBits, sb2BITS);
}

TEST(SerialPort, PortNumberAndDeviceChangeOnlyWhileClosed)
{
    Rig r;
    // ATELION_COM8 gives the device of COM8. The nonexistent config folder keeps an ini entry from
    // taking precedence.
    setenv("ATELION_COM8", "/dev/fake-com8", 1);
    setenv("XDG_CONFIG_HOME", "/nonexistent-atelion-config", 1);
    r.port.SetComPort(pnCOM8);
    EXPECT_EQ(r.port.PortName(), "COM8");
    ASSERT_TRUE(r.port.Open());
    EXPECT_EQ(r.device.openedPath, "/dev/fake-com8");
    // Both changes are ignored while the port is open, so it still names COM8.
    r.port.SetComPort(pnCOM2);
    r.port.SetDevicePath("/dev/other");
    EXPECT_EQ(r.port.ComPort(), pnCOM8);
    EXPECT_EQ(r.port.PortName(), "COM8");
    r.port.Close();
    // Once the port is closed, the explicit device path is taken, and the next Open uses it
    // instead of the COM8 mapping.
    r.port.SetDevicePath("/dev/other");
    ASSERT_TRUE(r.port.Open());
    EXPECT_EQ(r.device.openedPath, "/dev/other");
    unsetenv("ATELION_COM8");
}

TEST(SerialPort, OpenFailuresCarryTheReason)
{
    struct Case
    {
        const char *name;
        std::string openError;
        std::string configureError;
    };
    const Case cases[] = {
        {"device missing", "Cannot open /dev/x: No such file", ""},
        {"settings refused", "", "Cannot set the line"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.device.openError = c.openError;
        r.device.configureError = c.configureError;
        EXPECT_FALSE(r.port.Open());
        EXPECT_FALSE(r.port.IsOpen());
        // LastError is the device's own text. A failed open never reaches configuration, so the
        // open error wins when both are set.
        EXPECT_EQ(r.port.LastError(), c.openError.empty() ? c.configureError : c.openError);
    }
}

TEST(SerialPort, Send)
{
    struct Case
    {
        const char *name;
        std::size_t queued;
        std::size_t writeLimit;
        std::string writeError;
        SendResult::Status status;
        std::size_t sent;
    };
    // 600 bytes in pieces of 100 need six writes. The output queue holds 512 bytes, so 512 or more
    // queued leaves no room at all.
    const Case cases[] = {
        {"all in one write", 0, SIZE_MAX, "", SendResult::Sent, 600},
        {"in pieces", 0, 100, "", SendResult::Sent, 600},
        // The queue never drains: after OutputTimeout the bytes sent so far are reported.
        {"output queue stays full", 512, SIZE_MAX, "", SendResult::TimedOut, 0},
        {"queue fuller than its size", 4000, SIZE_MAX, "", SendResult::TimedOut, 0},
        {"device takes nothing", 0, 0, "", SendResult::TimedOut, 0},
        // A failed write is a failure, never a count of bytes written.
        {"write fails", 0, SIZE_MAX, "Write to /dev/x failed: I/O error", SendResult::Failed, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        ASSERT_TRUE(r.port.Open());
        r.device.queued = c.queued;
        r.device.writeLimit = c.writeLimit;
        r.device.writeError = c.writeError;
        const std::vector<std::uint8_t> bytes(600, 0xA5);
        const auto started = r.clock.now();
        const SendResult result = r.port.Send(bytes);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.sent, c.sent);
        EXPECT_EQ(result.error.empty(), c.status == SendResult::Sent);
        // The wait is the output timeout on the emulated clock: just over 4000 ms and under 4010
        // ms.
        if (c.status == SendResult::TimedOut) {
            const auto waited = r.clock.now() - started;
            EXPECT_GT(waited, std::chrono::milliseconds(4000));
            EXPECT_LT(waited, std::chrono::milliseconds(4010));
        }
    }
}

TEST(SerialPort, OutputFreeCountsTheQueue)
{
    Rig r;
    ASSERT_TRUE(r.port.Open());
    r.device.queued = 100;
    // Free space is 512 minus the queued bytes: 100 queued leaves 412, and 900 queued gives 0, not
    // a negative count.
    EXPECT_EQ(r.port.OutputFree(), 412);
    r.device.queued = 900;
    EXPECT_EQ(r.port.OutputFree(), 0);
}

TEST(SerialPort, PollInputRestartsTheReceiveAreaBeforeItWouldFill)
{
    struct Case
    {
        const char *name;
        std::uint16_t before;
        std::size_t incoming;
        std::uint16_t after;
        std::size_t copiedAt;
    };
    // The receive area is 1024 bytes. 1000 + 23 = 1023 stays below its end, so the bytes land at
    // 1000. 1000 + 24 would reach 1024, so the area restarts and they land at 0, leaving RxCount
    // at 24. A single 1024-byte chunk fills an empty area exactly.
    const Case cases[] = {
        {"appends", 10, 6, 16, 10},
        {"just below the end", 1000, 23, 1023, 1000},
        {"would reach 1024", 1000, 24, 24, 0},
        {"a whole buffer at once", 0, 1024, 1024, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        ASSERT_TRUE(r.port.Open());
        std::vector<std::uint8_t> chunk(c.incoming);
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            chunk[i] = static_cast<std::uint8_t>(i + 1);
        }
        r.device.incoming.push_back(chunk);
        std::size_t events = 0;
        // The callback must get every byte, starting from the first of the chunk.
        r.port.SetOnReceiveData([&](const std::uint8_t *data, std::size_t n) {
            events += n;
            EXPECT_EQ(data[0], 1);
        });
        r.port.RxCount = c.before;
        r.port.PollInput();
        EXPECT_EQ(r.port.RxCount, c.after);
        // Chunk bytes count from 1, so a 1 at copiedAt shows where the chunk began.
        EXPECT_EQ(r.port.RxBuffer[c.copiedAt], 1);
        EXPECT_EQ(events, c.incoming);
    }
}

TEST(SerialPort, ReadBufferSizeIsBoundedByTheReceiveArea)
{
    Rig r;
    // 2048 is larger than the 1024-byte receive area and throws. A valid size is taken only while
    // the port is closed.
    EXPECT_THROW(r.port.SetComPortInBufSize(2048), std::invalid_argument);
    r.port.SetComPortInBufSize(16);
    ASSERT_TRUE(r.port.Open());
    r.port.SetComPortInBufSize(512); // ignored while open
    EXPECT_EQ(r.port.ComPortInBufSize(), 16u);
    r.device.incoming.push_back(std::vector<std::uint8_t>(40, 7));
    r.port.PollInput();
    EXPECT_EQ(r.port.RxCount, 16); // one read takes at most the read buffer
}

// ---- The same driver on a real terminal device (a pseudo-terminal) ----

struct Pty
{
    int master = -1;
    int slave = -1;
    std::string path;
    Pty()
    {
        char name[128] = {};
        EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        // The slave name is kept so the driver can open the same terminal by path.
        path = name;
    }
    ~Pty()
    {
        // Both ends are closed on scope exit. The driver's own descriptor to the slave is separate
        // from these.
        close(slave);
        close(master);
    }
};

TEST(SerialPortOnPty, EverySettingOpensAndReopens)
{
    // Pseudo-terminals keep 8N1 and answer some changes with EINVAL; the driver must neither
    // read the settings back nor count that as a failed open.
    Pty pty;
    TermiosDevice device;
    SystemClock clock;
    TQorCommDriver port(device, clock);
    port.SetDevicePath(pty.path);
    // The loops walk each enum from its first to its last value as ints, which needs the values to
    // be contiguous.
    for (int b = br110; b <= br115200; ++b) {
        for (int d = db5BITS; d <= db8BITS; ++d) {
            for (int p = ptNONE; p <= ptSPACE; ++p) {
                SCOPED_TRACE(std::to_string(baudRate(TComPortBaudRate(b))) + " " +
                             std::to_string(d + 5) + " parity " + std::to_string(p));
                // Odd parity values also take two stop bits. Odd parity adds hardware handshaking
                // and even parity adds software handshaking, so each option reaches Open at least
                // once.
                port.SetLine(TComPortBaudRate(b), TComPortDataBits(d), TComPortParity(p),
                             p % 2 ? sb2BITS : sb1BITS);
                port.SetComPortHwHandshaking(p == ptODD ? hhRTSCTS : hhNONE);
                port.SetComPortSwHandshaking(p == ptEVEN ? shXONXOFF : shNONE);
                ASSERT_TRUE(port.Open()) << port.LastError();
                port.Close();
            }
        }
    }
}

TEST(SerialPortOnPty, EverySpeedReachesTheDevice)
{
    Pty pty;
    TermiosDevice device;
    SystemClock clock;
    TQorCommDriver port(device, clock);
    port.SetDevicePath(pty.path);
    ASSERT_TRUE(port.Open());
    for (int b = br110; b <= br115200; ++b) {
        SCOPED_TRACE(baudRate(TComPortBaudRate(b)));
        port.SetComPortSpeed(TComPortBaudRate(b)); // re-applied at once while open
        ASSERT_TRUE(port.IsOpen()) << port.LastError();
        // The speed is read back through the test's own slave descriptor, which sees the settings
        // the driver applied to the same terminal.
        EXPECT_EQ(detail::currentBaud(pty.slave), baudRate(TComPortBaudRate(b)));
    }
}

TEST(SerialPortOnPty, BytesTravelBothWaysAndModemLinesAreHarmless)
{
    Pty pty;
    TermiosDevice device;
    SystemClock clock;
    TQorCommDriver port(device, clock);
    port.SetDevicePath(pty.path);
    port.SetEnableDTROnOpen(true);
    ASSERT_TRUE(port.Open()) << port.LastError();
    port.SetDtrLine(true); // a pty has no modem lines: ignored, not an error
    port.SetRtsLine(false);
    ASSERT_TRUE(port.Send({0x11, 0x22, 0x33}).ok());
    std::uint8_t got[8] = {};
    pollfd ready{pty.master, POLLIN, 0};
    // Waits up to two seconds for the three bytes to reach the master side.
    ASSERT_EQ(poll(&ready, 1, 2000), 1);
    ASSERT_EQ(read(pty.master, got, sizeof got), 3);
    EXPECT_EQ(got[2], 0x33);
    const std::uint8_t answer[] = {0xFF, 0x00, 0x7F};
    ASSERT_EQ(write(pty.master, answer, 3), 3);
    // Up to 1000 polls, each after a sleep of at least 100 µs, for the answer to arrive.
    for (int i = 0; i < 1000 && port.RxCount < 3; ++i) {
        usleep(100);
        port.PollInput();
    }
    ASSERT_EQ(port.RxCount, 3);
    EXPECT_EQ(port.RxBuffer[0], 0xFF);
    EXPECT_EQ(port.RxBuffer[2], 0x7F);
}

TEST(SerialPortOnPty, ClosingLeavesNoDescriptorAndAllowsReopen)
{
    Pty pty;
    // Counted after the pty is open, so its two descriptors are part of the baseline.
    const int before = test::openDescriptorCount();
    {
        TermiosDevice device;
        SystemClock clock;
        TQorCommDriver port(device, clock);
        port.SetDevicePath(pty.path);
        // Three open and close cycles, then a final open that only the destructor closes.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(port.Open()) << "open " << i << ": " << port.LastError();
            port.Close();
        }
        ASSERT_TRUE(port.Open());
    } // the destructor closes
    EXPECT_EQ(test::openDescriptorCount(), before);
}

TEST(SerialPortOnPty, OpenPortIsExclusive)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root opens exclusive terminals anyway";
    }
    Pty pty;
    TermiosDevice device;
    SystemClock clock;
    TQorCommDriver port(device, clock);
    port.SetDevicePath(pty.path);
    ASSERT_TRUE(port.Open());
    TermiosDevice second;
    // While the driver holds the terminal, another open of the same path throws SerialError.
    EXPECT_THROW(second.open(pty.path), SerialError);
    port.Close();
    EXPECT_NO_THROW(second.open(pty.path)); // the mark is gone with the close
}

TEST(SerialPortOnPty, MissingOrNonTerminalDevicesAreRefused)
{
    struct Case
    {
        const char *name;
        const char *path;
        const char *reason;
    };
    const Case cases[] = {
        {"missing", "/dev/atelion-no-such-port", "No such file"},
        {"not a terminal", "/dev/null", "not a serial device"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TermiosDevice device;
        SystemClock clock;
        TQorCommDriver port(device, clock);
        port.SetDevicePath(c.path);
        EXPECT_FALSE(port.Open());
        EXPECT_NE(port.LastError().find(c.reason), std::string::npos) << port.LastError();
    }
}

} // namespace
} // namespace atelion
