// atelion-sim without a display: the screen written after writes, a page change and a run.
#include "tests/sim/sim_test_project.h"
#include "params/device_lists.h"
#include "tests/support/modbus_peer.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace atelion::sim {
namespace {

// Runs the atelion-sim program as a child process and checks its exit code, everything it prints,
// and the PNG snapshot it writes. runSim starts the program through the shell with error output
// merged into the captured text. The SimCli fixture builds a fresh project folder for each test,
// quotes paths for the shell, and reloads the snapshot after each run, so each check sees the
// latest file. The tests cover values set before the start, choosing a page, refusals with exit
// codes 1 or 2, scaling, guarding files that must not be overwritten, and online runs against a
// Modbus peer over RTU and over TCP.
struct SimRun
{
    // Stays -1 when popen cannot start the shell or the child does not exit normally, for example
    // when a signal kills it, so a test expecting 0 fails.
    int exitCode = -1;
    std::string output;
};

// Collects everything the program prints on both streams. If the shell cannot be started, it
// returns exit code -1 with empty output.
SimRun runSim(const std::string &arguments)
{
    // `exec` replaces the shell with the simulator, so the status pclose reports is the
    // simulator's own. `2>&1` sends error messages into the pipe so refusals can be searched for.
    // Only the program path is quoted here, so callers quote their own paths inside arguments.
    const std::string command = std::string("exec '") + ATELION_SIM + "' " + arguments + " 2>&1";
    SimRun r;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Reads until fread returns 0 at the end of the stream. Each chunk is appended with its real
    // count because the buffer is not NUL-terminated.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        r.output.append(buffer.data(), n);
    }
    // pclose waits for the child and returns a wait status, not the exit code, so WIFEXITED and
    // WEXITSTATUS extract it.
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class SimCli : public testing::Test
{
protected:
    // Single quotes keep a temporary path with spaces as one shell word.
    std::string image() const { return "'" + files.image.string() + "'"; }
    std::string shot() const { return "'" + (files.folder / "shot.png").string() + "'"; }
    // Reloads the file on every call. A missing or unreadable file gives a null QImage, so size
    // and pixel checks then fail.
    QImage screen() const { return QImage(QString::fromStdString((files.folder / "shot.png").string())); }

    // Built in its constructor and removed in its destructor, so each test starts from its own
    // image.
    test::SimProjectFolder files;
};

TEST_F(SimCli, WritesTheScreenWithTheValuesSet)
{
    // With nothing set, panel pixel (20,20), inside the lamp's 15..34 square, shows the lamp's off
    // colour.
    ASSERT_EQ(runSim(image() + " --snapshot " + shot()).exitCode, 0);
    EXPECT_EQ(screen().size(), QSize(320, 240));
    EXPECT_EQ(QColor(screen().pixel(20, 20)), QColor(Qt::red));

    // M5 is the lamp's bit, so setting it to 1 before a 500 ms run turns the lamp green. 42 lies
    // within the entry's limits of 10..100.
    const SimRun on = runSim(image() + " --set M5=1 --set D100=42 --run 500ms --snapshot " + shot());
    ASSERT_EQ(on.exitCode, 0) << on.output;
    EXPECT_EQ(QColor(screen().pixel(20, 20)), QColor(Qt::green));
}

TEST_F(SimCli, ShowsTheAskedPage)
{
    ASSERT_EQ(runSim(image() + " --page 2 --snapshot " + shot()).exitCode, 0);
    // Page 2 holds no organs, so the point where page 1 has its lamp shows the page background.
    EXPECT_EQ(QColor(screen().pixel(20, 20)), QColor(Qt::white)) << "page 2 has no lamp";
}

TEST_F(SimCli, RefusesWhatItCannotDo)
{
    struct Case
    {
        std::string arguments;
        int exitCode;
        std::string says;
    };
    // Exit code 1 is for a page or image that cannot be shown or read; exit code 2 is for
    // malformed or out-of-range arguments. A register accepts -32768..65535: 70000 is above that
    // range and -32769 below it. D8000 is one past the last address, D7999.
    const Case cases[] = {
        {image() + " --page 9 --snapshot " + shot(), 1, "Page 9 does not exist!"},
        {image() + " --set Q7=1 --snapshot " + shot(), 2, "No device has the address Q7"},
        {image() + " --set D100=70000 --snapshot " + shot(), 2, "D100 is a 16-bit register (-32768 ~ 65535), not 70000"},
        {image() + " --set D100=-32769 --snapshot " + shot(), 2, "not -32769"},
        {image() + " --set M5=2 --snapshot " + shot(), 2, "M5 is a bit: 0 or 1, not 2"},
        {image() + " --set D8000=1 --snapshot " + shot(), 2, "D8000 lies beyond the device's addresses (the last is D7999)"},
        {image() + " --online --port COM1 --tcp 127.0.0.1 --snapshot " + shot(), 2, "--port and --tcp name two devices"},
        {image() + " --online --unit 3 --snapshot " + shot(), 2, "give --tcp too"},
        {image() + " --online --tcp 127.0.0.1:99999 --snapshot " + shot(), 2, "--tcp takes HOST or HOST:PORT"},
        {"'" + (files.folder / "missing.bin").string() + "' --snapshot " + shot(), 1, "cannot be read"},
        {image() + " --run forever --snapshot " + shot(), 2, "--run takes a duration"},
        {image() + " --set D100 --snapshot " + shot(), 2, "--set takes NAME=VALUE"},
        {"--snapshot " + shot(), 2, "name one image file"},
    };
    // Each case is a separate run; failure messages carry the arguments or the output so the
    // failing case is visible.
    for (const Case &c : cases) {
        const SimRun r = runSim(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments;
        // A substring search, so the program may add text around each message.
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST_F(SimCli, TheLimitsOfARegisterAndABitAreAccepted)
{
    // Each value sits exactly on an edge: -32768 and 65535 end the register range, and D7999 is
    // the last address the D8000 refusal names.
    const SimRun r = runSim(image() + " --set D100=-32768 --set D101=65535 --set D7999=1 --set M5=1 --snapshot " + shot());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(SimCli, TheSnapshotKeepsTheScale)
{
    // M5 is set so the lamp shows green against the page, giving a colour edge to compare at both
    // scales.
    ASSERT_EQ(runSim(image() + " --set M5=1 --snapshot " + shot()).exitCode, 0);
    const QImage one = screen();
    ASSERT_EQ(runSim(image() + " --set M5=1 --scale 3 --snapshot " + shot()).exitCode, 0);
    const QImage three = screen();
    // 320x240 panel pixels times 3 gives 960x720.
    EXPECT_EQ(three.size(), QSize(960, 720));
    // Whole panel pixels, unsmoothed: across the lamp's edge every screen pixel is its panel pixel.
    for (int x = 10; x < 40; ++x) {
        // x runs from 10 to 39 and so crosses the lamp's edges at 15 and 34. The k diagonal
        // samples three screen pixels inside each 3x3 block. For example, panel (15,20) must equal
        // screen (45,60), (46,61) and (47,62).
        for (const int k : {0, 1, 2}) {
            ASSERT_EQ(three.pixel(3 * x + k, 3 * 20 + k), one.pixel(x, 20)) << x;
        }
    }
}

// Each guarded path must be refused with exit code 2 and left byte for byte as it was; an ordinary
// earlier snapshot may still be replaced.
TEST_F(SimCli, ASnapshotNeverOverwritesItsInputOrAnotherFile)
{
    const std::filesystem::path link = files.folder / "link.png";
    // A path that only resolves to the image must be refused as well as the image path itself.
    std::filesystem::create_symlink(files.image, link);
    const std::filesystem::path project = files.folder / "p.QV3";
    // Puts a few bytes that are not PNG data at the project's path, so an existing non-PNG file is
    // present to be protected.
    writeFileAtomic(project, std::vector<std::uint8_t>{'Q', 'V', '3', 0, 1, 2});
    struct Case
    {
        std::string name;
        std::filesystem::path out;
        std::string says;
    };
    const Case cases[] = {
        {"the image itself", files.image, "the image it shows"},
        {"a link to the image", link, "the image it shows"},
        {"a project file", project, "which is not a PNG picture"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes are read before the run so the comparison afterwards shows that nothing was
        // written, not even partly.
        const std::vector<std::uint8_t> before = readFile(c.out);
        const SimRun r = runSim(image() + " --snapshot '" + c.out.string() + "'");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(readFile(c.out), before);
    }
    ASSERT_EQ(runSim(image() + " --snapshot " + shot()).exitCode, 0);
    // The second run writes onto the shot.png made by the first and must still succeed.
    EXPECT_EQ(runSim(image() + " --snapshot " + shot()).exitCode, 0) << "an earlier snapshot is overwritten";
}

TEST_F(SimCli, OnlineWithAnotherProtocolRunsOffline)
{
    // The fixture's project uses link protocol 0, not Modbus RTU, so --online falls back to
    // offline and exits 0.
    const SimRun r = runSim(image() + " --online --port COM1 --snapshot " + shot());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("Online simulation supports only Modbus RTU; running offline."), std::string::npos)
        << r.output;
}

TEST(SimCliOnline, ADeviceThatCannotBeOpenedLeavesTheRunOffline)
{
    // Protocol code 1 is the code the Modbus link tests load as Modbus RTU, so the run really
    // tries the port, fails to open it and carries on offline.
    const test::SimProjectFolder modbus(1);
    const std::string shot = "'" + (modbus.folder / "shot.png").string() + "'";
    const SimRun r = runSim("'" + modbus.image.string() + "' --online --port /nonexistent/tty --run 300ms --snapshot " + shot);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("The device cannot be reached; running offline"), std::string::npos) << r.output;
}

// A run against a Modbus device: the device's values on the screen, the start writes on the device.
class SimCliOnlineDevice : public testing::TestWithParam<test::ModbusPeer::Transport>
{
protected:
    // RTU peers are reached through their pty path with --port; TCP peers through loopback and
    // their port with --tcp.
    std::string device() const
    {
        return peer.transport() == test::ModbusPeer::Transport::Rtu
                   ? "--port " + peer.path()
                   : "--tcp 127.0.0.1:" + std::to_string(peer.port());
    }
    // Runs online against the peer with extra arguments, records a non-fatal failure unless the
    // exit code is 0, and returns the output for message checks.
    std::string run(const std::string &more)
    {
        const SimRun r = runSim("'" + files.image.string() + "' --online " + device() + " " + more
                                + " --snapshot '" + (files.folder / "shot.png").string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.output;
    }
    QColor lamp() const
    {
        // The pixel inside the lamp, read from the latest snapshot.
        return QImage(QString::fromStdString((files.folder / "shot.png").string())).pixel(20, 20);
    }

    // Modbus RTU is the protocol, so --online connects instead of falling back.
    const test::SimProjectFolder files{kModbusRtuProtocol};
    // GetParam gives RTU or TCP, depending on the instantiation.
    test::ModbusPeer peer{GetParam()};
};

TEST_P(SimCliOnlineDevice, ShowsTheDevicesValuesAndWritesTheStartValuesToIt)
{
    // Coil 5 is the lamp's address, so the lamp can only turn green if it is read from the device.
    peer.setCoil(5, true);
    // Start values go to the device before the run: holding register 100 and coil 6.
    const std::string said = run("--set 4X100=42 --set 0X6=1");
    EXPECT_EQ(lamp(), QColor(Qt::green)) << said;
    EXPECT_EQ(peer.holdingRegister(100), 42);
    EXPECT_TRUE(peer.coil(6));
    EXPECT_NE(said.find("Written to the device before the start: 4X100=42, 0X6=1"), std::string::npos) << said;
}

TEST_P(SimCliOnlineDevice, NamesTheDevicesRefusalAndRunsOn)
{
    peer.setCoil(5, true);
    // Makes the peer refuse holding register 100 with the exception the output is expected to
    // name.
    peer.refuseRegisters(100, 1, 2);
    const std::string said = run("--run 300ms");
    EXPECT_NE(said.find("The device refuses reading 4X holding registers 100"), std::string::npos) << said;
    EXPECT_NE(said.find("illegal data address (Modbus exception 2)"), std::string::npos) << said;
    // A refusal must be reported as a refusal, not as a device that is silent.
    EXPECT_EQ(said.find("does not answer"), std::string::npos) << said;
    // Coils are read apart from the refused register range, so the lamp still follows coil 5.
    EXPECT_EQ(lamp(), QColor(Qt::green)) << "the other ranges are still read";
}

TEST_P(SimCliOnlineDevice, AStoppedDeviceIsReportedAndTheRunEnds)
{
    // The peer stops before the run starts, so no request is answered; the run still has to exit
    // 0.
    peer.stop();
    const std::string said = run("--run 500ms");
    EXPECT_NE(said.find("The device does not answer; the simulation goes on"), std::string::npos) << said;
}

// Each test runs once per transport, with its name suffixed RTU or TCP.
INSTANTIATE_TEST_SUITE_P(Transports, SimCliOnlineDevice,
                         testing::Values(test::ModbusPeer::Transport::Rtu, test::ModbusPeer::Transport::Tcp),
                         [](const auto &info) {
                             return info.param == test::ModbusPeer::Transport::Rtu ? "RTU" : "TCP";
                         });

} // namespace
} // namespace atelion::sim
