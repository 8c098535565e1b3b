// The download to the panel, end to end over a pseudo-terminal against the panel emulator.
#include "comm/comm_labels.h"
#include "tests/comm/download_rig.h"
#include "tests/support/memory_link.h"
#include "tests/support/process_resources.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

using test::DownloadRig;
using test::PanelEmulator;
using test::PanelFaults;
using test::patternImage;

// Write requests of one block: ten of 100 registers, one of 24, one status block.
constexpr int kWritesPerBlock = 12;

// The ten groups list entries 0 to 31, each exactly once, and their count must equal
// kSearchAttempts, so every search attempt has its line settings checked here.
TEST(DownloadLineTable, MatchesTheSettingGroups)
{
    struct Group
    {
        std::vector<int> entries;
        int baud;
        int bits;
    };
    const Group groups[] = {
        {{0, 14, 16, 30}, 57600, 8},
        {{1, 3, 9, 17, 19, 25}, 115200, 8},
        {{2, 18, 29}, 9600, 8},
        {{4, 20}, 19200, 8},
        {{5, 7, 15, 21, 23, 31}, 115200, 7},
        {{6}, 38400, 8},
        {{8, 13, 24}, 57600, 7},
        {{10, 22, 26}, 9600, 7},
        {{11, 27}, 19200, 7},
        {{12, 28}, 38400, 7},
    };
    int covered = 0;
    for (const Group &g : groups) {
        for (const int e : g.entries) {
            SCOPED_TRACE(e);
            EXPECT_EQ(baudRate(kDownloadLineTable[e].speed), g.baud);
            EXPECT_EQ(dataBits(kDownloadLineTable[e].dataBits), g.bits);
            ++covered;
        }
    }
    EXPECT_EQ(covered, kSearchAttempts);
}

// Kilobytes are truncated to tenths, not rounded: 1023 / 1024 is 0.999 and shows 0.9, 3000 / 1024
// is 2.93 and shows 2.9, 1100 / 1024 is 1.07 and shows 1.0.
TEST(DownloadProgressText, TenthsNeverReachTen)
{
    struct Case
    {
        const char *name;
        std::size_t bytes;
        const char *text;
    };
    const Case cases[] = {
        {"nothing", 0, "0.0KB"},       {"just below 1 KB", 1023, "0.9KB"},
        {"one block", 2048, "2.0KB"},  {"3000 bytes", 3000, "2.9KB"},
        {"1100 bytes", 1100, "1.0KB"}, {"150 KB", 153600, "150.0KB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kilobyteText(c.bytes), c.text);
    }
}

// Blocks are 2048 bytes and each block's percent is truncated: for 3000 bytes the first block
// gives 2048 / 3000 = 68.3 and shows 68, and for 2049 bytes 2048 / 2049 = 99.95 shows 99.
TEST(Download, ImagesArriveByteForByteWithTheirStatusBlocks)
{
    struct Case
    {
        const char *name;
        std::size_t size;
        std::vector<int> percents;
        const char *lastLabel;
    };
    const Case cases[] = {
        {"one block", 2048, {100}, "2.0KB / 2.0KB"},
        {"two blocks", 3000, {68, 100}, "2.9KB / 2.9KB"},
        {"odd size", 2049, {99, 100}, "2.0KB / 2.0KB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DownloadRig rig;
        const auto image = patternImage(c.size);
        const SessionResult result = rig.run(image);
        EXPECT_EQ(result.outcome, SessionOutcome::Finished);
        EXPECT_EQ(result.label.zh, c.lastLabel);
        EXPECT_EQ(rig.panel.receivedImage(c.size), image);
        EXPECT_EQ(rig.panel.syncs, 1);
        ASSERT_EQ(rig.panel.statusBlocks.size(), c.percents.size());
        // Each status block has fixed words 0 to 2, word 3 counting 51, 52 and on by block, word 5
        // set to 8888 only on the last block, word 9 the percent, and words 4, 6, 7 and 8 zero.
        for (std::size_t b = 0; b < c.percents.size(); ++b) {
            const auto &status = rig.panel.statusBlocks[b];
            const bool last = b + 1 == c.percents.size();
            EXPECT_EQ(status[0], 0x5555);
            EXPECT_EQ(status[1], 0x8765);
            EXPECT_EQ(status[2], 0xAAAA);
            EXPECT_EQ(status[3], 51 + b);
            EXPECT_EQ(status[4], 0);
            EXPECT_EQ(status[5], last ? 8888 : 0);
            EXPECT_EQ(status[6] | status[7] | status[8], 0);
            EXPECT_EQ(status[9], c.percents[b]);
        }
        // One sync write, then twelve write requests per block, and one acknowledgement read per
        // block when the panel answers at once.
        EXPECT_EQ(rig.panel.writeFrames.size(), 1 + kWritesPerBlock * c.percents.size());
        EXPECT_EQ(rig.panel.readRequests, static_cast<int>(c.percents.size()));
        // A finished download leaves the port closed.
        EXPECT_FALSE(rig.port.IsOpen());
        EXPECT_EQ(rig.labels.front(), "就绪");
        EXPECT_TRUE(rig.sawLabel("搜索设备"));
        EXPECT_TRUE(rig.sawLabel("同步开始！"));
        EXPECT_TRUE(rig.sawLabel("同步成功！"));
        // Progress 0 is reported last, after the final percent.
        EXPECT_EQ(rig.progress.back(), 0);
    }
}

// 3000 bytes leave 952 for the second block; the other 1096 positions of its 2048 still hold image
// bytes 952 to 2047 from the first block, so the block goes out full.
TEST(Download, ShortLastBlockRepeatsTheRestOfThePreviousBlock)
{
    DownloadRig rig;
    const auto image = patternImage(3000);
    ASSERT_EQ(rig.run(image).outcome, SessionOutcome::Finished);
    ASSERT_EQ(rig.panel.dataBlocks.size(), 2u);
    const auto &second = rig.panel.dataBlocks[1];
    EXPECT_TRUE(std::equal(image.begin() + 2048, image.end(), second.begin()));
    EXPECT_TRUE(std::equal(image.begin() + 952, image.begin() + 2048, second.begin() + 952));
}

// Bytes 2 and 3 of the first data frame hold register 3910, high byte first; the first data word
// starts at byte 7, and the image pair 0x12, 0x34 arrives swapped.
TEST(Download, SecondByteOfEachPairGoesFirstOnTheWire)
{
    DownloadRig rig;
    std::vector<std::uint8_t> image(2048, 0);
    image[0] = 0x12;
    image[1] = 0x34;
    ASSERT_EQ(rig.run(image).outcome, SessionOutcome::Finished);
    const auto &firstData = rig.panel.writeFrames.at(1); // after the sync write
    EXPECT_EQ(firstData[2] << 8 | firstData[3], 3910);
    EXPECT_EQ(firstData[7], 0x34);
    EXPECT_EQ(firstData[8], 0x12);
}

// The panel answers probes only at listenEntry's line settings, then uses the transfer entry's
// settings. Attempt n uses line table entry n - 1, and its label carries n - 1 dots after the
// search text.
TEST(Download, SearchWalksTheLineTable)
{
    struct Case
    {
        const char *name;
        int listenEntry; // the panel answers probes at this entry's settings
        int probesIgnored;
        std::optional<int> foundAtAttempt;
    };
    const Case cases[] = {
        {"first try", 0, 0, 1},
        {"9600 baud panel", 2, 0, 3},
        {"7 data bits at 38400", 12, 0, 13},
        // Entry 0's settings come back at attempts 15, 17 and 31.
        {"one probe ignored", 0, 1, 15},
        {"three probes ignored", 0, 3, 31},
        {"four probes ignored", 0, 4, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PanelEmulator panel(PanelEmulator::lineOfEntry(c.listenEntry),
                            PanelEmulator::lineOfEntry(kTransferLineEntry));
        panel.faults.probesIgnored = c.probesIgnored;
        DownloadRig rig(panel);
        const SessionResult result = rig.run(patternImage(100));
        const auto &configs = rig.link.log().configurations;
        if (c.foundAtAttempt) {
            EXPECT_EQ(result.outcome, SessionOutcome::Finished);
            const int k = *c.foundAtAttempt;
            // One configuration per attempt, then the transfer line.
            ASSERT_EQ(configs.size(), static_cast<std::size_t>(k + 1));
            for (int a = 0; a < k; ++a) {
                EXPECT_EQ(configs[a], PanelEmulator::lineOfEntry(a)) << "attempt " << a + 1;
            }
            EXPECT_EQ(configs.back(), PanelEmulator::lineOfEntry(kTransferLineEntry));
            EXPECT_TRUE(rig.sawLabel("搜索设备" + std::string(k - 1, '.')));
            EXPECT_FALSE(rig.sawLabel("搜索设备" + std::string(k, '.')));
        } else {
            EXPECT_EQ(result.outcome, SessionOutcome::Failed);
            EXPECT_EQ(result.label.zh, "搜索失败！");
            // All 32 entries tried, no transfer line configured and no sync sent.
            EXPECT_EQ(configs.size(), 32u);
            EXPECT_EQ(rig.panel.syncs, 0);
            EXPECT_FALSE(rig.port.IsOpen());
        }
    }
}

// The panel listens at entry 0, so a reply that is too late also wastes the attempts at entries
// 14, 16 and 30; success at the first attempt leaves two configurations, the probe line and the
// transfer line.
TEST(Download, ProbeReplyAtTheEighteenthWaitIsTooLate)
{
    struct Case
    {
        const char *name;
        int replyAfterMs;
        SessionOutcome outcome;
    };
    const Case cases[] = {
        {"seen at the 17th wait", 17, SessionOutcome::Finished},
        {"seen at the 18th wait", 18, SessionOutcome::Failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DownloadRig rig;
        // Counted from the end of the probe on the wire (15 bytes at 57600 baud).
        const auto probeOnWire = std::chrono::microseconds(2865);
        rig.panel.faults.probeReplyAfter = probeOnWire + std::chrono::milliseconds(c.replyAfterMs);
        const SessionResult result = rig.run(patternImage(10));
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == SessionOutcome::Failed) {
            EXPECT_EQ(result.label.zh, "搜索失败！");
            EXPECT_EQ(rig.panel.probesSeen, 4); // every attempt at the panel's settings
        } else {
            EXPECT_EQ(rig.link.log().configurations.size(), 2u);
        }
    }
}

TEST(Download, WriteRepliesThatDoNotCountAreRetried)
{
    // Request 0 is the sync, 1..11 the data of block 1, 12 its status, 24 the status of block 2.
    struct Case
    {
        const char *name;
        std::function<void(PanelFaults &)> fault;
        // Write frames sent beyond the 1 + 2 × 12 of a clean 3000-byte download, one per reply
        // that did not count.
        std::size_t extraFrames;
    };
    const Case cases[] = {
        {"lost data reply", [](PanelFaults &f) { f.lostWriteReplies = {3}; }, 1},
        // The reply before it in the buffer is identical: only a fresh, whole reply counts.
        {"lost status reply", [](PanelFaults &f) { f.lostWriteReplies = {24}; }, 1},
        {"bad CRC", [](PanelFaults &f) { f.badCrcWriteReplies = {5}; }, 1},
        {"six bytes only", [](PanelFaults &f) { f.shortWriteReplies = {12}; }, 1},
        {"five lost in a row",
         [](PanelFaults &f) {
             f.lostWriteReplies = {7, 8, 9, 10, 11};
         },
         5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DownloadRig rig;
        c.fault(rig.panel.faults);
        const auto image = patternImage(3000);
        const SessionResult result = rig.run(image);
        EXPECT_EQ(result.outcome, SessionOutcome::Finished);
        EXPECT_EQ(rig.panel.receivedImage(image.size()), image);
        // Every case still finishes with the image intact; only the frame count shows the retries.
        EXPECT_EQ(rig.panel.writeFrames.size(), 1 + 2 * kWritesPerBlock + c.extraFrames);
    }
}

// From request lostFrom on no reply arrives, and the failing request goes out six times in all, so
// lostFrom earlier frames plus six are seen. Request 14 is the second data write of block 2.
TEST(Download, UnansweredWritesEndTheDownload)
{
    struct Case
    {
        const char *name;
        int lostFrom;
        const char *label;
        bool portOpen;
        std::size_t frames;
    };
    const Case cases[] = {
        // After a failed sync the port stays open until the caller closes it.
        {"sync", 0, "同步失败！", true, 6},
        {"first data write", 1, "下载异常！", false, 1 + 6},
        {"status write", 12, "下载异常！", false, 12 + 6},
        {"second block", 14, "下载异常！", false, 14 + 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DownloadRig rig;
        rig.panel.faults.loseWriteRepliesFrom = c.lostFrom;
        const SessionResult result = rig.run(patternImage(3000));
        EXPECT_EQ(result.outcome, SessionOutcome::Failed);
        EXPECT_EQ(result.label.zh, c.label);
        EXPECT_EQ(rig.port.IsOpen(), c.portOpen);
        EXPECT_EQ(rig.panel.writeFrames.size(), c.frames);
    }
}

TEST(Download, AcknowledgementIsAskedFiveTimesAtMostAndIsNoError)
{
    using R = PanelFaults::ReadReply;
    struct Case
    {
        const char *name;
        R reply;
        int busy;
        // The acknowledgement read is repeated while the panel is busy or its reply does not
        // count, at most five times per block, and the download still finishes. Two busy replies
        // give three reads; nine are cut to five.
        int readsPerBlock;
    };
    const Case cases[] = {
        {"answered", R::Normal, 0, 1},
        {"busy twice", R::Normal, 2, 3},
        {"busy throughout", R::Normal, 9, 5},
        {"never answered", R::Silent, 0, 5},
        {"other slave", R::WrongSlave, 0, 5},
        {"other function", R::WrongFunction, 0, 5},
        {"wrong byte count", R::WrongCount, 0, 5},
        {"bad CRC", R::BadCrc, 0, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DownloadRig rig;
        rig.panel.faults.readReply = c.reply;
        rig.panel.faults.busyAcks = c.busy;
        const auto image = patternImage(3000);
        const SessionResult result = rig.run(image);
        EXPECT_EQ(result.outcome, SessionOutcome::Finished);
        EXPECT_EQ(rig.panel.receivedImage(image.size()), image);
        EXPECT_EQ(rig.panel.readRequests, 2 * c.readsPerBlock);
    }
}

// An image the panel cannot hold is refused before the port is opened, instead of being sent
// for minutes.
TEST(Download, oversizeImageIsRefusedBeforeThePortOpens)
{
    struct Case
    {
        const char *name;
        std::size_t size;
        const char *label;
    };
    const Case cases[] = {
        {"empty", 0, "下载文件为空！"},
        {"one byte over 153600", 153601, "下载文件过大！"},
        {"ten megabytes", 10u << 20, "下载文件过大！"},
    };
    // 153600 bytes is the largest size accepted and zero bytes is refused too; neither refusal
    // opens the link.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DownloadRig rig;
        const SessionResult result = rig.run(std::vector<std::uint8_t>(c.size, 0x5A));
        EXPECT_EQ(result.outcome, SessionOutcome::Failed);
        EXPECT_EQ(result.label.zh, c.label);
        EXPECT_EQ(rig.link.log().opens, 0);
    }
    // At exactly the limit the size check passes and the session goes on to open the port, shown
    // by the open failure on a path that does not exist.
    DownloadRig atTheLimit;
    atTheLimit.port.SetDevicePath("/dev/atelion-no-such-port");
    EXPECT_EQ(atTheLimit.run(std::vector<std::uint8_t>(153600, 0x5A)).label.zh, "打开串口失败!");
}

// boxText starts with a Chinese sentence naming the device path, then a carriage return and an
// English message.
TEST(Download, PortThatCannotBeOpened)
{
    DownloadRig rig;
    rig.port.SetDevicePath("/dev/atelion-no-such-port");
    const SessionResult result = rig.run(patternImage(10));
    EXPECT_EQ(result.outcome, SessionOutcome::Failed);
    EXPECT_EQ(result.label.zh, "打开串口失败!");
    EXPECT_EQ(result.boxTitle, "Vexmor");
    EXPECT_TRUE(result.boxText.zh.starts_with(
        "当前串口号 /dev/atelion-no-such-port 已经被占用，或其它错误 ！\rCannot open "))
        << result.boxText.zh;
}

// onLabel sets stop when the trigger label appears; the session must see it at its next check, end
// as Cancelled and close the port.
TEST(Download, CancelEndsAtTheNextCheckWithThePortClosed)
{
    struct Case
    {
        const char *name;
        std::string trigger; // the label at which Cancel is pressed
        std::size_t blocks;
        int configurations;
    };
    // The search case uses a panel answering only at entry 5, so attempt 3 (two dots) comes before
    // it could be found and three configurations are logged. The transfer case uses the default
    // panel, found at attempt 1; 7000 bytes show as 6.8KB, and stop is set at the first block's
    // label with two configurations logged.
    const Case cases[] = {
        {"during the search", "搜索设备..", 0, 3},
        {"after the first block", "2.0KB / 6.8KB", 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PanelEmulator panel(PanelEmulator::lineOfEntry(5), PanelEmulator::lineOfEntry(1));
        // A nonzero blocks picks the default emulator, zero the entry-5 panel.
        DownloadRig rig(c.blocks ? PanelEmulator() : panel);
        rig.onLabel = [&](const std::string &label) {
            if (label == c.trigger) {
                rig.stop = true;
            }
        };
        const SessionResult result = rig.run(patternImage(7000));
        EXPECT_EQ(result.outcome, SessionOutcome::Cancelled);
        EXPECT_EQ(result.label.zh, "下载已取消！");
        EXPECT_EQ(rig.panel.dataBlocks.size(), c.blocks);
        EXPECT_EQ(rig.link.log().configurations.size(), static_cast<std::size_t>(c.configurations));
        EXPECT_FALSE(rig.port.IsOpen());
    }
}

// Counts open descriptors and threads, then runs a rig inside its own scope so its destructor has
// run before counting again; every ending must give both back.
TEST(Download, NoDescriptorOrThreadOutlivesAnyEnding)
{
    struct Case
    {
        const char *name;
        std::function<void(PanelFaults &)> fault;
    };
    const Case cases[] = {
        {"finished", [](PanelFaults &) {}},
        {"search failed", [](PanelFaults &f) { f.probesIgnored = 99; }},
        {"sync failed", [](PanelFaults &f) { f.loseWriteRepliesFrom = 0; }},
        {"transfer failed", [](PanelFaults &f) { f.loseWriteRepliesFrom = 5; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int fds = test::openDescriptorCount();
        const int threads = test::threadCount();
        {
            DownloadRig rig;
            c.fault(rig.panel.faults);
            rig.run(patternImage(2500));
        }
        EXPECT_EQ(test::openDescriptorCount(), fds);
        EXPECT_EQ(test::threadCount(), threads);
    }
}

// MemoryLink takes the place of the pseudo-terminal, the driver is built from the link itself, and
// all three callbacks are left empty. 5000 bytes need three 2048-byte blocks, hence three status
// blocks.
TEST(Download, RunsOverAnInMemoryLinkToo)
{
    PanelEmulator panel;
    test::MemoryLink link(panel);
    test::EmulatedClock clock;
    clock.attach(link);
    TQorCommDriver port(link, clock);
    std::atomic<bool> stop{false};
    DownloadSession session(port, {clock, stop, {}, {}, {}});
    const auto image = patternImage(5000);
    const auto started = clock.now();
    EXPECT_EQ(session.run(image).outcome, SessionOutcome::Finished);
    EXPECT_EQ(panel.receivedImage(image.size()), image);
    EXPECT_EQ(panel.statusBlocks.size(), 3u);
    // Three blocks take well over a second of line time, and no real time at all.
    EXPECT_GT(clock.now() - started, std::chrono::milliseconds(1000));
}

} // namespace
} // namespace atelion
