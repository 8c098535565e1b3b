// The firmware upgrade, end to end over a pseudo-terminal against the bootloader emulator.
#include "comm/comm_constants.h"
#include "comm/firmware_images.h"
#include "comm/firmware_session.h"
#include "tests/support/bootloader_emulator.h"
#include "tests/support/emulated_clock.h"
#include "tests/support/process_resources.h"
#include "tests/support/pty_link.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

using test::BootloaderEmulator;
using Bytes = std::vector<std::uint8_t>;

// Builds the whole chain for one session: the emulated bootloader behind a pseudo-terminal, an
// emulated clock, and the driver opened on the pty path. Members are constructed in declaration
// order, so boot must come before link, and both link and clock before port, which takes them in
// its initializer.
struct FirmwareRig
{
    BootloaderEmulator boot;
    test::PtyLink link{boot};
    test::EmulatedClock clock;
    TQorCommDriver port{link.device(), clock};
    // Given to the session as its stop request. The label callback sets it when cancelAt is shown,
    // so a cancel happens from inside the session's own progress reports.
    std::atomic<bool> stop{false};
    // Filled in step with labelTimes by the callback below, so labelTimes[i] is the emulated time
    // at which labels[i] was shown.
    std::vector<std::string> labels;
    std::vector<Clock::Duration> labelTimes;
    std::string cancelAt;

    // flashKb sizes the emulated flash in kilobytes. The default 128 holds both real images, about
    // 100 KB each; the refusal tests shrink it.
    explicit FirmwareRig(std::uint16_t flashKb = 128) : boot(flashKb)
    {
        clock.attach(link);
        port.SetDevicePath(link.path());
    }

    SessionResult run(std::span<const std::uint8_t> image)
    {
        // The session is built and run within one call, so each run starts from a fresh session,
        // while the bootloader state, labels and clock of the rig stay for inspection afterwards.
        FirmwareSession session(port, {clock,
                                       stop,
                                       {},
                                       [this](const Message &m) {
                                           labels.push_back(m.zh);
                                           labelTimes.push_back(clock.now());
                                           if (m.zh == cancelAt) {
                                               stop = true;
                                           }
                                       },
                                       {}});
        return session.run(image);
    }
    int count(const std::string &label) const
    {
        return static_cast<int>(std::count(labels.begin(), labels.end(), label));
    }
};

Bytes image(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Each 256-byte block differs from the others. i * 7 alone repeats every 256 bytes, and i
        // / 256 shifts the pattern by one per block, so a block written at the wrong address shows
        // in the flash comparison. For i = 300: 2100 + 1 = 2101, stored as 2101 mod 256 = 53.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    return bytes;
}

TEST(FirmwareFrames, EraseListDataBlockAndAddress)
{
    // The erase list is a count byte c, the pages 0..c, then the XOR of all of them. 1024 bytes
    // give c = 1024 / 1024 = 1, so pages 0 and 1 and checksum 0x01 ^ 0x00 ^ 0x01 = 0x00. 500 bytes
    // give c = 0 and page 0 alone.
    EXPECT_EQ(eraseList(1024), (Bytes{0x01, 0x00, 0x01, 0x00}));
    EXPECT_EQ(eraseList(500), (Bytes{0x00, 0x00, 0x00}));
    const Bytes list = eraseList(kNewFirmwareSize);
    // c = 99 means 100 page numbers plus the count and checksum bytes. list[100] is the last page
    // number, 99.
    ASSERT_EQ(list.size(), 99u + 3);
    EXPECT_EQ(list[0], 99);
    EXPECT_EQ(list[100], 99);

    const Bytes data = image(256);
    // A data block is the length minus one (0xFF for 256 bytes), the data, then the XOR of all of
    // these. That is why the check below starts from 0xFF.
    const Bytes block = dataBlockFrame(data);
    ASSERT_EQ(block.size(), 258u);
    EXPECT_EQ(block[0], 0xFF);
    std::uint8_t x = 0xFF;
    for (const std::uint8_t b : data) {
        x ^= b;
    }
    EXPECT_EQ(block.back(), x);

    // The four address bytes go out most significant first, followed by their XOR: 0x1F ^ 0xFF ^
    // 0xF7 ^ 0xE0 = 0xF7, and 0x08 ^ 0x00 ^ 0x01 ^ 0x00 = 0x09.
    EXPECT_EQ(addressFrame(0x1FFFF7E0), (Bytes{0x1F, 0xFF, 0xF7, 0xE0, 0xF7}));
    EXPECT_EQ(addressFrame(0x08000100), (Bytes{0x08, 0x00, 0x01, 0x00, 0x09}));
}

TEST(FirmwareImages, StandInsHaveTheSizesOfTheRealOnes)
{
    EXPECT_EQ(firmwareImage(FirmwareChoice::New).size(), kNewFirmwareSize);
    EXPECT_EQ(firmwareImage(FirmwareChoice::Old).size(), kOldFirmwareSize);
    EXPECT_TRUE(firmwareIsStandIn(FirmwareChoice::New));
    const auto bytes = firmwareImage(FirmwareChoice::Old);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 25), "ATELION STAND-IN FIRMWARE");
}

TEST(Firmware, BothImagesLandInFlash)
{
    struct Case
    {
        const char *name;
        FirmwareChoice choice;
        std::size_t blocks;
        std::size_t lastBlock;
    };
    // Sizes follow from 256-byte blocks: 397 * 256 + 212 = 101844 and 398 * 256 + 12 = 101900.
    // Both divided by 1024 give c = 99, hence the same erase list of pages 0..99 for both images.
    const Case cases[] = {
        {"New", FirmwareChoice::New, 398, 212},
        {"Old", FirmwareChoice::Old, 399, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareRig rig;
        const auto fw = firmwareImage(c.choice);
        const SessionResult result = rig.run(fw);
        EXPECT_EQ(result.outcome, SessionOutcome::Finished);
        EXPECT_EQ(result.label.zh, "上载完成！");
        EXPECT_TRUE(std::equal(fw.begin(), fw.end(), rig.boot.flash.begin()));
        // The byte past the image must still be erased, so the short last block was written with
        // its own length and not padded.
        EXPECT_EQ(rig.boot.flash[fw.size()], 0xFF);
        ASSERT_EQ(rig.boot.eraseLists.size(), 1u);
        Bytes pages(100);
        for (int p = 0; p < 100; ++p) {
            pages[p] = static_cast<std::uint8_t>(p);
        }
        EXPECT_EQ(rig.boot.eraseLists[0], pages); // c = 99: pages 0..99
        ASSERT_EQ(rig.boot.writeSizes.size(), c.blocks);
        EXPECT_EQ(rig.boot.writeSizes.back(), c.lastBlock);
        EXPECT_EQ(rig.boot.writeAddresses.front(), 0x08000000u);
        // Blocks are written back to back from the start of flash, so the last one sits 256 bytes
        // above the start for each block before it.
        EXPECT_EQ(rig.boot.writeAddresses.back(), 0x08000000u + 256 * (c.blocks - 1));
        EXPECT_EQ(rig.boot.massErases, 0);
        // labels[0] is not checked; the fixed sequence is compared from index 1.
        EXPECT_EQ(rig.labels[1], "正在查找设备。。。");
        EXPECT_EQ(rig.labels[2], "已成功连接");
        EXPECT_EQ(rig.labels[3], "Boot:2.2");
        EXPECT_EQ(rig.labels[4], "正在擦除。。。");
        EXPECT_EQ(rig.labels[5], "写进度: 0%");
        EXPECT_EQ(rig.count("写进度: 100%"), 1);
        EXPECT_FALSE(rig.port.IsOpen());
        EXPECT_TRUE(rig.link.log().dtr);  // raised at the end ...
        EXPECT_FALSE(rig.link.log().rts); // ... and RTS dropped
    }
}

TEST(Firmware, SilentBootloaderFailsThreeTimesAndStops)
{
    FirmwareRig rig;
    rig.boot.faults.silent = true;
    const auto started = rig.clock.now();
    const SessionResult result = rig.run(image(5000));
    EXPECT_EQ(result.outcome, SessionOutcome::Failed);
    EXPECT_EQ(result.label.zh, "连机失败！请检查通信线。");
    EXPECT_EQ(rig.count("连机失败！请检查通信线。"), 3);
    EXPECT_EQ(rig.link.log().opens, 3);
    EXPECT_FALSE(rig.port.IsOpen());
    // Each attempt: one second of reset pulses, then four idle seconds.
    EXPECT_EQ(rig.clock.now() - started, std::chrono::seconds(15));
    for (std::size_t i = 0; i < rig.labels.size(); ++i) {
        if (rig.labels[i] == "连机失败！请检查通信线。") {
            ASSERT_GE(i, 1u);
            EXPECT_EQ(rig.labels[i - 1], "正在查找设备。。。");
            // Each failure label comes four emulated seconds after the search label before it,
            // which is the idle wait after the reset pulses.
            EXPECT_EQ(rig.labelTimes[i] - rig.labelTimes[i - 1], std::chrono::seconds(4));
        }
    }
}

TEST(Firmware, NackedConnectionTellsTheUserAndTimesOut)
{
    FirmwareRig rig;
    // The bootloader answers but refuses the connection. Each of the three attempts shows the
    // refusal and then the failure label, and nothing is erased.
    rig.boot.faults.nackInit = true;
    const SessionResult result = rig.run(image(5000));
    EXPECT_EQ(result.outcome, SessionOutcome::Failed);
    EXPECT_EQ(rig.count("无法和设备通讯，请重新尝试"), 3);
    EXPECT_EQ(rig.count("连机失败！请检查通信线。"), 3);
    EXPECT_TRUE(rig.boot.eraseLists.empty());
}

TEST(Firmware, RefusedWriteIsRecoveredByTheNextAttempt)
{
    FirmwareRig rig;
    // The refused write makes the first attempt fail. The next attempt erases again and writes the
    // image from the start, hence two erase lists and the whole image in flash.
    rig.boot.faults.nackWrite = 10;
    const Bytes fw = image(5000);
    const SessionResult result = rig.run(fw);
    EXPECT_EQ(result.outcome, SessionOutcome::Finished);
    EXPECT_EQ(rig.count("连机失败！请检查通信线。"), 1);
    EXPECT_EQ(rig.boot.eraseLists.size(), 2u);
    EXPECT_TRUE(std::equal(fw.begin(), fw.end(), rig.boot.flash.begin()));
}

TEST(Firmware, ImagesThatCannotBeWrittenAreRefusedBeforeErasing)
{
    struct Case
    {
        const char *name;
        std::size_t size;
        std::uint16_t flashKb;
        const char *label;
        int opens;
    };
    // The first two cases are refused before the port is opened. The flash limit is checked after
    // one open, which is still before any erase or write; 64 * 1024 + 1 exceeds a 64 KB flash by
    // one byte.
    const Case cases[] = {
        {"empty", 0, 128, "固件文件为空！", 0},
        // 255 pages would be sent as 0xFF: a mass erase.
        {"c = 255", 255 * 1024, 512, "固件文件过大！", 0},
        {"larger than the flash", 64 * 1024 + 1, 64, "固件大小超出设备闪存！", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareRig rig(c.flashKb);
        const SessionResult result = rig.run(image(c.size));
        EXPECT_EQ(result.outcome, SessionOutcome::Failed);
        EXPECT_EQ(result.label.zh, c.label);
        EXPECT_EQ(rig.link.log().opens, c.opens);
        EXPECT_TRUE(rig.boot.eraseLists.empty());
        EXPECT_EQ(rig.boot.massErases, 0);
        EXPECT_EQ(rig.boot.writes, 0);
        EXPECT_FALSE(rig.port.IsOpen());
    }
}

TEST(Firmware, LargestPageEraseStillWorks)
{
    // A 256 KB flash leaves room for the 255 one-kilobyte pages.
    FirmwareRig rig(256);
    const Bytes fw = image(254 * 1024 + 100); // c = 254, pages 0..254
    ASSERT_EQ(rig.run(fw).outcome, SessionOutcome::Finished);
    ASSERT_EQ(rig.boot.eraseLists.size(), 1u);
    // The emulator records only the page numbers, so 255 entries mean c = 254 went out as a page
    // list and not as the mass-erase value.
    EXPECT_EQ(rig.boot.eraseLists[0].size(), 255u);
    EXPECT_EQ(rig.boot.massErases, 0);
    EXPECT_TRUE(std::equal(fw.begin(), fw.end(), rig.boot.flash.begin()));
}

TEST(Firmware, CancelClosesThePort)
{
    FirmwareRig rig;
    // 5000 bytes make 20 blocks (19 * 256 + 136), so fewer than 20 writes shows the session
    // stopped partway once the callback set the stop flag.
    rig.cancelAt = "写进度: 10%";
    const SessionResult result = rig.run(image(5000));
    EXPECT_EQ(result.outcome, SessionOutcome::Cancelled);
    EXPECT_EQ(result.label.zh, "更新已取消！");
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_LT(rig.boot.writes, 20);
}

TEST(Firmware, PortThatCannotBeOpenedShowsTheBox)
{
    FirmwareRig rig;
    // With the device path cleared, the port is found through its COM number. ATELION_COM3 points
    // at a missing node, and XDG_CONFIG_HOME points at a missing folder, so no Atelion.ini entry
    // can take precedence over the variable.
    rig.port.SetDevicePath("");
    setenv("ATELION_COM3", "/dev/atelion-no-such-port", 1);
    setenv("XDG_CONFIG_HOME", "/nonexistent-atelion-config", 1);
    rig.port.SetComPort(pnCOM3);
    const SessionResult result = rig.run(image(100));
    EXPECT_EQ(result.outcome, SessionOutcome::Failed);
    EXPECT_EQ(result.boxTitle, "串口错误");
    // The box text joins the port message and the driver's own error with a carriage return.
    EXPECT_TRUE(result.boxText.zh.starts_with(
        "当前串口号 COM3 (/dev/atelion-no-such-port) 已经被占用，或其它错误 ！\rCannot open "))
        << result.boxText.zh;
    EXPECT_TRUE(result.boxText.zh.ends_with("请选择其它串口，或检查串口设置是否正确。"));
    unsetenv("ATELION_COM3");
}

TEST(Firmware, NoDescriptorOrThreadOutlivesAnyEnding)
{
    struct Case
    {
        const char *name;
        bool silent;
        std::uint16_t flashKb;
    };
    const Case cases[] = {
        {"finished", false, 128},
        {"timed out", true, 128},
        {"refused", false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int fds = test::openDescriptorCount();
        const int threads = test::threadCount();
        {
            FirmwareRig rig(c.flashKb);
            rig.boot.faults.silent = c.silent;
            rig.run(image(3000));
        }
        EXPECT_EQ(test::openDescriptorCount(), fds);
        EXPECT_EQ(test::threadCount(), threads);
    }
}

} // namespace
} // namespace atelion
