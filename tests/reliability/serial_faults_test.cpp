// The serial line cut in the middle of a download and of a firmware upgrade: the far end closes
// the pseudo-terminal after a chosen number of bytes. The session ends by itself with its failure
// label, and once the port is closed no descriptor of the run is left open.
#include "comm/comm_labels.h"
#include "comm/firmware_session.h"
#include "tests/comm/download_rig.h"
#include "tests/support/bootloader_emulator.h"
#include "tests/support/memory_link.h"
#include "tests/support/process_resources.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

namespace atelion::test {
namespace {

// Longest run of any case here in virtual time: a session past it is stuck.
constexpr auto kVirtualTimeLimit = std::chrono::minutes(10);

// Bytes the driver sends on the way through a download of three blocks.
constexpr std::uint64_t kProbe = kProbeLength;
constexpr std::uint64_t kStatusWrite = 9 + 2 * kStatusRegisterCount;
constexpr std::uint64_t kDataWrite = 9 + 2 * kDataWriteQuantity;
constexpr std::uint64_t kBlock = 10 * kDataWrite + 9 + 2 * kDataTailQuantity + kStatusWrite;
constexpr std::uint64_t kAckRead = 8;

TEST(LineCut, downloadEndsWithItsFailureLabelAndClosesEverything)
{
    struct Case
    {
        const char *name;
        std::uint64_t cutAfter;
        const Message &label;
        bool portLeftOpen; // after a failed synchronisation the caller closes the port
    };
    const Case cases[] = {
        {"inside the probe", kProbe / 2, labels::kOpenFailed, false},
        {"inside the synchronisation", kProbe + kStatusWrite / 2, labels::kSyncFailed, true},
        {"inside a data write", kProbe + kStatusWrite + 3 * kDataWrite + 50,
         labels::kTransferFailed, false},
        {"during the acknowledgement", kProbe + kStatusWrite + kBlock + kAckRead,
         labels::kTransferFailed, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int descriptors = openDescriptorCount();
        {
            DownloadRig rig;
            rig.port.SetDevicePath(rig.link.unpluggablePath());
            rig.link.hangUpAfter = c.cutAfter;
            const SessionResult result = rig.run(patternImage(5000));
            EXPECT_TRUE(rig.link.hungUp());
            EXPECT_EQ(result.outcome, SessionOutcome::Failed);
            EXPECT_EQ(result.label.zh, c.label.zh);
            EXPECT_LT(rig.clock.now(), kVirtualTimeLimit);
            EXPECT_EQ(rig.port.IsOpen(), c.portLeftOpen);
            rig.port.Close();
            EXPECT_EQ(openDescriptorCount(), descriptors);
        }
    }
}

struct FirmwareRig
{
    BootloaderEmulator boot;
    PtyLink link{boot};
    EmulatedClock clock;
    TQorCommDriver port{link.device(), clock};
    std::atomic<bool> stop{false};

    FirmwareRig()
    {
        clock.attach(link);
        port.SetDevicePath(link.path());
    }
    SessionResult run(std::span<const std::uint8_t> image)
    {
        return FirmwareSession(port, {clock, stop, {}, {}, {}}).run(image);
    }
};

// Bytes the driver sends before the upgrade writes: the start byte, Get, Get ID, the read of
// the flash size (command, address, count) and the erase command.
constexpr std::uint64_t kBeforeErase = 1 + 2 + 2 + 2 + 5 + 2 + 2;
constexpr std::size_t kFirmwareImage = 3000;
constexpr std::uint64_t kEraseList = kFirmwareImage / kFlashPageSize + 3;
constexpr std::uint64_t kWriteBlock = 2 + 5 + 1 + kFirmwareBlockSize + 1;

TEST(LineCut, firmwareUpgradeEndsWithItsFailureLabelAndClosesEverything)
{
    struct Case
    {
        const char *name;
        std::uint64_t cutAfter;
    };
    const Case cases[] = {
        {"after the start byte", 1},
        {"inside the erase list", kBeforeErase + 2},
        {"inside the third data block", kBeforeErase + kEraseList + 2 * kWriteBlock + 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int descriptors = openDescriptorCount();
        {
            FirmwareRig rig;
            rig.port.SetDevicePath(rig.link.unpluggablePath());
            rig.link.hangUpAfter = c.cutAfter;
            const std::vector<std::uint8_t> image = patternImage(kFirmwareImage);
            const SessionResult result = rig.run(image);
            EXPECT_TRUE(rig.link.hungUp());
            EXPECT_EQ(result.outcome, SessionOutcome::Failed);
            EXPECT_EQ(result.label.zh, labels::kConnectFailed.zh);
            // The next attempt finds no device behind the path: the port error box.
            EXPECT_EQ(result.boxTitle, labels::kPortErrorBoxTitle);
            EXPECT_LT(rig.clock.now(), kVirtualTimeLimit);
            EXPECT_FALSE(rig.port.IsOpen());
            EXPECT_EQ(openDescriptorCount(), descriptors);
        }
    }
}

// The line under test, with one of its writes failing: nothing of it goes out.
class OneWriteFails final : public SerialDevice
{
public:
    OneWriteFails(SerialDevice &line, int failing) : m_line(line), m_failing(failing) {}

    void open(const std::string &path) override { m_line.open(path); }
    void close() override { m_line.close(); }
    bool isOpen() const override { return m_line.isOpen(); }
    void configure(const LineSettings &s) override { m_line.configure(s); }
    void purge(bool input, bool output) override { m_line.purge(input, output); }
    std::size_t outputQueued() override { return m_line.outputQueued(); }
    IoResult read(std::span<std::uint8_t> into) override { return m_line.read(into); }
    IoResult write(std::span<const std::uint8_t> bytes) override
    {
        if (++m_writes == m_failing) {
            return {0, "Write failed: input/output error"};
        }
        return m_line.write(bytes);
    }
    void setDtr(bool on) override { m_line.setDtr(on); }
    void setRts(bool on) override { m_line.setRts(on); }

private:
    SerialDevice &m_line;
    int m_failing;
    int m_writes = 0;
};

// The count byte of the last block is lost. The bootloader then takes the block's first data
// byte for the count; the image is made so that what it reads that way checks out, which it
// acknowledges: an acknowledgement the session used to take for the last block's, reporting
// "Upload complete!" over a wrong last block. The attempt must end instead, and the next one
// (after the reset pulse) write the whole image again.
TEST(LineFault, firmwareUpgradeWithAFailedWriteNeverReportsSuccessOverAWrongFlash)
{
    constexpr std::size_t kBlocks = 6;
    std::vector<std::uint8_t> image = patternImage((kBlocks - 1) * kFirmwareBlockSize + 44);
    const std::size_t last = (kBlocks - 1) * kFirmwareBlockSize;
    image[last] = 3; // "four bytes follow", then their checksum
    image[last + 5] =
        image[last] ^ image[last + 1] ^ image[last + 2] ^ image[last + 3] ^ image[last + 4];
    // Writes before the blocks: start byte, Get, Get ID, Read Memory, address, count, Erase,
    // erase list; each block then writes the command, its address, the count, data, checksum.
    constexpr int kBeforeBlocks = 8;
    constexpr int kWritesPerBlock = 5;
    constexpr int kCountWrite = 3;
    const int failing = kBeforeBlocks + kWritesPerBlock * (kBlocks - 1) + kCountWrite;

    BootloaderEmulator boot;
    MemoryLink line(boot);
    OneWriteFails device(line, failing);
    EmulatedClock clock;
    clock.attach(line);
    TQorCommDriver port(device, clock);
    std::atomic<bool> stop{false};
    const SessionResult result = FirmwareSession(port, {clock, stop, {}, {}, {}}).run(image);

    EXPECT_EQ(result.outcome, SessionOutcome::Finished) << result.label.en;
    EXPECT_TRUE(std::equal(image.begin(), image.end(), boot.flash.begin()));
    EXPECT_GE(boot.initsSeen, 2); // a second attempt wrote the image again
}

} // namespace
} // namespace atelion::test
