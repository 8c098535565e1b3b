#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace atelion::cli {
namespace {

TEST(ProgressLine, ShowsBarPercentBytesSpeedAndTimeLeft)
{
    struct Case
    {
        std::size_t done, total;
        double seconds;
        const char *expected;
    };
    const Case cases[] = {
        // Half of 150 KiB in 6 s: 12.5 KiB/s, 6 s to go.
        {75 * 1024, 150 * 1024, 6.0,
         "[###############---------------]   50%  75.0 KiB / 150.0 KiB  12.5 KiB/s  0:06 left"},
        // Nothing measured yet: no speed, no estimate.
        {0, 3000, 0.0, "[------------------------------]    0%  0 B / 2.9 KiB  --/s  --:-- left"},
        // Done: the time taken instead of the time left.
        {3000, 3000, 75.0, "[##############################]  100%  2.9 KiB / 2.9 KiB  40 B/s  in 1:15"},
        // More than the total (a late report) stays at the total.
        {4000, 3000, 1.0, "[##############################]  100%  2.9 KiB / 2.9 KiB  2.9 KiB/s  in 0:01"},
        {2 * 1024 * 1024, 4 * 1024 * 1024, 60.0,
         "[###############---------------]   50%  2.0 MiB / 4.0 MiB  34.1 KiB/s  1:00 left"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(progressLine(c.done, c.total, c.seconds, 100), c.expected) << c.expected;
    }
}

TEST(ProgressLine, NarrowTerminalShrinksTheBarNotTheFigures)
{
    const std::string wide = progressLine(1024, 2048, 1.0, 200);
    const std::string narrow = progressLine(1024, 2048, 1.0, 60);
    EXPECT_LE(narrow.size(), 60u);
    EXPECT_LT(narrow.size(), wide.size());
    EXPECT_EQ(narrow.substr(narrow.find(']')), wide.substr(wide.find(']')));
}

// A session's hooks as the download session calls them, on a clock the test moves.
struct Terminal
{
    std::ostringstream out;
    double now = 0;
    TerminalProgress bar{out, 4096, [this] { return now; }, 100};
};

TEST(TerminalProgress, LabelsAreLinesAndTheTransferIsOneBarRedrawnInPlace)
{
    Terminal t;
    t.bar.label("Searching...");
    t.bar.label("Synchronised!");
    t.bar.progress(0);
    t.now = 1;
    t.bar.progress(50);
    t.bar.label("2.0KB / 4.0KB");
    t.now = 2;
    t.bar.progress(100);
    t.bar.label("4.0KB / 4.0KB");
    t.bar.progress(0);
    t.bar.label("Done");
    t.bar.finish();
    const std::string s = t.out.str();
    EXPECT_EQ(s.rfind("Searching...\nSynchronised!\n\r", 0), 0u) << s;
    // Redrawn with \r and cleared to the end of the line, never a new line per block.
    EXPECT_NE(s.find("\r2.0KB / 4.0KB  [###############---------------]   50%  2.0 KiB / 4.0 KiB  "
                     "2.0 KiB/s  0:01 left\033[K"),
              std::string::npos)
        << s;
    const std::string last = "\r4.0KB / 4.0KB  [##############################]  100%  4.0 KiB / "
                             "4.0 KiB  2.0 KiB/s  in 0:02\033[K\nDone\n";
    EXPECT_EQ(s.substr(s.size() - last.size()), last) << s;
}

TEST(TerminalProgress, AFailureDuringTheTransferStaysOnTheScreen)
{
    Terminal t;
    t.bar.progress(0);
    t.bar.progress(25);
    t.bar.label("Transfer failed!");
    t.bar.finish(); // the session ended without reporting 0
    const std::string s = t.out.str();
    ASSERT_GE(s.size(), 1u);
    EXPECT_EQ(s.back(), '\n');
    const std::string lastLine = s.substr(s.rfind('\r'));
    EXPECT_NE(lastLine.find("Transfer failed!"), std::string::npos) << s;
    EXPECT_NE(lastLine.find(" 25%"), std::string::npos) << s;
}

TEST(TerminalProgress, NoTransferNoBar)
{
    Terminal t;
    t.bar.label("Failed to open the serial port!");
    t.bar.finish();
    EXPECT_EQ(t.out.str(), "Failed to open the serial port!\n");
}

} // namespace
} // namespace atelion::cli
