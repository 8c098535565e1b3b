#include "cli/comm_run.h"

#include "cli/cli_common.h"
#include "cli/progress_bar.h"
#include "comm/port_mapping.h"
#include "comm/termios_device.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>

namespace atelion::cli {
namespace {

std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void onInterrupt(int)
{
    g_stop = true;
}

// Ctrl+C presses Cancel while it lives.
class InterruptAsCancel
{
public:
    InterruptAsCancel()
    {
        g_stop = false;
        struct sigaction action
        {
        };
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
        sigaction(SIGTERM, &action, &m_previousTerm);
    }
    ~InterruptAsCancel()
    {
        sigaction(SIGINT, &m_previous, nullptr);
        sigaction(SIGTERM, &m_previousTerm, nullptr);
    }
    InterruptAsCancel(const InterruptAsCancel &) = delete;
    InterruptAsCancel &operator=(const InterruptAsCancel &) = delete;

private:
    struct sigaction m_previous
    {
    };
    struct sigaction m_previousTerm
    {
    };
};

} // namespace

void choosePort(TQorCommDriver &port, const std::string &argument)
{
    if (const auto n = parseComPortName(argument)) {
        warnWhenConfigurationUnused();
        port.SetComPort(static_cast<TComPortNumber>(*n - 1));
    } else if (!argument.empty()) {
        port.SetDevicePath(argument);
    } else {
        throw UsageError("--port needs COM1..COM8 or a device path");
    }
}

int runCommSession(const std::string &portArgument, const CommSession &session, bool printProgress,
                   std::size_t imageBytes)
{
    SystemClock clock;
    TermiosDevice device;
    TQorCommDriver port(device, clock);
    choosePort(port, portArgument);
    InterruptAsCancel interrupt;
    int lastProgress = -1;
    // A terminal gets the progress bar; pipes and logs the plain labels.
    const bool bar = imageBytes > 0 && stdoutIsTerminal();
    const auto start = std::chrono::steady_clock::now();
    TerminalProgress terminal(
        std::cout, imageBytes,
        [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        },
        terminalColumns());
    SessionHooks hooks{clock,
                       g_stop,
                       {},
                       [&](const Message &label) {
                           if (bar) {
                               terminal.label(label.en);
                           } else {
                               std::cout << label.en << std::endl;
                           }
                       },
                       [&](int percent) {
                           if (bar) {
                               terminal.progress(percent);
                           } else if (printProgress && percent != lastProgress && percent != 0) {
                               std::cout << "progress " << percent << "%" << std::endl;
                           }
                           lastProgress = percent;
                       }};
    const SessionResult result = session(port, hooks);
    terminal.finish();
    port.Close();
    if (result.outcome == SessionOutcome::Finished) {
        return kExitOk;
    }
    // A message box stands for the label where there is one (a port that cannot be opened).
    std::cerr << (result.boxText.empty() ? result.label.en : result.boxText.en) << "\n";
    return kExitRefused;
}

} // namespace atelion::cli
