/*
 * Draws a progress bar on a single terminal line. byteText and progressLine turn a byte count, a
 * total and elapsed seconds into text such as "[#####-----]  50%  …". TerminalProgress keeps state
 * across label, progress and finish calls. It redraws in place with a carriage return and an
 * erase-to-end until a transfer ends, then ends the line with a newline. Elapsed time comes from
 * the clock function passed to the constructor, and bytes done are derived from the percentage of
 * the total.
 */
#include "cli/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace atelion::cli {
namespace {

// The bar stays between 10 and 30 characters wide; 80 columns are assumed when neither the
// terminal nor COLUMNS gives a width.
constexpr int kMinBarWidth = 10;
constexpr int kMaxBarWidth = 30;
constexpr int kDefaultColumns = 80;
// Below this the speed is noise: the first block may be acknowledged at once.
constexpr double kMinSecondsForSpeed = 0.2;

// snprintf truncates anything past 31 characters to fit the buffer.
std::string format(const char *pattern, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The time is rounded to whole seconds, so 125.4 gives "2:05".
std::string minutesText(double seconds)
{
    const long s = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// The part after the bar: percentage, bytes, speed, time.
std::string figures(std::size_t done, std::size_t total, double seconds)
{
    // A zero total counts as complete: 100% here and a full bar below.
    const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    std::string text = format("%3.0f%%", percent) + "  " + byteText(done) + " / " + byteText(total);
    if (seconds < kMinSecondsForSpeed || done == 0) {
        return text + "  --/s  --:-- left";
    }
    const double speed = static_cast<double>(done) / seconds;
    text += "  " + byteText(static_cast<std::size_t>(speed)) + "/s";
    if (done >= total) {
        return text + "  in " + minutesText(seconds);
    }
    // For example, 50 KiB done in 5 s is 10 KiB/s; with 100 KiB in total, 50 KiB remain, shown as
    // "0:05 left".
    return text + "  " + minutesText(static_cast<double>(total - done) / speed) + " left";
}

std::string bar(std::size_t done, std::size_t total, int width)
{
    // For example, 512 of 1024 bytes at width 20 fills 10 '#' and leaves 10 '-'.
    const int filled = total == 0 ? width : static_cast<int>(done * width / total);
    return "[" + std::string(filled, '#') + std::string(width - filled, '-') + "]";
}

} // namespace

// 1023 gives "1023 B", 1536 gives "1.5 KiB" and 3145728 gives "3.0 MiB".
std::string byteText(std::size_t bytes)
{
    constexpr double kKiB = 1024.0;
    if (bytes < 1024) {
        return std::to_string(bytes) + " B";
    }
    if (bytes < 1024 * 1024) {
        return format("%.1f KiB", bytes / kKiB);
    }
    return format("%.1f MiB", bytes / (kKiB * kKiB));
}

std::string progressLine(std::size_t done, std::size_t total, double seconds, int columns)
{
    // Clamping keeps the bar and the percentage from passing 100 when more bytes are reported than
    // the total.
    done = std::min(done, total);
    const std::string tail = "  " + figures(done, total, seconds);
    // The two columns taken off are the brackets. Because the width is clamped to at least 10, a
    // narrow terminal can get a line longer than its columns.
    const int room = columns - static_cast<int>(tail.size()) - 2;
    const int width = std::clamp(room, kMinBarWidth, kMaxBarWidth);
    return bar(done, total, width) + tail;
}

bool stdoutIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

int terminalColumns()
{
    winsize size{};
    // Tries the terminal's own width first, then a positive COLUMNS, then 80.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    if (const char *env = std::getenv("COLUMNS"); env != nullptr && std::atoi(env) > 0) {
        return std::atoi(env);
    }
    return kDefaultColumns;
}

TerminalProgress::TerminalProgress(std::ostream &out, std::size_t totalBytes,
                                   std::function<double()> now, int columns)
    : m_out(out), m_total(totalBytes), m_now(std::move(now)), m_columns(columns)
{
}

void TerminalProgress::label(const std::string &text)
{
    // While a bar is running, a label becomes its caption and the line is redrawn; otherwise the
    // label prints as a line of its own.
    if (m_running) {
        m_caption = text;
        draw();
        return;
    }
    m_out << text << '\n' << std::flush;
}

void TerminalProgress::progress(int percent)
{
    // A zero or negative percent ends the running bar with a newline and restarts the clock for
    // the next transfer.
    if (percent <= 0) {
        // The sessions report 0 when a transfer begins and again when it ends.
        if (m_running) {
            commit();
        }
        m_start = m_now();
        return;
    }
    // A transfer whose first report is already above 0 starts its clock here.
    if (!m_start) {
        m_start = m_now();
    }
    m_running = true;
    m_percent = std::min(percent, 100);
    draw();
}

void TerminalProgress::finish()
{
    if (m_running) {
        commit();
    }
}

void TerminalProgress::draw()
{
    // For example, 25% of 200000 bytes gives 50000 bytes done.
    const std::size_t done = m_total * static_cast<std::size_t>(m_percent) / 100;
    // Without a start time, the elapsed time is 0, which shows the "--/s" placeholders.
    const double seconds = m_now() - m_start.value_or(m_now());
    // The line never reaches the last column: a wrapped line would not be redrawn by \r.
    const int room = m_columns - 1;
    // The label goes in front while the figures still fit beside it.
    std::string caption = m_caption.empty() ? std::string() : m_caption + "  ";
    std::string line = progressLine(done, m_total, seconds, room - static_cast<int>(caption.size()));
    // If the caption and the bar together would pass the room, the caption is dropped and the bar
    // gets the whole width.
    if (static_cast<int>(caption.size() + line.size()) > room) {
        caption.clear();
        line = progressLine(done, m_total, seconds, room);
    }
    // "\033[K" erases what a longer earlier line left to the right of the cursor.
    m_out << '\r' << caption << line << "\033[K" << std::flush;
}

// Ends the current bar with a final draw and a newline, then clears the caption and the start time
// so that the next transfer draws fresh.
void TerminalProgress::commit()
{
    draw();
    m_out << '\n' << std::flush;
    m_running = false;
    m_caption.clear();
    m_start.reset();
}

} // namespace atelion::cli
