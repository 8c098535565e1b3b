#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// The progress bar of the download and flash verbs on a terminal. Pipes and logs keep the plain
// labels (see comm_run.cpp); only a terminal gets the bar, redrawn in place.
namespace atelion::cli {

// "12.0 KiB", "1.5 MiB", "800 B".
std::string byteText(std::size_t bytes);

// One line of at most `columns` characters:
//   "[##########----------]  50%  75.0 KiB / 150.0 KiB  12.5 KiB/s  0:06 left"
// `seconds` is the time since the transfer began; speed and time left show "--" until some time
// has passed. At 100 % the time left becomes the time taken.
std::string progressLine(std::size_t done, std::size_t total, double seconds, int columns);

// Whether standard output is a terminal, and how wide it is (80 when it does not say).
bool stdoutIsTerminal();
int terminalColumns();

// Writes a session's labels and progress to a terminal. Labels are lines of their own; while a
// transfer runs (from the first percentage above 0 to the session's next 0), the bar is one
// line redrawn in place, with the latest label in front of it, so a label that ends the transfer
// early (a failure) stays on the screen.
class TerminalProgress
{
public:
    TerminalProgress(std::ostream &out, std::size_t totalBytes, std::function<double()> now,
                     int columns);
    void label(const std::string &text);
    void progress(int percent);
    // Ends the bar's line if a transfer was running.
    void finish();

private:
    void draw();
    void commit();

    std::ostream &m_out;
    std::size_t m_total;
    std::function<double()> m_now;
    int m_columns;
    bool m_running = false;
    int m_percent = 0;
    std::optional<double> m_start;
    std::string m_caption;
};

} // namespace atelion::cli
